/*
 * Drives the item template window through its real controls and checks what ends up in a temporary
 * database. Window wraps an opened ItemTemplateWindow, finds its widgets by object name and
 * replays short text steps on them; a save then turns the tree into rows again. Rows point to
 * their parent by row position while contacts point to units by id, so many expected lists show
 * positions shifting and ids staying. Further tests cover refused edits, a save that fails
 * halfway, closing without saving, and handing the picked text to a form field or a call's notes.
 * The last one checks which pick target TemplateWindowOpener gives to successive openings.
 */
#include "DeskTablesDatabase.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "contacts/ItemTemplateWindow.h"
#include "contacts/TemplatePickPort.h"
#include "contacts/TemplatePicks.h"
#include "contacts/TemplateWindowOpener.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Keeps the last text handed to each field and counts the reports of changed call notes, so a test
// can also see that a field was left alone.
class RecordingPickPort final : public TemplatePickPort
{
public:
    void pickIntoDoctor(const QString& text) override { doctor = text; }
    void pickIntoDisease(const QString& text) override { disease = text; }
    void callNotesChanged() override { ++queriesRun; }

    QString doctor;
    QString disease;
    int queriesRun = 0;
};

// Rows "目录|单位索引|dwid" into 单位; contacts "unit id:姓名" into 人员信息.
void store(const DeskTablesDatabase& db, const QStringList& units, const QStringList& contacts = {})
{
    // The middle part of a unit row is the position of its parent in the list, counted from 0,
    // with -1 for a top-level item; the last part is the unit id.
    db.addUnits(units);
    for (const QString& contact : contacts) {
        const QStringList parts = contact.split(QLatin1Char(':'));
        db.addContact(parts.at(0), parts.at(1));
    }
}

// An open window with its controls by name.
struct Window
{
    Window(const DeskTablesDatabase& db, TemplatePickTarget target = TemplatePickTarget::None,
           const QString& linkNumber = {})
        : window(db.handle(), port, picks, target, linkNumber, [this] { ++saves; })
    {
        // The lookup goes by object name and gives null if a control is renamed, so these names
        // must match those set by the window.
        tree = window.findChild<QTreeWidget*>(QStringLiteral("树型框1"));
        nameBox = window.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    }

    void click(const char* button)
    {
        auto* b = window.findChild<QPushButton*>(QString::fromUtf8(button));
        // A failed check returns from click() only. The test is marked as failed, but the caller
        // carries on with its next line.
        QVERIFY2(b, button);
        b->click();
    }
    // "A/A1" is the item A1 under A; "C/科室#2" the second item of that text under C.
    QTreeWidgetItem* item(const QString& path) const
    {
        // Goes down one level per part of the path; null stands for the level above the top-level
        // items. A part that matches nothing makes the whole result null.
        QTreeWidgetItem* found = nullptr;
        for (const QString& part : path.split(QLatin1Char('/'))) {
            const QStringList textAndNth = part.split(QLatin1Char('#'));
            int nth = textAndNth.size() > 1 ? textAndNth.at(1).toInt() : 1;
            const int count = found ? found->childCount() : tree->topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* candidate = found ? found->child(i) : tree->topLevelItem(i);
                // nth counts down on equal texts only, since the decrement is skipped when the
                // text differs. For 科室#2 the first match takes it from 2 to 1 and the second to 0,
                // which picks that item.
                if (candidate->text(0) == textAndNth.at(0) && --nth == 0)
                    next = candidate;
            }
            if (!next)
                return nullptr;
            found = next;
        }
        return found;
    }
    void select(const QString& path)
    {
        QTreeWidgetItem* it = item(path);
        QVERIFY2(it, qPrintable(path));
        // In a tree with single selection this both selects the item and makes it current, as a
        // mouse click would.
        tree->setCurrentItem(it);
    }
    // Steps "select:PATH", "deselect", "name:TEXT", then the buttons "add1", "add2", "rename", "delete".
    void run(const QStringList& steps)
    {
        // The steps run in list order, and a name stays in the box until a later step or the
        // window changes it. An empty name: step clears the box.
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("select:")))
                select(step.mid(7));
            else if (step == QLatin1String("deselect"))
                tree->clearSelection();
            else if (step.startsWith(QLatin1String("name:")))
                nameBox->setText(step.mid(5));
            else if (step == QLatin1String("add1"))
                click("按钮添加单位");
            else if (step == QLatin1String("add2"))
                click("按钮添加部门");
            else if (step == QLatin1String("rename"))
                click("按钮修改");
            else if (step == QLatin1String("delete"))
                click("按钮删除");
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    // port, picks and saves must stay above window: members are built in this order and destroyed
    // in reverse, and the window is given the first two and a callback that counts in the third.
    RecordingPickPort port;
    TemplatePicks picks;
    int saves = 0;
    ItemTemplateWindow window;
    // Set in the constructor body, after window exists, because its child widgets can be searched
    // only then.
    QTreeWidget* tree = nullptr;
    QLineEdit* nameBox = nullptr;
};

bool tableExists(const DeskTablesDatabase& db, const QString& name)
{
    // sqlite_master lists the ordinary tables of the main database and no temporary ones, so ls is
    // found only as an ordinary table.
    return !db.rows(QStringLiteral("select 1 from sqlite_master where type='table' and name=?"), {name})
                .isEmpty();
}

// Units 0 A(1) with A1(2), A2(3); 3 B(4) with B1(5); 5 C(6) with two departments 科室 (7 and 8).
const QStringList kTree = {"A|-1|1", "A1|0|2", "A2|0|3",   "B|-1|4",
                           "B1|3|5", "C|-1|6", "科室|5|7", "科室|5|8"};
// 甲 belongs to B1, 乙 to C itself and 丙 to the second 科室. A and its children and the first 科室 have
// no contacts, so they may be deleted.
const QStringList kContacts = {"5:甲", "6:乙", "8:丙"};
const QStringList kContactUnits = {"甲>B1", "乙>C", "丙>科室"};

} // namespace

class TestItemTemplateWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowFrame();
    void editAndSave_data();
    void editAndSave();
    void newUnitIdsAreHeldByNoRowOrContact();
    void usedItemsAreRefused_data();
    void usedItemsAreRefused();
    void failedSaveKeepsTheOldTreeAndTheWindow();
    void closeBoxKeepsUnits();
    void enterAddsUnderTheSelectedItem();
    void collapseClosesEveryItem();
    void pickIntoFormField_data();
    void pickIntoFormField();
    void pickIntoCallNotes();
    void pickIntoNotesOfAMissingCallSaysSo();
    void openerChoosesThePickTarget();
};

void TestItemTemplateWindow::windowFrame()
{
    TempProgramDir home;
    // The directory is declared before the database, so the database object is destroyed first and
    // its file is not removed from under it.
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    Window w(db);
    QCOMPARE(w.window.size(), QSize(417, 492));
    QCOMPARE(w.window.windowTitle(), QStringLiteral("项目模板维护"));
    // isHidden() is asked because the window is not shown here: isVisible() would be false for
    // every control, while isHidden() is true only for one hidden on its own account.
    QVERIFY(w.window.findChild<QLineEdit*>(QStringLiteral("编辑框2"))->isHidden());
    // While the window is open, ls is a copy of the tree it opened with.
    QVERIFY(tableExists(db, "ls"));
}

void TestItemTemplateWindow::editAndSave_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("contacts");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("savedUnits");
    QTest::addColumn<QStringList>("contactUnits");

    // The ids start at 11 and must come back as they were; renumbering them from 1 would cut 甲 off
    // from A1.
    QTest::newRow("three rows unchanged")
        << QStringList{"A|-1|11", "A1|0|12", "B|-1|13"} << QStringList{"12:甲"} << QStringList{}
        << QStringList{"A|-1|11", "A1|0|12", "B|-1|13"} << QStringList{"甲>A1"};
    // A3 becomes row 3 and gets id 6, one above the highest id. B moves from row 3 to 4, so the
    // parent of B1 changes from 3 to 4, while its id 5 stays and keeps 甲 attached.
    QTest::newRow("A3 added under A")
        << QStringList{"A|-1|1", "A1|0|2", "A2|0|3", "B|-1|4", "B1|3|5"} << QStringList{"5:甲", "2:乙"}
        << QStringList{"select:A", "name:A3", "add2"}
        << QStringList{"A|-1|1", "A1|0|2", "A2|0|3", "A3|0|6", "B|-1|4", "B1|4|5"}
        << QStringList{"甲>B1", "乙>A1"};
    // Rows 0 to 2 go away, so B moves from 3 to 0 and C from 5 to 2, and their children follow
    // with new parent positions.
    QTest::newRow("top-level item deleted with its children")
        << kTree << kContacts << QStringList{"select:A", "delete"}
        << QStringList{"B|-1|4", "B1|0|5", "C|-1|6", "科室|2|7", "科室|2|8"} << kContactUnits;
    QTest::newRow("second-level item deleted")
        << kTree << kContacts << QStringList{"select:A/A1", "delete"}
        << QStringList{"A|-1|1", "A2|0|3", "B|-1|4", "B1|2|5", "C|-1|6", "科室|4|7", "科室|4|8"}
        << kContactUnits;
    // The first 科室, id 7, has no contacts and goes; the row that remains must be the one with id
    // 8, because 丙 points to it.
    QTest::newRow("one of two equal texts deleted")
        << kTree << kContacts << QStringList{"select:C/科室#1", "delete"}
        << QStringList{"A|-1|1", "A1|0|2", "A2|0|3", "B|-1|4", "B1|3|5", "C|-1|6", "科室|5|8"}
        << kContactUnits;
    // Without a selected item there is no parent to add under, so the second-level button makes a
    // top-level item.
    QTest::newRow("second-level add with nothing selected")
        << kTree << kContacts << QStringList{"deselect", "name:D", "add2"}
        << QStringList(kTree) + QStringList{"D|-1|9"} << kContactUnits;
    // An empty name is accepted and stored as an empty text. The new row 3 pushes everything from
    // B on down by one.
    QTest::newRow("empty text") << kTree << kContacts << QStringList{"select:A", "name:", "add2"}
                                << QStringList{"A|-1|1", "A1|0|2", "A2|0|3",   "|0|9",    "B|-1|4",
                                               "B1|4|5", "C|-1|6", "科室|6|7", "科室|6|8"}
                                << kContactUnits;
    // B can be renamed although its department B1 has a contact: for a rename only contacts of the
    // item itself count. The final add1 makes a top-level item at the end, although a department
    // is selected.
    QTest::newRow("renamed") << kTree << kContacts << QStringList{"select:B",        "name:B部",  "rename",
                                                                  "select:C/科室#2", "name:科二", "add1"}
                             << QStringList{"A|-1|1", "A1|0|2",   "A2|0|3",   "B部|-1|4", "B1|3|5",
                                            "C|-1|6", "科室|5|7", "科室|5|8", "科二|-1|9"}
                             << kContactUnits;
    // B1x, B1y and B2 get the ids 9, 10 and 11. Rows are written depth first: after A is gone, B
    // is row 0, B1 row 1, the renamed B1z row 2 and B1y row 3 with parent 2. B2 follows as row 4,
    // which puts C at row 5.
    QTest::newRow("items added since opening, renamed and deepened")
        << kTree << kContacts
        << QStringList{"select:B/B1",     "name:B1x", "add2",   "select:B/B1/B1x", "name:B1y", "add2",
                       "select:B/B1/B1x", "name:B1z", "rename", "select:A",        "delete",   "select:B",
                       "name:B2",         "add2"}
        << QStringList{"B|-1|4", "B1|0|5", "B1z|1|9", "B1y|2|10", "B2|0|11", "C|-1|6", "科室|5|7", "科室|5|8"}
        << kContactUnits;
}

void TestItemTemplateWindow::editAndSave()
{
    QFETCH(QStringList, units);
    QFETCH(QStringList, contacts);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, savedUnits);
    QFETCH(QStringList, contactUnits);

    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, units, contacts);
    Window w(db);
    w.run(steps);
    QCOMPARE(db.unitRows(), units); // edits stay in the window until the save
    w.click("按钮保存");

    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(db.unitRows(), savedUnits);
    QCOMPARE(db.contactUnits(), contactUnits);
    QCOMPARE(w.saves, 1);
    QCOMPARE(w.window.result(), int(QDialog::Accepted));
    // A finished save removes the working table ls again.
    QVERIFY(!tableExists(db, "ls"));

    // The saved tree reads back as the window showed it.
    Window again(db);
    // Opening and saving without an edit must give the same rows, so neither ids nor order may
    // drift with repeated saves.
    again.click("按钮保存");
    QCOMPARE(db.unitRows(), savedUnits);
}

void TestItemTemplateWindow::newUnitIdsAreHeldByNoRowOrContact()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    // A contact keeps unit 9 of a unit deleted long ago; B was stored without an id.
    store(db, {"A|-1|1", "B|-1|", "C|-1|3"}, {"9:甲"});
    Window w(db);
    w.run({"select:C", "delete", "name:X", "add1", "name:Y", "add1"});
    w.click("按钮保存");
    // The highest id in use is the contact's 9, so B gets 10, X 11 and Y 12. Were 9 given out
    // again, 甲 would suddenly belong to a new unit; as it is, the contact still has no unit.
    QCOMPARE(db.unitRows(), (QStringList{"A|-1|1", "B|-1|10", "X|-1|11", "Y|-1|12"}));
    QCOMPARE(db.contactUnits(), QStringList{"甲>?"});
}

void TestItemTemplateWindow::usedItemsAreRefused_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");

    QTest::newRow("rename a unit with contacts")
        << QStringList{"select:C", "name:新", "rename"} << "该单位或部门中有人员信息，不能修改！";
    QTest::newRow("delete a department with contacts")
        << QStringList{"select:B/B1", "delete"} << "该单位或部门中有人员信息，不能删除！";
    // B has no contact of its own, but deleting it would take B1 along, so for a delete the items
    // below count too.
    QTest::newRow("delete a unit whose department has contacts")
        << QStringList{"select:B", "delete"} << "该单位或部门中有人员信息，不能删除！";
    // The check has to go by id: both departments read 科室, and only the second, id 8, has a
    // contact.
    QTest::newRow("delete the one of two equal texts that has contacts")
        << QStringList{"select:C/科室#2", "delete"} << "该单位或部门中有人员信息，不能删除！";
}

void TestItemTemplateWindow::usedItemsAreRefused()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, message);

    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree, kContacts);
    Window w(db);
    w.run(steps);
    QCOMPARE(prompts.texts(), QStringList{message});
    // Saving after the refusal shows that the tree in the window was left alone too, not just the
    // database.
    w.click("按钮保存");
    QCOMPARE(db.unitRows(), kTree);
    QCOMPARE(db.contactUnits(), kContactUnits);
}

void TestItemTemplateWindow::failedSaveKeepsTheOldTreeAndTheWindow()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree, kContacts);
    // The save fails after the old rows are gone and some new ones are written.
    QVERIFY(db.exec("create trigger refuse before insert on 单位 when new.目录 = 'X' "
                    "begin select raise(abort, 'refused'); end"));
    Window w(db);
    w.run({"name:X", "add1"});
    w.click("按钮保存");

    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().constFirst().startsWith(QStringLiteral("保存失败！")));
    // X is the last row, so eight rows are already inserted when the trigger fires. SQLite's abort
    // undoes only the failing statement, so getting the old rows back takes a rollback of the
    // whole save.
    QCOMPARE(db.unitRows(), kTree);
    QCOMPARE(w.saves, 0);
    QVERIFY(w.window.result() != QDialog::Accepted);
    QVERIFY(w.item("X")); // the edits are still there to be saved again

    QVERIFY(db.exec("drop trigger refuse"));
    w.click("按钮保存");
    // The same window can save once the obstacle is gone, and X gets id 9, one above the highest
    // id in the tree.
    QCOMPARE(db.unitRows(), QStringList(kTree) + QStringList{"X|-1|9"});
}

void TestItemTemplateWindow::closeBoxKeepsUnits()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree, kContacts);
    Window w(db);
    w.window.show();
    w.run({"select:A", "delete", "name:X", "add1"});
    w.window.close();
    QCOMPARE(db.unitRows(), kTree);
    QCOMPARE(w.saves, 0);
    QVERIFY(tableExists(db, "ls")); // left for the next opening or the shut-down
    // ls still exists at this point, so opening must cope with a leftover copy and show the stored
    // units, not the edits that were dropped.
    Window again(db);
    QVERIFY(again.item("A/A1"));
}

void TestItemTemplateWindow::enterAddsUnderTheSelectedItem()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree);
    Window w(db);
    w.window.show();
    w.select("B");
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one of them;
    // the checks below make sure it just adds the item.
    w.nameBox->setFocus();
    QTest::keyClicks(w.nameBox, QStringLiteral("B2"));
    QTest::keyClick(w.nameBox, Qt::Key_Return);
    QVERIFY(w.item("B/B2"));
    // The parent is opened, as the new item would otherwise be out of sight in a collapsed branch.
    QVERIFY(w.item("B")->isExpanded());
    QVERIFY(w.window.isVisible()); // Enter presses no button of the window
    QCOMPARE(w.saves, 0);
    // The box is emptied so that the next name can be typed straight away.
    QCOMPARE(w.nameBox->text(), QString());
    // The hidden box holds the id of the new item: 8 is the highest in the tree, so it is 9.
    QCOMPARE(w.window.findChild<QLineEdit*>(QStringLiteral("编辑框2"))->text(), QStringLiteral("9"));
}

void TestItemTemplateWindow::collapseClosesEveryItem()
{
    TempProgramDir home;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree);
    Window w(db);
    QVERIFY(!w.item("A")->isExpanded()); // opened collapsed
    // The tree opens collapsed, so it is expanded first; otherwise the button could do nothing and
    // the test would still pass.
    w.tree->expandAll();
    w.click("按钮项目收缩");
    for (const char* path : {"A", "B", "C"})
        QVERIFY2(!w.item(QString::fromUtf8(path))->isExpanded(), path);
}

void TestItemTemplateWindow::pickIntoFormField_data()
{
    QTest::addColumn<TemplatePickTarget>("target");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("disease");
    QTest::addColumn<bool>("closed");

    QTest::newRow("doctor") << TemplatePickTarget::Doctor << "科室"
                            << "" << true;
    QTest::newRow("disease") << TemplatePickTarget::Disease << ""
                             << "科室" << true;
    // Without a target the button leaves the window open, but the picked text is still remembered
    // in picks.
    QTest::newRow("editing only") << TemplatePickTarget::None << ""
                                  << "" << false;
}

void TestItemTemplateWindow::pickIntoFormField()
{
    QFETCH(TemplatePickTarget, target);
    QFETCH(QString, doctor);
    QFETCH(QString, disease);
    QFETCH(bool, closed);

    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree);
    Window w(db, target);
    w.select("C/科室#2");
    w.click("按钮选择并退出");
    // Both fields are compared in each row, so a text sent to the wrong one shows up as well.
    QCOMPARE(w.port.doctor, doctor);
    QCOMPARE(w.port.disease, disease);
    QCOMPARE(w.window.result() == QDialog::Accepted, closed);
    QCOMPARE(w.picks.pickedText, QStringLiteral("科室"));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(db.unitRows(), kTree);
}

void TestItemTemplateWindow::pickIntoCallNotes()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree);
    db.addCallRow("2412250001");
    db.addCallRow("2412250002");
    // Two calls are stored and the second is named, so an update without the link number as its
    // condition would also change the first.
    Window w(db, TemplatePickTarget::CallNotes, "2412250002");
    w.select("B/B1");
    w.click("按钮选择并退出");
    QCOMPARE(prompts.texts(), QStringList{"修改成功！"});
    QCOMPARE(w.window.result(), int(QDialog::Accepted));
    QCOMPARE(w.port.queriesRun, 1);
    QCOMPARE(db.rows("select 关联编号,记录情况 from 电话通道表 order by id"),
             (QList<QVariantList>{{"2412250001", ""}, {"2412250002", "B1"}}));
    QCOMPARE(w.port.doctor, QString()); // the form is not touched
}

void TestItemTemplateWindow::pickIntoNotesOfAMissingCallSaysSo()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    store(db, kTree);
    db.addCallRow("2412250001");
    Window w(db, TemplatePickTarget::CallNotes, "2412259999");
    w.select("A");
    w.click("按钮选择并退出");
    // In SQL an update that matches no row is not an error, so the window has to notice that
    // nothing was changed. It then reports this, stays open and does not announce changed notes.
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().constFirst().startsWith(QStringLiteral("修改失败！")));
    QVERIFY(w.window.result() != QDialog::Accepted);
    QCOMPARE(w.port.queriesRun, 0);
    QCOMPARE(db.rows("select 记录情况 from 电话通道表"), QList<QVariantList>{{""}});
}

void TestItemTemplateWindow::openerChoosesThePickTarget()
{
    TempProgramDir home;
    PromptRecorder prompts;
    DeskTablesDatabase db(home.file("pkdrm.sj"));
    RecordingPickPort port;
    QList<TemplatePickTarget> opened;
    QStringList pickedWhenOpened;
    TemplateWindowOpener opener(
        db.handle(), port,
        [&](QDialog& dialog) {
            auto& window = static_cast<ItemTemplateWindow&>(dialog);
            opened.append(window.editor().target());
            // Noted before an item is selected, so this is the text left by earlier openings.
            pickedWhenOpened.append(opener.picks().pickedText);
            auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("树型框1"));
            // Making an item current is enough to set the picked text; no button is pressed here.
            // Returning 0 in place of running the dialog keeps the test from waiting for input.
            tree->setCurrentItem(tree->topLevelItem(0));
            return 0;
        },
        [] {}, nullptr);
    // Stored before the first opening, so that each window has a first top-level item to select.
    db.addUnit("A", -1, "1");

    opener.openForEditing();
    opener.pickDisease();
    opener.openForEditing(); // the last pick button's field is kept
    opener.pickDoctor();
    opener.pickCallNotes("2412250001");
    // The target falls back to Doctor: a pick for call notes counts for its own opening and does
    // not replace the remembered form field.
    opener.openForEditing();
    opener.pickCallNotes("241225001"); // not a link number: nothing opens
    // Seven calls give six openings, because the last number has nine digits instead of ten and is
    // turned away.
    QCOMPARE(opened, (QList<TemplatePickTarget>{TemplatePickTarget::None, TemplatePickTarget::Disease,
                                                TemplatePickTarget::Disease, TemplatePickTarget::Doctor,
                                                TemplatePickTarget::CallNotes, TemplatePickTarget::Doctor}));
    QCOMPARE(pickedWhenOpened.constFirst(), QString());
    QCOMPARE(pickedWhenOpened.constLast(), QStringLiteral("A")); // kept between openings
}

// The generated main creates the application object first, which the widgets in these tests need.
QTEST_MAIN(TestItemTemplateWindow)
#include "tst_itemtemplatewindow.moc"
