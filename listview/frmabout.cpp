/*
 * Builds the component's about dialog in code and paints its icon at runtime. The constructor
 * creates the icon, the bold title, the wrapped description and an OK button. It lays the texts
 * out beside the icon with the button at the bottom right, and fixes the width at 360 pixels. OK
 * accepts the dialog.
 */
#include "listview/frmabout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rowscope {

QPixmap ComponentIcon()
{
    // The icon is a transparent 24 by 22 pixmap holding a framed white box, a grey header strip, a
    // divider at x = 9, and three rows of two bars, at y = 9, 13 and 17.
    QPixmap icon(24, 22);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QColor(0, 0, 128));
    painter.setBrush(Qt::white);
    // With a one-pixel pen, drawRect covers one pixel more than its size, here pixels 1 to 22
    // across and 1 to 20 down, still inside the pixmap.
    painter.drawRect(1, 1, 21, 19);
    painter.fillRect(2, 2, 20, 4, QColor(192, 192, 192));
    painter.drawLine(9, 2, 9, 19);
    for (int y = 9; y <= 17; y += 4) {
        painter.fillRect(3, y, 5, 2, QColor(0, 0, 128));
        painter.fillRect(11, y, 9, 2, QColor(0, 128, 128));
    }
    return icon;
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quarvel Rowscope"));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(ComponentIcon());
    picIcon->setAlignment(Qt::AlignTop);

    lblTitle = new QLabel(QStringLiteral("Quarvel Rowscope Control 1.2"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Sans Serif"));
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    Label2 = new QLabel(QStringLiteral("Met behulp van deze component kunnen gegevens uit een datasource worden "
                                       "getoond in een Listview."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK also answers Enter, which closes the dialog through cmdOK_Click.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(Label2);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addSpacing(8);
    // Stretch 1 gives the texts all the width the icon leaves, so the wrapped description fills
    // the fixed 360 pixels.
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedWidth(360);
}

void frmAbout::cmdOK_Click() { accept(); }

} // namespace rowscope
