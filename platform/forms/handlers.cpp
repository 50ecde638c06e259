#include "platform/forms/handlers.h"

#include "platform/forms/accesskeys.h"
#include "platform/forms/activation.h"
#include "platform/forms/blockedclose.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace forms {
namespace {

constexpr const char* kClosePolicy = "formsCloseWhileBusy";
constexpr const char* kOwnPopup = "formsPopupOfRunningHandler";
constexpr const char* kOfferedStop = "formsStopsOwnWork";

// A call by name kept for a paused window.
struct Call {
    QPointer<QObject> object;
    QByteArray method;
};

// What waits for a window's outermost handler to return.
struct Pending {
    std::vector<QPointer<QWidget>> closes;  // the closes asked for meanwhile, each once
    std::vector<QPointer<QObject>> deletes; // the window or its frame, deleted meanwhile
    std::vector<Call> calls;                // commands by name from elsewhere, each once
};

// One handler on the stack: its window, and the pause level when it began.
struct Frame {
    QWidget* window;
    int level;
};

struct Handlers {
    std::vector<Frame> frames;        // every handler on the stack, innermost last
    int doEvents = 0;                 // running DoEvents
    QHash<const QWidget*, int> depth; // handlers on the stack per window
    QHash<const QWidget*, Pending> pending;
};

Handlers& handlers()
{
    static Handlers state;
    return state;
}

// Plain, so that a connection closed while the program ends can still let go of its hold.
int inputHolds = 0;

// The wait on another program under way: the window whose handler waits (none outside any
// handler), and whether the user asked it to stop.
struct OutsideWait {
    int depth = 0;
    QWidget* window = nullptr;
    bool stopAsked = false;
};
OutsideWait outsideWait;

// How deeply events are being let through: running DoEvents plus running event loops. A handler
// that began at a lower level than the present one is paused.
int pauseLevel() { return handlers().doEvents + QThread::currentThread()->loopLevel(); }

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

bool isPopup(const QWidget* widget) { return widget->isWindow() && widget->windowType() == Qt::Popup; }

// The object is part of an MDI child's frame rather than of the window inside it: the frame
// itself, its system menu and that menu's actions.
bool ofFrame(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<QMdiSubWindow*>(o))
            return true;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !isPopup(static_cast<QWidget*>(o)))
            return false;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(o->parent()); frame && frame->widget() == o)
            return false;
    }
    return false;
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
    case QEvent::MouseMove: // a drag with a button held goes on by moves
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

bool busy(const QWidget* window) { return window && handlers().depth.contains(window); }

void enter(QWidget* window)
{
    Handlers& h = handlers();
    h.frames.push_back({window, pauseLevel()});
    ++h.depth[window];
}

// When the window's outermost handler returns, what waited for it is carried out: the kept
// commands are queued to run next, then the close, then the deletions.
void leave(QWidget* window)
{
    Handlers& h = handlers();
    h.frames.pop_back();
    auto it = h.depth.find(window);
    if (--it.value() > 0)
        return;
    h.depth.erase(it);
    const Pending pending = h.pending.take(window);
    // Queued rather than made here, on the way out of a handler: a command's failure then
    // reaches the event loop as any handler's would.
    for (const Call& call : pending.calls)
        QMetaObject::invokeMethod(
            qApp,
            [object = call.object, method = call.method] { CallMember(object, method.constData()); },
            Qt::QueuedConnection);
    // A window the handler closed itself meanwhile is not closed a second time.
    for (const QPointer<QWidget>& close : pending.closes)
        if (close && close->isVisible())
            close->close();
    for (const QPointer<QObject>& object : pending.deletes)
        if (object)
            object->deleteLater();
}

// The innermost running handler is the window's own and has not paused since it began.
bool fromOwnHandler(const QWidget* window)
{
    const Handlers& h = handlers();
    return !h.frames.empty() && h.frames.back().window == window && h.frames.back().level == pauseLevel();
}

// Keeps the close of `closed` for when `window`'s outermost handler has returned, once.
void keepClose(QWidget* window, QWidget* closed)
{
    std::vector<QPointer<QWidget>>& closes = handlers().pending[window].closes;
    for (const QPointer<QWidget>& close : closes)
        if (close == closed)
            return;
    closes.emplace_back(closed);
}

bool drop(QEvent* event)
{
    // An accepted override keeps the key from the shortcuts of other windows as well.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

// Input to a popup that a handler of its window opened while running (a context menu shown
// with exec()): the handler waits for that very input.
bool toOwnPopup(QObject* receiver)
{
    if (!receiver->isWidgetType())
        return false;
    const QWidget* top = static_cast<QWidget*>(receiver)->window();
    return isPopup(top) && top->property(kOwnPopup).toBool();
}

// While input is held, no user input reaches a window during a handler, bar the modal dialog
// that the held work opened and waits for.
bool inputHeld(QObject* receiver, QEvent* event, QWidget* window)
{
    if (inputHolds == 0 || handlers().frames.empty() || !isUserInput(event->type()) || toOwnPopup(receiver))
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || window != windowOf(const_cast<QWidget*>(modal));
}

// Input to the control the window offers to stop its own work, or to a part of that control.
bool toOfferedStop(QObject* receiver)
{
    for (QObject* o = receiver; o && o->isWidgetType(); o = o->parent()) {
        if (o->property(kOfferedStop).toBool())
            return true;
        if (static_cast<QWidget*>(o)->isWindow())
            return false;
    }
    return false;
}

// A button's timer finishes an animated click (a mnemonic's) or repeats a held one: input that,
// in a paused window, is delivered only to end without effect.
QAbstractButton* timedClickToDrop(QObject* receiver, QEvent* event, QWidget* window)
{
    if (event->type() != QEvent::Timer || !IsPaused(window) || toOfferedStop(receiver))
        return nullptr;
    return qobject_cast<QAbstractButton*>(receiver);
}

// Only the timer's own event ends the click, so it is delivered, to a button that cannot change
// meanwhile: a check state put back afterwards would be refused by an exclusive group, after the
// other buttons of the group had already been unchecked.
template <typename Deliver>
void endWithoutEffect(QAbstractButton* button, Deliver deliver)
{
    auto* box = qobject_cast<QCheckBox*>(button);
    const Qt::CheckState state = box ? box->checkState() : Qt::Unchecked;
    const bool checkable = button->isCheckable();
    const bool checked = button->isChecked();
    {
        const QSignalBlocker blockButton(button);
        const QSignalBlocker blockGroup(button->group());
        button->setCheckable(false);
        deliver();
        // Made uncheckable, the button let go of its check state without a word: it comes back
        // the same way, the group and the other buttons never having changed.
        button->setCheckable(checkable);
        if (box)
            box->setCheckState(state);
        else
            button->setChecked(checked);
    }
    button->setDown(false);
}

// Ctrl+Tab and Ctrl+Shift+Tab, and the Ctrl key whose release ends them, move between the windows
// of an MDI area: the area's own key handling around the window, not input of the window.
bool movesBetweenWindows(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Control ||
           ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier));
}

// Input to `receiver` that presses the offered stop of `window`: a left click on it, its key, or
// the Alt+letter its caption underlines, pressed wherever the focus is.
bool pressesOfferedStop(QObject* receiver, QEvent* event, QWidget* window)
{
    if (IsAltLetter(receiver, event)) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const std::optional<AccessKeyControl> pressed = PressedByAccessKey(*static_cast<QKeyEvent*>(event), window);
        return pressed && toOfferedStop(pressed->control);
    }
    if (!toOfferedStop(receiver))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
    }
    default: return false;
    }
}

// A close of `window` must wait for the wait on another program: it is the waiting window, holds it
// (the MDI frame around it, the main window around that frame, the window it was opened from), or
// one of its handlers is on the stack.
bool waitsForTheWait(QWidget* window)
{
    if (busy(window))
        return true;
    for (QWidget* w = outsideWait.window; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

// During a wait on another program: true for every event that is not delivered (see
// WaitOnOtherProgram). A press of the waiting window's offered stop, or a close that must wait for
// the wait, asks the wait to stop; the close is kept for when the handlers have returned. The
// waiting window's MDI frame takes input, so that its close button, its system menu and its close
// key (QKeySequence::Close) make that close.
bool heldForOutsideWait(QObject* receiver, QEvent* event, QWidget* window)
{
    if (outsideWait.depth == 0)
        return false;
    const bool waiting = window == outsideWait.window;
    if (event->type() == QEvent::Close && receiver->isWidgetType() &&
        (static_cast<QWidget*>(receiver)->isWindow() || qobject_cast<QMdiSubWindow*>(receiver))) {
        event->ignore();
        if (isWindowOrFrame(receiver, window) && waitsForTheWait(window)) {
            outsideWait.stopAsked = true;
            // Carried out once the outermost handler has returned: the window closed may have none.
            keepClose(handlers().frames.empty() ? window : handlers().frames.front().window,
                      static_cast<QWidget*>(receiver));
        }
        return true;
    }
    if (!isUserInput(event->type()))
        return false;
    if (waiting && ofFrame(receiver))
        return false;
    // No control answers a key's override: the waiting window's close key is left to its frame's
    // shortcut, every other key is kept from all shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(!(waiting && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Close)));
        return true;
    }
    if (waiting && pressesOfferedStop(receiver, event, window))
        outsideWait.stopAsked = true;
    return true;
}

// During a wait on another program: true for the close the window system delivers to the QWindow
// of a window whose close must wait for the wait, which it asks to stop instead. Qt would drop it
// unseen while that window is closing already: when the close under way is the work that waits, as
// the main window's close waits for the catalogue's purge.
bool systemCloseForOutsideWait(QObject* receiver, QEvent* event)
{
    if (outsideWait.depth == 0 || event->type() != QEvent::Close || !receiver->isWindowType())
        return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != receiver)
            continue;
        QWidget* window = windowOf(widget);
        if (!window || !waitsForTheWait(window))
            return false;
        event->ignore();
        outsideWait.stopAsked = true;
        keepClose(handlers().frames.empty() ? window : handlers().frames.front().window, widget);
        return true;
    }
    return false;
}

// Returns true when the event has been dealt with here and must not be delivered.
bool withheld(QObject* receiver, QEvent* event, QWidget* window)
{
    if (!busy(window))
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
        if (policy == CloseWhileBusy::Wait)
            keepClose(window, static_cast<QWidget*>(receiver));
        return true;
    }
    // A key's override only asks the focused control whether the key is its own, and is answered
    // as outside a pause: a key the control takes stays this window's input (and is dropped), one
    // it leaves goes on to the shortcut it may be, input of the window that shortcut belongs to.
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    // During a pause such a key goes to the window's MDI frame, which takes input, so that the area
    // sees it as it does outside a pause and none of the paused window's controls does.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        frame && IsPaused(window) && movesBetweenWindows(event) && !ofFrame(receiver)) {
        QCoreApplication::sendEvent(frame, event);
        return true;
    }
    return IsPaused(window) && isUserInput(event->type()) && !ofFrame(receiver) && !toOwnPopup(receiver) &&
        !toOfferedStop(receiver);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The main window's close while a modal window of it waits on another program stops that wait
    // too; Qt would drop it unseen.
    WatchBlockedCloses([](QWidget* window) {
        if (outsideWait.depth == 0)
            return false;
        QCloseEvent close;
        QCoreApplication::sendEvent(window, &close);
        return true;
    });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    FollowActivation(receiver, event);
    if (systemCloseForOutsideWait(receiver, event))
        return true;
    QWidget* window = windowOf(receiver);
    if (!window)
        return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Show && receiver->isWidgetType() && isPopup(static_cast<QWidget*>(receiver)))
        receiver->setProperty(kOwnPopup, fromOwnHandler(window));
    if (heldForOutsideWait(receiver, event, window))
        return event->type() == QEvent::Close || event->type() == QEvent::ShortcutOverride || drop(event);
    if (inputHeld(receiver, event, window))
        return drop(event);
    if (IsAltLetter(receiver, event)) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (!KeptFromShortcuts(key, window))
                return deliver(receiver, event, window);
            event->accept();
            return true;
        }
        QKeyEvent plain = WithoutText(key);
        deliver(receiver, &plain, window);
        event->setAccepted(plain.isAccepted());
        const HandlerScope scope(window);
        PressAccessKey(key, window, [&](QWidget* control) { return !withheld(control, event, window); });
        return true;
    }
    return deliver(receiver, event, window);
}

bool Application::deliver(QObject* receiver, QEvent* event, QWidget* window)
{
    if (withheld(receiver, event, window))
        return true;
    // The frame's own work (its close button, its system menu) is not a handler of the window
    // inside: a close it makes meets the window's rules for a close from elsewhere.
    if (ofFrame(receiver))
        return QApplication::notify(receiver, event);
    const HandlerScope scope(window);
    if (QAbstractButton* button = timedClickToDrop(receiver, event, window)) {
        endWithoutEffect(button, [&] { QApplication::notify(receiver, event); });
        return true;
    }
    return QApplication::notify(receiver, event);
}

void DoEvents()
{
    Handlers& h = handlers();
    // Past a wait, the freeze the work asked for holds again wherever it lets events through.
    if (outsideWait.depth == 0)
        EndThawForWait();
    ++h.doEvents;
    QCoreApplication::processEvents();
    --h.doEvents;
}

void HoldInput(bool hold) { inputHolds += hold ? 1 : -1; }

bool WaitOnOtherProgram()
{
    Handlers& h = handlers();
    OutsideWait outer = outsideWait;
    outsideWait = {outer.depth + 1, h.frames.empty() ? nullptr : h.frames.back().window, false};
    // The window frozen for the waiting work draws while it waits: its picture must not go stale.
    ThawDrawingForWait();
    DoEvents();
    const bool go = !outsideWait.stopAsked;
    outsideWait = outer;
    return go;
}

void SetCloseWhileBusy(QWidget* window, CloseWhileBusy policy) { window->setProperty(kClosePolicy, int(policy)); }

void OfferStop(QWidget* control) { control->setProperty(kOfferedStop, true); }

bool IsPaused(const QWidget* window)
{
    const Handlers& h = handlers();
    if (!window)
        return false;
    const int level = pauseLevel();
    // Handlers further in began at the same level or later: those that began lower are paused.
    for (const Frame& frame : h.frames) {
        if (frame.level >= level)
            break;
        if (frame.window == window)
            return true;
    }
    return false;
}

bool AcceptsCommand(QObject* object)
{
    const QWidget* window = windowOf(object);
    return !IsPaused(window) || fromOwnHandler(window);
}

void CallWhenResumed(QObject* object, const char* method)
{
    QWidget* window = windowOf(object);
    if (!window)
        return;
    std::vector<Call>& calls = handlers().pending[window].calls;
    for (const Call& call : calls)
        if (call.object == object && call.method == method)
            return;
    calls.push_back({object, method});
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
