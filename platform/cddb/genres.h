#pragma once

#include <QString>
#include <QStringList>

namespace cddb {

// Language codes of the program: 19 Dutch, 1 English (any other code: English).
constexpr int LanguageDutch = 19;
constexpr int LanguageEnglish = 1;

// The eleven categories of the CDDB database.
const QStringList& Categories();
bool IsCategory(const QString& id);

// A genre id is a category (its name, "rock") or the free-text genre of an entry itself.
// The genre id of an entry: its DGENRE, or its category when DGENRE is empty; a DGENRE that is
// a category's name or shown name becomes that category.
QString GenreIdOf(const QString& dgenre, const QString& category);
// The shown name of a genre id: a category's name in the language, any other id unchanged.
QString GenreName(const QString& genreId, int language);
// The genre id of a shown name (in either language); empty text for an empty name.
QString GenreIdOfName(const QString& name);

} // namespace cddb
