/*
 * Draws a loaded disc, once as a compilation and once as an album, and checks one pixel of the
 * picture. The pixel lies in track 1's number box and must have the box's light yellow background.
 * The grab is saved as a PNG only when the environment variable names a folder.
 */
#include "tests/disccontrols/dischost.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

// A loaded disc drawn as the user sees it: labels over their columns, the yellow track numbers,
// the rows' texts. SONGVAULT_SCREENSHOTS names a folder to keep the picture in.
TEST_F(DiscTest, LoadedDiscLooksLikeATrackList)
{
    exec("insert into Artiesten (id, naam) values (2, 'Anouk');"
         "insert into Artiesten (id, naam) values (3, 'Doe Maar');"
         "insert into Artiesten (id, naam) values (4, 'Golden Earring');"
         "insert into Artiesten (id, naam) values (5, 'Herman Brood');"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (1, 2, 'Nobody''s Wife', 'Rock', 1997);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (2, 3, 'Is dit alles', 'Pop', 1982);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (3, 4, 'Radar Love', 'Rock', 1973);"
         "insert into Tracks (id, artiest_id, titel, genre, hitjaar) values (4, 5, 'Saturday Night', NULL, NULL);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 1, 1, 2, 2);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3, 1, 1, 3, 3);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (4, 1, 1, 4, 4)");
    for (bool album : {false, true}) {
        // Language 19 gives the Dutch captions over the columns.
        rondel::DiskBase& disk = open(album, 1, 1, 19);
        disk.setFocusAtTrack(2);
        // Field 2 is the title on a compilation, while the album row has no artist field, so its
        // title is field 1.
        disk.setFocusAtItem(album ? 1 : 2);
        // The short wait lets pending paint and layout events run before the grab.
        QTest::qWait(50);
        const QImage image = disk.grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The track number box of row 1 is light yellow.
        const QRect nr = disk.Row(1)->findChild<QLineEdit*>("Nr")->geometry();
        // The point is 4 pixels inside the box's left edge at half its height, mapped from the
        // row's coordinates to the disc's, which is what grab() draws.
        const QPoint inside = disk.Row(1)->mapTo(&disk, nr.topLeft() + QPoint(4, nr.height() / 2));
        EXPECT_EQ(image.pixelColor(inside), QColor(255, 255, 192));
        if (const QByteArray dir = qgetenv("SONGVAULT_SCREENSHOTS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            host->grab().save(QString("%1/%2.png").arg(QString(dir), album ? "diske" : "disk"));
        }
    }
}
