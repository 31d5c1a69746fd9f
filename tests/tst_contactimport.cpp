/*
 * Tests the import of contacts from .xls workbooks, layer by layer: WorkbookReader turns the first
 * sheet into rows of text, WorkbookTextCells finds cells whose text is too long, and ContactImport
 * stores the rows as contacts. Fixture workbooks go in, and the contacts table is read back as
 * joined lines to compare. The failing imports share one rule: nothing at all is stored. Tests of
 * the whole handler also replace the message prompt and the file chooser, so it runs from the
 * question to the outcome without waiting for a user.
 */
#include "Controls.h"
#include "DeskTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "TestData.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "contacts/ContactImport.h"
#include "contacts/WorkbookReader.h"
#include "contacts/WorkbookTextCells.h"

#include <QAction>
#include <QTest>

namespace {

// Compared character by character, line breaks included, so a change of wording in the program has
// to be made here too.
const QString kWarning = QStringLiteral("如果单位部门中有重名，请先添加一个名称为：“临时联系人数据”\r\n"
                                        "的单位,否则重名单位的联系人将不能添加！\r\n"
                                        "按“是”执行批量添加，按“否”放弃操作。");

// The contacts as the columns the import fills, joined by "|", then whether the others stayed empty.
QStringList importedContacts(const DeskTablesDatabase& db)
{
    QStringList list;
    const QString columns =
        "单位,姓名,挂号号,预约医生,病种,预约日期,就诊医生,备注,手机归属,性别,出生日期,工作证号";
    // In SQLite || binds tighter than =, so the four texts are joined first and then compared with
    // ''. One null among them makes the whole comparison null, and the line then does not end in
    // 1: the final 1 proves empty strings, not nulls, and no photo.
    for (const QVariantList& row :
         db.rows("select " + columns +
                 ",手机号码||电话号码||住址||编号 = '' and 照片 is null from 人员信息 order by id")) {
        QStringList cells;
        for (const QVariant& value : row)
            cells.append(value.toString());
        list.append(cells.join(QLatin1Char('|')));
    }
    return list;
}

// The contacts of Sheet1 of the fixture: 内科 is unit 5, 外科 is held by two units, the second row names a
// unit that does not exist, the fourth none; the fifth row is empty.
const QStringList kFixtureContacts = {
    "5|张三|1001|李医生|感冒|2024-03-05|王医生|O'Brien; drop table 人员信息; --|||||1",
    "0|李四|A-2||||||||||1",
    "0|王五|12.5||||||||||1",
    "0|赵六|||||||||||1",
    "5|钱\"七'||||||多行\n备注|||||1",
};

// Answers like PromptRecorder and notes how many contacts were stored when each message came.
class CountingPrompt final : public Prompt
{
public:
    // Keeps the prompt that was installed before, and the destructor puts it back, so nested
    // prompts must be destroyed in reverse order. The database is held by reference and has to
    // outlive this object.
    explicit CountingPrompt(const DeskTablesDatabase& db) : m_db(db) { m_previous = Prompt::install(this); }
    ~CountingPrompt() override { Prompt::install(m_previous); }

    Answer ask(const Request& request, QWidget*) override
    {
        requests.append(request);
        storedAtMessage.append(int(importedContacts(m_db).size()));
        // Answers are used up from the front; once they run out, every further message gets Ok.
        return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
    }

    QList<Request> requests;
    QList<int> storedAtMessage;
    QList<Answer> answers;

private:
    const DeskTablesDatabase& m_db;
    Prompt* m_previous = nullptr;
};

void storeUnits(const DeskTablesDatabase& db)
{
    db.addUnit("内科", -1, "5");
    // 外科 is stored twice on purpose. Neither 6 nor 7 appears in kFixtureContacts: a name held by
    // two units gives the contact unit 0, like an unknown name.
    db.addUnit("外科", -1, "6");
    db.addUnit("外科", -1, "7");
}

} // namespace

class TestContactImport : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFirstSheetAsText();
    void numberText_data();
    void numberText();
    void numberCellsStayExact();
    void tooLongCellIsNamed();
    void longTextCellsAreFound_data();
    void longTextCellsAreFound();
    void textsAroundWhatFreeXlReads_data();
    void textsAroundWhatFreeXlReads();
    void importsTheFirstSheet();
    void importingTwiceAddsTwice();
    void unreadableFileStoresNothing_data();
    void unreadableFileStoresNothing();
    void failureInTheMiddleStoresNothing();
    void handlerRoads_data();
    void handlerRoads();
    void menuItemStaysHiddenAndDisabled();
};

void TestContactImport::readsTheFirstSheetAsText()
{
    WorkbookReader::Sheet sheet;
    QString error;
    QVERIFY2(WorkbookReader::readFirstSheet(testDataFile("contacts-import.xls"), sheet, error),
             qPrintable(error));
    QCOMPARE(sheet.name, QStringLiteral("Sheet1"));
    // The header, five contacts and one blank row.
    QCOMPARE(sheet.rows.size(), 7);
    QCOMPARE(sheet.rows.at(0).size(), 8);
    QCOMPARE(sheet.rows.at(0).at(0), QStringLiteral("单位"));
    QCOMPARE(sheet.rows.at(1).at(2), QStringLiteral("1001"));
    QCOMPARE(sheet.rows.at(1).at(5), QStringLiteral("2024-03-05"));
    // The reader keeps the blank row, as wide as the others with eight empty texts; it is the
    // import that leaves it out.
    QCOMPARE(sheet.rows.at(5), QStringList(8, QString()));
}

void TestContactImport::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("16 digits") << 1234567890123456.0 << "1234567890123456";
    QTest::newRow("mobile number") << 13800138000.0 << "13800138000";
    QTest::newRow("beyond 2^53, in full") << 1e20 << "100000000000000000000";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("one decimal") << 0.1 << "0.1";
    // All 17 digits are needed: 0.3 would read back as a different double.
    QTest::newRow("shortest that gives it back") << 0.30000000000000004 << "0.30000000000000004";
    QTest::newRow("small, no exponent") << 1.5e-7 << "0.00000015";
    // Doubles near 1e15 lie 0.125 apart. The value ends in .25, and .2 is nearer to that than to
    // .125, so one decimal is enough to get it back.
    QTest::newRow("whole part and fraction") << 1e15 + 0.25 << "1000000000000000.2";
}

void TestContactImport::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(WorkbookReader::numberText(value), text);
    QCOMPARE(text.toDouble(), value);
}

// Number cells as a workbook stores them (doubles and small whole numbers), read and imported.
void TestContactImport::numberCellsStayExact()
{
    WorkbookReader::Sheet sheet;
    QString error;
    QVERIFY2(WorkbookReader::readFirstSheet(testDataFile("workbook-numbers.xls"), sheet, error),
             qPrintable(error));
    QCOMPARE(sheet.rows.value(1),
             (QStringList{"13800138000", "0.1", "1234567890123456", "12.5", "-3", "100000000000000000000",
                          "0.00000015", "0.30000000000000004"}));

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    ContactImport import(db.handle());
    QVERIFY(import.importWorkbook(testDataFile("workbook-numbers.xls")).stored);
    // The first cell, 13800138000, falls in the unit column. No unit has that name, so the contact
    // gets 0, and the other seven numbers fill the columns from 姓名 to 备注.
    QCOMPARE(
        importedContacts(db),
        QStringList{
            "0|0.1|1234567890123456|12.5|-3|100000000000000000000|0.00000015|0.30000000000000004|||||1"});
}

void TestContactImport::tooLongCellIsNamed()
{
    WorkbookReader::Sheet sheet;
    QString error;
    QVERIFY(!WorkbookReader::readFirstSheet(testDataFile("workbook-long-cell.xls"), sheet, error));
    // The message counts rows and columns from 1, as a spreadsheet shows them: indexes 2 and 3
    // become row 3, column 4, cell D3.
    QVERIFY2(error.contains(u"第3行第4列（D3）") && error.contains(u"17000"), qPrintable(error));

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    ContactImport import(db.handle());
    const ContactImport::Result result = import.importWorkbook(testDataFile("workbook-long-cell.xls"));
    QVERIFY(!result.stored);
    // The import puts its own words first and passes on the reader's error unchanged at the end.
    QVERIFY2(result.error.endsWith(error), qPrintable(result.error));
    QCOMPARE(importedContacts(db), QStringList());
}

void TestContactImport::longTextCellsAreFound_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("found"); // "row,column,length" from 0; empty: none
    // The length has to be exceeded: with 3, the shorter headers are passed over and 预约医生 in
    // column 3, four characters long, is the first hit.
    QTest::newRow("header cell") << "contacts-import.xls" << 3 << "0,3,4";
    // With 4 no header is long enough any more. The first hit is the note with O'Brien in the
    // first contact row, 28 characters long, which a limit of 28 no longer finds.
    QTest::newRow("cell of a later row") << "contacts-import.xls" << 4 << "1,7,28";
    QTest::newRow("none that long") << "contacts-import.xls" << 28 << "";
    QTest::newRow("text over several records") << "workbook-long-cell.xls" << 16384 << "2,3,17000";
    // A file that is no workbook gives no cell, just like a workbook without long texts, even with
    // a limit of 0.
    QTest::newRow("not a workbook") << "make-numbers-xls.py" << 0 << "";
}

void TestContactImport::longTextCellsAreFound()
{
    QFETCH(QString, workbook);
    QFETCH(int, maxLength);
    QFETCH(QString, found);
    const auto cell = WorkbookTextCells::firstLongerThan(testDataFile(workbook), maxLength);
    QCOMPARE(cell ? QStringLiteral("%1,%2,%3").arg(cell->row).arg(cell->column).arg(cell->length) : QString(),
             found);
}

// Texts at D3 just within and just past what FreeXL reads (see make-long-text-xls.py): a readable one is
// read as written, an unreadable one is named, whether FreeXL refuses the workbook or gives another text.
void TestContactImport::textsAroundWhatFreeXlReads_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    const QString chinese(1, u'中');
    // Apart from the late starts, the rows fit one limit of 16359 bytes. Latin-1 takes one byte a
    // character and Chinese two, so 8179 characters make 16358 bytes and 8180 make 16360, one too
    // many.
    QTest::newRow("Latin-1, longest") << "workbook-text-ascii-16359.xls" << QString(16359, u'x') << true;
    QTest::newRow("Latin-1, one more") << "workbook-text-ascii-16360.xls" << QString(16360, u'x') << false;
    QTest::newRow("Chinese, longest") << "workbook-text-chinese-8179.xls" << chinese.repeated(8179) << true;
    QTest::newRow("Chinese, one more: FreeXL gives another text")
        << "workbook-text-chinese-8180.xls" << chinese.repeated(8180) << false;
    QTest::newRow("Chinese, 10900") << "workbook-text-chinese-10900.xls" << chinese.repeated(10900) << false;
    QTest::newRow("Chinese, 16384") << "workbook-text-chinese-16384.xls" << chinese.repeated(16384) << false;
    // A single wide character makes all 8180 take two bytes, 16360 in total, so this fails at half
    // the length Latin-1 may have.
    QTest::newRow("one Chinese character makes all of them wide")
        << "workbook-text-mixed-8180.xls" << chinese + QString(8179, u'x') << false;
    // The starting place matters too: near the end of a record the limit falls to 4119 Chinese
    // characters, about half.
    QTest::newRow("starting near the end of a record, longest")
        << "workbook-text-late-4119.xls" << chinese.repeated(4119) << true;
    QTest::newRow("starting near the end of a record, one more")
        << "workbook-text-late-4120.xls" << chinese.repeated(4120) << false;
}

void TestContactImport::textsAroundWhatFreeXlReads()
{
    QFETCH(QString, workbook);
    QFETCH(QString, text);
    QFETCH(bool, readable);
    const QString path = testDataFile(workbook);

    const auto unreadable = WorkbookTextCells::firstUnreadable(path);
    QCOMPARE(
        unreadable
            ? QStringLiteral("%1,%2,%3").arg(unreadable->row).arg(unreadable->column).arg(unreadable->length)
            : QString(),
        readable ? QString() : QStringLiteral("2,3,%1").arg(text.size()));

    WorkbookReader::Sheet sheet;
    QString error;
    // The reader has to agree with firstUnreadable(): it succeeds just when that finds no cell.
    QVERIFY2(WorkbookReader::readFirstSheet(path, sheet, error) == readable, qPrintable(error));
    if (readable) {
        // The whole text is compared, because a read without an error does not prove that FreeXL
        // gave the right text.
        QVERIFY(sheet.rows.value(2).value(3) == text);
        return;
    }
    // The advised lengths stay below the limits tested above: 4000 is under 4119, the limit for a
    // late start, and 8000 is under 16359.
    QCOMPARE(error, QStringLiteral("第3行第4列（D3）的单元格有%1个字符，太长了，不能读取；"
                                   "请缩短到4000个字符以内（只有英文字母、数字和半角符号时可到8000个字符）")
                        .arg(text.size()));
    // A refused workbook leaves no rows that a caller could go on to store.
    QVERIFY(sheet.rows.isEmpty());

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    ContactImport import(db.handle());
    const ContactImport::Result result = import.importWorkbook(path);
    QVERIFY(!result.stored);
    QVERIFY2(result.error.endsWith(error), qPrintable(result.error));
    QCOMPARE(importedContacts(db), QStringList());
}

void TestContactImport::importsTheFirstSheet()
{
    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    storeUnits(db);
    ContactImport import(db.handle());
    const ContactImport::Result result = import.importWorkbook(testDataFile("contacts-import.xls"));
    QVERIFY2(result.stored, qPrintable(result.error));
    // Seven rows less the header and the blank one.
    QCOMPARE(result.contacts, 5);
    QCOMPARE(importedContacts(db), kFixtureContacts);
    QVERIFY(db.rows("select name from sqlite_master where name = 'tem'").isEmpty());
}

void TestContactImport::importingTwiceAddsTwice()
{
    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    storeUnits(db);
    ContactImport import(db.handle());
    QVERIFY(import.importWorkbook(testDataFile("contacts-import.xls")).stored);
    QVERIFY(import.importWorkbook(testDataFile("contacts-import.xls")).stored);
    // The import does not look for contacts it has already stored. Sorting by id puts the second
    // set after the first, so the two lists can simply be joined.
    QCOMPARE(importedContacts(db), kFixtureContacts + kFixtureContacts);
}

void TestContactImport::unreadableFileStoresNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("text file") << QByteArray("单位,姓名\r\n内科,张三\r\n");
    QTest::newRow("cut-off workbook") << readFileBytes(testDataFile("contacts-import.xls")).left(1024);
    QTest::newRow("missing file") << QByteArray();
}

void TestContactImport::unreadableFileStoresNothing()
{
    QFETCH(QByteArray, content);
    TempProgramDir home;
    PromptRecorder prompts;
    prompts.answers = {Prompt::Answer::Yes};
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    storeUnits(db);
    const QString path = home.file("联系人.xls");
    if (!content.isEmpty())
        QVERIFY(writeFileBytes(path, content));

    // The path comes from chooseWorkbook, replaced here so that no file dialog opens.
    ContactImport import(db.handle());
    import.chooseWorkbook = [&](QWidget*) { return path;
};
import.importContacts();
// The question comes first, then the outcome. Checking the size also makes at(1) valid.
QCOMPARE(prompts.texts().size(), 2);
QVERIFY2(prompts.texts().at(1).startsWith(QStringLiteral("联系人数据导入失败，没有导入任何联系人。")),
         qPrintable(prompts.texts().at(1)));
QCOMPARE(importedContacts(db), QStringList());
}

void TestContactImport::failureInTheMiddleStoresNothing()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    storeUnits(db);
    // 赵六 is the fourth contact of the sheet, so three inserts have gone through when this one is
    // refused, and they have to be undone as well.
    QVERIFY(db.exec("create trigger refuse before insert on 人员信息 when new.姓名 = '赵六' "
                    "begin select raise(abort, 'refused'); end"));
    ContactImport import(db.handle());
    const ContactImport::Result result = import.importWorkbook(testDataFile("contacts-import.xls"));
    QVERIFY(!result.stored);
    // The count tells what stayed in the table, not how many rows were tried.
    QCOMPARE(result.contacts, 0);
    QVERIFY2(result.error.contains(QStringLiteral("refused")), qPrintable(result.error));
    QCOMPARE(importedContacts(db), QStringList());
}

void TestContactImport::handlerRoads_data()
{
    QTest::addColumn<Prompt::Answer>("answer");
    QTest::addColumn<QString>("chosenFile");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("contacts");

    // A file is named here too, to show that after 否 the chooser is not even called.
    QTest::newRow("否") << Prompt::Answer::No << "contacts-import.xls" << false << QStringList{kWarning} << 0;
    // An empty path means cancelled: no second message follows, neither success nor failure.
    QTest::newRow("dialog cancelled") << Prompt::Answer::Yes << "" << true << QStringList{kWarning} << 0;
    QTest::newRow("imported") << Prompt::Answer::Yes << "contacts-import.xls" << true
                              << QStringList{kWarning, "联系人数据导入成功，共导入5条联系人。"} << 5;
}

void TestContactImport::handlerRoads()
{
    QFETCH(Prompt::Answer, answer);
    QFETCH(QString, chosenFile);
    QFETCH(bool, dialogShown);
    QFETCH(QStringList, messages);
    QFETCH(int, contacts);

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    // Declared after the database it counts in, so it is destroyed, and the former prompt put
    // back, while that still exists.
    CountingPrompt prompts(db);
    prompts.answers = {answer};
    storeUnits(db);
    ContactImport import(db.handle());
    bool shown = false;
    import.chooseWorkbook = [&](QWidget*) { shown = true;
    return chosenFile.isEmpty() ? QString() : testDataFile(chosenFile);
};
import.importContacts();
QCOMPARE(shown, dialogShown);
QStringList texts;
for (const Prompt::Request& request : prompts.requests)
    texts.append(request.text);
// Each data row expects at least the warning, so this also ensures that constLast() and
// constFirst() below have an element.
QCOMPARE(texts, messages);
// The outcome is told once the rows are stored.
QCOMPARE(prompts.storedAtMessage.constLast(), contacts);
QCOMPARE(prompts.requests.constFirst().title, QStringLiteral("提示"));
QCOMPARE(prompts.requests.constFirst().buttons, Prompt::Buttons::YesNo);
QCOMPARE(prompts.requests.constFirst().icon, Prompt::Icon::Question);
QCOMPARE(importedContacts(db).size(), contacts);
}

void TestContactImport::menuItemStaysHiddenAndDisabled()
{
    MainWindow window;
    QAction* item = control<QAction>(window, "批量导入联系人");
    // This is the action's own flag; it would be true for an ordinary action even though the
    // window is not shown here.
    QVERIFY(!item->isVisible());
    QVERIFY(!item->isEnabled());
}

QTEST_MAIN(TestContactImport)
#include "tst_contactimport.moc"
