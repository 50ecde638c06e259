#include "platform/cddb/folderdisc.h"

#include "platform/cddb/cddberror.h"
#include "platform/cddb/playingtime.h"
#include "platform/files/regularfile.h"
#include "platform/tags/id3tagobject.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace cddb {

namespace {

constexpr int MaxTracks = 99;
constexpr int LeadIn = 150;

struct TrackFile {
    QString path;
    int position = 0; // from the tag's track number ("3" or "3/12"); 0 when it has none
    int frames = 0;
};

// None for a file that is not one of the disc's: one the door to files refuses for what it is (a
// file of the open catalogue, not a regular file, gone since the folder was listed). One it cannot
// open for another reason (no permission, a read error) is one of the disc's all the same: without
// it the disc would be a track short, with another disc id, so it is said.
std::optional<TrackFile> readTrackFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0 && (errno == EBUSY || errno == EINVAL || errno == ENOENT))
        return std::nullopt;
    const auto closed = qScopeGuard([fd] {
        if (fd >= 0)
            ::close(fd);
    });
    // The tag through the read every tag goes through, which refuses one no real tag is like before
    // TagLib parses it, and says why a file it cannot open cannot be read.
    Id3TagObject tag;
    try {
        tag.LoadFromFile(path, 1);
    } catch (const CddbError& e) {
        // Raised naming this file, which need not be the one the lookup was asked about.
        Raise(InvalidFileError, e.description());
    }
    const int ms = fd < 0 ? 0 : PlayingTimeMs(fd);
    if (ms <= 0)
        Raise(InvalidFileError, QStringLiteral("The playing time of %1 cannot be read.").arg(shown));
    TrackFile track{path};
    track.frames = int(std::lround(ms * 75.0 / 1000.0));
    bool ok = false;
    const int n = tag.TrackPosition.section(u'/', 0, 0).trimmed().toInt(&ok);
    track.position = ok && n > 0 ? n : 0;
    return track;
}

} // namespace

std::optional<FolderDisc> FolderDiscOf(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::NoSort);
    QList<TrackFile> tracks;
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<TrackFile> track = readTrackFile(entry.absoluteFilePath());
        if (!track)
            continue;
        if (tracks.size() == MaxTracks)
            return std::nullopt;
        tracks << *track;
    }

    QList<int> positions;
    for (const TrackFile& t : tracks)
        positions << t.position;
    std::sort(positions.begin(), positions.end());
    const bool byTag = !positions.isEmpty() && positions.first() > 0
                       && std::adjacent_find(positions.begin(), positions.end()) == positions.end();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(tracks.begin(), tracks.end(), [&](const TrackFile& a, const TrackFile& b) {
        if (byTag)
            return a.position < b.position;
        return collator.compare(QFileInfo(a.path).fileName(), QFileInfo(b.path).fileName()) < 0;
    });

    FolderDisc disc;
    int start = LeadIn;
    const QString self = info.absoluteFilePath();
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        disc.toc.offsets << start;
        start += tracks[i].frames;
        if (tracks[i].path == self)
            disc.trackNumber = int(i + 1);
    }
    disc.toc.leadOut = start;
    if (disc.trackNumber == 0 || !IsValidToc(disc.toc))
        return std::nullopt;
    return disc;
}

} // namespace cddb
