/*
 * Prepares the shared catalogue for the window tests. The base fixture runs first, then English is
 * set so message comparisons are in English, then the rows below are inserted. TearDown unloads
 * any window a test left open before the base fixture is torn down.
 */
#include "tests/catalogue/catalogue_fixture.h"

#include "platform/forms/handlers.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QWidget>

void CatalogueWindowTest::SetUp()
{
    CatalogueTest::SetUp();
    SetLanguageCode(LanguageEnglish);
    // Title 5 points to artist 99, which has no row, and Zappa (5) has no track. Dancing Queen
    // (track 1) is placed on titles 1, 2 and 3, while California (track 3) is placed only on title
    // 1. Title 2 places tracks on discs 1 and 2.
    exec("insert into Artiesten (id, naam) values (1, 'Abba');"
         "insert into Artiesten (id, naam) values (2, 'abel');"
         "insert into Artiesten (id, naam) values (3, '2Pac');"
         "insert into Artiesten (id, naam) values (4, ' Blank');"
         "insert into Artiesten (id, naam) values (5, 'Zappa');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (1, 'Hits 1990', NULL, 'V');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (2, 'Best Of Decade', NULL, 'V');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (3, 'Arrival', 1, 'E');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (4, 'Zebra', 2, 'E');"
         "insert into CDTitels (id, titel, artiest_id, cd_type) values (5, 'Lost', 99, 'E');"
         "insert into Tracks (id, artiest_id, titel) values (1, 1, 'Dancing Queen');"
         "insert into Tracks (id, artiest_id, titel) values (2, 2, 'Song A');"
         "insert into Tracks (id, artiest_id, titel) values (3, 3, 'California');"
         "insert into Tracks (id, artiest_id, titel) values (4, 4, 'Blank song');"
         "insert into Tracks (id, artiest_id, titel) values (5, 1, 'Waterloo');"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (1, 1, 1, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (2, 1, 1, 2, 3);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (3, 2, 1, 1, 2);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (4, 2, 2, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (5, 3, 1, 1, 1);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (6, 3, 1, 2, 5);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (7, 4, 1, 1, 2);"
         "insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values (8, 5, 1, 1, 4);"
         "insert into MP3Collections (id, map, album) values (1, '/music/mix', 'Mix');"
         "insert into MP3Files (id, volgnummer, filename, collectionid) values (1, 1, 'a.mp3', 1);"
         "insert into MP3Files (id, volgnummer, filename, collectionid) values (2, 2, 'b.mp3', 1)");
}

void CatalogueWindowTest::TearDown()
{
    // Windows a test opened (editors, the catalogue window) go with it.
    for (QWidget* window : forms::LoadedWindows())
        forms::UnloadWindow(window);
    // Lets the events the unloads left queued run before the base fixture goes.
    forms::DoEvents();
    CatalogueTest::TearDown();
}
