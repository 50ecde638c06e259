/*
 * Looks up the disc editors' fixed texts in a table with one English and one Dutch column.
 * DiskText rejects unknown language codes first, then returns the album text for the one key that
 * differs, then scans the table.
 */
#include "disccontrols/disktext.h"

namespace rondel {
namespace {
// One text per key, with an English and a Dutch column.
struct Entry {
    const char* key;
    const char* english;
    const char* dutch;
};

// "\r" is the program's line break.
constexpr Entry kTexts[] = {
    {"AppName", "Dr. Quarvel's Songvault", "Dr. Quarvel's Liedkluis"},
    {"Titel", "Title", "Titel"},
    {"Artiest", "Artist", "Artiest"},
    {"Genre", "Genre", "Genre"},
    {"HitYear", "Hityear", "Hitjaar"},
    {"MsgArtistTrackNotFound", "You forgot to fill in the artist/band of the track!",
     "U heeft de artiest van de track niet ingevuld!"},
    {"MsgTitleTrackNotFound", "You forgot to fill in the title of the track!",
     "U heeft de titel van de track niet ingevuld!"},
    {"MsgYearBefore1900", "Hityear should be equal to or bigger than 1900 zijn!\rChange hityear of track number ",
     "Het hitjaar moet een jaartal gelijk aan of na 1900 zijn!\rWijzig het hitjaar behorend bij tracknummer "},
    {"MsgYearNotValid", "Invalid hityear; Numeric value (4 positions) expected!\rChange hityear of track number ",
     "Het hitjaar dient een 4-cijferig jaartal te zijn!\rWijzig het hitjaar behorend bij tracknummer "},
    {"QuestUpdateTrackPart1", "Track number ", "Tracknr "},
    {"QuestUpdateTrackPart2", " by ''", " van ''"},
    {"QuestUpdateTrackPart3",
     "'' is also content of another CD\rbut with other value of genre and/or hityear. Do you want to replace the "
     "old genre/hityear?",
     "'' komt ook op een andere CD voor\rmet andere waarden van genre en/of hitjaar. Wilt U deze waarden \r "
     "vervangen door de ingevoerde nieuwe waarden?"},
    {"QuestDelete", "Are you sure to delete this disc?",
     "Weet U zeker dat u alle gegevens van deze disc definitief wilt wissen?"},
    {"MsgUnableToDeleteOneDisc", "Unable to delete disc because a minimum of one is required!",
     "U kunt deze disc niet verwijderen, aangezien er minimaal een disc per titel verplicht is!"},
    {"MsgUnableToCreateNewTrack",
     "Unable to create new track! \r Please fill in both the artist and title of the current track first!",
     "Aanmaken nieuwe track niet mogelijk! \r Vul eerst de artiest en titel van de huidige nieuwe track in!"},
    {"MsgSysErr", "System Error", "Systeemfout"},
};

// Replaces the table's entry for the same key, but only when the album flag is set.
constexpr Entry kAlbumQuestPart2 = {"QuestUpdateTrackPart2", " entitled ''", " met de titel ''"};
} // namespace

QString DiskText(const QString& key, int languageCode, bool album)
{
    // An unknown language code gives empty text even for a key that is not in the table.
    if (languageCode != 19 && languageCode != 1)
        return QString();
    const bool dutch = languageCode == 19;
    // This must come before the table scan, or the compilation text would be found first.
    if (album && key == QLatin1String(kAlbumQuestPart2.key))
        return QString::fromUtf8(dutch ? kAlbumQuestPart2.dutch : kAlbumQuestPart2.english);
    // A linear scan in which the first exact, case-sensitive match wins. "appname" finds nothing.
    for (const Entry& e : kTexts)
        if (key == QLatin1String(e.key))
            return QString::fromUtf8(dutch ? e.dutch : e.english);
    // A key not in the table gives "Unknown" for code 1.
    return dutch ? QStringLiteral("Onbekend") : QStringLiteral("Unknown");
}

} // namespace rondel
