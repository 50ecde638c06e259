#pragma once

class QEvent;
class QObject;
class QWidget;

namespace forms {

// When the active window goes (a message box, a busy window, a dialog closes or hides), the window
// active before it becomes active again: the modal window still open, else the window that was
// active last and is still shown (the main window, with its MDI child as it was). Neither Qt nor
// every window manager does so: a box that opened while the activation was still on its way, or a
// window closed right after a box, left no window active, and the keys did nothing until a click.
//
// forms::Application follows every event to a top-level window through here.
void FollowActivation(QObject* receiver, const QEvent* event);

// The active window, or, while the activation is on its way from one window to another (a window
// manager moves it in steps, and a box may open in between), the window it goes to: the window a
// box opens over.
QWidget* ActiveWindow();

} // namespace forms
