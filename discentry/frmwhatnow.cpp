/*
 * Asks what to do with an incomplete CDDB disc: edit it (optEditCDDB, preselected) or go on with
 * optInsertWithDummies. OK turns the checked option into Action "2" or "1"; Cancel and the close
 * box give "0". Every path closes the dialog as accepted. The constructor sets the captions at
 * once through Form_Load.
 */
#include "discentry/frmwhatnow.h"

#include "platform/dialogs/messageservice.h"
#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmWhatNow::frmWhatNow(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmWhatNow"));
    setWindowTitle(dialogs::ApplicationTitle());
    lblWhatNowMsg = new QLabel(this);
    lblWhatNowMsg->setWordWrap(true);
    optEditCDDB = new QRadioButton(this);
    optInsertWithDummies = new QRadioButton(this);
    OKButton = new QPushButton(this);
    CancelButton = new QPushButton(this);
    OKButton->setDefault(true);
    CancelButton->setAutoDefault(false);
    optEditCDDB->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWhatNowMsg);
    layout->addSpacing(6);
    layout->addWidget(optEditCDDB);
    layout->addWidget(optInsertWithDummies);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblWhatNowMsg->setFixedWidth(360);

    connect(optEditCDDB, &QRadioButton::clicked, this, &frmWhatNow::optEditCDDB_Click);
    connect(optInsertWithDummies, &QRadioButton::clicked, this, &frmWhatNow::optInsertWithDummies_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmWhatNow::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmWhatNow::CancelButton_Click);
    Form_Load();
}

void frmWhatNow::Form_Load()
{
    lblWhatNowMsg->setText(dialogs::DisplayText(UIText("lblWhatNowMsg")));
    optEditCDDB->setText(UIText("optEditCDDBCaption"));
    optInsertWithDummies->setText(UIText("optInsertWithDummiesCaption"));
    OKButton->setText(UIText("WhatNowOK"));
    CancelButton->setText(UIText("WhatNowCancel"));
}

void frmWhatNow::optEditCDDB_Click()
{
    // Each handler checks its own option and clears the other, so exactly one stays checked.
    optEditCDDB->setChecked(true);
    optInsertWithDummies->setChecked(false);
}

void frmWhatNow::optInsertWithDummies_Click()
{
    optInsertWithDummies->setChecked(true);
    optEditCDDB->setChecked(false);
}

void frmWhatNow::OKButton_Click()
{
    // "0" comes only when neither option is checked.
    Action = optEditCDDB->isChecked() ? QStringLiteral("2")
             : optInsertWithDummies->isChecked() ? QStringLiteral("1")
                                                 : QStringLiteral("0");
    unload();
}

void frmWhatNow::CancelButton_Click()
{
    Action = QStringLiteral("0");
    unload();
}

void frmWhatNow::unload()
{
    unloading_ = true;
    // The caller reads Action, so the result code is Accepted either way.
    done(QDialog::Accepted);
}

void frmWhatNow::reject()
{
    // Once unload has run, reject goes to QDialog and leaves Action as it was set; before that,
    // the close box answers like Cancel with "0".
    if (unloading_)
        QDialog::reject();
    else
        CancelButton_Click();
}

void frmWhatNow::keyPressEvent(QKeyEvent* event)
{
    // Esc is not bound to a button of this dialog.
    if (event->key() == Qt::Key_Escape) {
        // Swallowing Esc keeps QDialog from calling reject, so Esc leaves the dialog open.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
