// Reading the eleven tag fields of 5,000 MP3 files through Id3TagObject, beside bare TagLib
// reading the same frames.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/uniquefileidentifierframe.h>

namespace {

constexpr int FileCount = 5000;

// Returns the summed lengths of eleven values read with bare TagLib, matching the layer's eleven
// fields: eight text frames by id, the genre and comment through the tag's getters, and the
// identifiers of UFID frames whose owner is cddb::UniqueFileIdOwner.
size_t bareRead(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The second argument, false, leaves the audio properties unread, so only the tag is parsed.
    TagLib::MPEG::File file(name.constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    // A file without an ID3v2 tag counts as zero characters.
    if (!tag)
        return 0;
    size_t total = 0;
    const auto& frames = tag->frameListMap();
    for (const char* id : {"TALB", "TPE1", "TIT2", "TRCK", "TPOS", "TDRC", "TCOP", "TPUB"}) {
        const auto it = frames.find(id);
        // Only the first frame of each id is counted; an id with an empty list adds nothing.
        if (it != frames.end() && !it->second.isEmpty())
            total += it->second.front()->toString().size();
    }
    total += tag->genre().size() + tag->comment().size();
    const auto ufid = frames.find("UFID");
    // Each UFID frame is cast from the base frame type; frames of other owners add nothing.
    if (ufid != frames.end())
        for (TagLib::ID3v2::Frame* frame : ufid->second)
            if (auto* id = dynamic_cast<TagLib::ID3v2::UniqueFileIdentifierFrame*>(frame); id && id->owner() == cddb::UniqueFileIdOwner)
                total += id->identifier().size();
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList paths;
    // One short run of silent audio is shared by all files; WriteId3Tag then adds each file's tag.
    const QByteArray audio = SilentMp3Frames(5);
    for (int i = 0; i < FileCount; ++i) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("track%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(audio);
        file.close();
        cddb::Id3TagObject tag;
        tag.Album = QStringLiteral("Album %1").arg(i / 12);
        // Every third file, where i % 3 is zero, gets a non-Latin artist, as i = 3 gives Ωmega
        // Ensemble 3; the rest share 400 artist names.
        tag.LeadArtist = i % 3 ? QStringLiteral("Artist %1").arg(i % 400) : QStringLiteral("Ωmega Ensemble %1").arg(i);
        tag.Title = QStringLiteral("Title of track %1 — ✓").arg(i);
        tag.TrackPosition = QString::number(i % 12 + 1);
        tag.PartOfSet = QStringLiteral("1/1");
        tag.TrackYear = QString::number(1960 + i % 60);
        tag.Genre = QStringLiteral("Rock");
        tag.CopyrightHolder = QStringLiteral("© Label %1").arg(i % 30);
        tag.Label = QStringLiteral("Label %1").arg(i % 30);
        tag.Comments = QStringLiteral("Comment %1").arg(i);
        // Twelve tracks share an album and an identifier stem: i = 25 gives rock/1f02e002/2.
        tag.ID = QStringLiteral("rock/%1/%2").arg(0x1f02e000 + i / 12, 8, 16, QLatin1Char('0')).arg(i % 12 + 1);
        cddb::WriteId3Tag(tag, path);
        paths << path;
    }

    // Turn about, so that a change in the machine's load meets both alike.
    size_t layerChars = 0, bareChars = 0;
    const BestPair times = BestOfBothMs(
        7,
        [&] {
            // Reset on every run, so the printed total covers one pass over the files, as the bare
            // side's does.
            layerChars = 0;
            for (const QString& path : paths) {
                cddb::Id3TagObject tag;
                tag.LoadFromFile(path, 1);
                for (const QString* field : {&tag.Album, &tag.LeadArtist, &tag.Title, &tag.TrackPosition, &tag.PartOfSet,
                                             &tag.TrackYear, &tag.Genre, &tag.CopyrightHolder, &tag.Label, &tag.Comments, &tag.ID})
                    layerChars += size_t(field->size());
            }
        },
        [&] {
            bareChars = 0;
            for (const QString& path : paths)
                bareChars += bareRead(path);
        });
    std::printf("Id3TagObject::LoadFromFile x%d: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f (fields %zu/%zu chars)\n",
                FileCount, times.first, times.second, times.ratio(), layerChars, bareChars);
    return 0;
}
