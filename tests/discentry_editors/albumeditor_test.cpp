/*
 * Drives the album editor frmCDRootE through the shared EditorTest fixture. open() gives the
 * editor for an album flag, a mode ("I" or "U") and a title id; addTitle() seeds a stored title;
 * the tests read back through titleRow(), count(), placements and the recorded messages. They
 * cover loading, the rule that artist and title are required, reusing or adding an artist on save,
 * moving every placement to a new artist, the save question on close, and how focus moves between
 * the header fields and the disc's track list.
 */
#include "tests/discentry_editors/editorfixture.h"

#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "tests/support/message_recorder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace {
// Only valid for an editor opened with the album flag set; for a compilation the cast would name
// the wrong form.
frmCDRootE& album(CdTitleEditor& e) { return static_cast<frmCDRootE&>(e); }
} // namespace

// The two tabs show that addTitle's fourth argument is the number of discs. The stored artist is
// "Artist 1".
TEST_F(EditorTest, StoredAlbumShowsItsArtist)
{
    addTitle(6, "E", "Album", 2, 2);
    frmCDRootE& e = album(open(true, "U", 6));
    EXPECT_EQ(forms::FindWindow("frmCDRootE"), &e);
    EXPECT_EQ(e.windowTitle(), "Album");
    EXPECT_EQ(e.lblArtist->text(), "Artist:");
    EXPECT_EQ(e.txtArtiest->text(), "Artist 1");
    EXPECT_EQ(e.txtTitel->text(), "Album");
    // The tab texts carry an ampersand for their keyboard mnemonic.
    EXPECT_EQ(tabs(), (QStringList{"Disc &1", "Disc &2"}));
    EXPECT_EQ(row(1).Title(), "Song 1.1");
}

// Each case leaves one of the two required fields empty. The editor shows its message and writes
// neither an artist nor a title.
TEST_F(EditorTest, AlbumNeedsArtistAndTitle)
{
    struct Case {
        const char* artist;
        const char* title;
        const char* message;
    };
    for (const Case& c : {Case{"", "T", "Please fill in the name of the artist or band of this album!"},
                          Case{"A", "", "Please fill in the title of this album!"}}) {
        Messages().shown.clear();
        frmCDRootE& e = album(open(true, "I"));
        e.txtArtiest->setText(c.artist);
        e.txtTitel->setText(c.title);
        fillRow(1, {}, "Song");
        e.SaveAtUserRequest();
        EXPECT_EQ(messages(), QStringList{c.message});
        // The editor is deleted so that the next case opens a fresh one.
        delete editor.data();
    }
    EXPECT_EQ(count("Artiesten"), 0);
    EXPECT_EQ(count("CDTitels"), 0);
}

// ABBA already exists as id 7. Typing "abba" reuses that row with its stored spelling, while
// "Queen" is added as id 8, so max(id) ends at 8. Each save refreshes the catalogue once, which
// gives 2.
TEST_F(EditorTest, NewAlbumAddsItsArtistOrReusesIt)
{
    conn().Execute("insert into Artiesten (id, naam) values (7, 'ABBA')");
    struct Case {
        const char* artist;
        const char* stored;
    };
    for (const Case& c : {Case{"abba", "ABBA"}, Case{"Queen", "Queen"}}) {
        frmCDRootE& e = album(open(true, "I"));
        e.txtArtiest->setText(c.artist);
        e.txtTitel->setText("Gold");
        fillRow(1, {}, "Song");
        e.SaveAtUserRequest();
        // A first save turns an insert-mode editor into update mode on the new title.
        EXPECT_EQ(e.Mode(), "U");
        // titleRow gives title|type|artist|genre|year, with "-" for an empty field.
        EXPECT_EQ(titleRow(e.CdId()), QString("Gold|E|%1|-|-").arg(c.stored));
        EXPECT_EQ(conn().Scalar("select art.naam from Tracks trk, Artiesten art, CompactDiscs cds "
                                "where art.id = trk.artiest_id and trk.id = cds.track_id and cds.cdtitels_id = ?",
                                {e.CdId()})
                      .toString(),
                  c.stored);
        delete editor.data();
    }
    EXPECT_EQ(conn().Scalar("select max(id) from Artiesten").toInt(), 8);
    EXPECT_EQ(list->refreshed, 2);
}

TEST_F(EditorTest, ChangingTheArtistMovesEveryPlacement)
{
    addTitle(6, "E", "Album", 2, 2);
    // B already has "Song 2.1", with a genre and year of its own that stay.
    conn().Execute("insert into Artiesten (id, naam) values (9, 'B')");
    // The stored title 'song 2.1' differs from the album's "Song 2.1" only in case.
    conn().Execute("insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (99, 9, 'song 2.1', 'Jazz', 1950)");
    frmCDRootE& e = album(open(true, "U", 6));
    e.txtArtiest->setText("B");
    e.SaveAtUserRequest();
    EXPECT_TRUE(Messages().shown.isEmpty());
    // The title row keeps its own genre and year (Rock, 1999); only the artist changes.
    EXPECT_EQ(titleRow(6), "Album|E|B|Rock|1999");
    EXPECT_EQ(conn().Scalar("select group_concat(x, ' ') from (select cds.diskno || '.' || cds.trackno || ':' || "
                            "trk.artiest_id || '/' || trk.genre || '/' || trk.hitjaar as x from CompactDiscs cds, "
                            "Tracks trk where trk.id = cds.track_id order by cds.diskno, cds.trackno)")
                  .toString(),
              "1.1:9/Pop/1981 1.2:9/Pop/1982 2.1:9/Jazz/1950 2.2:9/Pop/1982");
    // A and its old tracks are gone with the purge.
    EXPECT_EQ(count("Artiesten"), 1);
    // There are four tracks: the three moved from A plus B's own track 99, which is reused for
    // disc 2 track 1 instead of adding a copy.
    EXPECT_EQ(count("Tracks"), 4);
    // The editor now counts B as the saved artist, so a later close sees no change to ask about.
    EXPECT_EQ(e.SavedArtist(), "B");
    EXPECT_EQ(list->refreshed, 1);
}

// A change to the artist alone counts as a change: closing asks, and No leaves the stored artist
// as it was.
TEST_F(EditorTest, AlbumClosingCountsTheArtist)
{
    addTitle(6, "E", "Album", 1, 1);
    frmCDRootE& e = album(open(true, "U", 6));
    e.txtArtiest->setText("Other");
    Messages().answers = {dialogs::Answer::No};
    e.close();
    // Runs the event loop so that the closed window can be deleted before editor is checked.
    forms::DoEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(messages(), QStringList{"Do yo want to save changes?"});
    EXPECT_EQ(titleRow(6), "Album|E|Artist 1|Rock|1999");
}

// Tab from the last item (3) of the track row leaves the list at the artist, and Shift+Tab from
// item 1 leaves it at the year.
TEST_F(EditorTest, AlbumListEndsGoToTheHeaderEnds)
{
    addTitle(6, "E", "Album", 1, 1);
    frmCDRootE& e = album(open(true, "U", 6));
    disk().setFocus();
    forms::DoEvents();
    disk().setFocusAtItem(3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    forms::DoEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.txtArtiest);
    disk().setFocus();
    forms::DoEvents();
    disk().setFocusAtItem(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    forms::DoEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.txtYear);
}

// In both modes focus starts at the artist, and Tab then goes title, genre, year, and into the
// first track's first item.
TEST_F(EditorTest, AlbumOpensAtTheArtistAndTabsThroughTheHeaderToTheDisc)
{
    addTitle(6, "E", "Album", 1, 1);
    for (const QString& mode : {QStringLiteral("I"), QStringLiteral("U")}) {
        frmCDRootE& e = album(open(true, mode, mode == "U" ? 6 : 0));
        EXPECT_EQ(QApplication::focusWidget(), e.txtArtiest) << qPrintable(mode);
        QList<QWidget*> order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forms::DoEvents();
            QWidget* now = QApplication::focusWidget();
            // Focus in the editable genre combo lands on its child line edit, so that child is
            // recorded as the combo.
            order << (now && now->parentWidget() == e.Genre ? e.Genre : now);
        }
        // From the year straight into the first track's first box, where typing lands.
        EXPECT_EQ(order.mid(0, 3), (QList<QWidget*>{e.txtTitel, e.Genre, e.txtYear})) << qPrintable(mode);
        EXPECT_TRUE(e.ListHasFocus()) << qPrintable(mode);
        EXPECT_EQ(disk().FocusAtTrack(), 1) << qPrintable(mode);
        EXPECT_EQ(disk().FocusAtItem(), 1) << qPrintable(mode);
        QTest::keyClicks(QApplication::focusWidget(), "Typed");
        EXPECT_EQ(row(1).Title(), "Typed") << qPrintable(mode);
        // Deleted so that the next mode opens a new editor.
        delete editor;
    }
}
