/*
 * Checks that Qt's standard dialog buttons carry Chinese labels once the translation is installed.
 * Installation happens once, on the application object, before the first row runs. Each row then
 * builds a button box of its own with a single button and compares the label with its mnemonic
 * taken out.
 */
#include "platform/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Qt's own buttons read as the desk's prompts name them ("请按是…").
class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QtTranslation::installChinese(*QCoreApplication::instance())); }
    void standardButtonsSpeakChinese_data();
    void standardButtonsSpeakChinese();
};

void TestQtTranslation::standardButtonsSpeakChinese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("否");
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << QStringLiteral("保存");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
}

void TestQtTranslation::standardButtonsSpeakChinese()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QDialogButtonBox box{QDialogButtonBox::StandardButton(button)};
    // The mnemonic's "(&S)" is Qt's, not the text's.
    QString shown = box.button(QDialogButtonBox::StandardButton(button))->text();
    // Both mnemonic forms go: "保存(&S)" loses the whole bracketed group, while a label such as
    // "&Yes" would lose just the ampersand.
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
