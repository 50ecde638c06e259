#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace forms {

// The program's loaded windows in load order, each under its window name ("frmCDList", ...).
// A window registers itself when it is created and leaves the list when it is unloaded or
// destroyed, whichever comes first.
void RegisterWindow(QWidget* window, const QString& name);
void UnloadWindow(QWidget* window); // leaves the list at once, closes, deletes later
QList<QWidget*> LoadedWindows();
QString WindowName(const QWidget* window);
QList<QWidget*> FindWindows(const QString& name);
QWidget* FindWindow(const QString& name); // the first loaded one, or nullptr

// Public members by name (Q_PROPERTY and Q_INVOKABLE); a missing member gives an invalid value
// or false. A member called while one of its window's handlers is paused is kept and called once
// that window's outermost handler has returned (see handlers.h); the call then gives true.
QVariant GetMember(QObject* object, const char* name);
bool SetMember(QObject* object, const char* name, const QVariant& value);
bool CallMember(QObject* object, const char* method);

} // namespace forms
