/*
 * Builds the disc editor's visible part and its simpler members: a DataRepeater of Track or TrackE
 * rows under one caption per column, setters that each announce their name through
 * PropertyChanged, the language switch, focus tracking and the property bag round trip. What is
 * typed into a row reaches rsDisk through SynchronizeRsDisk, which the repeater's Validate and
 * MouseDown trigger. yield and runPendingRefresh together hold back a pending Refresh until no
 * yield is in progress.
 */
#include "disccontrols/disk.h"

#include "disccontrols/disktext.h"
#include "platform/forms/propertybag.h"
#include "disccontrols/trackrow.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/repeater/datarepeater.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

namespace rondel {
namespace {
constexpr int kLabelHeightTwips = 255;
constexpr int kListHeightTwips = 5460; // 14 whole rows of 375
} // namespace

DiskBase::DiskBase(bool album, QWidget* parent) : QWidget(parent), album_(album)
{
    DiskData_ = new repeater::DataRepeater(this);
    DiskData_->setObjectName(QStringLiteral("DiskData"));
    // A throwaway row of the right kind gives the size the repeater lays out every row at.
    const QSize rowSize = album_ ? TrackE().size() : Track().size();
    DiskData_->SetRepeatedControl([album] () -> QWidget* {
        if (album)
            return new TrackE;
        return new Track;
    }, rowSize);
    const int frame = DiskData_->frameWidth();
    const int scrollBar = DiskData_->verticalScrollBar()->sizeHint().width();
    const int top = forms::TwipsToPixels(kLabelHeightTwips);
    // The list is exactly as wide as a row plus the vertical scroll bar and both frames, and it
    // sits under a caption strip kLabelHeightTwips high.
    DiskData_->setGeometry(0, top, rowSize.width() + scrollBar + 2 * frame, forms::TwipsToPixels(kListHeightTwips));

    // Each caption stands above its column of the row; the track number has none.
    auto label = [&](const char* name, const QString& caption, int leftTwips) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        // Each caption is shifted by the repeater's frame plus 2 pixels, so it lines up with the
        // field at its twips offset inside the row.
        l->setGeometry(frame + forms::TwipsToPixels(leftTwips) + 2, 0, 200, top);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return l;
    };
    if (!album_) {
        lblArtiest = label("lblArtiest", QStringLiteral("Artiest"), 405);
        lblTitel = label("lblTitel", QStringLiteral("Titel"), 3525);
        lblGenre = label("lblGenre", QStringLiteral("Genre"), 7335);
        lblHitjaar = label("lblHitjaar", QStringLiteral("Hitjaar"), 8730);
    } else {
        lblTitel = label("lblTitel", QStringLiteral("Titel"), 435);
        lblGenre = label("lblGenre", QStringLiteral("Genre"), 4260);
        lblHitjaar = label("lblHitjaar", QStringLiteral("Hitjaar"), 5685);
    }
    // The component ends at the list's bottom right corner; no other child extends past it.
    setFixedSize(DiskData_->geometry().right() + 1, DiskData_->geometry().bottom() + 1);
    setFocusPolicy(Qt::TabFocus);

    connect(DiskData_, &repeater::DataRepeater::RowCreated, this, &DiskBase::rowCreated);
    // Whatever the user typed into a row is in rsDisk before the list moves to another record or
    // the focus leaves it.
    connect(DiskData_, &repeater::DataRepeater::Validate, this, [this](bool*) { SynchronizeRsDisk(); });
    connect(DiskData_, &repeater::DataRepeater::MouseDown, this, [this] { SynchronizeRsDisk(); });
    connect(DiskData_, &repeater::DataRepeater::KeyDown, this, &DiskBase::HandleListKeyDown);
    // The list's keys are kept from the window's shortcuts and from an MDI area's Ctrl+Tab.
    DiskData_->SetKeyClaim([](int keyCode, int shift) { return keyAction(keyCode, shift) != KeyAction::None; });
    // Watching the application's focus lets the component notice focus leaving any of its child
    // widgets, not just itself.
    connect(qApp, &QApplication::focusChanged, this, &DiskBase::focusChanged);
}

DiskBase::~DiskBase()
{
    // Keeps focusChanged from reaching a component that is being destroyed. Members are destroyed
    // before the QWidget base deletes its children, so without the explicit delete the list would
    // outlive rsDisk_.
    disconnect(qApp, nullptr, this, nullptr);
    // The list goes before the record set it shows.
    delete DiskData_;
}

void DiskBase::setDiskNo(int value)
{
    diskNo_ = value;
    emit PropertyChanged(QStringLiteral("DiskNo"));
}

void DiskBase::setCdId(qint64 value)
{
    cdId_ = value;
    emit PropertyChanged(QStringLiteral("CdId"));
}

void DiskBase::setConnection(db::Connection* connection)
{
    connection_ = connection;
    emit PropertyChanged(QStringLiteral("Connection"));
}

void DiskBase::setMode(const QString& value)
{
    mode_ = value;
    emit PropertyChanged(QStringLiteral("Mode"));
}

void DiskBase::setErrorState(bool value)
{
    errorState_ = value;
    emit PropertyChanged(QStringLiteral("ErrorState"));
}

TrackRow* DiskBase::LiveRow() const
{
    // The repeater's repeated control is the row widget of its current record.
    return loaded_ ? static_cast<TrackRow*>(DiskData_->RepeatedControl()) : nullptr;
}

TrackRow* DiskBase::Row(int record) const { return static_cast<TrackRow*>(DiskData_->Row(record)); }

int DiskBase::FocusAtTrack() const
{
    // AbsolutePosition 0 means rsDisk has no current record. A null trackno also gives 0.
    if (!loaded_ || rsDisk_.AbsolutePosition() == 0)
        return 0;
    const QVariant trackno = rsDisk_.Value(QStringLiteral("trackno"));
    return trackno.isValid() ? trackno.toInt() : 0;
}

void DiskBase::setFocusAtTrack(int track)
{
    // Track numbers outside 1..RecordCount are ignored, but PropertyChanged is sent in every case.
    // The track number is used as the record number.
    if (loaded_ && track >= 1 && track <= DiskData_->RecordCount())
        moveTo(track);
    emit PropertyChanged(QStringLiteral("FocusAtTrack"));
}

qint16 DiskBase::FocusAtItem() const
{
    const TrackRow* row = LiveRow();
    return row ? row->TabitemNr() : 0;
}

void DiskBase::setFocusAtItem(qint16 item)
{
    if (TrackRow* row = LiveRow())
        row->SetFocusOnItem(item);
    emit PropertyChanged(QStringLiteral("FocusAtItem"));
}

void DiskBase::setLngCode(int code)
{
    lngCode_ = code;
    emit PropertyChanged(QStringLiteral("lngCode"));
    // lblArtiest exists only on a compilation.
    if (lblArtiest)
        lblArtiest->setText(SetAppString(QStringLiteral("Artiest")));
    lblTitel->setText(SetAppString(QStringLiteral("Titel")));
    lblGenre->setText(SetAppString(QStringLiteral("Genre")));
    lblHitjaar->setText(SetAppString(QStringLiteral("HitYear")));
    // Every row of the list is live, so every row gets the language of its genre list.
    for (int record = 1; record <= DiskData_->RecordCount(); ++record)
        if (TrackRow* row = Row(record))
            row->setLngCode(code);
}

QString DiskBase::SetAppString(const QString& ItemName) const { return DiskText(ItemName, lngCode_, album_); }

// lngCode_ 0 means no language has been chosen yet, so the new row keeps the genre list it was
// made with.
void DiskBase::rowCreated(QWidget* row)
{
    // A row made after the host chose the language offers that language's genres as well.
    if (lngCode_ != 0)
        static_cast<TrackRow*>(row)->setLngCode(lngCode_);
}

void DiskBase::moveTo(int record) { DiskData_->SetCurrentRecord(record); }

void DiskBase::yield()
{
    // yielding_ counts nested yields, so a DoEvents inside another one keeps runPendingRefresh
    // waiting until the outermost has returned.
    ++yielding_;
    forms::DoEvents();
    --yielding_;
}

void DiskBase::runPendingRefresh()
{
    // The flag is cleared before Refresh, so a deferred refresh runs once, at the first call made
    // outside every yield.
    if (refreshPending_ && yielding_ == 0) {
        refreshPending_ = false;
        Refresh();
    }
}

void DiskBase::showFailure(const db::Error& error, const QString& title)
{
    dialogs::MsgBox(QStringLiteral("%1: %2").arg(error.number).arg(error.description), dialogs::Icon::Critical,
                    dialogs::Buttons::OK, title);
}

void DiskBase::focusInEvent(QFocusEvent* event)
{
    // The component is one stop of its window's Tab chain: arriving there puts the focus on the
    // first field of the current row.
    QWidget::focusInEvent(event);
    if (TrackRow* row = LiveRow())
        row->SetFocusOnItem(1);
}

void DiskBase::focusChanged(QWidget* /*old*/, QWidget* now)
{
    // A null focus, or focus in another window such as a dialog, does not count as leaving the
    // component.
    if (!now || now->window() != window())
        return;
    const bool inside = now == this || isAncestorOf(now);
    // Only crossings of the component's border are signalled. Moving from title to genre, for
    // example, changes nothing.
    if (inside == focusInside_)
        return;
    focusInside_ = inside;
    if (inside)
        emit GotFocus();
    else
        emit LostFocus();
}

void DiskBase::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("DiskNo"), diskNo_, 0);
    bag.WriteProperty(QStringLiteral("CdId"), cdId_, 0);
    bag.WriteProperty(QStringLiteral("Connection"), QVariant::fromValue(connection_), QVariant());
    bag.WriteProperty(QStringLiteral("Mode"), mode_, QStringLiteral("0"));
    bag.WriteProperty(QStringLiteral("ErrorState"), errorState_, false);
    // Both focus keys carry the list's caption; the focus position itself is never kept.
    bag.WriteProperty(QStringLiteral("FocusAtTrack"), DiskData_->Caption(), QString());
    bag.WriteProperty(QStringLiteral("FocusAtItem"), DiskData_->Caption(), QString());
    bag.WriteProperty(QStringLiteral("lngCode"), lngCode_, 0);
}

void DiskBase::ReadProperties(const PropertyBag& bag)
{
    // Values are restored silently: no PropertyChanged is sent.
    diskNo_ = bag.ReadProperty(QStringLiteral("DiskNo"), 0).toInt();
    cdId_ = bag.ReadProperty(QStringLiteral("CdId"), 0).toLongLong();
    connection_ = bag.ReadProperty(QStringLiteral("Connection"), QVariant()).value<db::Connection*>();
    mode_ = bag.ReadProperty(QStringLiteral("Mode"), QStringLiteral("0")).toString();
    errorState_ = bag.ReadProperty(QStringLiteral("ErrorState"), false).toBool();
    // Both keys set the same caption, so the value under FocusAtItem is the one kept. Neither
    // moves the focus.
    DiskData_->SetCaption(bag.ReadProperty(QStringLiteral("FocusAtTrack"), QString()).toString());
    DiskData_->SetCaption(bag.ReadProperty(QStringLiteral("FocusAtItem"), QString()).toString());
    // Stored only: the captions and the rows keep what they show.
    lngCode_ = bag.ReadProperty(QStringLiteral("lngCode"), 0).toInt();
}

} // namespace rondel
