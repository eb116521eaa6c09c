/*
 * Joins the cover, a contents page and the sections into one paged printout. On the first
 * PaintPage, LayOut paints every part onto a scratch PDF that uses the real printer's resolution
 * and page layout, and records in starts_ where each part begins. After that, each page is mapped
 * back to a part and a page within it by searching starts_. A part's printout is made afresh on
 * its first page and kept in current_, so the pages within a part must be painted in order.
 */
#include "gui/report/ReportPrintout.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

#include "app/PrintoutKinds.h"
#include "app/TextKeys.h"
#include "gui/app/QtText.h"
#include "gui/print/PrintJob.h"
#include "gui/report/ReportPage.h"

namespace varelo {

namespace {

// The contents page as a part of its own; the report paints it, knowing the pages.
class ContentsPlaceholder : public Printout {
public:
    int Kind() const override { return kPrintComplianceReport; }
    // Paints nothing and ends at once; PaintPart paints the contents itself instead.
    bool PaintPage(QPainter&, const QRectF&, const PaintOptions&, int) override { return false; }
};

}  // namespace

ReportPrintout::ReportPrintout(Part cover, std::vector<Part> sections) {
    parts_.push_back(std::move(cover));
    parts_.push_back(
        {QTxt(txt::report_contents), [] { return std::make_unique<ContentsPlaceholder>(); }});
    for (Part& part : sections)
        parts_.push_back(std::move(part));
}

int ReportPrintout::Kind() const {
    return kPrintComplianceReport;
}

std::vector<PdfOutlineItem> ReportPrintout::Outline() const {
    std::vector<PdfOutlineItem> items;
    for (size_t i = 0; i < parts_.size() && i < starts_.size(); ++i) {
        // The cover's entry uses a title of its own because its heading is never drawn. Outline
        // pages count from 0.
        const QString title = i == 0 ? QTxt(txt::report_cover) : parts_[i].heading;
        items.push_back({title.toStdString(), starts_[i] - 1});
    }
    return items;
}

bool ReportPrintout::PaintPart(size_t index, QPainter& painter, const QRectF& area,
                               const PaintOptions& options, int local) {
    // A part's printout is made only on its first page; if make returns null, the part ends at
    // once.
    if (local == 1) current_ = parts_[index].make();
    if (!current_) return false;
    QRectF rest = area;
    if (index > 0) {
        ReportPage out(painter, area, options);
        // Later pages of a part add their number; for example, the third page of a section reads
        // "heading (3)".
        out.Heading(parts_[index].heading + (local > 1 ? QStringLiteral(" (%1)").arg(local) : ""));
        rest = out.Below();
    }
    if (index == 1) return PaintContents(painter, rest, options);
    return current_->PaintPage(painter, rest, options, local);
}

bool ReportPrintout::PaintContents(QPainter& painter, const QRectF& area,
                                   const PaintOptions& options) {
    ReportPage out(painter, area, options);
    // The page numbers are the starts recorded by LayOut, counted from 1 beginning with the cover.
    for (size_t i = 2; i < parts_.size(); ++i)
        out.Row({parts_[i].heading, QString::number(starts_[i])}, {0.85, 0.15});
    return false;
}

bool ReportPrintout::LayOut(QPainter& painter, const QRectF& area, const PaintOptions& options) {
    // Counting needs a QPrinter to copy settings from. On any other device, or when no temporary
    // folder can be made, nothing is laid out and PaintPage paints nothing.
    const QPrinter* real = dynamic_cast<QPrinter*>(painter.device());
    QTemporaryDir folder;
    if (!real || !folder.isValid()) return false;
    QPrinter scratch(QPrinter::HighResolution);
    SetUpPdfPrinter(scratch, folder.filePath(QStringLiteral("count.pdf")), {});
    scratch.setResolution(real->resolution());
    scratch.setPageLayout(real->pageLayout());
    QPainter counter;
    if (!counter.begin(&scratch)) return false;
    std::vector<int> starts = {1};
    // Take a cover of 2 pages, the contents, and one section of 3 pages: starts becomes {1,3,4,7},
    // whose last entry is one past the final page.
    for (size_t i = 0; i < parts_.size(); ++i) {
        int pages = 1;
        // The contents take one page; a part that cannot be made still holds its heading.
        while (i != 1 && PaintPart(i, counter, area, options, pages)) {
            scratch.newPage();
            ++pages;
        }
        // Starting a new page after each part keeps the parts on pages of their own in the scratch
        // file too.
        scratch.newPage();
        starts.push_back(starts.back() + pages);
    }
    starts_ = std::move(starts);
    current_.reset();
    counter.end();
    return true;
}

bool ReportPrintout::PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                               int page) {
    if (starts_.empty() && !LayOut(painter, area, options)) return false;
    // upper_bound finds the first start after page, and the part is the one before it. For
    // example, page 5 with {1,3,4,7} gives part 2 and its page 2.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), page);
    const size_t index = size_t(next - starts_.begin()) - 1;
    if (index >= parts_.size()) return false;
    // The page count passed on is starts_.back() - 1, which is the total number of pages.
    if (progress_) progress_(page, starts_.back() - 1);
    PaintPart(index, painter, area, options, page - starts_[index] + 1);
    // More pages follow while page + 1 is still below one past the last page; with {1,3,4,7}, page
    // 6 is the last.
    return page + 1 < starts_.back();
}

}  // namespace varelo
