// The disc of a folder of 15 tagged MP3 files, as the lookup by file makes it (each file's tag
// through Id3TagObject, its playing time on its audio alone), beside bare TagLib reading the same
// files whole for their playing time and track number.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/cddb/folderdisc.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

constexpr int TrackCount = 15;
constexpr int Runs = 200;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < TrackCount; ++i) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("%1 track.mp3").arg(i + 1, 2, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(SilentMp3Frames(2000 + 300 * i)); // about a minute each
        file.close();
        cddb::Id3TagObject tag;
        tag.Album = QStringLiteral("Album");
        tag.LeadArtist = QStringLiteral("Artist");
        tag.Title = QStringLiteral("Title of track %1").arg(i + 1);
        tag.TrackPosition = QStringLiteral("%1/%2").arg(i + 1).arg(TrackCount);
        cddb::WriteId3Tag(tag, path);
        paths << path;
    }

    // Turn about, so that a change in the machine's load meets both alike.
    qint64 layerFrames = 0, bareMs = 0;
    const BestPair times = BestOfBothMs(
        7,
        [&] {
            for (int run = 0; run < Runs; ++run) {
                const std::optional<cddb::FolderDisc> disc = cddb::FolderDiscOf(paths.first());
                layerFrames = disc ? disc->toc.leadOut : -1;
            }
        },
        [&] {
            for (int run = 0; run < Runs; ++run) {
                bareMs = 0;
                for (const QString& path : paths) {
                    const QByteArray name = QFile::encodeName(path);
                    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Average);
                    const auto& frames = file.ID3v2Tag()->frameListMap();
                    const auto track = frames.find("TRCK");
                    if (file.audioProperties() && track != frames.end() && !track->second.isEmpty())
                        bareMs += file.audioProperties()->lengthInMilliseconds();
                }
            }
        });
    std::printf("FolderDiscOf, a folder of %d tracks x%d: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f "
                "(lead-out %lld frames, %lld ms played)\n",
                TrackCount, Runs, times.first, times.second, times.ratio(), layerFrames, bareMs);
    return 0;
}
