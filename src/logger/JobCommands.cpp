// The job commands of the Logger protocol: read the selected job, write a new one, and learn
// the measurement function of a job.
#include <filesystem>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "logger/ConfigurationFormat.h"
#include "logger/JobWireFormat.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerProtocol.h"
#include "logger/TestSum.h"
#include "measurement/MeasurementJob.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// Debug images of the job blocks go to the user's data folder: the program folder is not
// writable once the program is installed. Write errors are of no consequence.
void StoreJobImage(Settings& settings, const char* name, std::span<const uint8_t> bytes) {
    // A value of 0 for StoreJobBinary turns the images off.
    if (settings.ReadInt(setting::StoreJobBinary) == 0) return;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; fopen then fails and the image is
    // just not written.
    std::filesystem::create_directories(UserDataFolder(), ec);
    std::FILE* file = std::fopen((UserDataFolder() + "/" + name).c_str(), "wb");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

// Sends 'a' and receives the job block followed by one test sum byte. The block counts only if the
// XOR of the data bytes equals that byte; a mismatch logs both values.
bool CLoggerProtocol::ReadJobBlock(std::span<uint8_t, kJobReadBlockSize + 1> answer) {
    if (!SendCommand('a', 427)) return false;
    if (!ReceiveAnswer(answer.data(), answer.size(), 428)) return false;
    uint8_t computed = XorTestSum(answer.first(kJobReadBlockSize));
    if (answer[kJobReadBlockSize] == computed) return true;
    diagnostics_.DataError(
        Msg(tid::kCommandReadMeasurementJobDataTest,
            {std::to_string(answer[kJobReadBlockSize]), std::to_string(computed)}));
    return false;
}

// Returns 0 when the block cannot be read or fails its test sum.
uint32_t CLoggerProtocol::ReadJobFunction() {
    std::array<uint8_t, kJobReadBlockSize + 1> answer;
    if (!ReadJobBlock(answer)) return 0;
    return DecodeJobFunction(answer);
}

int CLoggerProtocol::ReadMeasurementJob(CMeasurementJob& job) {
    StatusFields status;
    if (!ReadStatusFields({}, status)) return 0;
    // A negative interval count becomes 0 before the unsigned conversion, so -1 gives 0 rather
    // than a huge count.
    job.NrInterval = uint32_t(std::max<int32_t>(status.counts.intervalCount, 0));
    job.EventReady = status.counts.completeEvents;
    job.NrStat = status.counts.statisticCount;

    std::array<uint8_t, kJobReadBlockSize + 1> answer;
    if (!ReadJobBlock(answer)) return 0;
    // The stored image includes the trailing test sum byte.
    StoreJobImage(settings_, "JobA_KelvaroToVamor.BIN", answer);
    DecodeJob(answer, job, extendedFamily_, diagnostics_);
    return 1;
}

// The block goes out without a test sum. The Logger answers with the test sum it computed, which
// must equal the local XOR. The answer has 4000 ms beyond the configured maximum response time.
int CLoggerProtocol::WriteMeasurementJob(const CMeasurementJob& job) {
    WaitCursor wait(port_.Ui());
    if (!SendCommand('A', 503)) return 0;
    std::array<uint8_t, kJobWriteBlockSize> block = EncodeJob(job, extendedFamily_);
    uint8_t computed = XorTestSum(block);
    if (Send(block, 0) < 0) {
        diagnostics_.TransmissionError(Str(tid::kDataCommandWriteMeasurementJobCould));
        return 0;
    }
    StoreJobImage(settings_, "JobA_VamorToKelvaro.BIN", block);
    uint8_t answer = 0;
    if (Receive(&answer, 1, config_.maxResponseTime + 4000, 0) < 0) {
        diagnostics_.DataError(Str(tid::kNotSentTestSumCommandWrite));
        return 0;
    }
    if (answer == computed) return 1;
    diagnostics_.DataError(Str(tid::kCommandWriteMeasurementJobTestSum));
    return 0;
}

}  // namespace varelo
