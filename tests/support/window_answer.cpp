/*
 * Polls every 10 ms for a visible window of that name, using a heap timer that deletes itself once
 * it stops.
 */
#include "tests/support/window_answer.h"

#include "platform/forms/windowregistry.h"

#include <QTimer>
#include <QWidget>
#include <memory>

void AnswerWindow(const QString& name, std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    // The tick counter is shared, so copies of the lambda all count against one total.
    QObject::connect(timer, &QTimer::timeout, [timer, name, answer, ticks] {
        QWidget* window = forms::FindWindow(name);
        // 1000 ticks of 10 ms come to about ten seconds; after that the timer stops without
        // calling answer.
        const bool giveUp = ++*ticks > 1000;
        if (!giveUp && (!window || !window->isVisible()))
            return;
        timer->stop();
        // The timer is deleted later because this lambda runs inside its own timeout signal.
        timer->deleteLater();
        if (!giveUp)
            answer(window);
    });
    timer->start();
}
