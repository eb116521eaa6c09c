/*
 * Edits a job's basic settings in one dialog and leads from it to the sub-pages, to loading a job
 * from the logger or from a file, and to the summary. Fill copies editor_.Basic() into the widgets
 * and Page reads them back. Each action first hands the fields to the editor through ApplyPage,
 * which stops the action when the check refuses and otherwise refills the widgets. Sub-pages run
 * modally on a copy of the job, and the editor takes that copy only after OK. The filling_ flag
 * stops the index changes that Fill causes from being applied to the editor again.
 */
#include "gui/job/JobEditorDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobCurrentDialog.h"
#include "gui/job/JobGeneralDialog.h"
#include "gui/job/JobInterharmonicDialog.h"
#include "gui/job/JobPeriodDialog.h"
#include "gui/job/JobSummaryDialog.h"
#include "job/JobCodeTables.h"
#include "job/JobFile.h"
#include "measurement/LoggerInfo.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// Appends the codes in table order, each showing its text and carrying its code as item data;
// items already in the list stay.
void FillCodes(QComboBox* list, const std::vector<JobCode>& codes) {
    for (const JobCode& code : codes)
        list->addItem(Q(code.text), code.code);
}

// When no item carries code, the current item stays as it was, so a code missing from the table
// keeps the previous choice.
void Select(QComboBox* list, int code) {
    const int row = list->findData(code);
    if (row >= 0) list->setCurrentIndex(row);
}

// A number field's value; NaN when it holds no number, so that its range refuses it.
double NumberOf(const QLineEdit* field) {
    bool ok = false;
    // Blanks around the number are ignored; an empty field or text such as "12V" fails the
    // conversion.
    const double value = field->text().trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// Up to ten significant digits without trailing zeros, so 230.0 shows as 230 and 0.25 as 0.25.
QString Number(double value) {
    return QString::number(value, 'g', 10);
}

}  // namespace

// Signals are connected before Fill runs, so the slots that would write to the editor rely on
// filling_ to ignore the widget changes Fill makes.
JobEditorDialog::JobEditorDialog(JobEditor& editor, UserInterface& ui, Settings& settings,
                                 JobLoggerAccess* logger, CLoggerOperations* operations,
                                 QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      ui_(ui),
      settings_(settings),
      logger_(logger),
      operations_(operations) {
    powerType_ = new QComboBox;
    FillCodes(powerType_, PowerSystemTypes());
    nominalVoltage_ = new QLineEdit;
    frequency_ = new QComboBox;
    // Each frequency item carries its number as data, so Select can match the job's nominal
    // frequency.
    for (int f : editor_.OfferedFrequencies())
        frequency_->addItem(QString::number(f), f);
    minMax_ = new QComboBox;
    FillCodes(minMax_, VoltageAveragingTimes());
    transformer_ = new QCheckBox(QStr(tid::kVoltageTransformer));
    primary_ = new QLineEdit;
    secondary_ = new QLineEdit;
    loggerType_ = new QComboBox;
    // Shown translated; the item data keeps the designation the editor looks types up by.
    for (const std::string& designation : editor_.OfferedLoggerTypes())
        loggerType_->addItem(Q(DesignationText(designation)), Q(designation));
    sensor_ = new QComboBox;
    FillCodes(sensor_, CurrentSensorTypes());
    maxClamp_ = new QLineEdit;
    checkSensor_ = new QPushButton(QTxt(txt::dlg_jobEditor_checkTypeAttached));
    interval_ = new QComboBox;
    FillCodes(interval_, IntervalLengths());
    memoryModel_ = new QComboBox;
    FillCodes(memoryModel_, MemoryModels());
    powerAveragingLabel_ = new QLabel(QTxt(txt::dlg_jobEditor_averagingPeriodForPower));
    powerAveraging_ = new QComboBox;
    maxContinuous_ = new QLabel;

    auto* voltage = new QGroupBox;
    auto* v = new QGridLayout(voltage);
    v->addWidget(new QLabel(QStr(tid::kPowerType)), 0, 0);
    v->addWidget(powerType_, 0, 1);
    v->addWidget(new QLabel(QStr(tid::kNominalVoltage)), 1, 0);
    v->addWidget(nominalVoltage_, 1, 1);
    v->addWidget(new QLabel(QStringLiteral("V")), 1, 2);
    v->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_frequency)), 2, 0);
    v->addWidget(frequency_, 2, 1);
    v->addWidget(new QLabel(QStringLiteral("Hz")), 2, 2);
    v->addWidget(new QLabel(QStr(tid::kMinMaxValue)), 3, 0);
    v->addWidget(minMax_, 3, 1);
    v->addWidget(transformer_, 4, 0, 1, 3);
    v->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_primaryVoltage)), 5, 0);
    v->addWidget(primary_, 5, 1);
    v->addWidget(new QLabel(QStringLiteral("V")), 5, 2);
    v->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_secondaryVoltage)), 6, 0);
    v->addWidget(secondary_, 6, 1);
    v->addWidget(new QLabel(QStringLiteral("V")), 6, 2);

    auto* device = new QGroupBox;
    auto* d = new QGridLayout(device);
    d->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_loggerType)), 0, 0);
    d->addWidget(loggerType_, 0, 1, 1, 2);
    d->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_typeAttached)), 1, 0);
    d->addWidget(sensor_, 1, 1, 1, 2);
    d->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_maxClampCurrent)), 2, 0);
    d->addWidget(maxClamp_, 2, 1);
    d->addWidget(new QLabel(QStringLiteral("A")), 2, 2);
    d->addWidget(checkSensor_, 3, 1, 1, 2);

    auto* intervals = new QGroupBox;
    auto* i = new QGridLayout(intervals);
    i->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_averagingPeriod)), 0, 0);
    i->addWidget(interval_, 0, 1);
    i->addWidget(new QLabel(QTxt(txt::dlg_jobEditor_memoryModel)), 1, 0);
    i->addWidget(memoryModel_, 1, 1);
    i->addWidget(powerAveragingLabel_, 2, 0);
    i->addWidget(powerAveraging_, 2, 1);
    i->addWidget(maxContinuous_, 3, 0, 1, 2);

    auto* jobTypes = new QGroupBox;
    auto* j = new QVBoxLayout(jobTypes);
    jobType_ = new QButtonGroup(this);
    // Button ids are the job type codes themselves, so checkedId and button(jobType) convert
    // between button and job without a table.
    const std::pair<int, TextKey> types[] = {{2, txt::dlg_jobEditor_continuousJob},
                                             {1, txt::dlg_jobEditor_switchActivatedJob},
                                             {0, txt::dlg_jobEditor_timeActivatedJob}};
    for (const auto& [code, text] : types) {
        auto* button = new QRadioButton(QTxt(text));
        jobType_->addButton(button, code);
        j->addWidget(button);
    }

    general_ = new QPushButton(QTxt(txt::dlg_jobEditor_general));
    period_ = new QPushButton(QTxt(txt::dlg_jobEditor_measPeriod));
    current_ = new QPushButton(QTxt(txt::dlg_jobEditor_current));
    interharmonic_ = new QPushButton(QTxt(txt::dlg_jobEditor_interharmonics));
    // Visibility is set once here; a change of function after construction does not show or hide
    // the button.
    interharmonic_->setVisible(editor_.Function() == kMeasFuncA);
    auto* pages = new QHBoxLayout;
    for (QPushButton* button : {general_, period_, current_, interharmonic_})
        pages->addWidget(button);

    openLogger_ = new QPushButton(QTxt(txt::dlg_jobEditor_open));
    openOld_ = new QPushButton(QTxt(txt::dlg_jobEditor_openOld));
    auto* loggerBox = new QGroupBox(QStr(tid::kLogger));
    auto* l = new QHBoxLayout(loggerBox);
    l->addWidget(openLogger_);
    l->addWidget(openOld_);
    openPc_ = new QPushButton(QTxt(txt::dlg_jobEditor_open));
    auto* pcBox = new QGroupBox(QTxt(txt::dlg_jobEditor_pc));
    (new QHBoxLayout(pcBox))->addWidget(openPc_);
    next_ = new QPushButton(QTxt(txt::dlg_jobEditor_next));
    next_->setDefault(true);
    auto* cancel = new QPushButton(QTxt(txt::dlg_jobEditor_cancel));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(loggerBox);
    bottom->addWidget(pcBox);
    bottom->addStretch();
    bottom->addWidget(next_);
    bottom->addWidget(cancel);

    auto* grid = new QGridLayout;
    grid->addWidget(voltage, 0, 0);
    grid->addWidget(device, 0, 1);
    grid->addWidget(intervals, 1, 0);
    grid->addWidget(jobTypes, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(pages);
    layout->addLayout(bottom);

    // Without a logger access these three buttons stay disabled; their slots still test logger_
    // before using it.
    const bool withLogger = logger_ != nullptr;
    openLogger_->setEnabled(withLogger);
    openOld_->setEnabled(withLogger);
    checkSensor_->setEnabled(withLogger);

    connect(general_, &QPushButton::clicked, this, [this] { OpenPage(JobPageKind::General); });
    connect(period_, &QPushButton::clicked, this, [this] { OpenPage(JobPageKind::Period); });
    connect(current_, &QPushButton::clicked, this, [this] { OpenPage(JobPageKind::Current); });
    connect(interharmonic_, &QPushButton::clicked, this,
            [this] { OpenPage(JobPageKind::Interharmonic); });
    connect(openLogger_, &QPushButton::clicked, this, [this] { OpenFromLogger(false); });
    connect(openOld_, &QPushButton::clicked, this, [this] { OpenFromLogger(true); });
    connect(openPc_, &QPushButton::clicked, this, &JobEditorDialog::OpenFromPc);
    connect(checkSensor_, &QPushButton::clicked, this, &JobEditorDialog::CheckSensor);
    connect(next_, &QPushButton::clicked, this, &JobEditorDialog::Next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(transformer_, &QCheckBox::toggled, this, &JobEditorDialog::UpdateEnabling);
    // A new interval only rebuilds the power averaging list and the maximum text; nothing reaches
    // the editor until the page is applied.
    connect(interval_, &QComboBox::currentIndexChanged, this, &JobEditorDialog::IntervalChosen);
    // Logger type and sensor are applied to the editor at once, because the current page enabling
    // and the maximum continuous text depend on them.
    for (QComboBox* list : {loggerType_, sensor_})
        connect(list, &QComboBox::currentIndexChanged, this, &JobEditorDialog::ChoiceChanged);
    // UpdateEnabling runs first so the period button is enabled for the new type; the period page
    // then opens only when the rest of the page passes ApplyPage.
    connect(jobType_, &QButtonGroup::idClicked, this, [this](int code) {
        UpdateEnabling();
        if (code == kJobTimeActivated && ApplyPage()) OpenPage(JobPageKind::Period);
    });
    Fill();
    KeepTitleVisible(*this);
}

// Null when no button has that id, because QButtonGroup::button returns null for an unknown id and
// qobject_cast passes null on.
QRadioButton* JobEditorDialog::JobTypeButton(int jobType) const {
    return qobject_cast<QRadioButton*>(jobType_->button(jobType));
}

// Null only for a value outside the four page kinds.
QPushButton* JobEditorDialog::PageButton(JobPageKind kind) const {
    switch (kind) {
        case JobPageKind::General: return general_;
        case JobPageKind::Period: return period_;
        case JobPageKind::Current: return current_;
        case JobPageKind::Interharmonic: return interharmonic_;
    }
    return nullptr;
}

// Widgets are set with filling_ raised; UpdateEnabling runs after the flag is cleared because it
// reads the transformer box and job type that were just set.
void JobEditorDialog::Fill() {
    filling_ = true;
    const BasicSettings page = editor_.Basic();
    setWindowTitle(Q(editor_.Title()));
    Select(powerType_, int(page.powerSystemType));
    // Shown rounded down to whole volts, e.g. 230.7 shows as 230, and Page later reads back 230.
    nominalVoltage_->setText(Number(std::floor(page.nominalVoltage)));
    Select(frequency_, page.nominalFrequency);
    Select(minMax_, page.voltageAveraging);
    transformer_->setChecked(page.voltageTransformer);
    primary_->setText(Number(page.primaryVoltage));
    secondary_->setText(Number(page.secondaryVoltage));
    // Unlike Select, an unknown designation sets index -1 and leaves no logger type selected.
    loggerType_->setCurrentIndex(loggerType_->findData(Q(page.loggerDesignation)));
    // A sensor the list does not offer stays in the job until another is chosen.
    if (sensor_->findData(page.clampId) < 0)
        sensor_->addItem(QString::number(page.clampId), page.clampId);
    Select(sensor_, page.clampId);
    maxClamp_->setText(Number(page.maxClampCurrent));
    Select(interval_, page.interval);
    Select(memoryModel_, int(page.intervalMemoryModel));
    // The power averaging list depends on the interval, so it is rebuilt for the job's interval
    // before its value is chosen.
    FillPowerAveraging(page.interval, page.powerAveraging);
    // A job type without a button leaves the previous radio button checked.
    if (QAbstractButton* button = jobType_->button(page.jobType)) button->setChecked(true);
    maxContinuous_->setText(Q(editor_.MaxContinuousText(page.interval)));
    filling_ = false;
    UpdateEnabling();
}

// After clear, the first added item becomes current, so an unoffered selected code leaves the
// first item chosen. Example: interval 30 selects kPowerAveragingSecond whatever selected was,
// while 900 keeps selected if the list for 900 offers it.
void JobEditorDialog::FillPowerAveraging(int32_t interval, int16_t selected) {
    powerAveraging_->clear();
    FillCodes(powerAveraging_, PowerAveragingTimes(interval));
    // Intervals below a minute cannot average power over a minute.
    Select(powerAveraging_, interval < 60 ? kPowerAveragingSecond : selected);
}

// The current page and the power averaging row depend on the editor's state, i.e. on the values
// last applied, not on unapplied widget edits.
void JobEditorDialog::UpdateEnabling() {
    primary_->setEnabled(transformer_->isChecked());
    secondary_->setEnabled(transformer_->isChecked());
    period_->setEnabled(jobType_->checkedId() == kJobTimeActivated);
    current_->setEnabled(editor_.CurrentPageEnabled());
    powerAveragingLabel_->setVisible(editor_.PowerAveragingShown());
    powerAveraging_->setVisible(editor_.PowerAveragingShown());
}

// The current power averaging choice is carried into the new list when that list offers it.
void JobEditorDialog::IntervalChosen() {
    if (filling_) return;
    const int32_t interval = interval_->currentData().toInt();
    FillPowerAveraging(interval, int16_t(powerAveraging_->currentData().toInt()));
    maxContinuous_->setText(Q(editor_.MaxContinuousText(interval)));
}

void JobEditorDialog::ChoiceChanged() {
    if (filling_) return;
    // Applied silently: a refusal shows no message, and an accepted page does not refill the
    // widgets.
    if (editor_.ApplyBasic(Page()).Accepted()) {
        maxContinuous_->setText(Q(editor_.MaxContinuousText(interval_->currentData().toInt())));
        UpdateEnabling();
    }
}

// Starts from the editor's settings so that fields without a widget keep their values, then
// overwrites each field from its widget; number fields that do not parse become NaN.
BasicSettings JobEditorDialog::Page() const {
    BasicSettings page = editor_.Basic();
    page.powerSystemType = uint32_t(powerType_->currentData().toInt());
    page.nominalVoltage = NumberOf(nominalVoltage_);
    page.nominalFrequency = int16_t(frequency_->currentData().toInt());
    page.voltageAveraging = int16_t(minMax_->currentData().toInt());
    page.voltageTransformer = transformer_->isChecked();
    page.primaryVoltage = NumberOf(primary_);
    page.secondaryVoltage = NumberOf(secondary_);
    page.loggerDesignation = S(loggerType_->currentData().toString());
    page.clampId = uint8_t(sensor_->currentData().toInt());
    page.maxClampCurrent = NumberOf(maxClamp_);
    page.interval = interval_->currentData().toInt();
    page.intervalMemoryModel = uint32_t(memoryModel_->currentData().toInt());
    page.powerAveraging = int16_t(powerAveraging_->currentData().toInt());
    // checkedId gives -1 when no job type button is checked.
    page.jobType = jobType_->checkedId();
    return page;
}

// Only the four typed number fields take the focus after a check; other fields give null and the
// focus stays where it is.
QWidget* JobEditorDialog::FieldWidget(JobField field) const {
    switch (field) {
        case JobField::NominalVoltage: return nominalVoltage_;
        case JobField::PrimaryVoltage: return primary_;
        case JobField::SecondaryVoltage: return secondary_;
        case JobField::MaxClampCurrent: return maxClamp_;
        default: return nullptr;
    }
}

// Beeps and warns as the check asks, moving the focus to the named field even when the page is
// still accepted. On acceptance Fill shows any values the editor changed. Sub-pages, loading and
// Next all depend on its result.
bool JobEditorDialog::ApplyPage() {
    const PageCheck check = editor_.ApplyBasic(Page());
    if (check.beep) QApplication::beep();
    if (check.message != 0) {
        ui_.ShowMessage(check.message, check.text, MessageIcon::Warning);
        if (QWidget* field = FieldWidget(check.field)) field->setFocus();
    }
    if (!check.Accepted()) return false;
    Fill();
    return true;
}

namespace {

// Runs a sub-page on a copy of the editor's job; its job after OK, none after Cancel.
template <class Page>
std::optional<CMeasurementJob> RunPage(Page& page) {
    // The caller's page object lives until its case block ends, so Job() is read while the dialog
    // object still exists.
    if (ModalRunner::Exec(page) != QDialog::Accepted) return std::nullopt;
    return page.Job();
}

}  // namespace

// The page is applied first so the sub-page starts from the current values; each sub-page object
// is scoped to its case, and Fill shows afterwards what the taken job changed here.
void JobEditorDialog::OpenPage(JobPageKind kind) {
    if (!ApplyPage()) return;
    std::optional<CMeasurementJob> job;
    switch (kind) {
        case JobPageKind::General: {
            JobGeneralDialog page(editor_, ui_, this);
            job = RunPage(page);
            break;
        }
        case JobPageKind::Period: {
            JobPeriodDialog page(editor_, ui_, this);
            job = RunPage(page);
            break;
        }
        case JobPageKind::Current: {
            JobCurrentDialog page(editor_, ui_, this);
            job = RunPage(page);
            break;
        }
        case JobPageKind::Interharmonic: {
            JobInterharmonicDialog page(editor_, ui_, this);
            job = RunPage(page);
            break;
        }
    }
    // Cancel leaves the editor's job untouched.
    if (!job) return;
    editor_.TakePage(*job);
    Fill();
}

// old picks the variant behind the second logger button; the widgets are refilled only for
// OpenResult::Opened, and any other result keeps them as applied.
void JobEditorDialog::OpenFromLogger(bool old) {
    if (!logger_ || !ApplyPage()) return;
    if (editor_.OpenFromLogger(old, *logger_) == JobEditor::OpenResult::Opened) Fill();
}

// Refills only when the editor's check reports true.
void JobEditorDialog::CheckSensor() {
    if (!logger_ || !ApplyPage()) return;
    if (editor_.CheckSensor(*logger_)) Fill();
}

void JobEditorDialog::OpenFromPc() {
    // The editor must confirm discarding the current job before the file dialog appears.
    if (!ApplyPage() || !editor_.ConfirmDiscard(1186)) return;
    // Title, name filter and extension depend on the editor's function; the dialog starts in the
    // user data folder and accepts only an existing file.
    const JobFileNames names = JobFileNamesOf(editor_.Function());
    QFileDialog dialog(this, Q(names.openTitle), Q(UserDataFolder()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogNameFilters(names.filter));
    dialog.setDefaultSuffix(Q(names.extension));
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // An unreadable file leaves everything as it was, without a message.
    if (editor_.LoadJobFile(S(dialog.selectedFiles().first()))) Fill();
}

// True only when the summary closed with kClose; then the status text is reset and this dialog is
// accepted. Any other result keeps the editor open.
bool JobEditorDialog::Next() {
    if (!ApplyPage()) return false;
    JobSummaryDialog summary(editor_, ui_, settings_, operations_, this);
    const int result = ModalRunner::Exec(summary);
    // A "Save as" in the summary names the file even when it was left with Cancel.
    Fill();
    if (result != JobSummaryDialog::kClose) return false;
    ui_.SetStatusText(Str(tid::kReady));
    accept();
    return true;
}

}  // namespace varelo
