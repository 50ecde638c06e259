#pragma once

#include "tests/support/catalogue_fixture.h"

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A small catalogue for the quick search: names with accents and letter case, a track on three
// discs of one album, a track on a compilation and an album, values holding commas and quotes,
// and a track without genre or hit year.
class SearchTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        exec("insert into Artiesten (id, naam) values (1, 'Abba'), (2, 'Baccara'), (3, 'Émile Zola'), (4, 'Cher')");
        exec("insert into CDTitels (id, titel, artiest_id, cd_type) values "
             "(1, 'Hits', null, 'V'), (2, 'Gold', 1, 'E'), (3, 'Anthology', 4, 'E')");
        exec("insert into Tracks (id, artiest_id, titel, genre, hitjaar) values "
             "(1, 1, 'Dancing Queen', 'Pop', 1976), (2, 2, 'Yes Sir, I Can Boogie', 'Disco', 1977), "
             "(3, 3, 'J''accuse \"live\"', 'Chanson', 1900), (4, 4, 'Believe', 'Pop', 1990), "
             "(5, 4, 'Strong Enough', 'Pop', 1991), (6, 1, 'Waterloo', null, null)");
        exec("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id) values "
             "(1, 1, 1, 1, 1), (2, 1, 1, 2, 2), (3, 1, 1, 3, 3), (4, 2, 1, 1, 1), (5, 2, 1, 2, 6), "
             "(6, 3, 1, 1, 4), (7, 3, 2, 1, 4), (8, 3, 3, 1, 4), (9, 3, 3, 2, 5)");
    }
};
