/*
 * Checks how TextNumber reads the number at the start of a text, as a double through value and as
 * an int through toInt. Each row gives one text with both expected results: leading blanks are
 * skipped, whatever follows the number is ignored, and a text that starts with no number reads as
 * 0.
 */
#include "platform/TextNumber.h"

#include <QTest>

class TestTextNumber : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestTextNumber::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");

    QTest::newRow("empty") << "" << 0.0 << 0;
    QTest::newRow("plain") << "120" << 120.0 << 120;
    QTest::newRow("fraction dropped") << "12.7" << 12.7 << 12;
    // The fraction is cut off towards zero; rounding down would give -4.
    QTest::newRow("negative") << "-3.9" << -3.9 << -3;
    QTest::newRow("leading blanks") << "  42" << 42.0 << 42;
    QTest::newRow("unit after the number") << "4px" << 4.0 << 4;
    QTest::newRow("no number") << "abc" << 0.0 << 0;
    QTest::newRow("sign alone") << "-" << 0.0 << 0;
    QTest::newRow("point alone") << "." << 0.0 << 0;
    QTest::newRow("exponent") << "1e3" << 1000.0 << 1000;
    QTest::newRow("e without digits is not an exponent") << "7e" << 7.0 << 7;
    QTest::newRow("full-width digits are not digits") << "１２" << 0.0 << 0;
    QTest::newRow("negative whole") << "-15s" << -15.0 << -15;
    QTest::newRow("leading zeros, plus") << "+007" << 7.0 << 7;
    // toInt stops at the largest int, while value keeps the magnitude.
    QTest::newRow("more digits than a double holds")
        << "12345678901234567891" << 12345678901234567891.0 << 2147483647;
    QTest::newRow("beyond int") << "99999999999" << 99999999999.0 << 2147483647;
}

void TestTextNumber::read()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, whole);
    // QCOMPARE allows doubles a tiny relative difference.
    QCOMPARE(TextNumber::value(text), value);
    QCOMPARE(TextNumber::toInt(text), whole);
}

QTEST_GUILESS_MAIN(TestTextNumber)
#include "tst_textnumber.moc"
