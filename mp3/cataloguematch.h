#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The catalogue side of matching MP3 files: finding discs of CD titles, their tracks, and the
// keys and texts of the disc and track nodes of the catalogue chooser.

// What the user searches for in the catalogue chooser.
struct DiscSearch {
    bool albums = false;
    bool compilations = false;
    QString artist; // albums only; empty: any artist
    QString title;  // empty: any title
    bool exactArtist = false;
    bool exactTitle = false;
    int numberOfTracks = -99; // above -99: only discs with exactly this many placements
};

// A number of tracks that restricts the search.
constexpr int AnyNumberOfTracks = -99;

// The discs of the matching titles: id, naam (NULL for compilations), titel, diskno, numtracks;
// albums by artist and title, compilations by title. Needs at least one kind.
db::Recordset FindCatalogueDiscs(db::Connection& conn, const DiscSearch& search);
// The tracks of a disc in track order: artiest, titel, trackno.
db::Recordset DiscTrackList(db::Connection& conn, qint64 cdId, int discNo);
// The tracks of a disc for a tag, in track order: LeadArtist, Title, TrackPosition, Album, Genre,
// HitYear; with trackNo above 0 only that track.
db::Recordset DiscTracksForTags(db::Connection& conn, qint64 cdId, int discNo, int trackNo = 0);
// "disc/discs" of a disc of a title: the disc number and the title's highest disc number.
QString PartOfSetText(db::Connection& conn, qint64 cdId, int discNo);
// A catalogue value for a tag field: NULL shows as "?".
QString TagValueOrQuestionMark(const QVariant& value);

// Node keys and texts of the chooser's tree.
QString DiscNodeKey(qint64 cdId, int discNo);                 // CD12Discno2
QString TrackNodeKey(const QString& discKey, int trackNo);    // CD12Discno2Trackno5
QString DiscNodeText(const QString& artist, const QString& title, int discNo, int trackCount);
QString TrackNodeText(int trackNo, const QString& artist, const QString& title);

// A node key read back into its numbers (0 for a part the key does not hold).
struct NodeChoice {
    qint64 cdId = 0;
    int discNo = 0;
    int trackNo = 0;
};
NodeChoice ParseNodeKey(const QString& key);
