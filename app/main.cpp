#include "app/windowmakers.h"
#include "shell/mainscreen.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Songvault"));
    QApplication::setOrganizationName(QStringLiteral("Songvault"));
    RegisterWindowMakers();
    MainScreen main;
    if (!main.Form_Load())
        return 0; // no catalogue file: the program cannot start without it
    return app.exec();
}
