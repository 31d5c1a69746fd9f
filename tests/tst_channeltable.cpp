/*
 * Checks that ChannelTable::rebuild replaces the rows while page 0 is showing and leaves them
 * alone on another page. Each test row builds a two-channel table on page 0 first, then switches
 * the page and rebuilds with different texts and another channel count. Whichever set of texts is
 * found afterwards tells if the second rebuild took effect.
 */
#include "frontpage/ChannelTable.h"

#include <QtTest>

namespace {
LineTexts lineTexts(const QString& status, const QString& number, int channels)
{
    LineTexts line;
    line.lineStatus = status;
    line.callDirection = QStringLiteral("呼入");
    line.usbModuleText = QStringLiteral("2号");
    line.tileTimeText = QStringLiteral("11-20 09:05:07");
    line.tileNumberText = number;
    line.channelCount = channels;
    return line;
}
} // namespace

class TestChannelTable : public QObject
{
    Q_OBJECT

private slots:
    void rebuildFollowsTheFrontPage_data();
    void rebuildFollowsTheFrontPage();
};

void TestChannelTable::rebuildFollowsTheFrontPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tileCount");
    QTest::addColumn<QString>("status"); // of every row after the rebuild

    QTest::newRow("front page, one channel") << 0 << 1 << 1 << 1 << "来电";
    QTest::newRow("front page, three channels") << 0 << 3 << 3 << 3 << "来电";
    QTest::newRow("front page, no channel") << 0 << 0 << 0 << 0 << "";
    // A channel count of -1 must give an empty table, just as 0 does, and not a negative row
    // count.
    QTest::newRow("front page, box not opened") << 0 << -1 << 0 << 0 << "";
    // Three channels are offered on page 2, yet the two rows of the first rebuild stay, with their
    // old status.
    QTest::newRow("query page keeps the last table") << 2 << 3 << 2 << 2 << "空闲";
    QTest::newRow("contacts page keeps the last table") << 1 << 0 << 2 << 2 << "空闲";
}

void TestChannelTable::rebuildFollowsTheFrontPage()
{
    QFETCH(int, page);
    QFETCH(int, channels);
    QFETCH(int, rows);
    QFETCH(int, tileCount);
    QFETCH(QString, status);

    int currentPage = 0;
    // The table asks for the page through this callback, and the capture by reference lets the
    // later assignment to currentPage reach it.
    ChannelTable table([&currentPage] { return currentPage; });
    table.rebuild(lineTexts(QStringLiteral("空闲"), QStringLiteral("888"), 2));

    currentPage = page;
    table.rebuild(lineTexts(QStringLiteral("来电"), QStringLiteral("13800138000"), channels));

    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(table.tileCount(), tileCount);
    const QString number = page == 0 ? QStringLiteral("13800138000") : QStringLiteral("888");
    // Rows are numbered from 1.
    for (int i = 1; i <= rows; ++i) {
        const ChannelRow row = table.row(i);
        QCOMPARE(row.status, status);
        QCOMPARE(row.direction, QStringLiteral("呼入"));
        QCOMPARE(row.module, QStringLiteral("2号"));
        QCOMPARE(row.time, QStringLiteral("11-20 09:05:07"));
        QCOMPARE(row.station, QStringLiteral("前台"));
        QCOMPARE(row.number, number);
    }
    // Asking for the row after the last must give an empty record, which for an empty table means
    // row 1.
    QCOMPARE(table.row(rows + 1).status, QString());
}

QTEST_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
