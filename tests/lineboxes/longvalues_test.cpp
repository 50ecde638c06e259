// A name longer than a line box holds unless told otherwise (32,767 characters), as another
// program or the collection window's Import as CD stores one, stays whole in every window that
// shows it.
#include "mp3/frmcdrootmp3.h"
#include "platform/forms/handlers.h"
#include "tests/cddb/fixtures.h"
#include "tests/discentry_editors/editorfixture.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

QString longName(int size) { return QStringLiteral("Long name ").repeated(size / 10 + 1).left(size - 1) + u'.'; }

const QString kLong = longName(42003);

// By size first: two texts of 42,000 characters printed side by side tell nothing more.
void expectWhole(const QString& stored, const QString& value)
{
    EXPECT_EQ(stored.size(), value.size());
    EXPECT_TRUE(stored == value);
}

enum class Window { Album, Compilation, Collection };
// What else is changed before the save: the header's year (the first track's row, where the
// disc stands, is read back untouched), the second track's year, or the collection's folder.
enum class Change { Year, SecondTrackYear, Folder };

struct Case {
    const char* value;
    Window window;
    const char* store; // puts kLong in place
    const char* stored;
    Change change;
};

const char* const kFirstTrackTitle = "select trk.titel from CompactDiscs cds, Tracks trk "
                                     "where trk.id = cds.track_id and cds.trackno = 1";
const char* const kSecondTrackTitle = "select trk.titel from CompactDiscs cds, Tracks trk "
                                      "where trk.id = cds.track_id and cds.trackno = 2";

const Case kCases[] = {
    {"album title", Window::Album, "update CDTitels set titel = ?", "select titel from CDTitels", Change::Year},
    {"album artist", Window::Album, "update Artiesten set naam = ?",
     "select art.naam from CDTitels cdt, Artiesten art where art.id = cdt.artiest_id", Change::Year},
    {"album genre", Window::Album, "update CDTitels set genre = ?", "select genre from CDTitels", Change::Year},
    {"untouched first track's title", Window::Album, "update Tracks set titel = ? where titel = 'Song 1.1'",
     kFirstTrackTitle, Change::Year},
    {"edited track's title", Window::Album, "update Tracks set titel = ? where titel = 'Song 1.2'",
     kSecondTrackTitle, Change::SecondTrackYear},
    {"edited track's genre", Window::Album, "update Tracks set genre = ? where titel = 'Song 1.2'",
     "select trk.genre from CompactDiscs cds, Tracks trk where trk.id = cds.track_id and cds.trackno = 2",
     Change::SecondTrackYear},
    {"compilation title", Window::Compilation, "update CDTitels set titel = ?", "select titel from CDTitels",
     Change::Year},
    {"untouched first track's performer", Window::Compilation, "update Artiesten set naam = ? where naam = 'Artist 1'",
     "select art.naam from CompactDiscs cds, Tracks trk, Artiesten art "
     "where trk.id = cds.track_id and art.id = trk.artiest_id and cds.trackno = 1",
     Change::Year},
    {"edited track's title on a compilation", Window::Compilation,
     "update Tracks set titel = ? where titel = 'Song 1.2'", kSecondTrackTitle, Change::SecondTrackYear},
    {"collection name", Window::Collection, "update MP3Collections set album = ?",
     "select album from MP3Collections", Change::Folder},
};

} // namespace

class LongValueTest : public EditorTest {
protected:
    void TearDown() override
    {
        collection.reset();
        EditorTest::TearDown();
    }

    // The window of the case, showing its stored title, one disc of two tracks or a collection of
    // one file, with kLong in place.
    void openWith(const Case& c)
    {
        const QString music = folder() + QStringLiteral("/music");
        if (c.window == Window::Collection) {
            QDir().mkpath(music);
            WriteMp3(music + QStringLiteral("/a.mp3"), 4);
            exec(QStringLiteral("insert into MP3Collections (id, map, album) values (1, '%1', 'Name');"
                                "insert into MP3Files (id, volgnummer, filename, collectionid) values (1, 1, 'a.mp3', 1)")
                     .arg(music));
        } else {
            addTitle(1, c.window == Window::Album ? "E" : "V", QStringLiteral("Title"), 1, 2);
        }
        conn().Execute(QString::fromLatin1(c.store), {kLong});
        if (c.window != Window::Collection) {
            open(c.window == Window::Album, QStringLiteral("U"), 1);
            return;
        }
        collection = std::make_unique<frmCDRootMP3>();
        collection->setMode(QStringLiteral("U"));
        collection->setCollectionId(1);
        collection->show(); // which loads it
        ASSERT_TRUE(QTest::qWaitForWindowExposed(collection.get()));
    }

    // Types a new value into the other field and saves as the user does.
    void changeAndSave(const Case& c)
    {
        switch (c.change) {
        case Change::Year:
            editor->txtYear->setFocus();
            editor->txtYear->selectAll();
            QTest::keyClicks(editor->txtYear, QStringLiteral("1975"));
            editor->SaveAtUserRequest(); // Ctrl+S of the main window's menu
            break;
        case Change::SecondTrackYear:
            disk().setFocus();
            forms::DoEvents();
            disk().setFocusAtTrack(2);
            disk().setFocusAtItem(qint16(row(2).FieldCount()));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1975"));
            ASSERT_EQ(row(2).Hityear(), QStringLiteral("1975"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Change::Folder: {
            const QString other = folder() + QStringLiteral("/other");
            QDir().mkpath(other);
            // Pasted: typed letter by letter, each folder on the way would be asked about.
            QGuiApplication::clipboard()->setText(other);
            collection->txtFolder->selectAll();
            QTest::keySequence(collection->txtFolder, QKeySequence::Paste);
            ASSERT_EQ(collection->txtFolder->text(), other);
            ASSERT_TRUE(collection->cmdOK->isEnabled());
            QTest::mouseClick(collection->cmdOK, Qt::LeftButton);
            break;
        }
        }
    }

    QString stored(const Case& c) { return conn().Scalar(QString::fromLatin1(c.stored)).toString(); }

    // The next case starts from an empty catalogue.
    void forget()
    {
        delete editor.data();
        collection.reset();
        exec(QStringLiteral("delete from CompactDiscs; delete from Tracks; delete from CDTitels; delete from Artiesten;"
                            "delete from MP3Files; delete from MP3Collections"));
        Messages().shown.clear();
    }

    std::unique_ptr<frmCDRootMP3> collection;
};

TEST_F(LongValueTest, AnotherFieldsSaveKeepsALongValueWhole)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        openWith(c);
        changeAndSave(c);
        EXPECT_TRUE(Messages().shown.isEmpty()) << messages().join(u'\n').toStdString();
        expectWhole(stored(c), kLong);
        forget();
    }
}

TEST_F(LongValueTest, AnUntouchedEditorAsksNothing)
{
    for (const Case& c : kCases) {
        if (c.window == Window::Collection)
            continue; // it never asks
        SCOPED_TRACE(c.value);
        openWith(c);
        editor->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
        EXPECT_TRUE(Messages().shown.isEmpty()) << messages().join(u'\n').toStdString();
        expectWhole(stored(c), kLong);
        forget();
    }
}

TEST_F(LongValueTest, APasteLongerThanABoxHoldsIsStoredWhole)
{
    const QString pasted = longName(42004);
    QGuiApplication::clipboard()->setText(pasted);
    addTitle(1, "E", QStringLiteral("Title"), 1, 1);
    CdTitleEditor& e = open(true, QStringLiteral("U"), 1);
    e.txtTitel->setFocus();
    e.txtTitel->selectAll();
    QTest::keySequence(e.txtTitel, QKeySequence::Paste);
    disk().setFocus();
    forms::DoEvents();
    disk().setFocusAtTrack(1);
    disk().setFocusAtItem(1); // the title
    QWidget* box = QApplication::focusWidget();
    static_cast<QLineEdit*>(box)->selectAll();
    QTest::keySequence(box, QKeySequence::Paste);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Messages().shown.isEmpty()) << messages().join(u'\n').toStdString();
    for (const char* sql : {"select titel from CDTitels", kFirstTrackTitle}) {
        SCOPED_TRACE(sql);
        expectWhole(conn().Scalar(QString::fromLatin1(sql)).toString(), pasted);
    }
}
