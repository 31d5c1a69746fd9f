/*
 * Checks that text from outside appears in labels, balloons and message boxes as the characters it
 * holds, with tags spelled out instead of rendered. The line break conversions are tested first as
 * plain string functions, because the balloon test computes its expected text with one of them.
 * The label and balloon tests take their rows and their comparisons from OutsideText, so a text
 * added there is tried on both.
 */
#include "support/OutsideText.h"

#include "platform/Balloon.h"
#include "platform/LineBreaks.h"
#include "platform/PlainText.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QToolTip>
#include <QtTest>

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaks_data();
    void lineBreaks();
    void oneLineLabel_data();
    void oneLineLabel();
    void balloonShowsItsCharacters_data();
    void balloonShowsItsCharacters();
    void messageShowsItsCharacters();
};

void TestPlainText::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crLf");
    QTest::addColumn<QString>("lf");
    QTest::addColumn<QString>("blanks");
    QTest::newRow("none") << "要回电"
                          << "要回电"
                          << "要回电"
                          << "要回电";
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n"
                        << "a\nb\n"
                        << "a b ";
    QTest::newRow("CR/LF is not doubled") << "a\r\nb"
                                          << "a\r\nb"
                                          << "a\nb"
                                          << "a b";
    QTest::newRow("lone CR") << "a\rb"
                             << "a\r\nb"
                             << "a\nb"
                             << "a b";
    // The run after "a" is read from the left as CR/LF, CR/LF, LF, CR: four breaks, hence four
    // blanks in the last column. A break is a pair only when CR comes first, so the final LF and
    // CR count separately.
    QTest::newRow("an empty line of each kind") << "a\r\n\r\n\n\rb"
                                                << "a\r\n\r\n\r\n\r\nb"
                                                << "a\n\n\n\nb"
                                                << "a    b";
    QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                         << "a\r\n\r\nb"
                                         << "a\n\nb"
                                         << "a  b";
    // Both conversions to real line endings pass U+2028 and U+2029 through; only toBlanks replaces
    // them, one blank for each.
    QTest::newRow("Unicode separators break a line only when shown") << "a\u2028b\u2029c"
                                                                     << "a\u2028b\u2029c"
                                                                     << "a\u2028b\u2029c"
                                                                     << "a b c";
}

void TestPlainText::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, crLf);
    QFETCH(QString, lf);
    QFETCH(QString, blanks);
    QCOMPARE(LineBreaks::toCrLf(text), crLf);
    QCOMPARE(LineBreaks::toLf(text), lf);
    QCOMPARE(LineBreaks::toBlanks(text), blanks);
}

void TestPlainText::oneLineLabel_data()
{
    OutsideText::addRows();
}

void TestPlainText::oneLineLabel()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QLabel label;
    PlainText::setOneLine(&label, text);
    OutsideText::verifyShownAsText(&label, shown);
}

void TestPlainText::balloonShowsItsCharacters_data()
{
    OutsideText::addRows();
}

void TestPlainText::balloonShowsItsCharacters()
{
    QFETCH(QString, text);
    QWidget owner;
    owner.show();
    Balloon::show(text, &owner);
    // Markup is spelled out, line breaks kept; a text that is no markup goes to the tip as it is.
    QCOMPARE(OutsideText::tipAsShown(QToolTip::text()),
             Qt::mightBeRichText(text) ? LineBreaks::toLf(text) : text);
    // The tip belongs to the whole application, so it is taken down before the next row shows its
    // own.
    QToolTip::hideText();
}

void TestPlainText::messageShowsItsCharacters()
{
    const QString text =
        QStringLiteral("工作簿不能读取：<b>名单</b><img src=\"x.png\" width=1200 height=800>.xls");
    Prompt::tell(text);
    // The box is looked up by its exact text among the open windows. This relies on tell()
    // returning while the box is still open; a call that waited for the user would stop the test
    // here.
    QMessageBox* box = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->text() == text)
            box = shown;
    QVERIFY(box);
    // QMessageBox guesses the format by default and would render the bold tag and the image; only
    // an explicit plain format prints them.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    box->close();
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
