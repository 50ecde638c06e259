#pragma once

#include "disccontrols/disk.h"
#include "disccontrols/trackrow.h"
#include "discentry/frmcdroot.h"
#include "discentry/frmcdroote.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_window_double.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class EditorTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A title with `discs` discs of `tracks` tracks each: "Song d.k" by "Artist k" (a compilation)
    // or by artist 1 (an album), genre "Pop", hit year 1980 + k.
    void addTitle(qint64 cdId, const char* type, const QString& title, int discs, int tracks);
    // Shows an editor, active, in the mode given, as the opener does.
    CdTitleEditor& open(bool album, const QString& mode, qint64 cdId = 0);
    rondel::DiskBase& disk() const;
    rondel::TrackRow& row(int record) const;
    // Puts values into a track row as typed and hands them to the disc editor.
    void fillRow(int record, const QString& artist, const QString& title, const QString& year = {});
    QStringList messages() const;
    QStringList tabs() const;
    // "titel|cd_type|artist|genre|hitjaar" of a stored title, NULL as "-"; empty when missing.
    QString titleRow(qint64 cdId);
    // "title@trackno ..." of one disc of a title.
    QString placements(qint64 cdId, int diskNo);

    QPointer<CdTitleEditor> editor;
    CatalogueWindowDouble* list = nullptr;
};
