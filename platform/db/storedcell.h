#pragma once

#include <QtGlobal>

namespace db {

// One stored value of a record set: NULL, a number, UTF-8 text in the set's bytes, or any other
// value the program set.
struct StoredCell {
    enum class Kind : quint8 { Null, Integer, Real, Text, Variant };
    Kind kind = Kind::Null;
    quint32 size = 0; // bytes of text
    union {
        qint64 integer = 0;
        double real;
        quint64 at; // offset of the text's bytes, or index of the variant
    };
};

} // namespace db
