/*
 * Checks the itic command. In process, the tolerance classifier must judge the same events, in the
 * same order, as the event list of a document opened like the desktop program opens it. The tests
 * also check that the JSON output counts each event once per curve and that its total equals the
 * sum of evaluate's event counts. A bad file gives status 1 and a missing argument gives status 2.
 * GeneratedWeekTest supplies the folder, the generated file and the Cli runner.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EventListModel.h"
#include "evaluation/ToleranceClassifier.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "support/GeneratedWeekTest.h"
#include "support/RecordingUserInterface.h"
#include "support/RunProgram.h"

namespace varelo {
namespace {

using test::ShellQuote;

using CliItic = test::GeneratedWeekTest;

// The program's output with standard error joined: the JSON document is its outermost braces.
// Discarded (not an object) when the output holds no JSON document.
Json ParseJson(const std::string& output) {
    // The first '{' and the last '}' bound the document, so lines printed on standard error before
    // or after it are cut away. For example, "note\n{...}\n" gives the object.
    const size_t first = output.find('{');
    const size_t last = output.rfind('}');
    if (first == std::string::npos || last == std::string::npos || last < first) return {};
    // Parsing without exceptions yields a discarded value on bad JSON. Callers check is_object(),
    // which is false both for that and for the null returned above.
    return Json::parse(output.substr(first, last - first + 1), nullptr, false);
}

int SumOfAll(const Json& curveCounts) {
    // Only the first of the four items in each region is added. A region that is missing or not a
    // four-item array adds nothing and fails the test through the EXPECT.
    int sum = 0;
    for (const char* region : {"inside", "below", "above"}) {
        const bool listed = curveCounts.contains(region) && curveCounts[region].is_array() &&
                            curveCounts[region].size() == 4u;
        EXPECT_TRUE(listed) << region;
        if (listed) sum += curveCounts[region][0].get<int>();
    }
    return sum;
}

// The classifier judges exactly the events the event list shows, on a document opened as the
// desktop program opens it.
TEST_F(CliItic, ClassifiesEveryEventTheEventListShows) {
    // The settings file lives in the temporary folder and names the limit file from the data
    // folder, so the opened document does not depend on a user's settings.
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
    // An empty list would make the index comparison below pass vacuously.
    ASSERT_GT(rows.size(), 0u);
    ToleranceClassifier classifier;
    classifier.Build(doc.Data().events, doc.Data().job);
    // Equal sizes come first, so the index loop cannot read past the classifier's events. Then
    // each position must name the same event.
    ASSERT_EQ(classifier.Events().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(classifier.Events()[i].eventIndex, rows[i].eventIndex);
}

TEST_F(CliItic, JsonCountsEveryEventOnceAsEvaluateDoes) {
    const test::ProgramResult itic = Cli("itic --json " + ShellQuote(file));
    ASSERT_EQ(itic.status, 0) << itic.output;
    const Json json = ParseJson(itic.output);
    ASSERT_TRUE(json.is_object()) << itic.output;
    ASSERT_TRUE(json.contains("nominalVoltage") && json["nominalVoltage"].is_number());
    // 230 is the nominal voltage the generated file is expected to carry.
    EXPECT_DOUBLE_EQ(json["nominalVoltage"].get<double>(), 230);
    EXPECT_TRUE(json.contains("audit") && json["audit"].contains("fileSha256") &&
                json["audit"]["fileSha256"].is_string());
    ASSERT_TRUE(json.contains("events") && json["events"].is_array());
    const Json& events = json["events"];
    ASSERT_GT(events.size(), 0u);
    for (const char* key :
         {"start", "phase", "durationSeconds", "voltagePercent", "swell", "iti", "semiF47"})
        EXPECT_TRUE(events[0].contains(key)) << key;
    ASSERT_TRUE(json.contains("counts") && json["counts"].contains("iti") &&
                json["counts"].contains("semiF47"));
    // Each event must fall in exactly one region of each curve. The first items therefore sum to
    // the number of listed events for both the ITI and the SEMI F47 counts.
    const int total = int(events.size());
    EXPECT_EQ(SumOfAll(json["counts"]["iti"]), total);
    EXPECT_EQ(SumOfAll(json["counts"]["semiF47"]), total);

    const test::ProgramResult evaluate = Cli("evaluate --json " + ShellQuote(file));
    ASSERT_EQ(evaluate.status, 0) << evaluate.output;
    const Json evaluated = ParseJson(evaluate.output);
    ASSERT_TRUE(evaluated.is_object() && evaluated.contains("events"));
    int evaluatedTotal = 0;
    // Each kind in evaluate's events object holds an array of counts, and all of them are added.
    // The total must equal the number of events itic lists.
    for (const auto& [kind, counts] : evaluated["events"].items()) {
        for (const Json& count : counts)
            evaluatedTotal += count.get<int>();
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
    // With no file argument the line is refused before running, which gives status 2 and not the
    // status 1 of an unreadable file.
    EXPECT_EQ(Cli("itic").status, 2);
}

}  // namespace
}  // namespace varelo
