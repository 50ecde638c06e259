/*
 * Shows a message through the real box service while a 10 ms timer looks for the visible modal
 * box, stops itself and hands that box to the answer; the replaced service goes back in
 * afterwards.
 */
#include "tests/looks/realmessagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void AnswerRealMessageBox(const QString& text, dialogs::Icon icon, dialogs::Buttons buttons, const QString& title,
                          const std::function<void(QMessageBox&)>& answer)
{
    auto recorder = dialogs::InstallMessageService(dialogs::NewMessageBoxService());
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before answering, so the answer runs only once even if the box is still up on
        // the next tick.
        poll.stop();
        answer(*box);
    });
    poll.start();
    dialogs::MsgBox(text, icon, buttons, title);
    dialogs::InstallMessageService(std::move(recorder));
}
