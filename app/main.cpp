#include "app/windowmakers.h"
#include "platform/forms/handlers.h"
#include "shell/mainscreen.h"

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Songvault"));
    QApplication::setOrganizationName(QStringLiteral("Songvault"));
    RegisterWindowMakers();
    MainScreen main;
    if (!main.Form_Load())
        return 0; // no catalogue file: the program cannot start without it
    return app.exec();
}
