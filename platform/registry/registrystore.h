#pragma once

#include <QString>
#include <QStringList>

// The store behind the settings: the registry's model kept in files. Every root key is one JSON
// file in the settings folder, named after the root ("HKEY_LOCAL_MACHINE.json"); its members are
// the key paths, each an object of typed values: a JSON string is a text value, a JSON number a
// 32-bit number value. Key paths are written with backslashes and, like value names, compared
// without regard to case. Every change rewrites the root's file atomically (temporary file, then
// rename). The functions answer like the registry's own: 0 for success, else an error code.
namespace registry {

// Root keys, with the registry's numbers.
constexpr int HKEY_CLASSES_ROOT = int(0x80000000u);
constexpr int HKEY_CURRENT_USER = int(0x80000001u);
constexpr int HKEY_LOCAL_MACHINE = int(0x80000002u);
constexpr int HKEY_USERS = int(0x80000003u);
constexpr int HKEY_CURRENT_CONFIG = int(0x80000005u);

// Result codes.
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;   // no such key or value
constexpr long ERROR_ACCESS_DENIED = 5;    // a key that still has subkeys cannot be deleted
constexpr long ERROR_INVALID_HANDLE = 6;   // not a root key
constexpr long ERROR_BADDB = 1009;         // the root's file is not a settings file
constexpr long ERROR_CANTREAD = 1012;
constexpr long ERROR_CANTWRITE = 1013;

// The platform's text for a result code.
QString ResultDescription(long result);

// The file that holds a root key; empty for a number that is not a root key.
QString RootFile(int root);

// The root files found damaged or unreadable since the last call, each named once per run. The
// store never overwrites such a file, so its settings stay for the user to mend.
QStringList TakeUnusableFiles();

enum class ValueType { Text, Number, Other };

struct Value {
    ValueType type = ValueType::Other;
    QString text;
    qint32 number = 0;
};

// Creates the key and every missing key on its path; an existing key is left as it is.
long CreateKey(int root, const QString& key);
// ERROR_SUCCESS when the key exists.
long OpenKey(int root, const QString& key);
long QueryValue(int root, const QString& key, const QString& name, Value* value);
// The key must exist; the value is created when absent, and takes the type it is given.
long SetValue(int root, const QString& key, const QString& name, const QString& text);
long SetValue(int root, const QString& key, const QString& name, qint32 number);
// Deletes the subkey `subKey` of `key`; a subkey that has subkeys of its own stays.
long DeleteKey(int root, const QString& key, const QString& subKey);
long DeleteValue(int root, const QString& key, const QString& name);

} // namespace registry
