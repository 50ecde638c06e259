#pragma once

#include <functional>

class QDialog;

namespace cddb {

// Every dialog of the component is shown through the installed runner: by default a modal
// exec(); tests install one that fills the dialog's fields and closes it.
using DialogRunner = std::function<int(QDialog&)>;
// Installs a runner (an empty one restores the default) and returns the one it replaces.
DialogRunner InstallDialogRunner(DialogRunner runner);
int RunDialog(QDialog& dialog);

} // namespace cddb
