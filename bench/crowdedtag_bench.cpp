// Saving a changed title into files whose tags hold far more frames than a real tag (which holds
// tens), through WriteId3Tag, beside TagLib's own save of the same change; each save starts from a
// fresh copy of the file. A version 2.2 tag of 98,000 frames, half of them of a kind TagLib keeps
// unread, saved as version 2.3. Version 2.3 tags of 25,000 and 100,000 frames, half of them titles,
// all of which the save replaces: the two ratios stay alike where the save's time grows with the
// frames as TagLib's does.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

constexpr int FramePairs = 49000;

QByteArray synchsafe(quint32 n)
{
    return QByteArray(1, char((n >> 21) & 0x7f)) + char((n >> 14) & 0x7f) + char((n >> 7) & 0x7f) + char(n & 0x7f);
}

void writeFile(const QString& path, char version, const QByteArray& frames)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("ID3", 3) + version + QByteArray(2, '\0') + synchsafe(quint32(frames.size())) + frames
               + SilentMp3Frames(500));
}

// The best of three saves of a new title into fresh copies of `source`, by the layer and by TagLib
// (which writes a tag of `version`).
BestPair saveTimes(const QString& source, const QString& path, TagLib::ID3v2::Version version)
{
    const auto fresh = [&] {
        QFile::remove(path);
        QFile::copy(source, path);
    };
    return BestOfBothMs(
        3,
        [&] {
            fresh();
            cddb::Id3TagObject tag;
            tag.Title = QStringLiteral("New");
            cddb::WriteId3Tag(tag, path, cddb::Id3TagObject());
        },
        [&] {
            fresh();
            TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
            mp3.ID3v2Tag(true)->setTitle("New");
            mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version);
        });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mp3"));
    const QString path = dir.filePath(QStringLiteral("saved.mp3"));

    // A title, and a date TagLib keeps as an unknown frame, each a version 2.2 frame of two bytes.
    writeFile(source, '\x02', QByteArray("TT2\0\0\x02\0a" "TDA\0\0\x02\0a", 16).repeated(FramePairs));
    const BestPair times = saveTimes(source, path, TagLib::ID3v2::v3);
    std::printf("WriteId3Tag into a version 2.2 tag of %d frames: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f\n",
                2 * FramePairs, times.first, times.second, times.ratio());

    // A title and a band member, each a version 2.3 frame of a short text.
    const QByteArray pair = QByteArray("TIT2\0\0\0\x06\0\0\0Title" "TPE2\0\0\0\x05\0\0\0Band", 31);
    for (int frames : {25000, 100000}) {
        writeFile(source, '\x03', pair.repeated(frames / 2));
        const BestPair crowded = saveTimes(source, path, TagLib::ID3v2::v3);
        std::printf("WriteId3Tag into a version 2.3 tag of %d frames, half of them titles: layer %.1f ms, bare TagLib "
                    "%.1f ms, ratio %.2f\n", frames, crowded.first, crowded.second, crowded.ratio());
    }
    return 0;
}
