/*
 * This is the first step of a text import: the user picks a file, what it holds and how it is laid
 * out. The constructor builds the picture, the instruction, a group with the file row and two
 * check-box pairs, and the buttons; Form_Load disables import and sets every text. Browse stores
 * the full path in ImportFileName and shows a shortened form, and any text in the box enables
 * Import. Import sets exactly one of the four layout flags from the two pairs, closes the wizard
 * and opens the reading window. Cancel and close re-enable import.
 */
#include "import/frmimportwizard.h"

#include "import/frmimportbusy.h"
#include "import/importstate.h"
#include "import/importwindows.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

QString ShortFileName(const QString& path)
{
    // A path of 20 characters or fewer is shown whole.
    if (path.size() <= 20)
        return path;
    // A 30-character path becomes 3 + 7 + 18 = 28 characters.
    return path.left(3) + QStringLiteral(".......") + path.right(18);
}

frmImportWizard::frmImportWizard(QWidget* parent) : QWidget(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmImportWizard"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblInstruction = new QLabel(this);
    lblInstruction->setWordWrap(true);
    WizPict = new QLabel(this);
    // The theme's import icon is used when the theme has one, otherwise a standard style icon.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("document-import"),
                                        style()->standardIcon(QStyle::SP_FileDialogContentsView));
    WizPict->setPixmap(icon.pixmap(64, 64));
    WizPict->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    frmImpFileData = new QGroupBox(this);
    lblLocName = new QLabel(frmImpFileData);
    txtFileName = new QLineEdit(frmImpFileData);
    // Only Browse puts text into the box.
    txtFileName->setReadOnly(true);
    cmdBrowse = new QPushButton(frmImpFileData);
    lblImpType = new QLabel(frmImpFileData);
    Verzamel = new QCheckBox(frmImpFileData);
    Enkel = new QCheckBox(frmImpFileData);
    lblImpFileFormat = new QLabel(frmImpFileData);
    Genest = new QCheckBox(frmImpFileData);
    Plat = new QCheckBox(frmImpFileData);
    cmdImport = new QPushButton(this);
    cmdCancel = new QPushButton(this);
    // One box of each pair starts ticked, so a layout is always chosen; Import waits for a file.
    Verzamel->setChecked(true);
    Genest->setChecked(true);
    cmdImport->setEnabled(false);

    auto* grid = new QGridLayout(frmImpFileData);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFileName, 1);
    fileRow->addWidget(cmdBrowse);
    grid->addWidget(lblLocName, 0, 0);
    grid->addLayout(fileRow, 0, 1, 1, 2);
    grid->addWidget(lblImpType, 1, 0);
    grid->addWidget(Verzamel, 1, 1);
    grid->addWidget(Enkel, 1, 2);
    grid->addWidget(lblImpFileFormat, 2, 0);
    grid->addWidget(Genest, 2, 1);
    grid->addWidget(Plat, 2, 2);
    // The check boxes' column takes the spare width.
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(lblInstruction);
    right->addWidget(frmImpFileData);
    right->addStretch();
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(WizPict);
    outer->addLayout(right, 1);
    // The initial size is 8040 by 4290 twips; the layouts place the controls within it.
    resize(forms::TwipsToPixels(8040), forms::TwipsToPixels(4290));

    connect(Verzamel, &QCheckBox::clicked, this, &frmImportWizard::Verzamel_Click);
    connect(Enkel, &QCheckBox::clicked, this, &frmImportWizard::Enkel_Click);
    connect(Genest, &QCheckBox::clicked, this, &frmImportWizard::Genest_Click);
    connect(Plat, &QCheckBox::clicked, this, &frmImportWizard::Plat_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmImportWizard::cmdBrowse_Click);
    connect(txtFileName, &QLineEdit::textChanged, this, &frmImportWizard::txtFileName_Change);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportWizard::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportWizard::cmdCancel_Click);
    // Enter imports (the default button), Esc cancels.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            // The shortcut clicks only an enabled button, so Enter cannot start an import before a
            // file is chosen.
            if (cmdImport->isEnabled())
                cmdImport->click();
        });
    // Esc takes the same path as the Cancel button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdCancel, &QPushButton::click);

    Form_Load();
}

void frmImportWizard::Form_Load()
{
    // Import stays disabled while the wizard is open.
    SetImportEnabled(false);
    setWindowTitle(UIText("frmImportWizardCaption"));
    lblInstruction->setText(dialogs::DisplayText(UIText("lblInstruction")));
    frmImpFileData->setTitle(UIText("frmImpFileDataCaption"));
    lblLocName->setText(UIText("lblLocNameCaption"));
    lblImpType->setText(UIText("lblImpTypeCaption"));
    lblImpFileFormat->setText(UIText("lblImpFileFormat"));
    cmdBrowse->setText(UIText("cmdBrowseCaption"));
    cmdCancel->setText(UIText("cmdImpCancelCaption"));
    cmdImport->setText(UIText("cmdImportNowCaption"));
    Verzamel->setText(UIText("optVerzamelCaption"));
    Enkel->setText(UIText("optEnkelCaption"));
    Genest->setText(UIText("optGenestCaption"));
    Plat->setText(UIText("optPlatCaption"));
}

void frmImportWizard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At the top of the main window's area, 0.42 of its width from the left.
    if (placed_)
        return;
    // The window is placed only on its first show, so a later re-show keeps any position the user
    // chose.
    placed_ = true;
    QWidget* frame = forms::PlaceableFrame(this);
    if (MainScreen* main = TheMainScreen(); main && frame)
        frame->move(int(0.42 * main->frameGeometry().width()), 0);
}

// Each pair keeps exactly one box ticked: a click on either box switches the pair's choice.
void frmImportWizard::Verzamel_Click() { Enkel->setChecked(!Verzamel->isChecked()); }
void frmImportWizard::Enkel_Click() { Verzamel->setChecked(!Enkel->isChecked()); }
void frmImportWizard::Genest_Click() { Plat->setChecked(!Genest->isChecked()); }
void frmImportWizard::Plat_Click() { Genest->setChecked(!Plat->isChecked()); }

void frmImportWizard::cmdBrowse_Click()
{
    // Every file is listed, also one without an extension.
    const QString name = dialogs::FileDialogs().OpenFile(QStringLiteral("Importeren bestand"), QString(),
                                                         QStringLiteral("Alle bestanden (*.* *)"));
    // A cancelled dialog keeps the earlier choice and text.
    if (name.isEmpty())
        return;
    // The full path is stored for the read, while the box shows only the short form.
    ImportFileName = name;
    txtFileName->setText(ShortFileName(name));
}

// Any text, even a short one, enables Import; an empty box disables it.
void frmImportWizard::txtFileName_Change() { cmdImport->setEnabled(!txtFileName->text().isEmpty()); }

void frmImportWizard::cmdImport_Click()
{
    // All four flags are cleared first, so only one stays set. For example, Enkel with Plat sets
    // ImportEnkelPlat.
    ImportVerzamelGenest = ImportVerzamelPlat = ImportEnkelGenest = ImportEnkelPlat = false;
    if (Verzamel->isChecked())
        (Genest->isChecked() ? ImportVerzamelGenest : ImportVerzamelPlat) = true;
    else
        (Genest->isChecked() ? ImportEnkelGenest : ImportEnkelPlat) = true;
    CloseImportWindow(this);
    // Pending events only: the wizard is deleted once this handler has returned.
    forms::DoEvents();
    // The reading window disables import again in its Form_Load.
    frmImportBusy::Open();
}

void frmImportWizard::cmdCancel_Click()
{
    // Import is re-enabled here directly as well as through Form_Unload.
    CloseImportWindow(this);
    SetImportEnabled(true);
}

void frmImportWizard::closeEvent(QCloseEvent* event)
{
    // The close is always accepted; Form_Unload acts only once.
    Form_Unload();
    event->accept();
}

void frmImportWizard::Form_Unload()
{
    // Import is re-enabled only once, however often close is called.
    if (unloaded_)
        return;
    unloaded_ = true;
    SetImportEnabled(true);
}
