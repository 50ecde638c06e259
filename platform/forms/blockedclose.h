#pragma once

class QWidget;

namespace forms {

// Qt drops the close the window manager asks of a window that a modal window blocks (the main
// window while a modal dialog of it is open), before any event filter sees it. Where the program
// runs on X11 this hands such a close to `onClose` first, as the window manager sent it: when
// `onClose` returns true the close is taken, else Qt drops it as before. Elsewhere it does nothing.
void WatchBlockedCloses(bool (*onClose)(QWidget* window));

} // namespace forms
