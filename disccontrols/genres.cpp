/*
 * Holds the built-in genre names in two fixed lists of 27 names each, English and Dutch, both
 * ending with the catch-all entry. Each list is built once, on the first call, and is then shared
 * by reference with every caller.
 */
#include "disccontrols/genres.h"

namespace rondel {

// A reference is returned, so callers share the one list instead of copying it.
const QStringList& BuiltInGenres(int languageCode)
{
    // These are function-local statics, built on the first call and kept for the life of the
    // program.
    static const QStringList english = {
        QStringLiteral("Books & Spoken"), QStringLiteral("Blues"), QStringLiteral("Children's Music"),
        QStringLiteral("Classical"), QStringLiteral("Country"), QStringLiteral("Dance & Disco"),
        QStringLiteral("Easy Listening"), QStringLiteral("Folk"), QStringLiteral("Gospel"),
        QStringLiteral("Hard Rock"), QStringLiteral("Hip Hop/Rap"), QStringLiteral("Holiday (Christmas etc.)"),
        QStringLiteral("House"), QStringLiteral("Industrial"), QStringLiteral("Jazz"), QStringLiteral("Latin"),
        QStringLiteral("Metal"), QStringLiteral("New Age"), QStringLiteral("New Wave/Punk"), QStringLiteral("Pop"),
        QStringLiteral("R&B"), QStringLiteral("Reggae"), QStringLiteral("Rock"), QStringLiteral("Songcontest"),
        QStringLiteral("Soundtrack"), QStringLiteral("World"), QStringLiteral("Other")};
    // This list has the same 27 genres as the English list, but in a different order.
    static const QStringList dutch = {
        QStringLiteral("Blues"), QStringLiteral("Country"), QStringLiteral("Dance & Disco"),
        QStringLiteral("Easy Listening"), QStringLiteral("Folk"), QStringLiteral("Gesproken woord"),
        QStringLiteral("Gospel"), QStringLiteral("Hard Rock"), QStringLiteral("Hip Hop/Rap"), QStringLiteral("House"),
        QStringLiteral("Industrial"), QStringLiteral("Jazz"), QStringLiteral("Kerstmuziek"),
        QStringLiteral("Kindermuziek"), QStringLiteral("Klassiek"), QStringLiteral("Latin"), QStringLiteral("Metal"),
        QStringLiteral("New Age"), QStringLiteral("New Wave/Punk"), QStringLiteral("Pop"), QStringLiteral("R&B"),
        QStringLiteral("Reggae"), QStringLiteral("Rock"), QStringLiteral("Songfestival"),
        QStringLiteral("Soundtrack"), QStringLiteral("Wereldmuziek"), QStringLiteral("Overig")};
    // Only code 19 selects this list. Codes 1 and 0, and any other code, fall back to English.
    return languageCode == 19 ? dutch : english;
}

} // namespace rondel
