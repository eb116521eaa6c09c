#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/ReplayPlan.h"
#include "sim/TraceReplay.h"
#include "support/SerialClient.h"

namespace varelo::sim {
namespace {

using Portion = ReplayStep::Portion;

WireTrace Parsed(const std::string& events) {
    WireTrace trace;
    WireTraceError error;
    EXPECT_TRUE(WireTrace::Parse(std::string(kWireTraceHeader) + "\n" + events, trace, error))
        << error.line << ": " << error.text;
    return trace;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A wake-up; an interval answer lost (the PC waited 3 s), the wake-up state that its retry
// threw away as stale, the repeat; then the ident of a loader that arrives after a first read
// timed out.
const std::string kTrace =
    "100 tx ESC 1 1B\n"
    "900 rx ESC 1 700 2B\n"
    "1000 tx m 1 6D\n"
    "3001000 rx m 4 3000000 -\n"
    "3101000 retry m 2\n"
    "3101500 stale m 1 2B\n"
    "3101600 tx m 1 1B\n"
    "3201700 tx m 1 78\n"
    "3202700 rx m 4 900 41424344\n"
    "4000000 tx boot 1 00\n"
    "4500000 rx boot 2 500000 45\n"
    "4600000 rx boot 1 90000 46\n";

TEST(ReplayPlan, PairsRequestsWithTheirAnswersAndLeavesStaleBytesOut) {
    const ReplayPlan plan = ReplayPlan::FromTrace(Parsed(kTrace), false);
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].request, Bytes("\x1B"));
    EXPECT_EQ(plan.steps[0].answer, (std::vector<Portion>{{0, Bytes("+")}}));
    EXPECT_EQ(plan.steps[1].request, Bytes("m"));
    EXPECT_TRUE(plan.steps[1].answer.empty());
    EXPECT_EQ(plan.steps[2].request, Bytes("\x1Bx"));  // the retry is one request
    EXPECT_EQ(plan.steps[2].line, 8u);
    EXPECT_EQ(plan.steps[2].answer, (std::vector<Portion>{{0, Bytes("ABCD")}}));
    // After a read that timed out the rest waits as long as the PC did.
    EXPECT_EQ(plan.steps[3].answer, (std::vector<Portion>{{0, Bytes("E")}, {500000, Bytes("F")}}));
}

TEST(ReplayPlan, TracedTimingSendsEachAnswerAsLateAsItCame) {
    const ReplayPlan plan = ReplayPlan::FromTrace(Parsed(kTrace), true);
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].answer.at(0).delayUs, 800u);  // by the end of its read
    EXPECT_EQ(plan.steps[2].answer.at(0).delayUs, 1000u);
    EXPECT_EQ(plan.steps[3].answer.at(0).delayUs, 0u);  // a timed-out read: its start
    EXPECT_EQ(plan.steps[3].answer.at(1).delayUs, 600000u);
}

// The PC that follows the trace gets the traced answers; one that asks something else is
// told where, and gets nothing more.
TEST(TraceReplay, AnswersAsTracedAndStopsWhereThePcDiverges) {
    TraceReplay replay(ReplayPlan::FromTrace(Parsed(kTrace), false));
    std::string error;
    ASSERT_TRUE(replay.Start(error)) << error;
    test::SerialClient pc(replay.SlavePath());
    ASSERT_TRUE(pc.IsOpen());
    ASSERT_TRUE(pc.Send("\x1B"));
    EXPECT_EQ(pc.Read(1), "+");
    ASSERT_TRUE(pc.Send("m"));
    EXPECT_EQ(pc.Read(4, 300), "");
    ASSERT_TRUE(pc.Send("\x1Bx"));
    EXPECT_EQ(pc.Read(4), "ABCD");
    EXPECT_EQ(replay.StepsMatched(), 3u);
    EXPECT_EQ(replay.Divergence(), "");

    ASSERT_TRUE(pc.Send("y"));
    EXPECT_EQ(pc.Read(2, 300), "");
    EXPECT_NE(replay.Divergence().find("the PC sent 0x79 where the trace has 0x00"),
              std::string::npos)
        << replay.Divergence();
    EXPECT_NE(replay.Divergence().find("line 11"), std::string::npos) << replay.Divergence();
}

}  // namespace
}  // namespace varelo::sim
