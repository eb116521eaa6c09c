/*
 * Turns bytes from the line into Outcomes, one byte at a time. While the power is not on, bytes go
 * to the bootstrap handler. Otherwise each first byte is counted for the silence fault and looked
 * up in the dispatcher. It then runs at once or waits in pending_ until its data is complete, and
 * Expire drops a command whose data stalls. Run passes the handler's reply through the fault
 * injector and keeps the last repeatable answer for later handlers.
 */
#include "sim/LoggerEngine.h"

#include <span>
#include <utility>

#include "sim/ConfigurationCommands.h"
#include "sim/ConnectionCommands.h"
#include "sim/DownloadCommands.h"
#include "sim/HousekeepingCommands.h"
#include "sim/JobCommands.h"
#include "sim/MeasurementCommands.h"
#include "sim/OnlineCommands.h"

namespace varelo::sim {

LoggerEngine::LoggerEngine(Scenario scenario, FaultSettings faults)
    : scenario_(std::move(scenario)), faults_(std::move(faults)) {
    RegisterConnectionCommands(dispatcher_);
    RegisterConfigurationCommands(dispatcher_);
    RegisterJobCommands(dispatcher_);
    RegisterMeasurementCommands(dispatcher_);
    RegisterDownloadCommands(dispatcher_);
    RegisterHousekeepingCommands(dispatcher_);
    RegisterOnlineCommands(dispatcher_);
}

void LoggerEngine::Register(uint8_t command, CommandHandler handler, size_t dataLength) {
    dispatcher_.Register(command, std::move(handler), dataLength);
}

void LoggerEngine::SetPower(Power power) {
    scenario_.power = power;
    // Switching the power discards any partial bootstrap exchange and any half-received data, so
    // the next byte starts afresh.
    bootstrap_.Reset();
    pending_.reset();
}

std::optional<LoggerEngine::Outcome> LoggerEngine::Receive(uint8_t byte, TimePoint now) {
    if (scenario_.power != Power::On) {
        auto taken = bootstrap_.Receive(byte, scenario_);
        if (!taken) return std::nullopt;
        return Outcome{.receivedAt = now,
                       .received = std::move(taken->received),
                       .send = std::move(taken->send),
                       .note = std::move(taken->note)};
    }
    if (pending_) {
        pending_->outcome.received.push_back(byte);
        pending_->lastByte = now;
        const auto& received = pending_->outcome.received;
        // DataLength is given the data received so far and is asked again after every byte, so the
        // command completes as soon as the received count reaches its answer.
        if (received.size() < 1 + pending_->entry->DataLength(std::span(received).subspan(1)))
            return std::nullopt;
        // pending_ is cleared before Run, so the next byte begins a new command.
        Pending complete = std::move(*pending_);
        pending_.reset();
        return Run(*complete.entry, std::move(complete.outcome));
    }

    Outcome outcome{.receivedAt = now, .received = {byte}};
    // Every command byte is counted here, before the lookup, so unknown commands also advance the
    // silence count; a silent outcome sends nothing.
    if (faults_.CountCommandAndCheckSilent()) {
        outcome.note = "silent";
        return outcome;
    }
    const CommandEntry* entry = dispatcher_.Find(byte);
    if (!entry) {
        outcome.note = "unknown command, ignored";
        return outcome;
    }
    if (entry->TakesData()) {
        pending_ = Pending{entry, std::move(outcome), now};
        return std::nullopt;
    }
    return Run(*entry, std::move(outcome));
}

std::optional<LoggerEngine::TimePoint> LoggerEngine::DataDeadline() const {
    if (!pending_) return std::nullopt;
    return pending_->lastByte + kDataTimeout;
}

std::optional<LoggerEngine::Outcome> LoggerEngine::Expire(TimePoint now) {
    // Expiry needs now to be strictly past the last byte plus kDataTimeout, the same deadline
    // DataDeadline reports.
    if (!pending_ || now <= pending_->lastByte + kDataTimeout) return std::nullopt;
    Outcome outcome = std::move(pending_->outcome);
    const size_t expected = pending_->entry->DataLength(std::span(outcome.received).subspan(1));
    pending_.reset();
    // E.g. three of eight data bytes gives "data broke off after 3 of 8 bytes; command dropped".
    outcome.note = "data broke off after " + std::to_string(outcome.received.size() - 1) + " of " +
                   std::to_string(expected) + " bytes; command dropped";
    return outcome;
}

LoggerEngine::Outcome LoggerEngine::Run(const CommandEntry& entry, Outcome outcome) {
    const uint8_t command = outcome.received.front();
    // lastAnswer_ is handed over as a pointer, which stays null until a repeatable answer with
    // bytes has been produced.
    CommandContext context{command, scenario_, lastAnswer_ ? &*lastAnswer_ : nullptr,
                           std::span<const uint8_t>(outcome.received).subspan(1)};
    Reply reply = entry.handler(context);
    FaultInjector::Transmission transmission = faults_.Transmit(command, reply);
    // Remembered as generated, so a repeat is intact unless a fault hits the repeat itself.
    if (reply.repeatable && !reply.bytes.empty()) lastAnswer_ = std::move(reply);
    outcome.send = std::move(transmission.bytes);
    outcome.note = std::move(transmission.note);
    return outcome;
}

}  // namespace varelo::sim
