// Linked into the executable and every test program of a VEXA_SANITIZE build: the system-library
// leaks listed in lsan.supp are not ours to report, and any undefined-behaviour report fails the
// run. Options set in the environment still win.
extern "C" const char* __lsan_default_options() { return "suppressions=" VEXA_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// Libraries stay loaded until exit. Mesa's GL driver, which SDL unloads when its video stops,
// takes its pointers to memory it still uses with it; LeakSanitizer then reports that memory as
// leaked from an unknown module, with no frame to suppress. Kept loaded, nothing leaks.
extern "C" int dlclose(void*) { return 0; }
