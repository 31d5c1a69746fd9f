// Logging in to the desk on logs of 10 000 and 100 000 calls, and what it holds in memory. Each login runs
// in a process of its own (the figures of one log must not carry another's heap): from the accepted
// password (the login window shown) until the desk is idle, beside a plain read of the call log's statement
// through the SQLite C interface and through the sqlite3 client. The memory figure is the desk's resident
// memory right after login and after ten calls answered and stored on the simulated line.
#include "BenchFigures.h"
#include "CallLogDatabase.h"
#include "SqliteFloor.h"
#include "app/Desk.h"
#include "app/LoginLogic.h"
#include "app/LoginWindow.h"
#include "box/SimulatedPhoneBox.h"
#include "database/DatabaseCreator.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Logins = 5;
constexpr int StoredCalls = 10;
const QString Statement = QStringLiteral("select * from 电话通道表 order by 时间 desc, id desc");

// Every message is answered at once: nothing may wait for a person.
class Answering final : public Prompt
{
public:
    Answer ask(const Request&, QWidget*) override { return Answer::Ok; }
    void tellWithoutWaiting(const Request&, QWidget*) override {}
};

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// Until nothing is left to do: the events the box raised and what they set off.
void settle(const SimulatedPhoneBox& box)
{
    for (int pass = 0; pass < 1000 && box.hasPendingEvents(); ++pass)
        QCoreApplication::processEvents();
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
}

// The child: one login on the program directory, then the stored calls; prints its figures.
int loginOnce()
{
    Answering answering;
    Prompt::install(&answering);
    Desk desk;
    QElapsedTimer timer;
    // The login window is up, as a person sees it, before its password is taken.
    desk.runModal = [&timer](QDialog& dialog) {
        auto& login = static_cast<LoginWindow&>(dialog);
        login.show();
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents();
        timer.start();
        login.logic().login();
        return login.result();
    };
    desk.phoneBox().setAudioOutputEnabled(false);
    desk.startApplication();
    settle(desk.phoneBox());
    const double loginMs = double(timer.nsecsElapsed()) / 1e6;
    const double afterLogin = residentMb();

    std::vector<qint64> stored;
    for (int i = 0; i < StoredCalls; ++i) {
        SimulatedPhoneBox& box = desk.phoneBox();
        box.runCommand({QStringLiteral("ring"), QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'))});
        settle(box);
        box.runCommand({QStringLiteral("answer")});
        settle(box);
        timer.restart();
        box.runCommand({QStringLiteral("hangup")});
        settle(box);
        stored.push_back(timer.nsecsElapsed());
    }
    std::printf("%.1f %.1f %.1f %.2f\n", loginMs, afterLogin, residentMb(), medianMs(stored));
    desk.shutdownCleanup();
    return 0;
}

struct Figures
{
    double loginMs = 0;
    double floorMs = 0;
    double clientMs = -1; // no sqlite3 client
    double residentAfterLogin = 0;
    double residentAfterCalls = 0;
    double storedMs = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool measure(int calls, Figures& figures)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("pkdrm.sj"));
    qputenv("VOICEDESK_HOME", home.path().toUtf8());
    if (!DatabaseCreator::create(path))
        return false;
    std::vector<double> floors;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        if (!db.open() || !fillCallLog(db, calls))
            return false;
        sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
        for (int run = 0; run <= Logins; ++run)
            floors.push_back(double(sqliteFloor<FloorText::Utf8>(handle, Statement, {}).nsecs) / 1e6);
        floors.erase(floors.begin()); // the first warms the file's pages
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    std::vector<double> clients;
    std::vector<double> logins;
    std::vector<double> afterLogin;
    std::vector<double> afterCalls;
    std::vector<double> stored;
    for (int run = 0; run < Logins; ++run) {
        if (!client.isEmpty()) {
            QProcess read;
            read.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer timer;
            timer.start();
            read.start(client, {path, Statement});
            if (read.waitForFinished(60000) && read.exitCode() == 0)
                clients.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        QProcess desk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VOICEDESK_BOX_SOCKET"), home.filePath(QStringLiteral("box.sock")));
        desk.setProcessEnvironment(environment);
        desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--login")});
        if (!desk.waitForFinished(300000) || desk.exitCode() != 0) {
            std::fprintf(stderr, "%s", desk.readAllStandardError().constData());
            return false;
        }
        const QList<QByteArray> values = desk.readAllStandardOutput().trimmed().split(' ');
        if (values.size() != 4)
            return false;
        logins.push_back(values[0].toDouble());
        afterLogin.push_back(values[1].toDouble());
        afterCalls.push_back(values[2].toDouble());
        stored.push_back(values[3].toDouble());
        // The next login starts from the calls in the file before this one's, and no recording of its
        // calls is left for it to recover.
        QDir(home.filePath(QStringLiteral("wave"))).removeRecursively();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trim"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("delete from 电话通道表 where id > %1").arg(calls));
            QSqlQuery(db).exec(QStringLiteral("delete from 电话录音表"));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("trim"));
    }

    figures.loginMs = median(logins);
    figures.floorMs = median(floors);
    figures.clientMs = clients.empty() ? -1 : median(clients);
    figures.residentAfterLogin = median(afterLogin);
    figures.residentAfterCalls = median(afterCalls);
    figures.storedMs = median(stored);
    std::printf("calls: %d, logins: %d\n", calls, Logins);
    std::printf("login until idle:            median %.1f ms (min %.1f)\n", figures.loginMs,
                *std::min_element(logins.begin(), logins.end()));
    std::printf("sqlite3_step, UTF-8:         median %.1f ms\n", figures.floorMs);
    if (figures.clientMs >= 0)
        std::printf("sqlite3 client, same read:   median %.1f ms\n", figures.clientMs);
    std::printf("ratio login / sqlite3_step: %.2f\n", figures.loginMs / figures.floorMs);
    if (figures.clientMs > 0)
        std::printf("ratio login / sqlite3 client: %.2f\n", figures.loginMs / figures.clientMs);
    std::printf("resident memory after login: %.1f MB, after %d stored calls: %.1f MB (ratio %.2f)\n",
                figures.residentAfterLogin, StoredCalls, figures.residentAfterCalls,
                figures.residentAfterCalls / figures.residentAfterLogin);
    std::printf("a call stored through the desk (hang-up until idle): median %.1f ms\n\n", figures.storedMs);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--login")))
        return loginOnce();

    Figures small;
    Figures large;
    if (!measure(10000, small) || !measure(100000, large)) {
        std::fprintf(stderr, "a login failed\n");
        return 1;
    }
    std::printf("100 000 / 10 000 calls: login %.2f, memory after login %.2f, a stored call %.2f\n",
                large.loginMs / small.loginMs, large.residentAfterLogin / small.residentAfterLogin,
                large.storedMs / small.storedMs);
    return 0;
}
