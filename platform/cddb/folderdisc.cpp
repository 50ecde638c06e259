#include "platform/cddb/folderdisc.h"

#include "platform/cddb/cddberror.h"
#include "platform/files/regularfile.h"
#include "platform/tags/framefactory.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>
#include <taglib/textidentificationframe.h>

namespace cddb {

namespace {

constexpr int MaxTracks = 99;
constexpr int LeadIn = 150;

struct TrackFile {
    QString path;
    int position = 0; // from the tag's track number ("3" or "3/12"); 0 when it has none
    int frames = 0;
};

TrackFile readTrackFile(const QString& path)
{
    TrackFile track{path};
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        Raise(InvalidFileError,
              QStringLiteral("The playing time of %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    TagLib::FileStream stream(fd, true); // closes the descriptor
    TagLib::MPEG::File file(&stream, TagFrameFactory::instance(), true, TagLib::AudioProperties::Average);
    const int ms = file.isValid() && file.audioProperties() ? file.audioProperties()->lengthInMilliseconds() : 0;
    if (ms <= 0)
        Raise(InvalidFileError,
              QStringLiteral("The playing time of %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    track.frames = int(std::lround(ms * 75.0 / 1000.0));
    if (file.hasID3v2Tag()) {
        const auto& frames = file.ID3v2Tag()->frameListMap();
        const auto it = frames.find("TRCK");
        if (it != frames.end() && !it->second.isEmpty()) {
            const QString text = QString::fromStdWString(it->second.front()->toString().toWString());
            bool ok = false;
            const int n = text.section(u'/', 0, 0).trimmed().toInt(&ok);
            track.position = ok && n > 0 ? n : 0;
        }
    }
    return track;
}

} // namespace

std::optional<FolderDisc> FolderDiscOf(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::NoSort);
    QList<TrackFile> tracks;
    for (const QFileInfo& entry : entries)
        if (entry.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0
            && IsFreeRegularFile(entry.absoluteFilePath())) {
            if (tracks.size() == MaxTracks)
                return std::nullopt;
            tracks << readTrackFile(entry.absoluteFilePath());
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
