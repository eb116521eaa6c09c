/*
 * Edits a job's measurement period and its weekly segments through page_, a schedule page built
 * from a copy of the editor's job. Changes to the begin editors go straight into page_, and
 * ShowPeriod writes the page's times back with the editors' signals blocked. The Set button
 * computes a period from the chosen start and the clock now_. Segments are added or deleted
 * through page_ and listed from the job's arrays, after which the begin is applied again. OK
 * closes only when page_.Accept passes.
 */
#include "gui/job/JobPeriodDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobPageSupport.h"
#include "job/JobEditor.h"
#include "job/JobSchedule.h"

namespace varelo {

namespace {
// Day code for every day; codes 1 to 7 name Monday to Sunday in DayName's table.
constexpr int kDaily = 0;
constexpr int kDaysInList = 7;
// The segment list's columns end at 30, 50 and 84 dialog units; a dialog unit is a quarter
// of the average character width.
constexpr int kColumnUnits[] = {30, 20, 34};
constexpr StartChoice kStartChoices[] = {
    StartChoice::Plus1,  StartChoice::Plus2,    StartChoice::Plus5,  StartChoice::Plus10,
    StartChoice::Plus15, StartChoice::NextHour, StartChoice::NextDay};

// Empty text for a code outside 0 to 7; the static table is built at the first call, so it keeps
// the language current at that time.
QString DayName(int weekday) {
    static const QString names[] = {
        QStr(tid::kDaily),    QStr(tid::kMonday), QStr(tid::kTuesday),  QStr(tid::kWednesday),
        QStr(tid::kThursday), QStr(tid::kFriday), QStr(tid::kSaturday), QStr(tid::kSunday)};
    return weekday >= 0 && weekday <= kDaysInList ? names[weekday] : QString();
}

// Monday to Sunday with each day's code as data, then Daily last when asked.
QComboBox* DayList(bool withDaily) {
    auto* list = new QComboBox;
    for (int day = 1; day <= kDaysInList; ++day)
        list->addItem(DayName(day), day);
    if (withDaily) list->addItem(DayName(kDaily), kDaily);
    return list;
}

// Segment times are whole minutes; hour gives the start value.
QTimeEdit* SegmentTimeEdit(int hour) {
    auto* edit = new QTimeEdit(QTime(hour, 0));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

CTimeStamp Picked(const QDateEdit& date, const QTimeEdit& time) {
    return FromQDateTime(QDateTime(date.date(), time.time()));
}

CTimeStamp SystemNow() {
    return CTimeStamp::FromCalendarTime(std::time(nullptr));
}
}  // namespace

// A null now falls back to SystemNow, so a caller may pass a fixed clock instead.
JobPeriodDialog::JobPeriodDialog(const JobEditor& editor, UserInterface& ui, QWidget* parent,
                                 Now now)
    : QDialog(parent), ui_(ui), page_(editor.Job()), now_(now ? std::move(now) : SystemNow) {
    setWindowTitle(JobPageTitle(tid::kSetUpMeasurementPeriodTitle, editor));

    choice_ = new QComboBox;
    for (StartChoice choice : kStartChoices)
        choice_->addItem(QStr(StartChoiceMessage(choice)), int(choice));
    // The next full hour is the start choice offered first.
    choice_->setCurrentIndex(choice_->findData(int(StartChoice::NextHour)));
    set_ = new QPushButton(QTxt(txt::dlg_jobPeriod_set));
    connect(set_, &QPushButton::clicked, this, [this] {
        page_.Set(StartChoice(choice_->currentData().toInt()), now_());
        ShowPeriod();
    });

    // Dates before the earliest job time cannot be picked.
    const QDate first = ToQDateTime(EarliestJobTime()).date();
    const QDate last(2038, 12, 31);
    beginDate_ = new QDateEdit;
    endDate_ = new QDateEdit;
    for (QDateEdit* date : {beginDate_, endDate_}) {
        date->setDateRange(first, last);
        date->setCalendarPopup(true);
    }
    beginTime_ = new QTimeEdit;
    endTime_ = new QTimeEdit;
    for (QTimeEdit* time : {beginTime_, endTime_})
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The first ShowPeriod runs before the change signals are connected, and later calls block
    // them, so filling the editors never writes into page_.
    ShowPeriod();
    connect(beginDate_, &QDateEdit::dateChanged, this, &JobPeriodDialog::BeginChanged);
    connect(beginTime_, &QTimeEdit::timeChanged, this, &JobPeriodDialog::BeginChanged);
    connect(endDate_, &QDateEdit::dateChanged, this, &JobPeriodDialog::EndChanged);
    connect(endTime_, &QTimeEdit::timeChanged, this, &JobPeriodDialog::EndChanged);

    auto* period = new QGridLayout;
    period->addWidget(set_, 0, 0);
    period->addWidget(choice_, 0, 1, 1, 2);
    period->addWidget(new QLabel(QTxt(txt::dlg_jobPeriod_begin)), 1, 0);
    period->addWidget(beginDate_, 1, 1);
    period->addWidget(beginTime_, 1, 2);
    period->addWidget(new QLabel(QStr(tid::kEnd)), 2, 0);
    period->addWidget(endDate_, 2, 1);
    period->addWidget(endTime_, 2, 2);

    // Only the begin list offers Daily at first; BeginDayChanged adds it to the end list while the
    // begin is Daily.
    segmentBeginDay_ = DayList(true);
    segmentEndDay_ = DayList(false);
    // New segments default to 01:00 to 23:00.
    segmentBeginTime_ = SegmentTimeEdit(1);
    segmentEndTime_ = SegmentTimeEdit(23);
    connect(segmentBeginDay_, &QComboBox::currentIndexChanged, this,
            &JobPeriodDialog::BeginDayChanged);
    segments_ = new QTreeWidget;
    segments_->setColumnCount(4);
    segments_->setHeaderHidden(true);
    segments_->setRootIsDecorated(false);
    // The columns start at the tab stops; a dialog unit is a quarter of the average character
    // width. A column is widened where its longest entry would not fit.
    const int unit = fontMetrics().averageCharWidth();
    // Wednesday's name stands for the widest day name. Example: an average width of 8 px gives 30
    // × 8 / 4 = 60 px for the first column unless that name plus 16 px is wider.
    const int longestDay = fontMetrics().horizontalAdvance(DayName(3)) + unit * 2;
    const int time = fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + unit * 2;
    const int widths[] = {longestDay, time, longestDay};
    for (int column = 0; column < 3; ++column)
        segments_->setColumnWidth(column,
                                  std::max(kColumnUnits[column] * unit / 4, widths[column]));
    add_ = new QPushButton(QTxt(txt::dlg_jobPeriod_add));
    delete_ = new QPushButton(QTxt(txt::dlg_jobPeriod_delete));
    connect(add_, &QPushButton::clicked, this, &JobPeriodDialog::AddSegment);
    connect(delete_, &QPushButton::clicked, this, &JobPeriodDialog::DeleteSegment);

    auto* segmentBox = new QGroupBox;
    auto* segmentGrid = new QGridLayout(segmentBox);
    segmentGrid->addWidget(segmentBeginDay_, 0, 0);
    segmentGrid->addWidget(segmentBeginTime_, 0, 1);
    segmentGrid->addWidget(segmentEndDay_, 1, 0);
    segmentGrid->addWidget(segmentEndTime_, 1, 1);
    segmentGrid->addWidget(add_, 0, 2);
    segmentGrid->addWidget(delete_, 1, 2);
    segmentGrid->addWidget(segments_, 2, 0, 1, 3);
    // Below a minute the Logger cannot keep to segments.
    segmentBox->setEnabled(page_.SegmentsEditable());
    ShowSegments();

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(segmentBox);
    layout->addWidget(buttons);
    KeepTitleVisible(*this);
}

// The blockers stop the editors' change signals while page_'s times are written back, so
// BeginChanged and EndChanged are not triggered by the display.
void JobPeriodDialog::ShowPeriod() {
    const QSignalBlocker b1(beginDate_), b2(beginTime_), b3(endDate_), b4(endTime_);
    const QDateTime begin = ToQDateTime(page_.Job().ProgStartMeas);
    const QDateTime end = ToQDateTime(page_.Job().ProgStopMeas);
    beginDate_->setDate(begin.date());
    beginTime_->setTime(begin.time());
    endDate_->setDate(end.date());
    endTime_->setTime(end.time());
}

// The page may adjust the times when the begin changes, so both begin and end are shown again.
void JobPeriodDialog::BeginChanged() {
    page_.SetBegin(Picked(*beginDate_, *beginTime_));
    ShowPeriod();
}

// The end is stored without being shown again, so the field being typed in is not overwritten;
// TryAccept stores it once more before the check.
void JobPeriodDialog::EndChanged() {
    page_.SetEnd(Picked(*endDate_, *endTime_));
}

// A daily begin needs a daily end: choosing Daily adds it to the end list if missing, selects it
// and locks the list, while a weekday removes it and unlocks the list.
void JobPeriodDialog::BeginDayChanged() {
    const bool daily = segmentBeginDay_->currentData().toInt() == kDaily;
    const int dailyAt = segmentEndDay_->findData(kDaily);
    if (daily && dailyAt < 0) segmentEndDay_->addItem(DayName(kDaily), kDaily);
    if (!daily && dailyAt >= 0) segmentEndDay_->removeItem(dailyAt);
    if (daily) segmentEndDay_->setCurrentIndex(segmentEndDay_->findData(kDaily));
    segmentEndDay_->setEnabled(!daily);
}

void JobPeriodDialog::AddSegment() {
    const QTime begin = segmentBeginTime_->time();
    const QTime end = segmentEndTime_->time();
    const PageCheck check = page_.AddSegment(
        SegmentTime(segmentBeginDay_->currentData().toInt(), begin.hour(), begin.minute()),
        SegmentTime(segmentEndDay_->currentData().toInt(), end.hour(), end.minute()));
    // On a refusal the list and the period stay as they were.
    if (!ShowPageCheck(check, ui_, FieldWidget(check.field))) return;
    ShowSegments();
    // The end counts only the intervals inside the segments.
    page_.SetBegin(page_.Job().ProgStartMeas);
    ShowPeriod();
}

void JobPeriodDialog::DeleteSegment() {
    QTreeWidgetItem* current = segments_->currentItem();
    // A current item that is not selected counts as no choice and passes -1.
    const int selected =
        current != nullptr && current->isSelected() ? segments_->indexOfTopLevelItem(current) : -1;
    ShowPageCheck(page_.DeleteSegment(selected, ui_), ui_, nullptr);
    ShowSegments();
    page_.SetBegin(page_.Job().ProgStartMeas);
    ShowPeriod();
}

// Bounded by both the count and the start array's size; the end array is indexed alike and must be
// at least as long.
void JobPeriodDialog::ShowSegments() {
    segments_->clear();
    const CMeasurementJob& job = page_.Job();
    for (size_t i = 0; i < size_t(job.NrMeasSectionsProg) && i < job.NrMeasSectionsProgStart.size();
         ++i) {
        const CTimeStamp& b = job.NrMeasSectionsProgStart[i];
        const CTimeStamp& e = job.NrMeasSectionsProgEnd[i];
        const auto hhmm = [](const CTimeStamp& t) {
            return QTime(t.hour, t.minute).toString(QStringLiteral("HH:mm"));
        };
        segments_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{DayName(b.weekday), hhmm(b), DayName(e.weekday), hhmm(e)}));
    }
}

// Maps the field named by a check to the widget that gets the focus; other fields give null.
QWidget* JobPeriodDialog::FieldWidget(JobField field) const {
    switch (field) {
        case JobField::SegmentBegin: return segmentBeginDay_;
        case JobField::SegmentList: return segments_;
        case JobField::Begin: return beginDate_;
        case JobField::End: return endDate_;
        default: return nullptr;
    }
}

bool JobPeriodDialog::TryAccept() {
    page_.SetEnd(Picked(*endDate_, *endTime_));
    const PageCheck check = page_.Accept();
    // Accept rounds begin and end to the interval and may correct the end.
    ShowPeriod();
    return ShowPageCheck(check, ui_, FieldWidget(check.field));
}

// OK closes only when TryAccept passes; a refusal keeps the dialog open.
void JobPeriodDialog::accept() {
    if (TryAccept()) QDialog::accept();
}

}  // namespace varelo
