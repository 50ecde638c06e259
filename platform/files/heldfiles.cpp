#include "platform/files/heldfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>

namespace {

// Never destroyed, so that a connection that is itself a static can still close at exit.
QHash<const void*, QString>& heldFiles()
{
    static auto* files = new QHash<const void*, QString>;
    return *files;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Where `path` leads at the end of any links, also when no file is there (yet).
QString leadsTo(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Whether `path` names `file`, or would name it once either is made: the engine makes the files
// beside a database when it needs them.
bool namesFile(const QString& path, const QString& file)
{
    const QFileInfo target(leadsTo(path)), wanted(file);
    if (target.exists() || wanted.exists())
        return sameFile(target.filePath(), file);
    return target.fileName() == wanted.fileName() && sameFile(target.absolutePath(), wanted.absolutePath());
}

} // namespace

void HoldFile(const void* holder, const QString& path) { heldFiles().insert(holder, path); }

void ReleaseFile(const void* holder) { heldFiles().remove(holder); }

HeldFile HeldFileAt(const QString& path)
{
    if (path.isEmpty())
        return HeldFile::None;
    for (const QString& database : std::as_const(heldFiles())) {
        if (sameFile(database, path))
            return HeldFile::Database;
        // The engine names them after the file at the end of the links to it.
        const QString held = QFileInfo(database).canonicalFilePath();
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (namesFile(path, held + QLatin1String(suffix)))
                return HeldFile::Companion;
    }
    return HeldFile::None;
}
