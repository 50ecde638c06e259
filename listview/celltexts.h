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
    QString Text(const db::Recordset& rows, int row, int field) const;
    // The same text appended to `units`, decoded straight from the stored bytes where it can be:
    // a whole column's texts then share one buffer.
    void AppendText(const db::Recordset& rows, int row, int field, QString& units) const;
    // The length in characters of a field's longest text, told without making the texts where the
    // values allow.
    qsizetype Widest(const db::Recordset& rows, int field) const;

private:
    QString textOf(const QVariant& value) const; // a value that is not stored text
    // Years, disc and track numbers fill whole columns: their texts are made once.
    static QString number(qlonglong value);

    QLocale locale_; // the locale at the list's Refresh
};

} // namespace rowscope
