#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace dialogs {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;      // a lone CR is a line break
    QString title;     // empty: the application's title
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    // Default button when the box opens: 0 first, 1 second, 2 third.
    int defaultButton = 0;
};

// Every message box and question of the program goes through the installed service, so tests
// can see what was shown and script the answers.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer Show(const Message& message) = 0;
};

// The real message boxes (the service installed at start).
std::unique_ptr<MessageService> NewMessageBoxService();
// The installed service (the real boxes until a test installs its double).
MessageService& Messages();
// Installs a service and returns the one it replaces.
std::unique_ptr<MessageService> InstallMessageService(std::unique_ptr<MessageService> service);

// The application's title, shown on boxes without a title of their own.
QString ApplicationTitle();

// Shorthands.
Answer MsgBox(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::OK,
              const QString& title = {}, int defaultButton = 0);

// A lone CR (the program's line break) as a line break a Qt label shows.
QString DisplayText(const QString& text);

} // namespace dialogs
