/*
 * Keeps one process-wide runner in a function-local static and sends every RunDialog call through
 * it. While no runner is set, the dialog's own modal exec() is used.
 */
#include "platform/cddb/dialogrunner.h"

#include <QDialog>

namespace cddb {

namespace {

DialogRunner& installed()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

DialogRunner InstallDialogRunner(DialogRunner runner)
{
    DialogRunner previous = std::move(installed());
    installed() = std::move(runner);
    return previous;
}

int RunDialog(QDialog& dialog)
{
    if (installed())
        return installed()(dialog);
    return dialog.exec();
}

} // namespace cddb
