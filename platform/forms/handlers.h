#pragma once

#include <QApplication>

class QWidget;

namespace forms {

// The program's application object. It knows, for every window (a top-level window, or the
// window inside an MDI child frame), how many of its handlers are on the stack, and keeps the
// pauses of those handlers (DoEvents) safe:
// - a window, or the MDI frame around it, is never deleted while one of its handlers runs: the
//   deletion waits until its outermost handler has returned;
// - a close that reaches a window while one of its handlers is paused waits for that handler
//   (see CloseWhileBusy);
// - user input (keys, clicks, shortcuts) that reaches a window while one of its handlers is
//   paused is dropped.
// Without this object (a plain QApplication) pauses still let events through, unguarded.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Lets pending events through: painting, timers, the network and, unless a catalogue
// transaction is open, user input. Deferred deletes run only where the event loop allows them.
void DoEvents();

// What becomes of a close that reaches a window while one of its handlers is paused.
enum class CloseWhileBusy {
    Wait,   // carried out once the outermost handler has returned (the default)
    Refuse, // ignored
    Handle, // delivered at once: the window's own close handling copes with its running work
};
void SetCloseWhileBusy(QWidget* window, CloseWhileBusy policy);

// One of the window's handlers is on the stack / is paused in DoEvents.
bool IsBusy(const QWidget* window);
bool IsPaused(const QWidget* window);

// A command reaching the window that holds `object` by a direct call is carried out: not while one
// of the window's handlers is paused, unless the call comes from that window's own handler.
bool AcceptsCommand(QObject* object);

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
