/*
 * Takes the update road from the published version text to the started new program, against an
 * HTTP server on a loopback port, and checks what each stage leaves behind. Road sets up the
 * program directory, environment, settings, server answers and signing key; a test changes what it
 * needs and then calls check(), which runs the start-up check with the real update window. Tests
 * of stalls and size limits drive UpdateDownload themselves with smaller limits. Results are read
 * from recorded prompts and program starts, the server's request list, files and settings. The
 * last test lets a whole Desk do the same.
 */
#include "Controls.h"
#include "ExitRecorder.h"
#include "LoopbackHttpServer.h"
#include "OutsideText.h"
#include "ProgramStartRecorder.h"
#include "PromptRecorder.h"
#include "ReadBufferRecordingNetwork.h"
#include "TestFiles.h"
#include "TestSigningKey.h"

#include "app/Desk.h"
#include "app/LoginWindow.h"
#include "app/SettingsPage.h"
#include "app/UpdateCheck.h"
#include "app/UpdateDownload.h"
#include "app/UpdateInstaller.h"
#include "app/UpdateWindow.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "platform/Gbk.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The program goes by two names in turn. With kRunning running, an update is written to kOther and
// the setting wjm keeps the name kRunning, so that a later start-up under the new name can delete
// the old file.
const QString kRunning = QStringLiteral("翎川电话录音软件");
const QString kOther = QStringLiteral("翎川电话录音系统");
// The literal is split because a hex escape takes in every hex digit that follows, and the E of
// ELF would be one. With the 65536 filler bytes the file is 65540 bytes long, a size the caps and
// pieces below are worked out from.
const QByteArray kProgram = QByteArray("\x7f"
                                       "ELF",
                                       4) +
                            QByteArray(64 * 1024, 'p');

// A program directory beside its own start-at-login and applications folders, an update server on a
// loopback port and a throwaway release key.
struct Road
{
    // Builds the road that succeeds: an older version installed, a newer one published, and a
    // download with a matching signature. Tests alter single parts afterwards by publishing or
    // serving the same path again. The prog directory must exist before the settings and the
    // running program are written into it.
    Road()
    {
        QDir(root.path()).mkpath("prog");
        // Read before the first qputenv() so that the destructor can put the old values back, in
        // this same order.
        previous = {qgetenv("VOICEDESK_HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME")};
        qputenv("VOICEDESK_HOME", dir().toUtf8());
        qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        settings.writeDefaultContent();
        settings.write("ver", "V20151120");
        settings.write(SettingsKeys::updateServer, server.hostSetting());
        writeFileBytes(file(kRunning), "running program");
        publish("V20160101", server.url("/files/desk"));
        server.serve("/files/desk", LoopbackHttpServer::ok(kProgram));
        server.serve("/files/desk.sig", LoopbackHttpServer::ok(key.sign(kProgram)));
    }
    ~Road()
    {
        qputenv("VOICEDESK_HOME", previous.at(0));
        qputenv("XDG_CONFIG_HOME", previous.at(1));
        qputenv("XDG_DATA_HOME", previous.at(2));
    }

    void publish(const QString& version, const QString& address, const QString& date = "20160101")
    {
        // The version file is GBK text with three lines, where a - ends each value, as in
        // 最新版本：V20160101-.
        server.serve("/qndw.txt",
                     LoopbackHttpServer::ok(Gbk::encode("最新版本：" + version + "-\r\n更新时间：" + date +
                                                        "-\r\n下载地址：" + address + "-\r\n")));
    }

    QString dir() const { return root.path() + "/prog"; }
    QString file(const QString& name) const { return dir() + "/" + name; }
    // The download and anything written on its way there.
    QStringList downloadFiles() const
    {
        // The trailing * also catches files whose names only begin with the download's name, and
        // QDir::Hidden keeps dot files in the list.
        return QDir(dir()).entryList({UpdateInstaller::downloadName() + "*"}, QDir::Files | QDir::Hidden);
    }

    // Runs the check as start-up does; the update window runs its own loop until it closes, or is
    // closed once closeWhen says so.
    bool check(std::function<bool(QDialog&)> closeWhen = {})
    {
        // check() returns true when start-up may go on and false once a new version was offered,
        // whether or not it was installed. The closure runs the window modally: without closeWhen
        // the timer is not started, so the window has to close by itself or exec() does not
        // return.
        UpdateCheck check(network, settings, key.publicKeyPem(), kRunning, [closeWhen](QDialog& window) {
            QTimer poll;
            if (closeWhen) {
                // Capturing by reference holds because exec() keeps this frame alive while the
                // timer can fire.
                QObject::connect(&poll, &QTimer::timeout, &window, [&] {
                    if (closeWhen(window))
                        window.reject();
                });
                poll.start(20);
            }
            return window.exec();
        });
        return check.run(settings.read("ver"),
                         [this](const QString& installed, const QString& latest, const QString& date) {
                             page.showVersions(installed, latest, date);
                         });
    }

    QTemporaryDir root;
    QByteArrayList previous;
    SettingsFile settings{root.path() + "/prog/ovtq.ini"};
    LoopbackHttpServer server;
    TestSigningKey key;
    ReadBufferRecordingNetwork network;
    // The page whose labels show the versions, as on the desk.
    SettingsPage page;
    QLabel* installed() const { return control<QLabel>(page, "更新标签2"); }
    QLabel* latest() const { return control<QLabel>(page, "更新标签4"); }
    QLabel* date() const { return control<QLabel>(page, "更新标签5"); }
    PromptRecorder prompts;
    ProgramStartRecorder starts;
};

QString statusOf(QDialog& window)
{
    return window.findChild<QLabel*>("标签1")->text();
}

} // namespace

class TestUpdateRoad : public QObject
{
    Q_OBJECT

private slots:
    void sameVersionOffersNothing_data();
    void sameVersionOffersNothing();
    void publishedTextIsShownAsText_data();
    void publishedTextIsShownAsText();
    void noServerSetMakesNoRequest();
    void deadServerLetsStartUpGoOn();
    void signedNewVersionIsPutInPlaceAndStarted_data();
    void signedNewVersionIsPutInPlaceAndStarted();
    void anythingButAVerifiedDownloadIsRefused_data();
    void anythingButAVerifiedDownloadIsRefused();
    void noUsableAddressLeavesTheWindowToBeClosed_data();
    void noUsableAddressLeavesTheWindowToBeClosed();
    void stalledDownloadIsAbandoned();
    void downloadLongerThanTheStallTimeOutCompletesWhileBytesKeepComing();
    void downloadOverTheCapIsRefused_data();
    void downloadOverTheCapIsRefused();
    void tooLargeText_data();
    void tooLargeText();
    void percentText_data();
    void percentText();
    void deskEndsBeforeTheLoginAfterARefusedUpdate();
};

void TestUpdateRoad::sameVersionOffersNothing_data()
{
    QTest::addColumn<QString>("wjm");
    QTest::addColumn<QString>("victim"); // relative to the program directory
    QTest::addColumn<bool>("deleted");

    // wjm names a file to delete at start-up. Just one of these values may delete: the exact other
    // program name. The running program, a path, even one ending in the right name, another file
    // and an empty value leave the victim alone.
    QTest::newRow("previous program") << kOther << kOther << true;
    QTest::newRow("running program") << kRunning << kRunning << false;
    QTest::newRow("parent folder") << "../x"
                                   << "../x" << false;
    QTest::newRow("dot dot") << ".."
                             << "../x" << false;
    QTest::newRow("a path to the other name") << "sub/" + kOther << "sub/" + kOther << false;
    QTest::newRow("any other name") << "ovtq.ini"
                                    << "ovtq.ini" << false;
    QTest::newRow("empty") << "" << kOther << false;
}

void TestUpdateRoad::sameVersionOffersNothing()
{
    QFETCH(QString, wjm);
    QFETCH(QString, victim);
    Road road;
    // The blanks around the version must be trimmed before the comparison; untrimmed it would
    // differ from the installed one and an update would be offered.
    road.publish("  V20151120 ", road.server.url("/files/desk"));
    road.settings.write("wjm", wjm);
    QDir(road.dir()).mkpath("sub");
    const QString victimPath = road.dir() + "/" + victim;
    // Rows that name the running program or ovtq.ini find their file already there; writing over
    // ovtq.ini would destroy the settings under test.
    if (!QFile::exists(victimPath))
        QVERIFY(writeFileBytes(victimPath, "old"));

    QVERIFY(road.check());
    QCOMPARE(road.prompts.texts(), QStringList());
    QTEST(!QFile::exists(victimPath), "deleted");
    QVERIFY(QFile::exists(road.file(kRunning)));
    QCOMPARE(road.installed()->text(), QStringLiteral("V20151120"));
    QCOMPARE(road.latest()->text(), QStringLiteral("V20151120"));
    QCOMPARE(road.date()->text(), QStringLiteral("20160101"));
    QCOMPARE(road.server.requested(), QStringList{"/qndw.txt"});
}

void TestUpdateRoad::publishedTextIsShownAsText_data()
{
    OutsideText::addRows();
}

void TestUpdateRoad::publishedTextIsShownAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // QLabel detects rich text by default and would show this as a bold V20151120 without the
    // tags. Installed and published versions are equal, so all three labels are filled without an
    // offer.
    const QString version = QStringLiteral("<b>V20151120</b>");
    Road road;
    road.settings.write("ver", version);
    road.publish(version, road.server.url("/files/desk"), text);
    QVERIFY(road.check());
    QCOMPARE(road.prompts.texts(), QStringList()); // the same version: nothing offered
    OutsideText::verifyShownAsText(road.installed(), version);
    OutsideText::verifyShownAsText(road.latest(), version);
    OutsideText::verifyShownAsText(road.date(), shown);
}

void TestUpdateRoad::noServerSetMakesNoRequest()
{
    Road road;
    // An empty server setting skips the request but not the label of the installed version; the
    // other two labels stay empty.
    road.settings.write(SettingsKeys::updateServer, "");
    QVERIFY(road.check());
    QCOMPARE(road.server.requested(), QStringList());
    QCOMPARE(road.installed()->text(), QStringLiteral("V20151120"));
    QCOMPARE(road.latest()->text(), QString());
    QCOMPARE(road.date()->text(), QString());
}

void TestUpdateRoad::deadServerLetsStartUpGoOn()
{
    Road road;
    road.server.hold("/qndw.txt");
    QVERIFY(road.check()); // returns after the version file's time-out
    QCOMPARE(road.server.requested(), QStringList{"/qndw.txt"});
    QCOMPARE(road.latest()->text(), QString());
    QCOMPARE(road.prompts.texts(), QStringList());
}

void TestUpdateRoad::signedNewVersionIsPutInPlaceAndStarted_data()
{
    QTest::addColumn<QString>("startAtLogin");
    QTest::newRow("start at login off") << "否";
    QTest::newRow("start at login on") << "是";
}

void TestUpdateRoad::signedNewVersionIsPutInPlaceAndStarted()
{
    QFETCH(QString, startAtLogin);
    Road road;
    road.settings.write("kjpmqh", startAtLogin);
    QVERIFY(writeFileBytes(road.file(kOther), "older program left behind"));

    QVERIFY(!road.check()); // offered: start-up ends
    QCOMPARE(road.prompts.texts(),
             (QStringList{"版本已更新,自动跳转到最新版下载地址?", "新版本已经下载完毕，已删除旧版！"}));
    // The version file is asked for twice, first by the check and then by the update window, which
    // reads the download address from it. The signature comes after the program.
    QCOMPARE(road.server.requested(),
             (QStringList{"/qndw.txt", "/qndw.txt", "/files/desk", "/files/desk.sig"}));
    // Every fetch of the road, the download's first, leaves no more than a few megabytes to Qt.
    QCOMPARE(road.network.fetches.size(), 4);
    // A read buffer size of 0 means unlimited in Qt, so each fetch must have set one by its first
    // bytes. Otherwise a large answer could pile up in memory.
    for (const ReadBufferRecordingNetwork::Fetch& fetch : road.network.fetches)
        QVERIFY2(fetch.readBufferAtFirstBytes > 0, qPrintable(fetch.path));
    QCOMPARE(road.network.unboundedPaths(4 * 1024 * 1024), QStringList());

    QCOMPARE(readFileBytes(road.file(kOther)), kProgram);
    QVERIFY(!QFile::exists(road.file(UpdateInstaller::downloadName())));
    // The file of the running program stays. Its name goes into wjm instead, and ver takes the new
    // version so that the next start finds nothing newer.
    QCOMPARE(readFileBytes(road.file(kRunning)), QByteArray("running program"));
    QCOMPARE(road.starts.started.size(), 1);
    QCOMPARE(road.starts.started.at(0).program, road.file(kOther));
    QCOMPARE(road.starts.started.at(0).workingDir, road.dir());
    // A newly written file has no execute permission of its own, so it must be set before the
    // start.
    QVERIFY(road.starts.started.at(0).executable);
    QCOMPARE(road.settings.read("ver"), QStringLiteral("V20160101"));
    QCOMPARE(road.settings.read("wjm"), kRunning);

    const QByteArray shortcut = readFileBytes(road.root.path() + "/data/applications/zovovuvi.desktop");
    QVERIFY(shortcut.contains("\nExec=\"" + road.file(kOther).toUtf8() + "\"\n"));
    QVERIFY(shortcut.contains("\nComment=zovovuvi\n"));
    const QString autostart = road.root.path() + "/config/autostart/zovovuvi.desktop";
    // The start-at-login entry appears only with the setting 是. It names the new file, because the
    // program's file name changes with the update.
    QCOMPARE(QFile::exists(autostart), startAtLogin == "是");
    if (startAtLogin == "是")
        QVERIFY(readFileBytes(autostart).contains(road.file(kOther).toUtf8()));
}

void TestUpdateRoad::anythingButAVerifiedDownloadIsRefused_data()
{
    QTest::addColumn<QByteArray>("download");
    QTest::addColumn<QByteArray>("signature"); // raw response; empty: no .sig on the server

    // Road makes its key in the test body, out of reach here. The rows therefore carry own for
    // that key's signature of the program and own:other for its signature of different bytes; the
    // body turns these words into real signatures.
    TestSigningKey stranger;
    QTest::newRow("signed by another key")
        << LoopbackHttpServer::ok(kProgram) << LoopbackHttpServer::ok(stranger.sign(kProgram));
    QTest::newRow("no signature") << LoopbackHttpServer::ok(kProgram) << QByteArray();
    QTest::newRow("signature of another file") << LoopbackHttpServer::ok(kProgram) << QByteArray("own:other");
    // From here on the signature fits the complete program, so the refusal has to come from what
    // arrived as the download.
    QTest::newRow("truncated download") << LoopbackHttpServer::truncated(kProgram, 1000) << QByteArray("own");
    QTest::newRow("download not found") << LoopbackHttpServer::notFound() << QByteArray("own");
    QTest::newRow("an error page served as the file")
        << LoopbackHttpServer::ok("<html>gateway error</html>") << QByteArray("own");
}

void TestUpdateRoad::anythingButAVerifiedDownloadIsRefused()
{
    QFETCH(QByteArray, download);
    QFETCH(QByteArray, signature);
    Road road;
    road.settings.write("wjm", "kept");
    road.server.serve("/files/desk", download);
    if (signature == "own")
        road.server.serve("/files/desk.sig", LoopbackHttpServer::ok(road.key.sign(kProgram)));
    else if (signature == "own:other")
        road.server.serve("/files/desk.sig", LoopbackHttpServer::ok(road.key.sign("another file")));
    else if (signature.isEmpty())
        road.server.serve("/files/desk.sig", LoopbackHttpServer::notFound());
    else
        road.server.serve("/files/desk.sig", signature);

    // False here too: a refused update ends start-up just as an installed one does.
    QVERIFY(!road.check());
    QCOMPARE(road.prompts.texts(),
             (QStringList{"版本已更新,自动跳转到最新版下载地址?", "更新文件校验失败，已取消更新！"}));
    QCOMPARE(road.prompts.requests.at(1).title, QStringLiteral("失败"));
    QCOMPARE(road.starts.started.size(), 0);
    QVERIFY(!QFile::exists(road.file(kOther)));
    // No partial file may stay behind. With ver unchanged, the update is offered again at the next
    // start.
    QCOMPARE(road.downloadFiles(), QStringList());
    QCOMPARE(readFileBytes(road.file(kRunning)), QByteArray("running program"));
    QCOMPARE(road.settings.read("ver"), QStringLiteral("V20151120"));
    QCOMPARE(road.settings.read("wjm"), QStringLiteral("kept"));
    QVERIFY(!QFile::exists(road.root.path() + "/data/applications/zovovuvi.desktop"));
}

void TestUpdateRoad::noUsableAddressLeavesTheWindowToBeClosed_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("none") << "";
    QTest::newRow("not a web address") << "file:///bin/sh";
}

void TestUpdateRoad::noUsableAddressLeavesTheWindowToBeClosed()
{
    QFETCH(QString, address);
    Road road;
    road.publish("V20160101", address);
    // With no usable address the window shows its status text and stays open, so closeWhen has to
    // close it. Both requests are for the version file; no download is asked for.
    QVERIFY(!road.check([](QDialog& window) { return statusOf(window) == UpdateDownload::noAddressText(); }));
    QCOMPARE(road.prompts.texts(), QStringList{"版本已更新,自动跳转到最新版下载地址?"});
    QCOMPARE(road.server.requested(), (QStringList{"/qndw.txt", "/qndw.txt"}));
    QCOMPARE(road.starts.started.size(), 0);
    QCOMPARE(road.settings.read("ver"), QStringLiteral("V20151120"));
}

void TestUpdateRoad::stalledDownloadIsAbandoned()
{
    Road road;
    // Announces 1000 bytes, sends 250 and then falls silent, which fixes the percentage at 25.
    road.server.hold("/files/desk", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(250, 'p'));
    UpdateInstaller installer(road.settings, road.key.publicKeyPem(), kRunning);
    UpdateDownload::Limits limits;
    limits.stallTimeoutMs = 300;
    UpdateDownload download(road.network, QUrl(road.server.url("/qndw.txt")), installer, "V20160101", limits);
    QSignalSpy finished(&download, &UpdateDownload::finished);
    UpdateWindow window(download, "V20151120");
    QCOMPARE(window.findChild<QLabel*>("透明标签1")->text(), QStringLiteral("0% "));

    QString shownWhenStalled;
    QByteArray onDiskWhileWaiting;
    QTimer poll;
    // The 20 ms poll watches the window from inside its own event loop: it keeps a copy of the
    // partial file while the download runs, then closes the window after the stall.
    connect(&poll, &QTimer::timeout, &window, [&] {
        // The bytes that came are in a file of the program directory, not held in memory.
        if (statusOf(window) == UpdateDownload::downloadingText() && download.percent() > 0 &&
            road.downloadFiles().size() == 1)
            onDiskWhileWaiting = readFileBytes(road.file(road.downloadFiles().first()));
        if (statusOf(window) != UpdateDownload::stalledText())
            return;
        QTest::qWait(250); // a tick of the window's timer after the last byte
        shownWhenStalled = window.findChild<QLabel*>("透明标签1")->text();
        window.reject(); // the operator closes the window
    });
    poll.start(20);
    window.exec();

    QCOMPARE(shownWhenStalled, QStringLiteral("25% "));
    QCOMPARE(onDiskWhileWaiting, QByteArray(250, 'p'));
    QCOMPARE(window.findChild<QProgressBar*>("进度条1")->value(), 25);
    QCOMPARE(window.windowTitle(), QStringLiteral("翎川客服咨询语音记录系统 V20151120"));
    // A stall sends no finished signal and no prompt; the window waits for the operator, and once
    // it is closed the partial file is gone.
    QCOMPARE(finished.size(), 0);
    QCOMPARE(road.prompts.texts(), QStringList());
    QCOMPARE(road.starts.started.size(), 0);
    QCOMPARE(road.downloadFiles(), QStringList());
}

void TestUpdateRoad::downloadLongerThanTheStallTimeOutCompletesWhileBytesKeepComing()
{
    Road road;
    constexpr int kStallMs = 800; // a piece comes every quarter of it: room for a loaded machine
    constexpr int kPieces = 6;
    QByteArrayList pieces;
    // The + 1 rounds up: 65540 / 6 is 10923, which would leave a seventh piece of 2 bytes, while
    // 10924 gives five full pieces and one of 10920.
    const qsizetype pieceBytes = kProgram.size() / kPieces + 1;
    for (qsizetype at = 0; at < kProgram.size(); at += pieceBytes)
        pieces.append(kProgram.mid(at, pieceBytes));
    // Pieces 200 ms apart stay well under the 800 ms stall limit, yet six of them take at least
    // 1000 ms together. The download completes only if each arrival restarts the stall clock.
    road.server.drip("/files/desk",
                     "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kProgram.size()) +
                         "\r\nConnection: close\r\n\r\n",
                     pieces, kStallMs / 4);
    UpdateInstaller installer(road.settings, road.key.publicKeyPem(), kRunning);
    UpdateDownload::Limits limits;
    limits.stallTimeoutMs = kStallMs;
    UpdateDownload download(road.network, QUrl(road.server.url("/qndw.txt")), installer, "V20160101", limits);
    QSignalSpy finished(&download, &UpdateDownload::finished);
    QVERIFY(!download.fetchDownloadUrl().isEmpty());
    QElapsedTimer downloading;
    downloading.start();
    download.startDownload();

    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || download.status() == UpdateDownload::stalledText(), 5000);
    QCOMPARE(download.status(), UpdateDownload::downloadingText());
    QVERIFY(downloading.elapsed() > kStallMs); // the case itself: longer than a stall time-out
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    // The offer prompt is absent because it belongs to the check, which this direct download
    // skips.
    QCOMPARE(road.prompts.texts(), QStringList{"新版本已经下载完毕，已删除旧版！"});
    QCOMPARE(readFileBytes(road.file(kOther)), kProgram);
    QCOMPARE(road.starts.started.size(), 1);
}

void TestUpdateRoad::downloadOverTheCapIsRefused_data()
{
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("message");
    // The cap is shown in units of 1048576 bytes with two decimals: 65539 gives 0.0625, shown as
    // 0.06, and 16384 gives 0.0156, shown as 0.02.
    QTest::newRow("one byte over") << qint64(kProgram.size() - 1)
                                   << "更新文件超过了允许的大小（0.06 MB），已删除！";
    QTest::newRow("far over") << qint64(16 * 1024) << "更新文件超过了允许的大小（0.02 MB），已删除！";
}

void TestUpdateRoad::downloadOverTheCapIsRefused()
{
    QFETCH(qint64, maxBytes);
    QFETCH(QString, message);
    Road road;
    UpdateInstaller installer(road.settings, road.key.publicKeyPem(), kRunning);
    UpdateDownload::Limits limits;
    limits.maxDownloadBytes = maxBytes;
    UpdateDownload download(road.network, QUrl(road.server.url("/qndw.txt")), installer, "V20160101", limits);
    QSignalSpy finished(&download, &UpdateDownload::finished);
    QVERIFY(!download.fetchDownloadUrl().isEmpty());
    download.startDownload();
    QVERIFY(finished.wait(5000));
    // Unlike a stall, a file over the cap ends the download with a finished signal, carrying
    // false.
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(road.prompts.texts(), QStringList{message});
    QCOMPARE(road.prompts.requests.at(0).title, QStringLiteral("失败"));
    QCOMPARE(road.server.requested(), (QStringList{"/qndw.txt", "/files/desk"})); // no signature asked
    QCOMPARE(road.downloadFiles(), QStringList());
    QVERIFY(!QFile::exists(road.file(kOther)));
    QCOMPARE(road.starts.started.size(), 0);
}

void TestUpdateRoad::tooLargeText_data()
{
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("text");
    // Zeros after the point are dropped: the texts say 512 and 1.5, not 512.00 and 1.50.
    QTest::newRow("the desk's cap") << UpdateDownload::Limits{}.maxDownloadBytes
                                    << "更新文件超过了允许的大小（512 MB），已删除！";
    QTest::newRow("a part of a megabyte")
        << qint64(1536 * 1024) << "更新文件超过了允许的大小（1.5 MB），已删除！";
}

void TestUpdateRoad::tooLargeText()
{
    QFETCH(qint64, maxBytes);
    QTEST(UpdateDownload::tooLargeText(maxBytes), "text");
}

void TestUpdateRoad::percentText_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown total") << 0.0 << "0% ";
    // Cut, not rounded, so 100% is not shown while bytes are still to come.
    QTest::newRow("whole part only") << 99.99 << "99% ";
    QTest::newRow("done") << 100.0 << "100% ";
}

void TestUpdateRoad::percentText()
{
    QFETCH(double, percent);
    QTEST(UpdateWindow::percentText(percent), "text");
}

void TestUpdateRoad::deskEndsBeforeTheLoginAfterARefusedUpdate()
{
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-updateroad-" + QByteArray::number(QCoreApplication::applicationPid()));
    // Must come before the Desk, because Road points the environment at its temporary directories.
    Road road; // the download is signed by the test's key, not by the one the desk ships
    ExitRecorder exits;
    Desk desk;
    QStringList windows;
    // Dialogs other than the login run for real, so the update window goes through its download; a
    // login would only be noted and rejected.
    desk.runModal = [&windows](QDialog& dialog) {
        windows.append(dialog.metaObject()->className());
        return qobject_cast<LoginWindow*>(&dialog) ? int(QDialog::Rejected) : dialog.exec();
    };
    desk.startApplication();

    // No LoginWindow in the list: the desk ends after the offer, with code 0 and without showing
    // its main window.
    QCOMPARE(windows, QStringList{"UpdateWindow"});
    QCOMPARE(exits.codes, QList<int>{0});
    QVERIFY(!desk.mainWindow().isVisible());
    QCOMPARE(road.prompts.texts(),
             (QStringList{"版本已更新,自动跳转到最新版下载地址?", "更新文件校验失败，已取消更新！"}));
    QCOMPARE(road.starts.started.size(), 0);
    QVERIFY(!QFile::exists(road.file(kOther)));
    QVERIFY(!QFile::exists(road.file(UpdateInstaller::downloadName())));
    QCOMPARE(road.settings.read("ver"), QStringLiteral("V20151120"));
    // The refused version still shows as the latest one, although ver keeps the installed one.
    QCOMPARE(control<QLabel>(desk.settingsPage(), "更新标签4")->text(), QStringLiteral("V20160101"));
}

QTEST_MAIN(TestUpdateRoad)
#include "tst_updateroad.moc"
