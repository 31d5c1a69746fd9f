/*
 * Checks that the rows of the table 单位 become a tree, that choosing an item yields its unit id and
 * text, and that a failed read leaves the shown tree alone. Each test works on a pkdrm.sj in its
 * own temporary program directory, and trees are compared through shape(), which flattens them to
 * text. Three tests run UnitTree on a bare QTreeWidget; the last one starts the whole desk,
 * answers its dialogs from code and follows a unit from the item-template window back to the
 * contacts page.
 */
#include "Controls.h"
#include "DatabaseDamage.h"
#include "DeskTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "app/LoginWindow.h"
#include "contacts/ContactsPage.h"
#include "contacts/ItemTemplateWindow.h"
#include "contacts/UnitTable.h"
#include "contacts/UnitTree.h"
#include "database/CallStorageCheck.h"
#include "database/DatabaseCreator.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tree as text: "A(A1,A2),B" for A holding A1 and A2, and B.
QString shape(const QTreeWidgetItem* item)
{
    // Recurses in child order; a leaf adds no brackets, so A with the child A1 gives A(A1).
    QString text = item->text(0);
    if (item->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(shape(item->child(i)));
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString shape(const QTreeWidget* tree)
{
    QStringList items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        items.append(shape(tree->topLevelItem(i)));
    return items.join(QLatin1Char(','));
}

bool anyExpanded(QTreeWidget* tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isExpanded())
            return true;
    return false;
}

} // namespace

class TestUnitTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fill_data();
    void fill();
    void selectionChoosesTheItemsUnit_data();
    void selectionChoosesTheItemsUnit();
    void damagedPageKeepsTheTreeAndSaysWhy_data();
    void damagedPageKeepsTheTreeAndSaysWhy();
    void desk();
};

// Runs once before the tests, so the name is set before desk() builds a Desk; the process id keeps
// two running copies of the test apart.
void TestUnitTree::initTestCase()
{
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-unittree-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestUnitTree::fill_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("tree");

    // A unit is written text|parent|id. The parent counts the rows from 0 and -1 means top level:
    // in A1a|1|3 of the three-level row the parent is row 1, A1.
    QTest::newRow("three rows") << QStringList{"A|-1|1", "A1|0|2", "B|-1|3"} << "A(A1),B";
    QTest::newRow("five rows") << QStringList{"A|-1|1", "A1|0|2", "A2|0|3", "B|-1|4", "B1|3|5"}
                               << "A(A1,A2),B(B1)";
    QTest::newRow("three levels") << QStringList{"A|-1|1", "A1|0|2", "A1a|1|3", "B|-1|4"} << "A(A1(A1a)),B";
    // A parent index that names no earlier item cannot be placed under it; the item stays visible.
    QTest::newRow("parent index out of range") << QStringList{"A|-1|1", "X|7|2", "Y|1|3"} << "A,X(Y)";
    QTest::newRow("empty table") << QStringList{} << "";
}

void TestUnitTree::fill()
{
    QFETCH(QStringList, units);
    QFETCH(QString, tree);

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    db.addUnits(units);
    QTreeWidget box;
    // An item already in the box must be gone after fill(), since the expected trees do not hold
    // it.
    new QTreeWidgetItem(&box, {"left from before"});
    UnitTree unitTree(db.handle(), &box, nullptr);
    unitTree.fill();
    QCOMPARE(shape(&box), tree);
    QVERIFY(!anyExpanded(&box));
}

void TestUnitTree::selectionChoosesTheItemsUnit_data()
{
    QTest::addColumn<int>("item"); // in depth-first order
    QTest::addColumn<QString>("unitId");
    QTest::addColumn<QString>("text");

    QTest::newRow("unit") << 0 << "12"
                          << "A";
    // Items 1 and 2 have the same text under the same parent, so the id has to come from the
    // chosen item and not from a search by text.
    QTest::newRow("first of two equal texts") << 1 << "13"
                                              << "科室";
    QTest::newRow("second of two equal texts") << 2 << "14"
                                               << "科室";
    // This unit is stored with id 15, yet choosing it yields 0; so does the unit whose stored id
    // is x.
    QTest::newRow("temporary contacts") << 3 << "0"
                                        << "临时联系人数据";
    QTest::newRow("id that is no number") << 4 << "0"
                                          << "B";
}

void TestUnitTree::selectionChoosesTheItemsUnit()
{
    QFETCH(int, item);
    QFETCH(QString, unitId);
    QFETCH(QString, text);

    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    db.addUnits({"A|-1|12", "科室|0|13", "科室|0|14", "临时联系人数据|-1|15", "B|-1|x"});
    QTreeWidget box;
    QComboBox unitBox;
    unitBox.setEditable(true);
    UnitTree unitTree(db.handle(), &box, &unitBox);
    unitTree.fill();
    // The empty string stands for no choice and differs from the 0 that some chosen items yield.
    QCOMPARE(unitTree.selectedUnitId(), QString()); // nothing chosen yet
    // Made after fill(), so that the count below covers the one choice and nothing sent while
    // filling.
    QSignalSpy selected(&unitTree, &UnitTree::unitSelected);

    QTreeWidgetItemIterator it(&box);
    for (int i = 0; i < item; ++i)
        ++it;
    box.setCurrentItem(*it);
    QCOMPARE(unitTree.selectedUnitId(), unitId);
    QCOMPARE(unitTree.selectedTreeText(), text);
    QCOMPARE(unitBox.currentText(), text);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), unitId);
}

void TestUnitTree::damagedPageKeepsTheTreeAndSaysWhy_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("root page: fails before its first row") << -1;
    QTest::newRow("a page of units: fails after the first") << 1;
}

// A damaged page of 单位: the tree keeps what it showed and says why, in the words of a damaged
// pkdrm.sj; the units read before the damage are never taken for the whole tree (the item-template
// window would save them in its place).
void TestUnitTree::damagedPageKeepsTheTreeAndSaysWhy()
{
    QFETCH(int, page);
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    // 300 rows with long names spread the table over several database pages. A table held in a
    // single page could not fail after some rows were already read.
    QVERIFY(db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
        "insert into 单位(目录,单位索引,dwid) select printf('科室%03d 门诊部第一病区', i), -1, i from n")));
    QTreeWidget box;
    UnitTree unitTree(db.handle(), &box, nullptr);
    unitTree.fill();
    const QString before = shape(&box);
    QCOMPARE(box.topLevelItemCount(), 300);
    const QString path = home.file("pkdrm.sj");
    QVERIFY(spoilPageOf(path, QStringLiteral("单位"), page));

    QList<UnitRow> rows;
    // The table by itself reports failure, hands back no partial list and shows nothing to the
    // user; the single prompt counted further down comes from UnitTree::fill().
    UnitTable table(db.handle());
    QVERIFY(!table.load(rows));
    QVERIFY(rows.isEmpty());
    QCOMPARE(prompts.requests.size(), 0);

    unitTree.fill();
    QCOMPARE(shape(&box), before);
    QCOMPARE(prompts.told.size(), 1);
    QCOMPARE(prompts.requests.size(), 1);
    QVERIFY2(prompts.told.first().startsWith(CallStorageCheck::kDamaged + "\n" + path + "\n"),
             qPrintable(prompts.told.first()));
}

void TestUnitTree::desk()
{
    TempProgramDir home;
    PromptRecorder prompts;
    QVERIFY(DatabaseCreator::create());
    {
        DeskTablesDatabase db(home.file("pkdrm.sj")); // with the call tables, so the login makes none
        db.addUnits({"A|-1|1", "A1|0|2", "B|-1|3"});
    }

    Desk desk;
    // The login window logs in at once; the item-template window runs the steps of `template`.
    std::function<void(ItemTemplateWindow&)> inTemplateWindow;
    // The template window is not executed: its steps run, then result() is read. inTemplateWindow
    // is captured by reference, so assigning it later changes what the next window does; it must
    // be set before such a window opens, as calling an empty std::function throws. A dialog that
    // is not a LoginWindow is taken for an ItemTemplateWindow without a check, so the steps below
    // may open no other kind.
    desk.runModal = [&](QDialog& dialog) {
        if (auto* login = qobject_cast<LoginWindow*>(&dialog)) {
            login->logic().login();
            return login->result();
        }
        auto& window = static_cast<ItemTemplateWindow&>(dialog);
        inTemplateWindow(window);
        return window.result();
    };
    desk.startApplication();

    QCOMPARE(shape(control<QTreeWidget>(desk.contactsPage(), "树型框1")), QStringLiteral("A(A1),B"));
    QVERIFY(!anyExpanded(control<QTreeWidget>(desk.contactsPage(), "树型框1")));
    control<QTreeWidget>(desk.contactsPage(), "树型框1")->expandAll();
    control<QPushButton>(desk.contactsPage(), "按钮项目收缩")->click();
    QVERIFY(!anyExpanded(control<QTreeWidget>(desk.contactsPage(), "树型框1")));

    // 项目模板维护: a department added and saved shows in the contacts page's tree.
    inTemplateWindow = [](ItemTemplateWindow& window) {
        auto* tree = window.findChild<QTreeWidget*>("树型框1");
        // Item 1 is B, so the new department goes under it and A(A1),B grows to A(A1),B(B1) once
        // saved.
        tree->setCurrentItem(tree->topLevelItem(1));
        window.findChild<QLineEdit*>("编辑框1")->setText("B1");
        window.findChild<QPushButton*>("按钮添加部门")->click();
        window.findChild<QPushButton*>("按钮保存")->click();
    };
    // click() returns after the window's steps have run, so the page's tree can be compared at
    // once.
    control<QPushButton>(desk.contactsPage(), "按钮单位部门维护")->click();
    QCOMPARE(shape(control<QTreeWidget>(desk.contactsPage(), "树型框1")), QStringLiteral("A(A1),B(B1)"));
    control<QTreeWidget>(desk.contactsPage(), "树型框1")
        ->setCurrentItem(control<QTreeWidget>(desk.contactsPage(), "树型框1")->topLevelItem(1)->child(0));
    QCOMPARE(control<QComboBox>(desk.contactsPage(), "组合框单位部门")->currentText(), QStringLiteral("B1"));

    // The pick buttons of the form write the picked item's text into their boxes.
    inTemplateWindow = [](ItemTemplateWindow& window) {
        auto* tree = window.findChild<QTreeWidget*>("树型框1");
        // Picks A1, the first child of A; the same steps serve the next three openings.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        window.findChild<QPushButton*>("按钮选择并退出")->click();
    };
    control<QPushButton>(desk.contactsPage(), "加入按钮2")->click();
    QCOMPARE(control<QComboBox>(desk.contactsPage(), "组合框预约医生")->currentText(), QStringLiteral("A1"));
    control<QAction>(desk.contactsPage(), "单位部门管理")->trigger(); // the doctor box stays the pick target
    QCOMPARE(control<QComboBox>(desk.contactsPage(), "组合框病种")->currentText(), QString());
    // This button moves the pick target to 组合框病种, which the two openings before it left empty.
    control<QPushButton>(desk.contactsPage(), "加入按钮1")->click();
    QCOMPARE(control<QComboBox>(desk.contactsPage(), "组合框病种")->currentText(), QStringLiteral("A1"));
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_MAIN(TestUnitTree)
#include "tst_unittree.moc"
