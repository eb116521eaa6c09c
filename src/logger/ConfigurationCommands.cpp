// The configuration read-outs of the Logger protocol: Hardware, clamp, Software, Max Numbers
// and Status, and the identification that runs them when a connection is made.
#include <charconv>
#include <string_view>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "logger/ConfigurationFormat.h"
#include "logger/LoggerProtocol.h"

namespace varelo {

namespace {

// CPU programs after this version understand job selection and "Read Max Numbers".
constexpr double kLastSingleJobVersion = 1.075;

// The CPU version as a decimal number, "." as the decimal point whatever the locale.
double CpuVersionNumber(std::string_view text) {
    // std::from_chars does not skip whitespace and always reads "." as the decimal point, whatever
    // the locale. Leading spaces are therefore dropped first. Parsing stops at the first character
    // that cannot continue a number, and value stays 0 when no number starts the text. Example: "
    // 1.080" gives 1.08 and "V1.1" gives 0.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Every fixed-length read-out has the same shape: send the command, receive exactly answer.size()
// bytes, and require CR LF at the end. Each stage reports with its own text id, and the first
// failure ends the call.
bool CLoggerProtocol::ReadParagraph(uint8_t command, std::span<uint8_t> answer,
                                    int notTransmittedId, int shortId, int badEndId) {
    if (!SendCommand(command, notTransmittedId)) return false;
    if (!ReceiveAnswer(answer.data(), answer.size(), shortId)) return false;
    if (EndsWithCrLf(answer)) return true;
    diagnostics_.DataError(Str(badEndId));
    return false;
}

bool CLoggerProtocol::ReadHardware(CLoggerInfo& info) {
    uint8_t answer[kHardwareLength];
    if (!ReadParagraph('y', answer, 381, 382, 383)) return false;
    DecodeHardware(answer, info, diagnostics_);
    // Only a hardware type beginning with "40" marks the extended family and asks for the clamp.
    // extendedFamily_ later changes how the Status interval count is decoded, and nothing here
    // sets it back to false.
    if (!info.HardwType.starts_with("40")) return true;
    extendedFamily_ = true;
    return ReadClamp(info);
}

bool CLoggerProtocol::ReadClamp(CLoggerInfo& info) {
    if (!SendCommand('b', 739)) return false;
    uint8_t answer[kClampLength];
    // Older firmware does not know the command: no message box, the Logger is brought back
    // with ESC and the clamp fields stay as they are.
    if (Receive(answer, sizeof answer, 0, kQuietLastAttempt) == int(sizeof answer)) {
        DecodeClamp(answer, info, diagnostics_);
    } else {
        diagnostics_.DataError(
            Msg(tid::kNotSentSufficientDataCommandGet,
                {std::to_string(LastReceivedCount()), std::to_string(kClampLength)}));
        uint8_t state = 0;
        // Recovery sends the wake-up byte and reads one state byte. The command fails only if
        // either of these fails.
        if (SendByte(cmd::kWakeUp, 0) < 0 || Receive(&state, 1, 0, kQuietLastAttempt) < 0) {
            diagnostics_.DataError(Str(tid::kUnableRecoverFromCommandGetClamp));
            return false;
        }
    }
    // Runs whether or not the clamp answer arrived, so a clamp that could not be read still gets a
    // maximum current by its id.
    ApplyClampTypeRule(info);
    return true;
}

bool CLoggerProtocol::ReadSoftware(CLoggerInfo& info) {
    uint8_t answer[kSoftwareLength];
    if (!ReadParagraph('k', answer, 388, 389, 390)) return false;
    DecodeSoftware(answer, info);
    return true;
}

bool CLoggerProtocol::ReadMaxNumbers(MaxNumbers& numbers) {
    // Max Numbers and Status describe job 0, so a job selected earlier is switched back to job 0
    // first.
    if (selectedJob_ != 0 && !SelectJob(0)) return false;
    if (!SendCommand('n', 510)) return false;
    uint8_t answer[kMaxNumbersLength];
    // Only a single attempt is made here, unlike the paragraph reads, which use ReceiveAnswer's
    // default.
    if (!ReceiveAnswer(answer, sizeof answer, 511, 0, kSingleAttempt)) return false;
    return DecodeMaxNumbers(answer, numbers, diagnostics_);
}

bool CLoggerProtocol::ReadStatusFields(std::span<const uint8_t> paragraph, StatusFields& fields) {
    uint8_t answer[kStatusLength];
    // An empty span means a fresh Status paragraph is read here. ReadStatus passes the paragraph
    // it has already read, so the Logger is only asked once.
    if (paragraph.empty()) {
        if (!ReadParagraph('s', answer, 391, 392, 393)) return false;
        paragraph = answer;
    }
    fields = DecodeStatusFields(paragraph, extendedFamily_, multiJob_, diagnostics_);
    return true;
}

bool CLoggerProtocol::ReadStatus(CLoggerInfo& info, unsigned flags) {
    if (selectedJob_ != 0 && !SelectJob(0)) return false;
    uint8_t paragraph[kStatusLength];
    if (!ReadParagraph('s', paragraph, 391, 392, 393)) return false;
    DecodeStatusHeader(paragraph, info, diagnostics_);
    StatusFields fields;
    // The result is not checked: with a non-empty paragraph, ReadStatusFields returns true.
    ReadStatusFields(paragraph, fields);
    info.OnlineState = fields.onlineState;

    uint32_t loggerFunction = info.MeasurementFunction();
    uint32_t jobFunction = loggerFunction;
    // Only a function A Logger whose operating state is not 'K' reads its job function from the
    // job, and only when the caller passes kJobFunctionFromJob. A result of 0 means that read
    // failed.
    if (loggerFunction == kMeasFuncA && info.OperatingState != 'K' &&
        (flags & kJobFunctionFromJob)) {
        jobFunction = ReadJobFunction();
        if (jobFunction == 0) return false;
    }
    info.jobFunction[0] = jobFunction;
    info.currentJob = fields.counts;
    if (loggerFunction == kMeasFuncP) {
        // A function P Logger keeps no statistics.
        auto clear = [&](auto& value, int textId) {
            if (value == 0) return;
            std::string text = Msg(textId, {std::to_string(value), "0"});
            if (multiJob_)
                diagnostics_.DataError(std::move(text));
            else
                diagnostics_.Note(std::move(text));
            value = 0;
        };
        clear(info.currentJob.statisticsMemoryState, 405);
        clear(info.currentJob.statisticCount, 406);
    }
    // An old job exists only when byte 32 of the paragraph is 'X'. Without one, its function slot
    // is cleared and no further command is sent.
    if (!StatusHasOldJob(paragraph)) {
        info.jobFunction[1] = 0;
        return true;
    }
    return ReadOldJobStatus(info, flags);
}

bool CLoggerProtocol::ReadOldJobStatus(CLoggerInfo& info, unsigned flags) {
    // Reads the old job's Status with job 1 selected and switches back to job 0 as the last step.
    if (!EnsureJob(1)) return false;
    StatusFields fields;
    if (!ReadStatusFields({}, fields)) return false;
    uint32_t function = info.MeasurementFunction();
    if (function == kMeasFuncA && (flags & kJobFunctionFromJob)) {
        function = ReadJobFunction();
        if (function == 0) return false;
    }
    info.jobFunction[1] = function;
    info.oldJob = fields.counts;
    return EnsureJob(0);
}

// The order matters. Hardware sets extendedFamily_, and Software supplies the CPU version and
// function that decide multiJob_. Both flags are then used by Max Numbers and Status.
bool CLoggerProtocol::Identify(CLoggerInfo& info, unsigned flags) {
    if (!ReadHardware(info)) return false;
    settings_.Write(setting::LastUsedBoxType, DeviceDesignation(info));
    if (!ReadSoftware(info)) return false;
    // Example: a CPU version of "1.080" is above 1.075, so the Logger is multi-job. "1.075" is
    // not, unless the function text begins with "A".
    multiJob_ =
        CpuVersionNumber(info.VersionCPU) > kLastSingleJobVersion || info.MeasFunc.starts_with("A");
    if (multiJob_) {
        MaxNumbers numbers;
        if (!ReadMaxNumbers(numbers)) return false;
        // A function A Logger has two more intervals than Max Numbers reports; for example, 1000
        // becomes 1002.
        info.intervalCapacity = numbers.intervals + (info.MeasFunc.starts_with("A") ? 2 : 0);
    }
    return ReadStatus(info, flags);
}

}  // namespace varelo
