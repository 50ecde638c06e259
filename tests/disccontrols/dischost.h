#pragma once

#include "disccontrols/disk.h"
#include "disccontrols/trackrow.h"
#include "tests/support/catalogue_fixture.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '{' << list.join(", ").toStdString() << '}'; }

// A small host window as the CD-title editors are: a field before the disc editor, the editor,
// and a field after it. It counts the editor's events in the order they come.
class DiscHost : public QWidget {
public:
    explicit DiscHost(bool album);
    rondel::DiskBase* disk = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
    QStringList events;
};

// Shows a window and makes it the active one, offscreen or on a display; false when it did not
// become active.
bool ShowActive(QWidget* window);

class DiscTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows a host window, active, with its editor (album or compilation) on the catalogue.
    rondel::DiskBase& open(bool album, int cdId, int diskNo, int lngCode = 1);
    // A title with `tracks` placements on disc `diskNo`: "Artist k" / "Song k", genre "Pop",
    // hit year 1980 + k.
    void addDisc(int cdId, int diskNo, int tracks, const char* type = "V");

    rondel::TrackRow& row(int record);
    // Types text into the focused widget as the keyboard does (also characters outside ASCII).
    static void type(const QString& text);
    static void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* focus();
    // The fields of rsDisk at a record (1-based), joined by "|".
    QString record(int number) const;

    std::unique_ptr<DiscHost> host;
};
