// SQL functions and the collation that every catalogue connection has: SQLite's own NOCASE and
// LIKE fold ASCII letters only, and the catalogue is full of names such as "Émile" and "ÖSTERREICH".
// The collation has a name of its own: the catalogue file must mean the same to every SQLite tool,
// so nothing stored in it may depend on a collation that only this program defines.
#include "platform/db/connection.h"
#include "platform/text/numbertext.h"

#include <QVarLengthArray>
#include <sqlite3.h>
#include <vector>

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
// Also whether a text holding the unit may differ from its canonical composition (NFC): a mark
// that may combine with what precedes it, a jamo, a unit that a single other one replaces, a
// surrogate. A text without any such unit is composed already, which spares most texts the cost.
struct FoldTable {
    char16_t folded[0x10000];
    char16_t base[0x10000];
    bool mayRecompose[0x10000];
    FoldTable()
    {
        for (int u = 0; u < 0x10000; ++u) {
            const QChar c{char16_t(u)};
            mayRecompose[u] = c.isMark() || c.isSurrogate() || (u >= 0x1100 && u < 0x1200) ||
                              QString(c).normalized(QString::NormalizationForm_C) != c;
            const QChar f = c.toCaseFolded();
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

bool mayRecompose(const char16_t* s, qsizetype n)
{
    const FoldTable& t = foldTable();
    for (qsizetype i = 0; i < n; ++i)
        if (t.mayRecompose[s[i]])
            return true;
    return false;
}

// Canonically equivalent texts (a letter with its accent as one character, or followed by the
// accent as a combining mark) are the same name: names are compared and keyed composed.
QString composed(const QString& text)
{
    return mayRecompose(reinterpret_cast<const char16_t*>(text.constData()), text.size())
               ? text.normalized(QString::NormalizationForm_C)
               : text;
}

// The same for a view: the text itself, or its composed form kept in `storage`.
QStringView composed(QStringView text, QString& storage)
{
    if (!mayRecompose(text.utf16(), text.size()))
        return text;
    storage = text.toString().normalized(QString::NormalizationForm_C);
    return storage;
}

// UTF-8 to UTF-16 without touching the heap for names of ordinary length; true when the text
// may not be composed (see FoldTable), told while decoding so that a plain name costs no other pass.
using Units = QVarLengthArray<char16_t, 256>;
bool toUnits(const unsigned char* s, int n, Units& out)
{
    const FoldTable& t = foldTable();
    bool mayNeedComposing = false;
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
            mayNeedComposing = true;
        } else {
            out.append(char16_t(c));
            mayNeedComposing = mayNeedComposing || t.mayRecompose[c];
        }
    }
    return mayNeedComposing;
}

int collate(void*, int na, const void* a, int nb, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (isAscii(x, na) && isAscii(y, nb))
        return asciiCompare(x, na, y, nb);
    Units ua, ub;
    const bool composeA = toUnits(x, na, ua);
    const bool composeB = toUnits(y, nb, ub);
    if (composeA || composeB)
        return CompareNoCase(QString(reinterpret_cast<const QChar*>(ua.constData()), ua.size()),
                             QString(reinterpret_cast<const QChar*>(ub.constData()), ub.size()));
    return compareUnits(ua.constData(), ua.size(), ub.constData(), ub.size());
}

// A LIKE pattern as a sequence of steps: any run of text, any one character, or one literal.
struct LikeStep {
    enum Kind { Any, One, Literal } kind;
    char32_t c = 0;
};

std::vector<LikeStep> likeSteps(const std::u32string& p, char32_t escape)
{
    std::vector<LikeStep> steps;
    for (size_t i = 0; i < p.size(); ++i) {
        if (escape && p[i] == escape && i + 1 < p.size())
            steps.push_back({LikeStep::Literal, p[++i]});
        else if (p[i] == U'%') {
            if (steps.empty() || steps.back().kind != LikeStep::Any)
                steps.push_back({LikeStep::Any});
        } else if (p[i] == U'_')
            steps.push_back({LikeStep::One});
        else
            steps.push_back({LikeStep::Literal, p[i]});
    }
    return steps;
}

// Greedy matching that, on a mismatch, only ever retries from the last "any run": a match found
// after a later % never depends on how the text before it was split, so the cost stays within
// text length times pattern length where plain backtracking grows exponentially with the %s.
bool likeMatch(const std::vector<LikeStep>& p, const std::u32string& s)
{
    constexpr size_t none = size_t(-1);
    size_t pi = 0, si = 0, anyAt = none, resumeAt = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == LikeStep::Any) {
            anyAt = pi++;
            resumeAt = si;
        } else if (pi < p.size() && (p[pi].kind == LikeStep::One || p[pi].c == s[si])) {
            ++pi;
            ++si;
        } else if (anyAt != none) {
            pi = anyAt + 1;
            si = ++resumeAt;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeStep::Any)
        ++pi;
    return pi == p.size();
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
    const std::u32string pattern = composed(argText(argv[0])).toCaseFolded().toStdU32String();
    const std::u32string subject = composed(argText(argv[1])).toCaseFolded().toStdU32String();
    sqlite3_result_int(ctx, likeMatch(likeSteps(pattern, escape), subject) ? 1 : 0);
}

void foldKeyFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = FoldedKey(argText(argv[0])).toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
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

int CompareNoCase(QStringView a, QStringView b)
{
    QString storageA, storageB;
    const QStringView ca = composed(a, storageA), cb = composed(b, storageB);
    return compareUnits(ca.utf16(), ca.size(), cb.utf16(), cb.size());
}

void AppendCollationKey(QStringView text, std::u16string& key)
{
    // compareUnits' two levels one after the other: the base letters, then, after a unit below
    // every base letter (so a text sorts before every longer text it begins), the folded forms.
    const FoldTable& t = foldTable();
    QString storage;
    const QStringView whole = composed(text, storage);
    const std::u16string_view units(whole.utf16(), size_t(whole.size()));
    for (const char16_t unit : units)
        if (t.base[unit] != 0)
            key.push_back(t.base[unit]);
    key.push_back(0);
    for (const char16_t unit : units)
        key.push_back(t.folded[unit]);
}

QString FoldedKey(const QString& original)
{
    const QString text = composed(original);
    const FoldTable& t = foldTable();
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = t.folded[in[i]];
    return key;
}

void RegisterFunctions(sqlite3* handle)
{
    sqlite3_create_collation_v2(handle, "UNICASE", SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "foldkey", 1, flags, nullptr, foldKeyFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "left", 2, flags, nullptr, leftFunction, nullptr, nullptr);
    sqlite3_create_function(handle, "isnumeric", 1, flags, nullptr, isnumericFunction, nullptr, nullptr);
}

} // namespace db
