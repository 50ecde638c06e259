/*
 * Builds catalogue files of the older generations for the tests. MakeOldCatalogue empties the
 * file, then builds one SQL text: the disc tables, the MP3 tables except for First, and the disc
 * rows except for Empty, with MP3 rows only for Third. It passes that text to ExecOn, which opens
 * a db::Connection and runs the statements one by one. FileBytes returns a file's whole contents.
 */
#include "tests/conversion/oldcatalogues.h"

#include "platform/db/connection.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const char* kDiscTables = R"(
CREATE TABLE Artiesten (id INTEGER, naam TEXT);
CREATE TABLE Tracks (id INTEGER, artiest_id INTEGER, titel TEXT, genre TEXT, hitjaar INTEGER);
CREATE TABLE CDTitels (id INTEGER, titel TEXT, artiest_id INTEGER, cd_type TEXT, genre TEXT, hitjaar INTEGER);
CREATE TABLE CompactDiscs (id INTEGER, cdtitels_id INTEGER, diskno INTEGER, trackno INTEGER, track_id INTEGER, opmerking TEXT);
)";

const char* kMp3Tables = R"(
CREATE TABLE MP3Collections (id INTEGER, map TEXT, album TEXT);
CREATE TABLE MP3Files (id INTEGER, volgnummer INTEGER, filename TEXT, collectionid INTEGER);
)";

// Ids out of name order, so that a copy that renumbered rows would show.
const char* kDiscRows = R"(
INSERT INTO Artiesten VALUES (7, 'Zoë Bélanger');
INSERT INTO Artiesten VALUES (2, 'Ångström Trio');
INSERT INTO Artiesten VALUES (5, 'abba');
INSERT INTO Tracks VALUES (11, 7, 'Één nacht', 'Pop', 1985);
INSERT INTO Tracks VALUES (3, 2, 'Café au lait', NULL, NULL);
INSERT INTO Tracks VALUES (8, 5, 'Waterloo', 'Pop', 1974);
INSERT INTO CDTitels VALUES (4, 'Hits van ''80', NULL, 'V', NULL, NULL);
INSERT INTO CDTitels VALUES (9, 'Arrival', 5, 'E', 'Pop', 1976);
INSERT INTO CompactDiscs VALUES (1, 4, 1, 1, 11, 'oud');
INSERT INTO CompactDiscs VALUES (2, 4, 1, 2, 3, NULL);
INSERT INTO CompactDiscs VALUES (6, 4, 2, 1, 8, NULL);
INSERT INTO CompactDiscs VALUES (3, 9, 1, 1, 8, NULL);
)";

const char* kMp3Rows = R"(
INSERT INTO MP3Collections VALUES (3, '/muziek/Über', 'Ärrival');
INSERT INTO MP3Collections VALUES (1, '/muziek/leeg', NULL);
INSERT INTO MP3Files VALUES (5, 1, '01 Waterloo.mp3', 3);
INSERT INTO MP3Files VALUES (2, 2, 'sub/02 Café.mp3', 3);
)";

} // namespace


void ExecOn(const QString& path, const QString& statements)
{
    db::Connection c;
    c.Open(path);
    // Splitting is plain text, so no statement may hold ';' inside a quoted value; blank pieces
    // after the last ';' are skipped.
    for (const QString& sql : statements.split(u';', Qt::SkipEmptyParts))
        if (!sql.trimmed().isEmpty())
            c.Execute(sql);
}

void MakeOldCatalogue(const QString& path, Generation generation)
{
    QFile file(path); // an empty file is an empty database to the engine
    // Truncate makes a rerun on the same path start from nothing. On failure ASSERT_TRUE returns
    // from this function before any SQL runs.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    QString sql = QString::fromUtf8(kDiscTables);
    // Both Third and Empty get the MP3 tables.
    if (generation != Generation::First)
        sql += QString::fromUtf8(kMp3Tables);
    // Empty holds the tables of both sets and no rows.
    if (generation != Generation::Empty) {
        sql += QString::fromUtf8(kDiscRows);
        if (generation == Generation::Third)
            sql += QString::fromUtf8(kMp3Rows);
    }
    ExecOn(path, sql);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, the same as for an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
