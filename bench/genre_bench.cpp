// Reading a file whose tag holds one genre frame of 10,000 and of 80,000 different genres through
// Id3TagObject, beside bare TagLib's parse of the same tag with the frame's texts joined: the two
// ratios stay alike where the read's time grows with the frame as TagLib's parse does.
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

QByteArray synchsafe(quint32 n)
{
    return QByteArray(1, char((n >> 21) & 0x7f)) + char((n >> 14) & 0x7f) + char((n >> 7) & 0x7f) + char(n & 0x7f);
}

// A version 2.4 tag of one genre frame of `count` different four-letter Latin-1 texts.
QByteArray genreTag(int count)
{
    QByteArray body(1, '\0');
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += '\0';
        for (int n = i, letter = 0; letter < 4; n /= 26, ++letter)
            body += char('a' + n % 26);
    }
    const QByteArray frame = QByteArray("TCON", 4) + synchsafe(quint32(body.size())) + QByteArray(2, '\0') + body;
    return QByteArray("ID3\x04\0\0", 6) + synchsafe(quint32(frame.size())) + frame;
}

size_t bareRead(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (!tag)
        return 0;
    const auto it = tag->frameListMap().find("TCON");
    return it == tag->frameListMap().end() ? 0 : it->second.front()->toString().size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    for (int genres : {10000, 80000}) {
        const QString path = dir.filePath(QStringLiteral("genres%1.mp3").arg(genres));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(genreTag(genres) + SilentMp3Frames(500));
        file.close();
        qsizetype layerChars = 0;
        size_t bareChars = 0;
        const BestPair times = BestOfBothMs(
            3,
            [&] {
                cddb::Id3TagObject tag;
                tag.LoadFromFile(path, 1);
                layerChars = tag.Genre.size();
            },
            [&] { bareChars = bareRead(path); });
        std::printf("LoadFromFile of a genre frame of %d genres: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f "
                    "(genre %lld/%zu chars)\n",
                    genres, times.first, times.second, times.ratio(), static_cast<long long>(layerChars), bareChars);
    }
    return 0;
}
