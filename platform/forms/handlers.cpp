#include "platform/forms/handlers.h"

#include "platform/db/connection.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace forms {
namespace {

constexpr const char* kClosePolicy = "formsCloseWhileBusy";

// What waits for a window's outermost handler to return.
struct Pending {
    QPointer<QWidget> close;                // the first close asked for meanwhile
    std::vector<QPointer<QObject>> deletes; // the window or its frame, deleted meanwhile
};

struct Handlers {
    std::vector<QWidget*> frames;     // the window of every handler on the stack, innermost last
    std::vector<std::size_t> pauses;  // frames.size() when each running DoEvents began
    QHash<const QWidget*, int> depth; // handlers on the stack per window
    QHash<const QWidget*, Pending> pending;
};

Handlers& handlers()
{
    static Handlers state;
    return state;
}

// The window an object belongs to: the window inside an MDI child frame (the frame itself
// included), else the nearest top-level widget that is not a popup (a menu's actions belong to
// the window holding the menu).
QWidget* windowOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (!o->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(o);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget))
            return frame->widget() ? frame->widget() : frame;
        if (widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
            return widget;
    }
    return nullptr;
}

// The object is the window itself or the MDI frame around it: deleting or closing it ends the
// window.
bool isWindowOrFrame(QObject* object, QWidget* window)
{
    return object == window || (qobject_cast<QMdiSubWindow*>(object) && windowOf(object) == window);
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

CloseWhileBusy closePolicy(const QWidget* window)
{
    const QVariant policy = window->property(kClosePolicy);
    return policy.isValid() ? CloseWhileBusy(policy.toInt()) : CloseWhileBusy::Wait;
}

void enter(QWidget* window)
{
    Handlers& h = handlers();
    h.frames.push_back(window);
    ++h.depth[window];
}

// When the window's outermost handler returns, what waited for it is carried out: first the
// close, then the deletions.
void leave(QWidget* window)
{
    Handlers& h = handlers();
    h.frames.pop_back();
    auto it = h.depth.find(window);
    if (--it.value() > 0)
        return;
    h.depth.erase(it);
    const Pending pending = h.pending.take(window);
    // A window the handler closed itself meanwhile is not closed a second time.
    if (pending.close && pending.close->isVisible())
        pending.close->close();
    for (const QPointer<QObject>& object : pending.deletes)
        if (object)
            object->deleteLater();
}

// The innermost running handler is the window's own and has not paused since it began.
bool fromOwnHandler(const QWidget* window)
{
    const Handlers& h = handlers();
    return !h.frames.empty() && h.frames.back() == window && (h.pauses.empty() || h.frames.size() > h.pauses.back());
}

bool drop(QEvent* event)
{
    // An accepted override keeps the key from the shortcuts of other windows as well.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

// A pause inside an open catalogue transaction lets no user input start work in any window, bar
// a modal dialog that work itself opened and waits for.
bool inputHeldForTransaction(QEvent* event, QWidget* window)
{
    if (handlers().pauses.empty() || !isUserInput(event->type()) || !db::TransactionOpen())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || window != windowOf(const_cast<QWidget*>(modal));
}

// Returns true when the event has been dealt with here and must not be delivered.
bool withheld(QObject* receiver, QEvent* event, QWidget* window)
{
    if (!IsBusy(window))
        return false;
    Handlers& h = handlers();
    if (event->type() == QEvent::DeferredDelete && isWindowOrFrame(receiver, window)) {
        h.pending[window].deletes.emplace_back(receiver);
        return true;
    }
    // A close from the window's own running handler goes ahead; one from anywhere else (another
    // window, the user during a pause) would pull the window from under its running handler.
    if (event->type() == QEvent::Close && isWindowOrFrame(receiver, window) && !fromOwnHandler(window)) {
        const CloseWhileBusy policy = closePolicy(window);
        if (policy == CloseWhileBusy::Handle)
            return false;
        event->ignore();
        Pending& pending = h.pending[window];
        if (policy == CloseWhileBusy::Wait && !pending.close)
            pending.close = static_cast<QWidget*>(receiver);
        return true;
    }
    if (IsPaused(window) && isUserInput(event->type()) && !qobject_cast<QMdiSubWindow*>(receiver))
        return drop(event);
    return false;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    QWidget* window = windowOf(receiver);
    if (!window)
        return QApplication::notify(receiver, event);
    if (inputHeldForTransaction(event, window))
        return drop(event);
    if (withheld(receiver, event, window))
        return true;
    const HandlerScope scope(window);
    return QApplication::notify(receiver, event);
}

void DoEvents()
{
    Handlers& h = handlers();
    h.pauses.push_back(h.frames.size());
    // Inside a transaction a click or key must not start a second write; it waits in the
    // window system's queue until a later pause or the event loop takes it.
    QCoreApplication::processEvents(db::TransactionOpen() ? QEventLoop::ExcludeUserInputEvents
                                                          : QEventLoop::AllEvents);
    h.pauses.pop_back();
}

void SetCloseWhileBusy(QWidget* window, CloseWhileBusy policy) { window->setProperty(kClosePolicy, int(policy)); }

bool IsBusy(const QWidget* window) { return window && handlers().depth.contains(window); }

bool IsPaused(const QWidget* window)
{
    const Handlers& h = handlers();
    if (!window || h.pauses.empty())
        return false;
    const std::size_t below = h.pauses.back();
    for (std::size_t i = 0; i < below; ++i)
        if (h.frames[i] == window)
            return true;
    return false;
}

bool AcceptsCommand(QObject* object)
{
    const QWidget* window = windowOf(object);
    return !IsPaused(window) || fromOwnHandler(window);
}

HandlerScope::HandlerScope(QObject* object) : window_(windowOf(object))
{
    if (window_)
        enter(window_);
}

HandlerScope::~HandlerScope()
{
    if (window_)
        leave(window_);
}

} // namespace forms
