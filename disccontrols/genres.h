#pragma once

#include <QStringList>

namespace rondel {

// The built-in genre names that every genre field offers: the Dutch list for language code 19,
// the English list for any other code. The two lists are not translations place by place.
const QStringList& BuiltInGenres(int languageCode);

} // namespace rondel
