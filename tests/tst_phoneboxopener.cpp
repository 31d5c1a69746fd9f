/*
 * Tests the opening sequence of the phone box: which questions are asked, which of the repeated
 * replies is used where, and what is logged and kept. openPhoneBox() questions a box, fills
 * BoxFacts and writes its lines through a log sink. FakePhoneBox records the calls and hands out
 * prepared replies, while SimulatedPhoneBox takes the same path as a plugged or unplugged device.
 * Repeated replies are not interchangeable, so dropping one question would shift the later replies
 * to the wrong use.
 */
#include "FakePhoneBox.h"

#include "box/BoxFacts.h"
#include "box/PhoneBoxOpener.h"
#include "box/SimulatedPhoneBox.h"
#include "core/OperationsLog.h"

#include <QtTest>

namespace {

// The sink keeps a reference, so the log must outlive every use of the sink.
LogSink appendTo(OperationsLog& log)
{
    return [&log](const QString& text) { log.append(text); };
}

} // namespace

class TestPhoneBoxOpener : public QObject
{
    Q_OBJECT

private slots:
    void questionsInOrder();
    void eachReplyUsedAsAsked();
    void openOutcome_data();
    void openOutcome();
    void channelCount_data();
    void channelCount();
    void simulatedBox_data();
    void simulatedBox();
};

void TestPhoneBoxOpener::questionsInOrder()
{
    FakePhoneBox box;
    OperationsLog log;
    BoxFacts facts;
    openPhoneBox(box, facts, appendTo(log));

    // Three opens come first, then twelve questions of code 14 in runs of 2, 2, 1, 3 and 4, then
    // one call of code 4.
    const QStringList expected = {
        "0(0,0,0)", "0(0,0,0)", "0(0,0,0)", "14(0,3)", "14(0,3)", "14(0,4)", "14(0,4)", "14(0,7)",
        "14(0,6)",  "14(0,6)",  "14(0,6)",  "14(0,8)", "14(0,8)", "14(0,8)", "14(0,8)", "4(0,1,2)",
    };
    QCOMPARE(box.calls, expected);
}

void TestPhoneBoxOpener::eachReplyUsedAsAsked()
{
    // Every question gets a different reply, so the test sees which one each use takes.
    FakePhoneBox box;
    // The second reply decides success and the third is the one logged, so "opened" appears beside
    // the success text.
    for (const char* reply : {"a", "1", "opened"})
        box.answerOnce(FakePhoneBox::kOpen, BoxReply(reply));
    for (const char* reply : {"type 1", "type 2"})
        box.answerOnce(BoxInfo::ChannelType, BoxReply(reply));
    for (const char* reply : {"modules 1", "modules 2"})
        box.answerOnce(BoxInfo::FunctionModules, BoxReply(reply));
    box.answerOnce(BoxInfo::ChannelCount, BoxReply("3"));
    // The second serial number is logged and the third is kept in the facts.
    for (const char* reply : {"S1", "S2", "S3"})
        box.answerOnce(BoxInfo::SerialNumber, BoxReply(reply));
    // The second reply is logged, the third becomes the text 7号 and the fourth the number; 8.9
    // gives 8, so the fraction is cut and not rounded.
    for (const char* reply : {"5", "6", "7", "8.9"})
        box.answerOnce(BoxInfo::UsbModule, BoxReply(reply));

    OperationsLog log;
    log.append(QStringLiteral("\r\nbefore"));
    BoxFacts facts;
    openPhoneBox(box, facts, appendTo(log));

    QCOMPARE(log.text(), QStringLiteral("\r\nbefore"
                                        "\r\nopened  打开录音设备成功"
                                        "\r\ntype 2   获取通道类型"
                                        "\r\nmodules 2   获取通道功能模块"
                                        "\r\n3    获取通道数量"
                                        "\r\nS2  获取通道序列号"
                                        "\r\n6  通道所在的USB模块ID"));
    QCOMPARE(facts.channelCount, 3);
    QCOMPARE(facts.deviceSerial, QStringLiteral("S3"));
    QCOMPARE(facts.usbModuleText, QStringLiteral("7号"));
    QCOMPARE(facts.usbModuleId, 8);
}

void TestPhoneBoxOpener::openOutcome_data()
{
    // The second reply alone decides between 成功 and 失败, while the printed one is the third: 1, 0,
    // 1 prints 1 with the failure text. The comparison is exact, so "1 " counts as a failure.
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("second says 1") << QStringList{"0", "1", "1"} << "\r\n1  打开录音设备成功";
    QTest::newRow("only first and third say 1") << QStringList{"1", "0", "1"} << "\r\n1  打开录音设备失败";
    QTest::newRow("no box") << QStringList{"", "", ""} << "\r\n  打开录音设备失败";
    QTest::newRow("1 with a blank is not 1") << QStringList{"1", "1 ", "1"} << "\r\n1  打开录音设备失败";
}

void TestPhoneBoxOpener::openOutcome()
{
    QFETCH(QStringList, replies);
    QFETCH(QString, firstLine);

    FakePhoneBox box;
    for (const QString& reply : replies)
        box.answerOnce(FakePhoneBox::kOpen, BoxReply(reply));
    OperationsLog log;
    BoxFacts facts;
    openPhoneBox(box, facts, appendTo(log));

    QVERIFY2(log.text().startsWith(firstLine + QStringLiteral("\r\n")), qPrintable(log.text()));
    // The information questions and the parameter follow whatever the open answered.
    QCOMPARE(box.callsOf(14).size(), 12);
    QCOMPARE(box.callsOf(4), QStringList{"4(0,1,2)"});
    // A line break starts each of the six log lines: open, type, modules, count, serial number and
    // USB module.
    QCOMPARE(log.text().count(QStringLiteral("\r\n")), 6);
}

void TestPhoneBoxOpener::channelCount_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("count");

    QTest::newRow("2") << "2" << 2;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("negative") << "-1" << -1;
    // Only the number at the start counts, after a leading blank; the log still shows the reply as
    // it came.
    QTest::newRow("leading blank, trailing text") << " 4ch" << 4;
}

void TestPhoneBoxOpener::channelCount()
{
    QFETCH(QString, reply);
    QFETCH(int, count);

    FakePhoneBox box;
    box.answer(BoxInfo::ChannelCount, BoxReply(reply));
    OperationsLog log;
    BoxFacts facts;
    // No row expects 99, so an empty reply has to set the count to 0 and not leave the field
    // alone.
    facts.channelCount = 99;
    openPhoneBox(box, facts, appendTo(log));
    QCOMPARE(facts.channelCount, count);
    QVERIFY(log.text().contains(QStringLiteral("\r\n") + reply + QStringLiteral("    获取通道数量\r\n")));
}

void TestPhoneBoxOpener::simulatedBox_data()
{
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("moduleText");
    QTest::addColumn<int>("moduleId");

    // Channel type and modules are taken from the simulator's defaults, so the expected log
    // follows them when they change.
    const SimulatedPhoneBox::Facts f;
    QTest::newRow("plugged in") << true
                                << "\r\n1  打开录音设备成功\r\n" + f.channelType + "   获取通道类型\r\n" +
                                       f.functionModules +
                                       "   获取通道功能模块\r\n1    获取通道数量"
                                       "\r\nSIM0001  获取通道序列号\r\n1  通道所在的USB模块ID"
                                << 1 << "SIM0001"
                                << "1号" << 1;
    // Unplugged, the open replies 0 and the other replies are empty: the six lines remain with
    // their blanks and labels, and the module text is the bare 号.
    QTest::newRow("unplugged") << false
                               << "\r\n0  打开录音设备失败\r\n   获取通道类型\r\n   获取通道功能模块"
                                  "\r\n    获取通道数量\r\n  获取通道序列号\r\n  通道所在的USB模块ID"
                               << 0 << ""
                               << "号" << 0;
}

void TestPhoneBoxOpener::simulatedBox()
{
    QFETCH(bool, plugged);
    QFETCH(QString, log);
    QFETCH(int, channelCount);
    QFETCH(QString, serial);
    QFETCH(QString, moduleText);
    QFETCH(int, moduleId);

    SimulatedPhoneBox box;
    box.setPlugged(plugged);
    OperationsLog operations;
    BoxFacts facts;
    openPhoneBox(box, facts, appendTo(operations));

    QCOMPARE(operations.text(), log);
    QCOMPARE(facts.channelCount, channelCount);
    QCOMPARE(facts.deviceSerial, serial);
    QCOMPARE(facts.usbModuleText, moduleText);
    QCOMPARE(facts.usbModuleId, moduleId);
}

QTEST_MAIN(TestPhoneBoxOpener)
#include "tst_phoneboxopener.moc"
