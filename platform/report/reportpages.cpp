#include "platform/report/reportpages.h"

#include <QGlyphRun>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace report {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// The detail lines of a grouped record set: its rows group after group, each as the texts of the
// detail text boxes (a field the rows lack shows nothing). A text equal to the one above it is
// that text again, not a copy: consecutive lines repeat an artist.
std::vector<QStringList> detailLines(const ReportDesign& design, const ShapedRecordset& data)
{
    const db::Recordset& rows = data.rows;
    std::vector<int> columns;
    for (const TextBox& box : design.detail)
        columns.push_back(rows.FieldIndex(box.dataField));
    std::vector<QStringList> lines;
    lines.reserve(size_t(rows.RecordCount()));
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QStringList texts;
        texts.reserve(qsizetype(columns.size()));
        for (size_t box = 0; box < columns.size(); ++box) {
            const int column = columns[box];
            if (column >= 0 && row > 0 && rows.SameValue(row, row - 1, column))
                texts << lines.back().at(qsizetype(box));
            else
                texts << (column < 0 ? QString() : rows.ValueAt(row, column).toString());
        }
        lines.push_back(std::move(texts));
    }
    return lines;
}

// One text box's text (or one wrapped part of it), shaped once, left-aligned and centred in the
// design's line height. Consecutive lines repeat an artist, and shaping is most of what laying
// out costs: a box keeps its last text's glyphs for the next line.
class ShapedText {
public:
    explicit ShapedText(const QFont& font)
    {
        layout_.setFont(font);
        layout_.setCacheEnabled(true);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::ManualWrap);
        layout_.setTextOption(option);
    }

    // The glyphs with their positions from the top-left corner of the text's line.
    const QList<QGlyphRun>& Glyphs(const QString& text, double width)
    {
        if (!shaped_ || text != text_ || width_ != width)
            shape(text, width);
        return runs_;
    }
    double Height() const { return height_; }

private:
    void shape(const QString& text, double width)
    {
        shaped_ = true;
        text_ = text;
        width_ = width;
        layout_.setText(text);
        layout_.beginLayout();
        QTextLine line = layout_.createLine();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        layout_.endLayout();
        height_ = line.height();
        runs_ = line.glyphRuns();
    }

    bool shaped_ = false;
    QString text_;
    double width_ = 0;
    double height_ = 0;
    QTextLayout layout_;
    QList<QGlyphRun> runs_;
};

// Where a text drawn at `at` lands: the painter takes text positions in 1/64 of its unit, cut
// towards zero, before adding the glyphs' own offsets.
double textUnits(double at) { return std::trunc(at * 64) / 64; }

} // namespace

// One page's text boxes shaped: the glyphs in the report's own font, in drawing order with their
// places on the page, and which of them each box draws (each part of a wrapped text is a box of
// its own). A box whose text needs other fonts as well has none; it is shaped where the page is
// drawn, as font engines belong to the thread that made them.
struct ShapedPage {
    struct Box {
        int line;
        int box;
        int part;
        double top; // of its detail line
        qsizetype from;
        qsizetype count; // -1: shaped where drawn
    };
    QList<quint32> indexes;
    QList<QPointF> positions;
    std::vector<Box> boxes;
};

// Shapes the pages of a report in the thread that owns it; each box keeps its last text for the
// next line, across pages too.
class PageShaper {
public:
    // `font` must be this thread's own (a copy no other thread uses).
    PageShaper(const ReportPages& pages, const QFont& font) : pages_(pages), font_(QRawFont::fromFont(font))
    {
        for (qsizetype b = 0; b < pages.design_.detail.size(); ++b)
            boxes_.emplace_back(font);
    }

    ShapedPage Shape(int page)
    {
        ShapedPage shaped;
        const DetailLayout& layout = pages_.detail_;
        const int boxes = int(layout.Boxes().size());
        double top = pages_.design_.margin;
        for (int i = layout.FirstLine(page); i < layout.EndLine(page); ++i) {
            for (int b = 0; b < boxes; ++b) {
                const QStringList* parts = layout.Wrapped(i, b);
                for (int part = 0; part < (parts ? int(parts->size()) : 1); ++part) {
                    QPointF origin;
                    const QList<QGlyphRun>& runs = box(i, b, part, top, &origin);
                    if (!std::all_of(runs.begin(), runs.end(),
                                     [&](const QGlyphRun& run) { return run.rawFont() == font_; })) {
                        shaped.boxes.push_back({i, b, part, top, 0, -1});
                        continue;
                    }
                    const qsizetype from = shaped.indexes.size();
                    for (const QGlyphRun& run : runs) {
                        shaped.indexes.append(run.glyphIndexes());
                        for (const QPointF& position : run.positions())
                            shaped.positions.append(origin + position);
                    }
                    shaped.boxes.push_back({i, b, part, top, from, shaped.indexes.size() - from});
                }
            }
            top += layout.LineHeight(i);
        }
        return shaped;
    }

    // Draws a page this shaper or another thread's shaped, a glyph run for each text box.
    void Draw(QPainter& painter, const ShapedPage& page)
    {
        for (const ShapedPage::Box& shaped : page.boxes) {
            if (shaped.count == 0)
                continue; // a glyph run without glyphs still leaves its graphics state in a PDF
            if (shaped.count < 0) {
                QPointF origin;
                for (const QGlyphRun& run : box(shaped.line, shaped.box, shaped.part, shaped.top, &origin))
                    painter.drawGlyphRun(origin, run);
                continue;
            }
            QGlyphRun glyphs;
            glyphs.setRawFont(font_);
            glyphs.setRawData(page.indexes.constData() + shaped.from, page.positions.constData() + shaped.from,
                              int(shaped.count));
            painter.drawGlyphRun(QPointF(0, 0), glyphs);
        }
    }

private:
    // Part `part` of line `line`'s text in box `b`, with its text line's top-left corner on the
    // page; `top` is the detail line's.
    const QList<QGlyphRun>& box(int line, int b, int part, double top, QPointF* origin)
    {
        const DetailLayout& layout = pages_.detail_;
        const TextBox& box = layout.Boxes()[b];
        const QStringList* parts = layout.Wrapped(line, b);
        ShapedText& shaped = boxes_[size_t(b)];
        const QList<QGlyphRun>& runs = shaped.Glyphs(parts ? parts->at(part) : pages_.Line(line).at(b), box.width);
        *origin = QPointF(textUnits(pages_.design_.margin + box.left),
                          textUnits(top + (pages_.design_.detailHeight - shaped.Height()) / 2 +
                                    part * layout.LineSpacing()));
        return runs;
    }

    const ReportPages& pages_;
    QRawFont font_;
    std::deque<ShapedText> boxes_; // a text layout stays where it is made
};

namespace {

// Shapes the pages from `fromPage` to `toPage` in a thread of its own, a few pages ahead of the
// one drawing them: shaping is a third of the work and needs nothing from the painter. The
// thread reads the pages' plain texts and design only, never a record set or a window, which
// live on the UI thread.
class ShapingAhead {
public:
    ShapingAhead(const ReportPages& pages, const QFont& font, int fromPage, int toPage)
        : thread_([this, &pages, font, fromPage, toPage] { run(pages, font, fromPage, toPage); })
    {
    }
    ~ShapingAhead()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // The next page, in order.
    ShapedPage Next()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        ShapedPage page = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return page;
    }

private:
    static constexpr size_t kAhead = 4;

    void run(const ReportPages& pages, QFont font, int fromPage, int toPage)
    {
        PageShaper shaper(pages, font);
        for (int page = fromPage; page <= toPage; ++page) {
            ShapedPage shaped = shaper.Shape(page);
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.size() < kAhead; });
            if (stop_)
                return;
            ready_.push_back(std::move(shaped));
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ShapedPage> ready_;
    bool stop_ = false;
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace

ReportPages::ReportPages()
    : lines_(std::make_shared<std::vector<QStringList>>()), widths_(std::make_shared<TextWidths>()),
      layout_(DefaultPageLayout())
{
    layOut();
}

ReportPages::ReportPages(const ReportDesign& design, const ShapedRecordset& data)
    : design_(design), lines_(std::make_shared<std::vector<QStringList>>(detailLines(design, data))),
      layout_(DefaultPageLayout())
{
    widths_ = std::make_shared<TextWidths>(MeasureTexts(*lines_, int(design_.detail.size()), font()));
    layOut();
}

QPageLayout ReportPages::DefaultPageLayout()
{
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                     : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

void ReportPages::SetPageLayout(const QPageLayout& layout)
{
    layout_ = layout;
    layOut();
}

void ReportPages::layOut()
{
    const QSizeF page = PageSizeTwips();
    detail_ = DetailLayout(design_, *lines_, *widths_, font(), page.width(), page.height());
}

QSizeF ReportPages::PageSizeTwips() const
{
    return layout_.fullRect(QPageLayout::Point).size() * kTwipsPerPoint;
}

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
    painter.save();
    painter.setFont(font());
    painter.setPen(Qt::black);
    PageShaper shaper(*this, QFont(painter.font(), painter.device()));
    shaper.Draw(painter, shaper.Shape(page));
    painter.restore();
}

bool ReportPages::paintPages(QPagedPaintDevice& device, int fromPage, int toPage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // Each thread shapes with a font of its own.
    ShapingAhead ahead(*this, QFont(font(), &device), fromPage, toPage);
    PageShaper here(*this, QFont(painter.font(), &device));
    for (int page = fromPage; page <= toPage; ++page) {
        if (page > fromPage && !device.newPage())
            return false;
        here.Draw(painter, ahead.Next());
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
        // In the report's own unit the painter needs no scale, which a PDF would otherwise
        // repeat before every text box.
        writer.setResolution(int(kTwipsPerInch));
        writer.setTitle(title);
        painted = paintPages(writer, 1, PageCount());
    }
    if (!painted) {
        file.cancelWriting();
        error->clear();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace report
