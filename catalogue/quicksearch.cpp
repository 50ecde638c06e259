/*
 * Turns the quick search's criteria into one query over artists, tracks, titles and placements,
 * with every value bound, and lays out its result columns. CheckYears must pass before
 * QuickSearchQuery, which turns the year texts into numbers with toInt. LikePattern shapes each
 * text box's value, and SearchColumnWidths spreads a width over the columns' fixed shares.
 */
#include "catalogue/quicksearch.h"

#include <algorithm>

#include "platform/forms/columnwidths.h"
#include "platform/text/numbertext.h"

namespace {

bool IsValidYear(const QString& year) { return text::IsYearText(year) && year.toInt() >= 1900; }

} // namespace

YearCheck CheckYears(const QString& firstYear, const QString& lastYear)
{
    if (!firstYear.isEmpty() && !IsValidYear(firstYear))
        return YearCheck::InvalidFirstYear;
    if (!lastYear.isEmpty() && !IsValidYear(lastYear))
        return YearCheck::InvalidLastYear;
    // The boxes are checked in order, so a bad first year is reported even when the last is bad
    // too; the order test runs only with both filled, e.g. "2001" and "1999" give
    // FirstYearAfterLastYear.
    if (!firstYear.isEmpty() && !lastYear.isEmpty() && firstYear.toInt() > lastYear.toInt())
        return YearCheck::FirstYearAfterLastYear;
    return YearCheck::Passed;
}

QString LikePattern(const QString& text, SearchKey key)
{
    switch (key) {
    case SearchKey::PartWord: return u'%' + text + u'%';
    case SearchKey::BeginWord: return text + u'%';
    case SearchKey::EndWord: return u'%' + text;
    case SearchKey::FullWord: break;
    }
    // FullWord adds no wildcard, so the whole field must match the text.
    return text;
}

BoundQuery QuickSearchQuery(const SearchCriteria& criteria)
{
    BoundQuery query;
    query.sql = QStringLiteral(
        "select art.naam as artiest, trk.titel as titel, vcd.diskno as disk, vcd.trackno as track, "
        "cdt.titel as verzamelcd, trk.genre as genre, trk.hitjaar as hitjaar, "
        "iif(cdt.cd_type='V','Compilation','Album') as type "
        "from artiesten as art, tracks as trk, cdtitels as cdt, compactdiscs as vcd "
        "where trk.artiest_id = art.id and cdt.id = vcd.cdtitels_id and trk.id = vcd.track_id");
    // The order of these boxes is the order of their placeholders in the statement and of their
    // values in params; an empty box adds neither.
    const std::pair<const QString*, const char*> boxes[] = {
        {&criteria.artist, " and art.naam like ?"},
        {&criteria.title, " and trk.titel like ?"},
        {&criteria.genre, " and trk.genre like ?"},
    };
    for (const auto& [text, condition] : boxes) {
        if (text->isEmpty())
            continue;
        query.sql += QLatin1String(condition);
        query.params << LikePattern(*text, criteria.key);
    }
    const bool first = !criteria.firstYear.isEmpty(), last = !criteria.lastYear.isEmpty();
    // Two years give a range; one alone gives an exact year, e.g. only "1980" adds " and
    // trk.hitjaar = ?" bound to 1980.
    if (first && last) {
        query.sql += QStringLiteral(" and trk.hitjaar between ? and ?");
        query.params << criteria.firstYear.toInt() << criteria.lastYear.toInt();
    } else if (first || last) {
        query.sql += QStringLiteral(" and trk.hitjaar = ?");
        query.params << (first ? criteria.firstYear : criteria.lastYear).toInt();
    }
    // Sorts by select position: artist, title, CD title (5), then disc (3) and track (4).
    query.sql += QStringLiteral(" order by 1 collate UNICASE, 2 collate UNICASE, 5 collate UNICASE, 3, 4");
    return query;
}

db::Recordset RunQuickSearch(db::Connection& connection, const SearchCriteria& criteria)
{
    const BoundQuery query = QuickSearchQuery(criteria);
    return connection.OpenRecordset(query.sql, query.params);
}

const std::array<SearchColumn, 8>& SearchColumns()
{
    // The shares add up to 3+3+1+1+2+1+1+1 = 13, which is kSearchColumnShares; "Compilation" is
    // the longer of the two values the query's type column can give.
    static const std::array<SearchColumn, 8> columns = {{
        {"Artiest", 3},
        {"Titel", 3},
        {"Disc", 1},
        {"Track", 1},
        {"CD-Titel", 2},
        {"Genre", 1},
        {"HitYear", 1},
        {"Type", 1, "Compilation"},
    }};
    return columns;
}

std::array<double, 8> SearchColumnWidths(double width, const std::array<double, 8>& least)
{
    std::vector<int> shares;
    for (const SearchColumn& column : SearchColumns())
        shares.push_back(column.share);
    const std::vector<double> laid =
        forms::ShareColumnWidths(width, shares, kSearchColumnShares, std::vector<double>(least.begin(), least.end()));
    std::array<double, 8> widths{};
    std::copy(laid.begin(), laid.end(), widths.begin());
    return widths;
}
