/*
 * Supplies the catalogue window's icons. CatalogueIconOf looks the kind up in a table that pairs a
 * desktop theme icon name with a drawing function. It returns the theme's icon when the theme has
 * one. Otherwise it paints the drawing function onto a transparent square pixmap with
 * antialiasing. Each drawing function sets its own pen and brush on the painter it is handed.
 * DrawReport and DrawUpdate first draw the blank page of DrawPage and then put their marks over
 * it.
 */
#include "catalogue/catalogueicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every coordinate in the drawing functions is a pixel position inside this square.
constexpr int kSize = 32;

QPixmap Canvas() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawArtist(QPainter& p)
{
    p.setBrush(QColor(0x4a, 0x6f, 0xa5));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 3, 12, 12));
    // Qt measures angles in sixteenths of a degree, so 0 to 180*16 keeps the upper half of the
    // ellipse, which reaches from y 17 to y 30: the shoulders under the head.
    p.drawChord(QRectF(4, 17, 24, 26), 0, 180 * 16);
}

void DrawTrack(QPainter& p)
{
    const QColor ink(0x3a, 0x3a, 0x3a);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QRectF(6, 21, 9, 7));
    p.drawEllipse(QRectF(19, 18, 9, 7));
    p.setPen(QPen(ink, 2.5));
    p.drawLine(QPointF(14, 24), QPointF(14, 6));
    p.drawLine(QPointF(27, 21), QPointF(27, 3));
    p.setPen(QPen(ink, 4));
    // The wider stroke joins the tops of the two stems at x 14 and x 27 into one beam.
    p.drawLine(QPointF(14, 7), QPointF(27, 4));
}

void DrawDisc(QPainter& p)
{
    QRadialGradient shine(QPointF(12, 12), 18);
    shine.setColorAt(0, QColor(0xf4, 0xf4, 0xf8));
    shine.setColorAt(1, QColor(0xa8, 0xb4, 0xc8));
    p.setPen(QPen(QColor(0x70, 0x78, 0x88), 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(12, 12, 8, 8));
}

void DrawGroup(QPainter& p)
{
    p.setPen(QPen(QColor(0xb0, 0x80, 0x20), 1));
    p.setBrush(QColor(0xf0, 0xc0, 0x50));
    QPainterPath folder;
    folder.moveTo(3, 8);
    folder.lineTo(12, 8);
    folder.lineTo(15, 11);
    folder.lineTo(29, 11);
    folder.lineTo(29, 27);
    folder.lineTo(3, 27);
    folder.closeSubpath();
    p.drawPath(folder);
}

void DrawPage(QPainter& p)
{
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 19, 27));
}

void DrawReport(QPainter& p)
{
    DrawPage(p);
    p.setPen(QPen(QColor(0x4a, 0x6f, 0xa5), 2));
    // The lines run at y = 8, 12, 16, 20 and 24. Where y % 8 is 0 (rows 8, 16 and 24) the line
    // runs to x 22; rows 12 and 20 stop at x 18, which gives alternating long and short lines.
    for (int y = 8; y <= 24; y += 4)
        p.drawLine(QPointF(10, y), QPointF(y % 8 ? 18 : 22, y));
}

void DrawDelete(QPainter& p)
{
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void DrawInsert(QPainter& p)
{
    p.setPen(QPen(QColor(0x20, 0x90, 0x30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 6), QPointF(16, 26));
    p.drawLine(QPointF(6, 16), QPointF(26, 16));
}

void DrawUpdate(QPainter& p)
{
    DrawPage(p);
    p.setPen(QPen(QColor(0xd0, 0x90, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 24), QPointF(26, 8));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.drawLine(QPointF(9, 27), QPointF(12, 24));
}

} // namespace

QIcon CatalogueIconOf(CatalogueIcon kind)
{
    struct Picture {
        const char* themeName;
        void (*draw)(QPainter&);
    };
    static const Picture pictures[] = {
        {"avatar-default", DrawArtist},   {"audio-x-generic", DrawTrack}, {"media-optical", DrawDisc},
        {"folder", DrawGroup},            {"x-office-document", DrawReport}, {"edit-delete", DrawDelete},
        {"list-add", DrawInsert},         {"document-edit", DrawUpdate},
    };
    // The table is indexed by the enum's value, so its order must match CatalogueIcon's order, and
    // kind must be one of its eight enumerators.
    const Picture& picture = pictures[int(kind)];
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(picture.themeName));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.draw(painter);
    // Painting is ended before the pixmap is handed to QIcon, so the icon gets the finished
    // picture.
    painter.end();
    return QIcon(pixmap);
}
