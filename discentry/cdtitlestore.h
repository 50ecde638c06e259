#pragma once

#include <QSize>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// The catalogue side of the compilation and album editors: reading a title's header and writing
// its row, without widgets. Every call throws db::DbError on a database failure.

// A title's header as the editors show it; empty text stands for NULL.
struct CdTitleHeader {
    QString artist; // albums only
    QString title;
    QString genre;
    QString year;
};

// The header of a stored title, or nothing when the query finds no row (a title without any
// placement has none).
bool LoadCdTitleHeader(db::Connection& connection, qint64 cdId, bool album, CdTitleHeader* header);

// The numbers of the discs a stored title holds placements on, ascending; numbers that a disc
// editor cannot show (below 1, beyond 32 bits) are left out.
std::vector<int> StoredDiscNumbers(db::Connection& connection, qint64 cdId);

// A hit year text the editors accept: four numeric characters, after 1900.
bool IsValidYearText(const QString& year);

// The values a header field is stored as: NULL for empty text.
QVariant GenreValue(const QString& genre);
QVariant YearValue(const QString& year);

// Compilations: a new row of type 'V' (no artist), or the update of a stored one.
void InsertCompilationTitle(db::Connection& connection, qint64 cdId, const CdTitleHeader& header);
void UpdateCompilationTitle(db::Connection& connection, qint64 cdId, const CdTitleHeader& header);

// Albums: a new row of type 'E' by the artist, or the update of a stored one.
void InsertAlbumTitle(db::Connection& connection, qint64 cdId, qint64 artistId, const CdTitleHeader& header);
void UpdateAlbumTitle(db::Connection& connection, qint64 cdId, qint64 artistId, const CdTitleHeader& header);

// Moves every placement of an album, on all its discs, to the track of the same title by the new
// artist (found, or added with the old track's genre and hit year). Old tracks are left to the
// purge.
void RelinkAlbumTracks(db::Connection& connection, qint64 cdId, qint64 artistId);

// The size the main window takes so that an editor of `editor` size fits in it: 1.4 times the
// editor's width when narrower, 1.2 times its height when lower.
QSize MainWindowSizeFor(QSize mainWindow, QSize editor);
