#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The artist tree of the catalogue window: groups A to Z and one for names beginning with a
// digit, artists below them, their tracks, and every place a track stands on a disc. Each level
// is read the first time its parent is expanded; until then a placeholder child makes the parent
// expandable. Keys carry the node's kind and its catalogue id.

enum PlatenbakImage { ImageNone = 0, ImageArtist = 1, ImageTrack = 2, ImageDisc = 3, ImageGroup = 4 };

struct PlatenbakNode {
    QString key;
    QString text;
    int image = ImageNone;
};

// The key (and text) of the group of artists whose name begins with no letter "A" to "Z".
QString OtherGroupKey();

// The 26 letter groups in order, then the other group.
QList<PlatenbakNode> GroupNodes();

// The placeholder child of a group, an artist or a track.
PlatenbakNode GroupPlaceholder(const QString& groupKey);
PlatenbakNode ArtistPlaceholder(const QString& artistKey);
PlatenbakNode TrackPlaceholder(const QString& trackKey);
bool IsPlaceholderKey(const QString& key);

enum class PlatenbakLevel { None, Group, Artist, Track };
// What an expanded node is, by its key: its placeholder is replaced by that level's children.
PlatenbakLevel LevelOfKey(const QString& key);
// The key of the placeholder that expanding `key` removes; empty for other keys.
QString PlaceholderKeyOf(const QString& key);

// The group of an artist's name: the letter "A" to "Z" of its initial (an accented Latin letter
// counts as its base letter, case aside), else the other group (digits, blanks, signs, other
// scripts, an empty name).
QString GroupKeyOfName(const QString& name);

// The children of an expanded node, in the order the catalogue gives them. Failures throw
// db::DbError.
QList<PlatenbakNode> ArtistNodes(db::Connection& connection, const QString& groupKey);
QList<PlatenbakNode> TrackNodes(db::Connection& connection, const QString& artistKey);
QList<PlatenbakNode> DiscNodes(db::Connection& connection, const QString& trackKey);

// The title a disc node stands for, and which editor shows it.
struct DiscTitle {
    QString editorName; // "frmCDRoot" for a compilation, "frmCDRootE" for any other type
    qint64 cdId = 0;
};
// Nothing for a key that is not a disc node, or whose placement no longer exists.
std::optional<DiscTitle> TitleOfDiscNode(db::Connection& connection, const QString& key);
