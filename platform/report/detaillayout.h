#pragma once

#include "platform/report/reportdesign.h"

#include <QHash>
#include <QStringList>
#include <vector>

class QFont;

namespace report {

// The widths of the detail lines' texts in the report's font: for each text a width it does not
// exceed (its own, or a little more where that is quicker to know), line after line, box after
// box; and the exact width of each box's widest text.
struct TextWidths {
    std::vector<float> cells;
    std::vector<double> widest;
};
// Every line holds one text per box.
TextWidths MeasureTexts(const std::vector<QStringList>& lines, int boxes, const QFont& font);

// The text boxes fitted to the widest text each one shows (`widest`, box by box) on a row
// `rowWidth` wide. Nothing moves while every text fits. Otherwise a box whose texts are wider
// takes the width the row leaves free, first the room to the right of the last box, then what the
// other boxes leave unused beside their widest text; boxes keep their order and the gaps between
// them.
QList<TextBox> FittedBoxes(const QList<TextBox>& boxes, const std::vector<double>& widest, double rowWidth);

// The detail lines laid out across a page and down the pages: the boxes fitted to the texts, and
// a text still wider than its box wrapped at its words (or, for a word wider than the box,
// anywhere) onto lines below it, which makes its detail line taller. No text is cut, and a detail
// line never breaks across pages.
class DetailLayout {
public:
    DetailLayout() = default;
    // `widths` as MeasureTexts gives them; `pageWidth` and `pageHeight` include the margins.
    DetailLayout(const ReportDesign& design, const std::vector<QStringList>& lines, const TextWidths& widths,
                 const QFont& font, double pageWidth, double pageHeight);

    const QList<TextBox>& Boxes() const { return boxes_; }
    // The parts of a wrapped text, top to bottom; nullptr for a text shown whole on one line.
    const QStringList* Wrapped(int line, int box) const;
    // A detail line's height: the design's, and a font's line more for each wrapped part.
    double LineHeight(int line) const;
    double LineSpacing() const { return lineSpacing_; }

    int PageCount() const { return int(pageStarts_.size()) - 1; }
    // The detail lines of a page (counted from 1): from FirstLine up to, not including, EndLine.
    int FirstLine(int page) const { return pageStarts_[size_t(page - 1)]; }
    int EndLine(int page) const { return pageStarts_[size_t(page)]; }

private:
    double detailHeight_ = 0;
    double lineSpacing_ = 0;
    int boxCount_ = 0;
    QList<TextBox> boxes_;
    QHash<qsizetype, QStringList> wrapped_; // by line * boxes + box
    QHash<int, int> tallLines_;             // lines of more than one text line: how many
    std::vector<int> pageStarts_{0, 0};
};

} // namespace report
