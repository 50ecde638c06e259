#include "platform/report/reportpages.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace report {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// The detail lines of a grouped record set: for each group in order, its chapter's rows, each
// as the texts of the detail text boxes (a field the chapter lacks shows nothing).
std::vector<QStringList> detailLines(const ReportDesign& design, const ShapedRecordset& data)
{
    std::vector<QStringList> lines;
    for (const db::Recordset& chapter : data.chapters) {
        std::vector<int> columns;
        for (const TextBox& box : design.detail)
            columns.push_back(chapter.FieldIndex(box.dataField));
        for (int row = 0; row < chapter.RecordCount(); ++row) {
            QStringList texts;
            for (int column : columns)
                texts << (column < 0 ? QString() : chapter.ValueAt(row, column).toString());
            lines.push_back(std::move(texts));
        }
    }
    return lines;
}

// One text box's text, shaped once, drawn left-aligned and centred in its height and cut off
// with an ellipsis where it is wider than its box. Consecutive lines repeat an artist, and
// shaping is most of what drawing costs: a box keeps its last text's layout for the next line.
class ShapedText {
public:
    void Draw(QPainter& painter, const QFontMetricsF& metrics, const QString& text, const QRectF& box)
    {
        if (!layout_ || text != text_ || width_ != box.width())
            shape(painter, metrics, text, box.width());
        layout_->draw(&painter, QPointF(box.left(), box.top() + (box.height() - height_) / 2));
    }

private:
    void shape(const QPainter& painter, const QFontMetricsF& metrics, const QString& text, double width)
    {
        text_ = text;
        width_ = width;
        layOut(painter, text);
        if (layout_->lineAt(0).naturalTextWidth() > width) {
            const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
            if (elided != text)
                layOut(painter, elided);
        }
    }

    void layOut(const QPainter& painter, const QString& shown)
    {
        layout_.emplace(shown, painter.font(), painter.device());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::ManualWrap);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        QTextLine line = layout_->createLine();
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, 0));
        layout_->endLayout();
        height_ = line.height();
    }

    QString text_;
    double width_ = 0;
    double height_ = 0;
    std::optional<QTextLayout> layout_;
};

} // namespace

ReportPages::ReportPages() : lines_(std::make_shared<std::vector<QStringList>>()), layout_(DefaultPageLayout()) {}

ReportPages::ReportPages(const ReportDesign& design, const ShapedRecordset& data)
    : design_(design), lines_(std::make_shared<std::vector<QStringList>>(detailLines(design, data))),
      layout_(DefaultPageLayout())
{
}

QPageLayout ReportPages::DefaultPageLayout()
{
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                     : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

void ReportPages::SetPageLayout(const QPageLayout& layout) { layout_ = layout; }

QSizeF ReportPages::PageSizeTwips() const
{
    return layout_.fullRect(QPageLayout::Point).size() * kTwipsPerPoint;
}

int ReportPages::LinesPerPage() const
{
    const double usable = PageSizeTwips().height() - 2 * design_.margin;
    return std::max(1, int(std::floor(usable / design_.detailHeight)));
}

int ReportPages::PageCount() const { return std::max(1, (LineCount() + LinesPerPage() - 1) / LinesPerPage()); }

QFont ReportPages::font() const
{
    // Sized in the painter's unit, the twip, so it prints at its point size on every device.
    QFont font(design_.fontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(std::lround(design_.fontPoints * kTwipsPerPoint)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ReportPages::PaintPage(QPainter& painter, int page) const
{
    const QFont f = font();
    const QFontMetricsF metrics(f);
    painter.save();
    painter.setFont(f);
    painter.setPen(Qt::black);
    std::vector<ShapedText> boxes(size_t(design_.detail.size()));
    const int first = (page - 1) * LinesPerPage();
    const int last = std::min(LineCount(), first + LinesPerPage());
    double top = design_.margin;
    for (int i = first; i < last; ++i, top += design_.detailHeight) {
        const QStringList& texts = lines_->at(i);
        for (int b = 0; b < design_.detail.size() && b < texts.size(); ++b) {
            const TextBox& box = design_.detail[b];
            boxes[size_t(b)].Draw(painter, metrics, texts[b],
                                  QRectF(design_.margin + box.left, top, box.width, design_.detailHeight));
        }
    }
    painter.restore();
}

bool ReportPages::paintPages(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    for (int page = fromPage; page <= toPage; ++page) {
        if (page > fromPage && !device.newPage())
            return false;
        PaintPage(painter, page);
    }
    return painter.end();
}

bool ReportPages::Print(QPrinter& printer) const
{
    printer.setFullPage(true); // the margins are the report's own
    ReportPages pages(*this);
    pages.SetPageLayout(printer.pageLayout());
    const int count = pages.PageCount();
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::min(printer.fromPage(), count);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() : count, from, count);
    }
    return pages.paintPages(printer, from, to);
}

bool ReportPages::WritePdf(const QString& path, const QString& title, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    bool painted;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout_);
        writer.setPageMargins(QMarginsF());
        writer.setTitle(title);
        painted = paintPages(writer, 1, PageCount());
    }
    if (!painted) {
        file.cancelWriting();
        *error = QStringLiteral("The pages could not be drawn.");
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace report
