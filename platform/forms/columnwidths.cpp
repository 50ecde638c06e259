#include "platform/forms/columnwidths.h"

#include "platform/forms/screen.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace forms {

std::vector<double> ShareColumnWidths(double width, const std::vector<int>& shares, double whole,
                                      const std::vector<double>& least)
{
    std::vector<double> widths(shares.size());
    if (shares.empty())
        return widths;
    const int widest = *std::max_element(shares.begin(), shares.end());
    double lent = 0;
    int widestShares = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const double needed = c < least.size() ? least[c] : 0;
        widths[c] = width * shares[c] / whole;
        if (widths[c] < needed && shares[c] < widest) {
            lent += needed - widths[c];
            widths[c] = needed;
        }
        if (shares[c] == widest)
            widestShares += shares[c];
    }
    for (size_t c = 0; c < widths.size(); ++c)
        if (shares[c] == widest)
            widths[c] = std::max(c < least.size() ? least[c] : 0, widths[c] - lent * shares[c] / widestShares);
    return widths;
}

double ListInnerWidth(const QTreeView* view, int width)
{
    return PixelsToTwips(width - 2 * view->frameWidth() -
                         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
}

double LeastColumnWidth(const QTreeView* view, const QString& header, const QStringList& values)
{
    const QStyle* style = view->style();
    // Beside the text: the style's margins on either side, and a few pixels of air.
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view) + 4;
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    int pixels = view->header()->fontMetrics().horizontalAdvance(header) + headerMargin;
    const QFontMetrics cells = view->fontMetrics();
    for (const QString& value : values)
        pixels = std::max(pixels, cells.horizontalAdvance(value) + cellMargin);
    return PixelsToTwips(pixels);
}

QString WidestShownText(const QTreeView* view, int column)
{
    const QAbstractItemModel* model = view->model();
    if (!model || column < 0 || column >= model->columnCount())
        return {};
    const QFontMetrics cells = view->fontMetrics();
    // Texts of Latin letters, digits and signs are measured a character at a time, each character
    // once: shaping every text of a long list costs far more than the list's own filling, and the
    // pixel kerning may move stays within the columns' margin. Other texts are measured whole.
    std::array<int, 0x300> advances;
    advances.fill(-1);
    QString widest;
    int widestPixels = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->data(model->index(row, column), Qt::DisplayRole).toString();
        int pixels = 0;
        for (const QChar c : text) {
            if (c.unicode() >= advances.size()) {
                pixels = cells.horizontalAdvance(text);
                break;
            }
            int& advance = advances[c.unicode()];
            if (advance < 0)
                advance = cells.horizontalAdvance(c);
            pixels += advance;
        }
        if (pixels > widestPixels) {
            widest = text;
            widestPixels = pixels;
        }
    }
    return widest;
}

} // namespace forms
