/*
 * Maps between CDDB entry text and the disc model. A fetched entry or a lookup candidate becomes a
 * DiscInfo: its "Artist / Title" line is split, a disc-in-set marker is peeled off the title, the
 * genre is mapped and the disc is judged a compilation or an album. EntryFromDisc goes the other
 * way for a submission. It rebuilds the title with its set marker, writes the track lines and
 * collects the disc ids. Both directions share the " / " separator.
 */
#include "platform/cddb/discmapping.h"

#include "platform/cddb/genres.h"

#include <QRegularExpression>

namespace cddb {

namespace {

const QString separator = QStringLiteral(" / ");

// The check is trimmed and ignores case: "various artists" matches, but "Various Artists &
// Friends" does not.
bool isVarious(const QString& artist)
{
    const QString a = artist.trimmed();
    return a.compare(QLatin1String("Various"), Qt::CaseInsensitive) == 0
           || a.compare(QLatin1String("Various Artists"), Qt::CaseInsensitive) == 0;
}

// The parsed value is written even on failure, and is then 0. Empty text and a leading sign are
// rejected, so "+2" and "-1" fail while " 3 " gives 3.
bool isWholeNumber(const QString& text, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty() && text.trimmed()[0].isDigit();
}

} // namespace

// Splits at the first " / ", so "A / B / C" gives artist "A" and title "B / C". Without a
// separator, artist and title both get the whole trimmed text.
void SplitArtistTitle(const QString& text, QString* artist, QString* title)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        *artist = text.trimmed();
        *title = text.trimmed();
        return;
    }
    *artist = text.left(at).trimmed();
    *title = text.mid(at + separator.size()).trimmed();
}

// Returns the title with its set marker removed, plus the disc number and total as plain decimal
// text. Bracketed forms are tried before bare ones. For example, "Greatest Hits (CD 2 of 3)" gives
// "Greatest Hits", "2" and "3", and "Live - disc 02" gives "Live", "2" and an empty total.
SetPlace SetPlaceOf(const QString& title)
{
    // At the end of the title: "(Disc 2)", "[CD 2 of 3]", "(Disk 2/3)", "CD2", "- CD 2 van 3".
    static const QRegularExpression bracketed(
        QStringLiteral("^(.*?)[\\s,:\\-]*[\\(\\[]\\s*(?:disc|disk|cd)\\s*#?\\s*(\\d{1,2})"
                       "(?:\\s*(?:of|van|/)\\s*(\\d{1,2}))?\\s*[\\)\\]]\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(
        QStringLiteral("^(.*?)[\\s,:\\-]+(?:disc|disk|cd)\\s*#?\\s*(\\d{1,2})"
                       "(?:\\s*(?:of|van|/)\\s*(\\d{1,2}))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* form : {&bracketed, &bare}) {
        const auto m = form->match(title);
        // A match that would leave no title, or that has disc number 0, is skipped. The next form
        // or the default then applies, so a title of just "(Disc 2)" is kept whole.
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty() || m.captured(2).toInt() < 1)
            continue;
        const QString total = m.captured(3);
        // An explicit total of 0 also rejects the match.
        if (!total.isEmpty() && total.toInt() < 1)
            continue;
        return {m.captured(1).trimmed(), QString::number(m.captured(2).toInt()),
                total.isEmpty() ? QString() : QString::number(total.toInt())};
    }
    // With no usable marker, the disc is taken as disc 1 of 1.
    return {title.trimmed(), QStringLiteral("1"), QStringLiteral("1")};
}

DiscInfoPtr DiscFromEntry(const XmcdEntry& entry, const QString& category)
{
    auto disc = std::make_shared<DiscInfo>();
    QString artist, title;
    SplitArtistTitle(entry.dtitle, &artist, &title);
    const SetPlace place = SetPlaceOf(title);
    disc->SetArtist(artist);
    disc->SetTitle(place.title);
    disc->SetNumberInSet(place.number);
    disc->SetTotalInSet(place.total);
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    const QString dyear = entry.dyear.trimmed();
    // Only a four-digit year above 0000 is kept; anything else leaves the year empty.
    disc->SetYear(year.match(dyear).hasMatch() && dyear.toInt() > 0 ? dyear : QString());
    disc->SetGenreId(GenreIdOf(entry.dgenre, category));

    // Track titles name their artist ("Artist / Title") on a compilation; on an album a " / "
    // belongs to the title itself, unless every track has one.
    const bool various = isVarious(artist);
    // An entry with no tracks never counts as one where every track names its artist.
    bool everyTrackNamesArtist = !entry.ttitles.isEmpty();
    for (const QString& t : entry.ttitles)
        everyTrackNamesArtist = everyTrackNamesArtist && t.contains(separator);
    // Track lines are split on a Various disc, or when every track line holds " / ". Otherwise " /
    // " stays part of the track title.
    const bool split = various || everyTrackNamesArtist;
    bool artistsDiffer = false;
    for (qsizetype i = 0; i < entry.ttitles.size(); ++i) {
        DiscTrack track;
        const QString& t = entry.ttitles[i];
        if (split && t.contains(separator)) {
            QString trackArtist, trackTitle;
            SplitArtistTitle(t, &trackArtist, &trackTitle);
            track.SetArtist(trackArtist);
            track.SetTitle(trackTitle);
            // Any split artist that differs from the disc artist, ignoring case, makes the disc a
            // compilation. If every split artist matches, the disc stays an album.
            artistsDiffer = artistsDiffer || trackArtist.compare(artist, Qt::CaseInsensitive) != 0;
        } else {
            // On a Various disc, a track line without " / " gets an empty artist.
            track.SetArtist(various ? QString() : artist);
            track.SetTitle(t.trimmed());
        }
        track.SetYear(disc->Year());
        track.SetGenreId(disc->GenreId());
        track.SetExtendedData(i < entry.extts.size() ? entry.extts[i] : QString());
        disc->Tracks().Append(track);
    }
    const bool compilation = various || artistsDiffer;
    disc->SetCompilationFlag(compilation ? 1 : 0);
    // On an album every track is reset to the disc's artist, which also undoes split artists that
    // matched it only up to case.
    if (!compilation)
        for (int i = 1; i <= disc->Tracks().Count(); ++i)
            disc->Tracks().Item(i).SetArtist(artist);

    // The first listed disc id becomes the disc's id; an entry with no ids leaves it empty.
    const QString discId = entry.discIds.isEmpty() ? QString() : entry.discIds.first();
    disc->SetIds(category, discId);
    disc->SetEntryDiscIds(entry.discIds);
    disc->SetRevision(entry.revision);
    disc->SetExtendedData(entry.extd);
    // Entry lengths are whole seconds of 75 frames each, so 3000 s gives a lead-out of 225000. The
    // table of contents is kept only if IsValidToc accepts it; otherwise the disc keeps its
    // default Toc.
    Toc toc{entry.offsets, 0};
    if (!entry.offsets.isEmpty()) {
        // The disc length counts from the start of the lead-in, the lead-out in whole seconds.
        toc.leadOut = entry.discSeconds * 75;
        if (IsValidToc(toc))
            disc->SetDiscToc(toc);
    }
    return disc;
}

// A candidate brings only its title line, category and id, so the tracks, year and submission data
// stay empty. Only a Various artist marks it a compilation.
DiscInfoPtr DiscFromCandidate(const Candidate& candidate)
{
    auto disc = std::make_shared<DiscInfo>();
    QString artist, title;
    SplitArtistTitle(candidate.dtitle, &artist, &title);
    const SetPlace place = SetPlaceOf(title);
    disc->SetArtist(artist);
    disc->SetTitle(place.title);
    disc->SetNumberInSet(place.number);
    disc->SetTotalInSet(place.total);
    disc->SetCompilationFlag(isVarious(artist) ? 1 : 0);
    // A candidate has no genre text, so the genre is derived from the category alone.
    disc->SetGenreId(GenreIdOf(QString(), candidate.category));
    disc->SetIds(candidate.category, candidate.discId);
    return disc;
}

// Prefers the category the entry was found under, then a genre id that is itself a category, and
// otherwise "misc".
QString SubmissionCategory(const DiscInfo& disc)
{
    if (IsCategory(disc.IdText1()))
        return disc.IdText1();
    if (IsCategory(disc.GenreId()))
        return disc.GenreId();
    return QStringLiteral("misc");
}

XmcdEntry EntryFromDisc(const DiscInfo& disc, const QString& submittedVia)
{
    XmcdEntry entry;
    const Toc& toc = disc.DiscToc();
    entry.offsets = toc.offsets;
    entry.discSeconds = DiscSeconds(toc);
    // A disc the server holds is sent as its next revision.
    entry.revision = disc.IdText2().isEmpty() ? disc.Revision() : disc.Revision() + 1;
    entry.submittedVia = submittedVia;
    // The id computed from the disc's own table of contents comes first, followed by the entry's
    // other ids without duplicates.
    entry.discIds << DiscId(toc);
    for (const QString& id : disc.EntryDiscIds())
        if (!entry.discIds.contains(id))
            entry.discIds << id;

    const bool compilation = disc.CompilationFlag() == 1;
    QString artist = disc.Artist().trimmed();
    // A compilation with no disc artist is sent under "Various", which DiscFromEntry reads back as
    // a compilation.
    if (compilation && artist.isEmpty())
        artist = QStringLiteral("Various");
    QString title = disc.Title().trimmed();
    int number = 0, total = 0;
    const bool hasNumber = isWholeNumber(disc.NumberInSet(), &number);
    const bool hasTotal = isWholeNumber(disc.TotalInSet(), &total);
    // The set marker is written in a form SetPlaceOf parses: number 2 with total 3 gives " (Disc 2
    // of 3)". With no total above 1, only a number above 1 is written, so disc 1 of 1 adds
    // nothing.
    if (hasNumber && hasTotal && total > 1)
        title += QStringLiteral(" (Disc %1 of %2)").arg(number).arg(total);
    else if (hasNumber && number > 1)
        title += QStringLiteral(" (Disc %1)").arg(number);
    entry.dtitle = artist + separator + title;
    entry.dyear = disc.Year().trimmed();
    // The genre is always sent by its English name, whatever language the editor showed.
    entry.dgenre = GenreName(disc.GenreId(), LanguageEnglish);
    for (int i = 1; i <= disc.Tracks().Count(); ++i) {
        const DiscTrack& track = disc.Tracks().Item(i);
        const QString trackArtist = track.Artist().trimmed();
        // Only compilation tracks that have an artist are written as "Artist / Title". Album
        // tracks carry the title alone.
        entry.ttitles << (compilation && !trackArtist.isEmpty() ? trackArtist + separator + track.Title().trimmed()
                                                                : track.Title().trimmed());
        // Extended track data are written in the same order as the track titles.
        entry.extts << track.ExtendedData();
    }
    entry.extd = disc.ExtendedData();
    return entry;
}

} // namespace cddb
