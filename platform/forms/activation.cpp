#include "platform/forms/activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace forms {
namespace {

// The windows in the order they were last active, or asked to be: the last is the active one, or
// the one on its way to it.
std::vector<QPointer<QWidget>>& activeOrder()
{
    static std::vector<QPointer<QWidget>> order;
    return order;
}

void forget(const QWidget* window)
{
    auto& order = activeOrder();
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
                order.end());
}

void makeLast(QWidget* window)
{
    forget(window);
    activeOrder().emplace_back(window);
}

QWidget* nextActive(const QWidget* leaving)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != leaving && modal->isVisible())
        return modal;
    const auto& order = activeOrder();
    for (auto w = order.rbegin(); w != order.rend(); ++w)
        if (*w && *w != leaving && (*w)->isVisible())
            return *w;
    return nullptr;
}

} // namespace

void FollowActivation(QObject* receiver, const QEvent* event)
{
    // A window the user minimizes, or the window manager unmaps, hides spontaneously: the
    // window manager decides then which window is active.
    if (event->type() != QEvent::WindowActivate && (event->type() != QEvent::Hide || event->spontaneous()))
        return;
    if (!receiver->isWidgetType())
        return;
    auto* window = static_cast<QWidget*>(receiver);
    if (!window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return;
    if (event->type() == QEvent::WindowActivate) {
        // The window system's activation of a window hidden again before it came through (a box
        // answered at once, a busy window soon gone) would leave no window active.
        if (!window->isVisible()) {
            if (QWidget* next = nextActive(window)) {
                makeLast(next);
                next->activateWindow();
            }
            return;
        }
        makeLast(window);
        return;
    }
    const auto& order = activeOrder();
    const bool wasActive = QApplication::activeWindow() == window || (!order.empty() && order.back() == window);
    forget(window);
    if (!wasActive)
        return;
    if (QWidget* next = nextActive(window)) {
        makeLast(next);
        next->activateWindow();
    }
}

QWidget* ActiveWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto& order = activeOrder();
    for (auto w = order.rbegin(); w != order.rend(); ++w)
        if (*w && (*w)->isVisible())
            return *w;
    return nullptr;
}

} // namespace forms
