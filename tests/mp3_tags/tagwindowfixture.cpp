/*
 * Provides the shared set-up for the tag window tests. Each test gets the catalogue from
 * CatalogueTest and English texts. Environment variables point the settings and CDDB at a
 * temporary folder and the fake server. A user store and a dialog runner both work on this
 * fixture's fields. SetUp installs these hooks and resets the saved and chosen flags. TearDown
 * removes the hooks again and deletes every loaded window, so nothing outlives its test. Helpers
 * write small MP3 files with or without a tag and read tags back, and free functions give the
 * recorded message texts and a canned CDDB read answer.
 */
#include "tests/mp3_tags/tagwindowfixture.h"

#include "mp3/chosenmatch.h"
#include "mp3/mp3state.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/dialogrunner.h"
#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/cddbsetup.h"
#include "shell/uitext.h"
#include "tests/cddb/fixtures.h"

#include <QFile>
#include <QTimer>

QStringList ShownTexts()
{
    // Only the texts, in the order they were shown, so tests can compare whole sequences.
    QStringList texts;
    for (const dialogs::Message& m : Messages().shown)
        texts << m.text;
    return texts;
}

QByteArray HomogenicEntry()
{
    // Four track offsets and four titles, so three files never fit this disc. The entry is sent as
    // UTF-8, titles outside Latin-1 included.
    return QStringLiteral("210 rock 1f02e004 CD database entry follows (until terminating `.')\r\n"
                          "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t11563\r\n#\t25174\r\n#\t45863\r\n"
                          "#\r\n# Disc length: 738 seconds\r\n#\r\n# Revision: 2\r\n# Submitted via: other 1.0\r\n#\r\n"
                          "DISCID=1f02e004\r\nDTITLE=The Björk Band / Homogenic\r\nDYEAR=1997\r\nDGENRE=Electronic\r\n"
                          "TTITLE0=Hunter\r\nTTITLE1=Jóga\r\nTTITLE2=Ωmega ✓\r\nTTITLE3=明日\r\n"
                          "EXTD=Ext\r\nEXTT0=\r\nEXTT1=\r\nEXTT2=\r\nEXTT3=\r\nPLAYORDER=\r\n.\r\n")
        .toUtf8();
}

void TagWindowTest::SetUp()
{
    CatalogueTest::SetUp();
    SetLanguageCode(LanguageEnglish);
    // Settings go to the temporary folder and CDDB to the fake server; TearDown unsets both
    // variables.
    qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
    qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8());
    // The shell installs its settings-backed user store once, on its first set-up; the test's
    // own store replaces it from then on.
    static bool shellStoreInstalled = false;
    if (!shellStoreInstalled) {
        // A throwaway control that exists only to run the shell's client set-up once.
        cddb::CDDBControl first;
        SetUpCddbClient(first, nullptr, CddbClientKind::WithLanguage);
        shellStoreInstalled = true;
    }
    user.EmailAddress = QStringLiteral("jan@example.nl");
    // The store reads and writes the fixture's user field, so a test sees whatever the component
    // saves.
    cddb::InstallUserInfoStore({[this] { return user; }, [this](const cddb::UserInfo& u) { user = u; }});
    // Every dialog run through the runner is counted; without runDialog it is rejected, which is
    // how tests cancel a choice.
    cddb::InstallDialogRunner([this](QDialog& dialog) {
        ++dialogsShown;
        return runDialog ? runDialog(dialog) : int(QDialog::Rejected);
    });
    // These flags are global, so each test starts them at false.
    TagsSaved() = false;
    MatchChosen() = false;
}

void TagWindowTest::TearDown()
{
    // Pending events are handled first, while the hooks are still installed.
    forms::DoEvents();
    cddb::InstallDialogRunner({});
    cddb::InstallUserInfoStore({});
    // Every window still loaded is deleted, including those a test opened and left open.
    for (QWidget* window : forms::LoadedWindows())
        delete window;
    // Events posted by those deletions run before the environment and the catalogue go.
    forms::DoEvents();
    qunsetenv("SONGVAULT_CDDB_URL");
    qunsetenv("SONGVAULT_SETTINGS_DIR");
    CatalogueTest::TearDown();
}

QString TagWindowTest::mp3(const QString& name, const cddb::Id3TagObject& tag)
{
    const QString path = WriteMp3(files.filePath(name), 20);
    // An empty tag writes nothing, so the file keeps only what WriteMp3 wrote.
    if (!(tag == cddb::Id3TagObject()))
        cddb::WriteId3Tag(tag, path);
    return path;
}

QString TagWindowTest::unreadableMp3(const QString& name)
{
    const QByteArray frame("TIT2\0\0\0\x0a\0\0\0Old title", 20);
    const QByteArray extended("\0\0\0\x06\0\0\0\0\0\0", 10);
    // The tag's size byte after the nine header bytes is the length of what follows: the 10
    // extended-header bytes plus the 20 frame bytes, 30 in all.
    const QByteArray tag = QByteArray("ID3\x03\x00\x40\x00\x00\x00", 9) + char(extended.size() + frame.size())
                           + extended + frame;
    const QString path = files.filePath(name);
    QFile file(path);
    // The tag is written byte by byte, not through the tag classes, so the reader meets it exactly
    // as built here.
    file.open(QIODevice::WriteOnly);
    file.write(tag + Mp3Frames(20));
    return path;
}

// Reads the tag back through the same Id3TagObject class that saving uses, so tests compare what
// was actually written.
cddb::Id3TagObject TagWindowTest::tagOf(const QString& path)
{
    cddb::Id3TagObject tag;
    tag.LoadFromFile(path, 1);
    return tag;
}

cddb::Id3TagObject TagWindowTest::fullTag(const QString& prefix)
{
    cddb::Id3TagObject t;
    t.Album = prefix + QStringLiteral(" album");
    t.LeadArtist = prefix + QStringLiteral(" artist");
    t.Title = prefix + QStringLiteral(" title");
    t.TrackPosition = QStringLiteral("1");
    t.PartOfSet = QStringLiteral("1/1");
    t.TrackYear = QStringLiteral("1999");
    t.Genre = QStringLiteral("Pop");
    t.CopyrightHolder = prefix + QStringLiteral(" copyright");
    t.Label = prefix + QStringLiteral(" label");
    t.Comments = prefix + QStringLiteral(" comments");
    // Only the prefix's first letter goes into the id, so "A" gives "misc/0000000A/1".
    t.ID = QStringLiteral("misc/0000000") + prefix.left(1) + QStringLiteral("/1");
    return t;
}

void TagWindowTest::addCatalogue()
{
    // Besides titles 40 and 41, title 42 is a one-track album by a second artist whose only track
    // is also track 2 of compilation 41.
    exec("insert into Artiesten (id, naam) values (1, 'David Bowie');"
         "insert into Artiesten (id, naam) values (2, 'Brian Eno');"
         "insert into Artiesten (id, naam) values (3, 'Spice Girls');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (40, 'Heroes', 1, 'E');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (41, 'Hits of ''98', NULL, 'V');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (42, 'Another Green World', 2, 'E');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 1, 'Beauty and the Beast', 'Rock', '1977');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (2, 1, 'Joe the Lion', 'Rock', '1977');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (3, 1, 'Heroes', 'Rock', '1977');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (4, 1, 'Sons of the Silent Age', 'Rock', '1977');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (5, 1, 'Blackout', NULL, NULL);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (6, 3, 'Stop', 'Pop', '1998');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (7, 2, 'St. Elmo''s Fire', 'Ambient', '1975');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 40, 1, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 40, 1, 2, 2);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3, 40, 2, 1, 3);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (4, 40, 2, 2, 4);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (5, 40, 2, 3, 5);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (6, 41, 1, 1, 6);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (7, 41, 1, 2, 7);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (8, 42, 1, 1, 7)");
}
