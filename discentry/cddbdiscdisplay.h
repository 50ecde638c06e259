#pragma once

#include "platform/cddb/discinfo.h"
#include "platform/db/recordset.h"

#include <QString>
#include <memory>

// How the CDDB disc window shows a disc's data.

// An artist as the catalogue keeps it: "Beatles, The" when the name has both a leading and a
// trailing part, else the name as the service gives it.
QString ArtistDisplay(const QString& artist, const cddb::ArtistFullName& fullName);
// The disc's artist: only an album's artist is turned around; a compilation's is shown plainly.
QString DiscArtistDisplay(const cddb::DiscInfo& disc);

// The in-memory track list of a disc (TrackRecordset): text fields Nr, Artiest (compilations
// only), Titel, Genre, Hitjaar, one row per track in disc order.
std::shared_ptr<db::Recordset> NewTrackRecordset(bool compilation);
// Adds the row of track `number` (from 1).
void AppendTrackRow(db::Recordset& tracks, const cddb::DiscTrack& track, int number, bool compilation,
                    const cddb::GenreList& genres);
