#pragma once

#include <QString>

namespace cddb {

// The component's own texts (its dialogs), by key, in Dutch (language 19) or English (any other
// code). A line break is a lone CR, as in the program's text table.
QString Text(const char* key, int language);

// A number of tracks with its noun: "1 track", "2 tracks".
QString TrackCountText(qint64 count, int language);

} // namespace cddb
