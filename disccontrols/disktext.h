#pragma once

#include <QString>

namespace rondel {

// The disc editors' own text table. The text of a key in the language of the code: Dutch for
// 19, English for 1, empty text for any other code; a key not in the table gives "Onbekend" or
// "Unknown". Keys are compared exactly. A line break is a lone CR. The album editor's table
// differs from the compilation editor's in QuestUpdateTrackPart2 only.
QString DiskText(const QString& key, int languageCode, bool album);

} // namespace rondel
