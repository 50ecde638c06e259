#pragma once

#include "tests/support/catalogue_fixture.h"

#include <QDir>
#include <QString>
#include <memory>
#include <ostream>

class frmCDRootMP3;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct Tags {
    QString artist;
    QString title;
    QString track;
    QString partOfSet;
    QString album;
    QString year;
    QString genre;
};

// A catalogue, a music folder of tiny tagged MP3 files and a settings store of the test's own.
class CollectionTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString music() const { return folder() + QStringLiteral("/music"); }
    // Writes a tagged MP3 file below the music folder (subfolders made as needed).
    QString mp3(const QString& relativeName, const Tags& tags = {});
    // A stored collection of these files; returns its id.
    int storeCollection(const QString& map, const QString& album, const QStringList& files);
    // An editor in mode "U" (or "I" for id 0), loaded.
    frmCDRootMP3* open(qint64 collectionId = 0);
    QStringList listed(frmCDRootMP3* window);
    QStringList selected(frmCDRootMP3* window);
    void select(frmCDRootMP3* window, const QList<int>& rows);

private:
    std::unique_ptr<QWidget> window_;
    QByteArray oldSettingsDir_;
};
