/*
 * Converts between a DiscInfo and the editor's flat DiscFields, and checks edited fields before
 * they are accepted. FieldsOf copies the disc out, showing the genre as a name in the given
 * language. CheckFields vets the year and the set numbers. ApplyFields writes trimmed values back,
 * turns the genre name into an id and copies the disc's artist, year and genre onto the tracks.
 * The two track lists are positional: index 0 belongs to track 1.
 */
#include "platform/cddb/discfields.h"

#include "platform/cddb/cddbtexts.h"
#include "platform/cddb/genres.h"

#include <QRegularExpression>

namespace cddb {

DiscFields FieldsOf(const DiscInfo& disc, int language)
{
    DiscFields f;
    f.artist = disc.Artist();
    f.title = disc.Title();
    f.year = disc.Year();
    // The genre is shown by name in the given language; ApplyFields turns that name back into an
    // id with GenreIdOfName.
    f.genre = GenreName(disc.GenreId(), language);
    f.numberInSet = disc.NumberInSet();
    f.totalInSet = disc.TotalInSet();
    f.compilation = disc.CompilationFlag() == 1;
    // Both lists get one entry per track, in track order, so their indices line up with the
    // editor's table rows.
    for (int i = 1; i <= disc.Tracks().Count(); ++i) {
        f.trackArtists << disc.Tracks().Item(i).Artist();
        f.trackTitles << disc.Tracks().Item(i).Title();
    }
    return f;
}

void ApplyFields(const DiscFields& fields, DiscInfo& disc)
{
    disc.SetArtist(fields.artist.trimmed());
    disc.SetTitle(fields.title.trimmed());
    disc.SetYear(fields.year.trimmed());
    disc.SetGenreId(GenreIdOfName(fields.genre));
    disc.SetNumberInSet(fields.numberInSet.trimmed());
    disc.SetTotalInSet(fields.totalInSet.trimmed());
    disc.SetCompilationFlag(fields.compilation ? 1 : 0);
    // The loop runs over the disc's tracks, not over the lists, so surplus list entries are
    // ignored and a track with no title entry keeps its old title.
    for (int i = 1; i <= disc.Tracks().Count(); ++i) {
        DiscTrack& track = disc.Tracks().Item(i);
        const qsizetype at = i - 1;
        if (at < fields.trackTitles.size())
            track.SetTitle(fields.trackTitles[at].trimmed());
        // On an album, or on a compilation track with no artist entry, the track takes the disc's
        // artist, which was trimmed and set above. The disc setters must therefore run before this
        // loop.
        track.SetArtist(fields.compilation && at < fields.trackArtists.size() ? fields.trackArtists[at].trimmed()
                                                                              : disc.Artist());
        track.SetYear(disc.Year());
        track.SetGenreId(disc.GenreId());
    }
}

// Returns the message of the first rule that fails: the year first, then each set number, then
// their order. For example, number "3" with total "2" passes the format check but fails because 3
// > 2.
QString CheckFields(const DiscFields& fields, int language)
{
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    if (!fields.year.trimmed().isEmpty() && !year.match(fields.year.trimmed()).hasMatch())
        return Text("EditBadYear", language);
    static const QRegularExpression setNumber(QStringLiteral("^\\d{1,2}$"));
    const QString number = fields.numberInSet.trimmed();
    const QString total = fields.totalInSet.trimmed();
    // Each non-empty value must be one or two digits and at least 1. So "0" and "00" fail, while
    // "07" passes as 7.
    for (const QString& n : {number, total})
        if (!n.isEmpty() && (!setNumber.match(n).hasMatch() || n.toInt() < 1))
            return Text("EditBadSetNumbers", language);
    // The order is checked only when both values are given; either one may be empty on its own.
    if (!number.isEmpty() && !total.isEmpty() && number.toInt() > total.toInt())
        return Text("EditBadSetNumbers", language);
    return {};
}

} // namespace cddb
