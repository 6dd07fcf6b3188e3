#include "Harness.h"

#include <cstdint>

// An exception that leaves this function ends the process, which libFuzzer reports as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::compileAndCheck(fuzz::DocumentKind::FUZZED_KIND, {data, data + size});
    return 0;
}
