#include "shell/fileservices.h"

#include "platform/db/connection.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/files/regularfile.h"
#include "shell/textdecoding.h"
#include "shell/uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The platform's file errors, with their numbers and texts.
struct FileError {
    int number;
    const char* description;
};
constexpr FileError BadFileNameOrNumber{52, "Bad file name or number"};
constexpr FileError FileNotFound{53, "File not found"};
constexpr FileError BadFileMode{54, "Bad file mode"};
constexpr FileError DeviceIOError{57, "Device I/O error"};
constexpr FileError InputPastEndOfFile{62, "Input past end of file"};
constexpr FileError TooManyFiles{67, "Too many files"};
constexpr FileError PermissionDenied{70, "Permission denied"};
constexpr FileError PathFileAccessError{75, "Path/File access error"};
constexpr FileError PathNotFound{76, "Path not found"};

constexpr int MaxFileNumber = 255;
// A text file is read whole and decoded at once, which takes about six times its size; the
// largest import file anyone has is a small part of this.
constexpr qint64 MaxTextFileSize = 256 * 1024 * 1024;

void showFileError(const FileError& error, const QString& title)
{
    dialogs::MsgBox(QStringLiteral("%1 : %2").arg(error.number).arg(QLatin1String(error.description)),
                    dialogs::Icon::Critical, dialogs::Buttons::OK, title);
}

const QString kFileErrorTitle = QStringLiteral("File Error");

// A message of the text table about the file it names.
void showFileMessage(const char* key, const QString& fileName)
{
    dialogs::MsgBox(UIText(key).arg(QDir::toNativeSeparators(fileName)), dialogs::Icon::Critical);
}

struct TextFile {
    bool input = true;
    QString text; // the whole text of a file open for input
    qsizetype position = 0;
    QFile output;
};

std::map<int, std::unique_ptr<TextFile>>& openFiles()
{
    static std::map<int, std::unique_ptr<TextFile>> files;
    return files;
}

int freeFileNumber()
{
    for (int n = 1; n <= MaxFileNumber; ++n)
        if (!openFiles().count(n))
            return n;
    return 0;
}

// Why a file could not be opened; a file opened for output need not exist.
FileError openFailure(const QString& fileName, bool input)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || info.isDir())
        return PathFileAccessError;
    if (!info.dir().exists())
        return PathNotFound;
    if (input && !info.exists())
        return FileNotFound;
    return PermissionDenied;
}

bool openFile(const QString& fileName, bool input, int* fileNumber)
{
    *fileNumber = 0;
    const int number = freeFileNumber();
    if (number == 0) {
        showFileError(TooManyFiles, {});
        return false;
    }
    // An open catalogue named as a text file is refused: reading it would drop the connection's
    // locks on it (see db::Connection), writing it would destroy it.
    if (db::IsOpenByAConnection(fileName)) {
        showFileError(PermissionDenied, {});
        return false;
    }
    auto file = std::make_unique<TextFile>();
    file->input = input;
    if (input) {
        const bool named = !fileName.isEmpty() && !QFileInfo(fileName).isDir();
        const int fd = named ? OpenRegularFile(fileName, O_RDONLY) : -1;
        if (named && fd < 0 && errno == EINVAL) {
            showFileMessage("MsgNotRegularFile", fileName);
            return false;
        }
        QFile in;
        if (fd < 0 || !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            showFileError(openFailure(fileName, input), {});
            return false;
        }
        if (in.size() > MaxTextFileSize) {
            dialogs::MsgBox(UIText("MsgTextFileTooLarge")
                                .arg(QDir::toNativeSeparators(fileName))
                                .arg(MaxTextFileSize / (1024 * 1024)),
                            dialogs::Icon::Critical);
            return false;
        }
        try {
            const QByteArray bytes = in.readAll();
            if (in.error() != QFileDevice::NoError) {
                showFileError(DeviceIOError, {});
                return false;
            }
            file->text = DecodeTextFile(bytes);
        } catch (const std::bad_alloc&) {
            showFileMessage("MsgOutOfMemoryReading", fileName);
            return false;
        }
    } else {
        file->output.setFileName(fileName);
        if (fileName.isEmpty() || QFileInfo(fileName).isDir() ||
            !file->output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            showFileError(openFailure(fileName, input), {});
            return false;
        }
    }
    openFiles()[number] = std::move(file);
    *fileNumber = number;
    return true;
}

TextFile* openFile(int fileNumber)
{
    const auto it = openFiles().find(fileNumber);
    return it == openFiles().end() ? nullptr : it->second.get();
}

// Puts a rename on the disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool entryExists(const QByteArray& name)
{
    struct stat entry {};
    return ::lstat(name.constData(), &entry) == 0;
}

// Takes the name `to` for the file `from` where neither a rename that keeps the target nor links
// are to be had: the name is first made as an empty file, which fails when anything has it, and
// the rename then takes the place of that empty file only. A file another program makes under the
// name meanwhile finds the name taken, and is never replaced.
bool moveOverReservation(const QByteArray& from, const QByteArray& to)
{
    const int reserved = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (reserved < 0)
        return false;
    struct stat made {};
    ::fstat(reserved, &made);
    ::close(reserved);
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    const int why = errno;
    struct stat now {};
    if (::lstat(to.constData(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino)
        ::unlink(to.constData()); // the reservation, unless something else took the name meanwhile
    errno = why;
    return false;
}

// A rename that never replaces an entry of the target name. A file system that cannot be asked
// for that (EINVAL; ENOSYS from an old kernel) gets a new link, which fails on an existing name
// as well, and then loses the old one. Where links are refused too (FUSE mounts, FAT), the name is
// reserved first.
bool moveKeepingTarget(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return true;
        const int why = errno;
        ::unlink(to.constData()); // the old name stays, so the new one goes again
        errno = why;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    return moveOverReservation(from, to);
}

MoveFailure moveFailure(int error)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return MoveFailure::NameTaken;
    case ENAMETOOLONG:
        return MoveFailure::NameTooLong;
    case EACCES:
    case EPERM:
    case EROFS:
        return MoveFailure::NotAllowed;
    default:
        return MoveFailure::Other;
    }
}

// Windows listed a folder's entries sorted by name without regard to case; keep that order.
void sortNames(QStringList* names)
{
    std::sort(names->begin(), names->end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// The entries of the folder that the pattern picks, or that are folders, whose names are not
// valid UTF-8: Qt lists none of them, and a name that cannot be held as text cannot be stored or
// opened again. Shown as far as they can be.
QStringList namesNotText(const QString& folder, const QString& pattern)
{
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.isValidUtf8())
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, 0) != 0)
            continue;
        const QString shown = QString::fromUtf8(name);
        if (S_ISDIR(status.st_mode) || (S_ISREG(status.st_mode) && QDir::match(pattern, shown)))
            names << folder + shown;
    }
    ::closedir(dir);
    sortNames(&names);
    return names;
}

void findFiles(QString folder, const QString& pattern, QStringList* found, QSet<QString>* visited,
               QStringList* notText)
{
    const QFileInfo info(folder);
    const QString real = info.canonicalFilePath();
    if (!info.isDir() || real.isEmpty() || visited->contains(real))
        return;
    visited->insert(real);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QDir dir(folder);

    QStringList subfolders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    sortNames(&subfolders);
    subfolders.removeIf([&folder](const QString& name) { return (folder + name).contains(u"Processed"); });

    QStringList files = dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::NoSort);
    sortNames(&files);
    for (const QString& name : files)
        if (!(folder + name).contains(u"SYSTEM FILES") && IsRegularFile(folder + name))
            found->append(folder + name);
    if (notText)
        *notText << namesNotText(folder, pattern);

    for (const QString& name : subfolders)
        findFiles(folder + name, pattern, found, visited, notText);
}

} // namespace

bool FileExists(const QString& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool EntryExists(const QString& path) { return !path.isEmpty() && entryExists(QFile::encodeName(path)); }

bool FolderExists(const QString& path)
{
    QString folder = path.trimmed();
    if (folder.isEmpty())
        return false;
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return QFileInfo(folder).isDir();
}

bool OpenFileForInput(const QString& fileName, int* fileNumber) { return openFile(fileName, true, fileNumber); }

bool OpenFileForOutput(const QString& fileName, int* fileNumber) { return openFile(fileName, false, fileNumber); }

QString ReadTextLine(int fileNumber)
{
    TextFile* file = openFile(fileNumber);
    if (!file || !file->input) {
        showFileError(file ? BadFileMode : BadFileNameOrNumber, kFileErrorTitle);
        return {};
    }
    const QString& text = file->text;
    if (file->position >= text.size()) {
        showFileError(InputPastEndOfFile, kFileErrorTitle);
        return {};
    }
    const qsizetype start = file->position;
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    file->position = end;
    if (end < text.size())
        file->position += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
    return text.mid(start, end - start);
}

bool EndOfFile(int fileNumber)
{
    const TextFile* file = openFile(fileNumber);
    return !file || !file->input || file->position >= file->text.size();
}

bool WriteTextLine(int fileNumber, const QString& text)
{
    TextFile* file = openFile(fileNumber);
    if (!file || file->input) {
        showFileError(file ? BadFileMode : BadFileNameOrNumber, kFileErrorTitle);
        return false;
    }
    const QByteArray line = text.toUtf8() + "\r\n";
    if (file->output.write(line) != line.size() || !file->output.flush()) {
        showFileError(DeviceIOError, kFileErrorTitle);
        return false;
    }
    return true;
}

bool CloseFile(int fileNumber)
{
    openFiles().erase(fileNumber);
    return true;
}

bool MoveFile(const QString& source, const QString& target, ExistingTarget existing, MoveFailure* why)
{
    const auto failed = [why](MoveFailure failure) {
        if (why)
            *why = failure;
        return false;
    };
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return failed(MoveFailure::Other);
    if (QFileInfo(target).isDir())
        return failed(MoveFailure::NameTaken);
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // Each way is one step, so a failure leaves both files as they were.
    const bool moved = existing == ExistingTarget::Replace ? std::rename(from.constData(), to.constData()) == 0
                                                            : moveKeepingTarget(from, to);
    if (!moved)
        return failed(moveFailure(errno));
    const QString fromFolder = QFileInfo(source).absolutePath();
    const QString toFolder = QFileInfo(target).absolutePath();
    syncFolder(toFolder);
    if (fromFolder != toFolder)
        syncFolder(fromFolder);
    return true;
}

QStringList ScanFolder(const QString& folder, const QString& pattern, QStringList* namesNotText)
{
    QStringList found;
    QSet<QString> visited;
    if (namesNotText)
        namesNotText->clear();
    findFiles(folder, pattern, &found, &visited, namesNotText);
    return found;
}

QString BrowseForFolder(const QString& title, const QString& startFolder)
{
    const QString chosen = dialogs::FileDialogs().ChooseFolder(title, startFolder);
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}
