#include "CallTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "calls/LinkNumbers.h"
#include "core/CallState.h"

#include <QTest>

class TestLinkNumbers : public QObject
{
    Q_OBJECT

private slots:
    void nextNumber_data();
    void nextNumber();
    void runWithoutDatabaseCountsOn();
};

void TestLinkNumbers::nextNumber_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("callRows");
    QTest::addColumn<QStringList>("recordingRows");
    QTest::addColumn<QStringList>("expected"); // one entry per number made in a row; "" = refused
    QTest::addColumn<bool>("refusedMessage");

    const QDate day(2015, 11, 20);
    QTest::newRow("nothing stored") << day << QStringList() << QStringList() << QStringList{"1511200001"}
                                    << false;
    QTest::newRow("same day") << day << QStringList{"1511200006", "1511200007"} << QStringList{"1511200007"}
                              << QStringList{"1511200008"} << false;
    QTest::newRow("earlier day") << day << QStringList{"1511190042"} << QStringList{"1511190042"}
                                 << QStringList{"1511200001"} << false;
    QTest::newRow("later day stored, clock set back") << day << QStringList{"1511210005", "1511200003"}
                                                      << QStringList() << QStringList{"1511200004"} << false;
    QTest::newRow("orphan recording row holds the candidate")
        << day << QStringList{"1511200005"} << QStringList{"1511200005", "1511200006"}
        << QStringList{"1511200007"} << false;
    QTest::newRow("numbers made in a row without storing")
        << day << QStringList{"1511200002"} << QStringList() << QStringList{"1511200003", "1511200004"}
        << false;
    QTest::newRow("malformed stored number ignored") << day << QStringList{"15112000x9", "1511200002"}
                                                     << QStringList() << QStringList{"1511200003"} << false;
    QTest::newRow("later year keeps the form") << QDate(2023, 1, 5) << QStringList{"2301050099"}
                                               << QStringList() << QStringList{"2301050100"} << false;
    QTest::newRow("last of the day") << day << QStringList{"1511209998"} << QStringList()
                                     << QStringList{"1511209999", ""} << true;
    QTest::newRow("day used up") << day << QStringList{"1511209999"} << QStringList() << QStringList{""}
                                 << true;
}

void TestLinkNumbers::nextNumber()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, callRows);
    QFETCH(QStringList, recordingRows);
    QFETCH(QStringList, expected);
    QFETCH(bool, refusedMessage);

    TempProgramDir home;
    CallTablesDatabase db(home.file(QStringLiteral("pkdrm.sj")));
    for (const QString& n : callRows)
        db.addCallRow(n);
    for (const QString& n : recordingRows)
        db.addRecordingRow(n);

    PromptRecorder prompts;
    CallState state;
    state.currentLinkNumber = QStringLiteral("1511200050"); // a stale value must not count
    LinkNumbers numbers(db.handle(), state, [today] { return today; });
    for (const QString& next : expected) {
        QCOMPARE(numbers.newLinkNumber(), !next.isEmpty());
        QCOMPARE(state.currentLinkNumber, next);
    }
    QCOMPARE(prompts.texts(), refusedMessage
                                  ? QStringList{QStringLiteral("今天的关联编号已用完，本次通话无法保存！")}
                                  : QStringList());
}

void TestLinkNumbers::runWithoutDatabaseCountsOn()
{
    PromptRecorder prompts;
    CallState state;
    LinkNumbers numbers(QSqlDatabase(), state, [] { return QDate(2015, 11, 20); });
    QVERIFY(numbers.newLinkNumber());
    QCOMPARE(state.currentLinkNumber, QStringLiteral("1511200001"));
    QVERIFY(numbers.newLinkNumber());
    QCOMPARE(state.currentLinkNumber, QStringLiteral("1511200002"));
    QVERIFY(prompts.requests.isEmpty());
}

QTEST_MAIN(TestLinkNumbers)
#include "tst_linknumbers.moc"
