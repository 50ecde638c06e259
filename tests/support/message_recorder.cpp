/*
 * Provides the test doubles for the program's message and file-dialog services. InstallTestDialogs
 * builds one double of each and keeps plain pointers to them, and it also keeps the program's own
 * file-dialog service that it replaced. Messages, FileDialogAnswers and ProgramFileDialogs
 * dereference those pointers, so they are only usable after InstallTestDialogs has run.
 */
#include "tests/support/message_recorder.h"

namespace {
MessageRecorder* gMessages = nullptr;
FileDialogScript* gFiles = nullptr;
// Holds the service that InstallFileDialogService hands back when the script is installed, kept
// alive here for ProgramFileDialogs.
std::unique_ptr<dialogs::FileDialogService> gProgramFiles;
} // namespace

dialogs::Answer MessageRecorder::Show(const dialogs::Message& message)
{
    shown << message;
    // Scripted answers are used in order, one per box, whatever buttons the box has.
    if (!answers.empty()) {
        const dialogs::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // An unscripted box gets its first button: RetryCancel gives Retry and AbortRetryIgnore gives
    // Abort.
    switch (message.buttons) {
    case dialogs::Buttons::OK:
    case dialogs::Buttons::OKCancel: return dialogs::Answer::OK;
    case dialogs::Buttons::YesNo:
    case dialogs::Buttons::YesNoCancel: return dialogs::Answer::Yes;
    case dialogs::Buttons::RetryCancel: return dialogs::Answer::Retry;
    case dialogs::Buttons::AbortRetryIgnore: return dialogs::Answer::Abort;
    }
    return dialogs::Answer::OK;
}

QStringList FileDialogScript::OpenFiles(const QString&, const QString&, const QString&)
{
    const QString answer = next();
    // Several files come as one answer joined by line breaks, so "a.mp3\nb.mp3" gives two paths;
    // an empty answer gives an empty list, since splitting an empty string would give one empty
    // path.
    return answer.isEmpty() ? QStringList() : answer.split(u'\n');
}

QString FileDialogScript::next()
{
    // Counted even when no answer is left, so a test can see that an unscripted dialog was shown.
    ++asked;
    if (answers.empty())
        return {};
    const QString a = answers.front();
    answers.pop_front();
    return a;
}

void InstallTestDialogs()
{
    auto messages = std::make_unique<MessageRecorder>();
    // The pointer is taken before ownership moves into the service.
    gMessages = messages.get();
    dialogs::InstallMessageService(std::move(messages));
    auto files = std::make_unique<FileDialogScript>();
    gFiles = files.get();
    gProgramFiles = dialogs::InstallFileDialogService(std::move(files));
}

MessageRecorder& Messages() { return *gMessages; }
FileDialogScript& FileDialogAnswers() { return *gFiles; }
dialogs::FileDialogService& ProgramFileDialogs() { return *gProgramFiles; }
