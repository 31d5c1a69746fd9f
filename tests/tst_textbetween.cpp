/*
 * Runs textBetween over a table of cases in GBK: the source and both markers are encoded, the text
 * between them is cut out, and the result is decoded again for the comparison. Together the rows
 * settle which occurrences count: the first left marker, then the first right marker that begins
 * at or after its end, both matched by case. If either is not found that way, the answer is empty.
 */
#include "platform/Gbk.h"
#include "platform/TextBetween.h"

#include <QtTest>

class TestTextBetween : public QObject
{
    Q_OBJECT

private slots:
    void between_data();
    void between();
};

void TestTextBetween::between_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("expected");

    QTest::newRow("between the markers") << "a[x]b"
                                         << "["
                                         << "]"
                                         << "x";
    // A search that ran on to the last right marker would give "1]-[2" here.
    QTest::newRow("first left, first right after it") << "[1]-[2]"
                                                      << "["
                                                      << "]"
                                                      << "1";
    QTest::newRow("right only before left") << "]x[y"
                                            << "["
                                            << "]"
                                            << "";
    // The right marker at position 0 is passed over, because the search for it starts at 3, after
    // the left one; the match is at 4.
    QTest::newRow("right before and after left") << "]x[y]"
                                                 << "["
                                                 << "]"
                                                 << "y";
    QTest::newRow("no left") << "abc"
                             << "["
                             << "]"
                             << "";
    QTest::newRow("no right") << "a[bc"
                              << "["
                              << "]"
                              << "";
    // An empty stretch reads the same as a missing marker, so the compared text alone cannot tell
    // the two apart.
    QTest::newRow("empty between") << "[]"
                                   << "["
                                   << "]"
                                   << "";
    // The left marker covers positions 1 and 2, dash included, so the search resumes at 3 and ends
    // at the dash at 4.
    QTest::newRow("right overlapping left is not counted") << "ab-c-"
                                                           << "b-"
                                                           << "-"
                                                           << "c";
    QTest::newRow("case-sensitive") << "<TD>x</td>y</TD>"
                                    << "<TD>"
                                    << "</TD>"
                                    << "x</td>y";
    // The left marker's five characters take ten bytes in GBK, so its end has to be reckoned in
    // the encoded text. The inner tags stay in the result, since only "</TR>" ends it.
    QTest::newRow("Chinese markers in GBK") << "卡号归属地</TD><TD>北京 移动</TD></TR>"
                                            << "卡号归属地"
                                            << "</TR>"
                                            << "</TD><TD>北京 移动</TD>";
    QTest::newRow("first of each, markers of several characters") << "<a>1<b>2<a>3<b>"
                                                                  << "<a>"
                                                                  << "<b>"
                                                                  << "1";
    // "TD>" does occur at position 2, but inside the left marker; only "b" is left to search.
    QTest::newRow("right inside left is not after it") << "a<TD>b"
                                                       << "<TD>"
                                                       << "TD>"
                                                       << "";
    QTest::newRow("left of another case is no left") << "<td>x</TD>"
                                                     << "<TD>"
                                                     << "</TD>"
                                                     << "";
    QTest::newRow("version value") << "最新版本：V20160101-更新时间：20160101-"
                                   << "最新版本："
                                   << "-"
                                   << "V20160101";
}

void TestTextBetween::between()
{
    QFETCH(QString, source);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, expected);
    QCOMPARE(Gbk::decode(textBetween(Gbk::encode(source), Gbk::encode(left), Gbk::encode(right))), expected);
}

QTEST_GUILESS_MAIN(TestTextBetween)
#include "tst_textbetween.moc"
