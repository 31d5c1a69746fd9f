#include "app/Desk.h"
#include "platform/QtTranslation.h"
#include "widgets/MessageBoxPrompt.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voicedesk"));
    QApplication::setQuitOnLastWindowClosed(true);
    QtTranslation::installChinese(app);

    MessageBoxPrompt messageBoxes;
    Prompt::install(&messageBoxes);

    Desk desk;
    desk.quitOnTerminationSignals();
    desk.startApplication();
    app.exec();
    return 0;
}
