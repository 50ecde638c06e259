// Tags another program wrote, holding the frames players and taggers add besides the fields
// (pictures, lyrics, user texts, ratings, chapters): the program has TagLib build only the frames
// of its fields, and reads and saves them as a TagLib that builds every frame would.
#include "platform/tags/id3tagobject.h"
#include "platform/tags/tagfieldtable.h"
#include "tests/cddb/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace cddb;

namespace {

// Runs mutagen (another program's tag writer) on the file at `path`: `script` is given `tag`, an
// empty tag of the file, and saves it itself. False where it fails.
bool mutagen(const QString& script, const QString& path)
{
    const QString prelude = QStringLiteral(R"(
from mutagen.id3 import (ID3, TIT2, TPE1, TALB, TRCK, TPOS, TDRC, TCON, TCOP, TPUB, COMM, UFID, APIC, USLT, SYLT, ETCO,
                         TXXX, WXXX, POPM, PCNT, PRIV, GEOB, TIPL, TKEY, CHAP, CTOC)
tag = ID3()
)");
    return RunMutagen(prelude + script, path).has_value();
}

// The frames as mutagen reads them, one "key repr" a line, but those of `left` (ids).
QStringList mutagenFrames(const QString& path, const QStringList& left)
{
    QStringList lines = MutagenFrames(path);
    lines.removeIf([&](const QString& line) { return left.contains(line.left(4)); });
    return lines;
}

// The fields as TagLib reads them where it builds every frame, through its own factory.
Id3TagObject readByTagLib(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    Id3TagObject fields;
    if (file.hasID3v2Tag())
        for (const TagFieldInfo& field : TagFieldTable)
            fields.*field.member = FieldOf(*file.ID3v2Tag(), field);
    return fields;
}

using OtherWriters = FilesTest;

} // namespace

TEST_F(OtherWriters, EveryFieldReadsAndSavesAsWhereTagLibBuildsEveryFrame)
{
    if (!MutagenInstalled())
        return;
    // The fields, and the frames of every kind players and taggers add, one after the other.
    const QString frames = QStringLiteral(R"(
tag.add(TIT2(encoding=1, text=['Ωmega', 'second']))
tag.add(TPE1(encoding=3, text='Band'))
tag.add(TALB(encoding=0, text='Album'))
tag.add(TRCK(encoding=0, text='3/12'))
tag.add(TPOS(encoding=0, text='1/2'))
tag.add(TDRC(encoding=0, text='1999-03-05'))
tag.add(TCON(encoding=0, text=['(17)Rock', '31', 'Rock', 'Own']))
tag.add(TCOP(encoding=0, text='Holder'))
tag.add(TPUB(encoding=1, text='Label'))
tag.add(COMM(encoding=1, lang='nld', desc='', text='A note'))
tag.add(COMM(encoding=0, lang='eng', desc='iTunNORM', text=' 0000 0001'))
tag.add(UFID(owner='songvault-cddb', data=b'rock/1f02e004/3'))
tag.add(UFID(owner='http://musicbrainz.org', data=b'0123'))
tag.add(APIC(encoding=0, mime='image/png', type=3, desc='cover', data=b'\x89PNG' + bytes(3000)))
tag.add(USLT(encoding=1, lang='eng', desc='', text='la la\nla'))
tag.add(SYLT(encoding=1, lang='eng', format=2, type=1, desc='', text=[('one', 10), ('two', 20)]))
tag.add(ETCO(format=2, events=[(3, 100), (4, 200)]))
tag.add(TXXX(encoding=1, desc='REPLAYGAIN_TRACK_GAIN', text=['-6.5 dB']))
tag.add(WXXX(encoding=0, desc='home', url='http://example.org'))
tag.add(POPM(email='user@example.org', rating=196, count=7))
tag.add(PCNT(count=12))
tag.add(PRIV(owner='WM/MediaClassPrimaryID', data=bytes(16)))
tag.add(GEOB(encoding=0, mime='text/plain', filename='a.txt', desc='notes', data=b'abc'))
tag.add(TIPL(encoding=0, people=[['producer', 'Someone']]))
tag.add(TKEY(encoding=0, text='Am'))
tag.add(CHAP(element_id='c1', start_time=0, end_time=1000, sub_frames=[TIT2(encoding=0, text='Part')]))
tag.add(CTOC(element_id='toc', flags=3, child_element_ids=['c1'], sub_frames=[]))
)");
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const QString path = write(QStringLiteral("other%1.mp3").arg(version), Mp3Frames(20));
        ASSERT_TRUE(mutagen(frames + QStringLiteral("tag.save(path, v2_version=%1)\n").arg(version), path));
        const Id3TagObject read = [&] {
            Id3TagObject t;
            t.LoadFromFile(path, 1);
            return t;
        }();
        EXPECT_EQ(read, readByTagLib(path));
        // Version 2.3 has no list of texts: mutagen joins them with a slash.
        EXPECT_EQ(read.Title, version == 3 ? QStringLiteral("Ωmega/second") : QStringLiteral("Ωmega second"));
        EXPECT_EQ(read.ID, QStringLiteral("rock/1f02e004/3"));
        EXPECT_EQ(read.Comments, QStringLiteral("A note"));

        // A save of the title and the genre leaves every other frame as another reader reads it.
        const QStringList others = mutagenFrames(path, {QStringLiteral("TIT2"), QStringLiteral("TCON")});
        Id3TagObject wanted = read;
        wanted.Title = QStringLiteral("New title");
        wanted.Genre = QStringLiteral("Pop");
        WriteId3Tag(wanted, path, read);
        Id3TagObject after;
        after.LoadFromFile(path, 1);
        EXPECT_EQ(after, wanted);
        EXPECT_EQ(after, readByTagLib(path));
        EXPECT_EQ(mutagenFrames(path, {QStringLiteral("TIT2"), QStringLiteral("TCON")}), others);
    }
}
