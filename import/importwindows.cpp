/*
 * Holds helpers the import windows share: the Import action, the pointer, closing a window with
 * its MDI frame, placement, and progress. The main-window helpers do nothing when TheMainScreen
 * returns null.
 */
#include "import/importwindows.h"

#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <cmath>

void SetImportEnabled(bool enabled)
{
    if (MainScreen* main = TheMainScreen(); main && main->Import)
        main->Import->setEnabled(enabled);
}

void SetMainPointer(int pointer)
{
    if (MainScreen* main = TheMainScreen())
        forms::SetMousePointer(main, pointer);
}

void CloseImportWindow(QWidget* window)
{
    // The frame is fetched before the window is unloaded, and it is closed only when the window
    // sat in one.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    forms::UnloadWindow(window);
    if (frame)
        frame->close();
}

void PlaceAtMainThird(QWidget* window)
{
    if (MainScreen* main = TheMainScreen()) {
        const QRect outer = main->frameGeometry();
        window->move(outer.left() + outer.width() / 3, outer.top() + outer.height() / 3);
    }
}

void ShowProgress(QProgressBar* bar, QLabel* label, double percent, const char* key)
{
    // The bar holds hundredths of a percent. For example, 42.5 sets the bar to 4250, and the label
    // to "42" followed by the key's text.
    bar->setValue(int(std::lround(percent * 100)));
    label->setText(QString::number(qint64(std::nearbyint(percent))) + UIText(key));
    forms::DoEvents();
}
