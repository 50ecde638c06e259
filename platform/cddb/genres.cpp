/*
 * Holds the CDDB categories, each with an English and a Dutch shown name, and converts between a
 * category id, a shown name and an entry's free-text genre. Categories() builds its list from the
 * table once, and IsCategory checks against that list. GenreIdOfName and GenreName map a name to
 * an id and back, and any text that matches no category passes through unchanged.
 */
#include "platform/cddb/genres.h"

namespace cddb {

namespace {

struct CategoryNames {
    const char* id;
    const char* english;
    const char* dutch;
};

// Shown names follow the program's own genre lists where they hold the category.
constexpr CategoryNames categoryNames[] = {
    {"blues", "Blues", "Blues"},
    {"classical", "Classical", "Klassiek"},
    {"country", "Country", "Country"},
    {"data", "Data", "Data"},
    {"folk", "Folk", "Folk"},
    {"jazz", "Jazz", "Jazz"},
    {"misc", "Other", "Overig"},
    {"newage", "New Age", "New Age"},
    {"reggae", "Reggae", "Reggae"},
    {"rock", "Rock", "Rock"},
    {"soundtrack", "Soundtrack", "Soundtrack"},
};

} // namespace

const QStringList& Categories()
{
    static const QStringList categories = [] {
        QStringList list;
        for (const auto& c : categoryNames)
            list << QString::fromLatin1(c.id);
        return list;
    }();
    return categories;
}

bool IsCategory(const QString& id)
{
    return Categories().contains(id);
}

QString GenreIdOfName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Matching ignores case and tries the id and both shown names, so "Other", "overig" and "misc"
    // all give "misc".
    for (const auto& c : categoryNames)
        if (trimmed.compare(QLatin1String(c.id), Qt::CaseInsensitive) == 0
            || trimmed.compare(QLatin1String(c.english), Qt::CaseInsensitive) == 0
            || trimmed.compare(QLatin1String(c.dutch), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.id);
    return trimmed;
}

QString GenreIdOf(const QString& dgenre, const QString& category)
{
    if (!dgenre.trimmed().isEmpty())
        return GenreIdOfName(dgenre);
    // With no DGENRE, a category outside the table gives an empty genre, not the category text.
    return IsCategory(category) ? category : QString();
}

QString GenreName(const QString& genreId, int language)
{
    for (const auto& c : categoryNames)
        if (genreId == QLatin1String(c.id))
            return QString::fromLatin1(language == LanguageDutch ? c.dutch : c.english);
    return genreId;
}

} // namespace cddb
