// voicedesk-box: plays calls on the line of the running desk's simulated telephone box.
//   voicedesk-box ring 13800138000 | answer | hangup | miss | offhook | dial 888 | unplug | plug | status
// Prints the desk's answer. Exit status: 0 done, 1 no desk or no answer, 2 refused by the box, 64 usage.
// Messages are in English: this is a developer's tool.

#include "box/BoxControlClient.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList words = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (words.isEmpty() || words.first() == QLatin1String("-h") || words.first() == QLatin1String("--help")) {
        err << "usage: voicedesk-box COMMAND [ARGUMENT]\n"
               "  ring [NUMBER]   an incoming call rings (again, without a number, while ringing)\n"
               "  answer          the handset is lifted on the ringing call\n"
               "  hangup          the call on the line ends\n"
               "  miss            the ringing caller gives up\n"
               "  offhook         the handset is lifted: dial tone\n"
               "  dial DIGITS     the handset dials and the far end answers\n"
               "  unplug, plug    the box is pulled out or put back\n"
               "  status          line state, open recordings and playbacks, the box's facts\n"
               "  sample PATH|none, callerid on|off, serial TEXT, channels N, module N, help\n"
               "The desk's socket: $VOICEDESK_BOX_SOCKET, else the per-user default.\n";
        return words.isEmpty() ? 64 : 0;
    }

    const BoxControlClient::Result result = BoxControlClient::send(words);
    switch (result.status) {
    case BoxControlClient::Status::Answered:
        out << result.text << '\n';
        return 0;
    case BoxControlClient::Status::Refused:
        err << result.text << '\n';
        return 2;
    case BoxControlClient::Status::NoDesk:
        err << "voicedesk-box: " << result.text << "; start the voice desk first\n";
        return 1;
    case BoxControlClient::Status::Failed:
        err << "voicedesk-box: " << result.text << '\n';
        return 1;
    }
    return 1;
}
