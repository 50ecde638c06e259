#include "platform/catalogue/loadedtitle.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"

namespace {

// The title's row with every placement on every disc (a collection's with its files), in one
// statement: the row's own fields lead every result row, and a title without placements (or a
// collection without files) gives one result row whose row fields are NULL.
constexpr int kCdHeaderFields = 5;
constexpr int kCollectionHeaderFields = 2;
// A placement's fields after the header: track number, artist, title, genre, hit year, then its
// disc.
constexpr int kPlacementFields = 5;

const QString& cdTitleQuery()
{
    static const QString sql = QStringLiteral(
        "select cdt.cd_type, cdt.titel, ta.naam, cdt.genre, cdt.hitjaar, "
        "cds.trackno, art.naam, trk.titel, trk.genre, trk.hitjaar, cds.diskno, cds.id "
        "from CDTitels cdt left join Artiesten ta on ta.id = cdt.artiest_id "
        "left join CompactDiscs cds on cds.cdtitels_id = cdt.id "
        "left join Tracks trk on trk.id = cds.track_id "
        "left join Artiesten art on art.id = trk.artiest_id "
        "where cdt.id = ?1 order by cds.diskno, cds.trackno, cds.id");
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

// Two placements (own id, disc, track number, artist, title) alike: the same track number, artist
// and title, on the same disc or in the same stored row (which a delete of an earlier disc moved
// one disc down).
bool samePlacement(const QVariantList& a, const QVariantList& b)
{
    return a.mid(2) == b.mid(2) && (a.value(1) == b.value(1) || a.value(0) == b.value(0));
}

} // namespace

LoadedTitle LoadedTitle::Read(db::Connection& connection, Of of, qint64 id, int disc)
{
    LoadedTitle loaded;
    loaded.of_ = of;
    loaded.id_ = id;
    loaded.disc_ = disc;
    // The mark comes first: a write between it and the read shows as a move of the mark.
    loaded.since_.Learn(connection);
    const bool collection = of == Of::Collection;
    const db::Recordset rs = collection ? connection.OpenRecordset(collectionQuery(), {id})
                                        : connection.OpenRecordset(cdTitleQuery(), {id});
    const int headerFields = collection ? kCollectionHeaderFields : kCdHeaderFields;
    // The last field, the placement's or file's own id, only tells a missing row from a row of NULLs.
    const int rowFields = collection ? rs.FieldCount() - headerFields - 1 : kPlacementFields;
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
        if (collection) {
            loaded.rows_ << values;
            loaded.kept_ << values;
            continue;
        }
        const QVariant discNo = rs.ValueAt(row, headerFields + kPlacementFields);
        if (discNo.toInt() == disc)
            loaded.rows_ << values;
        // What the user sees of a placement, whatever became of its track's genre and year.
        loaded.kept_ << QVariantList{rs.ValueAt(row, rs.FieldCount() - 1), discNo, values.value(0), values.value(1),
                                     values.value(2)};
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
    // reused id places none of the old one's tracks where the old one had them.
    const bool collection = of_ == Of::Collection;
    for (const QVariantList& mine : kept_)
        for (const QVariantList& theirs : stored.kept_)
            if (collection ? mine == theirs : samePlacement(mine, theirs))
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
