#pragma once

#include "platform/dialogs/messageservice.h"

#include <functional>

class QMessageBox;

// Shows a message through the real message service and, once its box is up, hands the box to
// `answer`, which closes it.
void AnswerRealMessageBox(const QString& text, dialogs::Icon icon, dialogs::Buttons buttons, const QString& title,
                          const std::function<void(QMessageBox&)>& answer);
