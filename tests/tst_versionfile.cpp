/*
 * Checks two pure steps of the update check: cutting version, date and address out of the
 * published text, and deciding whether a version is offered. Both tests are tables whose rows hold
 * the input and the expected result, and no server or window is involved. The parsing rows state
 * the format: a marker, a value and a closing hyphen, with the entries independent of each other
 * and of their order.
 */
#include "app/UpdateCheck.h"
#include "app/VersionFile.h"
#include "platform/Gbk.h"

#include <QtTest>

class TestVersionFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void offersUpdate_data();
    void offersUpdate();
};

void TestVersionFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("address");

    const QString address = QStringLiteral("http://example.invalid/new");
    // The entries may follow one another on one line; the closing hyphen separates them, not a
    // line break.
    QTest::newRow("all three") << "最新版本：V20160101-更新时间：20160101-下载地址：" + address + "-"
                               << "V20160101"
                               << "20160101" << address;
    QTest::newRow("anywhere, any order, with text around")
        << "说明\r\n下载地址：" + address + "-\r\n更新时间：20160101-\r\n最新版本：V2-\r\n"
        << "V2"
        << "20160101" << address;
    // A missing marker affects its own value only, so the version still arrives without a date or
    // address.
    QTest::newRow("missing markers give empty values") << "最新版本：V3-"
                                                       << "V3"
                                                       << ""
                                                       << "";
    QTest::newRow("empty file") << ""
                                << ""
                                << ""
                                << "";
    // The value ends at the first hyphen after its marker, so a date written with hyphens loses
    // its month and day. The same rule would cut an address that contains a hyphen.
    QTest::newRow("a hyphenated date keeps its year only") << "更新时间：2016-01-01-"
                                                           << ""
                                                           << "2016"
                                                           << "";
    // Line breaks count as blanks too, so a closing hyphen on the next line does no harm.
    QTest::newRow("blanks trimmed") << "最新版本：  V4 \r\n-"
                                    << "V4"
                                    << ""
                                    << "";
    // Without the hyphen the end of the value is unknown, so it is dropped and not read to the end
    // of the text.
    QTest::newRow("value without its closing hyphen") << "最新版本：V5"
                                                      << ""
                                                      << ""
                                                      << "";
    QTest::newRow("first occurrence counts") << "最新版本：V6-最新版本：V7-"
                                             << "V6"
                                             << ""
                                             << "";
    // This row and the next fix the limit from both sides: 200 characters are kept whole, and 201
    // give no value at all, not a shortened one.
    QTest::newRow("too long a value is none") << "最新版本：" + QString(201, 'v') + "-"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("longest value kept") << "最新版本：" + QString(200, 'v') + "-" << QString(200, 'v') << ""
                                        << "";
    QTest::newRow("https address") << "下载地址：https://example.invalid/n-"
                                   << ""
                                   << ""
                                   << "https://example.invalid/n";
    // Only web addresses get through. A local file, a missing scheme and ftp each give no address,
    // so the download never sees them.
    QTest::newRow("file address refused") << "下载地址：file:///etc/passwd-"
                                          << ""
                                          << ""
                                          << "";
    QTest::newRow("address without scheme refused") << "下载地址：example.invalid/n-"
                                                    << ""
                                                    << ""
                                                    << "";
    QTest::newRow("ftp address refused") << "下载地址：ftp://example.invalid/n-"
                                         << ""
                                         << ""
                                         << "";
}

void TestVersionFile::parse()
{
    QFETCH(QString, text);
    // The rows are written as Unicode and encoded here, since the parser takes the raw GBK bytes
    // of the file.
    const VersionFile file = VersionFile::parse(Gbk::encode(text));
    QTEST(file.latestVersion, "version");
    QTEST(file.updateDate, "date");
    QTEST(file.downloadAddress, "address");
}

void TestVersionFile::offersUpdate_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("offered");

    QTest::newRow("newer") << "V20151120"
                           << "V20160101" << true;
    // Versions are compared for difference, not for order, so publishing an older one moves
    // installations back to it.
    QTest::newRow("older counts too") << "V20151120"
                                      << "V20150101" << true;
    QTest::newRow("equal") << "V20151120"
                           << "V20151120" << false;
    // Both sides are trimmed before the comparison; otherwise a stray blank in the settings or the
    // file would offer the same version again.
    QTest::newRow("equal after trimming") << " V20151120 "
                                          << "V20151120  " << false;
    // A version file that gives no version must not count as a difference, or a failed fetch would
    // lead to an offer.
    QTest::newRow("nothing published") << "V20151120"
                                       << "" << false;
    // The version need not have the same form as the published one, because no number is taken out
    // of it.
    QTest::newRow("first-run version 1.2") << "1.2"
                                           << "V20151120" << true;
}

void TestVersionFile::offersUpdate()
{
    QFETCH(QString, installed);
    QFETCH(QString, latest);
    QTEST(UpdateCheck::offersUpdate(installed, latest), "offered");
}

// Nothing here needs widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestVersionFile)
#include "tst_versionfile.moc"
