/*
 * Checks how the place of a mobile number is cut out of a GBK answer page, how the query address
 * is built, and how MobileLocationLookup behaves on a real connection. The page and address tests
 * call MobileLocationPage directly with no network. The lookup tests run against a
 * LoopbackHttpServer whose recorded request lines show how many questions really went out. Answers
 * come through a callback, so most tests must let the event loop run before they compare.
 */
#include "contacts/MobileLocationLookup.h"
#include "contacts/MobileLocationPage.h"
#include "platform/Gbk.h"
#include "support/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QtTest>

#include <optional>

namespace {

// The answer pages are bytes in GBK, so the test data has to be encoded the same way for the label
// to be found in them.
QByteArray gbk(const QString& text)
{
    return Gbk::encode(text);
}

// The row of the server's answer page that holds the place, wrapped in a page.
QByteArray page(const QByteArray& row)
{
    // Puts a number row before the given row and a card type row after it, both built from the
    // same kind of cells. Only the label tells the wanted row from its neighbours.
    return gbk(QStringLiteral("<HTML><BODY><TABLE><TR><TD>手机号码</TD><TD>13800138000</TD></TR>\r\n")) +
           row + "\r\n<TR><TD>" + gbk(QStringLiteral("卡类型")) +
           "</TD><TD>GSM</TD></TR></TABLE></BODY></HTML>";
}

const QString kPlace = QStringLiteral("广东 深圳市");
// Encoded while static objects are set up, before main() and before any application object exists.
const QByteArray kPlaceRow = "<TR><TD>" + gbk(QStringLiteral("卡号归属地")) +
                             "</TD><TD align=\"center\" class=tdc2>" + "&nbsp;" +
                             gbk(QStringLiteral("广东 深圳市")) + "&nbsp;</TD></TR>";

} // namespace

class TestMobileLocation : public QObject
{
    Q_OBJECT

private slots:
    void placeFromPage_data();
    void placeFromPage();
    void address_data();
    void address();

    void lookupOverLoopback_data();
    void lookupOverLoopback();
    void silentServerGivesEmptyWithinTheTimeOut();
    void answersAreRememberedFailuresAreNot();
    void lookupsOfOneNumberShareOneRequest();
    void noHostAsksNothing();
    void destroyedContextHearsNothing();
};

void TestMobileLocation::placeFromPage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("place");

    const QByteArray label = gbk(QStringLiteral("卡号归属地"));
    const QByteArray name = gbk(QStringLiteral("广东 深圳市"));
    QTest::newRow("label cell, then the place between blanks") << page(kPlaceRow) << kPlace;
    // The place is there but without its label, so the result must be empty.
    QTest::newRow("no label") << page("<TR><TD>x</TD><TD>&nbsp;" + name + "</TD></TR>") << "";
    QTest::newRow("not found page") << QByteArray("<html>404</html>") << "";
    // The gap between the cell end and the row end is \r, \n, tab and space, four bytes, and is
    // still accepted. The next row adds one more space and gets an empty place, which fixes the
    // limit exactly.
    QTest::newRow("four bytes after the cell end")
        << QByteArray(label + "</TD><TD>" + name + "</TD>\r\n\t </TR>") << kPlace;
    QTest::newRow("five bytes after the cell end")
        << QByteArray(label + "</TD><TD>" + name + "</TD>\r\n\t  </TR>") << "";
    QTest::newRow("a tag but no cell end") << QByteArray(label + "</TD><TD>" + name + "</TR>") << "";
    // Each &nbsp; is removed wherever it stands, but the ordinary space between the last two
    // remains. The expected place therefore ends in a space.
    QTest::newRow("every html blank goes, other blanks stay")
        << QByteArray(label + "</TD><TD>&nbsp;&nbsp;" + name + "&nbsp; &nbsp;</TD></TR>")
        << QStringLiteral("广东 深圳市 ");
    // Without any tag after the label, the text up to the row end is returned untouched, so here
    // the &nbsp; survives.
    QTest::newRow("no tag at all: the text as it is")
        << QByteArray(label + "&nbsp;" + name + "</TR>") << QStringLiteral("&nbsp;广东 深圳市");
    QTest::newRow("label without a row end") << QByteArray(label + "</TD><TD>" + name + "</TD>") << "";
}

void TestMobileLocation::placeFromPage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, place);
    QCOMPARE(MobileLocationPage::location(page), place);
}

void TestMobileLocation::address_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("url");

    // A host without a port gets 8080, while one that names its port keeps it, as the next row
    // shows.
    QTest::newRow("default port") << "lookup.example"
                                  << "13800138000"
                                  << "http://lookup.example:8080/search.asp?action=mobile&mobile=13800138000";
    QTest::newRow("own port") << "127.0.0.1:81"
                              << "139"
                              << "http://127.0.0.1:81/search.asp?action=mobile&mobile=139";
    // Without encoding, the & in this number would start a second parameter. Expected are %20 for
    // the space, %26 for &, %3D for = and %25 for the percent sign.
    QTest::newRow("number encoded") << "h"
                                    << "1 3&x=%"
                                    << "http://h:8080/search.asp?action=mobile&mobile=1%203%26x%3D%25";
    QTest::newRow("no host") << ""
                             << "13800138000"
                             << "";
}

void TestMobileLocation::address()
{
    QFETCH(QString, host);
    QFETCH(QString, number);
    QFETCH(QString, url);
    const QUrl built = MobileLocationPage::address(host, number);
    // An empty string in the table stands for an invalid address, which is what an empty host must
    // give.
    QCOMPARE(built.isValid() ? built.toString(QUrl::FullyEncoded) : QString(), url);
}

void TestMobileLocation::lookupOverLoopback_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("place");

    QTest::newRow("page with the place") << LoopbackHttpServer::ok(page(kPlaceRow)) << kPlace;
    QTest::newRow("page without the label") << LoopbackHttpServer::ok(page("<TR><TD>-</TD></TR>")) << "";
    // The body holds a perfectly readable place, so an empty result shows that the status is
    // judged as well as the page.
    QTest::newRow("not found") << LoopbackHttpServer::answer("404 Not Found", page(kPlaceRow)) << "";
    // The place stands at the front and 1,048,576 spaces follow it. An empty result means that an
    // oversized page is dropped whole, not searched in its first part.
    QTest::newRow("page over a megabyte")
        << LoopbackHttpServer::ok(page(kPlaceRow) + QByteArray(1024 * 1024, ' ')) << "";
}

void TestMobileLocation::lookupOverLoopback()
{
    QFETCH(QByteArray, response);
    QFETCH(QString, place);

    LoopbackHttpServer server(response);
    QVERIFY(server.isListening());
    QNetworkAccessManager network;
    MobileLocationLookup lookup(network, [&] { return server.hostSetting(); });
    // The optional separates "not answered yet" from an answer that is an empty place; a plain
    // QString could not.
    std::optional<QString> answer;
    lookup.lookup(QStringLiteral("13800138000"), this, [&](const QString& location) { answer = location; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
    QCOMPARE(*answer, place);
    QCOMPARE(server.requestLines,
             QList<QByteArray>{"GET /search.asp?action=mobile&mobile=13800138000 HTTP/1.1"});
}

void TestMobileLocation::silentServerGivesEmptyWithinTheTimeOut()
{
    // The program's own bound is used: a dead host costs at most the 3-second time-out, never the
    // system's TCP time-out, and the caller is not held meanwhile.
    LoopbackHttpServer silent{QByteArray()};
    QNetworkAccessManager network;
    MobileLocationLookup lookup(network, [&] { return silent.hostSetting(); });
    std::optional<QString> answer;
    lookup.lookup(QStringLiteral("13800138000"), this, [&](const QString& location) { answer = location; });
    // Checked before the event loop runs again, so it shows that lookup() returned without waiting
    // for the server.
    QVERIFY(!answer.has_value());
    // Six seconds leave room beyond the 3-second bound for a slow test machine.
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 6000);
    QCOMPARE(*answer, QString());
    QCOMPARE(silent.requestLines.size(), 1);
}

void TestMobileLocation::answersAreRememberedFailuresAreNot()
{
    LoopbackHttpServer server(LoopbackHttpServer::answer("503 Busy", ""));
    QNetworkAccessManager network;
    MobileLocationLookup lookup(network, [&] { return server.hostSetting(); });
    auto ask = [&](const QString& number) {
        std::optional<QString> answer;
        lookup.lookup(number, this, [&](const QString& location) { answer = location; });
        (void)QTest::qWaitFor([&] { return answer.has_value(); }, 5000);
        // The substitute text keeps a callback that never came from passing as an empty place.
        return answer.value_or(QStringLiteral("(no answer)"));
    };

    QCOMPARE(ask(QStringLiteral("13800138000")), QString());
    server.response = LoopbackHttpServer::ok(page(kPlaceRow));
    QCOMPARE(ask(QStringLiteral("13800138000")), kPlace); // the failure was not kept
    QCOMPARE(server.requestLines.size(), 2);

    server.response = LoopbackHttpServer::ok(page("<TR><TD>-</TD></TR>"));
    // The server would now answer without a place, so getting the old one shows that it came from
    // memory.
    QCOMPARE(ask(QStringLiteral("13800138000")), kPlace);
    QCOMPARE(ask(QStringLiteral("13900139000")), QString());
    QCOMPARE(ask(QStringLiteral("13900139000")), QString()); // a page without a place is an answer too
    // Two requests for the first number, the failed one and its repeat, plus one for the second
    // number. The other two questions sent nothing.
    QCOMPARE(server.requestLines.size(), 3);
}

void TestMobileLocation::lookupsOfOneNumberShareOneRequest()
{
    LoopbackHttpServer server(LoopbackHttpServer::ok(page(kPlaceRow)));
    QNetworkAccessManager network;
    MobileLocationLookup lookup(network, [&] { return server.hostSetting(); });
    QStringList answers;
    // All three calls are made before the event loop runs, so no answer can arrive between them
    // and the later two find the first still under way. Every caller must nevertheless get its own
    // callback.
    for (int i = 0; i < 3; ++i)
        lookup.lookup(QStringLiteral("13800138000"), this,
                      [&](const QString& location) { answers << location; });
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 5000);
    QCOMPARE(answers, QStringList({kPlace, kPlace, kPlace}));
    QCOMPARE(server.requestLines.size(), 1);
}

void TestMobileLocation::noHostAsksNothing()
{
    LoopbackHttpServer server(LoopbackHttpServer::ok(page(kPlaceRow)));
    QNetworkAccessManager network;
    QString host;
    // The host is fetched through this function, not fixed at construction, so the assignment
    // further down takes effect on the same lookup object.
    MobileLocationLookup lookup(network, [&] { return host; });
    std::optional<QString> answer;
    lookup.lookup(QStringLiteral("13800138000"), this, [&](const QString& location) { answer = location; });
    // No event loop has run since the call, so the callback must have been made inside lookup()
    // itself.
    QCOMPARE(answer, std::optional<QString>(QString())); // at once

    // An empty number is not asked for even with a host.
    host = server.hostSetting();
    // Clears the first answer, which would otherwise satisfy the next comparison even if no
    // callback came.
    answer.reset();
    lookup.lookup(QString(), this, [&](const QString& location) { answer = location; });
    QCOMPARE(answer, std::optional<QString>(QString()));
    // Gives a request sent by mistake time to reach the server before its absence is checked.
    QTest::qWait(100);
    QVERIFY(server.requestLines.isEmpty());
}

void TestMobileLocation::destroyedContextHearsNothing()
{
    LoopbackHttpServer server(LoopbackHttpServer::ok(page(kPlaceRow)));
    QNetworkAccessManager network;
    MobileLocationLookup lookup(network, [&] { return server.hostSetting(); });
    bool gone = false;
    bool kept = false;
    auto* context = new QObject;
    lookup.lookup(QStringLiteral("13800138000"), context, [&](const QString&) { gone = true; });
    lookup.lookup(QStringLiteral("13800138000"), this, [&](const QString&) { kept = true; });
    // Deleted while the request is still open. Both calls ask for the same number, so losing one
    // asker must not cost the other its answer.
    delete context;
    // Waiting for the surviving callback first means that the answer has been handed out by the
    // time the deleted one is checked.
    QTRY_VERIFY_WITH_TIMEOUT(kept, 5000);
    QVERIFY(!gone);
}

// The lookup needs an event loop but no widgets, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestMobileLocation)
#include "tst_mobilelocation.moc"
