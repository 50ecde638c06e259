#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One line of the quick search's export: every text between double quotes, separated by single
// commas. A quote or comma inside a text is written as it is.
QString ExportLine(const QStringList& texts);

// The export of the quick search's list: asks for the file, asks before replacing one, and
// writes one line per row in the given order, with the hourglass on `window` meanwhile. A
// cancelled dialog or a No writes nothing; a file that cannot be written reports itself.
void ExportSearchRows(const QList<QStringList>& rows, QWidget* window);
