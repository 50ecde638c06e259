/*
 * Looks up the component's dialog and error texts in a fixed table of rows, each holding a key, an
 * English text and a Dutch text, by searching from front to back. Text picks the Dutch column only
 * for LanguageDutch and the English column for every other code. When no row matches, it returns
 * the key itself. TrackCountText builds the counted-track phrase from two rows of the same table.
 */
#include "platform/cddb/cddbtexts.h"

#include "platform/cddb/genres.h"

#include <cstring>

namespace cddb {

namespace {

// One row of the table: a lookup key and its two texts, all kept as UTF-8 literals and decoded on
// each use.
struct Entry {
    const char* key;
    const char* english;
    const char* dutch;
};

// Searched with strcmp in order, so the first row with a given key wins. Line breaks inside a text
// are lone CR characters. %1 and %2 are placeholders that callers fill with QString::arg.
constexpr Entry texts[] = {
    {"OK", "OK", "OK"},
    {"Cancel", "Cancel", "Annuleren"},
    // Candidate chooser
    {"ChooseMatchCaption", "CDDB: choose a disc", "CDDB: kies een disc"},
    {"ChooseMatchIntro", "CDDB holds more than one disc that may be this one.\rChoose the disc you have:",
     "CDDB kent meer dan een disc die deze kan zijn.\rKies de disc die u hebt:"},
    // Disc editor
    {"EditDiscCaption", "Edit CDDB data", "CDDB-gegevens bewerken"},
    {"EditArtist", "Artist:", "Artiest:"},
    {"EditTitle", "Title:", "Titel:"},
    {"EditYear", "Year:", "Jaar:"},
    {"EditGenre", "Genre:", "Genre:"},
    {"EditDisc", "Disc:", "Disc:"},
    {"EditOf", "of", "van"},
    {"EditCompilation", "Compilation (an artist per track)", "Verzamelalbum (een artiest per track)"},
    {"EditTracks", "Tracks", "Tracks"},
    {"EditColumnNr", "Nr", "Nr"},
    {"EditColumnArtist", "Artist", "Artiest"},
    {"EditColumnTitle", "Title", "Titel"},
    {"EditSubmit", "Send these data to CDDB", "Deze gegevens naar CDDB sturen"},
    {"EditBadYear", "The year must be four digits, or empty.", "Het jaar moet uit vier cijfers bestaan, of leeg zijn."},
    {"EditBadSetNumbers",
     "The disc number and the number of discs must be whole numbers from 1 to 99, and the disc number "
     "cannot be above the number of discs.",
     "Het discnummer en het aantal discs moeten hele getallen van 1 tot en met 99 zijn, en het discnummer "
     "kan niet hoger zijn dan het aantal discs."},
    // Registration
    {"RegisterCaption", "CDDB registration", "CDDB-registratie"},
    {"RegisterIntro",
     "The CDDB service wants to know who looks discs up and sends disc data.\rYour e-mail address goes "
     "with every request, and the service mails its replies to your submissions to it.",
     "De CDDB-dienst wil weten wie discs opzoekt en discgegevens instuurt.\rUw e-mailadres gaat mee met "
     "elk verzoek, en de dienst mailt zijn antwoorden op uw inzendingen naar dat adres."},
    {"RegisterEmail", "E-mail address:", "E-mailadres:"},
    {"RegisterBadEmail", "Please enter an e-mail address such as name@example.org.",
     "Vul een e-mailadres in zoals naam@voorbeeld.nl."},
    // Errors
    // %1 is a number of tracks as TrackCountText words it
    {"EntryOtherTrackCount", "The CDDB entry you chose has %1, this disc %2: it belongs to another disc.",
     "De gekozen CDDB-gegevens hebben %1, deze disc %2: ze horen bij een andere disc."},
    {"OneTrack", "1 track", "1 track"},
    {"Tracks", "%1 tracks", "%1 tracks"},
    // About
    {"AboutCaption", "About the CDDB component", "Over de CDDB-component"},
    {"AboutName", "Songvault CDDB component", "Songvault CDDB-component"},
    {"AboutVersion", "Version", "Versie"},
    {"AboutServer", "Server:", "Server:"},
    {"AboutProtocol", "CDDB protocol level 6 over HTTP (UTF-8)", "CDDB-protocol niveau 6 via HTTP (UTF-8)"},
    {"AboutParts", "Audio CDs are read with libcdio, ID3v2 tags with TagLib.",
     "Audio-cd's worden gelezen met libcdio, ID3v2-tags met TagLib."},
};

} // namespace

// Costs one linear scan per call. For example, Text("Cancel", LanguageDutch) gives "Annuleren",
// and Text("Cancel", any other code) gives "Cancel".
QString Text(const char* key, int language)
{
    for (const Entry& e : texts)
        if (std::strcmp(e.key, key) == 0)
            return QString::fromUtf8(language == LanguageDutch ? e.dutch : e.english);
    // When no row has the key, the key itself is returned, read as Latin-1, so the caller never
    // gets an empty text back.
    return QString::fromLatin1(key);
}

// Only a count of exactly 1 takes the singular row. Zero, negative and larger counts take "%1
// tracks", so 0 gives "0 tracks" and 12 gives "12 tracks".
QString TrackCountText(qint64 count, int language)
{
    return count == 1 ? Text("OneTrack", language) : Text("Tracks", language).arg(count);
}

} // namespace cddb
