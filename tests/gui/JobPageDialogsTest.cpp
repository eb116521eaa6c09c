/*
 * Tests each page dialog of the job editor on its own, without starting the application, over an
 * editor opened offline for function A on a fixed day. Each dialog gets the editor and a recording
 * user interface, so shown messages and questions are kept as ids that TakeMessages reads and
 * clears. The tests type into the dialogs' widgets and call TryAccept or click their buttons. Then
 * they check which message came, where the focus went, and what the dialog's copy of the job now
 * holds. Further tests check field widths, labels, group headings and that each title fits its
 * window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "gui/app/QtText.h"
#include "gui/job/JobCurrentDialog.h"
#include "gui/job/JobGeneralDialog.h"
#include "gui/job/JobInterharmonicDialog.h"
#include "gui/job/JobPeriodDialog.h"
#include "gui/job/JobTemplatesDialog.h"
#include "gui/logger/LoggerClockDialog.h"
#include "gui/logger/LoggerDesignationDialog.h"
#include "job/JobEditor.h"
#include "job/JobSchedule.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// setText changes the text without a user edit, so Qt's textEdited signal does not fire; only
// textChanged reaches the dialog.
void Type(QLineEdit* field, const QString& text) {
    field->setText(text);
}

// An offline editor for function A, opened on a fixed day: a 408b without a sensor, 600-s
// intervals on linear memory, start 2024-03-05 15:30 and end a week later.
class JobPageDialogsTest : public ::testing::Test {
protected:
    // Each call opens a fresh editor with the same fixed now, so one test can hold several editors
    // that start from the same job.
    JobEditor Editor() {
        const JobEditorContext context{settings, ui, dir.Path(), dir.Path(), dir.Path()};
        std::optional<JobEditor> editor = JobEditor::OpenWith(kMeasFuncA, nullptr, context, now);
        EXPECT_TRUE(editor.has_value());
        return *editor;
    }
    // The message ids shown since the last call.
    std::vector<int> TakeMessages() {
        // Every message that the pages show is expected to be a warning; any other icon fails with
        // its id.
        std::vector<int> ids;
        for (const auto& m : ui.messages) {
            EXPECT_EQ(m.icon, MessageIcon::Warning) << m.id;
            ids.push_back(m.id);
        }
        // Cleared here so the next call returns only newer messages.
        ui.messages.clear();
        return ids;
    }

    // Declared before store and settings, which are built from it in declaration order: the
    // store's file lives in this directory and the settings read that store.
    test::TempDir dir;
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    CTimeStamp now{2024, 3, 5, 14, 37, 21};
};

TEST_F(JobPageDialogsTest, GeneralRefusesTolerancesInOrderWithTheFocusOnTheField) {
    const JobEditor editor = Editor();
    JobGeneralDialog dialog(editor, ui);
    EXPECT_EQ(dialog.windowTitle(), "Set up a Logger for function A - General");
    QLineEdit* positive = static_cast<QLineEdit*>(dialog.FieldWidget(JobField::PositiveTolerance));
    QLineEdit* negative = static_cast<QLineEdit*>(dialog.FieldWidget(JobField::NegativeTolerance));
    QLineEdit* hysteresis = static_cast<QLineEdit*>(dialog.FieldWidget(JobField::Hysteresis));
    EXPECT_EQ(positive->text(), "10.0");
    EXPECT_EQ(negative->text(), "10.0");

    struct Case {
        const char* positive;
        const char* negative;
        const char* hysteresis;
        int message;
        QWidget* focus;
    };
    // Boundaries as these cases and the final accept show them: a positive tolerance of 20 passes
    // and 20.1 does not; a hysteresis of 4 passes while 4.01 and non-numbers do not.
    const Case cases[] = {
        {"20.1", "0.9", "0", 752, positive},  // the positive tolerance is checked first
        {"0.9", "10", "0", 753, positive},    {"10", "0.9", "0", 753, negative},
        {"10", "100.1", "0", 751, negative},  {"10", "10", "4.01", 61715, hysteresis},
        {"10", "10", "x", 61715, hysteresis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.positive) + " " + c.negative + " " + c.hysteresis);
        Type(positive, c.positive);
        Type(negative, c.negative);
        Type(hysteresis, c.hysteresis);
        EXPECT_FALSE(dialog.TryAccept());
        EXPECT_EQ(TakeMessages(), std::vector<int>{c.message});
        EXPECT_EQ(dialog.focusWidget(), c.focus);
        // The dialog works on its own copy of the job, so it must still equal the editor's after
        // every refusal.
        EXPECT_EQ(dialog.Job(), editor.Job()) << "a refusal takes nothing over";
    }
    EXPECT_EQ(positive->maxLength(), 5);
    EXPECT_EQ(dialog.CaptionEdit(0)->maxLength(), 20);
    EXPECT_EQ(dialog.TextEdit(5)->maxLength(), 40);

    Type(positive, "20");
    Type(negative, "12.3");
    Type(hysteresis, "4");
    dialog.TextEdit(2)->setText("Feeder 7");
    dialog.MemoryModelList()->setCurrentIndex(1);
    ASSERT_TRUE(dialog.TryAccept());
    EXPECT_TRUE(TakeMessages().empty());
    // The tolerances become thresholds in percent around 100: +20 gives 120 and -12.3 gives 87.7.
    EXPECT_FLOAT_EQ(dialog.Job().VoltUpperThreshShort, 120.0f);
    EXPECT_FLOAT_EQ(dialog.Job().VoltLowerThreshShort, 87.7f);
    EXPECT_DOUBLE_EQ(dialog.Job().EventHysteresis, 4.0);
    EXPECT_EQ(dialog.Job().EventMemModel, 1);
    EXPECT_EQ(dialog.Job().JobText[2], "Feeder 7");
}

TEST_F(JobPageDialogsTest, PeriodSetMovesBeginAndEndAndTheBeginDragsTheEnd) {
    const JobEditor editor = Editor();
    CTimeStamp pcNow(2024, 3, 6, 9, 12, 40);
    // The clock is passed in as a lambda over pcNow, so the Set button computes from 09:12:40 and
    // not from the real time.
    JobPeriodDialog dialog(editor, ui, nullptr, [&pcNow] { return pcNow; });
    EXPECT_EQ(dialog.windowTitle(), "Set up a Logger for function A - Measurement period");
    EXPECT_EQ(dialog.StartChoiceList()->count(), 7);
    EXPECT_EQ(dialog.StartChoiceList()->currentText(), Q(Str(1443)));
    EXPECT_EQ(dialog.BeginDate()->minimumDate(), QDate(1982, 1, 1));
    EXPECT_EQ(dialog.BeginDate()->date(), QDate(2024, 3, 5));
    EXPECT_EQ(dialog.BeginTime()->time(), QTime(15, 30));

    // Next full hour: 10:00, the end 1008 intervals of 600 s (7 days) later.
    dialog.SetButton()->click();
    EXPECT_EQ(dialog.Job().ProgStartMeas, CTimeStamp(2024, 3, 6, 10, 0, 0));
    EXPECT_EQ(dialog.EndDate()->date(), QDate(2024, 3, 13));
    EXPECT_EQ(dialog.EndTime()->time(), QTime(10, 0));
    // + 5 minutes: 09:17:40, up to the next 10 minutes.
    dialog.StartChoiceList()->setCurrentIndex(2);
    dialog.SetButton()->click();
    EXPECT_EQ(dialog.Job().ProgStartMeas, CTimeStamp(2024, 3, 6, 9, 20, 0));

    // Moving the begin keeps the period's length: a begin on April 1 at 09:20 puts the end on
    // April 8 at 09:20.
    dialog.BeginDate()->setDate(QDate(2024, 4, 1));
    EXPECT_EQ(dialog.Job().ProgStopMeas, CTimeStamp(2024, 4, 8, 9, 20, 0));
    EXPECT_EQ(dialog.EndDate()->date(), QDate(2024, 4, 8));
}

TEST_F(JobPageDialogsTest, PeriodOkRefusesAnEndBeforeTheBeginAndCorrectsAnEndBeyondTheMemory) {
    const JobEditor editor = Editor();
    JobPeriodDialog dialog(editor, ui);
    // The end before the begin stays open with the focus on the end.
    dialog.EndDate()->setDate(QDate(2024, 3, 4));
    EXPECT_FALSE(dialog.TryAccept());
    EXPECT_EQ(TakeMessages(), std::vector<int>{796});
    EXPECT_EQ(dialog.focusWidget(), dialog.EndDate());

    // Exactly 1008 intervals is accepted as it is.
    dialog.EndDate()->setDate(QDate(2024, 3, 12));
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(dialog.Job().ProgStopMeas, CTimeStamp(2024, 3, 12, 15, 30, 0));

    // One interval more on linear memory: 797, corrected to the limit and closed.
    dialog.EndTime()->setTime(QTime(15, 40));
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_EQ(TakeMessages(), std::vector<int>{797});
    EXPECT_EQ(dialog.Job().ProgStopMeas, CTimeStamp(2024, 3, 12, 15, 30, 0));
    // The corrected end is written back into the end time field as well as into the job.
    EXPECT_EQ(dialog.EndTime()->time(), QTime(15, 30));
}

TEST_F(JobPageDialogsTest, PeriodSegmentButtonsRefuseEqualAndOverlappingSegments) {
    const JobEditor editor = Editor();
    JobPeriodDialog dialog(editor, ui);
    EXPECT_EQ(dialog.SegmentBeginTime()->time(), QTime(1, 0));
    EXPECT_EQ(dialog.SegmentEndTime()->time(), QTime(23, 0));
    // Chooses begin and end by the day data stored in the lists, sets both times and clicks Add.
    auto segment = [&](int beginDay, QTime begin, int endDay, QTime end) {
        dialog.SegmentBeginDay()->setCurrentIndex(dialog.SegmentBeginDay()->findData(beginDay));
        dialog.SegmentBeginTime()->setTime(begin);
        dialog.SegmentEndDay()->setCurrentIndex(dialog.SegmentEndDay()->findData(endDay));
        dialog.SegmentEndTime()->setTime(end);
        dialog.AddButton()->click();
    };
    // Begin equal to end is refused with 783, the focus goes to the begin day and nothing is
    // added.
    segment(1, QTime(8, 0), 1, QTime(8, 0));  // Monday 08:00 to Monday 08:00
    EXPECT_EQ(TakeMessages(), std::vector<int>{783});
    EXPECT_EQ(dialog.focusWidget(), dialog.SegmentBeginDay());
    EXPECT_EQ(dialog.SegmentList()->topLevelItemCount(), 0);

    segment(1, QTime(8, 0), 5, QTime(18, 0));  // Monday 08:00 to Friday 18:00
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(dialog.SegmentList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.SegmentList()->topLevelItem(0)->text(0), "Monday");
    EXPECT_EQ(dialog.SegmentList()->topLevelItem(0)->text(3), "18:00");
    // The end now counts only the intervals inside the segment: 1008 of them in 106 hours a
    // week, so past a week after the begin.
    EXPECT_GT(dialog.Job().ProgStopMeas, CTimeStamp(2024, 3, 12, 15, 30, 0));

    // Tuesday 09:00 to Wednesday 10:00 lies within Monday to Friday and is refused with 790.
    segment(2, QTime(9, 0), 3, QTime(10, 0));  // inside the first
    EXPECT_EQ(TakeMessages(), std::vector<int>{790});
    EXPECT_EQ(dialog.SegmentList()->topLevelItemCount(), 1);

    // "daily" as begin makes the end daily and locks it.
    dialog.SegmentBeginDay()->setCurrentIndex(dialog.SegmentBeginDay()->findData(0));
    EXPECT_EQ(dialog.SegmentEndDay()->currentText(), "daily");
    EXPECT_FALSE(dialog.SegmentEndDay()->isEnabled());
    dialog.SegmentBeginDay()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.SegmentEndDay()->isEnabled());
    // Once the begin is no longer "daily", the end list is enabled again and "daily" is gone from
    // it.
    EXPECT_EQ(dialog.SegmentEndDay()->findData(0), -1);

    // Delete without a selection asks 779; Yes deletes all.
    dialog.SegmentList()->clearSelection();
    dialog.DeleteButton()->click();
    // The recording interface answers this question Yes, so all segments are deleted and Add is
    // enabled again.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].id, 779);
    EXPECT_EQ(dialog.SegmentList()->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.AddButton()->isEnabled());

    // Below a minute the segments cannot be edited.
    JobEditor tenSeconds = Editor();
    BasicSettings basic = tenSeconds.Basic();
    // A 10-second interval goes through ApplyBasic, which must accept it before the period page is
    // built.
    basic.interval = 10;
    ASSERT_TRUE(tenSeconds.ApplyBasic(basic).Accepted());
    JobPeriodDialog fast(tenSeconds, ui);
    EXPECT_FALSE(fast.AddButton()->isEnabled());
    EXPECT_FALSE(fast.SegmentBeginDay()->isEnabled());
}

TEST_F(JobPageDialogsTest, CurrentRefusesValuesInOrderWithTheFocusOnTheField) {
    const JobEditor editor = Editor();
    JobCurrentDialog dialog(editor, ui);
    EXPECT_EQ(dialog.windowTitle(), "Set up a Logger for function A - Current");
    // Without a sensor neither neutral is possible.
    EXPECT_FALSE(dialog.MeasuredButton()->isEnabled());
    EXPECT_FALSE(dialog.CalculatedButton()->isEnabled());
    auto field = [&](JobField f) { return dialog.FieldWidget(f); };
    auto edit = [&](JobField f) { return static_cast<QLineEdit*>(field(f)); };
    dialog.PhaseTransformerBox()->setChecked(true);
    dialog.SpecialTransformerBox()->setChecked(true);

    struct Case {
        const char* range;
        const char* primary;
        const char* secondary;
        const char* shift;
        int message;
        JobField focus;
    };
    // Ranges these cases show: the phase range must lie in 0.01 to 1500 A, a primary of 0 is
    // refused, a secondary above 999000 is refused, and a shift of -10 is refused while -9.9
    // passes.
    const Case cases[] = {
        {"1500.01", "0", "0", "10", 872, JobField::PhaseRange},  // Imax is 1500 A
        {"0.001", "100", "5", "0", 872, JobField::PhaseRange},
        {"150", "0", "5", "0", 1422, JobField::PhasePrimary},
        {"150", "100", "999000.01", "0", 1423, JobField::PhaseSecondary},
        {"150", "100", "5", "-10", 1106, JobField::PhaseShift},
    };
    // Each case changes one value from the valid set, so TryAccept stops at just that field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialog.PhaseRangeList()->setCurrentText(c.range);
        edit(JobField::PhasePrimary)->setText(c.primary);
        edit(JobField::PhaseSecondary)->setText(c.secondary);
        edit(JobField::PhaseShift)->setText(c.shift);
        EXPECT_FALSE(dialog.TryAccept());
        EXPECT_EQ(TakeMessages(), std::vector<int>{c.message});
        EXPECT_EQ(dialog.focusWidget(), field(c.focus));
    }
    // Repeats the first refusal to read the full message text, which names the allowed range.
    dialog.PhaseRangeList()->setCurrentText("1500.01");
    dialog.TryAccept();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("within 0.01 to 1500 A."), std::string::npos)
        << ui.messages[0].text;
    TakeMessages();

    dialog.PhaseRangeList()->setCurrentText("150");
    edit(JobField::PhaseShift)->setText("-9.9");
    ASSERT_TRUE(dialog.TryAccept());
    // The raw values are a hundred times the entries: 150 A is 15000, 100 is 10000, 5 is 500 and
    // -9.9 is -990.
    EXPECT_EQ(dialog.Job().PhCurrClampRawVal, 15000);
    EXPECT_EQ(dialog.Job().PhCurrPrimaryRawVal, 10000);
    EXPECT_EQ(dialog.Job().PhCurrSecondaryRawVal, 500);
    EXPECT_EQ(dialog.Job().PhaseCorrRawVal, -990);
    EXPECT_EQ(dialog.Job().NeutralMeas, 0);
}

// The pages show what they hold: the text fields are wide enough for their longest texts, the
// current page heads its groups "Phase" and "Neutral", and the interharmonic text and
// principle carry their labels.
TEST_F(JobPageDialogsTest, FieldsShowTheirLongestTextsAndCarryTheirLabels) {
    const JobEditor editor = Editor();
    JobGeneralDialog general(editor, ui);
    JobInterharmonicDialog interharmonic(editor, ui);
    general.show();
    interharmonic.show();
    const struct {
        QLineEdit* field;
        QString text;
    } fields[] = {
        {general.CaptionEdit(0), QString::fromUtf8("\xC3\x9C"
                                                   "berlandwerk Nord AG")},
        {general.TextEdit(5), QString::fromUtf8("Ortsnetzstation 17, Abgang 3, Trafo-Men\xC3\xBC")},
        {interharmonic.TextEdit(), QString::fromUtf8("Rundsteuersignal \xC3\x9C"
                                                     "berlandwerks")},
    };
    // The maxLength check makes each text the longest one the field accepts.
    for (const auto& f : fields) {
        SCOPED_TRACE(f.text.toStdString());
        ASSERT_EQ(f.text.size(), f.field->maxLength());
        f.field->setText(f.text);
        // The frame and the line edit's own margins take a few pixels on each side.
        EXPECT_GE(f.field->width(), f.field->fontMetrics().horizontalAdvance(f.text) + 10);
    }

    // Finds the label whose buddy is the given widget, or an empty string when none has it.
    auto labelOf = [](const QWidget& dialog, const QWidget* field) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy() == field) return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(labelOf(interharmonic, interharmonic.PrincipleList()), "Meas. principle");
    EXPECT_EQ(labelOf(interharmonic, interharmonic.TextEdit()), "Channel specific text");

    JobCurrentDialog current(editor, ui);
    std::vector<std::string> headings;
    // The group titles must come out in this order, "Phase" before "Neutral".
    for (const QGroupBox* group : current.findChildren<QGroupBox*>())
        headings.push_back(group->title().toStdString());
    EXPECT_EQ(headings, (std::vector<std::string>{"Phase", "Neutral"}));
}

// A title fits on its window's title bar beside the bar's buttons.
TEST_F(JobPageDialogsTest, TitlesFitTheirWindows) {
    const JobEditor editor = Editor();
    JobGeneralDialog general(editor, ui);
    JobPeriodDialog period(editor, ui);
    JobCurrentDialog current(editor, ui);
    JobInterharmonicDialog interharmonic(editor, ui);
    JobTemplatesDialog templates(settings);
    LoggerDesignationDialog designation("Feeder 7");
    LoggerClockDialog clock(now, SystemClock());
    // A bold application font is taken as the title bar's font, with 100 pixels added for the
    // bar's buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    constexpr int kTitleBarButtons = 100;
    for (QDialog* dialog : std::initializer_list<QDialog*>{
             &general, &period, &current, &interharmonic, &templates, &designation, &clock}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // Shown so that each dialog is laid out and its width is final before it is measured.
        dialog->show();
        EXPECT_GE(
            dialog->width(),
            QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle()) + kTitleBarButtons);
        dialog->hide();
    }
}

TEST_F(JobPageDialogsTest, CurrentChecksTheMeasuredNeutralAgainstTheSensor) {
    // With a maximum clamp current of 3000 the sensor allows both neutral choices, and the phase
    // range list begins with 3000.
    settings.Write(setting::LastUsedClamp, 2);  // flexible, 3-phase + N
    settings.Write(setting::MaxClampCurrent, 3000);
    const JobEditor editor = Editor();
    JobCurrentDialog dialog(editor, ui);
    ASSERT_TRUE(dialog.MeasuredButton()->isEnabled());
    EXPECT_TRUE(dialog.CalculatedButton()->isEnabled());
    EXPECT_EQ(dialog.PhaseRangeList()->itemText(0), "3000");
    dialog.MeasuredButton()->setChecked(true);
    auto* neutral = static_cast<QComboBox*>(dialog.FieldWidget(JobField::NeutralRange));
    EXPECT_TRUE(neutral->isEnabled());
    dialog.PhaseRangeList()->setCurrentText("3000");
    // 3000.5 is above the 3000 A sensor limit, so 870 comes and the focus goes to the neutral
    // range.
    neutral->setCurrentText("3000.5");
    EXPECT_FALSE(dialog.TryAccept());
    EXPECT_EQ(TakeMessages(), std::vector<int>{870});
    EXPECT_EQ(dialog.focusWidget(), neutral);
    neutral->setCurrentText("150");
    ASSERT_TRUE(dialog.TryAccept());
    EXPECT_EQ(dialog.Job().NeutralMeas, 1);
    EXPECT_EQ(dialog.Job().NeutralClampCurrRawVal, 15000);
}

TEST_F(JobPageDialogsTest, InterharmonicAddDeleteAndTheConversionOnSwitching) {
    const JobEditor editor = Editor();
    JobInterharmonicDialog dialog(editor, ui);
    EXPECT_EQ(dialog.windowTitle(), "Set up a Logger for function A - Interharmonic voltage");
    EXPECT_EQ(dialog.PrincipleList()->currentIndex(), 2);
    EXPECT_EQ(dialog.TextEdit()->maxLength(), 30);
    // The ampersand marks the label's mnemonic letter for Qt.
    EXPECT_EQ(dialog.ValueLabel()->text(), "F&requency:");

    // 175 Hz at 50 Hz is order 3.50; back it is 175 Hz again. Out of range Hz is limited.
    const struct {
        const char* hertz;
        const char* order;
        const char* back;
    } conversions[] = {{"175", "3.50", "175"}, {"2600", "50.00", "2500"}, {"1", "0.10", "5"}};
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.hertz);
        dialog.ValueEdit()->setText(c.hertz);
        dialog.RelativeButton()->setChecked(true);
        EXPECT_EQ(dialog.ValueEdit()->text(), c.order);
        EXPECT_EQ(dialog.ValueLabel()->text(), "O&rder:");
        EXPECT_EQ(dialog.UnitLabel()->text(), "V h");
        dialog.AbsoluteButton()->setChecked(true);
        EXPECT_EQ(dialog.ValueEdit()->text(), c.back);
        EXPECT_EQ(dialog.UnitLabel()->text(), "Hz");
    }

    dialog.ValueEdit()->setText("2501");
    // 2501 Hz is above 2500 Hz and is refused with 826 before any channel is added.
    dialog.AddButton()->click();
    EXPECT_EQ(TakeMessages(), std::vector<int>{826});
    EXPECT_EQ(dialog.focusWidget(), dialog.ValueEdit());
    EXPECT_EQ(dialog.ChannelList()->count(), 0);

    dialog.ValueEdit()->setText("2500");
    dialog.TextEdit()->setText("Ripple control");
    dialog.AddButton()->click();
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(dialog.ChannelList()->count(), 1);
    EXPECT_TRUE(dialog.TextEdit()->text().isEmpty());
    // The order is stored a hundred times over: 2500 Hz is order 50.00 and is kept as 5000.
    EXPECT_EQ(dialog.Job().HarmOrder[0], 5000);
    EXPECT_EQ(dialog.Job().HarmText[0], "Ripple control");
    EXPECT_TRUE(dialog.ChannelList()->item(0)->text().startsWith("2500 Hz"));

    // The same 2500 Hz again is a duplicate and is refused with 883.
    dialog.AddButton()->click();
    EXPECT_EQ(TakeMessages(), std::vector<int>{883});
    EXPECT_EQ(dialog.ChannelList()->count(), 1);

    dialog.RelativeButton()->setChecked(true);
    // 50.01 and 0.09 lie just outside 0.10 to 50.00, so both give 1100.
    for (const char* order : {"50.01", "0.09"}) {
        dialog.ValueEdit()->setText(order);
        dialog.AddButton()->click();
        EXPECT_EQ(TakeMessages(), std::vector<int>{1100});
    }
    for (const char* order : {"3", "5", "7", "9"}) {
        dialog.ValueEdit()->setText(order);
        dialog.AddButton()->click();
    }
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(dialog.ChannelList()->count(), 5);
    dialog.ValueEdit()->setText("11");
    // The list holds at most five channels; a sixth is refused with no message, and the count
    // stays 5.
    dialog.AddButton()->click();  // a sixth only beeps
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(dialog.Job().NrInterHarm, 5);

    dialog.ChannelList()->setCurrentRow(0);
    // Deleting a selected row asks nothing; 2500 Hz was the first channel, so order 3, kept as
    // 300, moves to the front.
    dialog.DeleteButton()->click();
    ASSERT_EQ(dialog.ChannelList()->count(), 4);
    EXPECT_EQ(dialog.Job().HarmOrder[0], 300);
    EXPECT_TRUE(ui.questions.empty());
    dialog.ChannelList()->clearSelection();
    // Without a selection Delete asks 964 about all channels; answered No, all four remain.
    ui.answerYes = false;
    dialog.DeleteButton()->click();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].id, 964);
    EXPECT_EQ(dialog.ChannelList()->count(), 4);
}

}  // namespace
}  // namespace varelo
