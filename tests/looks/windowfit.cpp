/*
 * Estimates from font metrics and style pixel metrics whether a shown window cuts its texts: the
 * title bar, plain labels, button texts and group titles through CutTexts, and list captions and
 * cells through CutListTexts. Each check takes the room the style uses away from the control's
 * width and compares the text's advance with what is left. Texts this cannot measure (empty, rich
 * text, pixmap labels, icon-only tool buttons) count as not cut, so the lists name only texts
 * measured as too wide.
 */
#include "tests/looks/windowfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

namespace {

// Prefixes the text with the object name, or the class name where the object has none, as in
// "QPushButton: OK".
QString describe(const QWidget* widget, const QString& text)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    return name + QStringLiteral(": ") + text;
}

// isVisibleTo asks whether the widget would show once the window shows, whatever the window's own
// state; a widget of zero width or height shows nothing and is left out.
bool visibleOnWindow(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// Only plain text is measured: rich text, AutoText that Qt would render as rich, and labels
// showing a pixmap all report false.
bool labelCut(const QLabel* label)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) || !label->pixmap().isNull())
        return false;
    const QRect room = label->contentsRect();
    // A wrapping label is cut when, at its present width, its text needs more height than the
    // label has.
    if (label->wordWrap())
        return label->heightForWidth(label->width()) > label->height();
    // QFontMetrics::size with no flags honours line breaks, so a text of two lines needs two lines
    // of height.
    const QSize needed = label->fontMetrics().size(0, label->text());
    // One pixel of slack each way, so a rounding difference between metrics and layout is not
    // reported.
    return needed.width() > room.width() + 1 || needed.height() > room.height() + 1;
}

bool buttonCut(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return false;
    // An icon-only tool button shows no text, so its text cannot be cut.
    const auto* tool = qobject_cast<const QToolButton*>(button);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return false;
    // The text itself, beside the indicator of a check box or option button.
    const QFontMetrics metrics = button->fontMetrics();
    QString text = button->text();
    // Removes each '&' that marks an access key; in "&&" the first '&' is followed by another and
    // stays, so "&Save && Exit" is measured as "Save & Exit".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int textWidth = metrics.horizontalAdvance(text);
    int room = button->width();
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const QStyle::PixelMetric indicator =
            qobject_cast<const QCheckBox*>(button) ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
        // The indicator and its spacing to the text come off the width; a check box and an option
        // button each use their own indicator metric.
        room -= button->style()->pixelMetric(indicator, nullptr, button) +
                button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else {
        // Inside a push button's frame and bevel.
        room -= 2 * (button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 1);
        // An icon takes its width plus a 4-pixel gap from the text.
        if (!button->icon().isNull())
            room -= button->iconSize().width() + 4;
    }
    // For example, a 75-pixel push button with a frame width of 2 and no icon leaves 75 − 2·(2+1)
    // = 69 pixels, so a 70-pixel text counts as cut.
    return textWidth > room;
}

bool groupTitleCut(const QGroupBox* box)
{
    if (box->title().isEmpty())
        return false;
    QString text = box->title();
    // The same access-key removal as for buttons, so the measured title is the one drawn.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // The title plus 16 pixels must fit in the box's width.
    return box->fontMetrics().horizontalAdvance(text) + 16 > box->width();
}

} // namespace

bool TitleCut(const QWidget& window)
{
    // Only a framed window of its own with a title is measured; a child widget, a frameless window
    // or an empty title reports false.
    if (!window.isWindow() || window.windowFlags().testFlag(Qt::FramelessWindowHint) || window.windowTitle().isEmpty())
        return false;
    // A window manager's title bar: the window's icon, then the title in bold, then the minimize,
    // maximize and close buttons, each a square as high as the bar, with a square's room around the title.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The side of one square is the style's title bar height, measured for this window.
    const int square = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // For example, with a 22-pixel bar a 200-pixel title needs a frame at least 200 + 5·22 = 310
    // pixels wide.
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 5 * square > window.frameGeometry().width();
}

QStringList CutTexts(QWidget* window)
{
    QStringList cut;
    // The title comes first in the list, before any control's text.
    if (TitleCut(*window))
        cut << QStringLiteral("title: ") + window->windowTitle();
    // findChildren is recursive, so controls inside frames and tabs are included; each widget is
    // tested as one kind only, a label before a button before a group box.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!visibleOnWindow(widget, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && labelCut(label))
            cut << describe(label, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && buttonCut(button))
            cut << describe(button, button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget); box && groupTitleCut(box))
            cut << describe(box, box->title());
    }
    return cut;
}

// Works on the view's model with the header's and view's own fonts; cells are read from top-level
// rows only, since each index is taken without a parent.
QStringList CutListTexts(const QTreeView* view, const QList<int>& valueColumns)
{
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->header();
    // The room the style leaves a text: inside the header's margins, and inside a cell's text
    // margins (as the item delegate lays a cell out).
    const int headerMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
    // The cell margin is taken twice, once per side; a 40-pixel column with a focus-frame margin
    // of 2 leaves 40 − 2·(2+1) = 34 pixels for its text.
    const int cellMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        // A hidden or collapsed column shows nothing and is left out.
        if (view->isColumnHidden(c) || header->sectionSize(c) == 0)
            continue;
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        int room = header->sectionSize(c) - headerMargin;
        // Only the sorted column gives room to its sort mark, plus half the header margin beside
        // it.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
            room -= view->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, view) + headerMargin / 2;
        if (header->fontMetrics().horizontalAdvance(caption) > room)
            cut << QStringLiteral("header: ") + caption;
        // A column that runs past the list's right edge is cut there, whatever its width.
        if (header->sectionViewportPosition(c) + header->sectionSize(c) > view->viewport()->width())
            cut << QStringLiteral("past the edge: ") + caption;
        // Cells are measured only in the requested columns; every other shown column still had its
        // caption and edge checked above.
        if (!valueColumns.contains(c))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->data(model->index(row, c)).toString();
            if (view->fontMetrics().horizontalAdvance(text) > view->columnWidth(c) - cellMargin)
                cut << caption + QStringLiteral(": ") + text;
        }
    }
    // Per column, its caption and edge entries come before its cell entries, in column order.
    return cut;
}
