/*
 * Builds the SQL for looking up discs in a music catalogue, along with helpers that turn the
 * result rows into tree node keys and labels. FindCatalogueDiscs writes one query for albums,
 * which have an artist, and one for compilations, which have none, and joins them with a union
 * when both are wanted. The other queries list one disc's tracks, fetch the fields used for tags,
 * or find a title's highest disc number. ParseNodeKey takes apart the keys that DiscNodeKey and
 * TrackNodeKey build, so both sides must use the same markers.
 */
#include "mp3/cataloguematch.h"

#include "platform/db/connection.h"

namespace {

// Exact matching uses the text as the pattern unchanged; otherwise the text is wrapped in % so it
// may occur anywhere, e.g. "blue" becomes "%blue%".
QString likePattern(const QString& text, bool exact)
{
    return exact ? text : QStringLiteral("%") + text + QStringLiteral("%");
}

// The number after the last occurrence of `marker` (letter case ignored); the key is cut before
// the marker. 0 and the key unchanged when the marker is absent.
qint64 takeNumberAfter(QString& key, const QString& marker)
{
    // Searching from the end matters: in "CD12Discno2Trackno7" the number after Trackno is 7, and
    // cutting there leaves "CD12Discno2" for the next marker.
    const qsizetype at = key.lastIndexOf(marker, -1, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    // toLongLong gives 0 for text that is not wholly a number, so digits followed by another
    // marker would read as 0.
    const qint64 number = key.mid(at + marker.size()).toLongLong();
    key.truncate(at);
    return number;
}

} // namespace

db::Recordset FindCatalogueDiscs(db::Connection& conn, const DiscSearch& search)
{
    // Parameters bind by position, so each one is appended just after its ? joins the text, albums
    // before compilations; with both parts the title is bound twice.
    db::Params params;
    QString albums;
    if (search.albums) {
        // Rows are grouped by disc number, so a two-disc album yields two rows, each with
        // numtracks counting that disc's tracks.
        albums = QStringLiteral("select cdt.id as id ,      art.naam as naam ,      cdt.titel as titel "
                                ",      cds.diskno as diskno ,      count(*) as numtracks from cdtitels cdt "
                                ",    artiesten art ,    compactdiscs cds where art.id = cdt.artiest_id "
                                "and   cdt.id = cds.cdtitels_id and   cdt.cd_type = 'E' ");
        if (!search.artist.isEmpty()) {
            albums += QStringLiteral("and art.naam like ? ");
            params << likePattern(search.artist, search.exactArtist);
        }
        if (!search.title.isEmpty()) {
            albums += QStringLiteral("and cdt.titel like ? ");
            params << likePattern(search.title, search.exactTitle);
        }
        albums += QStringLiteral(" group by cdt.id, art.naam, cdt.titel,cds.diskno ");
        // The count test goes after group by as a having clause, so it applies per disc; a value
        // of AnyNumberOfTracks or less leaves it out.
        if (search.numberOfTracks > AnyNumberOfTracks) {
            albums += QStringLiteral("having count(*)= ? ");
            params << search.numberOfTracks;
        }
    }
    QString compilations;
    if (search.compilations) {
        // Compilations select null for the artist so their columns line up with the album part in
        // the union, and their grouping leaves the artist out.
        compilations = QStringLiteral("select cdt.id as id ,      null as naam ,      cdt.titel as titel "
                                      ",      cds.diskno as diskno ,      count(*) as numtracks from cdtitels cdt "
                                      ",    compactdiscs cds where   cdt.id = cds.cdtitels_id "
                                      "and   cdt.cd_type = 'V' ");
        if (!search.title.isEmpty()) {
            compilations += QStringLiteral("and cdt.titel like ? ");
            params << likePattern(search.title, search.exactTitle);
        }
        compilations += QStringLiteral(" group by cdt.id, cdt.titel,cds.diskno ");
        if (search.numberOfTracks > AnyNumberOfTracks) {
            compilations += QStringLiteral("having count(*)= ? ");
            params << search.numberOfTracks;
        }
    }
    QString sql;
    // With albums, rows sort on artist and then title; compilations alone sort on title only,
    // since their artist column is null.
    if (search.albums && search.compilations)
        // SQLite takes a COLLATE in the ORDER BY of a compound select for an expression of its last
        // part, so the union is ordered from outside.
        sql = QStringLiteral("select * from (") + albums + QStringLiteral(" union ") + compilations +
              QStringLiteral(") order by 2 collate UNICASE, 3 collate UNICASE");
    else if (search.albums)
        sql = albums + QStringLiteral(" order by 2 collate UNICASE, 3 collate UNICASE");
    else
        sql = compilations + QStringLiteral(" order by 3 collate UNICASE");
    return conn.OpenRecordset(sql, params);
}

db::Recordset DiscTrackList(db::Connection& conn, qint64 cdId, int discNo)
{
    // Lists one disc's tracks in track order; cdId and discNo fill the two ? in that order.
    return conn.OpenRecordset(QStringLiteral(" select art.naam as artiest,         trk.titel as titel, "
                                             "        cds.trackno as trackno  from   artiesten art, "
                                             "        tracks    trk,          compactdiscs cds "
                                             " where  art.id = trk.artiest_id  and    trk.id = cds.track_id "
                                             " and    cds.cdtitels_id = ? and    cds.diskno = ? order by cds.trackno"),
                              {cdId, discNo});
}

db::Recordset DiscTracksForTags(db::Connection& conn, qint64 cdId, int discNo, int trackNo)
{
    QString sql = QStringLiteral(" select art.naam as LeadArtist,       trk.titel as Title, "
                                 "      cds.trackno as TrackPosition,       cdt.titel as Album, "
                                 "      trk.genre as Genre,       trk.hitjaar as HitYear "
                                 " from   artiesten art,         tracks    trk,  "
                                 "        compactdiscs cds,         cdtitels cdt "
                                 " where  art.id = trk.artiest_id  and    trk.id = cds.track_id "
                                 " and    cdt.id = cds.cdtitels_id  and    cds.cdtitels_id = ? "
                                 " and    cds.diskno = ?");
    db::Params params{cdId, discNo};
    // A trackNo of 0 or less leaves the track filter out and returns every track of the disc.
    if (trackNo > 0) {
        sql += QStringLiteral(" and    cds.trackno = ?");
        params << trackNo;
    }
    sql += QStringLiteral(" order by 3 collate UNICASE");
    return conn.OpenRecordset(sql, params);
}

QString PartOfSetText(db::Connection& conn, qint64 cdId, int discNo)
{
    // The highest disc number stored for the title gives the set size, e.g. disc 2 of a three-disc
    // title reads "2/3".
    const QVariant maxPart = conn.Scalar(
        QStringLiteral("select max(diskno) as MaxPart from compactdiscs where cdtitels_id = ?"), {cdId});
    return QString::number(discNo) + QStringLiteral("/") + maxPart.toString();
}

QString TagValueOrQuestionMark(const QVariant& value)
{
    // Only an invalid variant becomes "?"; any valid value, empty text included, is shown as its
    // text.
    return value.isValid() ? value.toString() : QStringLiteral("?");
}

QString DiscNodeKey(qint64 cdId, int discNo)
{
    // e.g. cdId 12 and disc 2 give "CD12Discno2", markers that ParseNodeKey reads back.
    return QStringLiteral("CD%1Discno%2").arg(cdId).arg(discNo);
}

QString TrackNodeKey(const QString& discKey, int trackNo)
{
    // Appends to a disc key, so track 7 of that disc becomes "CD12Discno2Trackno7".
    return discKey + QStringLiteral("Trackno") + QString::number(trackNo);
}

QString DiscNodeText(const QString& artist, const QString& title, int discNo, int trackCount)
{
    // Compilation rows have no artist, so an empty artist drops the prefix: "Hits Disc 1 (18
    // tracks)" rather than " - Hits Disc 1 (18 tracks)".
    QString text = artist.isEmpty() ? QString() : artist + QStringLiteral(" - ");
    return text + title + QStringLiteral(" Disc %1 (%2 tracks)").arg(discNo).arg(trackCount);
}

QString TrackNodeText(int trackNo, const QString& artist, const QString& title)
{
    // e.g. track 3 reads "Track 3: " followed by the artist, " - " and the title.
    return QStringLiteral("Track %1: ").arg(trackNo) + artist + QStringLiteral(" - ") + title;
}

NodeChoice ParseNodeKey(const QString& key)
{
    QString rest = key;
    NodeChoice choice;
    // Markers are taken from the end in the order Trackno, Discno, CD, so each number ends where
    // the previous cut was made; a disc key has no Trackno and gives trackNo 0.
    choice.trackNo = int(takeNumberAfter(rest, QStringLiteral("Trackno")));
    choice.discNo = int(takeNumberAfter(rest, QStringLiteral("Discno")));
    choice.cdId = takeNumberAfter(rest, QStringLiteral("CD"));
    return choice;
}
