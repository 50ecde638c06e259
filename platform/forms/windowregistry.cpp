/*
 * Keeps one static list of loaded windows with their names. Each window is held by a QPointer, so
 * a destroyed one reads as null and is pruned at the next registration or lookup. Name lookups
 * ignore case and keep load order. The member helpers reach properties and methods through Qt's
 * meta-object system, and CallMember passes each call through the pause rules of handlers.h.
 */
#include "platform/forms/windowregistry.h"

#include "platform/forms/handlers.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace forms {
namespace {

struct Entry {
    QPointer<QWidget> window;
    QString name;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

void prune()
{
    auto& list = entries();
    std::erase_if(list, [](const Entry& e) { return e.window.isNull(); });
}

} // namespace

void RegisterWindow(QWidget* window, const QString& name)
{
    prune();
    // The name also becomes the window's object name.
    window->setObjectName(name);
    entries().push_back({window, name});
}

void UnloadWindow(QWidget* window)
{
    // The entry goes before the close, so LoadedWindows and FindWindow no longer return the window
    // during its close handling or before its deferred delete.
    std::erase_if(entries(), [window](const Entry& e) { return e.window == window; });
    window->close();
    window->deleteLater();
}

QList<QWidget*> LoadedWindows()
{
    prune();
    QList<QWidget*> windows;
    for (const Entry& e : entries())
        windows << e.window.data();
    return windows;
}

QString WindowName(const QWidget* window)
{
    for (const Entry& e : entries())
        if (e.window == window)
            return e.name;
    return {};
}

QList<QWidget*> FindWindows(const QString& name)
{
    prune();
    QList<QWidget*> windows;
    for (const Entry& e : entries())
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            windows << e.window.data();
    return windows;
}

QWidget* FindWindow(const QString& name)
{
    const QList<QWidget*> windows = FindWindows(name);
    return windows.isEmpty() ? nullptr : windows.front();
}

QVariant GetMember(QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}

bool SetMember(QObject* object, const char* name, const QVariant& value)
{
    if (!object || object->metaObject()->indexOfProperty(name) < 0)
        return false;
    return object->setProperty(name, value);
}

bool CallMember(QObject* object, const char* method)
{
    // Only an argument-less method is found, because the lookup adds "()": a call for "Refresh"
    // looks for "Refresh()".
    if (!object || object->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0)
        return false;
    // A call that cannot run now is queued, and true is returned although the method has not run
    // yet.
    if (!AcceptsCommand(object)) {
        CallWhenResumed(object, method);
        return true;
    }
    // The scope counts the call as a handler of its window while it runs, so a pump inside the
    // call finds that window paused.
    const HandlerScope scope(object);
    return QMetaObject::invokeMethod(object, method, Qt::DirectConnection);
}

} // namespace forms
