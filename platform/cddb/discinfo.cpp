/*
 * Implements the parts of the disc model that are not inline. It splits an artist name at a
 * leading article and recomputes that split on every artist change. It gives bounds-checked
 * access, counting from 1, to the track and candidate lists. It also names genres in a GenreList's
 * language.
 */
#include "platform/cddb/discinfo.h"

#include "platform/cddb/cddberror.h"
#include "platform/cddb/genres.h"

namespace cddb {

namespace {

// Shared by the three Item accessors, so any number out of range raises InvalidArgumentError with
// both the number and the list size.
[[noreturn]] void outOfRange(int number, int count)
{
    Raise(InvalidArgumentError, QStringLiteral("There is no item %1 in a list of %2.").arg(number).arg(count));
}

} // namespace

ArtistFullName ArtistFullName::Of(const QString& artist)
{
    // English and Dutch articles; a catalogue files "The Beatles" under B.
    static const char* const articles[] = {"The", "A", "An", "De", "Het"};
    ArtistFullName name;
    const QString trimmed = artist.trimmed();
    for (const char* article : articles) {
        const QLatin1String a(article);
        // The name needs at least one character after the article and its space. The space check
        // stops "Theo" from splitting as "The" plus "o". For example, "The Beatles" gives leading
        // "Beatles" and trailing "The".
        if (trimmed.size() > a.size() + 1 && trimmed.startsWith(a, Qt::CaseInsensitive) && trimmed[a.size()] == u' ') {
            const QString rest = trimmed.mid(a.size()).trimmed();
            if (!rest.isEmpty()) {
                name.leading_ = rest;
                // The article is cut from the input, not taken from the table, so it keeps the
                // input's own capitals.
                name.trailing_ = trimmed.left(a.size());
                return name;
            }
        }
    }
    name.leading_ = trimmed;
    return name;
}

void DiscTrack::SetArtist(const QString& artist)
{
    artist_ = artist;
    // The full name is recomputed on every set, so FullName always matches Artist.
    fullName_ = ArtistFullName::Of(artist);
}

DiscTrack& DiscTrackList::Item(int number)
{
    if (number < 1 || number > Count())
        outOfRange(number, Count());
    return tracks_[number - 1];
}

const DiscTrack& DiscTrackList::Item(int number) const
{
    if (number < 1 || number > Count())
        outOfRange(number, Count());
    return tracks_[number - 1];
}

void DiscInfo::SetArtist(const QString& artist)
{
    artist_ = artist;
    fullName_ = ArtistFullName::Of(artist);
}

void DiscInfo::SetIds(const QString& category, const QString& discId)
{
    category_ = category;
    discId_ = discId;
}

DiscInfoPtr MatchList::Item(int number) const
{
    if (number < 1 || number > Count())
        outOfRange(number, Count());
    return discs_[number - 1];
}

QString GenreList::GenreName(const QString& genreId) const
{
    return cddb::GenreName(genreId, language_);
}

} // namespace cddb
