// Input scripts from arbitrary bytes: a DataFileError is the only fine failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/assets/data_file_error.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)vexa::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.vxin");
    } catch (const vexa::DataFileError&) {
    }
    return 0;
}
