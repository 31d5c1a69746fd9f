#pragma once

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

// Texts that reach the desk from outside (a server's page, a stored contact, a caller's number) looking
// like markup or holding line breaks, and what a one-line label must show of them: every character,
// with each line break as a blank. None holds "-" or blanks at its ends, so that a version file can
// carry each one as a value.
namespace OutsideText {

inline void addRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString picture = QStringLiteral("卡号归属地<img src=\"/usr/share/pixmaps/debian_logo.png\" "
                                           "width=1200 height=800></TR>");
    QTest::newRow("a picture") << picture << picture;
    QTest::newRow("bold") << QStringLiteral("<b>广东</b>深圳") << QStringLiteral("<b>广东</b>深圳");
    QTest::newRow("a font") << QStringLiteral("<font size=7 color=red>广东</font>")
                            << QStringLiteral("<font size=7 color=red>广东</font>");
    QTest::newRow("line breaks") << QStringLiteral("广东\r\n深圳\n南山\r福田")
                                 << QStringLiteral("广东 深圳 南山 福田");
    QTest::newRow("markup over lines")
        << QStringLiteral("<p>广东</p>\r\n<br><i>深圳</i>") << QStringLiteral("<p>广东</p> <br><i>深圳</i>");
}

// The height of a label's text, without its frame and margins.
inline int textHeight(const QLabel& label)
{
    const QMargins frame = label.contentsMargins();
    return label.sizeHint().height() - frame.top() - frame.bottom() - 2 * label.margin();
}

// The height of a one-line text drawn as plain text.
inline int plainTextHeight(const QString& oneLine, const QFont& font)
{
    QLabel label(oneLine);
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    return textHeight(label);
}

// The label shows `shown` as its characters on one line: plain text, no object for a picture, one
// line high.
inline void verifyShownAsText(QLabel* label, const QString& shown)
{
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), shown);
    const QString read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    QVERIFY2(!read.contains(QChar::ObjectReplacementCharacter), qPrintable(read));
    QCOMPARE(textHeight(*label), plainTextHeight(shown, label->font()));
}

// What a tip shows of its text: markup read as markup, anything else as it is.
inline QString tipAsShown(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace OutsideText
