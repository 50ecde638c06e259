#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace forms {
class PropertyBag;
}

namespace rondel {

using forms::PropertyBag;

// One track row of a disc editor: track number, (artist,) title, genre and hit year, kept in its
// boxes. Track has the artist box; TrackE, the album row, has not. The focus items number the
// editable boxes left to right from 1; 0 means no box of the row has the focus.
class TrackRow : public QWidget {
    Q_OBJECT

public:
    QString Trackno() const;
    void setTrackno(const QString& value);
    QString Artist() const; // empty in a row without the artist box
    void setArtist(const QString& value);
    QString Title() const;
    void setTitle(const QString& value);
    // The hit year as shown; written without the no-year mark -999.
    QString Hityear() const;
    void setHityear(const QString& value);
    // The genre as shown; written without the no-genre mark "@".
    QString Mstyle() const;
    void setMstyle(const QString& value);
    qint16 TabitemNr() const { return tabitemNr_; }
    void setTabitemNr(qint16 value);
    int lngCode() const { return lngCode_; }
    // Appends the built-in genres of the language to the genre list (every write appends).
    void setLngCode(int code);

    // Puts the focus on the box of a focus item; any other number does nothing.
    Q_INVOKABLE void SetFocusOnItem(qint16 itemNr);

    bool HasArtist() const { return Artiest != nullptr; }
    int FieldCount() const { return Artiest ? 4 : 3; }

    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

signals:
    // Tells the container that a property changed.
    void PropertyChanged(const QString& name);

protected:
    TrackRow(bool withArtist, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box(int item) const;
    int itemOf(const QObject* box) const;
    void putText(QLineEdit* box, const QString& value);
    void checkYear(const QString& text);
    void genreEdited(const QString& text);
    void takeFocusSelected(QLineEdit* box);

    QLineEdit* Nr;
    QLineEdit* Artiest = nullptr;
    QLineEdit* Titel;
    QComboBox* Genre;
    QLineEdit* Hitjaar;
    qint16 tabitemNr_ = 1;
    int lngCode_ = 0;
    // True while the program, not the user, puts a year into the box.
    bool puttingYear_ = false;
};

// The row of a compilation disc ("Rondel.Track").
class Track : public TrackRow {
    Q_OBJECT
    Q_CLASSINFO("ClassId", "Rondel.Track")
    Q_PROPERTY(QString Trackno READ Trackno WRITE setTrackno)
    Q_PROPERTY(QString Artist READ Artist WRITE setArtist)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Hityear READ Hityear WRITE setHityear)
    Q_PROPERTY(QString Mstyle READ Mstyle WRITE setMstyle)
    Q_PROPERTY(qint16 TabitemNr READ TabitemNr WRITE setTabitemNr)
    Q_PROPERTY(int lngCode READ lngCode WRITE setLngCode)

public:
    explicit Track(QWidget* parent = nullptr) : TrackRow(true, parent) {}
};

// The row of an album disc ("Rondel.TrackE"): no artist box.
class TrackE : public TrackRow {
    Q_OBJECT
    Q_CLASSINFO("ClassId", "Rondel.TrackE")
    Q_PROPERTY(QString Trackno READ Trackno WRITE setTrackno)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Hityear READ Hityear WRITE setHityear)
    Q_PROPERTY(QString Mstyle READ Mstyle WRITE setMstyle)
    Q_PROPERTY(qint16 TabitemNr READ TabitemNr WRITE setTabitemNr)
    Q_PROPERTY(int lngCode READ lngCode WRITE setLngCode)

public:
    explicit TrackE(QWidget* parent = nullptr) : TrackRow(false, parent) {}
};

} // namespace rondel
