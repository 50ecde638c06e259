#pragma once

#include <QString>
#include <functional>

class QWidget;

// Answers the next modal window of that name once it shows (the caller's exec() then returns).
// Gives up after about ten seconds without such a window.
void AnswerWindow(const QString& name, std::function<void(QWidget*)> answer);
