#include "app/Desk.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voicedesk"));
    QApplication::setQuitOnLastWindowClosed(true);

    Desk desk;
    desk.startApplication();
    app.exec();
    return 0;
}
