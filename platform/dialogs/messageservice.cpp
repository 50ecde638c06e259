/*
 * Keeps the one installed message service, which is real Qt message boxes until something replaces
 * it. MsgBox packs its arguments into a Message and hands it to whatever Messages() returns, so a
 * service swapped in through InstallMessageService sees every box. The box service maps the icon
 * and button set onto QMessageBox, turns CR breaks into newlines, and maps the button pressed back
 * to an Answer.
 */
#include "platform/dialogs/messageservice.h"

#include "platform/dialogs/titlewidth.h"
#include "platform/forms/activation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace dialogs {
namespace {

class BoxMessageService : public MessageService {
public:
    Answer Show(const Message& m) override
    {
        QMessageBox box(forms::ActiveWindow());
        // An empty title falls back to ApplicationTitle; a given title has its CRs turned into
        // line breaks too.
        box.setWindowTitle(m.title.isEmpty() ? ApplicationTitle() : DisplayText(m.title));
        box.setText(DisplayText(m.text));
        switch (m.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        // The buttons in the order defaultButton counts them, each paired with the answer it
        // gives.
        struct B { QMessageBox::StandardButton button; Answer answer; };
        std::vector<B> buttons;
        switch (m.buttons) {
        case Buttons::OK: buttons = {{QMessageBox::Ok, Answer::OK}}; break;
        case Buttons::OKCancel: buttons = {{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        case Buttons::YesNo: buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
        case Buttons::YesNoCancel:
            buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::RetryCancel: buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        case Buttons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
            break;
        }
        QMessageBox::StandardButtons all;
        for (const B& b : buttons)
            all |= b.button;
        box.setStandardButtons(all);
        // A default out of range goes to the nearest button: with YesNo, 5 becomes 1 (No) and -1
        // becomes 0 (Yes).
        const int def = std::clamp(m.defaultButton, 0, int(buttons.size()) - 1);
        box.setDefaultButton(buttons[def].button);
        // Qt allows a box of a short text only a little more than its title: the window manager's
        // icon and buttons would cut the title.
        KeepTitleWhole(box);
        const int clicked = box.exec();
        for (const B& b : buttons)
            if (b.button == clicked)
                return b.answer;
        // Closing the box with Esc or the title bar answers like its cancel-type button.
        for (const B& b : buttons)
            if (b.answer == Answer::Cancel || b.answer == Answer::No)
                return b.answer;
        // A box with neither Cancel nor No answers with its first button when closed: OK for OK,
        // Abort for AbortRetryIgnore.
        return buttons.front().answer;
    }
};

std::unique_ptr<MessageService>& installed()
{
    static std::unique_ptr<MessageService> service = NewMessageBoxService();
    return service;
}

} // namespace

std::unique_ptr<MessageService> NewMessageBoxService() { return std::make_unique<BoxMessageService>(); }

MessageService& Messages() { return *installed(); }

std::unique_ptr<MessageService> InstallMessageService(std::unique_ptr<MessageService> service)
{
    // The swap leaves the new service installed and the old one in the argument, which goes back
    // to the caller.
    std::swap(installed(), service);
    return service;
}

QString ApplicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    // With no application name set, the title is the fixed program name.
    return name.isEmpty() ? QStringLiteral("Songvault") : name;
}

Answer MsgBox(const QString& text, Icon icon, Buttons buttons, const QString& title, int defaultButton)
{
    return Messages().Show(Message{text, title, icon, buttons, defaultButton});
}

QString DisplayText(const QString& text)
{
    QString shown = text;
    // CRLF is replaced first so that a CR-LF pair gives one break, not two: "a\r\nb" becomes
    // "a\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace dialogs
