// Linked into the executable and every test program of a VEXA_SANITIZE build: the system-library
// leaks listed in lsan.supp are not ours to report, and any undefined-behaviour report fails the
// run. Options set in the environment still win.
extern "C" const char* __lsan_default_options() { return "suppressions=" VEXA_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
