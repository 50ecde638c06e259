#pragma once

#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"

#include <QList>
#include <QStringList>
#include <deque>

// Records every message box and answers from a script; an unscripted question gets the box's
// first button.
class MessageRecorder : public dialogs::MessageService {
public:
    dialogs::Answer Show(const dialogs::Message& message) override;

    QList<dialogs::Message> shown;
    std::deque<dialogs::Answer> answers;
};

// Answers file and folder dialogs from a script; an unscripted dialog is cancelled.
class FileDialogScript : public dialogs::FileDialogService {
public:
    QString OpenFile(const QString&, const QString&, const QString&) override { return next(); }
    QStringList OpenFiles(const QString&, const QString&, const QString&) override;
    QString SaveFile(const QString&, const QString&, const QString&) override { return next(); }
    QString ChooseFolder(const QString&, const QString&) override { return next(); }

    std::deque<QString> answers;
    int asked = 0;

private:
    QString next();
};

void InstallTestDialogs();
// The doubles installed for this test executable; tests clear them in their set-up.
MessageRecorder& Messages();
FileDialogScript& FileDialogAnswers();
// The program's own file dialogs, which the doubles replaced, for the tests of the dialogs themselves.
dialogs::FileDialogService& ProgramFileDialogs();
