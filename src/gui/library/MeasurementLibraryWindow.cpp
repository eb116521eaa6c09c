/*
 * Lists the measurements stored in the library in a sortable table, filtered by site text, a date
 * range and failing-only, and adds files dropped on the window. Opening the store in the
 * constructor decides the rest: if it fails, a message is shown and library_ stays null, so
 * Refresh and AddFiles return at once. Every change to a filter widget calls Refresh, which asks
 * the library for the matching entries and rebuilds the rows through AddRow. The file column keeps
 * the full path in its UserRole data for the double-click signal. AddFiles runs AddToLibrary on
 * another thread while this one polls a progress counter, then reports the counts and lists again.
 */
#include "gui/library/MeasurementLibraryWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <future>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "gui/app/QtText.h"
#include "library/LibraryBatch.h"
#include "library/LibraryConnection.h"
#include "library/LibraryLocation.h"
#include "library/MeasurementLibrary.h"

namespace varelo {

namespace {

// "2024-01-01T00:00:00" as "2024-01-01 00:00": still in an order that sorts by time.
QString ShortTime(const std::string& iso) {
    // Characters 0 to 9 are the date and 11 to 15 are hours and minutes, so the T at index 10 and
    // the seconds are dropped; a string shorter than 16 characters is shown unchanged.
    return Q(iso.size() >= 16 ? iso.substr(0, 10) + " " + iso.substr(11, 5) : iso);
}

// A date filter at its lowest date is not set.
std::optional<CTimeStamp> FilterDate(const QDateEdit* edit, bool endOfDay) {
    const QDate d = edit->date();
    if (d == edit->minimumDate()) return std::nullopt;
    // The "to" bound is pushed to 23:59:59 so that the chosen day itself is included, for example
    // 2024-03-05 becomes 2024-03-05 23:59:59; the "from" bound stays at midnight.
    return CTimeStamp(d.year(), d.month(), d.day(), endOfDay ? 23 : 0, endOfDay ? 59 : 0,
                      endOfDay ? 59 : 0);
}

// Counts made from AddToLibrary's outcomes; AddFiles later adds the missing and unreadable paths
// as further failures.
struct AddCounts {
    int added = 0, stored = 0, failed = 0;
    std::string failures;  // a line per failed file
};

AddCounts Count(const std::vector<LibraryFileOutcome>& outcomes) {
    AddCounts counts;
    for (const LibraryFileOutcome& o : outcomes) {
        if (o.result == LibraryFileOutcome::kAdded) ++counts.added;
        if (o.result == LibraryFileOutcome::kAlreadyStored) ++counts.stored;
        if (o.result != LibraryFileOutcome::kFailed) continue;
        ++counts.failed;
        // Each failure starts with a newline so the list can be appended straight to the summary
        // sentence of the message.
        counts.failures += "\n" + o.path + ": " + o.message;
    }
    return counts;
}

}  // namespace

MeasurementLibraryWindow::MeasurementLibraryWindow(Settings& settings, AppOptions& options,
                                                   UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      options_(options),
      ui_(ui),
      site_(new QLineEdit),
      from_(MakeDateFilter()),
      to_(MakeDateFilter()),
      failing_(new QCheckBox(QTxt(txt::library_failingOnly))),
      table_(new QTableWidget(0, kColumns)),
      count_(new QLabel) {
    setWindowTitle(QTxt(txt::library_title));
    // Drops are taken only if dragEnterEvent accepts the drag and dropEvent finds local files in
    // it.
    setAcceptDrops(true);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QTxt(txt::library_filterSite)));
    filters->addWidget(site_, 1);
    filters->addWidget(new QLabel(QTxt(txt::library_filterFrom)));
    filters->addWidget(from_);
    filters->addWidget(new QLabel(QTxt(txt::library_filterTo)));
    filters->addWidget(to_);
    filters->addWidget(failing_);
    table_->setHorizontalHeaderLabels({QTxt(txt::library_site), QTxt(txt::library_logger),
                                       QTxt(txt::library_period), QTxt(txt::library_limitSet),
                                       QTxt(txt::library_verdict), QTxt(txt::library_file)});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table_, 1);
    layout->addWidget(count_);
    layout->addWidget(new QLabel(QTxt(txt::library_dropHint)));
    resize(900, 480);

    connect(site_, &QLineEdit::textChanged, this, &MeasurementLibraryWindow::Refresh);
    connect(from_, &QDateEdit::dateChanged, this, &MeasurementLibraryWindow::Refresh);
    connect(to_, &QDateEdit::dateChanged, this, &MeasurementLibraryWindow::Refresh);
    connect(failing_, &QCheckBox::toggled, this, &MeasurementLibraryWindow::Refresh);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The path is read from the clicked row at click time, so it stays right after the table
        // has been sorted.
        emit OpenRequested(table_->item(row, kFile)->data(Qt::UserRole).toString());
    });

    const std::string address = LibraryStoreAddress(settings_);
    std::string error;
    library_ = MeasurementLibrary::Open(address, error);
    if (!library_) {
        ui_.ShowMessage(
            0, FormatPositional(Txt(txt::library_cannotOpen), {ShownAddress(address), error}),
            MessageIcon::Stop);
        // Returning before Refresh leaves the table empty; IsOpen lets the caller see the failure.
        return;
    }
    Refresh();
}

MeasurementLibraryWindow::~MeasurementLibraryWindow() = default;

QDateEdit* MeasurementLibraryWindow::MakeDateFilter() {
    auto* edit = new QDateEdit;
    edit->setDisplayFormat("yyyy-MM-dd");
    edit->setCalendarPopup(true);
    // The minimum date is the "not set" marker that FilterDate checks for, and the special value
    // text shows it as blank.
    edit->setMinimumDate(QDate(1980, 1, 1));
    edit->setSpecialValueText(" ");  // the lowest date: no bound
    // Each filter starts unset, so the first listing is not limited by date.
    edit->setDate(edit->minimumDate());
    return edit;
}

void MeasurementLibraryWindow::Refresh() {
    if (!library_) return;
    LibraryFilter filter;
    filter.site = S(site_->text());
    filter.from = FilterDate(from_, false);
    filter.to = FilterDate(to_, true);
    filter.failingOnly = failing_->isChecked();
    std::vector<LibraryEntry> entries;
    // If listing fails, the table keeps its previous rows and count.
    if (!library_->List(filter, entries)) {
        ui_.ShowMessage(0, library_->ErrorText(), MessageIcon::Stop);
        return;
    }
    // Rows go in unsorted, then the chosen column sorts them again.
    table_->setSortingEnabled(false);
    // setRowCount drops the rows beyond the new count; AddRow then replaces every cell in the rows
    // that remain.
    table_->setRowCount(int(entries.size()));
    for (size_t n = 0; n < entries.size(); ++n)
        AddRow(int(n), entries[n]);
    // Turning sorting back on sorts the new rows by the column and order the user chose last.
    table_->setSortingEnabled(true);
    table_->resizeColumnsToContents();
    count_->setText(QString::number(entries.size()));
}

namespace {

// The overall verdict of the weeks: within limits, exceeded, or none (too few data, or stored
// before verdicts were taken per week).
QString VerdictText(const LibraryEntry& e) {
    // Any verdict text other than these three is shown as a dash.
    if (e.verdict == "pass") return QTxt(txt::library_passed);
    if (e.verdict == "fail") return QTxt(txt::library_failed);
    if (e.verdict == "no-verdict") return QTxt(txt::verdict_noVerdict);
    return QStringLiteral("-");
}

QStyle::StandardPixmap VerdictIcon(const LibraryEntry& e) {
    if (e.verdict == "pass") return QStyle::SP_DialogApplyButton;
    if (e.verdict == "fail") return QStyle::SP_MessageBoxCritical;
    // No-verdict and unknown verdicts share the question-mark icon.
    return QStyle::SP_MessageBoxQuestion;
}

}  // namespace

void MeasurementLibraryWindow::AddRow(int row, const LibraryEntry& e) {
    // The texts are in the order of the Column enum, which is also the order of the header labels.
    const QString texts[kColumns] = {Q(e.site),
                                     Q(e.loggerSerial),
                                     ShortTime(e.periodStart) + " - " + ShortTime(e.periodEnd),
                                     Q(e.limitName),
                                     VerdictText(e),
                                     Q(e.fileName)};
    for (int c = 0; c < kColumns; ++c)
        table_->setItem(row, c, new QTableWidgetItem(texts[c]));
    table_->item(row, kVerdict)->setIcon(style()->standardIcon(VerdictIcon(e)));
    table_->item(row, kFile)->setData(Qt::UserRole, Q(e.filePath));
    table_->item(row, kFile)->setToolTip(Q(e.filePath));
}

void MeasurementLibraryWindow::AddFiles(const std::vector<std::string>& paths,
                                        const std::string& limitFile) {
    if (!library_) return;
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    // Folders are searched for measurement files; paths that do not exist and paths that cannot be
    // read are collected separately and later reported as failures.
    const std::vector<std::string> files = MeasurementFilesIn(paths, missing, unreadable);
    // An empty cancel text gives the progress dialog no cancel button; its range is the number of
    // files found.
    QProgressDialog progress(QTxt(txt::library_adding), {}, 0, int(files.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Atomic because the progress callback writes it on a worker thread while this thread reads
    // it.
    std::atomic<size_t> done{0};
    // The files are evaluated on worker threads; this one keeps the window alive meanwhile.
    auto outcomes = std::async(std::launch::async, [&] {
        return AddToLibrary(*library_, settings_, options_, files, limitFile,
                            std::max(1, QThread::idealThreadCount()),
                            [&](size_t n, size_t) { done = n; });
    });
    // Polls every 50 ms: the bar is moved to the latest count and pending events are handled, so
    // the window keeps painting.
    while (outcomes.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        progress.setValue(int(done));
        QApplication::processEvents();
    }
    progress.close();
    // get() rethrows any exception that AddToLibrary threw on its thread.
    AddCounts counts = Count(outcomes.get());
    // Missing and unreadable paths count as failed and are listed with their path only, since
    // there is no message for them.
    missing.insert(missing.end(), unreadable.begin(), unreadable.end());
    for (const std::string& path : missing) {
        ++counts.failed;
        counts.failures += "\n" + path;
    }
    ui_.ShowMessage(0,
                    FormatPositional(Txt(txt::library_addedCounts),
                                     {std::to_string(counts.added), std::to_string(counts.stored),
                                      std::to_string(counts.failed)}) +
                        counts.failures,
                    counts.failed ? MessageIcon::Warning : MessageIcon::Information);
    // Lists again so that newly added measurements show up under the current filters.
    Refresh();
}

void MeasurementLibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag that carries URLs is accepted here; dropEvent then filters out non-local ones.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MeasurementLibraryWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(S(url.toLocalFile()));
    }
    // A drop made only of non-local URLs is ignored and is not accepted.
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The dropped files are evaluated against the limit file named in the settings.
    AddFiles(paths, settings_.ReadString(setting::LimitFile));
}

}  // namespace varelo
