#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <array>

// What the quick search looks for: the texts of its boxes as typed and the chosen search key.
enum class SearchKey { PartWord, BeginWord, EndWord, FullWord };

struct SearchCriteria {
    QString artist;    // empty: no condition; blanks are a condition
    QString title;
    QString genre;
    QString firstYear; // as typed
    QString lastYear;
    SearchKey key = SearchKey::PartWord;
};

// The year boxes: each filled one must be a year from 1900 on, and the first not after the last.
enum class YearCheck { Passed, InvalidFirstYear, InvalidLastYear, FirstYearAfterLastYear };
YearCheck CheckYears(const QString& firstYear, const QString& lastYear);

// The LIKE pattern of a box's text under a search key. A % or _ the user typed stays a wildcard.
QString LikePattern(const QString& text, SearchKey key);

// The search's statement with every text, pattern and year as a bound value. The years must
// have passed CheckYears.
struct BoundQuery {
    QString sql;
    db::Params params;
};
BoundQuery QuickSearchQuery(const SearchCriteria& criteria);

// Every track placement that matches, one row per placement, ordered by artist, title, CD title,
// disc and track.
db::Recordset RunQuickSearch(db::Connection& connection, const SearchCriteria& criteria);

// The result's columns: the text key of the header, the column's share of the list's width, in
// thirteenths, and the widest value the query gives in it when its values are fixed texts.
struct SearchColumn {
    const char* headerKey;
    int share;
    const char* widestValue = nullptr;
};
constexpr int kSearchColumnShares = 13;
const std::array<SearchColumn, 8>& SearchColumns();

// The columns' widths: their shares of the width, except that a column narrower than the least
// width it needs to show its header and fixed values gets that, taken from the widest columns,
// which themselves never go below their own least width.
std::array<double, 8> SearchColumnWidths(double width, const std::array<double, 8>& least);
