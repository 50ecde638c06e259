/*
 * Turns CDDB disc data into what the disc window shows: artist names put in the catalogue's
 * leading, trailing form, and an in-memory track recordset whose fields depend on whether the disc
 * is a compilation.
 */
#include "discentry/cddbdiscdisplay.h"

namespace {
bool blank(const QString& text) { return text.trimmed().isEmpty(); }
} // namespace

QString ArtistDisplay(const QString& artist, const cddb::ArtistFullName& fullName)
{
    // The name is turned around only when it and both of its parts are non-blank after trimming;
    // otherwise the service's text comes back unchanged.
    if (blank(artist) || blank(fullName.LeadingName()) || blank(fullName.TrailingName()))
        return artist;
    return fullName.LeadingName() + QStringLiteral(", ") + fullName.TrailingName();
}

QString DiscArtistDisplay(const cddb::DiscInfo& disc)
{
    // A CompilationFlag of 0 marks an album; any other value shows the artist as given.
    return disc.CompilationFlag() == 0 ? ArtistDisplay(disc.Artist(), disc.FullName()) : disc.Artist();
}

std::shared_ptr<db::Recordset> NewTrackRecordset(bool compilation)
{
    auto tracks = std::make_shared<db::Recordset>();
    tracks->Append(QStringLiteral("Nr"), db::FieldType::Text);
    if (compilation)
        tracks->Append(QStringLiteral("Artiest"), db::FieldType::Text);
    tracks->Append(QStringLiteral("Titel"), db::FieldType::Text);
    tracks->Append(QStringLiteral("Genre"), db::FieldType::Text);
    tracks->Append(QStringLiteral("Hitjaar"), db::FieldType::Text);
    return tracks;
}

void AppendTrackRow(db::Recordset& tracks, const cddb::DiscTrack& track, int number, bool compilation,
                    const cddb::GenreList& genres)
{
    tracks.AddNew();
    tracks.SetValue(QStringLiteral("Nr"), QString::number(number));
    if (compilation)
        tracks.SetValue(QStringLiteral("Artiest"), ArtistDisplay(track.Artist(), track.FullName()));
    tracks.SetValue(QStringLiteral("Titel"), track.Title());
    // A track without a genre id leaves Genre unset instead of looking up an empty id.
    if (!track.GenreId().isEmpty())
        tracks.SetValue(QStringLiteral("Genre"), genres.GenreName(track.GenreId()));
    tracks.SetValue(QStringLiteral("Hitjaar"), track.Year());
}
