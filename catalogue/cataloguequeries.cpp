/*
 * Supplies the SQL text for the catalogue window's three lists and its track count, plus thin
 * wrappers that open each query as a recordset on the connection passed in. CountTracks is the
 * only one that reads a value back, from the single row of the count.
 */
#include "catalogue/cataloguequeries.h"

#include "platform/db/connection.h"

QString CompilationListSql()
{
    // Rows whose cd_type is 'V' are the compilations; the albums query selects 'E' from the same
    // table.
    return QStringLiteral(" select cdt.id  as Id,                                "
                          "        cdt.titel  as Titel                           "
                          "        from cdtitels   as cdt                        "
                          "        where cdt.cd_type='V'                         "
                          "        order by cdt.titel collate UNICASE asc        ");
}

QString AlbumListSql()
{
    // The artist is joined through the where clause, so this is an inner join.
    return QStringLiteral(" select cdt.id  as Id,                                "
                          "        art.naam   as Artiest,                        "
                          "        cdt.titel  as Titel                           "
                          "        from cdtitels   as cdt,                       "
                          "             artiesten  as art                        "
                          "        where cdt.cd_type='E'                         "
                          "        and   cdt.artiest_id=art.id                   "
                          "        order by cdt.titel collate UNICASE asc        ");
}

QString CollectionListSql()
{
    return QStringLiteral(" select mcs.id    as Id,                              "
                          "        mcs.map   as Map,                             "
                          "        mcs.album  as Album                           "
                          "        from mp3collections  as mcs                   "
                          "        order by mcs.album collate UNICASE asc        ");
}

// CountTracks reads this column back under the name "Aantal".
QString TrackCountSql() { return QStringLiteral("SELECT COUNT(*) AS AANTAL FROM TRACKS"); }

db::Recordset OpenCompilationList(db::Connection& connection) { return connection.OpenRecordset(CompilationListSql()); }
db::Recordset OpenAlbumList(db::Connection& connection) { return connection.OpenRecordset(AlbumListSql()); }
db::Recordset OpenCollectionList(db::Connection& connection) { return connection.OpenRecordset(CollectionListSql()); }

int CountTracks(db::Connection& connection)
{
    const db::Recordset rs = connection.OpenRecordset(TrackCountSql());
    // An empty result or a NULL count gives 0 instead of reading a value that is not there.
    if (rs.IsEOF() || rs.IsNull(QStringLiteral("Aantal")))
        return 0;
    return rs.Value(QStringLiteral("Aantal")).toInt();
}
