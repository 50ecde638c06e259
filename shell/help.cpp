/*
 * Reuses the registered help window if one is open, else makes one that is deleted on close, then
 * shows it.
 */
#include "shell/help.h"

#include "platform/forms/windowregistry.h"
#include "shell/frmhelp.h"
#include "shell/mainscreen.h"

void ShowHelp()
{
    QWidget* window = forms::FindWindow(QStringLiteral("frmHelp"));
    if (!window) {
        window = new frmHelp;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    ShowWindow(window);
}
