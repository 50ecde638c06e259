#include "platform/registry/registrystore.h"

#include "platform/files/regularfile.h"
#include "platform/registry/settingsfolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace registry {
namespace {

QString rootName(int root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return {};
}

// Key paths as the store keeps them: backslashes between the names, none at either end, so
// that the readers' trailing backslash reaches the same key as the writers' form.
QString normalised(const QString& key) { return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\'); }

// The member of `object` whose name equals `name` without regard to case; a null text if none.
QString member(const QJsonObject& object, const QString& name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

// Root files found damaged or unreadable in this run, and those of them nobody was told of yet.
struct UnusableFiles {
    QSet<QString> seen;
    QStringList untold;
};
UnusableFiles& unusableFiles()
{
    static UnusableFiles files;
    return files;
}

void noteUnusable(const QString& path)
{
    // Once per file and run: the store stays untouched so that nothing in it is lost.
    UnusableFiles& files = unusableFiles();
    if (files.seen.contains(path))
        return;
    files.seen.insert(path);
    files.untold << path;
    qWarning("The settings file %s is damaged or unreadable; settings are neither read from it nor written to it.",
             qUtf8Printable(path));
}

// No settings file of the program comes near this; a larger one is taken for damaged rather than
// read into memory at every start.
constexpr qint64 MaxStoreBytes = 1 << 20;

// A root's file as last read: settings are asked for hundreds of times a run, and the file is
// read again only when it changed since (another inode, size or time), or when another folder
// became the settings folder.
struct ReadStore {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified {};
    timespec changed {};
    long result = ERROR_SUCCESS;
    QJsonObject keys;

    bool holds(const QString& file, const struct stat& now) const
    {
        return path == file && device == now.st_dev && inode == now.st_ino && size == now.st_size
               && modified.tv_sec == now.st_mtim.tv_sec && modified.tv_nsec == now.st_mtim.tv_nsec
               && changed.tv_sec == now.st_ctim.tv_sec && changed.tv_nsec == now.st_ctim.tv_nsec;
    }
    void remember(const QString& file, const struct stat& now, long readResult, const QJsonObject& readKeys)
    {
        *this = {file, now.st_dev, now.st_ino, now.st_size, now.st_mtim, now.st_ctim, readResult, readKeys};
    }
};
ReadStore& readStore(int root)
{
    static std::map<int, ReadStore> stores;
    return stores[root];
}

// Reads the settings file open as `fd` (of `size` bytes) and closes it.
long parse(int fd, qint64 size, QJsonObject* keys)
{
    if (size > MaxStoreBytes) {
        ::close(fd);
        return ERROR_BADDB;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ERROR_CANTREAD;
    }
    // Read no more than allowed, whatever the file has grown to since.
    const QByteArray bytes = file.read(MaxStoreBytes + 1);
    if (bytes.size() > MaxStoreBytes)
        return ERROR_BADDB;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ERROR_BADDB;
    const QJsonObject read = document.object();
    for (auto it = read.begin(); it != read.end(); ++it)
        if (!it.value().isObject())
            return ERROR_BADDB;
    *keys = read;
    return ERROR_SUCCESS;
}

long load(int root, QJsonObject* keys)
{
    const QString path = RootFile(root);
    if (path.isEmpty())
        return ERROR_INVALID_HANDLE;
    *keys = {};
    struct stat now {};
    if (::stat(QFile::encodeName(path).constData(), &now) != 0)
        return ERROR_SUCCESS; // no settings stored yet
    ReadStore& store = readStore(root);
    if (!store.holds(path, now)) {
        const int fd = OpenRegularFile(path, O_RDONLY);
        QJsonObject read;
        long result = ERROR_CANTREAD;
        if (fd >= 0 && ::fstat(fd, &now) == 0)
            result = parse(fd, now.st_size, &read);
        else if (fd >= 0)
            ::close(fd);
        store.remember(path, now, result, read);
    }
    if (store.result != ERROR_SUCCESS) {
        noteUnusable(path);
        return store.result;
    }
    *keys = store.keys;
    return ERROR_SUCCESS;
}

long save(int root, const QJsonObject& keys)
{
    if (!MakeSettingsFolder())
        return ERROR_CANTWRITE;
    const QString path = RootFile(root);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ERROR_CANTWRITE;
    file.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return ERROR_CANTWRITE;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return ERROR_SUCCESS;
}

// Loads the root and finds the key in it; `actual` receives the key's stored name.
long findKey(int root, const QString& key, QJsonObject* keys, QString* actual)
{
    if (const long result = load(root, keys))
        return result;
    const QString path = normalised(key);
    *actual = member(*keys, path);
    if (actual->isNull() && !path.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    if (actual->isNull())
        *actual = path; // the root key itself always exists
    return ERROR_SUCCESS;
}

long storeValue(int root, const QString& key, const QString& name, const QJsonValue& value)
{
    QJsonObject keys;
    QString actual;
    if (const long result = findKey(root, key, &keys, &actual))
        return result;
    QJsonObject values = keys.value(actual).toObject();
    const QString existing = member(values, name);
    values.insert(existing.isNull() ? name : existing, value);
    keys.insert(actual, values);
    return save(root, keys);
}

} // namespace

QStringList TakeUnusableFiles() { return std::exchange(unusableFiles().untold, {}); }

QString ResultDescription(long result)
{
    switch (result) {
    case ERROR_SUCCESS: return QStringLiteral("The operation completed successfully.");
    case ERROR_FILE_NOT_FOUND: return QStringLiteral("The system cannot find the file specified.");
    case ERROR_ACCESS_DENIED: return QStringLiteral("Access is denied.");
    case ERROR_INVALID_HANDLE: return QStringLiteral("The handle is invalid.");
    case ERROR_BADDB: return QStringLiteral("The configuration registry database is corrupt.");
    case ERROR_CANTREAD: return QStringLiteral("The configuration registry key could not be read.");
    case ERROR_CANTWRITE: return QStringLiteral("The configuration registry key could not be written.");
    }
    return QStringLiteral("Unknown error %1.").arg(result);
}

QString RootFile(int root)
{
    const QString name = rootName(root);
    return name.isEmpty() ? QString() : SettingsFolder() + u'/' + name + QStringLiteral(".json");
}

long CreateKey(int root, const QString& key)
{
    QJsonObject keys;
    if (const long result = load(root, &keys))
        return result;
    bool changed = false;
    QString path;
    for (const QString& name : key.split(u'\\', Qt::SkipEmptyParts)) {
        const QString wanted = path.isEmpty() ? name : path + u'\\' + name;
        path = member(keys, wanted);
        if (path.isNull()) {
            path = wanted;
            keys.insert(path, QJsonObject());
            changed = true;
        }
    }
    return changed ? save(root, keys) : ERROR_SUCCESS;
}

long OpenKey(int root, const QString& key)
{
    QJsonObject keys;
    QString actual;
    return findKey(root, key, &keys, &actual);
}

long QueryValue(int root, const QString& key, const QString& name, Value* value)
{
    *value = {};
    QJsonObject keys;
    QString actual;
    if (const long result = findKey(root, key, &keys, &actual))
        return result;
    const QJsonObject values = keys.value(actual).toObject();
    const QString stored = member(values, name);
    if (stored.isNull())
        return ERROR_FILE_NOT_FOUND;
    const QJsonValue v = values.value(stored);
    if (v.isString()) {
        value->type = ValueType::Text;
        value->text = v.toString();
    } else if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max()) {
            value->type = ValueType::Number;
            value->number = qint32(d);
        }
    }
    return ERROR_SUCCESS;
}

long SetValue(int root, const QString& key, const QString& name, const QString& text)
{
    return storeValue(root, key, name, QJsonValue(text));
}

long SetValue(int root, const QString& key, const QString& name, qint32 number)
{
    return storeValue(root, key, name, QJsonValue(number));
}

long DeleteKey(int root, const QString& key, const QString& subKey)
{
    QJsonObject keys;
    QString parent;
    if (const long result = findKey(root, key, &keys, &parent))
        return result;
    const QString sub = normalised(subKey);
    const QString child = member(keys, parent.isEmpty() ? sub : parent + u'\\' + sub);
    if (sub.isEmpty() || child.isNull())
        return ERROR_FILE_NOT_FOUND;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().startsWith(child + u'\\', Qt::CaseInsensitive))
            return ERROR_ACCESS_DENIED;
    keys.remove(child);
    return save(root, keys);
}

long DeleteValue(int root, const QString& key, const QString& name)
{
    QJsonObject keys;
    QString actual;
    if (const long result = findKey(root, key, &keys, &actual))
        return result;
    QJsonObject values = keys.value(actual).toObject();
    const QString stored = member(values, name);
    if (stored.isNull())
        return ERROR_FILE_NOT_FOUND;
    values.remove(stored);
    keys.insert(actual, values);
    return save(root, keys);
}

} // namespace registry
