/*
 * Checks how recording file names are built from a call's facts, read back into them, and kept
 * apart when a name is taken. Building and reading are tested as a pair: a name made from a row's
 * parts has to parse into the same parts, with the serial and number in their cleaned form. Other
 * tests feed the parser names it has to refuse and start times around clock changes. Tests that
 * touch the disk work inside a temporary directory.
 */
#include "TempProgramDir.h"
#include "TestFiles.h"

#include "calls/RecordingFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestRecordingFileName : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void safePart_data();
    void safePart();
    void missingWaveDirectoryIsCreated();
    void foreignNamesAreNotRead_data();
    void foreignNamesAreNotRead();
    void startsAroundClockChanges_data();
    void startsAroundClockChanges();
    void takenNamesGetASuffix();
};

void TestRecordingFileName::names_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("ring"); // null: an outgoing name
    QTest::addColumn<QString>("expected");

    QTest::newRow("incoming") << "/mnt/e/"
                              << "S12"
                              << "来电"
                              << "888"
                              << "2"
                              << "/mnt/e/wave/S12 1号 2015-11-20  09-05-07 来电 888 2.wav";
    QTest::newRow("missed") << "/mnt/e/"
                            << "S12"
                            << "未接"
                            << "13800138000"
                            << "0"
                            << "/mnt/e/wave/S12 1号 2015-11-20  09-05-07 未接 13800138000 0.wav";
    // The ring text is empty but not null, so this is still an incoming name. Number and ring both
    // keep their separating space, which leaves two blanks before ".wav".
    QTest::newRow("missed, no number") << "/mnt/e/"
                                       << "S12"
                                       << "未接"
                                       << ""
                                       << ""
                                       << "/mnt/e/wave/S12 1号 2015-11-20  09-05-07 未接  .wav";
    QTest::newRow("outgoing") << "/mnt/e/"
                              << "S12"
                              << "去电"
                              << "888" << QString()
                              << "/mnt/e/wave/S12 1号 2015-11-20  09-05-07 去电 888.wav";
    QTest::newRow("base without slash")
        << "/home/desk"
        << "S12"
        << "去电"
        << "888" << QString() << "/home/desk/wave/S12 1号 2015-11-20  09-05-07 去电 888.wav";
    // Each ".." and each "/" turns into one "_": "../../" gives four of them, and the slash after
    // "etc" a fifth. No separator is left that could lead out of the wave directory.
    QTest::newRow("number climbing out")
        << "/mnt/e/"
        << "S12"
        << "来电"
        << "../../etc/passwd"
        << "2"
        << "/mnt/e/wave/S12 1号 2015-11-20  09-05-07 来电 ____etc_passwd 2.wav";
    QTest::newRow("serial with slash")
        << "/mnt/e/"
        << "S/12"
        << "去电"
        << "888" << QString() << "/mnt/e/wave/S_12 1号 2015-11-20  09-05-07 去电 888.wav";
}

void TestRecordingFileName::names()
{
    QFETCH(QString, base);
    QFETCH(QString, serial);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, ring);
    QFETCH(QString, expected);

    BoxFacts facts;
    facts.deviceSerial = serial;
    facts.usbModuleText = QStringLiteral("1号");
    const QString stamp = QStringLiteral("2015-11-20  09-05-07");
    // The choice is made on null, not on empty: the missed call without a number has an empty ring
    // and must still go through forIncoming().
    const QString name = ring.isNull()
                             ? RecordingFileName::forOutgoing(base, facts, stamp, kind, number)
                             : RecordingFileName::forIncoming(base, facts, stamp, kind, number, ring);
    QCOMPARE(name, expected);
    // Whatever the numbers hold, the file lands directly in wave/.
    QCOMPARE(QFileInfo(name).path() + QLatin1Char('/'), RecordingFileName::waveDirectory(base));

    // The name gives its call back, as the recovery of unstored recordings reads it.
    for (const QString& form : {name, name.chopped(4) + QStringLiteral(" (2).wav")}) {
        // The second form is the one a taken name gets: ".wav" is cut off and " (2).wav" put in
        // its place. An outgoing name ends with the number, so the suffix must not be read as part
        // of it.
        const std::optional<RecordingFileName::NameParts> parts = RecordingFileName::parse(form);
        QVERIFY2(parts, qPrintable(form));
        // The original text cannot be had back from a name: serial "S/12" is written, and
        // therefore read, as "S_12".
        QCOMPARE(parts->serial, RecordingFileName::safePart(serial));
        QCOMPARE(parts->module, QStringLiteral("1号"));
        QCOMPARE(parts->startedAt, QDateTime(QDate(2015, 11, 20), QTime(9, 5, 7)));
        QCOMPARE(parts->callKind, kind);
        QCOMPARE(parts->number, RecordingFileName::safePart(number));
    }
}

void TestRecordingFileName::foreignNamesAreNotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("any WAV file") << "song.wav";
    QTest::newRow("no kind") << "S12 1号 2015-11-20  09-05-07 888 2.wav";
    QTest::newRow("no date") << "S12 1号 来电 888 2.wav";
    // The stamp has the right shape, but there is no month 13 or day 40, so matching digits alone
    // is not enough.
    QTest::newRow("impossible date") << "S12 1号 2015-13-40  09-05-07 来电 888 2.wav";
    // An incoming name needs the ring text after the number; the same name with 去电 would be a
    // complete outgoing one.
    QTest::newRow("incoming without ring") << "S12 1号 2015-11-20  09-05-07 来电 888.wav";
    // The extension has to end the name, so a partly written file with a further ending is not
    // taken for a recording.
    QTest::newRow("not a WAV name") << "S12 1号 2015-11-20  09-05-07 去电 888.wav.part";
}

void TestRecordingFileName::foreignNamesAreNotRead()
{
    QFETCH(QString, name);
    QVERIFY(!RecordingFileName::parse(name));
}

// A name's start is the time QDateTime::fromString reads from its stamp, also in the hours a clock goes
// back (read twice) or forward (never were), minute by minute.
void TestRecordingFileName::startsAroundClockChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");

    QTest::newRow("Berlin, back") << QByteArray("Europe/Berlin") << QDate(2023, 10, 29);
    QTest::newRow("Berlin, forward") << QByteArray("Europe/Berlin") << QDate(2023, 3, 26);
    QTest::newRow("Lord Howe, half an hour back") << QByteArray("Australia/Lord_Howe") << QDate(2023, 4, 2);
    QTest::newRow("Moscow, two hours back") << QByteArray("Europe/Moscow") << QDate(2014, 10, 26);
    QTest::newRow("Santiago, forward at midnight") << QByteArray("America/Santiago") << QDate(2023, 9, 3);
    // No clock change falls on this day; the row shows that ordinary times agree too.
    QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << QDate(2015, 11, 20);
}

void TestRecordingFileName::startsAroundClockChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);

    // qgetenv() gives an empty array both for an unset and for an empty variable, so whether TZ
    // was set is kept separately for putting it back.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", zone);
    // Differences are gathered and compared after TZ is restored. A failing check inside the loop
    // would return at once and leave the later tests in the wrong zone.
    QStringList differing;
    for (int minute = 0; minute < 4 * 60; minute += 5) {
        // Minute 125, for example, becomes "02-05-30". The 48 stamps run from 00:00:30 to
        // 03:55:30.
        const QString stamp = day.toString(QStringLiteral("yyyy-MM-dd")) +
                              QTime(minute / 60, minute % 60, 30).toString(QStringLiteral("  HH-mm-ss"));
        const std::optional<RecordingFileName::NameParts> parts =
            RecordingFileName::parse(QStringLiteral("S12 1号 %1 来电 888 2.wav").arg(stamp));
        const QDateTime read = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd  HH-mm-ss"));
        // Both readers have to agree on whether the time exists at all, and then on the instant.
        // Comparing milliseconds since the epoch also tells the two passes of a repeated hour
        // apart, which the clock text does not.
        if (bool(parts) != read.isValid() ||
            (parts && parts->startedAt.toMSecsSinceEpoch() != read.toMSecsSinceEpoch()))
            differing.append(stamp);
    }
    if (hadZone)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    QCOMPARE(differing, QStringList());
}

void TestRecordingFileName::takenNamesGetASuffix()
{
    TempProgramDir home;
    const QString name = home.file(QStringLiteral("S12 1号 2015-11-20  09-05-07 未接 888 2.wav"));
    // A free name comes back unchanged. Counting starts at 2, because the file without a suffix is
    // the first, and the suffix goes before the extension.
    QCOMPARE(RecordingFileName::firstFreeName(name), name);
    QVERIFY(writeFileBytes(name, "RIFF"));
    const QString second = home.file(QStringLiteral("S12 1号 2015-11-20  09-05-07 未接 888 2 (2).wav"));
    QCOMPARE(RecordingFileName::firstFreeName(name), second);
    // Just looking up a free name does not reserve it; the file has to exist before the next
    // number is given.
    QVERIFY(writeFileBytes(second, "RIFF"));
    QCOMPARE(RecordingFileName::firstFreeName(name),
             home.file(QStringLiteral("S12 1号 2015-11-20  09-05-07 未接 888 2 (3).wav")));
}

void TestRecordingFileName::safePart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("mobile number") << "13800138000"
                                   << "13800138000";
    QTest::newRow("short number") << "888"
                                  << "888";
    QTest::newRow("keypad signs") << "*86#"
                                  << "*86#";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one dot stays") << "1.5"
                                   << "1.5";
    // Two dots together become a single "_", while the lone dot in the row above is kept.
    QTest::newRow("dots") << ".."
                          << "_";
    QTest::newRow("separators") << "a/b\\c"
                                << "a_b_c";
    // Line feed, tab and the control character 1 are replaced one by one, so the text keeps its
    // length: six characters in, six out.
    QTest::newRow("control characters") << QStringLiteral("88\n8\t\x01") << "88_8__";
    // The expected length comes from the constant, so the row follows a changed limit as long as
    // that is not above 100.
    QTest::newRow("too long") << QString(100, u'9') << QString(RecordingFileName::MaxPartLength, u'9');
}

void TestRecordingFileName::safePart()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RecordingFileName::safePart(text), expected);
}

void TestRecordingFileName::missingWaveDirectoryIsCreated()
{
    TempProgramDir home;
    const QString base = home.path() + QStringLiteral("/drive/");
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("wave")));
    QVERIFY(RecordingFileName::ensureWaveDirectory(base));
    QVERIFY(QFileInfo(base + QStringLiteral("wave")).isDir());
    // An existing directory counts as success, so the call can be repeated.
    QVERIFY(RecordingFileName::ensureWaveDirectory(base)); // already there
}

QTEST_MAIN(TestRecordingFileName)
#include "tst_recordingfilename.moc"
