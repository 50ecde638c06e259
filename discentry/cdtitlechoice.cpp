/*
 * Lists the CD titles of one CD type for a title choice, optionally narrowed to titles containing
 * a search text; album lists also carry the artist's name and sort by artist first.
 */
#include "discentry/cdtitlechoice.h"

#include "platform/db/connection.h"

namespace {

bool isCompilation(const QString& cdType) { return cdType == QLatin1String("V"); }

QString titlesQuery(const QString& cdType, bool withSearch)
{
    // The search text is bound as the second parameter, after the CD type, and matched anywhere in
    // the trimmed title.
    const QString like = withSearch ? QStringLiteral(" and trim(cdt.titel) like '%' || ? || '%'") : QString();
    if (isCompilation(cdType))
        return QStringLiteral("select cdt.id as ID, cdt.titel as titel from CDTitels cdt where cd_type = ?") + like +
               QStringLiteral(" order by cdt.titel collate UNICASE");
    return QStringLiteral("select cdt.id as ID, art.naam as artiest, cdt.titel as titel "
                          "from CDTitels cdt, Artiesten art where art.id = cdt.artiest_id and cd_type = ?") +
           like + QStringLiteral(" order by art.naam collate UNICASE, cdt.titel collate UNICASE");
}

} // namespace

QString TitleSearchText(const QString& searchKey)
{
    // Cuts at the first "(", so "Abbey Road (Remaster)" gives "Abbey Road"; a key without one is
    // only trimmed.
    const qsizetype bracket = searchKey.indexOf(u'(');
    return (bracket >= 0 ? searchKey.left(bracket) : searchKey).trimmed();
}

db::Recordset MatchingCdTitles(db::Connection& connection, const QString& cdType, const QString& searchText)
{
    return connection.OpenRecordset(titlesQuery(cdType, true), {cdType, searchText});
}

db::Recordset AllCdTitles(db::Connection& connection, const QString& cdType)
{
    return connection.OpenRecordset(titlesQuery(cdType, false), {cdType});
}
