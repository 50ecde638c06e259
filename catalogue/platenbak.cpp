/*
 * Builds the nodes of the artist tree, which is filled level by level, and reads their keys. A key
 * is a kind letter plus a catalogue id ("A" artist, "T" track, "C" disc placement) or a group's
 * own text. LevelOfKey tells which reader fills an expanded node, and PlaceholderKeyOf tells which
 * placeholder that fill removes. Each reader queries the connection afresh.
 */
#include "catalogue/platenbak.h"

#include "platform/db/connection.h"
#include "platform/text/numbertext.h"
#include "shell/uitext.h"

namespace {

// Every placeholder key begins with "dummy", which is all IsPlaceholderKey tests; none is one
// character long or begins with "A" or "T", so LevelOfKey gives None for each.
const QString kGroupPlaceholder = QStringLiteral("dummyArtist");
const QString kArtistPlaceholder = QStringLiteral("dummyT");
const QString kTrackPlaceholder = QStringLiteral("dummyC");

// The number after the one-letter kind of a key; false when the rest is not a number.
bool IdOfKey(const QString& key, qint64* id)
{
    // Drops the kind letter, so "A42" leaves "42"; the numeric-text test and the conversion must
    // both succeed, so "A" alone or "Ax" gives false.
    const QString rest = key.mid(1);
    bool ok = false;
    *id = rest.toLongLong(&ok);
    return text::IsNumericText(rest) && ok;
}

} // namespace

// Comes from the UI text table, so the other group's key follows the current language; GroupNodes
// uses it as both key and caption.
QString OtherGroupKey() { return UIText("Overige"); }

QList<PlatenbakNode> GroupNodes()
{
    QList<PlatenbakNode> groups;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const QString key(QChar::fromLatin1(letter));
        groups.append({key, key, ImageGroup});
    }
    groups.append({OtherGroupKey(), OtherGroupKey(), ImageGroup});
    return groups;
}

PlatenbakNode GroupPlaceholder(const QString& groupKey)
{
    return {kGroupPlaceholder + groupKey, QStringLiteral("dummy") + groupKey, ImageNone};
}

PlatenbakNode ArtistPlaceholder(const QString& artistKey)
{
    return {kArtistPlaceholder + artistKey, QStringLiteral("dummyTrack"), ImageNone};
}

PlatenbakNode TrackPlaceholder(const QString& trackKey)
{
    return {kTrackPlaceholder + trackKey, QStringLiteral("dummyCD"), ImageNone};
}

bool IsPlaceholderKey(const QString& key) { return key.startsWith(QLatin1String("dummy")); }

PlatenbakLevel LevelOfKey(const QString& key)
{
    // Tested first because a letter group's key is one character and the other group's key may
    // itself begin with "A" or "T"; disc keys and placeholders fall through to None.
    if (key.size() == 1 || key == OtherGroupKey())
        return PlatenbakLevel::Group;
    if (key.startsWith(u'A'))
        return PlatenbakLevel::Artist;
    if (key.startsWith(u'T'))
        return PlatenbakLevel::Track;
    return PlatenbakLevel::None;
}

QString PlaceholderKeyOf(const QString& key)
{
    switch (LevelOfKey(key)) {
    case PlatenbakLevel::Group: return GroupPlaceholder(key).key;
    case PlatenbakLevel::Artist: return ArtistPlaceholder(key).key;
    case PlatenbakLevel::Track: return TrackPlaceholder(key).key;
    case PlatenbakLevel::None: break;
    }
    return {};
}

QString GroupKeyOfName(const QString& name)
{
    if (name.isEmpty())
        return OtherGroupKey();
    // An accented Latin capital or small letter decomposes canonically into its base letter and
    // marks; the base letter names the group.
    QChar initial = name.front();
    // Follows canonical decompositions until the initial has none: "É" gives "E" plus a combining
    // mark, and "é" gives "e", which toUpper makes "E". The break ends the loop if a decomposition
    // is empty or begins with the same character.
    while (initial.decompositionTag() == QChar::Canonical) {
        const QString parts = initial.decomposition();
        if (parts.isEmpty() || parts.front() == initial)
            break;
        initial = parts.front();
    }
    const char16_t letter = initial.toUpper().unicode();
    // A digit, a blank, a sign or a letter from another script lands in the other group.
    return letter >= u'A' && letter <= u'Z' ? QString(QChar(letter)) : OtherGroupKey();
}

QList<PlatenbakNode> ArtistNodes(db::Connection& connection, const QString& groupKey)
{
    // The group of a name is decided by GroupKeyOfName alone, so that every artist is in exactly one.
    db::Recordset rs = connection.OpenRecordset(QStringLiteral(
        "select art.id as ID, art.naam as Artiest from artiesten as art order by art.naam collate UNICASE asc"));
    QList<PlatenbakNode> artists;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString name = rs.Text(QStringLiteral("Artiest"));
        // Filtering here and not in SQL keeps the catalogue's case-insensitive name order within
        // each group; an artist with id 42 gets the key "A42".
        if (GroupKeyOfName(name) == groupKey)
            artists.append({u'A' + rs.Text(QStringLiteral("ID")), name, ImageArtist});
    }
    return artists;
}

QList<PlatenbakNode> TrackNodes(db::Connection& connection, const QString& artistKey)
{
    qint64 artistId = 0;
    if (!IdOfKey(artistKey, &artistId))
        return {};
    db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select trk.id as ID, trk.titel as Titel from tracks as trk "
                       "where trk.artiest_id = ? order by trk.titel collate UNICASE asc"),
        {artistId});
    QList<PlatenbakNode> tracks;
    for (; !rs.IsEOF(); rs.MoveNext())
        tracks.append({u'T' + rs.Text(QStringLiteral("ID")), rs.Text(QStringLiteral("Titel")), ImageTrack});
    return tracks;
}

QList<PlatenbakNode> DiscNodes(db::Connection& connection, const QString& trackKey)
{
    qint64 trackId = 0;
    if (!IdOfKey(trackKey, &trackId))
        return {};
    db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select cd.id as ID, cdt.titel as Titel, cd.diskno as Diskno, cd.trackno as Trackno "
                       "from compactdiscs as cd, cdtitels as cdt "
                       "where cd.cdtitels_id = cdt.id and cd.track_id = ? order by cdt.titel collate UNICASE asc"),
        {trackId});
    const QString ofDisc = UIText("VanDisc");
    QList<PlatenbakNode> discs;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The caption is the CD title, " (Track ", the track number, the UI text of "VanDisc", the
        // disc number and ")"; the key carries the placement's id from compactdiscs, not the
        // title's.
        const QString text = rs.Text(QStringLiteral("Titel")) + QStringLiteral(" (Track ") +
                             rs.Text(QStringLiteral("Trackno")) + ofDisc + rs.Text(QStringLiteral("Diskno")) + u')';
        discs.append({u'C' + rs.Text(QStringLiteral("ID")), text, ImageDisc});
    }
    return discs;
}

std::optional<DiscTitle> TitleOfDiscNode(db::Connection& connection, const QString& key)
{
    qint64 placementId = 0;
    if (!key.startsWith(u'C') || !IdOfKey(key, &placementId))
        return std::nullopt;
    const db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select cdt.cd_type as type, cdt.id as ID from cdtitels as cdt, compactdiscs as cd "
                       "where cd.cdtitels_id = cdt.id and cd.id = ?"),
        {placementId});
    if (rs.IsEOF())
        return std::nullopt;
    DiscTitle title;
    // Type "V" picks frmCDRoot and every other type frmCDRootE; cdId is the title's id in
    // cdtitels, reached through the placement the key names.
    title.editorName = rs.Text(QStringLiteral("type")) == QLatin1String("V") ? QStringLiteral("frmCDRoot")
                                                                              : QStringLiteral("frmCDRootE");
    title.cdId = rs.Value(QStringLiteral("ID")).toLongLong();
    return title;
}
