#pragma once

#include <QApplication>

class QWidget;

namespace forms {

// Threading: windows, their controls and their handlers live on the UI thread, and so does every
// call into this layer. The handler table, the window list, the drawing freeze and the other
// statics of platform/forms are touched only there and take no lock. Work on another thread hands
// plain values back to the UI thread; it never calls a window.
//
// The program's application object. It knows, for every window (a top-level window, or the
// window inside an MDI child frame), how many of its handlers are on the stack, and keeps the
// pauses of those handlers safe. A handler is paused while a nested event loop runs above it:
// forms::DoEvents, a dialog's exec(), a wait for the network, any QEventLoop. During a pause:
// - a window, or the MDI frame around it, is never deleted while one of its handlers runs: the
//   deletion waits until its outermost handler has returned;
// - a close that reaches a window while one of its handlers is paused waits for that handler
//   (see CloseWhileBusy);
// - user input (keys, clicks, mouse moves, and a click a button finishes by timer, as after an
//   Alt+letter mnemonic) that reaches a window while one of its handlers is paused is dropped;
//   input to a popup the window's running handler opened (a context menu) goes through, and so
//   does input to the control the window offers to stop its own work (see OfferStop);
// - a shortcut is input of the window it belongs to: a key pressed in a paused window still
//   reaches the shortcuts of the main window around it, bar a key that the window's focused
//   control takes for itself (as a text box takes Shift+Insert), which stays the window's input;
// - moving between MDI children (Ctrl+Tab, Ctrl+Shift+Tab) is the MDI area's key handling, not
//   input of the window: during a pause those keys go to the window's frame, as they do outside one;
// - the frame of an MDI child (its title bar, its buttons, its system menu) takes input, but
//   what it does is not a handler of the window: a close from the frame is a close from
//   elsewhere;
// - a command by name from elsewhere waits for the handler (see AcceptsCommand);
// - while input is held (HoldInput), no user input reaches any window at all, bar the modal
//   dialog that the held work opened and waits for. It is dropped, not queued: a click or key
//   must not start a second write inside the first one, nor run later against what that write
//   changed.
// An Alt+letter first meets the access-key rule (platform/forms/accesskeys.h), and each input it
// makes then meets the rules above.
// Without this object (a plain QApplication) pauses still let events through, unguarded.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The pause rules for an event reaching `window`, then Qt's delivery.
    bool deliver(QObject* receiver, QEvent* event, QWidget* window);
};

// Lets pending events through: painting, timers, the network and user input as the rules above
// allow. Deferred deletes run only where the event loop allows them. Every pump of the program
// goes through here.
void DoEvents();

// Set by the owner of work that user input must not join: the catalogue connection calls it with
// true as its outermost transaction begins and with false as that transaction ends. Holds nest.
void HoldInput(bool hold);

// What becomes of a close that reaches a window while one of its handlers is paused.
enum class CloseWhileBusy {
    Wait,   // carried out once the outermost handler has returned (the default)
    Refuse, // ignored
    Handle, // delivered at once: the window's own close handling copes with its running work
};
void SetCloseWhileBusy(QWidget* window, CloseWhileBusy policy);

// Names the control that a window offers to stop its own long work (a busy window's Cancel): user
// input to it goes through while the window is paused, since that pause is the work it stops.
void OfferStop(QWidget* control);

// One step of a wait on another program (its lock on a file), for the code that waits: lets
// events through once, as a pause of the running handler, so that the windows paint (a window
// frozen for the work included, see ThawDrawingForWait) and timers run. The waiting work is inside
// a call that must not be entered again, so no user input reaches any window meanwhile, bar the
// frame of the waiting MDI child, and a close of a window waits. A press of the control the
// waiting window offers to stop its own work (OfferStop), and a close that would wait for the
// waiting work anyway (of the waiting window, by its frame's close button, system menu or the
// platform's close key, QKeySequence::Close; of a window holding it, as the main window holds its
// MDI children; of a window with a handler on the stack, its own close under way included, which Qt
// would drop), ask the wait to stop instead of reaching a handler. Such a close is carried out once
// the outermost handler has returned, where the window's own close handling may still refuse it; a
// close of another window is dropped. Returns false when a stop was asked for.
bool WaitOnOtherProgram();

// One of the window's handlers is paused.
bool IsPaused(const QWidget* window);

// A command reaching the window that holds `object` by a direct call is carried out now: not
// while one of the window's handlers is paused, unless the call comes from that window's own
// handler.
bool AcceptsCommand(QObject* object);

// Keeps the call of `object`'s argument-less public `method` for when the window holding it is no
// longer paused: it is made once that window's outermost handler has returned. The same call
// asked for twice meanwhile is made once.
void CallWhenResumed(QObject* object, const char* method);

// Counts as a handler of the window holding `object` for its lifetime: for work that reaches a
// window by a direct call rather than by an event (a member called by name).
class HandlerScope {
public:
    explicit HandlerScope(QObject* object);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QWidget* window_;
};

} // namespace forms
