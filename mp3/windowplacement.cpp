/*
 * Offsets a window from the main window's client-area origin on screen by a quarter of the main
 * window's size.
 */
#include "mp3/windowplacement.h"

#include "shell/mainscreen.h"

void PlaceAtQuarterOfMainWindow(QWidget* window)
{
    const MainScreen* main = TheMainScreen();
    if (!main)
        return;
    const QPoint inner = main->mapToGlobal(QPoint(0, 0));
    window->move(inner.x() + main->width() / 4, inner.y() + main->height() / 4);
}
