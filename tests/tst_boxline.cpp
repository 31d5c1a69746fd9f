/*
 * Puts raw reply texts into a fake box and checks what BoxLine turns them into: handles, seconds,
 * success flags or a list of drives. Qt Test calls each _data function first and then runs the
 * slot of the same base name once per row of its table. Every row builds a fresh FakePhoneBox, so
 * no reply carries over to the next.
 */
#include "FakePhoneBox.h"

#include "box/BoxLine.h"

#include <QTest>

#include <optional>

// The box's replies as the line's users get them.
class TestBoxLine : public QObject
{
    Q_OBJECT

private slots:
    void recordingHandle_data();
    void recordingHandle();
    void recordedSeconds_data();
    void recordedSeconds();
    void finishedRecording_data();
    void finishedRecording();
    void playbackStart_data();
    void playbackStart();
    void drives_data();
    void drives();
};

void TestBoxLine::recordingHandle_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("handle");

    QTest::newRow("number") << "12" << 12;
    // A fraction must not cost the handle: QString::toInt() alone would fail on "9.0" and give 0.
    QTest::newRow("written with a fraction") << "9.0" << 9;
    QTest::newRow("no reply") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
}

void TestBoxLine::recordingHandle()
{
    QFETCH(QString, reply);
    QFETCH(int, handle);
    FakePhoneBox box;
    box.answer(BoxRecording::Start, reply);
    QCOMPARE(BoxLine(box).startRecording(QStringLiteral("/tmp/a.wav")), handle);
}

void TestBoxLine::recordedSeconds_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<double>("seconds");

    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("fraction kept") << "12.7" << 12.7;
    QTest::newRow("none") << "0" << 0.0;
    // -1 comes through unchanged, so a short file stays distinct from a recording of 0 seconds;
    // unreadable replies become 0.0 instead.
    QTest::newRow("file short") << "-1" << -1.0;
    QTest::newRow("no reply") << "" << 0.0;
    QTest::newRow("no number") << "--" << 0.0;
}

void TestBoxLine::recordedSeconds()
{
    QFETCH(QString, reply);
    QFETCH(double, seconds);
    FakePhoneBox box;
    box.answer(BoxRecording::Seconds, reply);
    QCOMPARE(BoxLine(box).recordedSeconds(4), seconds);
}

void TestBoxLine::finishedRecording_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("whole");

    QTest::newRow("done") << "1" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("no reply") << "" << true;
    QTest::newRow("file short") << "-1" << false;
    // The minus sign alone decides: "-" is no number and still means failure, while an empty reply
    // counts as whole.
    QTest::newRow("minus sign without a number") << "-" << false;
}

void TestBoxLine::finishedRecording()
{
    QFETCH(QString, reply);
    QFETCH(bool, whole);
    FakePhoneBox box;
    box.answer(BoxRecording::Finish, reply);
    QCOMPARE(BoxLine(box).finishRecording(4), whole);
}

void TestBoxLine::playbackStart_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("handle");

    QTest::newRow("handle") << "7" << true << 7;
    // Handle 0 is a valid playback, so a refusal has to be an empty optional and not 0.
    QTest::newRow("handle 0") << "0" << true << 0;
    QTest::newRow("several digits") << "12" << true << 12;
    QTest::newRow("refused") << "-1" << false << 0;
    QTest::newRow("no reply") << "" << false << 0;
    // Qt's own number parsing would skip the blank and give 5; here the reply has to begin with a
    // digit.
    QTest::newRow("begins with a blank") << " 5" << false << 0;
}

void TestBoxLine::playbackStart()
{
    QFETCH(QString, reply);
    QFETCH(bool, started);
    QFETCH(int, handle);
    FakePhoneBox box;
    box.answer(BoxPlayback::Start, reply);
    const std::optional<int> playback = BoxLine(box).startPlayback(QStringLiteral("/tmp/a.wav"));
    QCOMPARE(playback.has_value(), started);
    // An empty optional must not be dereferenced, so the 0 in the refused rows is only a filler.
    if (started)
        QCOMPARE(*playback, handle);
}

void TestBoxLine::drives_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("drives");

    // Splitting an empty QString gives one empty entry by default; no drives must give an empty
    // list.
    QTest::newRow("none") << "" << QStringList();
    QTest::newRow("one") << "/" << QStringList{"/"};
    QTest::newRow("several") << "/,/home,/media/disk" << QStringList{"/", "/home", "/media/disk"};
}

void TestBoxLine::drives()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, drives);
    FakePhoneBox box;
    box.answer(BoxDisk::DriveList, reply);
    QCOMPARE(BoxLine(box).drives(), drives);
}

QTEST_MAIN(TestBoxLine)
#include "tst_boxline.moc"
