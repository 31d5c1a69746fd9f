/*
 * Drives the contacts page through its controls, found by object name, and checks the form, the
 * list, the stored rows and the messages shown. A fixture puts the page on a main window over a
 * real database in a temporary directory, with file choices and place lookups answered by the
 * test. Most tests store contacts first, fill the list, choose a row so that the form loads, and
 * then press a button. The order counts: storing a contact directly in the database does not
 * change the list until it is filled again.
 */
#include "app/MainWindow.h"
#include "contacts/ContactBook.h"
#include "contacts/ContactsPage.h"
#include "core/Selection.h"
#include "database/CallStorageCheck.h"
#include "platform/LineBreaks.h"
#include "support/ContactsDatabase.h"
#include "support/Controls.h"
#include "support/DatabaseDamage.h"
#include "support/FakeLocationLookup.h"
#include "support/OutsideText.h"
#include "support/PromptRecorder.h"
#include "support/TempProgramDir.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Encodes a small one-coloured image as the bytes of a picture file. The tests compare these bytes
// with what the page holds, stores and saves, so a photo that was decoded and encoded again on the
// way would be noticed.
QByteArray pictureBytes(const char* format, QColor colour)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes through the pointer into bytes, which holds the encoded picture once save
    // has run.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The page on a main window, over a fresh database in a temporary program directory.
struct PageFixture
{
    // Members are initialised in the order they are declared, not in the order written here: db,
    // selection and lookup exist before book takes them, and window before page is bound to its
    // contacts page.
    PageFixture() : book(db.handle(), selection, lookup), page(window.contactsPage())
    {
        page.attach(book, selection);
        // Takes the place of the file dialog, which would wait for an operator. The answer is read
        // at the moment of the call, so a test can change openAnswer between two loads.
        page.chooseOpenFile = [this](QWidget*, const QString&) { return openAnswer; };
        page.chooseSaveFile = [this](QWidget*, const QString& proposed, const QString&) {
            proposedName = proposed;
            return saveAnswer;
        };
    }

    // Selects a row as the operator does.
    void chooseRow(int row)
    {
        // The index comes from book.list(), which has to be the model the view shows, as a
        // selection model ignores indexes of another model. ClearAndSelect drops the row chosen
        // before, and Rows takes in all columns of the new one.
        control<QTreeView>(page, "超级列表框1")
            ->selectionModel()
            ->select(book.list().index(row, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Fills the unit and the name, which adding insists on, and the mobile number. The other
    // fields stay as they were.
    void typeContact(const QString& name, const QString& mobile)
    {
        control<QComboBox>(page, "组合框单位部门")->setEditText(QStringLiteral("内科"));
        control<QLineEdit>(page, "编辑框姓名")->setText(name);
        control<QLineEdit>(page, "编辑框手机号码")->setText(mobile);
    }

    // Declared first and so destroyed last: the database file pkdrm.sj lies in this directory, and
    // db is gone before the directory is.
    TempProgramDir dir;
    ContactsDatabase db;
    Selection selection;
    FakeLocationLookup lookup;
    PromptRecorder prompts;
    MainWindow window;
    ContactBook book;
    // Owned by window, so it has to be declared after it.
    ContactsPage& page;
    // The answers of the two file choices. Empty, as they start, means that the operator
    // cancelled.
    QString openAnswer;
    QString saveAnswer;
    // Recorded before the answer is given, so the name offered can be checked even when the save
    // is cancelled.
    QString proposedName;
};

} // namespace

// Each test builds its own PageFixture and so starts with a fresh database. A slot with a _data
// partner runs once for each row of that table, with a new fixture each time.
class TestContactsPage : public QObject
{
    Q_OBJECT

private slots:
    void listShowsTitlesAndWidths();
    void addChooseChangeDeleteThroughTheForm();
    void refusals_data();
    void refusals();
    void failedStoreKeepsTheForm_data();
    void failedStoreKeepsTheForm();
    void sexShown_data();
    void sexShown();
    void locationLabelFilledWhenTheAnswerArrives();
    void storedAndAnsweredTextIsShownAsText_data();
    void storedAndAnsweredTextIsShownAsText();
    void unreadableDateIsKept();
    void photoFilesRefused_data();
    void photoFilesRefused();
    void photoSavedUnderItsProposedName();
    void autoLoadTakesTheFirstFound();
    void linkNumberListingReadiesTheForm();
    void upAndDown();
    void dateStampInNotes();
    void recordingsButtonsAskForTheLinkNumber();
    void pageShownReadiesANewContact();
    void changeWithoutTheDatabaseSaysSo();
    void listThatCannotBeReadKeepsWhatItShowedAndSaysWhy_data();
    void listThatCannotBeReadKeepsWhatItShowedAndSaysWhy();
};

void TestContactsPage::listShowsTitlesAndWidths()
{
    // The form's readers find a contact's id in column 12 and its link number in column 16.
    PageFixture f;
    QTreeView* list = control<QTreeView>(f.page, "超级列表框1");
    QStringList titles;
    QList<int> widths;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        titles << list->model()->headerData(c, Qt::Horizontal).toString();
        widths << list->header()->sectionSize(c);
    }
    // The order counts as much as the words. Counted from 0, id stands at 12, 备注 at 13 and 编号 at
    // 16, and a column put in before them would shift all three.
    QCOMPARE(titles, QStringList({"姓名", "性别", "挂号号", "预约医生", "病种", "工作证号", "预约日期",
                                  "就诊医生", "手机号码", "电话号码", "行政职务", "QQ号码", "id", "备注",
                                  "手机归属", "身份证", "编号"}));
    // Matched to the titles by position: the 130 at index 13 belongs to 备注, the widest column.
    const QList<int> expected = {70, 60, 60, 70, 70, 50, 100, 70, 110, 90, 80, 80, 50, 130, 50, 120, 80};
    QCOMPARE(widths, expected);
    // Both kinds of line break are mixed on purpose. The pair \r\n has to give one blank in the
    // cell, not two, just as the single \n does.
    f.db.addContact({{"姓名", "甲"}, {"备注", "第一行\r\n第二行\n第三行"}});
    f.page.showAllContacts(); // a fill keeps the widths
    for (int c = 0; c < list->model()->columnCount(); ++c)
        QCOMPARE(list->header()->sectionSize(c), expected[c]);
    // A row stays one line high: the notes' line breaks show as blanks.
    const QModelIndex notes = list->model()->index(0, 13);
    QCOMPARE(notes.data().toString(), QStringLiteral("第一行 第二行 第三行"));
    // The tip still carries the notes with the breaks they were stored with, as the cell no longer
    // shows where the lines end.
    QCOMPARE(notes.data(Qt::ToolTipRole).toString(), QStringLiteral("第一行\r\n第二行\n第三行"));
}

// Takes one contact through its whole life: added, found, chosen, changed and deleted. Each step
// works on what the one before left in the form, the list and the database, so the steps cannot be
// reordered.
void TestContactsPage::addChooseChangeDeleteThroughTheForm()
{
    PageFixture f;
    // The test never types a place. The 广东 深圳市 expected in 手机归属 after the add can only come from
    // this lookup entry for the mobile number.
    f.lookup.places.insert(QStringLiteral("13800138000"), QStringLiteral("广东 深圳市"));
    // A unit has a name and an id. The form shows 内科, while the contact's row stores the dwid 12,
    // and both sides are checked below.
    QVERIFY(f.db.exec(QStringLiteral("insert into 单位(目录,单位索引,dwid) values('内科',-1,'12')")));
    f.page.setSelectedUnitId(QStringLiteral("12"));
    const QByteArray photo = pictureBytes("JPG", Qt::darkCyan);
    const QString photoPath = f.dir.file(QStringLiteral("face.jpg"));
    QVERIFY(writeFileBytes(photoPath, photo));

    f.typeContact(QStringLiteral("欧阳明"), QStringLiteral("13800138000"));
    control<QComboBox>(f.page, "组合框性别")->setCurrentIndex(1);
    control<QLineEdit>(f.page, "编辑框出生日期")->setText(QStringLiteral("1980-01-01"));
    control<QLineEdit>(f.page, "编辑框工作证号")->setText(QStringLiteral("W1"));
    control<QLineEdit>(f.page, "编辑框电话号码")->setText(QStringLiteral("0755-88888888"));
    control<QLineEdit>(f.page, "编辑框行政职务")->setText(QStringLiteral("科长"));
    control<QLineEdit>(f.page, "编辑框身份证号")->setText(QStringLiteral("440300198001011234"));
    control<QLineEdit>(f.page, "编辑框住址")->setText(QStringLiteral("深圳市南山区"));
    control<QLineEdit>(f.page, "编辑框QQ号码")->setText(QStringLiteral("10001"));
    control<QLineEdit>(f.page, "编辑框电子邮件")->setText(QStringLiteral("ouyang@example.com"));
    control<QDateEdit>(f.page, "日期框1预约日期")->setDate(QDate(2024, 5, 20));
    // The edit box works with \n, the database keeps \r\n. The stored row and the reloaded form
    // are each checked for their own kind.
    control<QPlainTextEdit>(f.page, "编辑框1备注")->setPlainText(QStringLiteral("第一行\n第二行"));
    control<QComboBox>(f.page, "组合框预约医生")->setEditText(QStringLiteral("张医生"));
    control<QLineEdit>(f.page, "编辑框挂号号")->setText(QStringLiteral("GH-0042"));
    control<QComboBox>(f.page, "组合框病种")->setEditText(QStringLiteral("高血压"));
    control<QComboBox>(f.page, "组合框就诊医生")->setEditText(QStringLiteral("李主任"));
    control<QLabel>(f.page, "关联编号标签43")->setText(QStringLiteral("2405010001"));
    // Has to be set before the double click, which asks for the file at once.
    f.openAnswer = photoPath;
    QTest::mouseDClick(control<QLabel>(f.page, "图片框照片"), Qt::LeftButton);
    QVERIFY(!control<QLabel>(f.page, "图片框照片")->pixmap().isNull());

    QTest::mouseClick(control<QPushButton>(f.page, "按钮添加"), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList());
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QString()); // cleared, the unit listed
    QVERIFY(control<QLabel>(f.page, "图片框照片")->pixmap().isNull());
    QCOMPARE(f.book.list().rows(), 1);
    // The id is given by the database, so it is read back from the list's id column to find the
    // stored row.
    const qint64 id = f.book.list().text(0, ContactListModel::IdColumn).toLongLong();
    QVariantMap row = f.db.contact(id);
    const QVariantMap expected = {{"单位", "12"},
                                  {"姓名", "欧阳明"},
                                  {"挂号号", "GH-0042"},
                                  {"预约医生", "张医生"},
                                  {"病种", "高血压"},
                                  {"预约日期", "2024-05-20"},
                                  {"就诊医生", "李主任"},
                                  {"备注", "第一行\r\n第二行"},
                                  {"手机归属", "广东 深圳市"},
                                  {"性别", "女"},
                                  {"出生日期", "1980-01-01"},
                                  {"工作证号", "W1"},
                                  {"手机号码", "13800138000"},
                                  {"电话号码", "0755-88888888"},
                                  {"行政职务", "科长"},
                                  {"身份证号", "440300198001011234"},
                                  {"住址", "深圳市南山区"},
                                  {"QQ号码", "10001"},
                                  {"电子邮件", "ouyang@example.com"},
                                  {"编号", "2405010001"}};
    // Compared as text, because the type of a value read from the database need not be that of the
    // literal written above.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(row.value(it.key()).toString(), it.value().toString());
    // Checked apart from the text fields, as raw bytes: the file has to be stored exactly as it
    // was read.
    QCOMPARE(row.value("照片").toByteArray(), photo);

    // Found again by a part of the name and by the mobile number; choosing it fills the form.
    control<QLineEdit>(f.page, "编辑框查询")->setText(QStringLiteral("欧阳"));
    QTest::mouseClick(control<QPushButton>(f.page, "按钮查询"), Qt::LeftButton);
    QCOMPARE(f.book.list().rows(), 1);
    control<QLineEdit>(f.page, "编辑框查询")->setText(QStringLiteral("13800138000"));
    QTest::mouseClick(control<QPushButton>(f.page, "按钮查询"), Qt::LeftButton);
    QCOMPARE(f.book.list().rows(), 1);
    // Enabled by hand so that the check further down proves that loading a contact disables it
    // again.
    control<QPushButton>(f.page, "按钮添加")->setEnabled(true);
    f.chooseRow(0);
    QCOMPARE(control<QComboBox>(f.page, "组合框单位部门")->currentText(), QStringLiteral("内科"));
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("欧阳明"));
    QCOMPARE(control<QComboBox>(f.page, "组合框性别")->currentText(), QStringLiteral("女"));
    QCOMPARE(control<QDateEdit>(f.page, "日期框1预约日期")->date(), QDate(2024, 5, 20));
    QCOMPARE(control<QPlainTextEdit>(f.page, "编辑框1备注")->toPlainText(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(control<QComboBox>(f.page, "组合框就诊医生")->currentText(), QStringLiteral("李主任"));
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(), QStringLiteral("广东 深圳市"));
    QCOMPARE(control<QLabel>(f.page, "关联编号标签43")->text(), QStringLiteral("2405010001"));
    // This label holds the id of the contact in the form. It is what marks the form as belonging
    // to a stored contact when 修改 is pressed.
    QCOMPARE(control<QLabel>(f.page, "透明标签1")->text(), QString::number(id));
    QCOMPARE(f.page.photoBytes(), photo);
    QVERIFY(!control<QLabel>(f.page, "图片框照片")->pixmap().isNull());
    QVERIFY(!control<QPushButton>(f.page, "按钮添加")->isEnabled());

    // Changed: stored under the unit chosen last in the tree, the link number kept.
    control<QLineEdit>(f.page, "编辑框姓名")->setText(QStringLiteral("欧阳明月"));
    // Altered only to show that a change does not write it: the row has to keep 2405010001.
    control<QLabel>(f.page, "关联编号标签43")->setText(QStringLiteral("2405019999"));
    f.page.setSelectedUnitId(QStringLiteral("0"));
    QTest::mouseClick(control<QPushButton>(f.page, "按钮修改"), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList());
    row = f.db.contact(id);
    QCOMPARE(row.value("姓名").toString(), QStringLiteral("欧阳明月"));
    QCOMPARE(row.value("单位").toString(), QStringLiteral("0"));
    QCOMPARE(row.value("编号").toString(), QStringLiteral("2405010001"));
    // No new file was chosen, so the photo loaded with the contact has to go back unharmed.
    QCOMPARE(row.value("照片").toByteArray(), photo);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QString());
    QCOMPARE(f.book.list().rows(), 1); // the unit "0" listed

    // The change emptied the form, and deleting works on the chosen row, so the contact has to be
    // chosen again first.
    f.chooseRow(0);
    QTest::mouseClick(control<QPushButton>(f.page, "按钮删除"), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList());
    QCOMPARE(f.db.contactCount(), 0);
    QCOMPARE(f.book.list().rows(), 0);
    // The id goes with the contact. Left behind, it would name a row that no longer exists.
    QCOMPARE(control<QLabel>(f.page, "透明标签1")->text(), QString());
}

// Each row lacks just one thing and fills in the rest, so the message can have only one cause. The
// change row, for instance, has both a unit and a name, and only the chosen contact is absent.
void TestContactsPage::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("add without a unit") << "按钮添加"
                                        << ""
                                        << "甲"
                                        << "请选择该联系人所属单位部门！";
    QTest::newRow("add without a name") << "按钮添加"
                                        << "内科"
                                        << ""
                                        << "请输入姓名！";
    QTest::newRow("change with nothing chosen") << "按钮修改"
                                                << "内科"
                                                << "甲"
                                                << "请选择要修改的联系人信息！";
    QTest::newRow("delete with no row chosen") << "按钮删除"
                                               << "内科"
                                               << "甲"
                                               << "请选择要删除的联系人信息！";
}

// Presses one button with one condition unmet and checks that the operator gets the one matching
// message, while the stored contact, the list and the typed name stay as they were.
void TestContactsPage::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, unit);
    QFETCH(QString, name);
    QFETCH(QString, message);

    PageFixture f;
    const qint64 id = f.db.addContact({{"姓名", "乙"}});
    // Fills the list without choosing a row, so the form is not tied to 乙.
    f.page.showAllContacts();
    f.window.showPage(MainWindow::ContactsPage);
    f.window.show();
    // A widget has the keyboard focus only in an active window. The focus check at the end needs
    // the window to be really on the screen and activated first.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.activateWindow();
    control<QComboBox>(f.page, "组合框单位部门")->setEditText(unit);
    control<QLineEdit>(f.page, "编辑框姓名")->setText(name);
    if (button == QStringLiteral("按钮删除"))
        control<QLabel>(f.page, "透明标签1")
            ->setText(QString::number(id)); // the form still names a contact, but no row is chosen

    QTest::mouseClick(f.window.findChild<QAbstractButton*>(button), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList{message});
    QCOMPARE(f.prompts.requests.first().title, QString());
    QCOMPARE(f.db.contactCount(), 1);
    QCOMPARE(f.db.contact(id).value("姓名").toString(), QStringLiteral("乙"));
    // A refusal must not cost the operator what was typed.
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), name);
    QCOMPARE(f.book.list().rows(), 1);
    // Retried, because the window may become active, and the focus arrive, only after some events
    // have run.
    if (message == QStringLiteral("请输入姓名！"))
        QTRY_VERIFY(control<QLineEdit>(f.page, "编辑框姓名")->hasFocus());
}

void TestContactsPage::failedStoreKeepsTheForm_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    QTest::newRow("add") << "按钮添加"
                         << "保存失败！";
    QTest::newRow("change") << "按钮修改"
                            << "修改失败！";
    QTest::newRow("delete") << "按钮删除"
                            << "删除失败！";
}

// Lets the database statement itself fail after the form's own checks have passed, and checks that
// the operator is told and that the form can be used for another try.
void TestContactsPage::failedStoreKeepsTheForm()
{
    QFETCH(QString, button);
    QFETCH(QString, message);

    PageFixture f;
    f.db.addContact({{"姓名", "乙"}, {"手机号码", "13800138000"}});
    f.page.showAllContacts();
    // Gives the form a contact id and the list a chosen row. Without them 修改 and 删除 would be
    // refused before reaching the database.
    f.chooseRow(0);
    // Differs from the stored 乙 in both fields, so a form that was reloaded or cleared after the
    // failure would be noticed.
    f.typeContact(QStringLiteral("甲"), QStringLiteral("13900139000"));
    control<QPushButton>(f.page, "按钮添加")
        ->setEnabled(true); // as for a new contact made from the one shown
    // Dropped only after the row was chosen, as neither the list nor the form could be filled
    // without the table.
    QVERIFY(f.db.exec(QStringLiteral("drop table 人员信息")));

    // The failed statement logs a warning. ignoreMessage also demands it: the test fails if no
    // such warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed: .*")));
    QTest::mouseClick(f.window.findChild<QAbstractButton*>(button), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList{message});
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲"));
    QCOMPARE(control<QLineEdit>(f.page, "编辑框手机号码")->text(), QStringLiteral("13900139000"));
    // The id has to survive as well, or a second try at 修改 would no longer know its contact.
    QVERIFY(!control<QLabel>(f.page, "透明标签1")->text().isEmpty());
}

void TestContactsPage::sexShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // and what 修改 writes back

    QTest::newRow("男") << "男"
                        << "男";
    QTest::newRow("女") << "女"
                        << "女";
    QTest::newRow("未知, an item of the box") << "未知"
                                              << "未知";
    // Text that is none of the box's items is shown as 女 and not as 未知.
    QTest::newRow("other text") << "M"
                                << "女";
    // Only an empty value counts as unknown.
    QTest::newRow("empty") << ""
                           << "未知";
}

// Chooses a contact and stores it again without touching the box. The value shown is the value
// written, so such a change turns a stored M into 女 and an empty value into 未知.
void TestContactsPage::sexShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    PageFixture f;
    const qint64 id = f.db.addContact({{"姓名", "甲"}, {"性别", stored}});
    f.page.showAllContacts();
    f.chooseRow(0);
    QCOMPARE(control<QComboBox>(f.page, "组合框性别")->currentText(), shown);
    QCOMPARE(control<QComboBox>(f.page, "组合框单位部门")->currentText(),
             QStringLiteral("临时联系人数据")); // empty 单位

    QTest::mouseClick(control<QPushButton>(f.page, "按钮修改"), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList());
    QCOMPARE(f.db.contact(id).value(QStringLiteral("性别")).toString(), shown);
}

// Checks when the place label is filled from the database, when from the lookup, and that an
// answer is not shown once the form has moved on.
void TestContactsPage::locationLabelFilledWhenTheAnswerArrives()
{
    PageFixture f;
    // Holds the answers back until answerAll is called, so the test can look at the page between
    // question and answer.
    f.lookup.deferred = true;
    f.lookup.places.insert(QStringLiteral("13800138000"), QStringLiteral("广东 深圳市"));
    f.lookup.places.insert(QStringLiteral("13900139000"), QStringLiteral("北京"));
    const qint64 unknown = f.db.addContact({{"姓名", "甲"}, {"手机号码", "13800138000"}});
    // 乙 and 丙 share a number, but only 乙 has a stored place. The same number is therefore answered
    // from the row in one case and asked for in the other.
    f.db.addContact({{"姓名", "乙"}, {"手机号码", "13900139000"}, {"手机归属", "已存"}});
    f.db.addContact({{"姓名", "丙"}, {"手机号码", "13900139000"}});
    f.page.showAllContacts();

    f.chooseRow(1);
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(), QStringLiteral("已存"));
    // A stored place wins: nothing is asked, although the lookup knows 北京 for this number.
    QVERIFY(f.lookup.asked.isEmpty());

    f.chooseRow(0);
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(),
             QString()); // nothing waits for the server
    f.lookup.answerAll();
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(), QStringLiteral("广东 深圳市"));
    QCOMPARE(f.db.contact(unknown).value("手机归属").toString(), QString()); // shown, not stored

    // An answer that comes after another contact was chosen is not shown for it.
    f.chooseRow(0);
    f.chooseRow(1);
    f.lookup.answerAll();
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(), QStringLiteral("已存"));
    f.chooseRow(2);
    // Choosing 丙 asked for 13900139000. Clearing the form has to drop that question too, or 北京
    // would appear in an empty form.
    f.page.clearContactForm();
    f.lookup.answerAll();
    QCOMPARE(control<QLabel>(f.page, "标签16手机号归属地")->text(), QString());
}

void TestContactsPage::storedAndAnsweredTextIsShownAsText_data()
{
    OutsideText::addRows();
}

// A QLabel left to itself decides from the text whether to draw it as rich text, and a tip does
// the same. The test sends the same text through the database and through the lookup and checks
// that it appears as written.
void TestContactsPage::storedAndAnsweredTextIsShownAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    PageFixture f;
    f.lookup.places.insert(QStringLiteral("13900139000"), text);
    // Three fields at once, as the place label, the link number label and the notes tip each show
    // stored text.
    f.db.addContact({{"姓名", "甲"}, {"手机归属", text}, {"编号", text}, {"备注", text}});
    f.db.addContact({{"姓名", "乙"}, {"手机号码", "13900139000"}});
    f.page.showAllContacts();

    f.chooseRow(0);
    OutsideText::verifyShownAsText(control<QLabel>(f.page, "标签16手机号归属地"), shown);
    OutsideText::verifyShownAsText(control<QLabel>(f.page, "关联编号标签43"), shown);
    const QModelIndex notes = control<QTreeView>(f.page, "超级列表框1")->model()->index(0, 13);
    // Text that Qt would take for rich text is expected with its breaks turned into \n; other text
    // has to come back exactly as stored, whatever its breaks.
    QCOMPARE(OutsideText::tipAsShown(notes.data(Qt::ToolTipRole).toString()),
             Qt::mightBeRichText(text) ? LineBreaks::toLf(text) : text);

    f.chooseRow(1); // its place comes from the server
    OutsideText::verifyShownAsText(control<QLabel>(f.page, "标签16手机号归属地"), shown);
}

// The date box can show only a date. For 下周一上午 and for an empty value it stays blank, and storing
// the form must then leave the old text alone instead of writing some date over it.
void TestContactsPage::unreadableDateIsKept()
{
    PageFixture f;
    const qint64 words = f.db.addContact({{"姓名", "甲"}, {"预约日期", "下周一上午"}});
    const qint64 none = f.db.addContact({{"姓名", "乙"}});
    f.page.showAllContacts();
    for (const qint64 id : {words, none}) {
        const QString before = f.db.contact(id).value("预约日期").toString();
        // The rows stand in the order the contacts were added: words is row 0 and none is row 1.
        f.chooseRow(id == words ? 0 : 1);
        QCOMPARE(control<QDateEdit>(f.page, "日期框1预约日期")->text().trimmed(), QString());
        // Another field is changed as well. Its new value in the database proves that the row was
        // written, so an unchanged date is not merely a change that never happened.
        control<QLineEdit>(f.page, "编辑框住址")->setText(QStringLiteral("新地址"));
        f.page.modifyContact();
        QCOMPARE(f.db.contact(id).value("预约日期").toString(), before);
        QCOMPARE(f.db.contact(id).value("住址").toString(), QStringLiteral("新地址"));
        // Lists all contacts again, because the second pass looks for its contact at row 1.
        f.page.showAllContacts();
    }
}

void TestContactsPage::photoFilesRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("size"); // the file is made this long when larger than its content
    QTest::addColumn<QString>("message");

    // Begins like a GIF file, so looking at the first bytes alone would not be enough to refuse
    // it.
    QTest::newRow("not a picture") << QByteArray("GIF89a? no, plain text") << qint64(0)
                                   << "该文件不是可以显示的照片！请选择jpg或bmp图片。";
    // A real picture made 10 × 1024 × 1024 + 1 = 10485761 bytes long, one byte over the limit, so
    // that only its size can be the reason to refuse it.
    QTest::newRow("over 10 MB") << pictureBytes("BMP", Qt::red) << qint64(10 * 1024 * 1024 + 1)
                                << "照片文件不能大于10MB！";
}

// Loads a good photo first, then offers a bad file and a cancelled choice. Neither may replace the
// photo already in the form.
void TestContactsPage::photoFilesRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    QFETCH(QString, message);

    PageFixture f;
    const QByteArray kept = pictureBytes("BMP", Qt::blue);
    const QString keptPath = f.dir.file(QStringLiteral("kept.bmp"));
    QVERIFY(writeFileBytes(keptPath, kept));
    f.openAnswer = keptPath;
    f.page.loadPhotoFromFile();
    QCOMPARE(f.page.photoBytes(), kept);

    const QString path = f.dir.file(QStringLiteral("refused.jpg"));
    QVERIFY(writeFileBytes(path, content));
    // Only lengthens the file; the picture stays at its start. A size of 0 leaves the content as
    // it is.
    if (size > content.size())
        QVERIFY(QFile::resize(path, size));
    f.openAnswer = path;
    QTest::mouseDClick(control<QLabel>(f.page, "图片框照片"), Qt::LeftButton);
    QCOMPARE(f.prompts.texts(), QStringList{message});
    QCOMPARE(f.page.photoBytes(), kept);

    f.openAnswer.clear(); // cancelled
    f.page.loadPhotoFromFile();
    QCOMPARE(f.page.photoBytes(), kept);
}

// The name offered is the unit's name followed by the contact's name and .jpg. The slash in 内科/门诊
// would split a path, so it becomes an underscore: 内科_门诊欧阳明.jpg.
void TestContactsPage::photoSavedUnderItsProposedName()
{
    PageFixture f;
    const QByteArray photo = pictureBytes("JPG", Qt::green);
    const qint64 id = f.db.addContact({{"姓名", "欧阳明"}, {"照片", photo}});
    // The slash is there on purpose, to give the proposed name a character it cannot keep.
    QVERIFY(f.db.exec(QStringLiteral("insert into 单位(目录,单位索引,dwid) values('内科/门诊',-1,'5')")));
    QVERIFY(f.db.exec(QStringLiteral("update 人员信息 set 单位='5' where id=?"), {id}));
    f.page.showAllContacts();
    f.chooseRow(0);

    // saveAnswer is still empty, so nothing is saved, but the proposed name has been recorded by
    // then.
    f.page.savePhotoAs(); // cancelled
    QCOMPARE(f.proposedName, QStringLiteral("内科_门诊欧阳明.jpg"));
    const QString target = f.dir.file(QStringLiteral("saved.jpg"));
    QVERIFY(!QFile::exists(target));

    // A file already at the chosen path shows that saving replaces it as a whole.
    QVERIFY(writeFileBytes(target, "older file"));
    f.saveAnswer = target;
    control<QAction>(f.page, "照片另存为")->trigger();
    QCOMPARE(readFileBytes(target), photo); // replaced, unchanged bytes
    QCOMPARE(f.prompts.texts(), QStringList());
}

// With the flag at 1, a search loads the first contact it finds. The four parts check a search
// that finds, one that is refused, a plain choice of a row and a search that fails; the searches
// each clear the flag.
void TestContactsPage::autoLoadTakesTheFirstFound()
{
    PageFixture f;
    // Both names contain 甲, so the search finds two contacts and the test can tell which of them
    // is loaded.
    f.db.addContact({{"姓名", "甲一"}, {"手机号码", "13800138000"}});
    f.db.addContact({{"姓名", "甲二"}, {"手机号码", "13800138001"}});
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));
    control<QLineEdit>(f.page, "编辑框查询")->setText(QStringLiteral("甲"));
    f.page.searchContacts();
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲一"));
    QCOMPARE(f.page.selectedRow(), 0);
    QCOMPARE(f.page.autoLoadContactFlag(), QString());

    // An empty search refused by the guard (the dial panel is open) changes nothing but the flag.
    bool asked = false;
    // Returning true refuses the search. The assignment also records that the guard was asked at
    // all.
    f.page.setEmptySearchGuard([&] { return asked = true; });
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));
    control<QLineEdit>(f.page, "编辑框查询")->clear();
    f.page.searchContacts();
    QVERIFY(asked);
    QCOMPARE(f.page.autoLoadContactFlag(), QString());
    // The rows and the form are still those of the search for 甲. An empty search that was carried
    // out could have refilled them.
    QCOMPARE(f.book.list().rows(), 2);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲一"));

    // A flag left at "1" makes any choice load row 0.
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));
    f.chooseRow(1);
    // Row 1 was chosen, yet the form and selectedRow both stand at row 0.
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲一"));
    QCOMPARE(f.page.selectedRow(), 0);

    // A search that cannot be read loads nothing: the rows it leaves are the last search's finds.
    f.page.clearContactForm();
    f.page.setEmptySearchGuard({});
    QVERIFY(f.db.exec(QStringLiteral("drop table 人员信息")));
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));
    // Only the second contact matches 甲二, but the rows left over begin with 甲一. Loading row 0
    // after the failed read would put a contact in the form that was not searched for.
    control<QLineEdit>(f.page, "编辑框查询")->setText(QStringLiteral("甲二"));
    f.page.searchContacts();
    QCOMPARE(f.book.list().rows(), 2);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QString());
    QCOMPARE(f.page.autoLoadContactFlag(), QString());
    QCOMPARE(f.prompts.told.size(), 1);
}

// Lists the contacts of one call. When one is found it is loaded; when none is, the form is
// readied for a new contact that carries the call's number.
void TestContactsPage::linkNumberListingReadiesTheForm()
{
    PageFixture f;
    f.db.addContact({{"姓名", "甲"}, {"编号", "2405010001"}});
    // A number from another call, which the loaded contact's own number has to replace in the
    // label.
    f.page.takeCallLinkNumber(QStringLiteral("2405019999"));

    f.selection.linkNumber = QStringLiteral("2405010001");
    // Enabled by hand, so that finding it disabled afterwards shows the contact was loaded.
    control<QPushButton>(f.page, "按钮添加")->setEnabled(true);
    f.page.showContactsByLinkNumber();
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲"));
    QCOMPARE(control<QLabel>(f.page, "关联编号标签43")->text(),
             QStringLiteral("2405010001")); // the loaded contact's
    QVERIFY(!control<QPushButton>(f.page, "按钮添加")->isEnabled());

    // No contact has this number, so the listing comes back empty and the second case applies.
    f.selection.linkNumber = QStringLiteral("2405010002");
    f.page.setCallLinkForContact(QStringLiteral("2405010002"));
    f.page.showContactsByLinkNumber();
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QString());
    QCOMPARE(control<QLabel>(f.page, "关联编号标签43")->text(), QStringLiteral("2405010002"));
    QVERIFY(control<QPushButton>(f.page, "按钮添加")->isEnabled());

    // A contact begun from the call cannot be changed before it is added; what was typed stays.
    f.typeContact(QStringLiteral("新客户"), QStringLiteral("13800138000"));
    f.page.modifyContact();
    // Not the message for a form where nothing was chosen: here the contact was begun from a call,
    // and the operator is told that it has not been added yet.
    QCOMPARE(f.prompts.texts(), QStringList{"修改失败！该联系人还未添加。"});
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("新客户"));
    QCOMPARE(f.db.contactCount(), 1);
}

// Steps through three contacts. From no choice, which is -1, down goes to row 0 and up does
// nothing. At either end a further step stays where it is, at row 0 or row 2, and does not wrap
// round.
void TestContactsPage::upAndDown()
{
    PageFixture f;
    for (const char* name : {"甲", "乙", "丙"})
        f.db.addContact({{"姓名", QString::fromUtf8(name)}});
    f.page.showAllContacts();

    QTest::mouseClick(control<QPushButton>(f.page, "按钮_上一条"),
                      Qt::LeftButton); // nothing chosen: nothing loaded
    QCOMPARE(f.page.selectedRow(), -1);
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_下一条"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("甲"));
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_上一条"), Qt::LeftButton); // on row 0
    QCOMPARE(f.page.selectedRow(), 0);
    // Two steps down from row 0 reach row 2, the last one.
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_下一条"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_下一条"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("丙"));
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_下一条"), Qt::LeftButton); // on the last row
    QCOMPARE(f.page.selectedRow(), 2);
    QTest::mouseClick(control<QPushButton>(f.page, "按钮_上一条"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("乙"));
}

// The stamp goes at the end of the notes. Empty notes get no line break before it, while notes
// that hold text get one, so the stamp starts a line of its own.
void TestContactsPage::dateStampInNotes()
{
    PageFixture f;
    QPlainTextEdit* notes = control<QPlainTextEdit>(f.page, "编辑框1备注");
    // The time of the click is not known in advance, so only its form is checked: date, blank,
    // time and a closing line break.
    const QString stamp = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\n");
    QTest::mouseClick(control<QPushButton>(f.page, "插入当前日期按钮1"), Qt::LeftButton);
    QVERIFY2(QRegularExpression(u'^' + stamp + u'$').match(notes->toPlainText()).hasMatch(),
             qPrintable(notes->toPlainText()));

    // setPlainText leaves the cursor at the start. Finding the stamp behind 已联系 therefore shows
    // that it is not simply put in at the cursor.
    notes->setPlainText(QStringLiteral("已联系"));
    QTest::mouseClick(control<QPushButton>(f.page, "插入当前日期按钮1"), Qt::LeftButton);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^已联系\n") + stamp + u'$').match(notes->toPlainText()).hasMatch(),
        qPrintable(notes->toPlainText()));
    // The operator can go on typing right below the stamp.
    QVERIFY(notes->textCursor().atEnd());
}

// Both buttons send the same signal, and the number it carries is the one shown in the label, not
// that of the shared selection, which is left unset here.
void TestContactsPage::recordingsButtonsAskForTheLinkNumber()
{
    PageFixture f;
    QSignalSpy asked(&f.page, &ContactsPage::contactRecordingsRequested);
    control<QLabel>(f.page, "关联编号标签43")->setText(QStringLiteral("2405010001"));
    QTest::mouseClick(control<QPushButton>(f.page, "调取电话录音按钮1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(f.page, "语音按钮1"), Qt::LeftButton);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).first().toString(), QStringLiteral("2405010001"));
}

// Checks what showing the page resets. Without a channel only the form is emptied; with one, the
// list is read again, the call's number returns to the label and the flag is cleared, unless a
// call is chosen in a grid.
void TestContactsPage::pageShownReadiesANewContact()
{
    PageFixture f;
    f.db.addContact({{"姓名", "甲"}});
    f.db.addContact({{"姓名", "乙"}});
    f.page.takeCallLinkNumber(QStringLiteral("2405010007"));
    // Emptied so that its return below can only come from the number taken from the call.
    control<QLabel>(f.page, "关联编号标签43")->clear();
    f.page.showAllContacts();
    // Puts a contact into the form, or the emptied name would prove nothing.
    f.chooseRow(1);
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));

    f.page.preparePageShown(false); // no channel: only the form is readied
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QString());
    QVERIFY(control<QPushButton>(f.page, "按钮添加")->isEnabled());
    QCOMPARE(f.page.autoLoadContactFlag(), QStringLiteral("1"));

    // Stored behind the page's back: the count of 3 below shows that the list was read again.
    f.db.addContact({{"姓名", "丙"}});
    f.page.preparePageShown(true);
    QCOMPARE(f.book.list().rows(), 3);
    QCOMPARE(control<QLabel>(f.page, "关联编号标签43")->text(), QStringLiteral("2405010007"));
    QCOMPARE(f.page.autoLoadContactFlag(), QString());

    // With a call chosen in a grid the label and the flag are left to the record buttons.
    f.selection.linkNumber = QStringLiteral("2405010001");
    f.page.setAutoLoadContactFlag(QStringLiteral("1"));
    f.page.preparePageShown(true);
    // The label held 2405010007 just before. It is emptied with the form and not filled again.
    QCOMPARE(control<QLabel>(f.page, "关联编号标签43")->text(), QString());
    QCOMPARE(f.page.autoLoadContactFlag(), QStringLiteral("1"));
}

// A closed connection has its own message, different from the 修改失败！ of a failed statement. The
// typed name and the contact's id stay, so the change can be tried again.
void TestContactsPage::changeWithoutTheDatabaseSaysSo()
{
    PageFixture f;
    const qint64 id = f.db.addContact({{"姓名", "甲"}});
    f.page.showAllContacts();
    f.chooseRow(0);
    control<QLineEdit>(f.page, "编辑框姓名")->setText(QStringLiteral("乙"));
    // Closed only after the contact was loaded, since choosing it needs the list that was read
    // from the database.
    f.db.handle().close();
    f.page.modifyContact();
    QCOMPARE(f.prompts.texts(), QStringList{"连接数据库失败！"});
    QCOMPARE(control<QLineEdit>(f.page, "编辑框姓名")->text(), QStringLiteral("乙"));
    QCOMPARE(control<QLabel>(f.page, "透明标签1")->text(), QString::number(id));
}

void TestContactsPage::listThatCannotBeReadKeepsWhatItShowedAndSaysWhy_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("page");
    // What fills the list 超级列表框1 (or the tree 树型框1, from 单位), in one request.
    const char* requests[] = {
        "按钮查询",
        "显示全部联系人",
        "a unit chosen in 树型框1",
        "the contacts of a call chosen on 录音查询",
        "记录 of a call: two searches and the contacts of the call",
        "树型框1 filled",
    };
    // Each request runs twice, against two kinds of damage: page -1 stands for the root page,
    // where the read yields no row, and page 1 for a read that breaks off after it has begun to
    // deliver rows.
    for (const char* request : requests) {
        QTest::addRow("%s, root page: fails before its first row", request)
            << QString::fromUtf8(request) << -1;
        QTest::addRow("%s, a page of rows: fails after the first", request)
            << QString::fromUtf8(request) << 1;
    }
}

// A damaged page of 人员信息 (of 单位 for the tree): what the page showed stays, and the operator is told
// why once for the reads of each request, in the words of a damaged pkdrm.sj, without a modal loop.
void TestContactsPage::listThatCannotBeReadKeepsWhatItShowedAndSaysWhy()
{
    QFETCH(QString, request);
    QFETCH(int, page);
    PageFixture f;
    // Counts i from 1 to 300 and stores a contact for each: for i = 7 that is 联系人007 with
    // 13800000007. The rows have to fill several pages of the file, so that one can be damaged
    // while others are still readable. They share the unit 1 and one link number, so a listing by
    // either finds them all.
    QVERIFY(f.db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
        "insert into 人员信息(单位,姓名,手机号码,备注,编号) select '1', printf('联系人%03d', i), "
        "printf('138%08d', i), '复诊 第一行 第二行 第三行 第四行', '2405010001' from n")));
    // 300 units for the same reason, with long names so that they take up more than one page.
    QVERIFY(f.db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
        "insert into 单位(目录,单位索引,dwid) select printf('科室%03d 门诊部第一病区', i), -1, i from n")));
    QTreeWidget* tree = control<QTreeWidget>(f.page, "树型框1");
    f.page.fillUnitTree();
    // listUnitContacts takes no argument and goes by the tree, so a unit has to be current
    // beforehand.
    tree->setCurrentItem(tree->topLevelItem(0));
    f.selection.linkNumber = QStringLiteral("2405010001");
    // A call log with just what is needed here: in row 1, the caller's number in column 4 and the
    // link number in column 14. The number belongs to contact 7, so its search finds someone.
    QStandardItemModel callLog(2, 16);
    callLog.setData(callLog.index(1, 4), QStringLiteral("13800000007"));
    callLog.setData(callLog.index(1, 14), QStringLiteral("2405010001"));

    // The tree is read from 单位 and the list from 人员信息. This decides both which table is damaged
    // and what is compared.
    const bool ofTheTree = request == QStringLiteral("树型框1 filled");
    // 记录 leaves its number in the search box.
    const auto ask = [&] {
        // Set before each request, so that the repeated ones search for the same 138, with which
        // every stored mobile number begins.
        f.page.setSearchText(QStringLiteral("138"));
        if (request == QStringLiteral("按钮查询"))
            QTest::mouseClick(control<QPushButton>(f.page, "按钮查询"), Qt::LeftButton);
        else if (request == QStringLiteral("显示全部联系人"))
            control<QAction>(f.page, "显示全部联系人")->trigger();
        else if (request.startsWith(QStringLiteral("a unit")))
            f.page.listUnitContacts();
        else if (request.startsWith(QStringLiteral("the contacts")))
            f.page.showContactsByLinkNumber();
        else if (request.startsWith(QStringLiteral("记录")))
            f.page.recordFromCallLog(&callLog, 1);
        else
            f.page.fillUnitTree();
    };
    // Takes down the names now on show, so that the state before the damage can be compared with
    // the state after it.
    const auto shown = [&] {
        QStringList texts;
        if (ofTheTree) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                texts.append(tree->topLevelItem(i)->text(0));
        } else {
            for (int r = 0; r < f.book.list().rows(); ++r)
                texts.append(f.book.list().text(r, ContactListModel::NameColumn));
        }
        return texts;
    };
    // The same request is made once on the sound database. What it shows is the standard for the
    // rest, and it must not be empty, or keeping it would prove nothing.
    ask();
    const QStringList before = shown();
    QVERIFY(!before.isEmpty());
    const QString path = f.dir.file(QStringLiteral("pkdrm.sj"));
    QVERIFY(spoilPageOf(path, ofTheTree ? QStringLiteral("单位") : QStringLiteral("人员信息"), page));
    // Only messages that come after the damage are to be counted.
    f.prompts.clear();

    // Two failing requests with no return to the event loop between them give one message, even
    // where a single request makes several reads.
    ask();
    ask();
    QCOMPARE(shown(), before);
    QCOMPARE(f.prompts.told.size(), 1);
    const QString told = f.prompts.told.first();
    // Only the beginning is fixed: the words for a damaged file and then its path, each ending its
    // line. What follows is left open.
    QVERIFY2(told.startsWith(CallStorageCheck::kDamaged + "\n" + path + "\n"), qPrintable(told));
    // Once the event loop has run, a further failure is told again. The third request therefore
    // brings the count to two equal messages.
    QCoreApplication::processEvents();
    ask();
    QCOMPARE(f.prompts.told, (QStringList{told, told}));
    // The third failure leaves the names alone too, so a partly read result never takes the place
    // of the full one.
    QCOMPARE(shown(), before);
}

QTEST_MAIN(TestContactsPage)
#include "tst_contactspage.moc"
