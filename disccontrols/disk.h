#pragma once

#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QWidget>

class QLabel;

namespace forms {
class PropertyBag;
}
namespace repeater {
class DataRepeater;
}

namespace rondel {

using forms::PropertyBag;
class TrackRow;

// The disc editor: the tracks of one disc of a CD title as a list of track rows, edited in
// place. Disk serves compilations (an artist per track), DiskE albums (no artist column). The
// host hands in its open connection, the title id, the disc number and the language, and asks
// the component to load, save or delete the disc.
//
// rsDisk (the disc as edited, shown by the list) and rsOrig (as loaded) hold the fields trackno,
// artist (Disk only), title, mstyle and hityear; a missing genre is held as "@" and a missing hit
// year as -999 in both.
class DiskBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int DiskNo READ DiskNo WRITE setDiskNo)
    Q_PROPERTY(qint64 CdId READ CdId WRITE setCdId)
    Q_PROPERTY(db::Connection* Connection READ Connection WRITE setConnection)
    Q_PROPERTY(QString Mode READ Mode WRITE setMode)
    Q_PROPERTY(bool ErrorState READ ErrorState WRITE setErrorState)
    Q_PROPERTY(int FocusAtTrack READ FocusAtTrack WRITE setFocusAtTrack)
    Q_PROPERTY(qint16 FocusAtItem READ FocusAtItem WRITE setFocusAtItem)
    Q_PROPERTY(int lngCode READ lngCode WRITE setLngCode)

public:
    ~DiskBase() override;

    // Writes the disc when it differs from the disc as loaded: its placements are replaced by one
    // per row, artists and tracks found or added, inside a transaction of its own nested in the
    // host's. A refused row or a failure shows its message, undoes this call's writes (its own
    // transaction level only) and sets ErrorState. A title that is no longer stored is found
    // before anything is written and not shown here: the DeletedElsewhereError goes on to the
    // host (ErrorState set, this call's level undone), which tells the user and refreshes its
    // lists. Whether the stored title is still the one loaded is the host's check, before it
    // writes anything of its own (CheckStoredTitle with LoadedDisc()).
    Q_INVOKABLE void SaveData();

    // Loads disc DiskNo of title CdId. A failure shows its message, sets ErrorState and leaves
    // the component not loaded: no rows, and a save is refused until a load succeeds.
    Q_INVOKABLE void Refresh();
    // The title with this disc as the last load read it, for the save's check.
    const LoadedTitle& LoadedDisc() const { return loadedDisc_; }

    int DiskNo() const { return diskNo_; }
    void setDiskNo(int value);
    qint64 CdId() const { return cdId_; }
    void setCdId(qint64 value);
    // Borrowed: never opened, closed or replaced here.
    db::Connection* Connection() const { return connection_; }
    void setConnection(db::Connection* connection);
    // "I" when the loaded disc had no tracks in the catalogue, "U" when it had; "0" unloaded.
    QString Mode() const { return mode_; }
    void setMode(const QString& value);

    // Asks, then removes the disc from its title and numbers the later discs one down; the last
    // remaining disc of a title is refused, and so is a disc not loaded. A disc that is no longer
    // the one loaded (CheckShownBeforeDelete with LoadedDisc()) is left alone and, as with a save,
    // the DeletedElsewhereError goes on to the host (ErrorState set, this call's level undone).
    Q_INVOKABLE void DeleteData();

    bool ErrorState() const { return errorState_; }
    void setErrorState(bool value);

    // Copies what the user typed into the current row into the current record of rsDisk.
    Q_INVOKABLE void SynchronizeRsDisk();

    // The track number of the current row (0 when none); write: makes row N current.
    int FocusAtTrack() const;
    void setFocusAtTrack(int track);
    // The focused field of the current row (0 when none); write: focuses field N of it.
    qint16 FocusAtItem() const;
    void setFocusAtItem(qint16 item);

    // Copies the current row into rsDisk, then tells whether the disc differs from the disc as
    // loaded. The one empty row a disc without tracks is shown with is the disc as loaded while
    // nothing is entered in it; a save still finds it and refuses its empty fields.
    Q_INVOKABLE bool HasRecordSetChanged();

    int lngCode() const { return lngCode_; }
    void setLngCode(int code);
    Q_INVOKABLE QString SetAppString(const QString& ItemName) const;

    bool IsAlbum() const { return album_; }
    bool IsLoaded() const { return loaded_; }
    const db::Recordset& rsDisk() const { return rsDisk_; }
    const db::Recordset& rsOrig() const { return rsOrig_; }
    repeater::DataRepeater* DiskData() const { return DiskData_; }
    // The row of the current record; nullptr when nothing is loaded.
    TrackRow* LiveRow() const;
    TrackRow* Row(int record) const;

    // The settings a hosting window keeps for the placed component.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

signals:
    void AfterKeyboardAction();
    void BeforeKeyboardAction();
    void TabbedAtEndOfList();
    void ShiftTabbedAtStartOfList();
    void CtrlSPressedAtList();
    void ShiftInsPressedAtList();
    void ShiftEndPressedAtList();
    // The keyboard focus entered or left the component (moves inside the host's window only).
    void GotFocus();
    void LostFocus();
    // Tells the container that a property changed.
    void PropertyChanged(const QString& name);

protected:
    DiskBase(bool album, QWidget* parent);
    void focusInEvent(QFocusEvent* event) override;

private:
    enum class KeyAction {
        None, FocusFirstItem, MoveDown, MoveUp, MovePageDown, MovePageUp, InsertTrackRow, DeleteTrackRow,
        TabForward, TabBackward, NotifyCtrlS, NotifyShiftIns, NotifyShiftEnd
    };
    static KeyAction keyAction(int keyCode, int shift);
    void HandleListKeyDown(int* keyCode, int shift);
    void runAction(void (DiskBase::*action)(), const char* errorTitle);
    void FocusFirstItem();
    void MoveDown();
    void MoveUp();
    void MovePageDown();
    void MovePageUp();
    void InsertTrackRow();
    void DeleteTrackRow();
    void TabForward();
    void TabBackward();
    int currentTrack() const;
    void focusField(int field);
    QVariantList rowValues(int record) const;
    void setRowValues(int record, const QVariantList& values);
    void applyScrollBarRule();
    void rollbackOwnLevel(int hostLevel);

    // The failure of a component without an open connection.
    static db::Error notOpen();
    QStringList fields() const;
    QString loadQuery() const;
    void applyMarks(db::Recordset& rs) const;
    bool recordsetChanged();
    bool holdsOnlyEmptyRow() const;
    void moveTo(int record);
    void yield();
    void runPendingRefresh();
    void focusChanged(QWidget* old, QWidget* now);
    void rowCreated(QWidget* row);
    // The load, save and delete failures: "n: description", critical, under the given title.
    static void showFailure(const db::Error& error, const QString& title);

    const bool album_;
    db::Recordset rsDisk_;
    db::Recordset rsOrig_;
    LoadedTitle loadedDisc_;
    qint64 cdId_ = 0;
    db::Connection* connection_ = nullptr;
    int diskNo_ = 0;
    int lngCode_ = 0;
    bool errorState_ = false;
    QString mode_ = QStringLiteral("0");

    bool loaded_ = false;
    // What a save reports while no disc is loaded: at first what a missing connection reports.
    db::Error loadFailure_ = notOpen();
    // Events let through in the middle of a load or a key action must not start another one.
    int yielding_ = 0;
    bool refreshPending_ = false;
    bool focusInside_ = false;

    repeater::DataRepeater* DiskData_;
    QLabel* lblArtiest = nullptr;
    QLabel* lblTitel;
    QLabel* lblGenre;
    QLabel* lblHitjaar;
};

// The compilation disc editor ("Rondel.Disk"), rows of Track.
class Disk : public DiskBase {
    Q_OBJECT
    Q_CLASSINFO("ClassId", "Rondel.Disk")
public:
    explicit Disk(QWidget* parent = nullptr) : DiskBase(false, parent) {}
};

// The album disc editor ("Rondel.DiskE"), rows of TrackE; every track is the album artist's.
class DiskE : public DiskBase {
    Q_OBJECT
    Q_CLASSINFO("ClassId", "Rondel.DiskE")
public:
    explicit DiskE(QWidget* parent = nullptr) : DiskBase(true, parent) {}
};

} // namespace rondel
