#pragma once

#include "platform/db/recordset.h"

#include <QLocale>
#include <QString>

namespace rowscope {

// A field value as the list shows it: numbers and dates in the user's locale, without group
// separators; NULL as an empty text. The list keeps its rows as values and makes a text only when
// it is shown, sorted on or asked for.
class CellTexts {
public:
    QString Text(const db::Recordset& rows, int row, int field);
    // The text's length in characters, told without making the text where the value allows.
    qsizetype Length(const db::Recordset& rows, int row, int field);

private:
    // Years, disc and track numbers fill whole columns: their texts are made once.
    static QString number(qlonglong value);

    QLocale locale_; // the locale at the list's Refresh
};

} // namespace rowscope
