#include "tests/support/mdi_frame.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyleOption>
#include <QTest>

namespace {

// The middle of a part of the title bar, laid out as the frame lays it out: inside its border.
QPoint TitleBarPoint(QMdiSubWindow* frame, QStyle::SubControl part)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.text = frame->windowTitle();
    option.icon = frame->windowIcon();
    const int border = 4;
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame) - border;
    option.rect = QRect(border, border, frame->width() - 2 * border, height);
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, part, frame).center();
}

} // namespace

void ClickFrameTitleBar(QMdiSubWindow* frame, QStyle::SubControl part)
{
    const QPoint at = TitleBarPoint(frame, part);
    // Sent, not made by moving the cursor: a platform delivers that move whenever it likes.
    QMouseEvent move(QEvent::MouseMove, at, frame->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QTest::mousePress(frame, Qt::LeftButton, {}, at);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
}
