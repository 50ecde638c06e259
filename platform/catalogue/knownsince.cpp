/*
 * Two shared facts, each made on first call: current keys fall with this connection's rollbacks,
 * sound tables survive them.
 */
#include "platform/catalogue/knownsince.h"

KnownSince& KeysKnownCurrent()
{
    static KnownSince known(KnownSince::Rollbacks::Undo);
    return known;
}

KnownSince& TablesKnownSound()
{
    static KnownSince known(KnownSince::Rollbacks::Keep);
    return known;
}
