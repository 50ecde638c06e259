#include "platform/report/detaillayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Half a twip: what a text may exceed its box by and still count as fitting (measuring rounds).
constexpr double kSlack = 0.5;

// A text broken into lines no wider than `width`, at its words where it can.
QStringList wrap(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList parts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        parts << part;
    }
    layout.endLayout();
    return parts;
}

// Widths of texts without shaping them: the sum of their characters' advances, a little more
// than the shaped width (kerning and ligatures only narrow these texts). It stands only for texts
// whose characters shape one by one: letters of the Latin, Greek and Cyrillic scripts, digits,
// punctuation and symbols, no marks, joiners or other format characters, nothing outside the
// Basic Multilingual Plane.
class AdvanceSums {
public:
    explicit AdvanceSums(const QFontMetricsF& metrics) : metrics_(metrics), advances_(0x10000, kUnknown) {}

    // The sum, or a negative number when the text must be shaped to be measured.
    double Width(const QString& text)
    {
        double sum = 0;
        for (const QChar c : text) {
            const float advance = advanceOf(c);
            if (advance < 0)
                return -1;
            sum += advance;
        }
        return sum * kMargin;
    }

private:
    static constexpr float kUnknown = -2;
    static constexpr float kShaped = -1;
    static constexpr double kMargin = 1.01; // for the odd kerning pair that widens

    float advanceOf(QChar c)
    {
        float& advance = advances_[c.unicode()];
        if (advance == kUnknown)
            advance = onItsOwn(c) ? float(metrics_.horizontalAdvance(c)) : kShaped;
        return advance;
    }

    static bool onItsOwn(QChar c)
    {
        if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            return false;
        switch (c.script()) {
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Common:
            return true;
        default:
            return false;
        }
    }

    const QFontMetricsF& metrics_;
    std::vector<float> advances_;
};

} // namespace

TextWidths MeasureTexts(const std::vector<QStringList>& lines, int boxes, const QFont& font)
{
    const QFontMetricsF metrics(font);
    AdvanceSums sums(metrics);
    TextWidths widths;
    widths.cells.resize(lines.size() * size_t(boxes));
    widths.widest.assign(size_t(boxes), 0.0);
    size_t cell = 0;
    for (const QStringList& texts : lines) {
        for (int b = 0; b < boxes; ++b, ++cell) {
            const QString& text = texts.at(b);
            double& widest = widths.widest[size_t(b)];
            // Shaped only where the sum of advances cannot tell: a text that may be the widest.
            double width = sums.Width(text);
            if (width < 0 || width > widest)
                width = metrics.horizontalAdvance(text);
            widest = std::max(widest, width);
            widths.cells[cell] = float(width);
        }
    }
    return widths;
}

QList<TextBox> FittedBoxes(const QList<TextBox>& boxes, const std::vector<double>& widest, double rowWidth)
{
    double lacking = 0; // what the wider texts need beyond their boxes
    double unused = 0;  // what the other boxes hold beyond their widest text
    double right = 0;
    for (qsizetype b = 0; b < boxes.size(); ++b) {
        const double need = widest[size_t(b)] - boxes[b].width;
        (need > 0 ? lacking : unused) += std::abs(need);
        right = std::max(right, boxes[b].left + boxes[b].width);
    }
    if (lacking <= kSlack)
        return boxes;
    const double fromRight = std::clamp(rowWidth - right, 0.0, lacking);
    const double fromBoxes = std::min(lacking - fromRight, unused);
    const double given = fromRight + fromBoxes;
    QList<TextBox> fitted = boxes;
    double shift = 0;
    for (qsizetype b = 0; b < boxes.size(); ++b) {
        const double need = widest[size_t(b)] - boxes[b].width;
        // Each wider box gets its share of what is given by what it lacks; each other box gives
        // its share of what it holds unused.
        const double change = need > 0 ? given * need / lacking : unused > 0 ? fromBoxes * need / unused : 0;
        fitted[b].left += shift;
        fitted[b].width += change;
        shift += change;
    }
    return fitted;
}

DetailLayout::DetailLayout(const ReportDesign& design, const std::vector<QStringList>& lines, const TextWidths& widths,
                           const QFont& font, double pageWidth, double pageHeight)
    : detailHeight_(design.detailHeight), lineSpacing_(QFontMetricsF(font).lineSpacing()),
      boxCount_(int(design.detail.size()))
{
    const int count = int(lines.size());
    if (boxCount_ > 0) {
        boxes_ = FittedBoxes(design.detail, widths.widest, pageWidth - 2 * design.margin);
        const QFontMetricsF metrics(font);
        for (int line = 0; line < count; ++line) {
            for (int b = 0; b < boxCount_; ++b) {
                const qsizetype cell = qsizetype(line) * boxCount_ + b;
                const double width = boxes_[b].width + kSlack;
                const QString& text = lines[size_t(line)].at(b);
                if (widths.cells[size_t(cell)] <= width || metrics.horizontalAdvance(text) <= width)
                    continue;
                QStringList parts = wrap(text, font, std::max(boxes_[b].width, 1.0));
                if (parts.size() < 2)
                    continue;
                int& tall = tallLines_[line];
                tall = std::max(tall, int(parts.size()));
                wrapped_.insert(cell, std::move(parts));
            }
        }
    }

    const double usable = pageHeight - 2 * design.margin;
    pageStarts_ = {0};
    double used = 0;
    for (int line = 0; line < count; ++line) {
        const double height = LineHeight(line);
        if (used > 0 && used + height > usable + 1e-6) {
            pageStarts_.push_back(line);
            used = 0;
        }
        used += height;
    }
    pageStarts_.push_back(count);
}

const QStringList* DetailLayout::Wrapped(int line, int box) const
{
    if (wrapped_.isEmpty())
        return nullptr;
    const auto found = wrapped_.constFind(qsizetype(line) * boxCount_ + box);
    return found == wrapped_.cend() ? nullptr : &found.value();
}

double DetailLayout::LineHeight(int line) const
{
    const int parts = tallLines_.isEmpty() ? 1 : tallLines_.value(line, 1);
    return detailHeight_ + (parts - 1) * lineSpacing_;
}

} // namespace report
