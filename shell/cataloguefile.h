#pragma once

#include <QString>
#include <QStringList>

class QWidget;
namespace db {
class Connection;
}

// The one connection to the catalogue that every window shares. It exists for the whole run;
// until the open step succeeds it is closed and every call on it fails.
db::Connection& DbConnection();

// The catalogue file: the program folder followed by the catalogue's name.
QString DatabasePath();
void SetDatabasePath(const QString& path);
QString CatalogueFileName();          // "Dovovor4.qvl"
const QStringList& CatalogueTables(); // the six tables a catalogue must have

enum class OpenResult { Opened, Missing, Failed };

// The open step of the start-up, with its messages. On Missing the caller closes the main
// window (which ends the program); on Failed the program runs on without a catalogue.
OpenResult OpenCatalogue();
// Whether the last open step found no catalogue file; the close step then leaves the catalogue be.
bool DatabaseMissing();

// The close step at exit: purge, close. Never fails the shutdown.
void CloseCatalogue(QWidget* mainWindow);
