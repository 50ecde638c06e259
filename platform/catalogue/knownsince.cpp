#include "platform/catalogue/knownsince.h"

KnownSince& KeysKnownCurrent()
{
    static KnownSince known;
    return known;
}

KnownSince& TablesKnownSound()
{
    static KnownSince known;
    return known;
}
