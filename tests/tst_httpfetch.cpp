/*
 * Runs fetches against a loopback HTTP server and checks what they report: the outcome, the body,
 * the size cap and the time limit. Data rows pair a canned server answer with the expected result,
 * and answers() puts each row through both the waiting call and the signal-driven fetch into a
 * device. The remaining tests cover a device that refuses writes, a host that never completes an
 * answer, aborting, and building a URL from a host setting. A signal-driven fetch reports through
 * finished(), so the spy is created before start() and its wait() runs the event loop.
 */
#include "LoopbackHttpServer.h"
#include "ReadBufferRecordingNetwork.h"

#include "platform/HttpFetch.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QtTest>

namespace {
// What Qt may hold of an answer before it is read: a few megabytes, whatever the answer's size.
constexpr qint64 kFewMegabytes = 4 * 1024 * 1024;
} // namespace

class TestHttpFetch : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void deviceThatCannotBeWrittenFailsTheFetch();
    void deadHostGivesUpWithinTheTimeOut();
    void urlForHost_data();
    void urlForHost();
};

// An expected failure has an empty body. tooLarge is true just for the rows that break the cap, so
// the 404 and 500 rows fail with it false.
void TestHttpFetch::answers_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("tooLarge");

    // The bytes 0xc4 and 0xe3 must come back unchanged, so the body may not pass through a text
    // conversion.
    QTest::newRow("body") << LoopbackHttpServer::answer("200 OK", "a\xc4\xe3z") << qint64(1024) << true
                          << QByteArray("a\xc4\xe3z") << false;
    QTest::newRow("empty body") << LoopbackHttpServer::answer("200 OK", "") << qint64(1024) << true
                                << QByteArray() << false;
    // The cap is inclusive: 1024 bytes pass with maxBytes 1024, and 1025 bytes in the next row
    // fail.
    QTest::newRow("exactly the cap") << LoopbackHttpServer::answer("200 OK", QByteArray(1024, 'x'))
                                     << qint64(1024) << true << QByteArray(1024, 'x') << false;
    QTest::newRow("one byte over the cap") << LoopbackHttpServer::answer("200 OK", QByteArray(1025, 'x'))
                                           << qint64(1024) << false << QByteArray() << true;
    // 8 MiB is twice kFewMegabytes, so a reader that let Qt buffer the whole answer would be
    // caught by the last check of answers().
    QTest::newRow("a large body") << LoopbackHttpServer::answer("200 OK", QByteArray(8 * 1024 * 1024, 'x'))
                                  << qint64(8 * 1024 * 1024) << true << QByteArray(8 * 1024 * 1024, 'x')
                                  << false;
    QTest::newRow("a large body over the cap")
        << LoopbackHttpServer::answer("200 OK", QByteArray(8 * 1024 * 1024, 'x')) << qint64(1024 * 1024)
        << false << QByteArray() << true;
    QTest::newRow("not found") << LoopbackHttpServer::answer("404 Not Found", "gone") << qint64(1024) << false
                               << QByteArray() << false;
    QTest::newRow("server error") << LoopbackHttpServer::answer("500 Oops", "") << qint64(1024) << false
                                  << QByteArray() << false;
}

void TestHttpFetch::answers()
{
    QFETCH(QByteArray, response);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, ok);
    QFETCH(QByteArray, body);
    QFETCH(bool, tooLarge);

    LoopbackHttpServer server(response);
    ReadBufferRecordingNetwork network;
    const HttpFetch::Result result =
        HttpFetch::getAndWait(network, server.url(QStringLiteral("/x.txt")), {3000, maxBytes});
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.body, body);
    // An error text is present exactly when the fetch failed.
    QCOMPARE(result.error.isEmpty(), ok);
    QCOMPARE(result.tooLarge, tooLarge);

    // The same answer written to a device as it arrives: the same outcome, the body in the device.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    HttpFetch fetch(network);
    QSignalSpy finished(&fetch, &HttpFetch::finished);
    fetch.start(server.url(QStringLiteral("/x.txt")), {3000, maxBytes}, &sink);
    // The wait is longer than the fetch's own limit of 3000 ms, so a stuck fetch can still report
    // its time out before the test gives up.
    QVERIFY(finished.wait(5000));
    const auto written = finished.first().first().value<HttpFetch::Result>();
    QCOMPARE(written.ok, ok);
    // With a device given, the result's body stays empty even on success; the bytes are in the
    // device alone.
    QCOMPARE(written.body, QByteArray());
    QCOMPARE(written.tooLarge, tooLarge);
    // A failed fetch may leave part of the body in the device, but no more than maxBytes.
    if (ok)
        QCOMPARE(sink.data(), body);
    else
        QVERIFY(sink.data().size() <= maxBytes);

    // Kept in memory or written to a device, Qt holds no more than a bounded part of the answer.
    QCOMPARE(network.fetches.size(), 2);
    QCOMPARE(network.unboundedPaths(kFewMegabytes), QStringList());
}

void TestHttpFetch::deviceThatCannotBeWrittenFailsTheFetch()
{
    LoopbackHttpServer server(LoopbackHttpServer::answer("200 OK", "body"));
    QNetworkAccessManager network;
    QBuffer readOnly;
    // The buffer is open but refuses writes, so a good 200 answer must still end as a failure with
    // an error text.
    readOnly.open(QIODevice::ReadOnly);
    HttpFetch fetch(network);
    QSignalSpy finished(&fetch, &HttpFetch::finished);
    fetch.start(server.url(QStringLiteral("/x.txt")), {3000, 1024}, &readOnly);
    QVERIFY(finished.wait(5000));
    const auto result = finished.first().first().value<HttpFetch::Result>();
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

void TestHttpFetch::deadHostGivesUpWithinTheTimeOut()
{
    LoopbackHttpServer silent{QByteArray()};
    QNetworkAccessManager network;
    HttpFetch fetch(network);
    QSignalSpy finished(&fetch, &HttpFetch::finished);
    fetch.start(silent.url(QStringLiteral("/x.txt")), {200, 1024});
    QVERIFY(finished.wait(5000));
    // Giving up is reported once, not once for the time out and again for the closed connection.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!finished.first().first().value<HttpFetch::Result>().ok);

    // An aborted fetch says nothing more.
    fetch.start(silent.url(QStringLiteral("/x.txt")), {200, 1024});
    fetch.abort();
    // 400 ms is twice the fetch's limit, so a time out still running after abort() would show up
    // here.
    QVERIFY(!finished.wait(400));
}

void TestHttpFetch::urlForHost_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");

    QTest::newRow("host") << "example.invalid"
                          << "http://example.invalid:8080/p.txt";
    QTest::newRow("host and port") << "127.0.0.1:81"
                                   << "http://127.0.0.1:81/p.txt";
    QTest::newRow("blanks") << "  127.0.0.1  "
                            << "http://127.0.0.1:8080/p.txt";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("path") << "host/evil"
                          << "";
    QTest::newRow("user") << "me@host"
                          << "";
    QTest::newRow("query") << "host?a=1"
                           << "";
}

void TestHttpFetch::urlForHost()
{
    QFETCH(QString, setting);
    QFETCH(QString, url);
    const QUrl built = HttpFetch::urlForHost(setting, 8080, QStringLiteral("/p.txt"));
    // An invalid URL is mapped to an empty string so that refused settings can share the url
    // column.
    QCOMPARE(built.isValid() ? built.toString() : QString(), url);
}

QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
