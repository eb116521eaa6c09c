// The all exceedings report and the measurement value list: their dialogs, views and printouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>
#include <QWheelEvent>
#include <chrono>
#include <cstdio>
#include <functional>
#include <regex>

#include "OpenedMeasurement.h"
#include "app/Settings.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/views/EreignislisteView.h"
#include "gui/views/ExceedingsChannelDialog.h"
#include "gui/views/MesswertlisteView.h"
#include "gui/views/UebersichtBlockTabelleView.h"
#include "gui/views/UebersichtGrenzwertUeberschreitungenView.h"
#include "gui/views/ValueListPrintDialog.h"
#include "gui/views/ViewRegistry.h"
#include "support/RunProgram.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// Works on a week measurement generated once per suite; row checks compare against the document's
// interval list rather than the generator's arguments.
class ListViewsTest : public test::OpenedMeasurementTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Generate("week.VXM", "--function A --intervals 1008 --drop-intervals 3:2"));
    }
    // Hooks capture test locals by reference, so each one is cleared before those locals go away.
    void TearDown() override { ModalRunner::SetHook(nullptr); }

    // Milliseconds of one paint of the widget into an image.
    static double PaintMs(QWidget& view) {
        QImage image(view.size(), QImage::Format_RGB32);
        QElapsedTimer timer;
        timer.start();
        view.render(&image);
        // nsecsElapsed is converted to milliseconds for the printed report.
        return double(timer.nsecsElapsed()) / 1e6;
    }
    // Prints timings only and asserts nothing. The first paint is discarded, so the times compare
    // a warmed-up top of the list with its end.
    static void ReportTimes(const char* what, QWidget& view, auto scrollToEnd) {
        PaintMs(view);  // fonts and caches warm up on the first paint
        const double first = PaintMs(view);
        scrollToEnd();
        const double last = PaintMs(view);
        std::printf("[ paint    ] %s: first rows %.2f ms, last rows %.2f ms\n", what, first, last);
    }
};

TEST_F(ListViewsTest, ChannelDialogAddsRemovesAndEnablesOkAnsweredThroughTheRunner) {
    std::vector<int> chosen;
    // The view's creation runs the channel dialog through ModalRunner, and this hook answers it.
    ModalRunner::SetHook([&chosen](QDialog& d) {
        auto& dialog = dynamic_cast<ExceedingsChannelDialog&>(d);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_EQ(dialog.OfferedList()->item(0)->text().toStdString(), "V average");
        dialog.OfferedList()->setCurrentRow(0);
        dialog.AddButton()->click();
        EXPECT_FALSE(dialog.AddButton()->isEnabled());  // every phase of it is chosen
        dialog.OfferedList()->setCurrentRow(1);
        dialog.AddButton()->click();
        // Two offered entries of three phases each give 6. Removing one phase of the first drops
        // all three, leaving the second entry's channels 1013, 2013 and 3013, as checked after
        // creation.
        EXPECT_EQ(dialog.ChosenList()->count(), 6);
        EXPECT_EQ(dialog.CountLabel()->text().toStdString(), "6 channels selected (maximum 99)");
        dialog.ChosenList()->setCurrentRow(1);  // V average L2 takes L1 and L3 with it
        dialog.RemoveButton()->click();
        EXPECT_EQ(dialog.ChosenList()->count(), 3);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        chosen = dialog.Channels();
        return int(QDialog::Accepted);
    });
    std::unique_ptr<ResultView> view(FindViewKindByCommand(33019)->create(Context(), nullptr));
    ASSERT_TRUE(view);
    EXPECT_EQ(chosen, (std::vector<int>{1013, 2013, 3013}));
    EXPECT_EQ(static_cast<CUebersichtGrenzwertUeberschreitungenView&>(*view).Channels(), chosen);

    // A rejected dialog makes the registry return no view.
    ModalRunner::SetHook([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(FindViewKindByCommand(33019)->create(Context(), nullptr), nullptr);
}

TEST_F(ListViewsTest, ExceedingsViewScrollsPaintsAndStoresTheStatusAtOnce) {
    CUebersichtGrenzwertUeberschreitungenView view(Context(),
                                                   {1011, 2011, 3011, 1017, 2017, 3017, 1305, 2});
    view.resize(900, 600);
    ASSERT_GT(view.Report().RowCount(), 30u);  // more than a window shows
    // Toggling the status stores the setting at once, not when the view closes.
    view.RunCommand(CUebersichtGrenzwertUeberschreitungenView::kIntervalStatus);
    EXPECT_TRUE(view.StatusOn());
    EXPECT_EQ(settings.ReadInt(setting::AllExceedingsIntervalStatus), 1);
    EXPECT_TRUE(view.CommandAction(33089)->isChecked());
    // End is sent as a key event; afterwards the first visible row equals the row count.
    ReportTimes("all exceedings", view, [&view] {
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(&view, &end);
    });
    EXPECT_EQ(view.Scroll().First(), int(view.Report().RowCount()));
    // The second toggle writes 0 again.
    view.RunCommand(CUebersichtGrenzwertUeberschreitungenView::kIntervalStatus);
    EXPECT_EQ(settings.ReadInt(setting::AllExceedingsIntervalStatus), 0);
}

TEST_F(ListViewsTest, ValueListTakesTheHandOverScrollsAndKeepsItsPlaceAcrossTheStatus) {
    const CIntervalList& records = doc.Data().intervals;
    // The hand-over carries channels and a start time; the view starts at the row of record 100,
    // which reads as 101, and clears the hand-over.
    doc.SetValueListChannels({1011, 2011, 1017}, records[100].DateTime);
    CMesswertlisteView view(Context());
    view.resize(900, 600);
    EXPECT_EQ(view.List().Columns().size(), 3u);
    EXPECT_EQ(view.Scroll().First(), 101);
    EXPECT_TRUE(doc.TakeValueListChannels().channels.empty());  // read once

    view.ScrollTo(500);
    // Two toggles change the row layout and back; the first row must stay at 500.
    view.RunCommand(CMesswertlisteView::kIntervalStatus);
    view.RunCommand(CMesswertlisteView::kIntervalStatus);
    EXPECT_EQ(view.Scroll().First(), 500);

    view.RunCommand(33001);  // "1 hour"
    // PrintPeriod counts 1 to 12; this command sets 12, and 33011 is the one checked for period 1,
    // as the stored-period test shows.
    EXPECT_EQ(view.PrintPeriod(), 12);
    EXPECT_EQ(settings.ReadInt(setting::ValueListPrintingRange), 12);
    EXPECT_TRUE(view.CommandAction(33001)->isChecked());
    EXPECT_FALSE(view.CommandAction(33011)->isChecked());
    ReportTimes("value list", view, [&view] { view.ScrollTo(view.Scroll().Rows()); });
}

// A wheel notch is 120; touchpads and fine-stepping wheels send less at a time. In every list
// their steps add up to rows, a whole notch moves at once, and turning back starts afresh.
TEST_F(ListViewsTest, FineWheelStepsAddUpToRowsInEveryList) {
    // A 160-pixel height makes every list longer than the window. The position is sampled after
    // each wheel event, relative to the start.
    auto turnsOf = [](QWidget& view, const std::function<int()>& position) {
        view.resize(900, 160);
        const int start = position();
        std::vector<int> moved;
        for (int delta : {-40, -40, -40, -120, -60, 60, 60}) {
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            moved.push_back(position() - start);
        }
        return moved;
    };
    // Trace: -40 and -80 stay below a notch (0); -120 completes one row (1); a whole notch moves
    // at once (2); -60 is half a notch (2); +60 reverses, drops the pending -60 and starts afresh
    // (2); the second +60 completes a notch back (1).
    const std::vector<int> expected = {0, 0, 1, 2, 2, 2, 1};

    CUebersichtGrenzwertUeberschreitungenView exceedings(
        Context(), {1011, 2011, 3011, 1017, 2017, 3017, 1305, 2});
    EXPECT_EQ(turnsOf(exceedings, [&] { return exceedings.Scroll().First(); }), expected);
    CEreignislisteView events(Context());
    EXPECT_EQ(turnsOf(events, [&] { return events.Scroll().First(); }), expected);
    CMesswertlisteView values(Context());
    EXPECT_EQ(turnsOf(values, [&] { return values.Scroll().First(); }), expected);
    // The block table is only reachable through its registry command here.
    std::unique_ptr<ResultView> view(FindViewKindByCommand(33024)->create(Context(), nullptr));
    auto* blocks = dynamic_cast<CUebersichtBlockTabelleView*>(view.get());
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(turnsOf(*blocks, [&] { return int(blocks->FirstBlock()); }), expected);
}

TEST_F(ListViewsTest, StoredPeriodOutsideOneToTwelveReadsAsOne) {
    // Each stored value outside 1 to 12 falls back to period 1.
    for (int stored : {-1, 0, 13}) {
        settings.Write(setting::ValueListPrintingRange, stored);
        CMesswertlisteView view(Context());
        EXPECT_EQ(view.PrintPeriod(), 1) << stored;
        EXPECT_TRUE(view.CommandAction(33011)->isChecked()) << stored;
    }
}

TEST_F(ListViewsTest, PrintDialogSetsThePeriodAndTheFirstRow) {
    CMesswertlisteView view(Context());
    const CTimeStamp target = doc.Data().intervals[200].DateTime;
    ModalRunner::SetHook([&target](QDialog& d) {
        auto& dialog = dynamic_cast<ValueListPrintDialog&>(d);
        EXPECT_EQ(dialog.Periods()->count(), 12);
        // Row 5 gives period 6, so the rows map to periods 1 to 12 in order.
        dialog.Periods()->setCurrentRow(5);  // "1 day"
        const QDateTime at = ToQDateTime(target);
        dialog.DateEdit()->setDate(at.date());
        dialog.TimeEdit()->setTime(at.time());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view.RunCommand(CMesswertlisteView::kStartAndPeriod));
    EXPECT_EQ(view.PrintPeriod(), 6);
    // The chosen date and time of record 200 put its row, 201, first.
    EXPECT_EQ(view.Scroll().First(), 201);
}

// The pages of a PDF file as pdftotext lays them out.
std::vector<std::string> PdfPages(const std::string& pdf) {
    // -layout keeps columns, and the trailing "-" sends the text to standard output.
    test::ProgramResult text = RunProgram("pdftotext -layout " + ShellQuote(pdf) + " -");
    EXPECT_EQ(text.status, 0) << text.output;
    std::vector<std::string> pages;
    size_t start = 0;
    // pdftotext ends each page with a form feed; text after the last one is not a page.
    for (size_t at; (at = text.output.find('\f', start)) != std::string::npos; start = at + 1)
        pages.push_back(text.output.substr(start, at - start));
    return pages;
}

// Lines of a page that begin with a date and time.
int TimeRows(const std::string& page) {
    // multiline lets ^ match at every line start, so each dated row in the page counts once.
    static const std::regex row(R"(^\s*\d\d/\d\d/\d\d \d\d:\d\d:\d\d)", std::regex::multiline);
    return int(
        std::distance(std::sregex_iterator(page.begin(), page.end(), row), std::sregex_iterator()));
}

class ListPrintoutTest : public ListViewsTest {
protected:
    // Runs the command-line print on the fixture's measurement; --force lets it write the output
    // path.
    test::ProgramResult Print(const std::string& args, const std::string& pdf) {
        return RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli",
                                                 "print " + args + " " + ShellQuote(File()) +
                                                     " --output " + ShellQuote(pdf) + " --force"));
    }
};

TEST_F(ListPrintoutTest, ValueListPrintsItsPeriodWithTheHeaderOnEveryPage) {
    const std::string pdf = dir.File("hour.pdf");
    // One hour of 600-s intervals from a start inside the measurement: six rows.
    ASSERT_EQ(Print("value-list --channel 1011 --period 12 --start '2024-01-02 10:00'", pdf).status,
              0);
    std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TimeRows(pages[0]), 6);

    const std::string whole = dir.File("whole.pdf");
    // The whole measurement, so the rows on all pages together must equal the document's records.
    ASSERT_EQ(Print("value-list --channel 1011 --channel 2011 --status --period 2", whole).status,
              0);
    pages = PdfPages(whole);
    ASSERT_GT(pages.size(), 10u);
    int rows = 0;
    for (const std::string& page : pages) {
        EXPECT_NE(page.find("Date and time"), std::string::npos);
        EXPECT_NE(page.find("Measurement list"), std::string::npos);
        rows += TimeRows(page);
    }
    EXPECT_EQ(rows, int(doc.Data().intervals.size()));
}

TEST_F(ListPrintoutTest, ExceedingsRepeatHeadingsOnNewPagesAndStartSectionsWithSevenRows) {
    const std::string pdf = dir.File("exceedings.pdf");
    ASSERT_EQ(
        Print("exceedings --channel 1011 --channel 1017 --channel 2 --channel 1305 --status", pdf)
            .status,
        0);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GT(pages.size(), 1u);
    // Captures the whole line of each section heading, so a repeated heading can be found on the
    // next page.
    static const std::regex heading(R"(([^\n]*limit value:[^\n]*))");
    std::string previousLast;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string& page = pages[p];
        EXPECT_NE(page.find("Limit value exceedings"), std::string::npos) << p;
        // Pages with no dated rows, such as a title-only page, have nothing to check.
        if (TimeRows(page) == 0) continue;
        // Rows never stand on a page without their section's heading and captions.
        std::smatch first;
        ASSERT_TRUE(std::regex_search(page, first, heading)) << p;
        EXPECT_NE(page.find("Date time"), std::string::npos) << p;
        if (p > 0) {
            // On later pages, no row may come before the first heading; a section that continues
            // repeats its heading first.
            EXPECT_EQ(TimeRows(page.substr(0, size_t(first.position()))), 0) << p;
        }
        // The last section of a page that continues on the next holds at least seven rows here.
        std::string last;
        size_t lastAt = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), heading);
             it != std::sregex_iterator(); ++it) {
            last = (*it)[1];
            lastAt = size_t(it->position());
        }
        // The same heading line on the next page means the section continues there; the part from
        // the last heading to the page end must hold at least seven rows.
        if (p + 1 < pages.size() && pages[p + 1].find(last) != std::string::npos) {
            EXPECT_GE(TimeRows(page.substr(lastAt)), 7) << p;
        }
    }
}

}  // namespace
}  // namespace varelo
