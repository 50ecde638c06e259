#pragma once

#include <QString>
#include <functional>

class QWidget;

// The windows the shell opens but cannot link to (the catalogue window, the editors, the CDDB
// window, the import and the conversion) are made by makers the application registers at
// start-up, by window name.
using WindowMaker = std::function<QWidget*()>;
void RegisterWindowMaker(const QString& windowName, WindowMaker maker);

// A new window of that name, registered among the loaded windows; nullptr for a name without a
// maker (the program registers a maker for every window it opens).
QWidget* MakeWindow(const QString& windowName);

// The loaded window of that name, or a new one: for the windows that exist once.
QWidget* SingleWindow(const QString& windowName);
