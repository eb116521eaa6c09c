/*
 * Implements the in-memory serial device's calls: each one first returns its injected failure when
 * that field has Failed(), and otherwise reads or stores the matching public field. Write hands
 * each accepted block to the responder, which can fill input; Read drains input and records each
 * call's count and time-out for ReadTimeouts.
 */
#include "support/FakeSerialDevice.h"

#include <algorithm>
#include <cerrno>

#include "support/SimulatedClock.h"

namespace varelo::test {

OsError FakeSerialDevice::Open(const std::string& path) {
    // The path is recorded even when the open is made to fail, so tests can count every attempt.
    openedPaths.push_back(path);
    if (failOpen.Failed()) return failOpen;
    open_ = true;
    // Reopening clears vanished, which ends the EIO failures of a device that went away.
    vanished = false;
    return {};
}

OsError FakeSerialDevice::GetTimeouts(SerialTimeouts& t) {
    if (failGetTimeouts.Failed()) return failGetTimeouts;
    t = timeouts;
    return {};
}

OsError FakeSerialDevice::SetTimeouts(const SerialTimeouts& t) {
    if (failSetTimeouts.Failed()) return failSetTimeouts;
    timeouts = t;
    return {};
}

OsError FakeSerialDevice::GetLineSettings(SerialLineSettings& s) {
    if (failGetLine.Failed()) return failGetLine;
    s = lineSettings;
    return {};
}

OsError FakeSerialDevice::SetLineSettings(const SerialLineSettings& s) {
    if (failSetLine.Failed()) return failSetLine;
    lineSettings = s;
    ++lineSettingsWrites;
    return {};
}

OsError FakeSerialDevice::Read(uint8_t* buffer, size_t count, size_t& received) {
    // Logged before any check, so a read on a closed or vanished device still shows up in reads
    // and in ReadTimeouts.
    reads.push_back({count, timeouts.readTotalConstant});
    received = 0;
    if (!open_) ++usedWhileClosed;
    if (!open_) return OsError::FromErrno(EBADF);
    if (vanished) return OsError::FromErrno(EIO);
    if (failRead.Failed()) return failRead;
    while (received < count && !input.empty()) {
        buffer[received++] = input.front();
        input.pop_front();
    }
    // A short read costs the whole time-out a real port would wait: with multiplier 2, constant
    // 100 and count 4, the clock moves 4 × 2 + 100 = 108.
    if (received < count && clock_)
        clock_->Advance(uint32_t(count) * timeouts.readTotalMultiplier +
                        timeouts.readTotalConstant);
    return {};
}

OsError FakeSerialDevice::Write(const uint8_t* data, size_t count, size_t& written) {
    if (!open_) ++usedWhileClosed;
    if (!open_) return OsError::FromErrno(EBADF);
    if (vanished) return OsError::FromErrno(EIO);
    if (failWrite.Failed()) return failWrite;
    // shortWrite caps each call, and its default of SIZE_MAX lets every byte through; the
    // responder sees only the bytes counted as written.
    written = std::min(count, shortWrite);
    writes.emplace_back(data, data + written);
    if (responder) responder(*this, std::span<const uint8_t>(data, written));
    return {};
}

OsError FakeSerialDevice::ClearErrors(uint32_t& errorFlags, size_t& bytesWaiting) {
    if (failClearErrors.Failed()) return failClearErrors;
    // Flags are reported once and then cleared, so a second call gives 0.
    errorFlags = pendingErrorFlags;
    pendingErrorFlags = 0;
    bytesWaiting = input.size();
    return {};
}

std::vector<uint32_t> FakeSerialDevice::ReadTimeouts(size_t count) const {
    std::vector<uint32_t> result;
    for (const auto& r : reads) {
        if (r.count == count) result.push_back(r.timeout);
    }
    return result;
}

std::string FakeSerialDevice::WrittenBytes() const {
    std::string all;
    for (const auto& w : writes)
        all.append(w.begin(), w.end());
    return all;
}

}  // namespace varelo::test
