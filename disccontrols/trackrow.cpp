#include "disccontrols/trackrow.h"

#include "disccontrols/discmarks.h"
#include "disccontrols/genres.h"
#include "platform/forms/dropdown.h"
#include "platform/forms/propertybag.h"
#include "platform/forms/typedlengthlimit.h"
#include "platform/forms/wholetext.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>

namespace rondel {
namespace {

// Geometry in twips: every box 30 from the top and 315 high.
QRect boxRect(int left, int width)
{
    return QRect(forms::TwipsToPixels(left), forms::TwipsToPixels(30), forms::TwipsToPixels(width),
                 forms::TwipsToPixels(315));
}

// The genre box knows whether its list is open: an entry chosen there is a click, while the box
// also activates an entry of its own accord when the focus leaves it on a text from the list.
class GenreBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool ListOpen() const { return listOpen_; }
    void showPopup() override
    {
        listOpen_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // The choice is reported right after the list closes, in the same call.
        QTimer::singleShot(0, this, [this] { listOpen_ = false; });
    }

private:
    bool listOpen_ = false;
};

// The year box holds a year: digits only.
bool isYearInput(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}
} // namespace

TrackRow::TrackRow(bool withArtist, QWidget* parent) : QWidget(parent)
{
    Nr = new QLineEdit(this);
    Nr->setObjectName(QStringLiteral("Nr"));
    Nr->setEnabled(false);
    Nr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette yellow = Nr->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        yellow.setColor(group, QPalette::Base, QColor(255, 255, 192));
        yellow.setColor(group, QPalette::Text, palette().color(QPalette::Active, QPalette::Text));
    }
    Nr->setPalette(yellow);

    if (withArtist) {
        Artiest = new QLineEdit(this);
        Artiest->setObjectName(QStringLiteral("Artiest"));
        forms::KeepWholeText(Artiest);
    }
    Titel = new QLineEdit(this);
    Titel->setObjectName(QStringLiteral("Titel"));
    forms::KeepWholeText(Titel);
    auto* genre = new GenreBox(this);
    Genre = genre;
    Genre->setObjectName(QStringLiteral("Genre"));
    Genre->setEditable(true);
    forms::KeepWholeText(Genre->lineEdit());
    Genre->setInsertPolicy(QComboBox::NoInsert);
    Genre->setCompleter(nullptr); // a typed genre is the text as typed
    Genre->setMaxVisibleItems(14);
    forms::WidenDropDownList(Genre);
    Hitjaar = new QLineEdit(this);
    Hitjaar->setObjectName(QStringLiteral("Hitjaar"));
    Hitjaar->setValidator(new forms::TypedLengthLimit(Hitjaar, 4));

    if (withArtist) {
        Nr->setGeometry(boxRect(0, 405));
        Artiest->setGeometry(boxRect(405, 3090));
        Titel->setGeometry(boxRect(3525, 3780));
        Genre->setGeometry(boxRect(7335, 1380));
        Hitjaar->setGeometry(boxRect(8730, 780));
        resize(forms::TwipsToPixels(9570), forms::TwipsToPixels(375));
    } else {
        Nr->setGeometry(boxRect(0, 405));
        Titel->setGeometry(boxRect(435, 3780));
        Genre->setGeometry(boxRect(4260, 1380));
        Hitjaar->setGeometry(boxRect(5685, 780));
        resize(forms::TwipsToPixels(6540), forms::TwipsToPixels(375));
    }

    // The boxes are reached by the list's own keys and by the mouse, not by the window's Tab chain.
    for (int item = 1; item <= FieldCount(); ++item) {
        box(item)->setFocusPolicy(Qt::ClickFocus);
        box(item)->installEventFilter(this);
    }
    Genre->lineEdit()->installEventFilter(this);
    setTabOrder(box(1), box(2));
    for (int item = 2; item < FieldCount(); ++item)
        setTabOrder(box(item), box(item + 1));

    connect(Hitjaar, &QLineEdit::textChanged, this, &TrackRow::checkYear);
    // Typed text only: a genre chosen from the list is a click, not a change.
    connect(Genre->lineEdit(), &QLineEdit::textEdited, this, &TrackRow::genreEdited);
    connect(Genre, &QComboBox::activated, this, [this, genre] {
        if (!genre->ListOpen())
            return;
        setTabitemNr(qint16(itemOf(Genre)));
        Genre->setFocus(Qt::OtherFocusReason);
        Genre->lineEdit()->setSelection(0, Genre->currentText().size());
    });
}

QWidget* TrackRow::box(int item) const
{
    if (Artiest) {
        switch (item) {
        case 1: return Artiest;
        case 2: return Titel;
        case 3: return Genre;
        case 4: return Hitjaar;
        }
    } else {
        switch (item) {
        case 1: return Titel;
        case 2: return Genre;
        case 3: return Hitjaar;
        }
    }
    return nullptr;
}

int TrackRow::itemOf(const QObject* object) const
{
    if (object == Genre->lineEdit())
        object = Genre;
    for (int item = 1; item <= FieldCount(); ++item)
        if (box(item) == object)
            return item;
    return 0;
}

QString TrackRow::Trackno() const { return Nr->text(); }
void TrackRow::setTrackno(const QString& value)
{
    putText(Nr, value);
    emit PropertyChanged(QStringLiteral("Trackno"));
}

QString TrackRow::Artist() const { return Artiest ? Artiest->text() : QString(); }
void TrackRow::setArtist(const QString& value)
{
    if (!Artiest)
        return;
    putText(Artiest, value);
    emit PropertyChanged(QStringLiteral("Artist"));
}

QString TrackRow::Title() const { return Titel->text(); }
void TrackRow::setTitle(const QString& value)
{
    putText(Titel, value);
    emit PropertyChanged(QStringLiteral("Title"));
}

QString TrackRow::Hityear() const { return Hitjaar->text(); }
void TrackRow::setHityear(const QString& value)
{
    QString year = value;
    year.remove(QString::number(kNoHitYearMark));
    puttingYear_ = true;
    putText(Hitjaar, year);
    puttingYear_ = false;
    emit PropertyChanged(QStringLiteral("Hityear"));
}

QString TrackRow::Mstyle() const { return Genre->currentText(); }
void TrackRow::setMstyle(const QString& value)
{
    QString genre = value;
    genre.remove(kNoGenreMark);
    if (Genre->currentText() != genre) {
        Genre->setEditText(genre);
        Genre->lineEdit()->setCursorPosition(0);
    }
    emit PropertyChanged(QStringLiteral("Mstyle"));
}

void TrackRow::genreEdited(const QString& text)
{
    // A typed "@" vanishes where it was typed; the caret stays behind what the user typed.
    if (text.contains(kNoGenreMark)) {
        QLineEdit* edit = Genre->lineEdit();
        const int caret = edit->cursorPosition() - int(text.left(edit->cursorPosition()).count(kNoGenreMark));
        edit->setText(QString(text).remove(kNoGenreMark));
        edit->setCursorPosition(caret);
    }
    emit PropertyChanged(QStringLiteral("Mstyle"));
}

void TrackRow::setTabitemNr(qint16 value)
{
    tabitemNr_ = value;
    emit PropertyChanged(QStringLiteral("TabitemNr"));
}

void TrackRow::setLngCode(int code)
{
    lngCode_ = code;
    emit PropertyChanged(QStringLiteral("lngCode"));
    // Filling an empty list would show its first entry: the genre text stays as it was.
    const QString shown = Genre->currentText();
    Genre->addItems(BuiltInGenres(code));
    if (Genre->currentText() != shown) {
        Genre->setCurrentIndex(-1);
        Genre->setEditText(shown);
    }
}

void TrackRow::SetFocusOnItem(qint16 itemNr)
{
    if (QWidget* target = box(itemNr))
        target->setFocus(Qt::OtherFocusReason);
}

void TrackRow::putText(QLineEdit* target, const QString& value)
{
    if (target->text() == value)
        return;
    // The limit on typing is not applied to a text the program puts here.
    const QValidator* typing = target->validator();
    target->setValidator(nullptr);
    target->setText(value);
    target->setValidator(typing);
    // A new text has the caret at its start, so focusing the box selects all of it.
    target->setCursorPosition(0);
}

void TrackRow::takeFocusSelected(QLineEdit* target)
{
    target->setFocus(Qt::OtherFocusReason);
    target->setSelection(0, target->text().size());
}

void TrackRow::checkYear(const QString& text)
{
    if (!text.isEmpty() && !isYearInput(text)) {
        // Characters are dropped from the end, one at a time, until a year (or nothing) is left.
        Hitjaar->setText(text.chopped(1));
        if (!puttingYear_)
            takeFocusSelected(Hitjaar);
        else
            Hitjaar->setCursorPosition(0);
        return;
    }
    if (text.size() == 4 && text.toInt() < 1900 && !puttingYear_) {
        forms::DoEvents();
        dialogs::MsgBox(QStringLiteral("Het hitjaar moet een jaartal gelijk aan of na 1900 zijn!"),
                        dialogs::Icon::Critical, dialogs::Buttons::OK, QStringLiteral("Ongeldig jaar"));
        takeFocusSelected(Hitjaar);
    }
}

bool TrackRow::eventFilter(QObject* watched, QEvent* event)
{
    const int item = itemOf(watched);
    if (item == 0)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // A popup of the genre list or another window coming and going is no move of the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == Genre->lineEdit() && tabitemNr_ == item)
            break;
        setTabitemNr(qint16(item));
        QLineEdit* edit = watched == Genre ? Genre->lineEdit() : qobject_cast<QLineEdit*>(watched);
        if (edit)
            edit->setSelection(edit->cursorPosition(), edit->text().size());
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == Genre->lineEdit())
            break;
        // The caret stays at the start of the selection, so coming back selects the same text.
        QLineEdit* edit = watched == Genre ? Genre->lineEdit() : qobject_cast<QLineEdit*>(watched);
        if (edit && edit->hasSelectedText())
            edit->setCursorPosition(edit->selectionStart());
        setTabitemNr(0);
        break;
    }
    case QEvent::MouseButtonRelease:
        // A click on a text box: the focus item is written and the text from the caret on selected.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && watched != Genre->lineEdit()) {
            setTabitemNr(qint16(item));
            edit->setFocus(Qt::OtherFocusReason);
            edit->setSelection(edit->cursorPosition(), edit->text().size());
        }
        break;
    default:
        break;
    }
    return false;
}

void TrackRow::WriteProperties(PropertyBag& bag) const
{
    if (Artiest)
        bag.WriteProperty(QStringLiteral("Artist"), Artiest->text(), QString());
    bag.WriteProperty(QStringLiteral("Title"), Titel->text(), QString());
    bag.WriteProperty(QStringLiteral("Trackno"), Nr->text(), QString());
    bag.WriteProperty(QStringLiteral("Hityear"), Hitjaar->text(), QString());
    bag.WriteProperty(QStringLiteral("Mstyle"), Genre->currentText(), QString());
    bag.WriteProperty(QStringLiteral("TabitemNr"), tabitemNr_, qint16(1));
    bag.WriteProperty(QStringLiteral("lngCode"), lngCode_, 0);
}

void TrackRow::ReadProperties(const PropertyBag& bag)
{
    if (Artiest)
        putText(Artiest, bag.ReadProperty(QStringLiteral("Artist"), QString()).toString());
    putText(Titel, bag.ReadProperty(QStringLiteral("Title"), QString()).toString());
    putText(Nr, bag.ReadProperty(QStringLiteral("Trackno"), QString()).toString());
    puttingYear_ = true;
    putText(Hitjaar, bag.ReadProperty(QStringLiteral("Hityear"), QString()).toString());
    puttingYear_ = false;
    setMstyle(bag.ReadProperty(QStringLiteral("Mstyle"), QString()).toString());
    tabitemNr_ = qint16(bag.ReadProperty(QStringLiteral("TabitemNr"), qint16(1)).toInt());
    lngCode_ = bag.ReadProperty(QStringLiteral("lngCode"), 0).toInt();
}

} // namespace rondel
