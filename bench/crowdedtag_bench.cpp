// Saving a changed title into a file whose version 2.2 tag holds 98,000 frames (a real tag holds
// tens), half of them of a kind TagLib keeps unread, through WriteId3Tag, beside TagLib's own save
// of the same change as version 2.3. Each save starts from a fresh copy of the file.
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mp3"));
    const QString path = dir.filePath(QStringLiteral("saved.mp3"));
    // A title, and a date TagLib keeps as an unknown frame, each a version 2.2 frame of two bytes.
    const QByteArray frames = QByteArray("TT2\0\0\x02\0a" "TDA\0\0\x02\0a", 16).repeated(FramePairs);
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("ID3\x02\0\0", 6) + synchsafe(quint32(frames.size())) + frames + SilentMp3Frames(500));
    file.close();
    const auto fresh = [&] {
        QFile::remove(path);
        QFile::copy(source, path);
    };

    const BestPair times = BestOfBothMs(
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
            mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3);
        });
    std::printf("WriteId3Tag into a version 2.2 tag of %d frames: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f\n",
                2 * FramePairs, times.first, times.second, times.ratio());
    return 0;
}
