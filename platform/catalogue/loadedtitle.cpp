#include "platform/catalogue/loadedtitle.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace {

// The title's row with the placements of one disc (a collection's with its files), in one
// statement: the row's own fields lead every result row, and a title without placements there
// (or a collection without files) gives one result row whose row fields are NULL.
constexpr int kCdHeaderFields = 5;
constexpr int kCollectionHeaderFields = 2;

const QString& cdTitleQuery()
{
    static const QString sql = QStringLiteral(
        "select cdt.cd_type, cdt.titel, ta.naam, cdt.genre, cdt.hitjaar, "
        "cds.trackno, art.naam, trk.titel, trk.genre, trk.hitjaar, cds.id "
        "from CDTitels cdt left join Artiesten ta on ta.id = cdt.artiest_id "
        "left join CompactDiscs cds on cds.cdtitels_id = cdt.id and cds.diskno = ?2 "
        "left join Tracks trk on trk.id = cds.track_id "
        "left join Artiesten art on art.id = trk.artiest_id "
        "where cdt.id = ?1 order by cds.trackno, cds.id");
    return sql;
}

// A placement as the title is known by it: its own id, disc, track number, artist and title, as
// the user sees it whatever became of its track's genre and year.
enum PlacementField { OwnId, Disc, Number, Artist, Title };

// Placements with the track and artist they name, the fields laid out as PlacementField.
QString placementsWhere(const char* where)
{
    return QStringLiteral("select cds.id, cds.diskno, cds.trackno, art.naam, trk.titel "
                          "from CompactDiscs cds left join Tracks trk on trk.id = cds.track_id "
                          "left join Artiesten art on art.id = trk.artiest_id where ") +
           QLatin1String(where);
}

// How many placements of the other discs a CD title is known by, from each end of the title: all of
// a title of a few discs, and as many of a larger one as keep its load and its check small.
constexpr int kKnownByAtEachEnd = 256;

// The first (or last) placements of the title outside the shown disc, by disc and number, through
// the title's index: the read stops after them.
const QString& knownByQuery(bool last)
{
    static const QString first = placementsWhere("cds.cdtitels_id = ?1 and cds.diskno is not ?2 "
                                                 "order by cds.diskno, cds.trackno, cds.id limit ?3");
    static const QString fromEnd = placementsWhere("cds.cdtitels_id = ?1 and cds.diskno is not ?2 "
                                                   "order by cds.diskno desc, cds.trackno desc, cds.id desc limit ?3");
    return last ? fromEnd : first;
}

// The stored placements a loaded one could be: the same number on the same disc, or the same row.
// Two lookups, each through its own index: joined by "or", the engine would scan the whole title.
const QString& candidatesQuery()
{
    static const QString sql =
        placementsWhere("cds.cdtitels_id = ?1 and cds.diskno is ?3 and cds.trackno is ?4") +
        QStringLiteral(" union all ") + placementsWhere("cds.id = ?2 and cds.cdtitels_id = ?1");
    return sql;
}

const QString& collectionQuery()
{
    static const QString sql = QStringLiteral(
        "select mpc.map, mpc.album, mfs.volgnummer, mfs.filename, mfs.id "
        "from MP3Collections mpc left join MP3Files mfs on mfs.collectionid = mpc.id "
        "where mpc.id = ?1 order by mfs.volgnummer, mfs.filename, mfs.id");
    return sql;
}

bool sameName(const QVariant& a, const QVariant& b)
{
    return a.isValid() && b.isValid() && db::CompareNoCase(a.toString(), b.toString()) == 0;
}

// Rows of values, told apart as QVariantList's == tells them: values equal under it give the same
// text, so the hash goes by the texts.
struct RowHash {
    size_t operator()(const QVariantList& row) const
    {
        size_t hash = row.size();
        for (const QVariant& value : row)
            hash = hash * 31 + qHash(value.toString());
        return hash;
    }
};
using RowSet = std::unordered_set<QVariantList, RowHash>;

// A placement's track number, artist and title, after where it stands (its disc or its own id).
QVariantList placementAt(const QVariantList& placement, PlacementField where)
{
    return {placement.value(where), placement.value(Number), placement.value(Artist), placement.value(Title)};
}

QVariantList placementAt(const db::Recordset& placements, int row, PlacementField where)
{
    QVariantList placement;
    for (int field = OwnId; field <= Title; ++field)
        placement << placements.ValueAt(row, field);
    return placementAt(placement, where);
}

// Whether a placement of title `titleId` as loaded is still stored: the same track number, artist
// and title, on the same disc or in the same stored row (which a delete of an earlier disc moved
// one disc down).
bool PlacementSurvives(db::Connection& connection, qint64 titleId, const QVariantList& placement)
{
    const db::Recordset candidates = connection.OpenRecordset(
        candidatesQuery(), {titleId, placement.value(OwnId), placement.value(Disc), placement.value(Number)});
    for (int row = 0; row < candidates.RecordCount(); ++row)
        if (placementAt(candidates, row, Disc) == placementAt(placement, Disc) ||
            placementAt(candidates, row, OwnId) == placementAt(placement, OwnId))
            return true;
    return false;
}

} // namespace

LoadedTitle LoadedTitle::Read(db::Connection& connection, Of of, qint64 id, int disc)
{
    return read(connection, of, id, disc, true);
}

LoadedTitle LoadedTitle::read(db::Connection& connection, Of of, qint64 id, int disc, bool withKnownBy)
{
    LoadedTitle loaded;
    loaded.of_ = of;
    loaded.id_ = id;
    loaded.disc_ = disc;
    const bool collection = of == Of::Collection;
    // A CD title takes three statements, the shown disc with the row and the placements of the
    // other discs it is known by: read from two states of the file, it would be known by rows
    // another title placed. So the mark and the statements read one state, and the mark comes first:
    // a write after the read shows as a move of the mark.
    const db::ReadSnapshot snapshot(connection);
    loaded.since_.Learn(connection);
    const db::Recordset rs = collection ? connection.OpenRecordset(collectionQuery(), {id})
                                        : connection.OpenRecordset(cdTitleQuery(), {id, disc});
    const int headerFields = collection ? kCollectionHeaderFields : kCdHeaderFields;
    // The last field, the placement's or file's own id, only tells a missing row from a row of
    // NULLs.
    const int rowFields = rs.FieldCount() - headerFields - 1;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        if (row == 0) {
            loaded.found_ = true;
            for (int field = 0; field < headerFields; ++field)
                loaded.header_ << rs.ValueAt(row, field);
        }
        if (!rs.ValueAt(row, rs.FieldCount() - 1).isValid())
            continue;
        QVariantList values;
        for (int field = 0; field < rowFields; ++field)
            values << rs.ValueAt(row, headerFields + field);
        loaded.rows_ << values;
        if (!collection)
            loaded.knownBy_ << QVariantList{rs.ValueAt(row, rs.FieldCount() - 1), qlonglong(disc), values.value(0),
                                            values.value(1), values.value(2)};
    }
    if (collection || !loaded.found_ || !withKnownBy)
        return loaded;
    QSet<qint64> taken;
    for (const bool last : {false, true}) {
        const db::Recordset others = connection.OpenRecordset(knownByQuery(last), {id, disc, kKnownByAtEachEnd});
        for (int row = 0; row < others.RecordCount(); ++row) {
            if (taken.contains(others.ValueAt(row, OwnId).toLongLong()))
                continue;
            taken.insert(others.ValueAt(row, OwnId).toLongLong());
            QVariantList placement;
            for (int field = OwnId; field <= Title; ++field)
                placement << others.ValueAt(row, field);
            loaded.knownBy_ << placement;
        }
    }
    return loaded;
}

LoadedTitle LoadedTitle::Listed(Of of, qint64 id, const QString& name, const db::Connection::WriteMark& listedAt)
{
    LoadedTitle loaded;
    loaded.of_ = of;
    loaded.id_ = id;
    loaded.found_ = true;
    loaded.namesOnly_ = true;
    loaded.since_.Learn(listedAt);
    // Laid out as Read lays out the row, with only what the list showed.
    if (of == Of::Collection)
        loaded.header_ = {QVariant(), name};
    else
        loaded.header_ = {QString(of == Of::Album ? u'E' : u'V'), name};
    return loaded;
}

const QString& LoadedTitle::table() const
{
    static const QString titles = QStringLiteral("CDTitels"), collections = QStringLiteral("MP3Collections");
    return of_ == Of::Collection ? collections : titles;
}

bool LoadedTitle::IsOtherTitle(db::Connection& connection, const LoadedTitle& stored) const
{
    if (!stored.found_)
        return true;
    if (of_ == Of::Collection) {
        // Its folder or its name is left, or one of its files.
        if (sameName(header_.value(0), stored.header_.value(0)) || sameName(header_.value(1), stored.header_.value(1)))
            return false;
        const RowSet files(rows_.cbegin(), rows_.cend());
        return std::none_of(stored.rows_.cbegin(), stored.rows_.cend(),
                            [&](const QVariantList& file) { return files.count(file) > 0; });
    }
    // A compilation does not become an album; a title keeps its name or one of its placements.
    if (db::CompareNoCase(stored.header_.value(0).toString(), header_.value(0).toString()) != 0)
        return true;
    if (sameName(header_.value(1), stored.header_.value(1)))
        return false;
    // Not only the shown disc's: a shown disc that is new, or that another copy emptied, says
    // nothing of whose title this is, while a new title under a reused id places none of the old
    // one's tracks where the old one had them.
    return std::none_of(knownBy_.cbegin(), knownBy_.cend(),
                        [&](const QVariantList& placement) { return PlacementSurvives(connection, id_, placement); });
}

StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded)
{
    if (loaded.since_.Holds(connection)) {
        // Nothing but this connection wrote since the load, and its windows never delete a title
        // that is open: only the program's own purge could have removed it.
        RequireStoredRow(connection, loaded.table(), loaded.id_);
        return StoredTitle::AsLoaded;
    }
    const LoadedTitle stored = LoadedTitle::read(connection, loaded.of_, loaded.id_, loaded.disc_, false);
    if (loaded.IsOtherTitle(connection, stored))
        throw DeletedElsewhereError(loaded.table(), loaded.id_);
    if (loaded.namesOnly_ || (loaded.header_ == stored.header_ && loaded.rows_ == stored.rows_))
        return StoredTitle::AsLoaded;
    return StoredTitle::ChangedElsewhere;
}

void CheckShownBeforeDelete(db::Connection& connection, const LoadedTitle& shown)
{
    const LoadedTitle stored = LoadedTitle::read(connection, shown.of_, shown.id_, shown.disc_, false);
    bool asShown = false;
    if (shown.namesOnly_) {
        // A list shows no name as an empty one; a collection has no type.
        auto text = [](const LoadedTitle& title, int field) { return title.header_.value(field).toString(); };
        asShown = stored.found_ && db::CompareNoCase(text(shown, 1), text(stored, 1)) == 0 &&
                  (shown.of_ == LoadedTitle::Of::Collection || db::CompareNoCase(text(shown, 0), text(stored, 0)) == 0);
    } else {
        asShown = !shown.IsOtherTitle(connection, stored) && shown.rows_ == stored.rows_;
    }
    if (!asShown)
        throw DeletedElsewhereError(shown.table(), shown.id_);
}
