#include "TempProgramDir.h"
#include "TestFiles.h"

#include "core/SettingsFile.h"
#include "core/SettingsReader.h"
#include "core/StartupSettings.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using Kept = StartupSettings::RecordingInDatabase;

// The settings file's bytes: the section, then the given lines (UTF-8 here, GBK in the file).
QByteArray settingsFile(const QString& lines)
{
    return Gbk::encode(QStringLiteral("[录音盒配置]\r\n") + lines);
}

// A program directory holding ovtq.ini with the given bytes, and the reader over it.
struct Fixture
{
    explicit Fixture(const QByteArray& bytes) : written(bytes.isNull() || writeFileBytes(file.path(), bytes))
    {
    }
    TempProgramDir home;
    SettingsFile file{home.file(QStringLiteral("ovtq.ini"))};
    bool written;
    SettingsReader reader{file}; // made once the file holds its bytes: a reader reads the file once
};

const QHash<QString, std::function<bool(const SettingsReader&)>> kYesNoKeys{
    {QStringLiteral("pmqh"), &SettingsReader::screenPickup},
    {QStringLiteral("ldpmqh"), &SettingsReader::incomingPopup},
    {QStringLiteral("sjpmqh"), &SettingsReader::offHookDialPanel},
    {QStringLiteral("kjpmqh"), &SettingsReader::autoStart},
};

} // namespace

class TestStartupSettings : public QObject
{
    Q_OBJECT

private slots:
    void yesNoKeys_data();
    void yesNoKeys();
    void recordingInDatabase_data();
    void recordingInDatabase();
    void recordingDrive_data();
    void recordingDrive();
    void recordingBaseDir_data();
    void recordingBaseDir();
    void volumeNumbers_data();
    void volumeNumbers();
    void textsAsStored_data();
    void textsAsStored();
    void builtInDefaults();
    void readingLeavesTheFileAsItIs();
};

void TestStartupSettings::yesNoKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("on");

    for (const QString& key : QStringList{"pmqh", "ldpmqh", "sjpmqh", "kjpmqh"}) {
        const auto row = [&key](const char* what, const QString& line, bool on) {
            QTest::addRow("%s %s", qPrintable(key), what) << key << settingsFile(line + "\r\n") << on;
        };
        row("是", key + "=是", true);
        row("否", key + "=否", false);
        row("empty", key + "=", false);
        row("missing", "ver=1.2", false);
        row("trailing blank", key + "=是 ", false);
        row("leading blank", key + "= 是", false);
        row("other text", key + "=yes", false);
        row("number", key + "=1", false);
        row("key in capitals", key.toUpper() + "=是", true);
        QTest::addRow("%s no file", qPrintable(key)) << key << QByteArray() << false;
        QTest::addRow("%s other section", qPrintable(key))
            << key << Gbk::encode("[其他]\r\n" + key + "=是\r\n") << false;
    }
}

void TestStartupSettings::yesNoKeys()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, file);
    QFETCH(bool, on);
    Fixture f(file);
    QCOMPARE(kYesNoKeys.value(key)(f.reader), on);
    QCOMPARE(SettingsReader::isYes(f.file.read(key)), on);
}

void TestStartupSettings::recordingInDatabase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<bool>("storesAudio");    // the call writer, the recovery and the settings page's box
    QTest::addColumn<bool>("playsAudioOnly"); // playback refuses a row that holds a path

    QTest::newRow("是: the path") << settingsFile("bcpmqh=是\r\n") << Kept::Path << false << false;
    QTest::newRow("否: the audio") << settingsFile("bcpmqh=否\r\n") << Kept::Audio << true << true;
    QTest::newRow("empty") << settingsFile("bcpmqh=\r\n") << Kept::Other << true << false;
    QTest::newRow("missing") << settingsFile("ver=1.2\r\n") << Kept::Other << true << false;
    QTest::newRow("no file") << QByteArray() << Kept::Other << true << false;
    QTest::newRow("是 with a trailing blank")
        << settingsFile("bcpmqh=是 \r\n") << Kept::Other << true << false;
    QTest::newRow("否 with a trailing blank")
        << settingsFile("bcpmqh=否 \r\n") << Kept::Other << true << false;
    QTest::newRow("否 with a leading blank")
        << settingsFile("bcpmqh= 否\r\n") << Kept::Other << true << false;
    QTest::newRow("other text") << settingsFile("bcpmqh=no\r\n") << Kept::Other << true << false;
}

void TestStartupSettings::recordingInDatabase()
{
    QFETCH(QByteArray, file);
    QFETCH(Kept, kept);
    QFETCH(bool, storesAudio);
    QFETCH(bool, playsAudioOnly);
    Fixture f(file);
    QCOMPARE(f.reader.recordingInDatabase(), kept);
    QCOMPARE(SettingsReader::recordingInDatabase(f.file.read("bcpmqh")), kept);
    StartupSettings settings;
    settings.recordingInDatabase = kept;
    QCOMPARE(settings.storesAudio(), storesAudio);
    QCOMPARE(StartupSettings::storesAudio(kept), storesAudio);
    QCOMPARE(settings.playsAudioOnly(), playsAudioOnly);
}

void TestStartupSettings::recordingDrive_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("drive"); // 0: none

    QTest::newRow("default 3") << "3" << 3;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("否") << "否" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "E:\\" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("leading blank") << " 2" << 2;
    QTest::newRow("number and text") << "2号" << 2;
    QTest::newRow("fraction") << "2.9" << 2;
}

void TestStartupSettings::recordingDrive()
{
    QFETCH(QString, saved);
    Fixture f(settingsFile("yppmqh=" + saved + "\r\n"));
    QTEST(f.reader.recordingDrive(), "drive");
}

void TestStartupSettings::recordingBaseDir_data()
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
    QTest::newRow("a file, not a directory") << "<drive>/file"
                                             << "<home>/";
    QTest::newRow("mounted drive") << "<drive>/"
                                   << "<drive>/";
    QTest::newRow("mounted drive without final slash") << "<drive>"
                                                       << "<drive>/";
}

void TestStartupSettings::recordingBaseDir()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QTemporaryDir drive;
    QVERIFY(writeFileBytes(drive.filePath("file"), "x"));
    setting.replace("<drive>", drive.path());
    Fixture f(settingsFile("pfpmqh=" + setting + "\r\n"));
    expected.replace("<drive>", drive.path()).replace("<home>", QDir(f.home.path()).absolutePath());
    QCOMPARE(f.reader.recordingBaseDir(), expected);
}

void TestStartupSettings::volumeNumbers_data()
{
    QTest::addColumn<QStringList>("keys"); // bfpz, wzpz, bfpz1, wzpz1
    QTest::addColumn<std::optional<int>>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<std::optional<int>>("level");

    QTest::newRow("stored defaults") << QStringList{"36699", "44", "3", "3"} << std::optional(36699) << 44
                                     << std::optional(3);
    QTest::newRow("nothing stored") << QStringList{"", "", "", ""} << std::optional<int>() << 0
                                    << std::optional<int>();
    QTest::newRow("unreadable numbers count as 0")
        << QStringList{"abc", "x", "y", "z"} << std::optional(0) << 0 << std::optional(0);
    // The level is taken from wzpz1; bfpz1 only says whether one was stored.
    QTest::newRow("level from its position key")
        << QStringList{"", "", "3", "5"} << std::optional<int>() << 0 << std::optional(5);
    QTest::newRow("position without its marker")
        << QStringList{"", "44", "", "5"} << std::optional<int>() << 44 << std::optional<int>();
    QTest::newRow("marker without a position")
        << QStringList{"36699", "", "3", ""} << std::optional(36699) << 0 << std::optional(0);
    QTest::newRow("a level the box does not know")
        << QStringList{"36699", "44", "-3", "-3"} << std::optional(36699) << 44 << std::optional(-3);
}

void TestStartupSettings::volumeNumbers()
{
    QFETCH(QStringList, keys);
    QFETCH(std::optional<int>, volume);
    QFETCH(int, position);
    QFETCH(std::optional<int>, level);
    QString lines;
    const char* names[] = {"bfpz", "wzpz", "bfpz1", "wzpz1"};
    for (int i = 0; i < 4; ++i)
        if (!keys[i].isEmpty())
            lines += QString::fromLatin1(names[i]) + '=' + keys[i] + "\r\n";
    Fixture f(settingsFile(lines));
    QCOMPARE(f.reader.playbackVolume(), volume);
    QCOMPARE(f.reader.playbackPosition(), position);
    QCOMPARE(f.reader.recordingLevel(), level);
}

void TestStartupSettings::textsAsStored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // stored exactly so; a trailing blank stays

    const QHash<QString, QString> values{{"ver", "1.3 "},
                                         {"归属地服务器", "127.0.0.1:8080"},
                                         {"更新服务器", "update.example"},
                                         {"wjm", "翎川电话录音软件"}};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QTest::addRow("%s", qPrintable(it.key())) << it.key() << it.value();
        QTest::addRow("%s empty", qPrintable(it.key())) << it.key() << QString();
    }
}

void TestStartupSettings::textsAsStored()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    Fixture f(settingsFile(key + "=" + value + "\r\nother=x\r\n"));
    const QHash<QString, QString> read{{"ver", f.reader.installedVersion()},
                                       {"归属地服务器", f.reader.locationServer()},
                                       {"更新服务器", f.reader.updateServer()},
                                       {"wjm", f.reader.previousExecutable()}};
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        QCOMPARE(it.value(), it.key() == key ? value : QString());
}

void TestStartupSettings::builtInDefaults()
{
    Fixture f(SettingsFile::defaultContent());
    QVERIFY(f.reader.screenPickup());
    QVERIFY(f.reader.incomingPopup());
    QVERIFY(f.reader.offHookDialPanel());
    QVERIFY(!f.reader.autoStart());
    QCOMPARE(f.reader.recordingInDatabase(), Kept::Audio);
    QCOMPARE(f.reader.recordingDrive(), 3);
    QCOMPARE(f.reader.recordingBaseDir(),
             QDir(f.home.path()).absolutePath() + "/"); // E:\ is no directory here
    QCOMPARE(f.reader.playbackVolume(), std::optional(36699));
    QCOMPARE(f.reader.playbackPosition(), 44);
    QCOMPARE(f.reader.recordingLevel(), std::optional(3));
    QCOMPARE(f.reader.installedVersion(), QString());
    QCOMPARE(f.reader.locationServer(), QString());
    QCOMPARE(f.reader.updateServer(), QString());
    QCOMPARE(f.reader.previousExecutable(), QString());
}

void TestStartupSettings::readingLeavesTheFileAsItIs()
{
    // Odd values, LF and lone CR line ends, another section and no final line end: reading every value
    // writes nothing.
    const QByteArray bytes = Gbk::encode(QStringLiteral(
        "[其他]\nbcpmqh=是\r[录音盒配置]\npmqh=是 \r\nbcpmqh=\rpfpmqh=E:\\\nyppmqh=否\nbfpz1=3\nver=1.3"));
    Fixture f(bytes);
    const SettingsReader& r = f.reader;
    QVERIFY(!r.screenPickup());
    QCOMPARE(r.recordingInDatabase(), Kept::Other);
    QCOMPARE(r.recordingDrive(), 0);
    QCOMPARE(r.recordingLevel(), std::optional(0));
    QCOMPARE(r.installedVersion(), QStringLiteral("1.3"));
    r.incomingPopup();
    r.offHookDialPanel();
    r.autoStart();
    r.recordingBaseDir();
    r.playbackVolume();
    r.playbackPosition();
    r.locationServer();
    r.updateServer();
    r.previousExecutable();
    QCOMPARE(readFileBytes(f.file.path()), bytes);

    // A file too large to be a settings file reads as empty throughout.
    QByteArray big = settingsFile("pmqh=是\r\nbcpmqh=是\r\nyppmqh=2\r\n;");
    big.append(2 * IniFile::MaxFileBytes, 'x');
    Fixture large(big);
    QVERIFY(!large.reader.screenPickup());
    QCOMPARE(large.reader.recordingInDatabase(), Kept::Other);
    QCOMPARE(large.reader.recordingDrive(), 0);
    QCOMPARE(readFileBytes(large.file.path()), big);
}

QTEST_MAIN(TestStartupSettings)
#include "tst_startupsettings.moc"
