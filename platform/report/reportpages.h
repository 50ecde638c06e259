#pragma once

#include "platform/report/detaillayout.h"
#include "platform/report/reportdesign.h"
#include "platform/report/shapedrecordset.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// The report's detail lines laid out on pages: one line per chapter row, group after group, its
// texts fitted across the page as DetailLayout says. Pages are painted in twips with the origin
// at the paper's corner, the same way for the preview, the printer and a PDF file, so the
// preview shows the pages as they print.
class ReportPages {
public:
    ReportPages();
    ReportPages(const ReportDesign& design, const ShapedRecordset& data);

    void SetPageLayout(const QPageLayout& layout);
    const QPageLayout& PageLayout() const { return layout_; }
    QSizeF PageSizeTwips() const;

    int LineCount() const { return int(lines_->size()); }
    const QStringList& Line(int index) const { return lines_->at(index); }
    const DetailLayout& Layout() const { return detail_; }
    int PageCount() const { return detail_.PageCount(); } // at least 1: a report without rows is one empty page

    // `painter` draws in twips (scale it to the device first); `page` counts from 1.
    void PaintPage(QPainter& painter, int page) const;

    // The printer's pages, or the range the user chose in the print dialog. False when the
    // printer could not be started.
    bool Print(QPrinter& printer) const;
    // Writes every page to a PDF file titled `title`; the file is replaced only when the whole
    // report was written. False with the file's error in `error`, or an empty one when the pages
    // could not be drawn.
    bool WritePdf(const QString& path, const QString& title, QString* error) const;

    // The page layout new reports start with: the locale's paper, portrait.
    static QPageLayout DefaultPageLayout();

private:
    friend class PageShaper;

    bool paintPages(QPagedPaintDevice& device, int fromPage, int toPage) const;
    QFont font() const;
    void layOut();

    ReportDesign design_;
    std::shared_ptr<const std::vector<QStringList>> lines_;
    std::shared_ptr<const TextWidths> widths_;
    QPageLayout layout_;
    DetailLayout detail_;
};

} // namespace report
