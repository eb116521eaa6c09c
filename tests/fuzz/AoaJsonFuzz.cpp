// The JSON reader of `aoa write` under libFuzzer. The input is a definition as JSON. A text the
// JSON parser takes must write back as JSON that reads as the same value; a definition the
// reader takes must print as JSON that reads back as the same definition.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/AoaJson.h"
#include "platform/Json.h"
#include "timeplot/AoaDefinition/AOARootObj.h"

using namespace varelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Json> parsed = ParseJson(text, error);
    fuzz::Require(parsed.has_value() != !error.empty(), "a parse both fails and succeeds");
    if (parsed) {
        const std::optional<Json> again = ParseJson(JsonText(*parsed), error);
        fuzz::Require(again.has_value(), "written JSON does not parse");
        fuzz::Require(*again == *parsed, "written JSON parses as another value");
    }

    CAOARootObj root;
    std::string problem;
    if (!AoaFromJson(text, root, problem)) {
        fuzz::Require(!problem.empty(), "a refused definition has no reason");
        fuzz::Require(root.Count() == 0, "a refused definition leaves entries behind");
        return 0;
    }
    fuzz::Require(parsed.has_value(), "a definition is read from what is not JSON");
    const std::string shown = AoaToJson(root);
    CAOARootObj back;
    fuzz::Require(AoaFromJson(shown, back, problem), "a shown definition does not read back");
    fuzz::Require(AoaToJson(back) == shown, "a shown definition reads back as another");
    fuzz::Require(back.Serialize() == root.Serialize(), "the file of a shown definition differs");
    return 0;
}
