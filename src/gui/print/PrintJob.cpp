#include "gui/print/PrintJob.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <cerrno>
#include <ctime>
#include <memory>
#include <new>

#include "app/FileErrorMessage.h"
#include "app/PageGeometry.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "document/AuditTrail.h"
#include "document/Vamor800Doc.h"
#include "gui/print/PageFrame.h"
#include "gui/print/PrintStatusDialog.h"
#include "gui/print/Printout.h"
#include "platform/AtomicFile.h"
#include "platform/PdfInfo.h"

namespace varelo {

namespace {

void Fail(UserInterface& ui, int id) {
    ui.ShowMessage(id, Str(id), MessageIcon::Stop);
}

bool FolderIsFull(const QString& file) {
    struct statvfs fs {};
    QByteArray folder = QFileInfo(file).absolutePath().toLocal8Bit();
    return statvfs(folder.constData(), &fs) == 0 && fs.f_bavail == 0;
}

// Why the printer engine could not write the file: it keeps the system's reason to itself,
// so a few more bytes are written to the (discarded) file to hear it.
int WhyNotWritten(const std::string& written, const QString& final) {
    if (FolderIsFull(final)) return ENOSPC;
    const int fd = ::open(written.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? EIO : errno;
    const char probe[4096] = {};
    const int err = ::write(fd, probe, sizeof probe) < 0 ? errno : 0;
    ::close(fd);
    return err != 0 ? err : EIO;
}

// A PDF file is written under a temporary name of its own in the target's folder and renamed
// when complete, so a failed printout never leaves a half file under the user's name and two
// printouts to one file at once never write into each other.
class PdfTarget {
public:
    explicit PdfTarget(QPrinter& printer) : printer_(printer) {
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
            return;
        final_ = printer.outputFileName();
        file_ = std::make_unique<AtomicFile>(final_.toLocal8Bit().toStdString(),
                                             AtomicFile::Temporary::Named);
        error_ = file_->Open();
        if (error_.Failed()) return;
        temporary_ = QString::fromLocal8Bit(file_->TempPath());
        printer.setOutputFileName(temporary_);
    }
    ~PdfTarget() {
        if (file_) printer_.setOutputFileName(final_);
    }
    bool IsFile() const { return file_ != nullptr; }
    // False for a file whose temporary could not be made (no regular file, no folder, ...).
    bool IsReady() const { return !file_ || !temporary_.isEmpty(); }
    // Why the file could not be written: the system's reason where it gave one.
    OsError WriteError() const {
        if (error_.Failed()) return error_;
        return OsError::FromErrno(WhyNotWritten(file_ ? file_->TempPath() : "", final_));
    }
    const QString& FileName() const { return final_; }
    // The printer engine says nothing of a write that failed (a full disk): a complete PDF
    // ends with its end-of-file marker, a cut one does not.
    bool IsComplete() const {
        if (!file_) return true;
        constexpr qint64 kTail = 64;
        QFile written(temporary_);
        if (!written.open(QIODevice::ReadOnly) || written.size() < kTail) return false;
        written.seek(written.size() - kTail);
        return written.read(kTail).contains("%%EOF");
    }
    // Writes the audit record into the finished file's document information.
    bool Finish(const std::function<bool(const std::string&)>& finish) {
        return !file_ || !finish || finish(file_->TempPath());
    }
    bool AddAuditRecord(const std::string& record) {
        return !file_ || AddPdfInfoEntry(file_->TempPath(), kAuditPdfKey, record);
    }
    bool Commit() {
        if (file_) error_ = file_->Commit();
        return !error_.Failed();
    }

private:
    QPrinter& printer_;
    QString final_;
    QString temporary_;
    std::unique_ptr<AtomicFile> file_;
    OsError error_;
};

// The page area in device pixels of the printable area.
QRectF PageArea(QPrinter& printer, Settings& settings) {
    QPageLayout layout = printer.pageLayout();
    QRectF full = layout.fullRect(QPageLayout::Millimeter);
    QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PaperInfo paper;
    paper.paperWidth = qRound(full.width() * 10);
    paper.paperHeight = qRound(full.height() * 10);
    paper.offsetX = qRound((paint.left() - full.left()) * 10);
    paper.offsetY = qRound((paint.top() - full.top()) * 10);
    paper.printableWidth = qRound(paint.width() * 10);
    paper.printableHeight = qRound(paint.height() * 10);
    PageRect area = ComputePageArea(settings.ReadInt(setting::LeftBorder), paper);
    double px = printer.resolution() / 254.0;  // device pixels per 0.1 mm
    return QRectF(area.left * px, area.top * px, area.Width() * px, area.Height() * px);
}

class JobRun {
public:
    JobRun(QPrinter& printer, const PrintRequest& request)
        : printer_(printer),
          request_(request),
          audit_(request.doc ? AuditTrail::Of(*request.doc)
                             : AuditTrail::OfFile(request.documentName.toStdString())) {}

    bool Run() {
        port_ = printer_.outputFileName();  // before the temporary name takes its place
        PdfTarget pdf(printer_);
        if (!pdf.IsReady()) return FileFailed(pdf);
        if (!printer_.isValid()) return Failed(tid::kMsgPrinterContextFailed);
        if (request_.window && !OpenStatusWindow()) return Failed(tid::kMsgPrintStatusFailed);
        QPainter painter;
        if (!painter.begin(&printer_))
            return pdf.IsFile() ? FileFailed(pdf) : Failed(tid::kMsgPrintJobFailed);
        int error = PrintPages(painter);
        // A PDF page that cannot be begun is a file that cannot be written: say why.
        if (error == tid::kMsgStartPageFailed && pdf.IsFile()) {
            painter.end();
            return FileFailed(pdf);
        }
        if (!painter.end() && error == 0) {
            if (pdf.IsFile()) return FileFailed(pdf);
            error = tid::kMsgUnknownError;
        }
        if (error == 0 && (!pdf.IsComplete() || !pdf.Finish(request_.finishPdf) ||
                           !pdf.AddAuditRecord(audit_.Record()) || !pdf.Commit()))
            return FileFailed(pdf);
        return error == 0 ? Finish(!cancelled_) : Failed(error);
    }

private:
    bool OpenStatusWindow() {
        try {
            QString printer =
                Q(Msg(tid::kOnDate, {printer_.printerName().toStdString(),
                                     port_.isEmpty() ? std::string("-") : port_.toStdString()}));
            status_ = std::make_unique<PrintStatusDialog>(Texts().kindTitle, request_.documentName,
                                                          printer);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // A window of its own, so that disabling the starting window leaves Cancel usable.
        status_->show();
        request_.window->setEnabled(false);
        QCoreApplication::processEvents();
        return true;
    }

    PageHeaderTexts Texts() const {
        PageHeaderTexts texts;
        texts.title = request_.printout.Title();
        if (texts.title.isEmpty())
            texts.title = Q(request_.settings.ReadString(setting::PrintHeader));
        texts.documentName = request_.documentName;
        texts.printedAt = Q(CTimeStamp::FromCalendarTime(std::time(nullptr)).DisplayText());
        texts.kindTitle = Q(PrintoutTitle(request_.printout.Kind()));
        return texts;
    }

    // 0 when every page was printed (or the printout was cancelled), else the failure message.
    int PrintPages(QPainter& painter) {
        PaintOptions options;
        options.pxPerMm = printer_.resolution() / 25.4;
        options.printing = true;
        options.monochrome = printer_.colorMode() == QPrinter::GrayScale;
        const PageHeaderTexts texts = Texts();
        const QRectF page = PageArea(printer_, request_.settings);
        std::vector<QString> footer;
        for (const std::string& line : audit_.FooterLines())
            footer.push_back(QString::fromStdString(line));
        PageFrame frame(painter, options);
        try {
            for (int n = 1;; ++n) {
                if (status_) status_->SetPage(n);
                QRectF area = frame.DrawHeader(frame.DrawFooter(page, footer), texts, n);
                if (n == 1 && request_.doc && PrintsMeasurementInfo(request_.printout.Kind()))
                    area = frame.DrawInformationBlock(area, MeasurementInfoBlock(*request_.doc));
                bool more = request_.printout.PaintPage(painter, area, options, n);
                if (status_) {
                    QCoreApplication::processEvents();
                    cancelled_ = status_->Cancelled();
                }
                if (!more || cancelled_) return 0;
                if (!printer_.newPage()) return tid::kMsgStartPageFailed;
            }
        } catch (const std::bad_alloc&) {
            return tid::kMsgOutOfMemory;
        }
    }

    bool Failed(int id) {
        Finish(false);
        Fail(request_.ui, id);
        return false;
    }

    // A full disk keeps the printing message of its own; any other cause is named.
    bool FileFailed(const PdfTarget& pdf) {
        const OsError error = pdf.WriteError();
        if (error.code == ENOSPC || error.code == EDQUOT) return Failed(tid::kMsgDiskFull);
        Finish(false);
        ShowFileError(request_.ui, error, pdf.FileName().toStdString());
        return false;
    }

    bool Finish(bool result) {
        if (request_.window) request_.window->setEnabled(true);
        status_.reset();
        return result;
    }

    QPrinter& printer_;
    const PrintRequest& request_;
    const AuditTrail audit_;
    std::unique_ptr<PrintStatusDialog> status_;
    QString port_;
    bool cancelled_ = false;
};

}  // namespace

bool RunPrintJob(QPrinter& printer, const PrintRequest& request) {
    return JobRun(printer, request).Run();
}

void SetUpPdfPrinter(QPrinter& printer, const QString& output, const QString& documentName) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A PDF page has no unprintable edge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(documentName);
}

}  // namespace varelo
