#pragma once

class QWidget;

// Asks `window` to close as a window manager does when the user clicks its close button: on X11
// the WM_DELETE_WINDOW message to the window, which Qt drops while a modal window blocks it;
// elsewhere (offscreen) QWidget::close().
void CloseAsWindowManager(QWidget* window);
