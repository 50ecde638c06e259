/*
 * Holds one program-wide flag that starts false on first use.
 */
#include "mp3/mp3state.h"

bool& TagsSaved()
{
    static bool saved = false;
    return saved;
}
