#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EventListModel.h"
#include "evaluation/ToleranceClassifier.h"
#include "platform/JsonValue.h"
#include "platform/Paths.h"
#include "support/GeneratedWeekTest.h"
#include "support/RecordingUserInterface.h"
#include "support/RunProgram.h"

namespace varelo {
namespace {

using test::ShellQuote;

using CliItic = test::GeneratedWeekTest;

// The program's output with standard error joined: the JSON document is its outermost braces.
std::optional<JsonValue> ParseJson(const std::string& output) {
    const size_t first = output.find('{');
    const size_t last = output.rfind('}');
    if (first == std::string::npos || last == std::string::npos || last < first) return {};
    return JsonValue::Parse(std::string_view(output).substr(first, last - first + 1));
}

int SumOfAll(const JsonValue& curveCounts) {
    int sum = 0;
    for (const char* region : {"inside", "below", "above"}) {
        const JsonValue* counts = curveCounts.Find(region);
        EXPECT_TRUE(counts && counts->IsArray() && counts->Items().size() == 4u) << region;
        if (counts && !counts->Items().empty()) sum += int(counts->Items()[0].Number());
    }
    return sum;
}

// The classifier judges exactly the events the event list shows, on a document opened as the
// desktop program opens it.
TEST_F(CliItic, ClassifiesEveryEventTheEventListShows) {
    SettingsStore store(dir.File("Orbant/Varelo.conf"));
    Settings settings(store);
    settings.Write(setting::LimitFile, DataFolder() + "/En50160-50Hz.gwd");
    test::RecordingUserInterface ui;
    ui.periodAnswer = std::pair{CTimeStamp(1980, 1, 1, 0, 0, 0), CTimeStamp(2037, 12, 31, 0, 0, 0)};
    AppOptions options;
    CVamor800Doc doc(settings, ui, options);
    ASSERT_TRUE(doc.OpenFile(file));

    CEventListModel list;
    list.Build(doc.Data().events, doc.Data().job);
    list.SetPhaseFilter(0);
    const std::vector<EventListRow> rows = list.Rows(doc.Data().events);
    ASSERT_GT(rows.size(), 0u);
    ToleranceClassifier classifier;
    classifier.Build(doc.Data().events, doc.Data().job);
    ASSERT_EQ(classifier.Events().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(classifier.Events()[i].eventIndex, rows[i].eventIndex);
}

TEST_F(CliItic, JsonCountsEveryEventOnceAsEvaluateDoes) {
    const test::ProgramResult itic = Cli("itic --json " + ShellQuote(file));
    ASSERT_EQ(itic.status, 0) << itic.output;
    const std::optional<JsonValue> json = ParseJson(itic.output);
    ASSERT_TRUE(json && json->IsObject()) << itic.output;
    const JsonValue* nominal = json->Find("nominalVoltage");
    ASSERT_TRUE(nominal && nominal->IsNumber());
    EXPECT_DOUBLE_EQ(nominal->Number(), 230);
    const JsonValue* audit = json->Find("audit");
    EXPECT_TRUE(audit && audit->Find("fileSha256") && audit->Find("fileSha256")->IsString());
    const JsonValue* events = json->Find("events");
    ASSERT_TRUE(events && events->IsArray());
    ASSERT_GT(events->Items().size(), 0u);
    for (const char* key :
         {"start", "phase", "durationSeconds", "voltagePercent", "swell", "iti", "semiF47"})
        EXPECT_NE(events->Items()[0].Find(key), nullptr) << key;
    const JsonValue* counts = json->Find("counts");
    ASSERT_TRUE(counts && counts->Find("iti") && counts->Find("semiF47"));
    const int total = int(events->Items().size());
    EXPECT_EQ(SumOfAll(*counts->Find("iti")), total);
    EXPECT_EQ(SumOfAll(*counts->Find("semiF47")), total);

    const test::ProgramResult evaluate = Cli("evaluate --json " + ShellQuote(file));
    ASSERT_EQ(evaluate.status, 0) << evaluate.output;
    const std::optional<JsonValue> evaluated = ParseJson(evaluate.output);
    ASSERT_TRUE(evaluated && evaluated->Find("events"));
    int evaluatedTotal = 0;
    for (const auto& member : evaluated->Find("events")->Members()) {
        for (const JsonValue& count : member.second.Items())
            evaluatedTotal += int(count.Number());
    }
    EXPECT_EQ(total, evaluatedTotal);

    const test::ProgramResult text = Cli("itic " + ShellQuote(file));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("ITI (CBEMA)"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("below the curve"), std::string::npos) << text.output;
}

TEST_F(CliItic, UnreadableFileFails) {
    dir.Write("bad.VXM", "not a measurement");
    const test::ProgramResult bad = Cli("itic --json " + ShellQuote(dir.File("bad.VXM")));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_EQ(Cli("itic").status, 2);
}

}  // namespace
}  // namespace varelo
