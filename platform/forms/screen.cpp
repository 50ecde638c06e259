#include "platform/forms/screen.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <utility>

namespace forms {
namespace {
QPointer<QWidget>& frozen()
{
    static QPointer<QWidget> window;
    return window;
}
bool thawed = false; // the frozen window draws, for a wait on another program
} // namespace

void FreezeDrawing(QWidget* window)
{
    if (!window || frozen())
        return;
    frozen() = window;
    thawed = false;
    window->setUpdatesEnabled(false);
}

void ReleaseDrawing()
{
    thawed = false;
    if (QWidget* window = frozen()) {
        frozen() = nullptr;
        window->setUpdatesEnabled(true);
        // Drawn now rather than asked for: a pass of the window's drawing that ran while it was
        // frozen (events let through meanwhile) leaves what was waiting to be drawn marked as
        // asked for already, and a plain request would then never be carried out.
        window->repaint();
    }
}

QWidget* FrozenWindow() { return frozen(); }

void ThawDrawingForWait()
{
    if (thawed || !frozen())
        return;
    thawed = true;
    frozen()->setUpdatesEnabled(true);
    // Drawn now, as at the release, for the same reason: a plain request may never be carried out.
    frozen()->repaint();
}

void EndThawForWait()
{
    if (!std::exchange(thawed, false))
        return;
    if (QWidget* window = frozen())
        window->setUpdatesEnabled(false);
}

void SetMousePointer(QWidget* window, int pointer)
{
    if (!window)
        return;
    if (pointer == vbHourglass)
        window->setCursor(Qt::WaitCursor);
    else
        window->unsetCursor();
}

int MousePointer(const QWidget* window)
{
    return window && window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor
               ? vbHourglass
               : vbDefault;
}

HourglassGuard::HourglassGuard(QWidget* window) : window_(window) { SetMousePointer(window_, vbHourglass); }
HourglassGuard::~HourglassGuard() { SetMousePointer(window_, vbDefault); }

QWidget* PlaceableFrame(QWidget* window)
{
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    const Qt::WindowStates other = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    return frame->windowState() & other ? nullptr : frame;
}

int TwipsToPixels(double twips) { return int(std::nearbyint(twips / TwipsPerPixel)); }
double PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace forms
