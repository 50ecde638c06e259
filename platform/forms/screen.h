#pragma once

class QWidget;

namespace forms {

// The one drawing freeze of the program: freezing a window while another one is frozen is
// ignored; releasing ends whichever freeze is in force.
void FreezeDrawing(QWidget* window);
void ReleaseDrawing();
QWidget* FrozenWindow();
// A wait on another program lets the frozen window draw for as long as it lasts, up to half a
// minute: its picture must not go stale, nor black where it was covered. The freeze stays in force
// (ReleaseDrawing ends it) and holds again at EndThawForWait.
void ThawDrawingForWait();
void EndThawForWait();

// Mouse pointers by their numbers: 0 default, 11 hourglass.
constexpr int vbDefault = 0;
constexpr int vbHourglass = 11;
void SetMousePointer(QWidget* window, int pointer);
int MousePointer(const QWidget* window);

// Shows the hourglass on a window for the lifetime of the guard, also when work fails.
class HourglassGuard {
public:
    explicit HourglassGuard(QWidget* window);
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    QWidget* window_;
};

// The frame a window is moved and sized by: the sub-window that holds it inside the main window,
// or the window itself. nullptr while that frame is maximized, minimized or full screen: a
// window's placement rules apply only in the normal state and never move or size it otherwise.
QWidget* PlaceableFrame(QWidget* window);

// Twips: 15 to a pixel.
constexpr double TwipsPerPixel = 15.0;
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

} // namespace forms
