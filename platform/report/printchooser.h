#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace report {

struct PrintChooserTexts {
    QString title;
    QString printer;
    QString noPrinter; // said in place of the list when the system has no printer
    QString allPages;
    QString pagesFrom;
    QString pagesTo;
    QString copies;
    QString print;
    QString cancel;
    QString pagesBackwards; // said at Print when the first page typed comes after the last; %1 and %2
    QString pageOutside;    // said at Print when a box shows no page of the report; %1 is the last page
    QString copiesOutside;  // said at Print when the copies box shows no count it takes; %1 is the most
};

// What the user chose: the printer by its name, the pages (0 and 0 for all of them), the copies.
struct PrintChoice {
    QString printer;
    int from = 0;
    int to = 0;
    int copies = 1;
};

// Makes `printer` print on the chosen printer, the chosen pages and copies.
void ApplyPrintChoice(const PrintChoice& choice, QPrinter& printer);

// The report's choice of printer, pages and copies, on the system's list of printers alone. Qt's
// print dialog lists files too, whatever its options say: its box for a file name completes over
// the home folder and reads the files it lists, where the open catalogue's files may lie.
class PrintChooser : public QDialog {
    Q_OBJECT

public:
    PrintChooser(int pageCount, const PrintChooserTexts& texts, QWidget* parent);
    PrintChoice Choice() const;

    // Print: a range that is not one (a box empty, 0, past the last page, or the first page after
    // the last), or copies empty, 0 or past the most, is said, and the chooser stays open with that
    // box selected to put it right.
    void accept() override;

private:
    int pageCount_;
    QString pagesBackwards_;
    QString pageOutside_;
    QString copiesOutside_;
    QComboBox* printers_;
    QLabel* noPrinter_;
    QRadioButton* allPages_;
    QRadioButton* somePages_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* copies_;
    QPushButton* print_;
};

} // namespace report
