// SQL functions and the collation that every catalogue connection has: SQLite's own NOCASE and
// LIKE fold ASCII letters only, and the catalogue is full of names such as "Émile" and "ÖSTERREICH".
#include "platform/db/connection.h"
#include "platform/text/numbertext.h"

#include <QVarLengthArray>
#include <sqlite3.h>

namespace db {
namespace {

bool isAscii(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int asciiCompare(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// Per UTF-16 unit: its case-folded form, and the base letter of that (accents removed, 0 for a
// combining mark, which sorts as nothing). Built once; comparing then costs two lookups a unit.
struct FoldTable {
    char16_t folded[0x10000];
    char16_t base[0x10000];
    FoldTable()
    {
        for (int u = 0; u < 0x10000; ++u) {
            const QChar f = QChar(char16_t(u)).toCaseFolded();
            folded[u] = f.unicode();
            QChar b = f;
            while (b.decompositionTag() == QChar::Canonical) {
                const QString d = b.decomposition();
                if (d.isEmpty() || d.at(0) == b)
                    break;
                b = d.at(0);
            }
            base[u] = b.category() == QChar::Mark_NonSpacing ? 0 : b.toCaseFolded().unicode();
        }
    }
};

const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

// Primary: base letters (marks dropped); strings equal there are told apart by their folded
// forms, and only strings equal when folded are equal.
int compareUnits(const char16_t* a, qsizetype na, const char16_t* b, qsizetype nb)
{
    const FoldTable& t = foldTable();
    qsizetype i = 0, j = 0;
    for (;;) {
        while (i < na && t.base[a[i]] == 0)
            ++i;
        while (j < nb && t.base[b[j]] == 0)
            ++j;
        if (i == na || j == nb) {
            if (i != na || j != nb)
                return i == na ? -1 : 1;
            break;
        }
        const char16_t x = t.base[a[i]], y = t.base[b[j]];
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    const qsizetype n = std::min(na, nb);
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t x = t.folded[a[k]], y = t.folded[b[k]];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// UTF-8 to UTF-16 without touching the heap for names of ordinary length.
using Units = QVarLengthArray<char16_t, 256>;
void toUnits(const unsigned char* s, int n, Units& out)
{
    out.clear();
    for (int i = 0; i < n;) {
        char32_t c = s[i];
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= 0x3F >> extra;
        ++i;
        for (; extra > 0 && i < n; --extra, ++i)
            c = (c << 6) | (s[i] & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.append(char16_t(0xD800 + (c >> 10)));
            out.append(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.append(char16_t(c));
        }
    }
}

int collate(void*, int na, const void* a, int nb, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (isAscii(x, na) && isAscii(y, nb))
        return asciiCompare(x, na, y, nb);
    Units ua, ub;
    toUnits(x, na, ua);
    toUnits(y, nb, ub);
    return compareUnits(ua.constData(), ua.size(), ub.constData(), ub.size());
}

bool likeMatch(const std::u32string& p, size_t pi, const std::u32string& s, size_t si, char32_t escape)
{
    while (pi < p.size()) {
        char32_t c = p[pi];
        if (escape && c == escape && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1])
                return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == U'%') {
            while (pi < p.size() && p[pi] == U'%')
                ++pi;
            if (pi == p.size())
                return true;
            for (size_t k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, escape))
                    return true;
            return false;
        }
        if (si >= s.size())
            return false;
        if (c != U'_' && c != s[si])
            return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = argText(argv[2]).toStdU32String();
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // like(pattern, text): SQLite passes the pattern first.
    const std::u32string pattern = argText(argv[0]).toCaseFolded().toStdU32String();
    const std::u32string subject = argText(argv[1]).toCaseFolded().toStdU32String();
    sqlite3_result_int(ctx, likeMatch(pattern, 0, subject, 0, escape) ? 1 : 0);
}

void leftFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = std::max(0, sqlite3_value_int(argv[1]));
    const QByteArray utf8 = argText(argv[0]).left(n).toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void isnumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 1); break;
    case SQLITE_TEXT: sqlite3_result_int(ctx, text::IsNumericText(argText(argv[0])) ? 1 : 0); break;
    default: sqlite3_result_int(ctx, 0);
    }
}

} // namespace

int CompareNoCase(const QString& a, const QString& b)
{
    return compareUnits(reinterpret_cast<const char16_t*>(a.constData()), a.size(),
                        reinterpret_cast<const char16_t*>(b.constData()), b.size());
}

void RegisterFunctions(sqlite3* handle)
{
    sqlite3_create_collation_v2(handle, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "left", 2, flags, nullptr, leftFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "isnumeric", 1, flags, nullptr, isnumericFunction, nullptr, nullptr);
}

} // namespace db
