// The voltage tolerance curve window on a generated week, offscreen, and its printout through
// varelo-cli print read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineF>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <regex>

#include "OpenedMeasurement.h"
#include "app/CommandTable.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "evaluation/EventListModel.h"
#include "evaluation/ToleranceClassifier.h"
#include "gui/views/ToleranceCurveView.h"
#include "gui/views/ViewRegistry.h"
#include "support/RunProgram.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// Each test opens the same generated week: SetUpTestSuite runs once before the suite's tests, so
// the file exists before any of them opens it.
class ToleranceCurveViewTest : public test::OpenedMeasurementTest {
protected:
    static void SetUpTestSuite() {
        // 1008 intervals gives the week enough recorded events for the tests to find markers, an
        // isolated one among them, and events outside the curves.
        ASSERT_TRUE(Generate("week.VXM", "--function A --intervals 1008"));
    }

    // The classifier's judgement of the opened week, made apart from the view.
    ToleranceClassifier Expected() {
        ToleranceClassifier classifier;
        // Builds from the opened document's events and job. Returning by value gives each test its
        // own copy to compare the view and the printout against.
        classifier.Build(doc.Data().events, doc.Data().job);
        return classifier;
    }
};

TEST_F(ToleranceCurveViewTest, CommandOpensTheViewFromTheAnalysisMenuWithKeyedTexts) {
    // The view must be reachable both by its command and by its template number, and both lookups
    // must give the same kind object.
    const ViewKind* kind = FindViewKindByCommand(cmd::kToleranceCurve);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->templateId, ToleranceCurveView::kTemplate);
    // Looking up by the literal number must give the same kind as the command lookup, which ties
    // kTemplate to that number.
    EXPECT_EQ(FindViewKindByTemplate(191), kind);
    EXPECT_TRUE(IsViewCommand(cmd::kToleranceCurve));
    EXPECT_TRUE(doc.IsCommandEnabled(cmd::kToleranceCurve));  // the week recorded events
    EXPECT_EQ(CommandMenuText(cmd::kToleranceCurve), "Voltage &tolerance curve");
    EXPECT_EQ(CommandTipText(cmd::kToleranceCurve), "Voltage tolerance curve");
    EXPECT_EQ(CommandMenuText(cmd::kDisDip), "UNIPEDE events");  // numbered texts stay
    EXPECT_EQ(PrintoutTitle(kPrintToleranceCurve), "Voltage tolerance curve");
    EXPECT_EQ(PrintoutTitle(kPrintDisDip), Str(1368));

    // Only the analysis popup is checked. If the menu bar has no such popup, the loop checks
    // nothing.
    for (const MenuPopup& popup : MenuBarOf(186)) {
        if (popup.title.name != txt::menu_analysis.name) continue;
        auto it = std::find(popup.items.begin(), popup.items.end(), cmd::kDisDip);
        ASSERT_NE(it, popup.items.end());
        // Guards the dereference below: the tolerance command must come directly after the UNIPEDE
        // events command, not merely somewhere in the menu.
        ASSERT_NE(it + 1, popup.items.end());
        EXPECT_EQ(*(it + 1), cmd::kToleranceCurve);
    }
    ToleranceCurveView view(Context());
    // Every toolbar entry except separators must resolve to an action with visible text. Streaming
    // the id into each failure tells which command lacks one.
    for (int id : WindowToolBar(191, PhaseLabels::L123)) {
        if (id == kSeparator) continue;
        QAction* action = view.CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->text().isEmpty()) << id;
    }
    EXPECT_EQ(view.ViewName(), "Voltage tolerance curve");
}

TEST_F(ToleranceCurveViewTest, MarkersLieWhereTheirEventsMapAndTheLegendCountsTheClassifier) {
    const ToleranceClassifier expected = Expected();
    ASSERT_FALSE(expected.Events().empty());
    ToleranceCurveView view(Context());
    view.resize(1100, 800);
    // Grabbing renders the view offscreen at the size just set. The frame and markers read
    // afterwards belong to that same layout, so pixel positions match the image.
    const QImage image = view.grab().toImage();

    const ToleranceChart& chart = view.Chart();
    // One marker per classified event, so no event is dropped or duplicated by the chart.
    ASSERT_EQ(chart.Markers().size(), expected.Events().size());
    const ChartFrame frame = view.Frame();
    // A plot wider than 300 px keeps the 3x3 pixel probe below from straying into neighbouring
    // axis space.
    ASSERT_GT(frame.right - frame.left, 300);
    const ToleranceCurveStyle style = ToleranceCurveView::ReadStyle(settings);
    for (size_t i = 0; i < chart.Markers().size(); ++i) {
        const ChartMarker& marker = chart.Markers()[i];
        // Markers are matched to events through marker.event, not by position, so the chart may
        // order its markers differently from the classifier.
        const ClassifiedEvent& event = expected.Events()[marker.event];
        EXPECT_DOUBLE_EQ(marker.at.seconds, event.durationSeconds) << i;
        EXPECT_DOUBLE_EQ(marker.at.percent, event.voltagePercent) << i;
        // At the mapped place a marker is drawn, its fill or outline; later markers may cover
        // earlier ones, so any marker's colour counts.
        const int x = int(frame.X(marker.at.seconds)), y = int(frame.Y(marker.at.percent));
        bool drawn = false;
        // A 3x3 neighbourhood absorbs the truncation of the mapped coordinates to int. The loops
        // stop at the first matching pixel.
        for (int dx = -1; dx <= 1 && !drawn; ++dx) {
            for (int dy = -1; dy <= 1 && !drawn; ++dy) {
                const QColor pixel = image.pixelColor(x + dx, y + dy);
                for (const QColor& color : style.phaseColors)
                    drawn = drawn || pixel == color || pixel == color.darker(150);
            }
        }
        EXPECT_TRUE(drawn) << "marker " << i << " at " << event.durationSeconds << " s, "
                           << event.voltagePercent << " %";
    }

    ASSERT_EQ(chart.Legend().size(), 5u);  // ITI three regions, SEMI F47 two
    for (const ChartLegendRow& row : chart.Legend()) {
        // Phase 0 asks the counts for all phases together. Phases 1 to 3 map to perPhase indices 0
        // to 2.
        EXPECT_EQ(row.total, expected.Counts().Count(row.curve, row.region, 0));
        for (int phase = 1; phase <= 3; ++phase)
            EXPECT_EQ(row.perPhase[size_t(phase - 1)],
                      expected.Counts().Count(row.curve, row.region, phase));
    }
}

TEST_F(ToleranceCurveViewTest, SemiF47LineIsSwitchedAndStored) {
    EXPECT_EQ(settings.ReadInt(setting::ToleranceShowSemiF47), 1);  // shown at first
    QImage shown, hidden;
    {
        ToleranceCurveView view(Context());
        view.resize(900, 700);
        QAction* action = view.CommandAction(cmd::kSemiF47Line);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isChecked());
        shown = view.grab().toImage();
        // Triggering the checkable action must both hide the line and uncheck the action.
        action->trigger();
        EXPECT_FALSE(view.ShowsSemiF47());
        EXPECT_FALSE(action->isChecked());
        hidden = view.grab().toImage();
    }
    EXPECT_EQ(settings.ReadInt(setting::ToleranceShowSemiF47), 0);
    // The two images must differ, so the setting really changes the drawing and not only the flag.
    EXPECT_NE(shown, hidden);
    // A fresh view reads the stored 0, so its state and its action's check mark start off.
    ToleranceCurveView again(Context());
    EXPECT_FALSE(again.ShowsSemiF47());
    EXPECT_FALSE(again.CommandAction(cmd::kSemiF47Line)->isChecked());
    // Switching back on stores 1 while the view is still open.
    again.CommandAction(cmd::kSemiF47Line)->trigger();
    EXPECT_EQ(settings.ReadInt(setting::ToleranceShowSemiF47), 1);
}

TEST_F(ToleranceCurveViewTest, ClickOnAMarkerTellsItsEventAndBesideThemNothing) {
    ToleranceCurveView view(Context());
    view.resize(1100, 800);
    // The view is shown and exposed so the simulated mouse click is delivered to a real window.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const ChartFrame frame = view.Frame();
    const ToleranceChart& chart = view.Chart();
    // A marker at least 12 px from every other one, so that the click can mean only it.
    const auto place = [&](const ChartMarker& m) {
        return QPointF(frame.X(m.at.seconds), frame.Y(m.at.percent));
    };
    const ChartMarker* alone = nullptr;
    for (const ChartMarker& m : chart.Markers()) {
        // Compares each marker with every other one (skipping itself by address). The first marker
        // farther than 12 px from all others is taken.
        const bool isolated = std::none_of(
            chart.Markers().begin(), chart.Markers().end(), [&](const ChartMarker& other) {
                return &other != &m && QLineF(place(m), place(other)).length() < 12;
            });
        if (isolated) {
            alone = &m;
            break;
        }
    }
    // The week must contain at least one such marker, or the click could not be attributed to a
    // single event.
    ASSERT_NE(alone, nullptr);
    const ClassifiedEvent& event = view.Classifier().Events()[alone->event];
    // The click lands one pixel off the rounded marker centre, so the hit test must accept a
    // nearby point, not only the exact one.
    QTest::mouseClick(&view, Qt::LeftButton, {}, place(*alone).toPoint() + QPoint(1, 1));
    const QString tip = view.LastTip();
    // The tip must equal the painter's text for the event with L1/L2/L3 labels. The checks below
    // confirm that this text carries the start, the percent and the duration.
    EXPECT_EQ(tip, ToleranceCurvePainter::EventText(event, PhaseLabels::L123));
    EXPECT_TRUE(tip.contains(QString::fromStdString(CEventListModel::StartText(event.start))))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(ToleranceCurvePainter::PercentText(event.voltagePercent)));
    EXPECT_TRUE(tip.contains(ToleranceCurvePainter::DurationText(event.durationSeconds)));
    // The top right corner of the plot holds no event of a week (100 s above 190 %).
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      QPoint(int(frame.right) - 3, int(frame.Y(frame.topPercent)) + 3));
    EXPECT_TRUE(view.LastTip().isEmpty()) << view.LastTip().toStdString();
}

TEST_F(ToleranceCurveViewTest, CommandLinePrintsTheTitleTheCountsAndTheEventsOutside) {
    const ToleranceClassifier expected = Expected();
    // The chart is built straight from the independent classifier, with no view, to give the
    // legend rows and outside events the printout must show.
    const ToleranceChart chart(expected);
    const std::string pdf = dir.File("tolerance.pdf");
    const test::ProgramResult printed = RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli",
        "print tolerance-curve " + ShellQuote(File()) + " --output " + ShellQuote(pdf)));
    ASSERT_EQ(printed.status, 0) << printed.output;
    // -layout keeps each table row on one text line and "-" writes to standard output. That way a
    // regex can match a label followed by its four counts.
    const test::ProgramResult text = RunProgram("pdftotext -layout " + ShellQuote(pdf) + " -");
    ASSERT_EQ(text.status, 0) << text.output;
    const std::string& all = text.output;
    EXPECT_NE(all.find("Voltage tolerance curve"), std::string::npos);
    EXPECT_NE(all.find("Events outside the curves"), std::string::npos);

    // Each legend row: its label, then the count in all phases and per phase.
    const char* regions[] = {"inside", "below the curve", "above the curve \\(prohibited\\)"};
    for (const ChartLegendRow& row : chart.Legend()) {
        const std::string label =
            std::string(row.curve == kCurveIti ? "ITI \\(CBEMA\\)" : "SEMI F47") + ": " +
            regions[int(row.region)];
        // Matches the label, then four integers separated by spaces: the total, then phases 1, 2
        // and 3.
        const std::regex line(label + " +(\\d+) +(\\d+) +(\\d+) +(\\d+)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(all, m, line)) << label;
        EXPECT_EQ(std::stoi(m[1]), row.total) << label;
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(std::stoi(m[size_t(p + 2)]), row.perPhase[size_t(p)]) << label;
    }
    // Every event outside a curve is listed by its start.
    const auto outside = chart.OutsideEvents();
    ASSERT_FALSE(outside.empty());
    for (const ClassifiedEvent* e : outside)
        EXPECT_NE(all.find(CEventListModel::StartText(e->start)), std::string::npos)
            << CEventListModel::StartText(e->start);
}

}  // namespace
}  // namespace varelo
