/*
 * Keeps a name-to-maker table filled at start-up. MakeWindow calls the maker, marks the window for
 * deletion on close and registers it under the name. SingleWindow reuses an already loaded window
 * of that name before making one.
 */
#include "shell/windowfactory.h"

#include "platform/forms/windowregistry.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, WindowMaker>& makers()
{
    static QHash<QString, WindowMaker> table;
    return table;
}

} // namespace

void RegisterWindowMaker(const QString& windowName, WindowMaker maker) { makers().insert(windowName, std::move(maker)); }

QWidget* MakeWindow(const QString& windowName)
{
    const auto found = makers().constFind(windowName);
    if (found == makers().constEnd())
        return nullptr;
    QWidget* window = (*found)();
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window its maker already registered keeps the name it was given.
    if (forms::WindowName(window).isEmpty())
        forms::RegisterWindow(window, windowName);
    return window;
}

QWidget* SingleWindow(const QString& windowName)
{
    if (QWidget* window = forms::FindWindow(windowName))
        return window;
    return MakeWindow(windowName);
}
