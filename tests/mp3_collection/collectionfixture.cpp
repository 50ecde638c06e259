/*
 * Fixture for the MP3 collection tests on top of the catalogue fixture: it gives each test its own
 * settings and music folders, writes tagged MP3 files, stores collection rows in the catalogue and
 * opens a frmCDRootMP3 window on them. The listing helpers read and set the window's list. SetUp
 * swaps the settings directory after the base SetUp and TearDown puts it back, releasing the
 * window before the base teardown.
 */
#include "tests/mp3_collection/collectionfixture.h"

#include "listview/rowscopectl.h"
#include "mp3/frmcdrootmp3.h"
#include "platform/tags/id3tagobject.h"
#include "shell/clsregistry.h"
#include "shell/settings.h"
#include "tests/cddb/fixtures.h"

#include <QFileInfo>

void CollectionTest::SetUp()
{
    CatalogueTest::SetUp();
    // Kept so TearDown can restore the settings directory that was in force before the test.
    oldSettingsDir_ = qgetenv("SONGVAULT_SETTINGS_DIR");
    qputenv("SONGVAULT_SETTINGS_DIR", (folder() + QStringLiteral("/settings")).toUtf8());
    QDir().mkpath(folder() + QStringLiteral("/settings"));
    clsRegistry().CreateKey(SettingsKey);
    QDir().mkpath(music());
}

void CollectionTest::TearDown()
{
    // The window is destroyed first, ahead of the base fixture's teardown.
    window_.reset();
    qputenv("SONGVAULT_SETTINGS_DIR", oldSettingsDir_);
    CatalogueTest::TearDown();
}

QString CollectionTest::mp3(const QString& relativeName, const Tags& tags)
{
    const QString path = music() + QLatin1Char('/') + relativeName;
    QDir().mkpath(QFileInfo(path).path());
    WriteMp3(path, 4);
    cddb::Id3TagObject tag;
    tag.LeadArtist = tags.artist;
    tag.Title = tags.title;
    tag.TrackPosition = tags.track;
    tag.PartOfSet = tags.partOfSet;
    tag.Album = tags.album;
    tag.TrackYear = tags.year;
    tag.Genre = tags.genre;
    // The tag is written after the file exists, so every created file carries the given tags.
    cddb::WriteId3Tag(tag, path);
    return path;
}

int CollectionTest::storeCollection(const QString& map, const QString& album, const QStringList& files)
{
    // The next id is one past the highest, and 1 on an empty table: with ids 1 and 2 stored, the
    // new collection gets 3.
    const int id = int(conn().Scalar(QStringLiteral("select coalesce(max(id), 0) + 1 from MP3Collections")).toInt());
    conn().Execute(QStringLiteral("insert into MP3Collections(id, map, album) values (?, ?, ?)"), {id, map, album});
    // Track numbers count from 1 in list order, and each file row takes its own next id inside the
    // insert.
    for (int i = 0; i < files.size(); ++i)
        conn().Execute(QStringLiteral("insert into MP3Files(id, volgnummer, filename, collectionid) values "
                                      "((select coalesce(max(id), 0) + 1 from MP3Files), ?, ?, ?)"),
                       {i + 1, files[i], id});
    return id;
}

frmCDRootMP3* CollectionTest::open(qint64 collectionId)
{
    auto* window = new frmCDRootMP3;
    window_.reset(window);
    // A nonzero id opens the window in "U" mode on that collection, and zero opens it in "I" mode.
    window->setMode(collectionId ? QStringLiteral("U") : QStringLiteral("I"));
    window->setCollectionId(collectionId);
    window->Form_Load();
    return window;
}

QStringList CollectionTest::listed(frmCDRootMP3* window)
{
    QStringList names;
    auto& items = window->TheMP3Collection->ListItems();
    // List items count from 1, and the names are read from SubItems(1).
    for (int i = 1; i <= items.Count(); ++i)
        names << items.Item(i)->SubItems(1);
    return names;
}

QStringList CollectionTest::selected(frmCDRootMP3* window)
{
    QStringList names;
    auto& items = window->TheMP3Collection->ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        if (items.Item(i)->Selected())
            names << items.Item(i)->SubItems(1);
    return names;
}

void CollectionTest::select(frmCDRootMP3* window, const QList<int>& rows)
{
    auto& items = window->TheMP3Collection->ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        items.Item(i)->SetSelected(rows.contains(i));
    if (!rows.isEmpty())
        window->TheMP3Collection->SetSelectedItem(items.Item(rows.first()));
    // The marks are set again after the current item changes, so the final selection is exactly
    // the given rows.
    for (int i = 1; i <= items.Count(); ++i)
        items.Item(i)->SetSelected(rows.contains(i));
}
