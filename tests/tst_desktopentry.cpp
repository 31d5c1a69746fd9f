/*
 * Checks the desktop entry files that start the program at login or list it among the
 * applications: where they are placed, what they contain, and which input is refused. init()
 * points the XDG config and data folders into a temporary home, so real entries are written and
 * read back there without touching the user's own. cleanup() puts the earlier values back, which
 * matters because folders() changes the config variable again. The data-driven tests cover the
 * folder rules and the quoting of the Exec line.
 */
#include "platform/DesktopEntry.h"
#include "platform/Shortcut.h"
#include "platform/StartAtLogin.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folders_data();
    void folders();
    void startAtLoginMadeAndRemoved();
    void shortcutInTheApplicationsFolder();
    void execLine_data();
    void execLine();
    void controlCharactersAreRefused_data();
    void controlCharactersAreRefused();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_config, m_data;
};

namespace {

// A file that cannot be opened reads as empty text, so the checks on its content fail.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TestDesktopEntry::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // Both values are saved before they are overwritten below.
    m_config = qgetenv("XDG_CONFIG_HOME");
    m_data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (m_home->path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (m_home->path() + "/data").toUtf8());
}

void TestDesktopEntry::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_config);
    qputenv("XDG_DATA_HOME", m_data);
}

void TestDesktopEntry::folders_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("autostart");

    QTest::newRow("set") << QByteArray("/x/conf") << "/x/conf/autostart";
    QTest::newRow("trailing slash") << QByteArray("/x/conf/") << "/x/conf/autostart";
    // An empty or a relative value counts as not set, and the folder falls back to .config under
    // the home folder.
    QTest::newRow("empty: default") << QByteArray() << QDir::homePath() + "/.config/autostart";
    QTest::newRow("relative: default") << QByteArray("conf") << QDir::homePath() + "/.config/autostart";
}

void TestDesktopEntry::folders()
{
    QFETCH(QByteArray, value);
    qputenv("XDG_CONFIG_HOME", value);
    QTEST(DesktopEntry::autostartFolder(), "autostart");
}

void TestDesktopEntry::startAtLoginMadeAndRemoved()
{
    const QString path = m_home->path() + "/config/autostart/zovovuvi.desktop";
    QCOMPARE(StartAtLogin::entryPath("zovovuvi"), path);
    QVERIFY(
        StartAtLogin::add("zovovuvi", "/opt/录音 desk/voicedesk", "/srv/desk", {"VOICEDESK_HOME=/srv/desk"}));
    const QString text = readText(path);
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nType=Application\n"));
    QVERIFY(text.contains("\nName=zovovuvi\n"));
    // Variables are passed by starting the program through env, with each argument quoted
    // separately, so the blank in the path does not split it. The line breaks around the expected
    // text make it match a whole line.
    QVERIFY(text.contains("\nExec=\"env\" \"VOICEDESK_HOME=/srv/desk\" \"/opt/录音 desk/voicedesk\"\n"));
    QVERIFY(text.contains("\nPath=/srv/desk\n"));

    // Registering again replaces the entry rather than adding a second.
    QVERIFY(StartAtLogin::add("zovovuvi", "/opt/new", "/opt"));
    // Without variables the line names the program directly, with no env in front.
    QVERIFY(readText(path).contains("\nExec=\"/opt/new\"\n"));
    QCOMPARE(QDir(m_home->path() + "/config/autostart").entryList(QDir::Files).size(), 1);

    QVERIFY(StartAtLogin::remove("zovovuvi"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(StartAtLogin::remove("zovovuvi")); // nothing left to remove is no failure
}

void TestDesktopEntry::shortcutInTheApplicationsFolder()
{
    QVERIFY(Shortcut::create("zovovuvi", "/opt/desk/翎川电话录音系统", "/opt/desk", "zovovuvi"));
    const QString path = m_home->path() + "/data/applications/zovovuvi.desktop";
    QCOMPARE(Shortcut::path("zovovuvi"), path);
    const QString text = readText(path);
    QVERIFY(text.contains("\nExec=\"/opt/desk/翎川电话录音系统\"\n"));
    QVERIFY(text.contains("\nComment=zovovuvi\n"));
    QVERIFY(text.contains("\nPath=/opt/desk\n"));
}

void TestDesktopEntry::execLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/opt/desk"
                           << "\"/opt/desk\"";
    QTest::newRow("blank") << "/opt/my desk"
                           << "\"/opt/my desk\"";
    // Two rounds of escaping apply: quoting puts a backslash before the quote, then the entry's
    // string rules double that backslash. So a"b is stored as a\\"b, with two backslashes in the
    // file; the literal here shows four because C++ escapes them again.
    QTest::newRow("quote") << "/opt/a\"b"
                           << "\"/opt/a\\\\\"b\"";
    QTest::newRow("dollar and backtick") << "/opt/$x`y"
                                         << "\"/opt/\\\\$x\\\\`y\"";
    // The same two rounds turn one backslash into two and then four.
    QTest::newRow("backslash") << "/opt/a\\b"
                               << "\"/opt/a\\\\\\\\b\"";
    // A percent sign starts a field code in an Exec line, so a literal one is written twice.
    QTest::newRow("percent is no field code") << "/opt/100%f"
                                              << "\"/opt/100%%f\"";
}

void TestDesktopEntry::execLine()
{
    QFETCH(QString, program);
    QTEST(DesktopEntry::execLine({program}), "exec");
}

void TestDesktopEntry::controlCharactersAreRefused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDir");

    // A line break would end the value early and let the rest be read as a key of its own, so the
    // entry is refused rather than escaped.
    QTest::newRow("line break in the program") << "/opt/desk\nExec=/bin/evil"
                                               << "/opt";
    QTest::newRow("line break in the folder") << "/opt/desk"
                                              << "/opt\nHidden=true";
    QTest::newRow("relative program") << "desk"
                                      << "/opt";
}

void TestDesktopEntry::controlCharactersAreRefused()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDir);
    QVERIFY(!StartAtLogin::add("zovovuvi", program, workingDir));
    // A refusal must also leave no file behind, not even a partly written one.
    QVERIFY(!QFile::exists(StartAtLogin::entryPath("zovovuvi")));
}

// The tests use only files and environment variables, so they run without a display.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
