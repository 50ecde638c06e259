#pragma once

class QWidget;

namespace dialogs {

// Makes a window of its own at least as wide as its title bar needs, whatever sizes it: its layout
// (a message box's, a dialog of a fixed size's) or a size set by hand. Call it once the title is
// set, before the window shows or as it shows (its layout has sized it then, the screen not yet).
void KeepTitleWhole(QWidget& window);

} // namespace dialogs
