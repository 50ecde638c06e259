/*
 * Builds the report's print dialog: a printer list taken from the system, all pages or a typed
 * page range, and a copies count. The dialog is constructed, then run; its accept checks the typed
 * boxes with ReadPageRange and ReadCopies and stays open on any fault. Choice reads the same boxes
 * through the same functions, so after an accepted run it gives the values that passed the check.
 * ApplyPrintChoice then hands that choice to a QPrinter.
 */
#include "platform/report/printchooser.h"

#include "platform/dialogs/messageservice.h"
#include "platform/dialogs/titlewidth.h"
#include "platform/report/printboxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace report {

namespace {

// Wide enough for a digit more than `most` has: one typed past it stays in sight.
void fitDigits(QLineEdit* box, int most)
{
    // The width of one zero more than `most` has digits, plus 12 pixels: for 12 pages, the width
    // of "000" plus 12.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString(QString::number(most).size() + 1, u'0')) + 12);
}

} // namespace

void ApplyPrintChoice(const PrintChoice& choice, QPrinter& printer)
{
    printer.setPrinterName(choice.printer);
    printer.setCopyCount(choice.copies);
    // Choice leaves `from` at 0 unless a range was chosen, so 0 here means all pages.
    if (choice.from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.from, choice.to);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        // Resets the range too, so no range set earlier on the same printer object stays behind.
        printer.setFromTo(0, 0);
    }
}

PrintChooser::PrintChooser(int pageCount, const PrintChooserTexts& texts, QWidget* parent)
    : QDialog(parent),
      pageCount_(std::max(pageCount, 1)),
      pagesBackwards_(texts.pagesBackwards),
      pageOutside_(texts.pageOutside),
      copiesOutside_(texts.copiesOutside)
{
    setWindowTitle(texts.title);
    auto* grid = new QGridLayout;

    printers_ = new QComboBox(this);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    printers_->addItems(names);
    // indexOf gives -1 when the default printer is not listed or there is none; max then picks the
    // first entry.
    printers_->setCurrentIndex(std::max(0, int(names.indexOf(QPrinterInfo::defaultPrinterName()))));
    // With no printer the list is disabled, the notice below it is shown, and Print is disabled
    // further down.
    printers_->setEnabled(!names.isEmpty());
    auto* printerLabel = new QLabel(texts.printer, this);
    printerLabel->setBuddy(printers_);
    grid->addWidget(printerLabel, 0, 0);
    grid->addWidget(printers_, 0, 1);
    noPrinter_ = new QLabel(dialogs::DisplayText(texts.noPrinter), this);
    noPrinter_->setVisible(names.isEmpty());
    grid->addWidget(noPrinter_, 1, 0, 1, 2);

    allPages_ = new QRadioButton(texts.allPages, this);
    allPages_->setChecked(true);
    somePages_ = new QRadioButton(texts.pagesFrom, this);
    // Plain boxes, the copies' too: a spin box refuses a keystroke past its maximum and puts its
    // previous value back on Enter or when it loses the focus, so it could print pages or copies it
    // no longer showed.
    from_ = new QLineEdit(QStringLiteral("1"), this);
    to_ = new QLineEdit(QString::number(pageCount_), this);
    for (QLineEdit* box : {from_, to_})
        fitDigits(box, pageCount_);
    auto* toLabel = new QLabel(texts.pagesTo, this);
    toLabel->setBuddy(to_);
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(toLabel);
    range->addWidget(to_);
    range->addStretch();
    grid->addWidget(allPages_, 2, 0, 1, 2);
    grid->addWidget(somePages_, 3, 0);
    grid->addLayout(range, 3, 1);
    auto enableRange = [this, toLabel] {
        for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(toLabel)})
            w->setEnabled(somePages_->isChecked());
    };
    connect(somePages_, &QRadioButton::toggled, this, enableRange);
    // Run once now so the range boxes start disabled, matching the checked "all pages" button.
    enableRange();
    // Neither box corrects the other: a correction would follow the first digit of "12", which is
    // 1. The range is judged at Print.

    copies_ = new QLineEdit(QStringLiteral("1"), this);
    fitDigits(copies_, kMaxCopies);
    auto* copiesLabel = new QLabel(texts.copies, this);
    copiesLabel->setBuddy(copies_);
    grid->addWidget(copiesLabel, 4, 0);
    grid->addWidget(copies_, 4, 1, Qt::AlignLeft);

    auto* buttons = new QDialogButtonBox(this);
    print_ = buttons->addButton(texts.print, QDialogButtonBox::AcceptRole);
    print_->setDefault(true);
    print_->setEnabled(!names.isEmpty());
    buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialogs::KeepTitleWhole(*this);
}

void PrintChooser::accept()
{
    // The message comes first; then the box gets the focus with its text selected, so typing
    // replaces it.
    auto sayAt = [](QLineEdit* box, const QString& message) {
        dialogs::MsgBox(message, dialogs::Icon::Exclamation);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    };
    // The boxes are put right in the order they are filled in, top to bottom.
    if (somePages_->isChecked()) {
        const TypedPageRange range = ReadPageRange(from_->text(), to_->text(), pageCount_);
        if (range.fault != TypedPageRange::Fault::None) {
            // Only ToOutside points at the second box; Backwards points at the first. With "5" to
            // "3" of 12 pages, the message gets 5 and 3 and the first box is selected.
            sayAt(range.fault == TypedPageRange::Fault::ToOutside ? to_ : from_,
                  range.fault == TypedPageRange::Fault::Backwards ? pagesBackwards_.arg(range.from).arg(range.to)
                                                                  : pageOutside_.arg(pageCount_));
            return;
        }
    }
    // The copies are checked whichever page choice is made, and only after the range passed.
    if (ReadCopies(copies_->text()) == 0) {
        sayAt(copies_, copiesOutside_.arg(kMaxCopies));
        return;
    }
    // Reached only when every box passed, so only a valid choice closes the dialog as accepted.
    QDialog::accept();
}

PrintChoice PrintChooser::Choice() const
{
    PrintChoice choice;
    choice.printer = printers_->currentText();
    if (somePages_->isChecked()) {
        // Reads the range again rather than keeping it from accept; the boxes cannot change while
        // the dialog is closed.
        const TypedPageRange range = ReadPageRange(from_->text(), to_->text(), pageCount_);
        choice.from = range.from;
        choice.to = range.to;
    }
    choice.copies = ReadCopies(copies_->text());
    return choice;
}

} // namespace report
