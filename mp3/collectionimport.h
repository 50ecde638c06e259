#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Turning the selected files of a collection into one CD title of the catalogue: an album when
// they share one lead artist, else a compilation, spread over discs by their part-of-set tags.
namespace mp3 {

// The texts one selected list row shows.
struct ImportRow {
    int listRow = 0; // 1-based position in the list, for messages
    QString album;
    QString artist;
    QString title;
    QString trackPosition;
    QString partOfSet;
    QString year;
    QString genre;
};

enum class ImportResult {
    Nothing,   // no row selected
    Refused,   // a row lacks what the import needs; told, nothing written
    Declined,  // the user said No before anything was written
    Cancelled, // the user cancelled at a duplicate; rolled back and told
    Failed,    // an unexpected error; rolled back and told
    Imported,
};

// Asks, writes and tells. `afterCommit` runs after the commit and before "CD imported." is shown.
ImportResult ImportAsCdTitle(db::Connection& connection, const QList<ImportRow>& rows, const QString& collectionTitle,
                             const std::function<void()>& afterCommit = {});

} // namespace mp3
