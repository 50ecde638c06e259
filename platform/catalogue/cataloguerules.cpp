/*
 * Holds the rules every catalogue writer shares: allocating ids that skip ids other tables still
 * reference, the insert and update statements that store folded lookup keys, and find-or-add
 * lookups by folded name. Lookups call KeepStoredKeysCurrent before comparing zoeknaam or
 * zoektitel. NextFreeId and FreeIds share largestUsedId and lowestFreeId. Ids normally count up
 * past the largest used one, and only at the top of the range fall back to a gap search from the
 * bottom.
 */
#include "platform/catalogue/cataloguerules.h"

#include "platform/catalogue/catalogueform.h"
#include "platform/db/connection.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {
// Table names reach SQL as text, so only the catalogue's own tables are accepted.
const QString& checkedTable(const QString& table)
{
    static const QStringList tables = {QStringLiteral("Artiesten"), QStringLiteral("CDTitels"),
                                       QStringLiteral("Tracks"), QStringLiteral("CompactDiscs"),
                                       QStringLiteral("MP3Collections"), QStringLiteral("MP3Files")};
    // The match ignores case, but the caller's spelling is returned and put into the SQL; SQLite
    // resolves table names without regard to case.
    if (!tables.contains(table, Qt::CaseInsensitive))
        throw db::DbError(-1, QStringLiteral("Unknown table %1.").arg(table));
    return table;
}

// The columns through which rows of other tables name a row of a table by its id. Another
// program may delete a row and leave what names it (the stock sqlite3 tool deleting only a title,
// not its placements): a new row that took that id would inherit them, a new title showing the
// deleted title's discs. Every such column leads an index, so its largest value costs one seek.
struct Reference {
    QString table, column;
};
const QList<Reference>& referencesTo(const QString& table)
{
    // Returned for tables nothing references, such as CompactDiscs and MP3Files, so callers loop
    // over an empty list.
    static const QList<Reference> none;
    static const QList<std::pair<QString, QList<Reference>>> references = {
        {QStringLiteral("CDTitels"), {{QStringLiteral("CompactDiscs"), QStringLiteral("cdtitels_id")}}},
        {QStringLiteral("Tracks"), {{QStringLiteral("CompactDiscs"), QStringLiteral("track_id")}}},
        {QStringLiteral("Artiesten"),
         {{QStringLiteral("Tracks"), QStringLiteral("artiest_id")}, {QStringLiteral("CDTitels"), QStringLiteral("artiest_id")}}},
        {QStringLiteral("MP3Collections"), {{QStringLiteral("MP3Files"), QStringLiteral("collectionid")}}},
    };
    for (const auto& [referenced, from] : references)
        if (referenced.compare(table, Qt::CaseInsensitive) == 0)
            return from;
    return none;
}

// The largest id the table holds or its references name; 0 when there is none.
qint64 largestUsedId(db::Connection& connection, const QString& table)
{
    // When the result is not valid, as for max() over no rows, the largest id counts as 0.
    const QVariant max = connection.Scalar(QStringLiteral("select max(id) from %1").arg(table));
    qint64 largest = max.isValid() ? max.toLongLong() : 0;
    // An orphaned reference above the table's own largest id raises the result. With track ids up
    // to 7 and CompactDiscs naming track 9, the next track id is 10.
    for (const Reference& reference : referencesTo(table)) {
        const QVariant named = connection.Scalar(QStringLiteral("select max(%1) from %2").arg(reference.column, reference.table));
        if (named.isValid())
            largest = std::max(largest, named.toLongLong());
    }
    return largest;
}

bool namedElsewhere(db::Connection& connection, const QString& table, qint64 id)
{
    for (const Reference& reference : referencesTo(table))
        if (connection.Scalar(QStringLiteral("select 1 from %1 where %2 = ?").arg(reference.table, reference.column), {id})
                .isValid())
            return true;
    return false;
}

// The lowest id between `above` and `below` (both excluded) that no row holds or names. The
// table's ids are walked in order from `above` up to the first gap, so the cost grows with the
// ids below the gap, not with the range.
qint64 lowestFreeId(db::Connection& connection, const QString& table, qint64 above, qint64 below)
{
    // Finds the first id in [?1, ?2) whose successor is absent, which is the end of the run of
    // held ids; that id + 1 is the first gap.
    const QString gapAfter = QStringLiteral("select id + 1 from %1 t where id >= ?1 and id < ?2 and not exists "
                                            "(select 1 from %1 u where u.id = t.id + 1) order by id limit 1")
                                 .arg(table);
    // candidate is the last id known not to be usable; the id tried next is candidate + 1, which
    // stays below `below`.
    qint64 candidate = above;
    // The test below > 1 keeps below - 1 meaningful. For example, above 0 and below 5 tries ids 1
    // to 4; below at 1 or less goes straight to the throw.
    while (below > 1 && candidate < below - 1) {
        const bool held =
            connection.Scalar(QStringLiteral("select 1 from %1 where id = ?").arg(table), {candidate + 1}).isValid();
        // A held id makes the search jump to the end of its run. With ids 1, 2 and 3 held and 4
        // absent, the gap query returns 4, candidate becomes 3, and id 4 is tried.
        if (held) {
            const QVariant gap = connection.Scalar(gapAfter, {candidate + 1, below - 1});
            // No gap before below - 1 means every id up to that point is held, so the loop ends
            // and the table counts as full.
            if (!gap.isValid())
                break;
            candidate = gap.toLongLong() - 1;
        }
        // A free id that another table still names is passed over one step at a time; the next
        // pass checks the id after it.
        if (!namedElsewhere(connection, table, candidate + 1))
            return candidate + 1;
        ++candidate;
    }
    throw db::DbError(SQLITE_FULL, QStringLiteral("Table %1 has no free id left.").arg(table));
}

// Stored and entered values compared as texts with regard to case; no value equals only no value.
bool sameValue(const QVariant& stored, const QVariant& entered)
{
    // Empty texts and nulls both become invalid first, so an entered "" equals a stored NULL.
    // Values are then compared as text, so a stored number 1999 equals an entered "1999".
    const QVariant a = NullIfEmpty(stored), b = NullIfEmpty(entered);
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.toString() == b.toString();
}
} // namespace

QVariant NullIfEmpty(const QVariant& value)
{
    // A valid but null value also becomes invalid, so callers need to test only isValid.
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Only strings are checked for emptiness; a numeric 0 passes through unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

DeletedElsewhereError::DeletedElsewhereError(const QString& table, qint64 id)
    : db::DbError(kRecordDeleted, QStringLiteral("Record is deleted (%1 %2): another program deleted it.").arg(table).arg(id)),
      table_(table)
{
}

void RequireStoredRow(db::Connection& connection, const QString& table, qint64 id)
{
    if (!connection.Scalar(QStringLiteral("select 1 from %1 where id = ?").arg(checkedTable(table)), {id}).isValid())
        throw DeletedElsewhereError(table, id);
}

qint64 NextFreeId(db::Connection& connection, const QString& table) { return FreeIds(connection, table).Next(); }

FreeIds::FreeIds(db::Connection& connection, const QString& table) : connection_(connection), table_(checkedTable(table))
{
}

qint64 FreeIds::Next()
{
    // The largest used id is read only on the first call. Later calls count on from last_, so ids
    // handed out but not yet inserted are never given twice.
    if (!started_) {
        started_ = true;
        largestUsed_ = largestUsedId(connection_, table_);
        last_ = largestUsed_;
    }
    // In the usual case the next id is one past the last: with 41 as the largest used id, calls
    // give 42, 43, 44. The upper bound keeps ++last_ from overflowing at the qint64 maximum.
    if (last_ >= largestUsed_ && last_ < std::numeric_limits<qint64>::max())
        return ++last_;
    // The first gap search starts from 0; later ones start from the id handed out last. Every
    // result stays below largestUsed_, so ids given earlier in the same run are not found again.
    last_ = lowestFreeId(connection_, table_, last_ >= largestUsed_ ? 0 : last_, largestUsed_);
    return last_;
}

const QString& InsertArtistSql()
{
    // The name parameter feeds both naam and foldkey, so the stored key is derived from the very
    // name inserted.
    static const QString sql = QStringLiteral("insert into Artiesten (id, naam, zoeknaam) values (?1, ?2, foldkey(?2))");
    return sql;
}

const QString& InsertTrackSql()
{
    static const QString sql = QStringLiteral(
        "insert into Tracks (id, artiest_id, titel, genre, hitjaar, zoektitel) values (?1, ?2, ?3, ?4, ?5, foldkey(?3))");
    return sql;
}

const QString& InsertCdTitleSql()
{
    static const QString sql = QStringLiteral("insert into CDTitels (id, titel, artiest_id, cd_type, genre, hitjaar, "
                                              "zoektitel) values (?1, ?2, ?3, ?4, ?5, ?6, foldkey(?2))");
    return sql;
}

const QString& UpdateCdTitleSql(TitleArtist artist)
{
    static const QString kept = QStringLiteral(
        "update CDTitels set titel = ?2, zoektitel = foldkey(?2), genre = ?3, hitjaar = ?4 where id = ?1");
    static const QString set = QStringLiteral(
        "update CDTitels set titel = ?2, zoektitel = foldkey(?2), genre = ?3, hitjaar = ?4, artiest_id = ?5 where id = ?1");
    // Any value other than Set selects the statement that leaves artiest_id untouched; both
    // statements bind the title's id as ?1.
    return artist == TitleArtist::Set ? set : kept;
}

db::Recordset CdTitlesNamed(db::Connection& connection, const QString& title, const QString& cdType,
                            const QVariant& artistId)
{
    KeepStoredKeysCurrent(connection);
    QString sql = QStringLiteral("select id as ID from CDTitels where zoektitel = ?");
    // The title is folded in C++ by db::FoldedKey but stored through foldkey in SQL, so a row is
    // found only where both foldings give the same key.
    db::Params params{db::FoldedKey(title)};
    // An empty cdType or an invalid artistId adds no condition and so widens the search.
    if (!cdType.isEmpty()) {
        sql += QStringLiteral(" and cd_type = ?");
        params << cdType;
    }
    if (artistId.isValid()) {
        sql += QStringLiteral(" and artiest_id = ?");
        params << artistId;
    }
    return connection.OpenRecordset(sql + QStringLiteral(" order by id"), params);
}

db::Recordset ArtistsNamed(db::Connection& connection, const QString& name)
{
    KeepStoredKeysCurrent(connection);
    return connection.OpenRecordset(QStringLiteral("select id as ID from Artiesten where zoeknaam = ?"),
                                    {db::FoldedKey(name)});
}

qint64 FindOrAddArtist(db::Connection& connection, const QString& name)
{
    const db::Recordset rs = ArtistsNamed(connection, name);
    // Two or more matches are treated like none: a new artist row is added rather than choosing
    // among duplicates.
    if (rs.RecordCount() == 1)
        return rs.Value(0).toLongLong();
    const qint64 id = NextFreeId(connection, QStringLiteral("Artiesten"));
    connection.Execute(InsertArtistSql(), {id, name});
    return id;
}

TrackLookup FindOrAddTrack(db::Connection& connection, qint64 artistId, const QString& title, const QVariant& genre,
                           const QVariant& hitYear)
{
    KeepStoredKeysCurrent(connection);
    // Genre and hit year are read here so that the caller can pass them to UpdateSharedTrack
    // without a second query.
    const db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select id, genre, hitjaar from Tracks where artiest_id = ? and zoektitel = ?"),
        {artistId, db::FoldedKey(title)});
    TrackLookup result;
    if (rs.RecordCount() == 1) {
        result.id = rs.Value(0).toLongLong();
        result.reused = true;
        result.storedGenre = rs.Value(1);
        result.storedHitYear = rs.Value(2);
        return result;
    }
    result.id = NextFreeId(connection, QStringLiteral("Tracks"));
    connection.Execute(InsertTrackSql(), {result.id, artistId, title, NullIfEmpty(genre), NullIfEmpty(hitYear)});
    return result;
}

bool UpdateSharedTrack(db::Connection& connection, qint64 trackId, qint64 cdTitleId, const QVariant& genre,
                       const QVariant& hitYear, const QVariant& storedGenre, const QVariant& storedHitYear,
                       const std::function<bool()>& askUser)
{
    // Nothing is written or asked when both values match after empty texts become NULL, for
    // example a stored NULL and an entered "".
    if (sameValue(storedGenre, genre) && sameValue(storedHitYear, hitYear))
        return false;
    // Placements on the title being saved are left out of the count, so a track placed only on
    // this title is updated without asking.
    const QVariant other = connection.Scalar(
        QStringLiteral("select count(*) from CompactDiscs where track_id = ? and cdtitels_id <> ?"), {trackId, cdTitleId});
    // askUser is called only when another title shares the track; a "no" leaves the row unchanged
    // and the function returns false.
    if (other.toLongLong() > 0 && !askUser())
        return false;
    connection.Execute(QStringLiteral("update Tracks set genre = ?, hitjaar = ? where id = ?"),
                       {NullIfEmpty(genre), NullIfEmpty(hitYear), trackId});
    return true;
}
