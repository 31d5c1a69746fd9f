/*
 * Tests that a password digest accepts its own password and refuses other passwords and damaged
 * text. make() returns four fields joined by '$': scheme, iteration count, salt and hash; verify()
 * checks a password against such a text. The tests cover the round trip, fixed digests that must
 * go on verifying, and a valid digest spoiled in one place at a time.
 */
#include "platform/PasswordDigest.h"

#include <QTest>

class TestPasswordDigest : public QObject
{
    Q_OBJECT

private slots:
    void digestVerifiesItsPasswordOnly_data();
    void digestVerifiesItsPasswordOnly();
    void saltIsRandom();
    void storedDigestStillVerifies_data();
    void storedDigestStillVerifies();
    void malformedStoredTextMatchesNothing_data();
    void malformedStoredTextMatchesNothing();
};

// The pairs differ by as little as letter case, one character or a blank, so trimming, folding or
// shortening the password before digesting would make a row fail.
void TestPasswordDigest::digestVerifiesItsPasswordOnly_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("other");
    QTest::newRow("empty vs blank") << QString() << QStringLiteral(" ");
    QTest::newRow("ascii case") << QStringLiteral("Secret1") << QStringLiteral("secret1");
    QTest::newRow("chinese") << QStringLiteral("密码口令") << QStringLiteral("密码口");
    QTest::newRow("trailing blank") << QStringLiteral("abc ") << QStringLiteral("abc");
    // GBK cannot hold the emoji; it must not be dropped from what is digested.
    QTest::newRow("outside gbk") << QStringLiteral("ab😀") << QStringLiteral("ab");
}

void TestPasswordDigest::digestVerifiesItsPasswordOnly()
{
    QFETCH(QString, password);
    QFETCH(QString, other);
    const QString stored = PasswordDigest::make(password);
    QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    QVERIFY(PasswordDigest::verify(password, stored));
    QVERIFY(!PasswordDigest::verify(other, stored));
    QVERIFY(!PasswordDigest::verify(password, PasswordDigest::make(other)));
}

void TestPasswordDigest::saltIsRandom()
{
    const QString first = PasswordDigest::make(QStringLiteral("admin"));
    const QString second = PasswordDigest::make(QStringLiteral("admin"));
    // Equal passwords give different texts because of the salt, and both still verify because the
    // salt travels inside the stored text.
    QVERIFY(first != second);
    QVERIFY(PasswordDigest::verify(QStringLiteral("admin"), first));
    QVERIFY(PasswordDigest::verify(QStringLiteral("admin"), second));
}

// Digests as accounts already hold them: the bytes digested for a password may never change, or every
// stored account with such a password is locked out.
void TestPasswordDigest::storedDigestStillVerifies_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    // Both rows have the same iteration count and salt and differ in the password: GBK can hold
    // the first one, but not the second because of its emoji.
    QTest::newRow("gbk bytes") << QStringLiteral("密码123")
                               << QStringLiteral("pbkdf2-sha256$120000$AQIDBAUGBwgJCgsMDQ4PEA==$"
                                                 "pqYT3AKWf5A+IHYgSTsj8RzlspzyO8cYd+uUqdSMXXk=");
    QTest::newRow("outside gbk") << QStringLiteral("口令ab😀")
                                 << QStringLiteral("pbkdf2-sha256$120000$AQIDBAUGBwgJCgsMDQ4PEA==$"
                                                   "Ql7kkfMjNQ9dgNV6JZxJU+dQUhbO1HJiSOtjsCIchUY=");
}

void TestPasswordDigest::storedDigestStillVerifies()
{
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QVERIFY(PasswordDigest::verify(password, stored));
}

void TestPasswordDigest::malformedStoredTextMatchesNothing_data()
{
    QTest::addColumn<QString>("stored");
    // A valid digest of the empty password, split into fields 0 to 3. The check uses that same
    // password, so a row is refused for its damage and not for a wrong password.
    const QStringList good = PasswordDigest::make(QString()).split(QLatin1Char('$'));
    const auto with = [&good](int field, const QString& text) {
        QStringList parts = good;
        parts[field] = text;
        return parts.join(QLatin1Char('$'));
    };
    // Replaces the first character by a different one, A by B and anything else by A, so the hash
    // keeps its length and stays Base64 but no longer matches.
    QString altered = good.at(3);
    altered[0] = altered.at(0) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    QTest::newRow("empty") << QString();
    QTest::newRow("other scheme") << with(0, QStringLiteral("pbkdf2-sha1"));
    QTest::newRow("iterations zero") << with(1, QStringLiteral("0"));
    QTest::newRow("iterations text") << with(1, QStringLiteral("many"));
    // Two billion still fits a signed 32-bit int, so overflow is not what makes this count
    // invalid.
    QTest::newRow("iterations huge") << with(1, QStringLiteral("2000000000"));
    QTest::newRow("salt not base64") << with(2, QStringLiteral("@@@@"));
    QTest::newRow("salt missing") << with(2, QString());
    QTest::newRow("hash short") << with(3, QStringLiteral("AAAA"));
    QTest::newRow("hash altered") << with(3, altered);
    QTest::newRow("field missing") << good.mid(0, 3).join(QLatin1Char('$'));
    QTest::newRow("field extra") << (good + QStringList{QStringLiteral("x")}).join(QLatin1Char('$'));
}

void TestPasswordDigest::malformedStoredTextMatchesNothing()
{
    QFETCH(QString, stored);
    QVERIFY(!PasswordDigest::verify(QString(), stored));
}

QTEST_MAIN(TestPasswordDigest)
#include "tst_passworddigest.moc"
