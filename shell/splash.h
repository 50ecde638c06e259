#pragma once

#include <QDialog>

class QLabel;

// The splash window at start-up, and the About box.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* lblVersion;

    static QString VersionText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
