#pragma once

#include "platform/db/connection.h"

// A fact the program learnt about the open catalogue file (its stored keys are current, its
// tables are sound) holds for as long as the connection's write mark stays where it was when the
// fact was learnt: no other connection has written the file since, and this one undid nothing.
// Reading the mark costs one statement and no transaction.
class KnownSince {
public:
    void Learn(const db::Connection::WriteMark& mark) { mark_ = mark; }
    void Learn(db::Connection& connection) { Learn(connection.OthersWriteMark()); }
    void Forget() { mark_ = {}; }
    bool Holds(const db::Connection::WriteMark& mark) const { return mark_ == mark; }
    bool Holds(db::Connection& connection) const { return Holds(connection.OthersWriteMark()); }

private:
    db::Connection::WriteMark mark_; // matches no opening until something is learnt
};

// Every stored folded key (Artiesten.zoeknaam, Tracks.zoektitel) matches its name.
KnownSince& KeysKnownCurrent();
// The tables the purge reads passed their integrity check.
KnownSince& TablesKnownSound();
