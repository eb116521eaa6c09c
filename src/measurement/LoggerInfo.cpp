/*
 * Derives device facts from a Logger's report and maps device types between short codes, type
 * codes, designations and shown names through one fixed table. The lookup by report and the lookup
 * by designation each return the first matching row, or null. The text functions are built on
 * these lookups and fall back to an empty string or to the designation itself. The remaining
 * helpers interpret letters and version text from the report fields.
 */
#include "measurement/LoggerInfo.h"

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

// The "402-4" short code has no Logger prefix of its own; it is reached only through the special
// case in DeviceTypeRowOf.
constexpr DeviceTypeRow kDeviceTypes[] = {
    {"404", "404b", true, "Logger 404b", txt::logger_type_t404},
    {"408", "408b", true, "Logger 408b", txt::logger_type_t408},
    {"300", "300b", false, "Logger 300b, 1 voltage input", txt::logger_type_t300},
    {"301", "301b", false, "Logger 301b, 3 voltage inputs", txt::logger_type_t301},
    {"302", "302b", false, "Logger 302b, 3 voltage and 3 current inputs", txt::logger_type_t302},
    {"303", "303b", false, "Logger 303b, 1 voltage and 1 current input", txt::logger_type_t303},
    {"304", "304b", false, "Logger 304b, 3 voltage and 4 current inputs", txt::logger_type_t304},
    {"400", "400b", false, "Logger 400b, 1 voltage input", txt::logger_type_t400},
    {"401", "401b", false, "Logger 401b, 3 voltage inputs", txt::logger_type_t401},
    {"402", "402b", false, "Logger 402b, 3 voltage and 3 current inputs", txt::logger_type_t402},
    {"402-4", "404b", false, "Logger 402b on 404b hardware, 3 voltage and 3 current inputs",
     txt::logger_type_t402on404},
    {"403", "403b", false, "Logger 403b, 1 voltage and 1 current input", txt::logger_type_t403},
};

std::string BeforeSemicolon(const std::string& text) {
    // With no semicolon, find yields npos and substr takes the whole text.
    return text.substr(0, text.find(';'));
}

}  // namespace

int CLoggerInfo::DeviceFamily() const {
    if (HardwType.starts_with("30")) return 300;
    if (HardwType.starts_with("40")) return 400;
    return 0;
}

uint32_t CLoggerInfo::MeasurementFunction() const {
    std::string cpu = BeforeSemicolon(FuncCPU);
    // Function A needs both parts to equal "A". FuncCPU "A;1" with FuncDSP "A" gives A, while "A"
    // with "P", or two empty parts, give P.
    return cpu == BeforeSemicolon(FuncDSP) && cpu == "A" ? kMeasFuncA : kMeasFuncP;
}

int CLoggerInfo::FirmwareGeneration() const {
    std::string_view version = VersionCPU;  // compared as text, without surrounding blanks
    while (!version.empty() && version.front() == ' ')
        version.remove_prefix(1);
    while (!version.empty() && version.back() == ' ')
        version.remove_suffix(1);
    // The comparison is by character, not by number. "5.1" counts as at least "5.02", and any text
    // starting with a digit below 5 gives 0.
    if (version >= "5.02") return 2;
    if (version >= "5.01") return 1;
    return 0;
}

std::string CLoggerInfo::HardwareCodeSummary() const {
    // Codes that were never set keep -1 and appear as -1 in the text.
    return "T: " + std::to_string(HardwSupplyVoltage) + ",  F: " + std::to_string(HardwNomFreq) +
           ",  U: " + std::to_string(HardwVoltRange) + ",  I: " + std::to_string(HardwCurrRange);
}

int JobClass(char operatingState) {
    switch (operatingState) {
        case 'A':
        case 'F':
        case 'S':
        // Upper- and lower-case letters give different classes. 'K', although it has a text, gives
        // 0.
        case 'V': return 1;
        case 'a':
        case 'f':
        case 's':
        case 'v': return 2;
        default: return 0;
    }
}

std::string OperatingStateText(char operatingState) {
    static constexpr std::pair<char, int> kTexts[] = {
        {'A', 313}, {'S', 878}, {'F', 316}, {'V', 320}, {'K', 314},
        {'a', 297}, {'s', 879}, {'f', 315}, {'v', 321},
    };
    // This is a linear search over the nine letters; each number is a text id passed to Str.
    for (auto [letter, id] : kTexts) {
        if (letter == operatingState) return Str(id);
    }
    return "???";
}

std::span<const DeviceTypeRow> DeviceTypes() {
    return kDeviceTypes;
}

const DeviceTypeRow* DeviceTypeRowOf(const CLoggerInfo& info) {
    // substr copes with a type shorter than three characters; the shorter code it gives matches no
    // row.
    std::string code = info.HardwType.substr(0, 3);
    // A 404 type whose character at index 20 is '2' is mapped to the 402-on-404 row. The size
    // check keeps that index in range.
    if (code == "404" && info.HardwType.size() > 20 && info.HardwType[20] == '2') code = "402-4";
    for (const auto& row : kDeviceTypes) {
        if (code == row.shortCode) return &row;
    }
    return nullptr;
}

std::string DeviceDesignation(const CLoggerInfo& info) {
    const DeviceTypeRow* row = DeviceTypeRowOf(info);
    // A type not in the table yields an empty string rather than a null dereference.
    return row ? row->designation : "";
}

const DeviceTypeRow* DeviceTypeRowOf(std::string_view designation) {
    for (const auto& row : kDeviceTypes) {
        if (designation == row.designation) return &row;
    }
    return nullptr;
}

std::string DesignationToTypeCode(const std::string& designation) {
    const DeviceTypeRow* row = DeviceTypeRowOf(designation);
    return row ? row->typeCode : "";
}

std::string DeviceTypeText(const DeviceTypeRow& row) {
    return Txt(row.textKey);
}

std::string DeviceTypeText(const CLoggerInfo& info) {
    const DeviceTypeRow* row = DeviceTypeRowOf(info);
    return row ? DeviceTypeText(*row) : "";
}

std::string DesignationText(const std::string& designation) {
    const DeviceTypeRow* row = DeviceTypeRowOf(designation);
    // An unknown designation is shown unchanged rather than as empty text.
    return row ? DeviceTypeText(*row) : designation;
}

}  // namespace varelo
