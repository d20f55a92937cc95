// Scripted sessions: any text is read line by line into commands or refused with the line named;
// reading never runs a frame, so a fuzzed script cannot hang the fuzzer.

#include "FuzzCheck.h"
#include "app/session/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace lb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const ScriptResult result = ScriptRunner::Check({reinterpret_cast<const char*>(bytes), size}, "f.txt");
    fuzz::Require(result.ok || result.message.starts_with("f.txt:"), "a refusal names the script line");
    return 0;
}
