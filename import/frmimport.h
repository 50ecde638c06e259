#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
namespace rowscope {
class RowscopeCTL;
}

// The review window: every row the reading made, with the ids it will get; nothing is written
// until StartDBImport.
class frmImport : public QWidget {
    Q_OBJECT

public:
    explicit frmImport(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void StartDBImport_Click();

    rowscope::RowscopeCTL* ImportListView;
    QLabel* lbltext;
    QPushButton* StartDBImport;

    QSize sizeHint() const override; // the design size: the controls are placed by Form_Resize

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool shown_ = false;
    bool unloaded_ = false;
    // Per column the width (twips) that shows its caption and, for the number columns, every value
    // whole; measured once the rows are in, since they stay while the window lives.
    std::vector<double> leastWidths_;
};
