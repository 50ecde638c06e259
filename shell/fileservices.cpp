#include "shell/fileservices.h"

#include "platform/db/connection.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "shell/textdecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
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

void showFileError(const FileError& error, const QString& title)
{
    dialogs::MsgBox(QStringLiteral("%1 : %2").arg(error.number).arg(QLatin1String(error.description)),
                    dialogs::Icon::Critical, dialogs::Buttons::OK, title);
}

const QString kFileErrorTitle = QStringLiteral("File Error");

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
        QFile in(fileName);
        if (fileName.isEmpty() || QFileInfo(fileName).isDir() || !in.open(QIODevice::ReadOnly)) {
            showFileError(openFailure(fileName, input), {});
            return false;
        }
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            showFileError(DeviceIOError, {});
            return false;
        }
        file->text = DecodeTextFile(bytes);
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

// A rename that never replaces an entry of the target name. A file system that cannot be asked
// for that (EINVAL; ENOSYS from an old kernel) gets a new link, which fails on an existing name
// as well, and then loses the old one. Where even links are refused the file keeps its name.
bool moveKeepingTarget(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    if (::unlink(from.constData()) == 0)
        return true;
    ::unlink(to.constData()); // the old name stays, so the new one goes again
    return false;
}

// Windows listed a folder's entries sorted by name without regard to case; keep that order.
void sortNames(QStringList* names)
{
    std::sort(names->begin(), names->end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

void findFiles(QString folder, const QString& pattern, QStringList* found, QSet<QString>* visited)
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
        if (!(folder + name).contains(u"SYSTEM FILES"))
            found->append(folder + name);

    for (const QString& name : subfolders)
        findFiles(folder + name, pattern, found, visited);
}

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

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

bool MoveFile(const QString& source, const QString& target, ExistingTarget existing)
{
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile() || QFileInfo(target).isDir())
        return true;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // Each way is one step, so a failure leaves both files as they were.
    const bool moved = existing == ExistingTarget::Replace ? std::rename(from.constData(), to.constData()) == 0
                                                            : moveKeepingTarget(from, to);
    if (!moved)
        return true;
    const QString fromFolder = QFileInfo(source).absolutePath();
    const QString toFolder = QFileInfo(target).absolutePath();
    syncFolder(toFolder);
    if (fromFolder != toFolder)
        syncFolder(fromFolder);
    return false;
}

QStringList ScanFolder(const QString& folder, const QString& pattern)
{
    QStringList found;
    QSet<QString> visited;
    findFiles(folder, pattern, &found, &visited);
    return found;
}

QString BrowseForFolder(const QString& title, const QString& startFolder)
{
    const QString chosen = dialogs::FileDialogs().ChooseFolder(title, startFolder);
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}
