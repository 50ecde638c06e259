/*
 * Each accessor returns a reference to its own function-local static, so a value written through
 * it stays for every later caller.
 */
#include "mp3/chosenmatch.h"

bool& MatchChosen()
{
    static bool chosen = false;
    return chosen;
}

qint64& ChosenCdId()
{
    static qint64 id = 0;
    return id;
}

int& ChosenDiscNo()
{
    static int disc = 0;
    return disc;
}

int& ChosenTrackNo()
{
    static int track = 0;
    return track;
}
