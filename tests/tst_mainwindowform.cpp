/*
 * Builds a real MainWindow for every data row and compares the finished form with tables of
 * expected names, classes, pages, captions, properties and positions. Each slot ending in _data
 * fills a table, and the slot it is named after fetches one row of it per run. In controls() and
 * designGeometry() the row's tag is itself the object name to search for, so a tag cannot be
 * reworded freely. No window is shared between rows or shown by these tests, which is why
 * visibility is asked relative to a page.
 */
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

// The main window's form: every control the program's code looks up by name must be there, of the
// class the code casts it to, on the page it belongs to, with its design caption.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here, and calls a _data slot just
    // before its partner instead of counting it as a test. The pairing is by name alone, so both
    // must be renamed together.
    void windowAndPages();
    void controls_data();
    void controls();
    void designProperties_data();
    void designProperties();
    void designGeometry_data();
    void designGeometry();
    void contactListColumns();
    void menuBarShowsOnlyAccountChange();
};

namespace {

// The front page's hidden tile geometry, kept out of sight below the window.
constexpr int BelowTheFrontPage = -1;

// Gives null when no tab widget has this object name. The callers check for that themselves,
// because QVERIFY leaves its function with a plain return and so cannot be used in a helper that
// returns a value.
QTabWidget* tabsOf(MainWindow& window)
{
    return window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"));
}

// What the operator reads on a control: a button's or label's caption, a group's title, an edit box's
// text, a combo box's items joined by "|".
QString captionOf(const QWidget* widget)
{
    // The casts also match derived classes, so this one branch serves both push buttons and check
    // boxes.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    // The items are read, not the text being edited, so an editable combo box with typed text but
    // no items still gives an empty string. Three items 男, 女 and 未知 give "男|女|未知", which pins
    // their order as well as their wording.
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items.join(QLatin1Char('|'));
    }
    // Reached by classes without a caption here, such as frames, scroll bars, tables, spin boxes
    // and date edits. Their rows in controls_data() carry byCode, so this empty string is not
    // compared for them. A row that gave such a class a caption would need a branch above first.
    return {};
}

} // namespace

void TestMainWindowForm::windowAndPages()
{
    MainWindow window;
    // The size is that of a window just constructed, before any show() could let the window system
    // change it. The tab widget checked below, 800 by 584 at the origin, fits inside it.
    QCOMPARE(window.size(), QSize(806, 637));
    QCOMPARE(window.windowTitle(), QStringLiteral("翎川语音通讯 V20151120"));

    QTabWidget* tabs = tabsOf(window);
    QVERIFY(tabs);
    QCOMPARE(tabs->geometry(), QRect(0, 0, 800, 584));
    QCOMPARE(tabs->currentIndex(), 0);
    // The position in this list is the tab index, and the page numbers 0 to 3 in controls_data()
    // rely on the same order. Moving a page means changing both.
    const QStringList pages{"页面前台面板", "页面信息记录", "页面录音查询", "页面功能控制"};
    const QStringList titles{"前台面板", "信息记录", "录音查询", "功能控制"};
    // Must come before the loop: the loop runs to the tab count but indexes these lists, and a
    // fifth tab would read past their end. QCOMPARE returns on a mismatch, so the loop is not
    // reached then.
    QCOMPARE(tabs->count(), pages.size());
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
        QCOMPARE(tabs->tabText(i), titles.at(i));
    }
}

void TestMainWindowForm::controls_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("page");
    QTest::addColumn<QVariant>("caption"); // not compared when invalid (texts set by code)
    QTest::addColumn<bool>("shown");

    // A default-constructed QVariant is invalid, which controls() takes as "do not compare". That
    // differs from text(""), which is valid and demands an empty caption.
    const QVariant byCode;
    // The name becomes the row's tag and controls() reads it back as the object name, so it must
    // match the form character for character. Rows expect a visible control unless the last
    // argument says false.
    auto row = [](const char* name, const char* className, int page, const QVariant& caption,
                  bool shown = true) {
        QTest::newRow(name) << QString::fromLatin1(className) << page << caption << shown;
    };
    auto text = [](const char* utf8) { return QVariant(QString::fromUtf8(utf8)); };

    // Front page.
    row("分组框2", "QGroupBox", 0, byCode);
    row("外形框1", "QFrame", 0, byCode);
    row("日期标签32", "QLabel", 0, byCode);
    row("星期标签1", "QLabel", 0, byCode);
    row("时间标签2", "QLabel", 0, byCode);
    row("录音超级按钮1", "QPushButton", 0, text("恢复录音"));
    row("暂停录音超级按钮1", "QPushButton", 0, text("暂停录音"));
    row("音量超级按钮1", "QPushButton", 0, text("音量"));
    row("拨号超级按钮1", "QPushButton", 0, text("拨号"));
    row("资料记录超级按钮2", "QPushButton", 0, text("资料记录"));
    row("查询超级按钮1", "QPushButton", 0, text("查询"));
    row("操作记录编辑框1", "QPlainTextEdit", 0, text(""));
    row("分组框8", "QGroupBox", 0, text(""));
    row("房间块_底板2", "QFrame", 0, byCode);
    row("房间块_容器2", "QFrame", 0, byCode);
    row("房间块2", "QFrame", 0, byCode, false);
    row("房间块_纵向滚动条2", "QScrollBar", 0, byCode, false);
    row("房间块_横向滚动条2", "QScrollBar", 0, byCode, false);
    row("房间块_补角2", "QFrame", 0, byCode, false);
    row("标签32", "QLabel", 0, text(" 当前通话列表："));
    row("高级表格1", "QTableView", 0, byCode);
    // A hidden control still has its text checked: this edit box must hold 4 although nobody sees
    // it.
    row("编辑框_每行房间数", "QLineEdit", 0, text("4"), false);
    row("标签26", "QLabel", 0, text("每行数"), false);

    // Contacts page.
    row("树型框1", "QTreeWidget", 1, byCode);
    row("按钮单位部门维护", "QPushButton", 1, text("项目模板维护"));
    row("按钮项目收缩", "QPushButton", 1, text("项目收缩"));
    row("超级列表框1", "QTreeView", 1, byCode);
    row("按钮_上一条", "QPushButton", 1, byCode);
    row("按钮_下一条", "QPushButton", 1, byCode);
    row("标签16", "QLabel", 1, text("上一条"));
    row("标签23", "QLabel", 1, text("下一条"));
    row("标签24", "QLabel", 1, text("语音储存信息区"));
    row("按钮1", "QPushButton", 1, text(""), false);
    row("分组框1", "QGroupBox", 1, byCode);
    // For a combo box an empty caption means that it has no items when the window has just been
    // built.
    row("组合框单位部门", "QComboBox", 1, text(""));
    row("编辑框姓名", "QLineEdit", 1, text(""));
    row("组合框性别", "QComboBox", 1, text("男|女|未知"));
    row("编辑框出生日期", "QLineEdit", 1, text(""));
    row("编辑框工作证号", "QLineEdit", 1, text(""));
    row("编辑框手机号码", "QLineEdit", 1, text(""));
    row("编辑框电话号码", "QLineEdit", 1, text(""));
    row("编辑框行政职务", "QLineEdit", 1, text(""));
    row("编辑框身份证号", "QLineEdit", 1, text(""));
    row("编辑框住址", "QLineEdit", 1, text(""));
    row("编辑框QQ号码", "QLineEdit", 1, text(""));
    row("编辑框电子邮件", "QLineEdit", 1, text(""));
    row("图片框照片", "QLabel", 1, byCode);
    row("标签照片提示", "QLabel", 1, text("双击照片框添加照片"));
    row("日期框1预约日期", "QDateEdit", 1, byCode);
    row("编辑框1备注", "QPlainTextEdit", 1, text(""));
    row("组合框预约医生", "QComboBox", 1, text(""));
    row("加入按钮2", "QPushButton", 1, text("选择"));
    row("编辑框挂号号", "QLineEdit", 1, text(""));
    row("组合框病种", "QComboBox", 1, text(""));
    row("加入按钮1", "QPushButton", 1, text("选择"));
    row("组合框就诊医生", "QComboBox", 1, text(""));
    row("标签手机号归属地", "QLabel", 1, text("手机号归属地"));
    row("标签16手机号归属地", "QLabel", 1, text(""));
    row("关联编号标签43", "QLabel", 1, text(""));
    row("透明标签1", "QLabel", 1, text(""), false);
    row("按钮添加", "QPushButton", 1, text("添加"));
    row("按钮修改", "QPushButton", 1, text("修改"));
    row("按钮删除", "QPushButton", 1, text("删除"));
    row("按钮退出", "QPushButton", 1, text("退出"));
    row("插入当前日期按钮1", "QPushButton", 1, text("插入当前日期"));
    row("语音按钮1", "QPushButton", 1, text("语音"));
    row("调取电话录音按钮1", "QPushButton", 1, text("调取电话录音"));
    row("拔号按钮1", "QPushButton", 1, text("拔号"));
    row("提醒超级按钮1", "QPushButton", 1, text("提醒"));
    row("标签查询", "QLabel", 1, text("姓名手机号工作证号查询"));
    row("编辑框查询", "QLineEdit", 1, text(""));
    row("按钮查询", "QPushButton", 1, text("查询"));

    // Query page.
    row("分组框3", "QGroupBox", 2, text("日期选择框"));
    // The class is compared by exact name, so this must be a QDateTimeEdit itself. 日期框1预约日期 on the
    // contacts page is a QDateEdit, which derives from it, and the two rows could not trade class
    // names.
    row("日期框1", "QDateTimeEdit", 2, byCode);
    row("日期框2", "QDateTimeEdit", 2, byCode);
    row("调节器1", "QSpinBox", 2, byCode);
    row("调节器2", "QSpinBox", 2, byCode);
    row("标签电话", "QLabel", 2, text("电话"));
    row("组合框2", "QComboBox", 2, text("ALL"));
    row("分组框4", "QGroupBox", 2, byCode);
    row("选择框5", "QCheckBox", 2, text("记录（可模糊查询）"));
    row("编辑框2", "QLineEdit", 2, text(""));
    row("分组框5", "QGroupBox", 2, byCode);
    row("选择框6通话时长", "QCheckBox", 2, text("通话时长"));
    row("标签时长从", "QLabel", 2, text("从"));
    row("编辑框3从", "QLineEdit", 2, text(""));
    row("标签秒至", "QLabel", 2, text("秒至"));
    row("编辑框4秒至", "QLineEdit", 2, text(""));
    row("分组框6", "QGroupBox", 2, text("通话性质"));
    row("组合框3方向", "QComboBox", 2, text("ALL|拔出|来电"));
    row("组合框4类型", "QComboBox", 2, text("ALL|呼入|呼出"));
    row("位图按钮1查询", "QPushButton", 2, text("查询"));
    row("位图按钮1删除", "QPushButton", 2, text("删除"));
    row("位图按钮1记录修改", "QPushButton", 2, text("记录修改"));
    row("位图按钮1输出", "QPushButton", 2, text("输出"));
    row("位图按钮1记录", "QPushButton", 2, text("记录"));
    row("位图按钮1打印", "QPushButton", 2, text("打印"));
    row("位图按钮1清单", "QPushButton", 2, text("清单"));
    row("位图按钮1退出", "QPushButton", 2, text("退出"));
    row("标签42", "QLabel", 2, text("说明：红色表示【来电】  灰色表示【已删除的录音】"));
    row("高级表格2", "QTableView", 2, byCode);
    row("分组框7", "QGroupBox", 2, byCode);
    row("播放按钮1", "QPushButton", 2, text("播放"));
    row("暂停按钮1", "QPushButton", 2, text("暂停"));
    row("恢复按钮1", "QPushButton", 2, text("恢复"));
    row("停止按钮2", "QPushButton", 2, text("停止"));
    row("打开喇叭选择框6", "QCheckBox", 2, text("打开喇叭"));
    row("标签40", "QLabel", 2, text("音量"));
    // The digits are compared as text, so "01000" or "1000 " would fail here.
    row("编辑框3", "QLineEdit", 2, text("1000"));
    row("标签41", "QLabel", 2, text("时间"));
    row("时间标签42", "QLabel", 2, text(""));
    row("循环播放选择框6", "QCheckBox", 2, text("循环播放"));

    // Settings page.
    row("启动设置分组框2", "QGroupBox", 3, text("启动设置"));
    row("选择框1", "QCheckBox", 3, text("计算机启动时自动运行"));
    row("选择框2", "QCheckBox", 3, text("启动来电弹屏"));
    row("选择框3", "QCheckBox", 3, text("摘机自动弹出主界面"));
    row("选择框4", "QCheckBox", 3, text("启动屏幕取号（选择号码后按CTRL+D）"));
    row("保存类型分组框9", "QGroupBox", 3, text("保存类型"));
    row("选择框6", "QCheckBox", 3, text("是否保存音频文件到数据库【不打勾就保存到本地硬盘】"));
    row("分组框9", "QGroupBox", 3, text("软件版本"));
    row("标签44", "QLabel", 3, text("当前版本："));
    row("更新标签2", "QLabel", 3, byCode);
    row("标签45", "QLabel", 3, text("最新版本："));
    row("更新标签4", "QLabel", 3, byCode);
    row("标签43", "QLabel", 3, text("更新时间："));
    row("更新标签5", "QLabel", 3, byCode);
    row("硬盘容量分组框9", "QGroupBox", 3, text("硬盘容量"));
    row("硬盘标签43", "QLabel", 3, byCode);
    row("硬盘空间标签43", "QLabel", 3, byCode);
    row("选择框7", "QCheckBox", 3, byCode, false);
    row("标签25", "QLabel", 3, byCode, false);

    // Tile geometry.
    row("编辑框_房间块总数", "QLineEdit", BelowTheFrontPage, text("0"), false);
    row("编辑框_房间块间隔", "QLineEdit", BelowTheFrontPage, text("12"), false);
    row("编辑框_房间块宽度", "QLineEdit", BelowTheFrontPage, text("120"), false);
    row("编辑框_房间块高度", "QLineEdit", BelowTheFrontPage, text("110"), false);
    row("标签块总数", "QLabel", BelowTheFrontPage, text("块总数："), false);
    row("标签块间隔", "QLabel", BelowTheFrontPage, text("块间隔："), false);
    row("标签块宽度", "QLabel", BelowTheFrontPage, text("块宽度："), false);
    row("标签块高度", "QLabel", BelowTheFrontPage, text("块高度："), false);
}

void TestMainWindowForm::controls()
{
    QFETCH(QString, className);
    QFETCH(int, page);
    QFETCH(QVariant, caption);
    QFETCH(bool, shown);

    MainWindow window;
    QTabWidget* tabs = tabsOf(window);
    QVERIFY(tabs);
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    // Searches at any depth and for any widget class, so a missing control and a control of the
    // wrong class fail on different lines.
    QWidget* widget = window.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // metaObject() names the most derived class that has Q_OBJECT. Replacing a plain QFrame by
    // such a subclass therefore fails its row, even though a cast to QFrame would still work.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);

    // The marker -1 is no tab index, so it is turned into page 0 before the lookup; widget(-1)
    // would give null and the next line would dereference it.
    QWidget* home = tabs->widget(page == BelowTheFrontPage ? 0 : page);
    // Any depth below the page is accepted, so a control may sit inside a group box. The direct
    // parent is checked in designGeometry(), for the controls listed there.
    QVERIFY(home->isAncestorOf(widget));
    // The position is taken in window coordinates because y() alone is relative to the control's
    // parent. With the height of 637 from windowAndPages(), the top edge must be at 637 or lower.
    // mapTo() needs the window to be an ancestor, which the line above has established.
    if (page == BelowTheFrontPage)
        QVERIFY(widget->mapTo(&window, QPoint(0, 0)).y() >= window.height());
    // isVisible() would be false for everything in a window that is not shown. isVisibleTo() asks
    // whether the control would appear if its page did, so it is false when the control, or a
    // parent between it and the page, was hidden explicitly.
    QCOMPARE(widget->isVisibleTo(home), shown);
    if (caption.isValid())
        QCOMPARE(captionOf(widget), caption.toString());
}

void TestMainWindowForm::designProperties_data()
{
    QTest::addColumn<QString>("object");
    // The property name is kept as bytes because QObject::property() takes a C string. A misspelt
    // name gives an invalid QVariant there, which equals none of the values below, so the row
    // fails instead of passing unnoticed.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm dddd");
    QTest::newRow("log read-only") << "操作记录编辑框1" << QByteArray("readOnly") << QVariant(true);
    // The enabled property reports the effective state: a disabled parent makes it false as well.
    // These three rows therefore hold whether the edit box or a box around it is switched off.
    QTest::newRow("notes filter off") << "编辑框2" << QByteArray("enabled") << QVariant(false);
    QTest::newRow("lower bound off") << "编辑框3从" << QByteArray("enabled") << QVariant(false);
    QTest::newRow("upper bound off") << "编辑框4秒至" << QByteArray("enabled") << QVariant(false);
    QTest::newRow("start format") << "日期框1" << QByteArray("displayFormat") << QVariant(dateFormat);
    QTest::newRow("end format") << "日期框2" << QByteArray("displayFormat") << QVariant(dateFormat);
    // An editable combo box accepts text that is not among its items, so the user is not limited
    // to the list.
    QTest::newRow("unit free text") << "组合框单位部门" << QByteArray("editable") << QVariant(true);
    QTest::newRow("doctor free text") << "组合框预约医生" << QByteArray("editable") << QVariant(true);
    QTest::newRow("disease free text") << "组合框病种" << QByteArray("editable") << QVariant(true);
    QTest::newRow("treating doctor free text")
        << "组合框就诊医生" << QByteArray("editable") << QVariant(true);
    QTest::newRow("contact list flat") << "超级列表框1" << QByteArray("rootIsDecorated") << QVariant(false);
    // With a range of 1 to 10 and both steps at 10, a single line step from 1 would reach 11 and
    // is cut to 10. One click on an arrow thus goes from one end to the other.
    QTest::newRow("vertical bar minimum") << "房间块_纵向滚动条2" << QByteArray("minimum") << QVariant(1);
    QTest::newRow("vertical bar maximum") << "房间块_纵向滚动条2" << QByteArray("maximum") << QVariant(10);
    QTest::newRow("vertical bar line step")
        << "房间块_纵向滚动条2" << QByteArray("singleStep") << QVariant(10);
    QTest::newRow("vertical bar page step") << "房间块_纵向滚动条2" << QByteArray("pageStep") << QVariant(10);
}

void TestMainWindowForm::designProperties()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    MainWindow window;
    QWidget* widget = window.findChild<QWidget*>(object);
    QVERIFY2(widget, qPrintable(object));
    QCOMPARE(widget->property(property.constData()), value);
}

void TestMainWindowForm::designGeometry_data()
{
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("background"); // invalid: the default background

    const QColor board(0x80, 0xA0, 0x80);
    // Each rectangle is relative to the parent named in its row. 房间块_底板2 at (3, 8) inside 分组框8 at
    // (219, 24) is therefore at (222, 32) on the page, and moving the group box moves everything
    // below it without touching the other rows.
    QTest::newRow("分组框8") << "页面前台面板" << QRect(219, 24, 579, 249) << QColor();
    QTest::newRow("房间块_底板2") << "分组框8" << QRect(3, 8, 573, 238) << board;
    QTest::newRow("房间块_容器2") << "房间块_底板2" << QRect(1, 1, 158, 78) << board;
    QTest::newRow("房间块_纵向滚动条2") << "房间块_底板2" << QRect(296, 0, 18, 159) << QColor();
    QTest::newRow("房间块_横向滚动条2") << "房间块_底板2" << QRect(0, 160, 295, 18) << QColor();
    // The corner starts where the bars stop: the horizontal one covers x from 0 up to 295, the
    // vertical one y from 0 up to 159. A change to either length has to be carried over to this
    // row.
    QTest::newRow("房间块_补角2") << "房间块_底板2" << QRect(295, 159, 18, 18) << QColor();
    QTest::newRow("房间块2") << "房间块_容器2" << QRect(0, 0, 141, 61) << QColor();
    QTest::newRow("选择框7") << "硬盘容量分组框9" << QRect(488, 24, 280, 24) << QColor();
}

void TestMainWindowForm::designGeometry()
{
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QColor, background);

    MainWindow window;
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QWidget* widget = window.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // Comes first because the next line dereferences the parent.
    QVERIFY(widget->parentWidget());
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(widget->geometry(), geometry);
    // A child widget does not paint its palette's window colour by itself unless
    // autoFillBackground is on, so the colour alone would prove nothing. Rows with an invalid
    // colour demand the opposite, that the flag is off.
    if (background.isValid()) {
        QVERIFY(widget->autoFillBackground());
        QCOMPARE(widget->palette().color(QPalette::Window), background);
    } else {
        QVERIFY(!widget->autoFillBackground());
    }
}

void TestMainWindowForm::contactListColumns()
{
    // The contact list is a flat list in report form whose titles come with its rows (the contacts
    // page's model); a choice is one whole row.
    MainWindow window;
    auto* list = window.findChild<QTreeView*>(QStringLiteral("超级列表框1"));
    QVERIFY(list);
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Without edit triggers a double click or key press does not open a cell editor, so rows
    // cannot be changed in place.
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestMainWindowForm::menuBarShowsOnlyAccountChange()
{
    MainWindow window;
    QStringList shownMenus;
    QMenu* maintenance = nullptr;
    // Menus that exist but are hidden are skipped, so they may stay in the form. The pointer keeps
    // the menu of the last visible entry, which is the only one once the comparison after the loop
    // has passed.
    for (QAction* action : window.menuBar()->actions()) {
        if (!action->isVisible())
            continue;
        shownMenus << action->text();
        maintenance = action->menu();
    }
    QCOMPARE(shownMenus, QStringList{"系统维护"});
    // menu() is null for an entry that is a plain action without a submenu.
    QVERIFY(maintenance);

    // Entries are identified by object name, not by their text. A visible separator is added as
    // "----", so one left standing beside the single expected entry also fails the comparison.
    QStringList shownItems;
    for (QAction* action : maintenance->actions())
        if (action->isVisible())
            shownItems << (action->isSeparator() ? QStringLiteral("----") : action->objectName());
    QCOMPARE(shownItems, QStringList{"修改用户名和密码"});
}

// Creates a QApplication, which widgets need before the first one is constructed. The .moc include
// below is required because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
