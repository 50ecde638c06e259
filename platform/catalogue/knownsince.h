#pragma once

#include "platform/db/connection.h"

// A fact the program learnt about the open catalogue file (its stored keys are current, its
// tables are sound) holds for as long as the connection's write mark stays where it was when the
// fact was learnt: no other connection has written the file since. A fact that rests on rows
// this connection wrote to make it true (keys it filled in) is also undone by a rollback of this
// connection that undid rows it wrote; one that the program's own writes cannot break (sound
// tables) is not. Reading the mark costs one statement and no transaction, and inside a write
// transaction one statement in all. A fact is learnt for one opening of one connection and holds
// for no other.
class KnownSince {
public:
    enum class Rollbacks { Undo, Keep };
    explicit KnownSince(Rollbacks rollbacks) : rollbacks_(rollbacks) {}

    void Learn(const db::Connection::WriteMark& mark) { mark_ = mark; }
    void Learn(db::Connection& connection) { Learn(connection.OthersWriteMark()); }
    void Forget() { mark_ = {}; }
    bool Holds(const db::Connection::WriteMark& mark) const
    {
        return mark_.opening == mark.opening && mark_.version == mark.version &&
               (rollbacks_ == Rollbacks::Keep || mark_.rollbacks == mark.rollbacks);
    }
    bool Holds(db::Connection& connection) const { return Holds(connection.OthersWriteMark()); }

private:
    Rollbacks rollbacks_;
    db::Connection::WriteMark mark_; // matches no opening until something is learnt
};

// Every stored folded key (Artiesten.zoeknaam, Tracks.zoektitel, CDTitels.zoektitel) matches its
// name.
KnownSince& KeysKnownCurrent();
// The tables the purge reads passed their integrity check.
KnownSince& TablesKnownSound();
