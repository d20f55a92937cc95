// The stored player record: any text parses or is refused without harm, and what parses is written
// and read back to the same record, before and after it is brought into the content's ranges.

#include "FuzzCheck.h"
#include "save/DataGame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace lb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const ParsedDataGame parsed = ParseDataGame({reinterpret_cast<const char*>(bytes), size});
    if (!parsed.data) return 0;
    DataGame data = *parsed.data;
    for (int pass = 0; pass < 2; ++pass) {
        const ParsedDataGame again = ParseDataGame(ToJsonText(data));
        fuzz::Require(again.data.has_value(), "a written record reads back");
        fuzz::Require(*again.data == data, "a written record reads back equal");
        if (pass == 0) RepairDataGame(data, RecordBounds{});
    }
    fuzz::Require(RepairDataGame(data, RecordBounds{}).empty(), "a repaired record needs no second repair");
    return 0;
}
