// Saving a changed title into a version 2.2 tag that holds frames version 2.3 cannot carry, which
// WriteId3Tag refuses, naming each of them once with how many there are (UncarriedFrames,
// version22.cpp), beside bare TagLib's parse of the same file. The tag holds one id many times
// (years) or many ids once (ids TagLib does not know), 1,600 and 25,600 of them: the two ratios of
// each stay alike where the names cost what the frames cost, as TagLib's parse does. A walk for each
// frame of the ids read (a count in a list) or of those named so far (a lookup in one) made the
// larger ratio 6 to 12 times the smaller.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/cddb/cddberror.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

QByteArray frame22(const QByteArray& id, const QByteArray& data)
{
    const int size = int(data.size());
    return id + char(size >> 16) + char(size >> 8) + char(size) + data;
}

// A version 2.2 tag of a title and `more`, with a little padding.
QByteArray version22Tag(const QByteArray& more)
{
    const QByteArray frames = frame22("TT2", QByteArray("\0Old title", 10)) + more + QByteArray(100, '\0');
    const int size = int(frames.size());
    return QByteArray("ID3\x02\0\0", 6) + char((size >> 21) & 0x7f) + char((size >> 14) & 0x7f)
           + char((size >> 7) & 0x7f) + char(size & 0x7f) + frames;
}

// The `i`th of 29,808 three-letter ids, none of which TagLib knows.
QByteArray ownId(int i)
{
    const char first[] = "0123456789ADFHJKNOQVXYZ"; // no id TagLib knows begins so
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const char id[] = {first[i / 1296], digits[i / 36 % 36], digits[i % 36]};
    return QByteArray(id, 3);
}

// The detail of the save's refusal: the names of the frames version 2.3 cannot carry.
QString refusedSave(const QString& path)
{
    cddb::Id3TagObject wanted;
    wanted.Title = QStringLiteral("New");
    try {
        cddb::WriteId3Tag(wanted, path, cddb::Id3TagObject());
    } catch (const cddb::CddbError& e) {
        if (e.number() == cddb::UnconvertibleTagError)
            return e.detail();
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    }
    std::fprintf(stderr, "the save of %s was not refused as unconvertible\n", qPrintable(path));
    std::exit(1);
}

unsigned bareParse(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    return file.hasID3v2Tag() ? file.ID3v2Tag()->frameList().size() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QList<std::pair<const char*, std::function<QByteArray(int)>>> kinds{
        {"years", [](int) { return frame22("TYE", QByteArray("\0" "1999", 5)); }},
        {"ids of their own", [](int i) { return frame22(ownId(i), QByteArray("\0private", 8)); }},
    };
    for (const auto& [kind, frame] : kinds) {
        for (int count : {1600, 25600}) {
            QByteArray more;
            for (int i = 0; i < count; ++i)
                more += frame(i);
            const QString path = dir.filePath(QStringLiteral("v22 %1.mp3").arg(count));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(version22Tag(more) + SilentMp3Frames(500));
            file.close();
            QString named;
            unsigned parsed = 0;
            const BestPair times = BestOfBothMs(5, [&] { named = refusedSave(path); }, [&] { parsed = bareParse(path); });
            std::printf("WriteId3Tag refusing a version 2.2 tag of %d %s: layer %.1f ms, bare TagLib %.1f ms, "
                        "ratio %.2f (named %s..., %u frames parsed)\n",
                        count, kind, times.first, times.second, times.ratio(), qPrintable(named.left(16)), parsed);
        }
    }
    return 0;
}
