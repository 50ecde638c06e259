#include "platform/catalogue/loadedtitle.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"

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

// Every placement of the title on every disc, as the title is known by: its own id, disc, track
// number, artist and title, as the user sees it whatever became of its track's genre and year.
enum PlacementField { OwnId, Disc, Number, Artist, Title };

const QString& placementsQuery()
{
    static const QString sql = QStringLiteral(
        "select cds.id, cds.diskno, cds.trackno, art.naam, trk.titel "
        "from CompactDiscs cds left join Tracks trk on trk.id = cds.track_id "
        "left join Artiesten art on art.id = trk.artiest_id "
        "where cds.cdtitels_id = ?1");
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
QVariantList placementAt(const db::Recordset& placements, int row, PlacementField where)
{
    return {placements.ValueAt(row, where), placements.ValueAt(row, Number), placements.ValueAt(row, Artist),
            placements.ValueAt(row, Title)};
}

} // namespace

LoadedTitle LoadedTitle::Read(db::Connection& connection, Of of, qint64 id, int disc)
{
    LoadedTitle loaded;
    loaded.of_ = of;
    loaded.id_ = id;
    loaded.disc_ = disc;
    const bool collection = of == Of::Collection;
    // The mark comes first: a write between it and the read shows as a move of the mark. A CD
    // title takes two statements, the placements of every disc and the shown disc with the row:
    // a write between them would give a title known by rows another title placed, so they are
    // read again until no other connection wrote during the read.
    do {
        loaded.since_.Learn(connection);
        loaded.found_ = false;
        loaded.header_.clear();
        loaded.rows_.clear();
        if (!collection)
            loaded.placements_ = connection.OpenRecordset(placementsQuery(), {id});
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
        }
    } while (!collection && !loaded.since_.Holds(connection));
    if (!loaded.found_)
        loaded.placements_ = db::Recordset();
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

bool LoadedTitle::IsOtherTitle(const LoadedTitle& stored) const
{
    if (!stored.found_)
        return true;
    if (of_ == Of::Collection) {
        // Its folder or its name is left, or one of its files.
        if (sameName(header_.value(0), stored.header_.value(0)) || sameName(header_.value(1), stored.header_.value(1)))
            return false;
    } else {
        // A compilation does not become an album; a title keeps its name or one of its placements.
        if (db::CompareNoCase(stored.header_.value(0).toString(), header_.value(0).toString()) != 0)
            return true;
        if (sameName(header_.value(1), stored.header_.value(1)))
            return false;
    }
    // The placements on every disc, not only on the one shown: a shown disc that is new, or that
    // another copy emptied, says nothing of whose title this is, while a new title under a
    // reused id places none of the old one's tracks where the old one had them. Each side is
    // looked at once, through a set of the loaded one.
    if (of_ == Of::Collection) {
        const RowSet files(rows_.cbegin(), rows_.cend());
        return std::none_of(stored.rows_.cbegin(), stored.rows_.cend(),
                            [&](const QVariantList& file) { return files.count(file) > 0; });
    }
    // The same track number, artist and title, on the same disc or in the same stored row (which
    // a delete of an earlier disc moved one disc down).
    RowSet onDisc, inRow;
    for (int row = 0; row < placements_.RecordCount(); ++row) {
        onDisc.insert(placementAt(placements_, row, Disc));
        inRow.insert(placementAt(placements_, row, OwnId));
    }
    for (int row = 0; row < stored.placements_.RecordCount(); ++row)
        if (onDisc.count(placementAt(stored.placements_, row, Disc)) > 0 ||
            inRow.count(placementAt(stored.placements_, row, OwnId)) > 0)
            return false;
    return true;
}

StoredTitle CheckStoredTitle(db::Connection& connection, const LoadedTitle& loaded)
{
    if (loaded.since_.Holds(connection)) {
        // Nothing but this connection wrote since the load, and its windows never delete a title
        // that is open: only the program's own purge could have removed it.
        RequireStoredRow(connection, loaded.table(), loaded.id_);
        return StoredTitle::AsLoaded;
    }
    const LoadedTitle stored = LoadedTitle::Read(connection, loaded.of_, loaded.id_, loaded.disc_);
    if (loaded.IsOtherTitle(stored))
        throw DeletedElsewhereError(loaded.table(), loaded.id_);
    if (loaded.namesOnly_ || (loaded.header_ == stored.header_ && loaded.rows_ == stored.rows_))
        return StoredTitle::AsLoaded;
    return StoredTitle::ChangedElsewhere;
}

void CheckShownBeforeDelete(db::Connection& connection, const LoadedTitle& shown)
{
    const LoadedTitle stored = LoadedTitle::Read(connection, shown.of_, shown.id_, shown.disc_);
    bool asShown = false;
    if (shown.namesOnly_) {
        // A list shows no name as an empty one; a collection has no type.
        auto text = [](const LoadedTitle& title, int field) { return title.header_.value(field).toString(); };
        asShown = stored.found_ && db::CompareNoCase(text(shown, 1), text(stored, 1)) == 0 &&
                  (shown.of_ == LoadedTitle::Of::Collection || db::CompareNoCase(text(shown, 0), text(stored, 0)) == 0);
    } else {
        asShown = !shown.IsOtherTitle(stored) && shown.rows_ == stored.rows_;
    }
    if (!asShown)
        throw DeletedElsewhereError(shown.table(), shown.id_);
}
