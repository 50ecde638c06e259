#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace rowscope {

// The component's about box, shown modally by RowscopeCTL::ShowAbout.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* Label2;
    QPushButton* cmdOK;

private:
    void cmdOK_Click();
};

// The component's small icon: a list of rows under a header, 24 by 22 pixels.
QPixmap ComponentIcon();

} // namespace rowscope
