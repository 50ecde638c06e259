#include "platform/dialogs/titlewidth.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace dialogs {
namespace {
// The width the window was last made to keep, so that a second call for the same title adds nothing.
constexpr char kKeptWidth[] = "songvaultTitleWidth";

// The width a window needs to show its whole title in its title bar, as window managers draw it:
// the title in bold, beside the window's icon and its minimize, maximize and close buttons, each a
// square as high as the bar, with some room around the title.
int TitleBarWidth(const QWidget& window, const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(font).horizontalAdvance(title) + 6 * bar;
}
} // namespace

void KeepTitleWhole(QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const int width = TitleBarWidth(window, window.windowTitle());
    if (window.property(kKeptWidth).toInt() >= width)
        return;
    window.setProperty(kKeptWidth, width);
    // A layout that sizes the window again (a fixed-size one, a message box's as it shows) must
    // itself ask for the width: a row of its own across it, or a vertical box's least width.
    QLayout* layout = window.layout();
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      std::max(1, grid->columnCount()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
               box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addStrut(width);
    } else if (window.minimumWidth() == window.maximumWidth()) {
        window.setFixedWidth(std::max(window.width(), width));
        return;
    } else {
        window.setMinimumWidth(std::max(window.minimumWidth(), width));
    }
    if (layout)
        layout->activate();
    if (window.width() < width)
        window.resize(width, window.height());
}

} // namespace dialogs
