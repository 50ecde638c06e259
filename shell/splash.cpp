/*
 * Builds the splash window: a frameless dialog whose picture is painted in code and whose label
 * shows the version taken from the SONGVAULT_VERSION macros. A click on the picture, caught by the
 * dialog's event filter, closes it, as does any key that types a character; other keys go to the
 * usual dialog handling.
 */
#include "shell/splash.h"

#include "platform/forms/windowregistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPixmap splashPicture()
{
    // Fixed at 420x180: the disc centred at 90,90 with radius 70 fills the left part, and the
    // title box starts at x 180, to the right of the disc.
    QPixmap picture(420, 180);
    picture.fill(QColor(0x1f, 0x3a, 0x5f));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A disc: the program's own mark.
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(90, 90), 70, 70);
    // A smaller disc in the background colour leaves a hole in the middle.
    p.setBrush(QColor(0x1f, 0x3a, 0x5f));
    p.drawEllipse(QPoint(90, 90), 12, 12);
    p.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPointSize(24);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(180, 50, 230, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Songvault"));
    return picture;
}
} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    forms::RegisterWindow(this, QStringLiteral("frmSplash"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(splashPicture());
    Picture1->installEventFilter(this);
    lblVersion = new QLabel(VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    layout->addWidget(Picture1);
    layout->addWidget(lblVersion);
}

QString frmSplash::VersionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(SONGVAULT_VERSION_MAJOR)
        .arg(SONGVAULT_VERSION_MINOR)
        .arg(SONGVAULT_VERSION_PATCH);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Any key that produces a character closes the About box, Enter and Esc included.
    if (!event->text().isEmpty())
        close();
    else
        QDialog::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        close();
        // Returning true keeps the press from reaching the label.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
