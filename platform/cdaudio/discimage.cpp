#include "platform/cdaudio/discimage.h"

#include "platform/files/heldfiles.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdaudio {

namespace {

// libcdio reads a sheet in pieces of this many bytes, each taken for a line of its own: a longer
// line could hide a keyword from a reader that takes whole lines.
constexpr qsizetype MaxLineBytes = 4095;

// libcdio's rule: the sheet and its BIN file share their name up to the last three letters, "cue"
// and "bin" written alike in lower or upper case.
QString withEnding(const QString& path, const QString& from, const QString& to)
{
    if (path.size() > 3 && path.endsWith(from))
        return path.chopped(3) + to;
    if (path.size() > 3 && path.endsWith(from.toUpper()))
        return path.chopped(3) + to.toUpper();
    return {};
}

ImageCheck fault(ImageFault what, const QString& file) { return {what, file, {}}; }

// A file the sheet names or the BIN file, which only libcdio reads.
ImageFault checkNamed(const QString& file)
{
    if (IsOpenByAConnection(file))
        return ImageFault::Catalogue;
    if (IsRegularFile(file))
        return ImageFault::None;
    return QFileInfo::exists(file) ? ImageFault::NotRegular : ImageFault::Missing;
}

// The file name after a FILE or CDTEXTFILE keyword: quoted, or up to the next blank.
QByteArray namedFile(const QByteArray& rest)
{
    const QByteArray field = rest.trimmed();
    if (field.startsWith('"')) {
        const qsizetype end = field.indexOf('"', 1);
        return end < 0 ? field.mid(1) : field.mid(1, end - 1);
    }
    qsizetype end = 0;
    while (end < field.size() && field[end] != ' ' && field[end] != '\t' && field[end] != '\r')
        ++end;
    return field.left(end);
}

// The number after a TRACK keyword, or -1 when the field is no number.
int trackNumber(const QByteArray& rest)
{
    const QByteArray field = rest.trimmed();
    qsizetype end = 0;
    while (end < field.size() && field[end] != ' ' && field[end] != '\t' && field[end] != '\r')
        ++end;
    bool ok = false;
    const int number = field.left(end).toInt(&ok);
    return ok ? number : -1;
}

} // namespace

ImageCheck CheckDiscImage(const QString& path)
{
    QString sheet = withEnding(path, QStringLiteral("cue"), QStringLiteral("cue"));
    if (sheet.isEmpty())
        sheet = withEnding(path, QStringLiteral("bin"), QStringLiteral("cue"));
    if (sheet.isEmpty())
        return fault(ImageFault::NotCueSheet, path);
    const int fd = OpenRegularFile(sheet, O_RDONLY);
    if (fd < 0) {
        if (errno == EBUSY)
            return fault(ImageFault::Catalogue, sheet);
        if (errno == ENOENT || errno == ENOTDIR)
            return fault(ImageFault::Missing, sheet);
        return fault(errno == EINVAL ? ImageFault::NotRegular : ImageFault::Unreadable, sheet);
    }
    QFile file;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fault(ImageFault::Unreadable, sheet);
    }
    if (status.st_size > MaxSheetBytes)
        return fault(ImageFault::TooLarge, sheet);
    const QByteArray text = file.read(MaxSheetBytes + 1);
    if (text.size() > MaxSheetBytes)
        return fault(ImageFault::TooLarge, sheet);

    const QDir folder = QFileInfo(sheet).dir();
    int tracks = 0, files = 0;
    for (QByteArray line : text.split('\n')) {
        if (line.size() > MaxLineBytes)
            return fault(ImageFault::NotCueSheet, sheet);
        if (const qsizetype end = line.indexOf('\0'); end >= 0)
            line.truncate(end); // where libcdio's reader sees the line end
        const QByteArray trimmed = line.trimmed();
        qsizetype space = 0;
        while (space < trimmed.size() && trimmed[space] != ' ' && trimmed[space] != '\t' && trimmed[space] != '\r')
            ++space;
        const QByteArray keyword = trimmed.left(space).toUpper();
        if (keyword == "TRACK" && ++tracks > MaxTracks)
            return fault(ImageFault::TooManyTracks, sheet);
        // libcdio places each track in its table by its number less the first track's, counting
        // on the first one being 1; any other numbering lands outside the table.
        if (keyword == "TRACK" && trackNumber(trimmed.mid(space)) != tracks)
            return fault(ImageFault::TrackNumbers, sheet);
        if (keyword == "FILE" && ++files > MaxImageFiles)
            return fault(ImageFault::TooManyFiles, sheet);
        if (keyword == "FILE" || keyword == "CDTEXTFILE") {
            const QString named = folder.filePath(QFile::decodeName(namedFile(trimmed.mid(space))));
            if (const ImageFault problem = checkNamed(named); problem != ImageFault::None)
                return fault(problem, named);
        }
    }
    const QString bin = withEnding(sheet, QStringLiteral("cue"), QStringLiteral("bin"));
    if (const ImageFault problem = checkNamed(bin); problem != ImageFault::None)
        return fault(problem, bin);
    return {ImageFault::None, {}, sheet};
}

} // namespace cdaudio
