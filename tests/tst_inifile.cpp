#include "TestFiles.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray gbk(const char* utf8)
{
    return Gbk::encode(QString::fromUtf8(utf8));
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void writeCreatesMissingFile();
    void gbkRoundTrip();
    void failedWriteKeepsOldFile();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content"); // GBK bytes; empty = no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray file = gbk("[录音盒配置]\r\npmqh=是\r\nldpmqh=是 \r\nempty=\r\n[其他]\r\nver=9\r\n");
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
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("ovtq.ini");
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
    QTest::newRow("new key lands in its own section when another follows")
        << gbk("[录音盒配置]\r\npmqh=是\r\n\r\n[高级表格打印]\r\n标题=x\r\n") << "录音盒配置"
        << "ver"
        << "1.2" << gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\n\r\n[高级表格打印]\r\n标题=x\r\n");
    QTest::newRow("missing section appended") << gbk("[其他]\r\na=1\r\n") << "录音盒配置"
                                              << "ver"
                                              << "1.2" << gbk("[其他]\r\na=1\r\n[录音盒配置]\r\nver=1.2\r\n");
    QTest::newRow("file without final line end") << gbk("[录音盒配置]\r\npmqh=是") << "录音盒配置"
                                                 << "ver"
                                                 << "1.2" << gbk("[录音盒配置]\r\npmqh=是\r\nver=1.2\r\n");
    QTest::newRow("LF lines elsewhere stay LF") << gbk("[录音盒配置]\npmqh=是\n") << "录音盒配置"
                                                << "pmqh"
                                                << "否" << gbk("[录音盒配置]\npmqh=否\n");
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
    QCOMPARE(readFileBytes(path), after);
    QCOMPARE(ini.read(section, key), value);
}

void TestIniFile::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path);
    QVERIFY(!ini.exists());
    QVERIFY(ini.write("录音盒配置", "ver", "1.2"));
    QCOMPARE(readFileBytes(path), gbk("[录音盒配置]\r\nver=1.2\r\n"));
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
    IniFile ini(QStringLiteral("/nonexistent-dir/ovtq.ini"));
    QVERIFY(!ini.write("录音盒配置", "ver", "1.2"));
    QCOMPARE(ini.read("录音盒配置", "ver"), QString());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
