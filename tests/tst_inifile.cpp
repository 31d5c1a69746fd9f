/*
 * Checks how IniFile reads, changes and extends a GBK-encoded ini file, down to the exact bytes on
 * disk. The tests write starting bytes into a temporary directory of their own, call IniFile on
 * that path, then compare its answer and the raw file with what is expected. Comparing raw bytes
 * shows that untouched lines and their line ends survive a write, which reading back through
 * IniFile would hide. The later tests cover refusals: a full disk, text that cannot be stored and
 * an oversized file must leave the old content in place. The last one goes through SettingsFile to
 * check that a refusal also reaches the user as a prompt.
 */
#include "PromptRecorder.h"
#include "TestFiles.h"
#include "core/SettingsFile.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Test text is written as UTF-8 literals and goes through QString to GBK, so the expected bytes
// are those of the file and not of this source.
QByteArray gbk(const char* utf8)
{
    return Gbk::encode(QString::fromUtf8(utf8));
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so
// renaming one of a pair means renaming the other.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void writeCreatesMissingFile();
    void appendedBytesFollowEveryLine_data();
    void appendedBytesFollowEveryLine();
    void gbkRoundTrip();
    void failedWriteKeepsOldFile();
    void refusedValueChangesNothing_data();
    void refusedValueChangesNothing();
    void largeFileIsNeitherReadNorRewritten_data();
    void largeFileIsNeitherReadNorRewritten();
    void settingFromOutsideReportsARefusal();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content"); // GBK bytes; empty = no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // ver stands only under the second section, so asking for it in the first shows whether a
    // lookup stops at the next section line. The blank after the second 是 is deliberate.
    const QByteArray file = gbk("[录音盒配置]\r\npmqh=是\r\nldpmqh=是 \r\nempty=\r\n[其他]\r\nver=9\r\n");
    // A missing file, section or key and an empty value give the same empty string, so a caller
    // cannot tell them apart by read() alone.
    QTest::newRow("missing file") << QByteArray() << "录音盒配置"
                                  << "pmqh"
                                  << "";
    QTest::newRow("missing section") << file << "别的"
                                     << "pmqh"
                                     << "";
    QTest::newRow("missing key") << file << "录音盒配置"
                                 << "ver"
                                 << "";
    QTest::newRow("plain value") << file << "录音盒配置"
                                 << "pmqh"
                                 << "是";
    QTest::newRow("trailing blank kept") << file << "录音盒配置"
                                         << "ldpmqh"
                                         << "是 ";
    QTest::newRow("empty value") << file << "录音盒配置"
                                 << "empty"
                                 << "";
    QTest::newRow("key of other section") << file << "其他"
                                          << "ver"
                                          << "9";
    QTest::newRow("names ignore case") << gbk("[Box]\r\nKey=v\r\n") << "box"
                                       << "KEY"
                                       << "v";
    QTest::newRow("LF only file") << gbk("[录音盒配置]\npfpmqh=E:\\\n") << "录音盒配置"
                                  << "pfpmqh"
                                  << "E:\\";
    QTest::newRow("last line without end") << gbk("[录音盒配置]\r\nver=1.2") << "录音盒配置"
                                           << "ver"
                                           << "1.2";
    // A CR alone has to end a line here; otherwise the whole content would be one line beginning
    // with the section name, and ver would not be found.
    QTest::newRow("lone CR file") << gbk("[录音盒配置]\rpmqh=否\rver=1.3\r") << "录音盒配置"
                                  << "ver"
                                  << "1.3";
    // The line ends are CR, LF, CRLF, CR, CR and none. The empty line between the last two CRs
    // must not close the section, and the 9 of the first section must not be returned.
    QTest::newRow("mixed line ends") << gbk("[其他]\rver=9\n\r\n[录音盒配置]\r\rver=1.3") << "录音盒配置"
                                     << "ver"
                                     << "1.3";
    // The wanted section is the last line and has no keys. ver=9 stands before it and belongs to
    // the other section, so the result is empty.
    QTest::newRow("CR ends the section line") << gbk("[其他]\rver=9\r[录音盒配置]\r") << "录音盒配置"
                                              << "ver"
                                              << "";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    // Empty content leaves the path without a file, so a row of this table cannot stand for an
    // existing file of zero bytes.
    if (!content.isEmpty())
        QVERIFY(writeFileBytes(path, content));
    QCOMPARE(IniFile(path).read(section, key), expected);
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("replace in place keeps other lines")
        << gbk("[录音盒配置]\r\npmqh=是\r\nbfpz=36699\r\n") << "录音盒配置"
        << "pmqh"
        << "否" << gbk("[录音盒配置]\r\npmqh=否\r\nbfpz=36699\r\n");
    QTest::newRow("new key at the end of the file's only section")
        << gbk("[录音盒配置]\r\npmqh=是\r\n") << "录音盒配置"
        << "ver"
        << "1.2" << gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\n");
    // The new line goes after the last key of the section and before the blank line, so the blank
    // line still separates the two sections.
    QTest::newRow("new key lands in its own section when another follows")
        << gbk("[录音盒配置]\r\npmqh=是\r\n\r\n[高级表格打印]\r\n标题=x\r\n") << "录音盒配置"
        << "ver"
        << "1.2" << gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\n\r\n[高级表格打印]\r\n标题=x\r\n");
    QTest::newRow("missing section appended") << gbk("[其他]\r\na=1\r\n") << "录音盒配置"
                                              << "ver"
                                              << "1.2" << gbk("[其他]\r\na=1\r\n[录音盒配置]\r\nver=1.2\r\n");
    // The last line first gets the CRLF it lacks; without it the new key would be glued to the
    // value 是.
    QTest::newRow("file without final line end") << gbk("[录音盒配置]\r\npmqh=是") << "录音盒配置"
                                                 << "ver"
                                                 << "1.2" << gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\n");
    // A replaced line keeps its own line end, so an LF file does not become a mixed one.
    QTest::newRow("LF lines elsewhere stay LF") << gbk("[录音盒配置]\npmqh=是\n") << "录音盒配置"
                                                << "pmqh"
                                                << "否" << gbk("[录音盒配置]\npmqh=否\n");
    QTest::newRow("lone CR: replaced in place") << gbk("[录音盒配置]\rpmqh=是\rver=1.3\r") << "录音盒配置"
                                                << "pmqh"
                                                << "否" << gbk("[录音盒配置]\rpmqh=否\rver=1.3\r");
    // An added line ends with CRLF even among CR lines, while the lines around it keep their
    // single CR.
    QTest::newRow("lone CR: new key in the section")
        << gbk("[录音盒配置]\rpmqh=是\r[其他]\ra=1\r") << "录音盒配置"
        << "ver"
        << "1.2" << gbk("[录音盒配置]\rpmqh=是\rver=1.2\r\n[其他]\ra=1\r");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    QVERIFY(writeFileBytes(path, before));
    IniFile ini(path);
    QVERIFY(ini.write(section, key, value));
    // The bytes are compared before the value is read back: a write that reached the right value
    // but disturbed other lines would pass the second check alone.
    QCOMPARE(readFileBytes(path), after);
    QCOMPARE(ini.read(section, key), value);
}

void TestIniFile::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path);
    // Constructing an IniFile does not create the file; the first successful write does.
    QVERIFY(!ini.exists());
    QVERIFY(ini.write("录音盒配置", "ver", "1.2"));
    QCOMPARE(readFileBytes(path), gbk("[录音盒配置]\r\nver=1.2\r\n"));
}

void TestIniFile::appendedBytesFollowEveryLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("hadSection");
    QTest::addColumn<QByteArray>("after");

    const QByteArray added = gbk("[录音盒配置]\r\npmqh=是\r\n");
    QTest::newRow("empty file") << QByteArray() << false << added;
    // a=1 has no line end, so CRLF is put in before the appended bytes. Otherwise the new section
    // name would continue that line and not be seen as a section.
    QTest::newRow("other section, no final line end")
        << gbk("[其他]\ra=1") << false << gbk("[其他]\ra=1\r\n") + added;
    QTest::newRow("section name in another case") << gbk("[ABC]\r\n") << true << gbk("[ABC]\r\n") + added;
}

void TestIniFile::appendedBytesFollowEveryLine()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, hadSection);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    QVERIFY(writeFileBytes(path, before));
    IniFile ini(path);
    // The row with a section stores [ABC] and asks for abc, which must match; the other rows ask
    // for the section that is about to be appended.
    QCOMPARE(ini.hasSection(hadSection ? "abc" : "录音盒配置"), hadSection);
    QVERIFY(ini.appendBytes(gbk("[录音盒配置]\r\npmqh=是\r\n")));
    QCOMPARE(readFileBytes(path), after);
    QVERIFY(ini.hasSection("录音盒配置"));
}

void TestIniFile::gbkRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    const QString value = QStringLiteral("翎川语音通讯 E:\\录音 ①");
    IniFile ini(path);
    QVERIFY(ini.write("录音盒配置", "pfpmqh", value));
    // The file holds GBK bytes, not UTF-8: 翎 is F4 E1 in GBK.
    QVERIFY(readFileBytes(path).contains(QByteArray::fromHex("f4e1")));
    QVERIFY(!readFileBytes(path).contains(QString("翎").toUtf8()));
    QCOMPARE(ini.read("录音盒配置", "pfpmqh"), value);
}

void TestIniFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    const QByteArray before = gbk("[录音盒配置]\r\nver=1.2\r\n");
    QVERIFY(writeFileBytes(path, before));

    // The disk fills up while the new file is written (a file size limit does it, even for root).
    rlimit previous{};
    // The limit holds for the whole process, so the old one is kept to be put back. Only the soft
    // limit is lowered, which can be raised again without privileges.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // The old content is 23 bytes and fits. The new line adds 7 for the key and equals sign, 200
    // for the value and 2 for CRLF, giving 232 bytes, so the write must break off at 64.
    small.rlim_cur = 64;
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call returns an error that IniFile can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    IniFile ini(path);
    const bool written = ini.write("录音盒配置", "pfpmqh", QString(200, QLatin1Char('x')));
    // Limit and handler are restored before any check on the result, since a failing check returns
    // at once and would leave the limit on for the following tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(!ini.lastError().isEmpty());
    QCOMPARE(readFileBytes(path), before);
    // A half-written helper file must not stay behind next to the ini file either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"ovtq.ini"});
    QCOMPARE(ini.read("录音盒配置", "ver"), QStringLiteral("1.2"));

    // Without the limit the same write goes through, and says nothing.
    QVERIFY(ini.write("录音盒配置", "pfpmqh", QString(200, QLatin1Char('x'))));
    QVERIFY(ini.lastError().isEmpty());
}

void TestIniFile::refusedValueChangesNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("value adds a key with CRLF") << "ver"
                                                << "1.3\r\npmqh=否";
    QTest::newRow("value adds a key with LF") << "ver"
                                              << "1.3\npmqh=否";
    // The reader takes a lone CR as a line end, so this value would come back as a shortened value
    // followed by a section line.
    QTest::newRow("value adds a section with CR") << "ver"
                                                  << "1.3\r[录音盒配置]";
    QTest::newRow("key with a line break") << "pmqh=否\nver"
                                           << "1.3";
    QTest::newRow("character GBK lacks") << "pfpmqh"
                                         << "/media/disk😀x/";
    // 0xd83d is the first half of a surrogate pair; without its second half it is no character and
    // has no GBK form.
    QTest::newRow("lone surrogate") << "pfpmqh" << QString(QChar(0xd83d)) + "x";
    QTest::newRow("key GBK lacks") << "pf😀"
                                   << "/media/disk/";
}

void TestIniFile::refusedValueChangesNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    const QByteArray before = gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\npfpmqh=/media/disk/\r\n");
    QVERIFY(writeFileBytes(path, before));
    IniFile ini(path);
    QVERIFY(!ini.write("录音盒配置", key, value));
    // The message names the key, so the user can tell which setting was not stored.
    QVERIFY(ini.lastError().contains(key));
    QCOMPARE(readFileBytes(path), before);
    QCOMPARE(ini.read("录音盒配置", "pmqh"), QStringLiteral("是"));
    QCOMPARE(ini.read("录音盒配置", "pfpmqh"), QStringLiteral("/media/disk/"));

    // Nor is a new file made for it.
    IniFile fresh(dir.filePath("new.ini"));
    QVERIFY(!fresh.write("录音盒配置", key, value));
    QVERIFY(!fresh.exists());
}

void TestIniFile::largeFileIsNeitherReadNorRewritten_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("used");
    // The limit is inclusive: a file of exactly MaxFileBytes is still read and written.
    QTest::newRow("at the limit") << IniFile::MaxFileBytes << true;
    QTest::newRow("one byte beyond") << IniFile::MaxFileBytes + 1 << false;
    QTest::newRow("far beyond") << 8 * IniFile::MaxFileBytes << false;
}

void TestIniFile::largeFileIsNeitherReadNorRewritten()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, used);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
    QByteArray before = gbk("[录音盒配置]\r\nver=1.2\r\n;");
    // The filler sits on one line after the semicolon. The text so far is 24 bytes, so size - 26
    // letters and the 2 bytes of CRLF bring the file to exactly size.
    before.append(size - before.size() - 2, 'x').append("\r\n");
    QCOMPARE(before.size(), size);
    QVERIFY(writeFileBytes(path, before));

    IniFile ini(path);
    QCOMPARE(ini.read("录音盒配置", "ver"), used ? QStringLiteral("1.2") : QString());
    QCOMPARE(ini.write("录音盒配置", "pmqh", "否"), used);
    if (used) {
        // The added line takes the file 9 bytes past the limit, so the raw bytes are searched here
        // instead of asking IniFile again.
        QVERIFY(readFileBytes(path).contains("pmqh="));
    } else {
        QVERIFY(ini.lastError().contains(path));
        // Appending obeys the same limit as write(); the byte comparison below covers both refused
        // calls.
        QVERIFY(!ini.appendBytes("[x]\r\n"));
        QCOMPARE(readFileBytes(path), before);
    }
}

void TestIniFile::settingFromOutsideReportsARefusal()
{
    QTemporaryDir dir;
    PromptRecorder prompts;
    SettingsFile settings(dir.filePath("ovtq.ini"));
    // A successful write must stay silent; only the refused one below may add a prompt.
    QVERIFY(settings.writeReported("pfpmqh", "/media/disk/"));
    QCOMPARE(prompts.requests.size(), 0);

    QVERIFY(!settings.writeReported("pfpmqh", "/media/disk😀x/"));
    QCOMPARE(prompts.requests.size(), 1);
    // The prompt shows the text of lastError() unchanged, so the wording has a single source.
    QCOMPARE(prompts.requests.constFirst().text, settings.lastError());
    QVERIFY(prompts.requests.constFirst().text.contains("pfpmqh"));
    QCOMPARE(settings.read("pfpmqh"), QStringLiteral("/media/disk/"));
}

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
