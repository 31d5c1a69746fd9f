#include "BoxScript.h"
#include "Controls.h"
#include "DatabaseDamage.h"
#include "DeskLogin.h"
#include "ExitRecorder.h"
#include "FileModesBindRoot.h"
#include "PromptRecorder.h"
#include "RunningDesk.h"
#include "StoredCalls.h"
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "app/Desk.h"
#include "app/LoginLogic.h"
#include "app/LoginWindow.h"
#include "box/BoxControlProtocol.h"
#include "box/PcmWaveFile.h"
#include "box/SimulatedPhoneBox.h"
#include "calls/OrphanRecordingRecovery.h"
#include "core/SettingsFile.h"
#include "database/CallStorageCheck.h"
#include "frontpage/FrontPage.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "query/PlaybackScratch.h"
#include "support/DeskLogin.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Expected settings text, held as UTF-8 and turned into GBK before it is compared with file bytes.
// It has no ver line; the tests append the one they expect.
const char* const kDefaultContent =
    "[录音盒配置]\r\npmqh=是\r\nbfpz=36699\r\nwzpz=44\r\nbfpz1=3\r\nwzpz1=3\r\n"
    "ldpmqh=是\r\nsjpmqh=是\r\nyppmqh=3\r\nbcpmqh=否\r\npfpmqh=E:\\\r\n";

// A desk started and ended on the program directory, as a person's first start leaves it.
void startOnce()
{
    Desk first;
    logInAtOnce(first);
    first.startApplication();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultContentIsTheBuiltInBytes();
    void firstStartWritesDefaultsAndVersion();
    void firstStartMakesDatabaseAndTiles();
    void closedDeskLeavesItsConnectionUnused();
    void noDeviceStopsAfterTheTiles();
    void caption_data();
    void caption();
    void settingsCopiesAreReadOnce();
    void oversizedSettingsFileIsLeftAlone();
    void settingsFileOfAnyLineEndIsRead_data();
    void settingsFileOfAnyLineEndIsRead();
    void settingsFileWithoutSectionGetsTheDefaultsOnce_data();
    void settingsFileWithoutSectionGetsTheDefaultsOnce();
    void recordingBaseDir_data();
    void recordingBaseDir();
    void otherWorkingDirectoryStillUsesProgramDirectory();
    void reopenedLoginHidesTheMainWindowUntilALogin();
    void exitRoads_data();
    void exitRoads();
    void quitRoadsStoreTheCallInProgress_data();
    void quitRoadsStoreTheCallInProgress();
    void damagedCallTableIsToldAfterLogin();
    void damagedDatabaseIsToldAtLoginAndLeftAsItIs_data();
    void damagedDatabaseIsToldAtLoginAndLeftAsItIs();
    void recordingCutOffByACrashIsStored();
    void deskStartedReadOnlyStoresOnceTheFileIsWritable();
    void playbackFileOfAKilledDeskIsRemovedAtStart();
};

// Runs once before the other tests, so both settings are in place before any Desk exists. The
// process id in the socket name keeps two runs at the same time apart.
void TestStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the playback file goes to a test cache
    // Keep the desks of this test off the user's own box socket.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-startup-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestStartup::defaultContentIsTheBuiltInBytes()
{
    const QByteArray bytes = SettingsFile::defaultContent();
    // The nine Chinese characters take two bytes each in GBK, 18 in all, and the other 99
    // characters, line ends included, take one each: 117.
    QCOMPARE(bytes.size(), 117);
    QCOMPARE(bytes, Gbk::encode(QString::fromUtf8(kDefaultContent)));
}

// With no settings file at all, the defaults are written with ver=1.2 as the last line. The
// caption of this first start still shows V20151120, so stored version and caption differ here,
// unlike in caption().
void TestStartup::firstStartWritesDefaultsAndVersion()
{
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();

    const QByteArray expected = Gbk::encode(QString::fromUtf8(kDefaultContent) + "ver=1.2\r\n");
    QCOMPARE(readFileBytes(home.file("ovtq.ini")), expected);
    QCOMPARE(desk.startupSettings().installedVersion, QStringLiteral("1.2"));
    QCOMPARE(desk.mainWindow().windowTitle(), QStringLiteral("翎川语音通讯 V20151120"));
}

void TestStartup::firstStartMakesDatabaseAndTiles()
{
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();

    // Comparing the whole list also proves that no other prompt came up during a normal first
    // start.
    QCOMPARE(prompts.texts(), QStringList{"初始建表成功"});
    QVERIFY(QFile::exists(home.file("pkdrm.sj")));
    QSqlQuery tables(desk.database().connection());
    // Tables whose names start with sqlite_ are SQLite's own and are left out of the count.
    QVERIFY(
        tables.exec("select count(*) from sqlite_master where type = 'table' and name not like 'sqlite_%'"));
    QVERIFY(tables.next());
    QCOMPARE(tables.value(0).toInt(), 5);
    QVERIFY(desk.mainWindow().isVisible());
    // The simulated box offers one channel, so there is one tile, and the front page's count box
    // shows the same number.
    QCOMPARE(desk.channelTable().tileCount(), 1);
    QCOMPARE(control<QLineEdit>(desk.mainWindow().frontPage(), "编辑框_房间块总数")->text(),
             QStringLiteral("1"));
    QCOMPARE(desk.boxFacts().deviceSerial.isEmpty(), false);
    // The empty call log: header and totals.
    QCOMPARE(desk.callLog().grid().rows(), 2);
    QCOMPARE(desk.callLog().grid().text(1, 0), QStringLiteral("合  计"));
}

void TestStartup::closedDeskLeavesItsConnectionUnused()
{
    // The pages' parts keep copies of the connection (the unit tree does): they must be gone before the
    // desk closes it, or Qt drops a connection still in use.
    TempProgramDir home;
    PromptRecorder prompts;
    // Set before the desk exists, because the warning would come while the desk is destroyed at
    // the closing brace. By then the body has no line left that could check for it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QVERIFY(desk.database().isOpen());
}

// The box is unplugged before the start, so the desk finds no channel. The database has been
// created by then, which is why its message comes first, ahead of the two about the device.
void TestStartup::noDeviceStopsAfterTheTiles()
{
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.phoneBox().runCommand({"unplug"});
    desk.startApplication();

    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(prompts.texts(), (QStringList{"初始建表成功", "软件已启动！不能重复打开，谢谢！",
                                           "未连接到语音设备！请插入硬件后再试吧！！"}));
    // Neither tiles nor call log are filled: the grid has no rows at all, where an empty log on a
    // working desk has two.
    QCOMPARE(desk.channelTable().tileCount(), 0);
    QCOMPARE(desk.callLog().grid().rows(), 0); // left as designed

    // Every page change now only repeats the device message.
    prompts.clear();
    desk.mainWindow().showPage(MainWindow::QueryPage);
    QCOMPARE(prompts.texts(), QStringList{"未连接到语音设备！请插入硬件后再试吧！！"});
}

// The caption is the program name followed by the stored version, whatever its text: "x" gives
// "翎川语音通讯 x". Only an empty version is replaced, by V20151120, and the replacement is also written
// back to the file.
void TestStartup::caption_data()
{
    QTest::addColumn<QString>("storedVersion");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("versionAfter");

    QTest::newRow("empty ver") << ""
                               << "翎川语音通讯 V20151120"
                               << "V20151120";
    QTest::newRow("other ver") << "x"
                               << "翎川语音通讯 x"
                               << "x";
    QTest::newRow("after an update") << "1.3"
                                     << "翎川语音通讯 1.3"
                                     << "1.3";
}

void TestStartup::caption()
{
    QFETCH(QString, storedVersion);
    QFETCH(QString, caption);
    QFETCH(QString, versionAfter);

    TempProgramDir home;
    PromptRecorder prompts;
    IniFile ini(home.file("ovtq.ini"));
    // Writing the key creates the section before the start, so this is not a first start and
    // ver=1.2 is not written.
    QVERIFY(ini.write("录音盒配置", "ver", storedVersion));

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QCOMPARE(desk.mainWindow().windowTitle(), caption);
    // Read from the file again, so this checks what was stored, and the next line checks the
    // desk's own copy.
    QCOMPARE(ini.read("录音盒配置", "ver"), versionAfter);
    QCOMPARE(desk.startupSettings().installedVersion, versionAfter);
}

void TestStartup::settingsCopiesAreReadOnce()
{
    TempProgramDir home;
    PromptRecorder prompts;
    IniFile ini(home.file("ovtq.ini"));
    ini.write("录音盒配置", "ver", "1.2");
    ini.write("录音盒配置", "pmqh", "是 ");
    ini.write("录音盒配置", "ldpmqh", "否");
    ini.write("录音盒配置", "bcpmqh", "是");
    ini.write("录音盒配置", "yppmqh", "否");
    ini.write("录音盒配置", "pfpmqh", home.path() + "/");

    auto desk = std::make_unique<Desk>();
    logInAtOnce(*desk);
    desk->startApplication();
    const StartupSettings& s = desk->startupSettings();
    QVERIFY(!s.screenPickup); // a trailing blank counts as off
    QVERIFY(!s.incomingPopup);
    QVERIFY(!s.offHookDialPanel); // missing key reads empty
    QCOMPARE(s.recordingInDatabase, StartupSettings::RecordingInDatabase::Path);
    QCOMPARE(s.recordingBaseDir, home.path() + "/");

    // A change of the file reaches the copies only at the next start: neither a page change nor a
    // login from the menu reads them again.
    QVERIFY(ini.write("录音盒配置", "bcpmqh", "否"));
    QVERIFY(ini.write("录音盒配置", "pmqh", "是"));
    desk->mainWindow().showPage(MainWindow::QueryPage);
    desk->mainWindow().showPage(MainWindow::FrontPage);
    desk->mainWindow().findChild<QAction*>("修改用户名和密码")->trigger();
    QVERIFY(desk->mainWindow().isVisible());
    QCOMPARE(s.recordingInDatabase, StartupSettings::RecordingInDatabase::Path);
    QVERIFY(!s.screenPickup);

    desk.reset();
    Desk next;
    logInAtOnce(next);
    next.startApplication();
    QCOMPARE(next.startupSettings().recordingInDatabase, StartupSettings::RecordingInDatabase::Audio);
    QVERIFY(next.startupSettings().screenPickup);
}

void TestStartup::oversizedSettingsFileIsLeftAlone()
{
    // Far larger than any settings file the desk writes: start-up neither takes its values nor
    // rewrites it, and runs on as with empty settings.
    TempProgramDir home;
    PromptRecorder prompts;
    // The valid keys stand at the very front, so reading only the beginning of the file would
    // already find ver=1.3. The ';' turns the filler into one long comment line.
    QByteArray big =
        Gbk::encode(QStringLiteral("[录音盒配置]\r\nver=1.3\r\npfpmqh=%1/\r\n;").arg(home.path()));
    // Twice the limit in filler alone puts the file over MaxFileBytes, whatever the length of the
    // text before it.
    big.append(2 * IniFile::MaxFileBytes, 'x');
    QVERIFY(writeFileBytes(home.file("ovtq.ini"), big));

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QCOMPARE(readFileBytes(home.file("ovtq.ini")), big);
    // Empty, so neither the 1.3 from the file nor a default version was taken.
    QCOMPARE(desk.startupSettings().installedVersion, QString());
    QCOMPARE(desk.startupSettings().recordingBaseDir, QDir(home.path()).absolutePath() + "/");
    QVERIFY(desk.mainWindow().isVisible());
}

void TestStartup::settingsFileOfAnyLineEndIsRead_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("CR/LF") << "\r\n";
    QTest::newRow("LF") << "\n";
    QTest::newRow("lone CR") << "\r";
}

void TestStartup::settingsFileOfAnyLineEndIsRead()
{
    QFETCH(QString, lineEnd);
    TempProgramDir home;
    PromptRecorder prompts;
    const QByteArray before =
        Gbk::encode(QStringList{"[录音盒配置]", "ver=1.3", "bcpmqh=是", "ldpmqh=否", ""}.join(lineEnd));
    QVERIFY(writeFileBytes(home.file("ovtq.ini"), before));

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QCOMPARE(desk.mainWindow().windowTitle(), QStringLiteral("翎川语音通讯 1.3"));
    QCOMPARE(desk.startupSettings().recordingInDatabase, StartupSettings::RecordingInDatabase::Path);
    QVERIFY(!desk.startupSettings().incomingPopup);
    QCOMPARE(readFileBytes(home.file("ovtq.ini")), before);
}

void TestStartup::settingsFileWithoutSectionGetsTheDefaultsOnce_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("kept"); // what stays ahead of the added section
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    // The last line has no line end, so CR/LF is added before the new section starts. The lone CR
    // between the existing lines stays, and ver=9 does not count because it belongs to another
    // section.
    QTest::newRow("other section only") << Gbk::encode("[其他]\rver=9") << Gbk::encode("[其他]\rver=9\r\n");
}

void TestStartup::settingsFileWithoutSectionGetsTheDefaultsOnce()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, kept);
    TempProgramDir home;
    PromptRecorder prompts;
    QVERIFY(writeFileBytes(home.file("ovtq.ini"), before));
    const QByteArray after = kept + Gbk::encode(QString::fromUtf8(kDefaultContent) + "ver=V20151120\r\n");
    const auto toldOfDefaults = [&home](Desk& desk) {
        return desk.mainWindow().log().text().contains(home.file("ovtq.ini") + " 中没有[录音盒配置]");
    };
    {
        Desk desk;
        logInAtOnce(desk);
        desk.startApplication();
        QCOMPARE(readFileBytes(home.file("ovtq.ini")), after);
        QVERIFY(toldOfDefaults(desk));
        QCOMPARE(desk.startupSettings().recordingInDatabase, StartupSettings::RecordingInDatabase::Audio);
        QCOMPARE(desk.mainWindow().windowTitle(), QStringLiteral("翎川语音通讯 V20151120"));
    }
    Desk next;
    logInAtOnce(next);
    next.startApplication();
    QCOMPARE(readFileBytes(home.file("ovtq.ini")), after);
    QVERIFY(!toldOfDefaults(next));
}

// A setting counts only if it is the absolute path of an existing directory; it then gets a final
// slash if it has none. Anything else falls back to the program directory itself: "wave" gives
// "<home>/", not "<home>/wave/".
void TestStartup::recordingBaseDir_data()
{
    QTest::addColumn<QString>("setting");  // "<drive>" stands for an existing directory
    QTest::addColumn<QString>("expected"); // "<home>" the program directory, "<drive>" that directory

    QTest::newRow("empty") << ""
                           << "<home>/";
    QTest::newRow("the default file's Windows drive") << "E:\\"
                                                      << "<home>/";
    QTest::newRow("a disk that is not mounted") << "/media/没有这个盘/"
                                                << "<home>/";
    QTest::newRow("relative path") << "wave"
                                   << "<home>/";
    QTest::newRow("mounted drive") << "<drive>/"
                                   << "<drive>/";
    QTest::newRow("mounted drive without final slash") << "<drive>"
                                                       << "<drive>/";
}

void TestStartup::recordingBaseDir()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);

    TempProgramDir home;
    QTemporaryDir drive;
    PromptRecorder prompts;
    const QString homePath = QDir(home.path()).absolutePath();
    // The temporary path is known only now, so the data rows carry marks that are filled in here.
    setting.replace("<drive>", drive.path());
    expected.replace("<drive>", drive.path()).replace("<home>", homePath);
    IniFile ini(home.file("ovtq.ini"));
    ini.write("录音盒配置", "ver", "1.2");
    ini.write("录音盒配置", "pfpmqh", setting);

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QCOMPARE(desk.startupSettings().recordingBaseDir, expected);
}

void TestStartup::otherWorkingDirectoryStillUsesProgramDirectory()
{
    TempProgramDir home;
    QTemporaryDir elsewhere;
    PromptRecorder prompts;
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is changed before the desk is
    // built and put back for the tests that follow.
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    {
        // The block ends the desk while the other directory is still current, so files written on
        // closing are covered as well.
        Desk desk;
        logInAtOnce(desk);
        desk.startApplication();
    }
    QDir::setCurrent(previous);

    QVERIFY(QFile::exists(home.file("ovtq.ini")));
    QVERIFY(!QFile::exists(elsewhere.filePath("ovtq.ini")));
}

void TestStartup::reopenedLoginHidesTheMainWindowUntilALogin()
{
    TempProgramDir home;
    PromptRecorder prompts;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QVERIFY(desk.mainWindow().isVisible());

    bool hiddenWhileWaiting = false;
    // Takes the place of showing the dialog: it notes whether the main window is hidden, logs in
    // through the dialog's logic and returns the result as a finished dialog would. The cast holds
    // because the menu entry triggered below asks for the login and nothing else.
    desk.runModal = [&](QDialog& dialog) {
        hiddenWhileWaiting = !desk.mainWindow().isVisible();
        auto& login = static_cast<LoginWindow&>(dialog);
        login.logic().login();
        return login.result();
    };
    desk.mainWindow().findChild<QAction*>("修改用户名和密码")->trigger();
    QVERIFY(hiddenWhileWaiting);
    QVERIFY(desk.mainWindow().isVisible());
}

// The roads differ in two ways: whether an exit code is recorded, and whether the table ls is
// dropped. The tray menu exits with 0 but leaves ls in the database.
void TestStartup::exitRoads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QList<int>>("exitCodes"); // none: the message loop ends and main returns 0
    QTest::addColumn<bool>("scratchTableDropped");

    QTest::newRow("closing the main window") << "close" << QList<int>{} << true;
    QTest::newRow("contacts page 退出") << "按钮退出" << QList<int>{0} << true;
    QTest::newRow("tray menu 退出") << "退出" << QList<int>{0} << false;
}

void TestStartup::exitRoads()
{
    QFETCH(QString, road);
    QFETCH(QList<int>, exitCodes);
    QFETCH(bool, scratchTableDropped);

    TempProgramDir home;
    PromptRecorder prompts;
    ExitRecorder exits;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QSqlQuery scratch(desk.database().connection());
    // Made by hand so that there is something to drop; the desk finds the table by its name alone.
    QVERIFY(scratch.exec("create table ls(目录 VARCHAR)"));
    // The stored recording has the serial number, channel and call number of a real row, so that
    // load() below can find it by 2405010001.
    scratch.prepare(
        "insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values('SIM0001',1,'2405010001',?)");
    scratch.addBindValue(silentWav(1));
    QVERIFY(scratch.exec());
    // Releases the statement, so that it does not stand in the way when the desk uses the same
    // connection or drops the table.
    scratch.finish();
    // A recording selected for playback: its file goes with the desk on every road out.
    desk.recordingPlayback().load("2405010001", "2024-05-01 10:00:00");
    // Kept before leaving, and checked to exist, since the later check for its absence would mean
    // nothing if the file had never been there.
    const QString playbackFile = desk.recordingPlayback().scratchPath();
    QVERIFY(QFile::exists(playbackFile));

    // A name is tried as a button first and as a menu action second. 按钮退出 finds the button on the
    // contacts page; 退出 has no button and reaches the action.
    if (road == "close")
        desk.mainWindow().close();
    else if (auto* button = desk.mainWindow().findChild<QAbstractButton*>(road))
        button->click();
    else
        desk.mainWindow().findChild<QAction*>(road)->trigger();
    QCOMPARE(exits.codes, exitCodes);
    QVERIFY(!QFile::exists(playbackFile));

    {
        // A connection of its own reads the file, whatever state the desk has left its connection
        // in. The block destroys the query and the handle before removeDatabase is called.
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "exit-road-check");
        check.setDatabaseName(home.file("pkdrm.sj"));
        QVERIFY(check.open());
        QSqlQuery tables(check);
        QVERIFY(tables.exec("select count(*) from sqlite_master where name = 'ls'"));
        QVERIFY(tables.next());
        // Compares two truth values: a count of 0 must go with a dropped table, a count of 1 with
        // one that was kept.
        QCOMPARE(tables.value(0).toInt() == 0, scratchTableDropped);
    }
    QSqlDatabase::removeDatabase("exit-road-check");
}

void TestStartup::quitRoadsStoreTheCallInProgress_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the tray menu's 退出 itself

    QTest::newRow("tray menu 退出") << 0;
    QTest::newRow("SIGTERM, a logout or a shutdown") << SIGTERM;
    QTest::newRow("SIGINT, Ctrl+C in a terminal") << SIGINT;
    QTest::newRow("SIGHUP, its terminal gone") << SIGHUP;
}

void TestStartup::quitRoadsStoreTheCallInProgress()
{
    QFETCH(int, signalNumber);

    RunningDesk running;
    Desk& desk = running.desk;
    desk.quitOnTerminationSignals();
    const auto boxSocketAnswers = [] {
        QLocalSocket probe;
        probe.connectToServer(BoxControlProtocol::socketName());
        return probe.waitForConnected(1000);
    };
    QSqlQuery stored(desk.database().connection());
    stored.prepare(
        "insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values('SIM0001',1,'2405010001',?)");
    stored.addBindValue(silentWav(1));
    QVERIFY(stored.exec());
    desk.recordingPlayback().load("2405010001", "2024-05-01 10:00:00");
    const QString playbackFile = desk.recordingPlayback().scratchPath();
    QVERIFY(QFile::exists(playbackFile));
    QVERIFY(running.play({"ring", "13800138000"}));
    QVERIFY(running.play({"answer"}));
    QCOMPARE(desk.phoneBox().unfinishedRecordingCount(), 1);
    QVERIFY(boxSocketAnswers());

    if (signalNumber == 0) {
        desk.mainWindow().findChild<QAction*>("退出")->trigger();
    } else {
        // Sent to the process, as a logout or a shutdown sends it: any of its threads may take it.
        QCOMPARE(::kill(::getpid(), signalNumber), 0);
        QTRY_VERIFY(!running.exits.codes.isEmpty());
    }
    QCOMPARE(running.exits.codes, QList<int>{0});
    // The call is stored with its recording, as its end would have stored it, dated by the line's last
    // event.
    QVERIFY(stored.exec(
        "select c.对方号码, c.呼叫, c.时间 from 电话通道表 c join 电话录音表 r on r.关联编号 = c.关联编号"));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), QStringLiteral("13800138000"));
    QCOMPARE(stored.value(1).toString(), QStringLiteral("呼入"));
    QCOMPARE(stored.value(2).toString(), desk.callState().eventTimeText);
    QVERIFY(!stored.next());
    stored.finish();
    QCOMPARE(desk.phoneBox().unfinishedRecordingCount(), 0);
    QVERIFY(!boxSocketAnswers());
    QVERIFY(!QFile::exists(playbackFile));
}

void TestStartup::damagedCallTableIsToldAfterLogin()
{
    TempProgramDir home;
    PromptRecorder prompts;
    {
        Desk first;
        logInAtOnce(first);
        first.startApplication();
        for (int i = 1; i <= 300; ++i)
            QSqlQuery(first.database().connection())
                .exec(QStringLiteral("insert into 电话通道表(关联编号,对方号码) values('1511%1','%2')")
                          .arg(i, 6, 10, QLatin1Char('0'))
                          .arg(QString(40, u'8')));
    }
    QVERIFY(spoilCallTable(home.file("pkdrm.sj")));
    prompts.clear();

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QVERIFY(!prompts.texts().isEmpty());
    QVERIFY2(prompts.texts().first().startsWith(CallStorageCheck::kDamaged),
             qPrintable(prompts.texts().join('\n')));
    // Told once: the call log's own read of the damaged table says nothing more.
    const QStringList damaged = prompts.texts().filter(CallStorageCheck::kDamaged);
    QVERIFY2(damaged.size() == 1, qPrintable(prompts.texts().join('\n')));
    // The desk still starts.
    QVERIFY(desk.mainWindow().isVisible());
    QCOMPARE(desk.channelTable().tileCount(), 1);
}

void TestStartup::damagedDatabaseIsToldAtLoginAndLeftAsItIs_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes over the account page") << "page";
    QTest::newRow("file cut to half its length") << "cut";
    QTest::newRow("page size in the header broken") << "page size";
}

void TestStartup::damagedDatabaseIsToldAtLoginAndLeftAsItIs()
{
    QFETCH(QString, damage);
    TempProgramDir home;
    PromptRecorder prompts;
    startOnce();
    const QString path = home.file("pkdrm.sj");
    QVERIFY(damageDatabase(path, damage));
    const QByteArray damaged = readFileBytes(path);
    prompts.clear();
    {
        Desk desk;
        logInAtOnce(desk);
        desk.startApplication();
        QVERIFY(!prompts.texts().isEmpty());
        for (const QString& text : prompts.texts())
            QVERIFY2(text.startsWith(CallStorageCheck::kDamaged + "\n" + path), qPrintable(text));
        QVERIFY(!desk.mainWindow().isVisible());
    }
    QCOMPARE(readFileBytes(path), damaged);
}

void TestStartup::recordingCutOffByACrashIsStored()
{
    TempProgramDir home;
    PromptRecorder prompts;
    startOnce();
    // What the box had written of a call when the desk was killed: a WAVE file no row refers to.
    QDir(home.path()).mkpath("wave");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString path = home.file("wave/SIM0001 1号 " + today + "  08-30-00 来电 13800138000 1.wav");
    QVERIFY(
        writeFileBytes(path, PcmWaveFile::header(PcmWaveFile::Format{}, 64000) + QByteArray(64000, '\x03')));
    prompts.clear();

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QVERIFY2(prompts.requests.isEmpty(), qPrintable(prompts.texts().join('\n')));
    QVERIFY(desk.mainWindow().log().text().contains(OrphanRecordingRecovery::kLogLabel));
    QSqlQuery row(desk.database().connection());
    QVERIFY(row.exec("select 关联编号,对方号码,时长,时间 from 电话通道表"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QDate::currentDate().toString("yyMMdd") + "0001");
    QCOMPARE(row.value(1).toString(), QStringLiteral("13800138000"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("4"));
    QCOMPARE(row.value(3).toString(), today + " 08:30:04"); // when it ended, four seconds in
    // The call log shows it: header, the call, totals.
    QCOMPARE(desk.callLog().grid().rows(), 3);
}

void TestStartup::deskStartedReadOnlyStoresOnceTheFileIsWritable()
{
    TempProgramDir home;
    PromptRecorder prompts;
    startOnce();
    const QString path = home.file("pkdrm.sj");
    const FileModesBindRoot modesBind;
    const QFile::Permissions writable = QFile::permissions(path);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    prompts.clear();

    Desk desk;
    logInAtOnce(desk);
    qint64 nowMs = 0;
    desk.phoneBox().setClock([&nowMs] { return nowMs; });
    desk.phoneBox().setAudioOutputEnabled(false);
    desk.startApplication();
    QVERIFY2(prompts.texts().size() == 1 && prompts.texts().first().startsWith(CallStorageCheck::kReadOnly),
             qPrintable(prompts.texts().join('\n')));
    const auto storedNumbers = [&desk] {
        QStringList numbers;
        QSqlQuery rows(desk.database().connection());
        rows.exec("select c.对方号码, c.时长 from 电话通道表 c join 电话录音表 r on r.关联编号 = c.关联编号 "
                  "order by c.关联编号");
        while (rows.next())
            numbers.append(rows.value(0).toString() + '|' + rows.value(1).toString());
        return numbers;
    };

    // The call waits in wave/, as with any database that will not take its rows.
    prompts.clear();
    QVERIFY(playScript(desk.phoneBox(), nowMs, {"ring 13800000001", "answer", "+1000", "hangup"}));
    QVERIFY(storedNumbers().isEmpty());
    QCOMPARE(prompts.told.size(), 1);
    QVERIFY2(prompts.told.first().startsWith("电话通道表失败！。"), qPrintable(prompts.told.first()));

    // Writable again: the next call is stored, and the one that waited with it.
    QVERIFY(QFile::setPermissions(path, writable));
    prompts.clear();
    QVERIFY(playScript(desk.phoneBox(), nowMs, {"+1000", "ring 13800000002", "answer", "+2000", "hangup"}));
    QVERIFY2(prompts.requests.isEmpty(), qPrintable(prompts.texts().join('\n')));
    QCOMPARE(storedNumbers(), (QStringList{"13800000001|1", "13800000002|2"}));
    QVERIFY(desk.mainWindow().log().text().contains(OrphanRecordingRecovery::kLogLabel));
    // The call log, which followed the connection before it was opened again, shows both: header, the
    // two calls, totals.
    QCOMPARE(desk.callLog().grid().rows(), 4);
}

void TestStartup::playbackFileOfAKilledDeskIsRemovedAtStart()
{
    TempProgramDir home;
    PromptRecorder prompts;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(cache));
    // One left by a desk that was killed, and one that another desk of the user plays from now.
    const QString left = cache + "/playback-k1LLed.wav";
    QVERIFY(writeFileBytes(left, silentWav(1)));
    const std::unique_ptr<PlaybackScratch> playing = PlaybackScratch::create(cache, silentWav(2));
    QVERIFY(playing);

    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    QVERIFY(!QFile::exists(left));
    QCOMPARE(readFileBytes(playing->path()), silentWav(2));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
