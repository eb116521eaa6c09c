#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "gui/print/Printout.h"
#include "platform/PdfInfo.h"

namespace varelo {

// The compliance report as one printout: the cover, the contents and the sections, each
// starting on a page of its own under its heading. Before the first page is painted, every
// part is painted once onto a scratch PDF of the same device to count its pages, so that the
// contents can name them; only one page is held at a time, however long the measurement.
class ReportPrintout : public Printout {
public:
    struct Part {
        QString heading;  // drawn above its first page; the cover draws its own
        std::function<std::unique_ptr<Printout>()> make;
    };

    // The cover first, then the sections; the contents come after the cover.
    ReportPrintout(Part cover, std::vector<Part> sections);

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

    // Called before each page is painted with the page and the number of pages.
    void SetProgress(std::function<void(int page, int pages)> progress) {
        progress_ = std::move(progress);
    }

    // Where each part starts (from 1), once laid out: the outline's entries.
    std::vector<PdfOutlineItem> Outline() const;

private:
    bool LayOut(QPainter& painter, const QRectF& area, const PaintOptions& options);
    // Paints page `local` of part `index` under its heading; false after its last page.
    bool PaintPart(size_t index, QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int local);
    bool PaintContents(QPainter& painter, const QRectF& area, const PaintOptions& options);

    std::vector<Part> parts_;  // cover, contents, sections
    std::vector<int> starts_;  // first page of each part, and one past the last page
    std::unique_ptr<Printout> current_;
    std::function<void(int, int)> progress_;
};

}  // namespace varelo
