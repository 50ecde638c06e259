#pragma once

#include "platform/report/shapedrecordset.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// One text box of the detail section: the chapter field it shows, its left edge and its width,
// in twips from the left margin.
struct TextBox {
    QString dataField;
    double left = 0;
    double width = 0;
};

// What a report designer holds: the controls of its detail section (the only section with
// controls) and the page set-up. Lengths are twips (1440 to the inch).
struct ReportDesign {
    QList<TextBox> detail;
    QString fontFamily = QStringLiteral("Arial");
    double fontPoints = 8.25;
    double detailHeight = 285;
    double margin = 1440;
};

// The report's detail lines laid out on pages: one line per chapter row, group after group.
// Pages are painted in twips with the origin at the paper's corner, the same way for the
// preview, the printer and a PDF file, so the preview shows the pages as they print.
class ReportPages {
public:
    ReportPages();
    ReportPages(const ReportDesign& design, const ShapedRecordset& data);

    void SetPageLayout(const QPageLayout& layout);
    const QPageLayout& PageLayout() const { return layout_; }
    QSizeF PageSizeTwips() const;

    int LineCount() const { return int(lines_->size()); }
    const QStringList& Line(int index) const { return lines_->at(index); }
    int LinesPerPage() const;
    int PageCount() const; // at least 1: a report without rows is one empty page

    // `painter` draws in twips (scale it to the device first); `page` counts from 1.
    void PaintPage(QPainter& painter, int page) const;

    // The printer's pages, or the range the user chose in the print dialog. False when the
    // printer could not be started.
    bool Print(QPrinter& printer) const;
    // Writes every page to a PDF file titled `title`; the file is replaced only when the whole
    // report was written. False with the reason in `error`.
    bool WritePdf(const QString& path, const QString& title, QString* error) const;

    // The page layout new reports start with: the locale's paper, portrait.
    static QPageLayout DefaultPageLayout();

private:
    friend class PageShaper;

    bool paintPages(QPagedPaintDevice& device, int fromPage, int toPage) const;
    QFont font() const;

    ReportDesign design_;
    std::shared_ptr<const std::vector<QStringList>> lines_;
    QPageLayout layout_;
};

} // namespace report
