#include "platform/catalogue/loadedtitle.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"

namespace {

// The title's row and the rows its save replaces, in one statement: the row's own fields lead
// every result row, and a title without placements (or a collection without files) gives one
// result row whose row fields are NULL.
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
                                        : connection.OpenRecordset(cdTitleQuery(), {id, disc});
    const int headerFields = collection ? kCollectionHeaderFields : kCdHeaderFields;
    // The last field, the placement's or file's own id, only tells a missing row from a row of NULLs.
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
    loaded.header_ = {name};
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
        // A compilation does not become an album; a title keeps its name or one of the tracks.
        const QString type = namesOnly_ ? QString(of_ == Of::Album ? u'E' : u'V') : header_.value(0).toString();
        if (db::CompareNoCase(stored.header_.value(0).toString(), type) != 0)
            return true;
        if (sameName(namesOnly_ ? header_.value(0) : header_.value(1), stored.header_.value(1)))
            return false;
    }
    for (const QVariantList& row : rows_)
        if (stored.rows_.contains(row))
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
