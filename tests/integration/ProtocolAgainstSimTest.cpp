/*
 * Exercises CLoggerProtocol directly against the simulated Logger. Each test starts a simulation
 * with chosen faults or states, connects with a quiet wake-up and sends commands. It then checks
 * what the protocol returned, the read timeouts the fixture's device saw and the command log the
 * simulation kept. StartSim here extends the fixture's start with two extra handlers: a long fixed
 * answer for checking retries, and an answer left unread for checking that stray bytes are never
 * taken for an answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ProtocolSimFixture.h"
#include "logger/LoggerProtocol.h"

namespace varelo {
namespace {

// Retries, noise and state characters of the protocol against the simulated Logger.
class ProtocolAgainstSimTest : public ProtocolSimFixture {
protected:
    static constexpr uint8_t kLong = 'g';  // a test command with a 131-byte answer
    // Position i holds 'A' + i % 26, so position 27 holds 'B'. A shifted or truncated answer
    // therefore never matches.
    static std::string LongAnswer() {
        std::string a(131, '\0');
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = char('A' + i % 26);
        return a;
    }

    // Hides the fixture's StartSim; the callback registers both extra handlers on each new
    // simulation.
    void StartSim(sim::Scenario scenario = {}, sim::FaultSettings faults = {}) {
        ProtocolSimFixture::StartSim(scenario, faults, [](sim::LoggerSim& sim) {
            sim.RegisterHandler(kLong, [](sim::CommandContext&) {
                std::string answer = LongAnswer();
                return sim::Reply{{answer.begin(), answer.end()}, kLong, true};
            });
            sim.RegisterHandler('u', [](sim::CommandContext&) {  // answers what nobody reads
                // Eight bytes that the test never reads. They are left on the line to see whether
                // a later read mistakes them for its own answer.
                return sim::Reply{{'+', 'g', 'a', 'r', 'b', 'a', 'g', 'e'}, 'u', false};
            });
        });
    }
};

TEST_F(ProtocolAgainstSimTest, AnswerLostTwiceArrivesOnTheThirdAttempt) {
    sim::FaultSettings faults;
    // The simulation drops the first two answers to kLong, so only the third attempt can succeed.
    faults.drop[kLong] = 2;
    StartSim({}, faults);
    CLoggerProtocol protocol(port, settings);
    ASSERT_EQ(protocol.Connect(CLoggerProtocol::kQuietWakeUp), CLoggerProtocol::kConnected);

    std::string answer(131, '\0');
    ASSERT_TRUE(protocol.SendCommand(kLong, 381));
    ASSERT_TRUE(protocol.ReceiveAnswer(reinterpret_cast<uint8_t*>(answer.data()), 131, 382));
    EXPECT_EQ(answer, LongAnswer());
    // One read per attempt, each with a timeout 1000 longer than the one before.
    EXPECT_EQ(device.ReadTimeouts(131), (std::vector<uint32_t>{3000, 4000, 5000}));
    protocol.EndConnection();
    ASSERT_TRUE(sim_->Log().WaitForCount(7, std::chrono::seconds(5)));
    // Seven entries: each retry adds two to the wake-up and kLong, and EndConnection adds the
    // final X.
    EXPECT_EQ(Commands(), "\x1bg\x1bx\x1bxX");
    // Losses that the retries recover show the user no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProtocolAgainstSimTest, NoiseOnTwoWakeUpsConnectsAfterTwoPauses) {
    sim::FaultSettings faults;
    // The first two wake-ups get noise instead of an answer.
    faults.noise = 2;
    StartSim({}, faults);
    CLoggerProtocol protocol(port, settings);
    EXPECT_EQ(protocol.Connect(CLoggerProtocol::kQuietWakeUp), CLoggerProtocol::kConnected);
    // Each noisy wake-up is followed by one 5200 sleep on the test clock, so two noisy wake-ups
    // give exactly two.
    EXPECT_EQ(std::count(clock.sleeps.begin(), clock.sleeps.end(), 5200u), 2);
    ASSERT_TRUE(sim_->Log().WaitForCount(3, std::chrono::seconds(5)));  // logged after answering
    EXPECT_EQ(Commands(), "\x1b\x1b\x1b");
}

TEST_F(ProtocolAgainstSimTest, BootModeAndBusyLoggersGetNoEndCommand) {
    struct Case {
        char state;
        int result;
    } cases[] = {{'P', CLoggerProtocol::kNotRunningApplication}, {'$', CLoggerProtocol::kNoAnswer}};
    for (const auto& c : cases) {
        sim::Scenario scenario;
        // The simulation answers the wake-up with this state character.
        scenario.state = uint8_t(c.state);
        StartSim(scenario);
        {
            CLoggerProtocol protocol(port, settings);
            EXPECT_EQ(protocol.Connect(CLoggerProtocol::kQuietWakeUp), c.result) << c.state;
            protocol.EndConnection();
        }  // destroyed: ends the connection once more
        // Nothing more should be logged, so there is no count to wait for; a short pause instead
        // gives any stray end command time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Commands(), "\x1b") << c.state;
        // Port and simulation are torn down so that the next case starts on its own terminal.
        port.Close();
        sim_.reset();
    }
}

TEST_F(ProtocolAgainstSimTest, UnaskedBytesAreNeverTakenForTheAnswer) {
    StartSim();
    CLoggerProtocol protocol(port, settings);
    ASSERT_EQ(protocol.Connect(CLoggerProtocol::kQuietWakeUp), CLoggerProtocol::kConnected);
    ASSERT_EQ(protocol.SendByte('u', 0), 1);  // its answer stays unread on the line
    // Waiting for two logged commands and a further 50 ms lets the garbage answer arrive before
    // kLong is sent.
    ASSERT_TRUE(sim_->Log().WaitForCount(2, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::string answer(131, '\0');
    ASSERT_TRUE(protocol.SendCommand(kLong, 381));
    ASSERT_TRUE(protocol.ReceiveAnswer(reinterpret_cast<uint8_t*>(answer.data()), 131, 382));
    EXPECT_EQ(answer, LongAnswer());
    EXPECT_EQ(device.ReadTimeouts(131).size(), 1u);  // right at the first attempt
}

}  // namespace
}  // namespace varelo
