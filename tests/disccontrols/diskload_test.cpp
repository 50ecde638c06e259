/*
 * Tests how a disc component loads a title's disc from the catalogue and shows it, using the
 * DiscTest fixture. Each test seeds the tables with exec or addDisc, then opens a compilation or
 * album disc with open(album, cdId, diskNo, optional language code). It then checks the loaded
 * recordsets rsDisk and rsOrig, the repeater's rows through record() and row(), and the messages
 * the recorder caught. Other tests cover focus, language captions, the members reachable by name,
 * stored properties and a Refresh asked for in the middle of a load.
 */
#include "platform/forms/propertybag.h"
#include "platform/forms/windowregistry.h"
#include "platform/repeater/datarepeater.h"
#include "tests/disccontrols/dischost.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTest>

namespace {
// Seeds title 1, disc 1 with four placements: a complete track, one with NULL genre and year, one
// whose artist id 99 has no artist row, and one with an empty genre. The statements are joined
// into one string, separated only by the semicolons.
const char* kMixedDisc =
    "insert into Artiesten (id, naam) values (2, 'Anouk');"
    "insert into Artiesten (id, naam) values (3, 'Doe Maar');"
    "insert into Artiesten (id, naam) values (4, 'Golden Earring');"
    "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 2, 'Nobody''s Wife', 'Rock', 1997);"
    "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (2, 3, 'Is dit alles', NULL, NULL);"
    "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (3, 99, 'Orphan', 'Pop', 1980);"
    "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (4, 4, 'Radar Love', '', 1973);"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1);"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 1, 1, 2, 2);"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3, 1, 1, 3, 3);"
    "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (4, 1, 1, 4, 4)";

// Collects the names a class declares itself, starting at the offset so that the members of its
// base classes are left out. With properties set it returns every property name; otherwise it
// returns only the public methods. Both come in the order of the meta-object table.
QStringList memberNames(const QMetaObject* meta, bool properties)
{
    QStringList names;
    if (properties) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << meta->property(i).name();
    } else {
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).access() == QMetaMethod::Public)
                names << meta->method(i).name();
    }
    return names;
}
} // namespace

// A compilation disc: NULL and empty genres both load as the "@" mark and a NULL year as -999. The
// record() strings join track number, artist, title, genre and year with "|".
TEST_F(DiscTest, CompilationDiscLoadsWithMarksForMissingValues)
{
    exec(kMixedDisc);
    rondel::DiskBase& disk = open(false, 1, 1);
    EXPECT_FALSE(disk.ErrorState());
    EXPECT_EQ(disk.Mode(), "U");
    // The placement whose track's artist is missing is left out.
    ASSERT_EQ(disk.rsDisk().RecordCount(), 3);
    EXPECT_EQ(record(1), "1|Anouk|Nobody's Wife|Rock|1997");
    EXPECT_EQ(record(2), "2|Doe Maar|Is dit alles|@|-999");
    EXPECT_EQ(record(3), "4|Golden Earring|Radar Love|@|1973");
    EXPECT_EQ(disk.rsOrig().RecordCount(), 3);
    // ValueAt counts rows from 0, so (1, 3) is the genre of the second record, track 2, whose
    // stored genre is NULL.
    EXPECT_EQ(disk.rsOrig().ValueAt(1, 3).toString(), "@");
    EXPECT_EQ(disk.rsOrig().ValueAt(1, 4).toInt(), -999);
    // The rows show the marks as empty fields.
    EXPECT_EQ(row(2).Artist(), "Doe Maar");
    // The marks stay inside the recordsets and are never shown: the row's genre and year fields
    // read empty.
    EXPECT_EQ(row(2).Mstyle(), "");
    EXPECT_EQ(row(2).Hityear(), "");
    EXPECT_EQ(row(3).Trackno(), "4");
    EXPECT_EQ(disk.DiskData()->CurrentRecord(), 1);
    // Four rows stay below the fifteen at which the vertical scroll bar appears.
    EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::NoScrollBars);
    EXPECT_FALSE(disk.HasRecordSetChanged());
    EXPECT_TRUE(Messages().shown.isEmpty());
}

// The album form has no artist column, so the placement whose artist is missing loads as well:
// four records instead of three.
TEST_F(DiscTest, AlbumDiscShowsEveryPlacedTrack)
{
    exec(kMixedDisc);
    rondel::DiskBase& disk = open(true, 1, 1);
    ASSERT_EQ(disk.rsDisk().RecordCount(), 4);
    EXPECT_FALSE(disk.rsDisk().HasField("artist"));
    EXPECT_EQ(record(3), "3|Orphan|Pop|1980");
    // An album record has one field fewer: track number, title, genre, year.
    EXPECT_EQ(record(4), "4|Radar Love|@|1973");
    EXPECT_EQ(row(4).Title(), "Radar Love");
    EXPECT_EQ(row(4).Mstyle(), "");
    EXPECT_FALSE(row(4).HasArtist());
}

TEST_F(DiscTest, DiscWithoutPlacementsGetsOneEmptyRow)
{
    for (bool album : {false, true}) {
        // Both cases end with no placement, so each of the four combinations gets one blank track
        // 1 in the "I" mode.
        for (int cdId : {0, 1}) { // a title not stored yet, and a stored title without this disc
            rondel::DiskBase& disk = open(album, cdId, 2);
            ASSERT_EQ(disk.rsDisk().RecordCount(), 1);
            // The compilation form has the extra empty artist field between the track number and
            // the title.
            EXPECT_EQ(record(1), album ? "1||@|-999" : "1|||@|-999");
            // rsOrig stays empty, so anything later typed into the blank row counts as new.
            EXPECT_EQ(disk.rsOrig().RecordCount(), 0);
            EXPECT_EQ(disk.Mode(), "I");
            EXPECT_EQ(row(1).Trackno(), "1");
            EXPECT_EQ(row(1).Mstyle(), "");
            EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::NoScrollBars);
            // The empty row is the disc as loaded until something is entered in it.
            EXPECT_FALSE(disk.HasRecordSetChanged());
            row(1).setTitle("Song");
            EXPECT_TRUE(disk.HasRecordSetChanged());
            // The title goes back to empty, so the change that remains is the year, which now
            // differs from the blank row's -999.
            row(1).setTitle("");
            row(1).setHityear("1980");
            EXPECT_TRUE(disk.HasRecordSetChanged());
        }
    }
}

// addDisc(title, disc, n) places n tracks. Disc 1 gets 14 tracks and disc 2 gets 15, one each side
// of the scroll-bar threshold.
TEST_F(DiscTest, ScrollBarFromFifteenRowsOn)
{
    addDisc(1, 1, 14);
    addDisc(1, 2, 15);
    rondel::DiskBase& disk = open(false, 1, 1);
    EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::NoScrollBars);
    EXPECT_FALSE(disk.DiskData()->verticalScrollBar()->isVisible());
    disk.setDiskNo(2);
    disk.Refresh();
    EXPECT_EQ(disk.rsDisk().RecordCount(), 15);
    EXPECT_EQ(disk.DiskData()->ScrollBars(), repeater::DataRepeater::VerticalScrollBar);
    EXPECT_TRUE(disk.DiskData()->verticalScrollBar()->isVisible());
    // 14 whole rows fit, the 15th does not.
    const int rowsShown = disk.DiskData()->viewport()->height() / disk.DiskData()->RowSize().height();
    EXPECT_EQ(rowsShown, 14);
    disk.setFocusAtTrack(15);
    // Moving to track 15 scrolls the repeater far enough that the whole row is visible.
    EXPECT_TRUE(disk.Row(15)->visibleRegion().boundingRect().height() == disk.Row(15)->height());
}

TEST_F(DiscTest, FailedLoadLeavesNothingHalfLoaded)
{
    addDisc(1, 1, 3);
    for (bool album : {false, true}) {
        rondel::DiskBase& disk = open(album, 1, 1);
        ASSERT_TRUE(disk.IsLoaded());
        Messages().shown.clear();
        // With no connection the reload fails. It must clear what the earlier successful load left
        // behind.
        disk.setConnection(nullptr);
        disk.Refresh();
        ASSERT_EQ(Messages().shown.size(), 1);
        const dialogs::Message& m = Messages().shown[0];
        // Each kind of disc has its own error title, and the test compares each one exactly.
        EXPECT_EQ(m.title, album ? "System Error # 1" : "System Error#1");
        EXPECT_EQ(m.text, "3704: Operation is not allowed when the object is closed.");
        EXPECT_EQ(m.icon, dialogs::Icon::Critical);
        EXPECT_TRUE(disk.ErrorState());
        EXPECT_FALSE(disk.IsLoaded());
        EXPECT_EQ(disk.DiskData()->RecordCount(), 0);
        EXPECT_EQ(disk.LiveRow(), nullptr);
        // After a failed load, the mode is "0", no row is current and nothing counts as changed.
        EXPECT_EQ(disk.Mode(), "0");
        EXPECT_EQ(disk.FocusAtTrack(), 0);
        EXPECT_FALSE(disk.HasRecordSetChanged());

        // A default-constructed connection is not open and must fail in the same way as a null
        // one.
        db::Connection closed; // a connection that is not open fails alike
        disk.setConnection(&closed);
        disk.Refresh();
        EXPECT_TRUE(disk.ErrorState());

        // The error state does not stick: with a working connection, the next Refresh loads all
        // three tracks again.
        disk.setConnection(&conn());
        disk.Refresh();
        EXPECT_FALSE(disk.ErrorState());
        EXPECT_EQ(disk.rsDisk().RecordCount(), 3);
        EXPECT_EQ(disk.DiskData()->RecordCount(), 3);
    }
}

TEST_F(DiscTest, LanguageCodeSetsCaptionsAndTexts)
{
    // Language code 0 is passed so that the disc starts with no strings at all.
    rondel::DiskBase& disk = open(false, 0, 1, 0);
    auto caption = [&](const char* name) { return disk.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(disk.SetAppString("MsgSysErr"), ""); // no language yet
    // Code 19 gives the Dutch captions and code 1 the English ones, as the two lists below show.
    disk.setLngCode(19);
    EXPECT_EQ(QStringList({caption("lblArtiest"), caption("lblTitel"), caption("lblGenre"), caption("lblHitjaar")}),
              QStringList({"Artiest", "Titel", "Genre", "Hitjaar"}));
    disk.setLngCode(1);
    EXPECT_EQ(QStringList({caption("lblArtiest"), caption("lblTitel"), caption("lblGenre"), caption("lblHitjaar")}),
              QStringList({"Artist", "Title", "Genre", "Hityear"}));
    EXPECT_EQ(disk.SetAppString("msgsyserr"), "Unknown");
    EXPECT_EQ(disk.SetAppString("MsgUnableToCreateNewTrack"),
              "Unable to create new track! \r Please fill in both the artist and title of the current track first!");
    EXPECT_EQ(disk.SetAppString("QuestUpdateTrackPart2"), " by ''");
    // A code with no strings blanks both the captions and the looked-up texts.
    disk.setLngCode(7);
    EXPECT_EQ(caption("lblTitel"), "");
    EXPECT_EQ(disk.SetAppString("AppName"), "");

    rondel::DiskBase& album = open(true, 0, 1, 19);
    // The album form has no artist label at all.
    EXPECT_EQ(album.findChild<QLabel*>("lblArtiest"), nullptr);
    EXPECT_EQ(album.SetAppString("QuestUpdateTrackPart2"), " met de titel ''");
    EXPECT_EQ(album.SetAppString("xyz"), "Onbekend");
    // The language reaches the rows' genre lists, also of rows made later.
    EXPECT_EQ(album.LiveRow()->lngCode(), 19);
}

// Typed text stays in the row's widgets until the row is left; only then is it copied into rsDisk.
TEST_F(DiscTest, TypingThenMovingToAnotherRowKeepsTheValuesInRsDisk)
{
    addDisc(1, 1, 3);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setFocusAtTrack(2);
    disk.setFocusAtItem(2);
    ASSERT_EQ(focus(), disk.Row(2)->findChild<QLineEdit*>("Titel"));
    type(QString::fromUtf8("Één liedje")); // the whole text was selected: typing replaces it
    key(Qt::Key_Home);                      // not a list key: reaches the field
    // SetFocusOnItem moves between fields within the row. Field 3 is the genre and field 4 the
    // year, matching the record() order after the track number.
    disk.Row(2)->SetFocusOnItem(3);
    type("Jazz");
    disk.Row(2)->SetFocusOnItem(4);
    type("1999");
    EXPECT_EQ(record(2), "2|Artist 2|Song 2|Pop|1982"); // not copied yet
    // A click into another row copies the row being left first.
    QLineEdit* third = disk.Row(3)->findChild<QLineEdit*>("Titel");
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(focus(), third);
    EXPECT_EQ(disk.DiskData()->CurrentRecord(), 3);
    EXPECT_EQ(record(2), QString::fromUtf8("2|Artist 2|Één liedje|Jazz|1999"));
    EXPECT_TRUE(disk.HasRecordSetChanged());
    // rsOrig keeps the title as it was loaded, which is what HasRecordSetChanged compares against.
    EXPECT_EQ(disk.rsOrig().ValueAt(1, 2).toString(), "Song 2");

    // The change test leaves the first row current. Emptied genre and year go back to their
    // marks; leaving the list copies the row too.
    EXPECT_EQ(disk.FocusAtTrack(), 1);
    // Row 3 is made current again to test emptying its genre and year.
    disk.setFocusAtTrack(3);
    disk.setFocusAtItem(3);
    disk.LiveRow()->setMstyle("");
    disk.LiveRow()->setHityear("");
    // Focus leaving for a host widget outside the list copies row 3. Its emptied fields return to
    // the "@" and -999 marks, not to empty values.
    host->after->setFocus();
    EXPECT_EQ(record(3), "3|Artist 3|Song 3|@|-999");
}

TEST_F(DiscTest, OnlyLetterCaseChangedIsAChange)
{
    addDisc(1, 1, 2);
    rondel::DiskBase& disk = open(true, 1, 1);
    // The comparison is case-sensitive: a title that differs only in letter case counts as a
    // change, and restoring the original case undoes it.
    disk.LiveRow()->setTitle("SONG 1");
    EXPECT_TRUE(disk.HasRecordSetChanged());
    disk.LiveRow()->setTitle("Song 1");
    EXPECT_FALSE(disk.HasRecordSetChanged());
}

TEST_F(DiscTest, FocusPositionAndFocusEvents)
{
    addDisc(1, 1, 5);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setFocusAtTrack(3);
    EXPECT_EQ(disk.FocusAtTrack(), 3);
    EXPECT_EQ(disk.DiskData()->CurrentRecord(), 3);
    // The item is 1 because focus has only moved to the row, not into one of its fields.
    EXPECT_EQ(disk.FocusAtItem(), 1); // a row no field of which ever had the focus
    disk.setFocusAtItem(2);
    EXPECT_EQ(disk.FocusAtItem(), 2);
    EXPECT_EQ(host->events, QStringList({"GotFocus"}));
    // Moving focus to a widget outside the component sets the item to 0 and fires LostFocus once.
    host->after->setFocus();
    EXPECT_EQ(disk.FocusAtItem(), 0);
    EXPECT_EQ(host->events, QStringList({"GotFocus", "LostFocus"}));
    // Tabbing into the component lands on the first field of the current row.
    host->before->setFocus();
    // Tab from the widget before the component enters row 3, the current row, at field 1 and not
    // at row 1.
    QTest::keyClick(host->before, Qt::Key_Tab);
    EXPECT_EQ(focus(), disk.Row(3)->findChild<QLineEdit*>("Artiest"));
    EXPECT_EQ(disk.FocusAtItem(), 1);
}

TEST_F(DiscTest, MembersAndEventsByNameInTheirOrder)
{
    rondel::DiskBase& disk = open(false, 0, 1);
    // Property order is part of the interface the hosts rely on, so the whole list is compared.
    EXPECT_EQ(memberNames(&rondel::DiskBase::staticMetaObject, true),
              QStringList({"DiskNo", "CdId", "Connection", "Mode", "ErrorState", "FocusAtTrack", "FocusAtItem",
                           "lngCode"}));
    QStringList methods = memberNames(&rondel::DiskBase::staticMetaObject, false);
    // The first seven public methods are the keyboard events the component raises.
    EXPECT_EQ(methods.mid(0, 7), QStringList({"AfterKeyboardAction", "BeforeKeyboardAction", "TabbedAtEndOfList",
                                              "ShiftTabbedAtStartOfList", "CtrlSPressedAtList",
                                              "ShiftInsPressedAtList", "ShiftEndPressedAtList"}));
    // The last six public methods, from SaveData to the end, are the calls the hosts make.
    EXPECT_EQ(methods.mid(methods.indexOf("SaveData")),
              QStringList({"SaveData", "Refresh", "DeleteData", "SynchronizeRsDisk", "HasRecordSetChanged",
                           "SetAppString"}));
    // The album row TrackE has the same properties as Track except Artist.
    EXPECT_EQ(memberNames(&rondel::Track::staticMetaObject, true),
              QStringList({"Trackno", "Artist", "Title", "Hityear", "Mstyle", "TabitemNr", "lngCode"}));
    EXPECT_EQ(memberNames(&rondel::TrackE::staticMetaObject, true),
              QStringList({"Trackno", "Title", "Hityear", "Mstyle", "TabitemNr", "lngCode"}));
    // The class info holds the name under which the album form is registered.
    EXPECT_STREQ(rondel::DiskE::staticMetaObject.classInfo(0).value(), "Rondel.DiskE");

    // The hosts work late-bound.
    addDisc(1, 1, 2);
    EXPECT_TRUE(forms::SetMember(&disk, "CdId", 1));
    EXPECT_TRUE(forms::SetMember(&disk, "Connection", QVariant::fromValue(&conn())));
    // A value that cannot be converted to a connection is refused, and SetMember reports false.
    EXPECT_FALSE(forms::SetMember(&disk, "Connection", QVariant::fromValue(QString("not a connection"))));
    EXPECT_TRUE(forms::CallMember(&disk, "Refresh"));
    EXPECT_EQ(forms::GetMember(&disk, "Mode").toString(), "U");
    // A reload by name goes through the same path as a direct Refresh: mode "U" with track 1
    // current.
    EXPECT_EQ(forms::GetMember(&disk, "FocusAtTrack").toInt(), 1);
}

TEST_F(DiscTest, StoredPropertiesInTheirOrderWithDefaults)
{
    rondel::DiskBase& disk = open(false, 0, 1, 0);
    forms::PropertyBag fresh;
    // A freshly made disc writes no entry at all, so defaults are not stored.
    rondel::Disk().WriteProperties(fresh);
    EXPECT_TRUE(fresh.Names().isEmpty());

    disk.setCdId(4);
    disk.setLngCode(19);
    disk.DiskData()->SetCaption("caption");
    forms::PropertyBag bag;
    disk.WriteProperties(bag);
    // ErrorState is a property but is not among the stored entries.
    EXPECT_EQ(bag.Names(), QStringList({"DiskNo", "CdId", "Connection", "Mode", "FocusAtTrack", "FocusAtItem",
                                        "lngCode"}));
    EXPECT_EQ(bag.ReadProperty("FocusAtItem", QString()).toString(), "caption");

    // Reading the bag restores the values but does not re-apply the language to the labels.
    rondel::Disk again;
    again.ReadProperties(bag);
    EXPECT_EQ(again.CdId(), 4);
    EXPECT_EQ(again.Connection(), &conn());
    EXPECT_EQ(again.Mode(), "I");
    EXPECT_EQ(again.lngCode(), 19);
    EXPECT_EQ(again.findChild<QLabel*>("lblTitel")->text(), "Titel"); // stored only: captions untouched
    EXPECT_EQ(again.DiskData()->Caption(), "caption");
}

TEST_F(DiscTest, RefreshAskedForDuringALoadRunsAfterIt)
{
    addDisc(1, 1, 3);
    addDisc(1, 2, 5);
    rondel::DiskBase& disk = open(false, 1, 1);
    // A host event that arrives while the load lets events through asks for disc 2.
    bool loadedThen = true;
    // The lambda is queued, so it can run only when the load lets the event loop turn. At that
    // point IsLoaded is still false.
    QMetaObject::invokeMethod(
        &disk,
        [&] {
            loadedThen = disk.IsLoaded();
            disk.setDiskNo(2);
            disk.Refresh();
        },
        Qt::QueuedConnection);
    // This first Refresh loads disc 1, and the queued request for disc 2 runs only after it ends.
    // The five records show that the deferred load of disc 2 won.
    disk.Refresh();
    EXPECT_FALSE(loadedThen);                   // it came in the middle of the first load...
    EXPECT_EQ(disk.rsDisk().RecordCount(), 5);  // ...and ran once that one was done
    EXPECT_EQ(disk.DiskData()->RecordCount(), 5);
    EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(DiscTest, TypedYearIsNeverTakenForNoYear)
{
    addDisc(1, 1, 1);
    rondel::DiskBase& disk = open(false, 1, 1);
    disk.setFocusAtItem(4);
    // The year field takes no minus sign, so typing "-999" yields 999. A typed year can never
    // equal the -999 mark for "no year".
    type("-999");
    EXPECT_EQ(disk.LiveRow()->Hityear(), "999");
    EXPECT_TRUE(disk.HasRecordSetChanged());
    // Row 0 of rsDisk is track 1; column 4 holds its year, now the real value 999.
    EXPECT_EQ(disk.rsDisk().ValueAt(0, 4).toInt(), 999);
}
