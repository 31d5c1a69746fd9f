#include "LoopbackHttpServer.h"
#include "RunningDesk.h"

#include "app/UpdateCheck.h"
#include "core/SettingsKeys.h"
#include "frontpage/CallLogGrid.h"
#include "frontpage/TileBoard.h"
#include "platform/Gbk.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// The running desk as its operator meets it: the line played on the simulated box, what the tiles,
// the windows of the line, the call log and the operations log show, and what the desk's own buttons
// and page changes reach.
class TestDeskWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callOnTheLine_data();
    void callOnTheLine();
    void lineHoldsTheFrontPage_data();
    void lineHoldsTheFrontPage();
    void contactFormFollowsTheCall();
    void recordingButtonsPauseAndResumeTheCall_data();
    void recordingButtonsPauseAndResumeTheCall();
    void callLogColumnsFitTheGridsOwnLines();
    void popupShowsTheCallersLocationFromTheConfiguredServer();
    void dialPanelOpensOnTheChosenCallLogNumber_data();
    void dialPanelOpensOnTheChosenCallLogNumber();
    void volumeButtonPressClosesTheWindowAndItsClickOpensIt();
    void tileScrollBarMovesTheTiles();
    void tileClickShowsTheCallsStoredSince();
    void pageChanges_data();
    void pageChanges();
    void itemTemplateWindowServesTheContactForm_data();
    void itemTemplateWindowServesTheContactForm();
    void unitTreeCollapseButton();
    void unitChosenOnTheContactsPageListsItsContacts();
    void notesPickedForACallShowOnTheQueryPage();
    void savedDriveIsTickedWhenTheSettingsPageShows();
    void contactButtonsRecordTheChosenCall_data();
    void contactButtonsRecordTheChosenCall();
    void contactFormMessagesShowOverTheMainWindow();
    void listButtonWritesTheQueryGridToAWorkbook();
    void releaseKeyIsTheShippedOne();
    void closedMainWindowGivesUpTheCaptureKey();
};

namespace {

constexpr int kDirectionColumn = 5; // 呼叫

// What the operator reads on a tile: its status, direction and number lines.
QString faceOf(const StatusTile* tile)
{
    const TileFace& face = tile->face();
    return face.statusLine + u' ' + face.directionLine + u' ' + face.numberLine;
}

QString pictureName(const QImage& image)
{
    for (TilePicture picture :
         {TilePicture::OffHook, TilePicture::Ringing, TilePicture::Missed, TilePicture::Idle})
        if (image == QImage(TileBoard::picturePath(picture)))
            return TileBoard::picturePath(picture).section(u'/', -1);
    return image.isNull() ? QStringLiteral("none") : QStringLiteral("another picture");
}

// A call row as the call-record writer would leave it, stored behind the desk's back.
void storeCallBehindTheDesk(Desk& desk, const QString& caller)
{
    QSqlQuery insert(desk.database().connection());
    insert.prepare(QStringLiteral("insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,时长,时间,"
                                  "记录情况,是否录音,关联编号) values('SIM0001',1,'',?,'呼入','0',"
                                  "'2026-01-02 03:04:05','','否','2601020001')"));
    insert.addBindValue(caller);
    QVERIFY(insert.exec());
}

QStringList callersInTheLog(RunningDesk& running)
{
    QStringList callers;
    const QList<QStringList> rows = running.callLogRows();
    for (int r = 0; r + 1 < rows.size(); ++r) // the last row holds the totals
        callers.append(rows[r][CallLogGrid::CallerNumberColumn]);
    return callers;
}

// Answers the dialogs that the next steps open in their own loops (a file dialog, an input box), one
// answer per dialog in the order they open; a dialog beyond the answers is refused, so none blocks.
// A dialog still open after its answer is noted in `stayedOpen` and refused, so a wrong answer fails
// the test at once instead of leaving the dialog waiting for a person.
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(QList<std::function<void(QDialog&)>> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_answered)
                return;
            m_answered = dialog;
            const QString name = QString::fromLatin1(dialog->metaObject()->className());
            answered.append(name);
            if (!m_answers.isEmpty()) {
                m_answers.takeFirst()(*dialog);
                if (!dialog->isVisible())
                    return;
                stayedOpen.append(name + QStringLiteral(" \"") + dialog->windowTitle() + u'"');
            }
            dialog->reject();
        });
        m_timer.start(10);
    }

    QStringList answered;   // class names of the dialogs, in order
    QStringList stayedOpen; // those an answer did not close, with their titles

private:
    QList<std::function<void(QDialog&)>> m_answers;
    QPointer<QDialog> m_answered;
    QTimer m_timer;
};

QTreeWidgetItem* topLevelItem(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void click(const QWidget& window, const QString& button)
{
    window.findChild<QAbstractButton*>(button)->click();
}

// In the item-template window: the new unit of that name, chosen.
void addUnit(QDialog& window, const QString& name)
{
    window.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(name);
    click(window, QStringLiteral("按钮添加单位"));
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("树型框1"));
    tree->setCurrentItem(topLevelItem(tree, name));
}

// In place of the message boxes while it lives: each message as "text@window", the window being the
// object name of the top-level window it was shown over.
class MessageWindows final : public Prompt
{
public:
    MessageWindows() { m_previous = Prompt::install(this); }
    ~MessageWindows() override { Prompt::install(m_previous); }
    Answer ask(const Request& request, QWidget* parent) override
    {
        shown.append(request.text + u'@' + (parent ? parent->window()->objectName() : QString()));
        return Answer::Ok;
    }

    QStringList shown;

private:
    Prompt* m_previous = nullptr;
};

// A call from that number that rang and was given up: a row of the call logs.
[[nodiscard]] bool missedCall(RunningDesk& running, const QString& number)
{
    return running.play({QStringLiteral("ring"), number}) && running.play({QStringLiteral("miss")});
}

} // namespace

void TestDeskWiring::initTestCase()
{
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-deskwiring-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestDeskWiring::callOnTheLine_data()
{
    // After each command: the tile's lines, which show the line as it was before the command's last
    // event, and its picture, which shows the line after it.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("popupNumber"); // empty: no pop-up
    QTest::addColumn<bool>("popupShowsLinkNumber");
    QTest::addColumn<QStringList>("callRow"); // 本地电话, 对方号码, 呼叫 of the call log's first row
    QTest::addColumn<QStringList>("logLines"); // how the lines the call writes begin, in order

    const QString ringing = TileBoard::picturePath(TilePicture::Ringing).section(u'/', -1);
    const QString idle = TileBoard::picturePath(TilePicture::Idle).section(u'/', -1);
    const QString missed = TileBoard::picturePath(TilePicture::Missed).section(u'/', -1);
    const QString offHook = TileBoard::picturePath(TilePicture::OffHook).section(u'/', -1);

    QTest::newRow("answered") << QStringList{"ring 13800138000", "answer", "hangup"}
                              << QStringList{"状态:来电 信号:呼入 号码:",
                                             "状态:来电 信号:呼入 号码:13800138000",
                                             "状态:空闲 信号:呼入 号码:"}
                              << QStringList{ringing, ringing, idle} << "13800138000" << true
                              << QStringList{"", "13800138000", "呼入"}
                              << QStringList{"----电话机摘机", "----电话机挂机",
                                             "来电停止文件路径:时长=", "----电话机挂机", "----空闲状态"};
    QTest::newRow("missed") << QStringList{"ring 13900139000", "miss"}
                            << QStringList{"状态:来电 信号:呼入 号码:",
                                           "状态:空闲 信号:未接 号码:13900139000"}
                            << QStringList{ringing, missed} << "13900139000" << false
                            << QStringList{"", "13900139000", "未接"}
                            << QStringList{"未接停止文件路径:时长="};
    QTest::newRow("dialled on the handset")
        << QStringList{"dial 888", "hangup"}
        << QStringList{"状态:去电 信号:呼出 号码:888", "状态:空闲 信号:呼出 号码:888"}
        << QStringList{offHook, idle} << "" << false << QStringList{"888", "", "呼出"}
        << QStringList{"----电话机摘机", "----检测到拨号音", "----电话机挂机", "录音停止文件路径:时长="};
}

void TestDeskWiring::callOnTheLine()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, faces);
    QFETCH(QStringList, pictures);
    QFETCH(QString, popupNumber);
    QFETCH(bool, popupShowsLinkNumber);
    QFETCH(QStringList, callRow);
    QFETCH(QStringList, logLines);

    RunningDesk running;
    QCOMPARE(running.tiles().size(), 1);
    QCOMPARE(faceOf(running.tiles().first()), QStringLiteral("状态:空闲 信号: 号码:"));
    QCOMPARE(running.callLogRows().size(), 1); // the totals
    const QString logBefore = running.operationsLog();

    for (int step = 0; step < commands.size(); ++step) {
        QVERIFY(running.play(commands[step].split(u' ')));
        const QList<StatusTile*> tiles = running.tiles();
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(faceOf(tiles.first()), faces[step]);
        QCOMPARE(pictureName(tiles.first()->picture()), pictures[step]);
        // The pop-up opens at the caller ID and stays; its number follows the call, which a missed call
        // no longer has once it is stored.
        QWidget* popup = RunningDesk::window(QStringLiteral("CallerPopup"));
        QCOMPARE(popup != nullptr, !popupNumber.isEmpty());
        if (popup && step == 0)
            QTRY_COMPARE(popup->findChild<QLabel*>(QStringLiteral("标签7"))->text(), popupNumber);
    }

    const QList<QStringList> rows = running.callLogRows();
    QCOMPARE(rows.size(), 2);
    const QStringList& call = rows.first();
    QCOMPARE((QStringList{call[CallLogGrid::DialledNumberColumn], call[CallLogGrid::CallerNumberColumn],
                          call[kDirectionColumn]}),
             callRow);
    const QString linkNumber = call[CallLogGrid::LinkNumberColumn];
    QCOMPARE(linkNumber.size(), 10);
    if (popupShowsLinkNumber) {
        QWidget* popup = RunningDesk::window(QStringLiteral("CallerPopup"));
        QVERIFY(popup);
        QCOMPARE(popup->findChild<QLineEdit*>(QStringLiteral("录音号编辑框4"))->text(), linkNumber);
    }

    const QStringList written =
        running.operationsLog().mid(logBefore.size()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(written.size(), logLines.size());
    for (int i = 0; i < written.size(); ++i)
        QVERIFY2(written[i].startsWith(logLines[i]), qPrintable(written[i]));
    QCOMPARE(running.prompts.texts(), QStringList());
}

void TestDeskWiring::lineHoldsTheFrontPage_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("restricted"); // the other pages, afterwards
    QTest::newRow("ringing") << QStringList{"ring 13800138000"} << false;
    QTest::newRow("handset lifted") << QStringList{"offhook"} << true;
    QTest::newRow("handset put back") << QStringList{"offhook", "hangup"} << false;
    QTest::newRow("dialled on the handset") << QStringList{"dial 888"} << false;
}

// A call brings the front page forward from whatever page is shown; a handset lifted without a call
// keeps the operator there until it is put back.
void TestDeskWiring::lineHoldsTheFrontPage()
{
    QFETCH(QStringList, commands);
    QFETCH(bool, restricted);

    RunningDesk running;
    auto* tabs = running.control<QTabWidget>(QStringLiteral("高级选择夹1"));
    tabs->setCurrentIndex(1);
    for (const QString& command : commands)
        QVERIFY(running.play(command.split(u' ')));
    QCOMPARE(tabs->currentIndex(), 0);
    for (int page = 1; page <= 3; ++page)
        QCOMPARE(tabs->isTabEnabled(page), !restricted);
}

// The contact form takes the link number of the call on the line, and a lifted handset starts a new
// contact.
void TestDeskWiring::contactFormFollowsTheCall()
{
    RunningDesk running;
    for (const char* command : {"ring 13800138000", "answer", "hangup"})
        QVERIFY(running.play(QString::fromUtf8(command).split(u' ')));
    auto* link = running.control<QLabel>(QStringLiteral("关联编号标签43"));
    QCOMPARE(link->text(), running.callLogRows().first()[CallLogGrid::LinkNumberColumn]);

    auto* add = running.control<QAbstractButton>(QStringLiteral("按钮添加"));
    add->setEnabled(false);
    QVERIFY(running.play({"offhook"}));
    QCOMPARE(link->text(), QString());
    // The page itself is closed to the operator while the handset is lifted without a call.
    QVERIFY(add->isEnabledTo(running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->widget(1)));
}

void TestDeskWiring::recordingButtonsPauseAndResumeTheCall_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<QString>("resume");
    QTest::newRow("front page") << "MainWindow"
                                << "暂停录音超级按钮1"
                                << "录音超级按钮1";
    QTest::newRow("dial panel") << "DialPanel"
                                << "暂停录音超级按钮1"
                                << "恢复录音超级按钮1";
}

void TestDeskWiring::recordingButtonsPauseAndResumeTheCall()
{
    QFETCH(QString, window);
    QFETCH(QString, pause);
    QFETCH(QString, resume);

    RunningDesk running;
    QVERIFY(running.play({"dial", "888"})); // the handset lifted opens the dial panel
    const QRegularExpression recording(QStringLiteral("#\\d+ recording "));
    const QRegularExpression paused(QStringLiteral("#\\d+ paused "));
    QVERIFY(running.desk.phoneBox().statusText().contains(recording));

    // The main window is put away while the handset is lifted; its buttons still act.
    QWidget* shown =
        window == QStringLiteral("MainWindow") ? &running.desk.mainWindow() : RunningDesk::window(window);
    QVERIFY(shown);
    click(*shown, pause);
    QVERIFY(running.desk.phoneBox().statusText().contains(paused));
    click(*shown, resume);
    QVERIFY(running.desk.phoneBox().statusText().contains(recording));
}

// The columns are measured as 高级表格1 draws them: a grid line takes a pixel of each cell.
void TestDeskWiring::callLogColumnsFitTheGridsOwnLines()
{
    RunningDesk running;
    QVERIFY(missedCall(running, QStringLiteral("13900139000")));
    auto* grid = running.control<QTableView>(QStringLiteral("高级表格1"));
    QVERIFY(grid->showGrid());
    const int lined = grid->columnWidth(CallLogGrid::CallerNumberColumn);

    grid->setShowGrid(false);
    QVERIFY(running.desk.callLog().reload()); // the whole call log read again
    QCOMPARE(grid->columnWidth(CallLogGrid::CallerNumberColumn), lined - 1);
}

void TestDeskWiring::popupShowsTheCallersLocationFromTheConfiguredServer()
{
    RunningDesk running;
    LoopbackHttpServer server(LoopbackHttpServer::ok(Gbk::encode(QStringLiteral(
        "<TABLE><TR><TD>卡号归属地</TD><TD class=tdc2>&nbsp;广东 深圳市&nbsp;</TD></TR></TABLE>"))));
    QVERIFY(running.desk.settingsFile().write(SettingsKeys::locationServer, server.hostSetting()));

    QVERIFY(running.play({"ring", "13800138000"}));
    QWidget* popup = RunningDesk::window(QStringLiteral("CallerPopup"));
    QVERIFY(popup);
    QTRY_COMPARE_WITH_TIMEOUT(popup->findChild<QLabel*>(QStringLiteral("来电归属地标签3"))->text(),
                              QStringLiteral("广东 深圳市"), 5000);
}

void TestDeskWiring::dialPanelOpensOnTheChosenCallLogNumber_data()
{
    QTest::addColumn<QString>("openedBy");
    QTest::addColumn<QString>("number");
    QTest::newRow("拨号") << "拨号超级按钮1"
                          << "13900139000";
    // The main window is put away when the handset is lifted, so its call log offers no number.
    QTest::newRow("handset lifted") << "offhook"
                                    << "";
}

void TestDeskWiring::dialPanelOpensOnTheChosenCallLogNumber()
{
    QFETCH(QString, openedBy);
    QFETCH(QString, number);

    RunningDesk running;
    QVERIFY(missedCall(running, QStringLiteral("13900139000")));
    auto* grid = running.control<QTableView>(QStringLiteral("高级表格1"));
    grid->setCurrentIndex(grid->model()->index(1, CallLogGrid::CallerNumberColumn));

    if (auto* button = running.control<QAbstractButton>(openedBy))
        button->click();
    else
        QVERIFY(running.play({openedBy}));
    QWidget* panel = RunningDesk::window(QStringLiteral("DialPanel"));
    QVERIFY(panel);
    QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("号码编辑框"))->text(), number);
    QCOMPARE(running.prompts.texts(), QStringList());
}

void TestDeskWiring::volumeButtonPressClosesTheWindowAndItsClickOpensIt()
{
    RunningDesk running;
    auto* button = running.control<QAbstractButton>(QStringLiteral("音量超级按钮1"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(RunningDesk::window(QStringLiteral("VolumeWindow")));

    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(!RunningDesk::window(QStringLiteral("VolumeWindow")));
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(RunningDesk::window(QStringLiteral("VolumeWindow")));
}

void TestDeskWiring::tileScrollBarMovesTheTiles()
{
    RunningDesk running({.box = {{"VOICEDESK_BOX_CHANNELS", "12"}}}); // three rows: more than the board holds
    QCOMPARE(running.tiles().size(), 12);
    auto* bar = running.control<QScrollBar>(QStringLiteral("房间块_纵向滚动条2"));
    QVERIFY(bar->isVisible());
    QWidget* container = running.control(QStringLiteral("房间块_容器2"));
    QCOMPARE(container->y(), 0);

    QVERIFY(bar->maximum() >= 5);
    bar->setValue(5);
    QCOMPARE(container->y(), -4);
}

void TestDeskWiring::tileClickShowsTheCallsStoredSince()
{
    RunningDesk running;
    storeCallBehindTheDesk(running.desk, QStringLiteral("02012345678"));
    QCOMPARE(callersInTheLog(running), QStringList());

    QCOMPARE(running.tiles().size(), 1);
    QTest::mouseClick(running.tiles().first(), Qt::LeftButton);
    QCOMPARE(callersInTheLog(running), QStringList{QStringLiteral("02012345678")});
}

void TestDeskWiring::pageChanges_data()
{
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<int>("page");
    QTest::newRow("信息记录") << true << 1;
    QTest::newRow("录音查询") << true << 2;
    QTest::newRow("功能控制") << true << 3;
    QTest::newRow("信息记录 without the box") << false << 1;
    QTest::newRow("功能控制 without the box") << false << 3;
}

// Leaving the front page and coming back: without the box each change says so; with it, the front page
// shows the calls stored meanwhile and lays its scroll bars out for the board as it now is.
void TestDeskWiring::pageChanges()
{
    QFETCH(bool, plugged);
    QFETCH(int, page);
    const QString noDevice = QStringLiteral("未连接到语音设备！请插入硬件后再试吧！！");

    // Five tiles make two rows: the vertical bar shows.
    RunningDesk running(
        {.box = {{"VOICEDESK_BOX_CHANNELS", "5"}, {"VOICEDESK_BOX_UNPLUGGED", plugged ? "0" : "1"}}});
    QCOMPARE(running.startupMessages.contains(noDevice), !plugged);
    auto* tabs = running.control<QTabWidget>(QStringLiteral("高级选择夹1"));
    auto* bar = running.control<QScrollBar>(QStringLiteral("房间块_纵向滚动条2"));
    QWidget* board = running.control(QStringLiteral("房间块_底板2"));
    QCOMPARE(bar->isVisibleTo(board), plugged);

    tabs->setCurrentIndex(page);
    QCOMPARE(tabs->currentIndex(), page);
    storeCallBehindTheDesk(running.desk, QStringLiteral("02012345678"));
    board->resize(board->width(), 2 * board->height());
    tabs->setCurrentIndex(0);

    if (plugged) {
        QCOMPARE(running.prompts.texts(), QStringList());
        QCOMPARE(callersInTheLog(running), QStringList{QStringLiteral("02012345678")});
        QVERIFY(!bar->isVisibleTo(board));
    } else {
        QCOMPARE(running.prompts.texts(), (QStringList{noDevice, noDevice}));
    }
}

void TestDeskWiring::itemTemplateWindowServesTheContactForm_data()
{
    // In the window a unit 内科 is added and chosen, then the finishing button is pressed.
    QTest::addColumn<QString>("opener"); // a button or a menu item of the contacts page
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("doctor");  // 组合框预约医生 afterwards
    QTest::addColumn<QString>("disease"); // 组合框病种 afterwards
    QTest::addColumn<bool>("unitListed"); // the page's unit tree holds 内科 afterwards

    QTest::newRow("单位部门维护, saved") << "按钮单位部门维护"
                                         << "按钮保存"
                                         << ""
                                         << "" << true;
    QTest::newRow("菜单 单位部门管理, saved") << "单位部门管理"
                                              << "按钮保存"
                                              << ""
                                              << "" << true;
    QTest::newRow("预约医生 加入") << "加入按钮2"
                                   << "按钮选择并退出"
                                   << "内科"
                                   << "" << false;
    QTest::newRow("病种 加入") << "加入按钮1"
                               << "按钮选择并退出"
                               << ""
                               << "内科" << false;
}

void TestDeskWiring::itemTemplateWindowServesTheContactForm()
{
    QFETCH(QString, opener);
    QFETCH(QString, finish);
    QFETCH(QString, doctor);
    QFETCH(QString, disease);
    QFETCH(bool, unitListed);

    RunningDesk running;
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
    QStringList opened;
    running.desk.runModal = [&](QDialog& window) {
        // Modal over the main window.
        const QWidget* over = window.parentWidget();
        opened.append(window.objectName() + u'@' + (over ? over->window()->objectName() : QString()));
        addUnit(window, QStringLiteral("内科"));
        click(window, finish);
        return window.result();
    };
    if (running.control<QAbstractButton>(opener))
        click(running.desk.mainWindow(), opener);
    else
        running.control<QAction>(opener)->trigger();

    QCOMPARE(opened, QStringList{QStringLiteral("ItemTemplateWindow@MainWindow")});
    QCOMPARE(running.control<QComboBox>(QStringLiteral("组合框预约医生"))->currentText(), doctor);
    QCOMPARE(running.control<QComboBox>(QStringLiteral("组合框病种"))->currentText(), disease);
    auto* units = running.control<QTreeWidget>(QStringLiteral("树型框1"));
    QCOMPARE(topLevelItem(units, QStringLiteral("内科")) != nullptr, unitListed);
    QCOMPARE(running.prompts.texts(), QStringList());
}

void TestDeskWiring::unitTreeCollapseButton()
{
    RunningDesk running;
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
    running.desk.runModal = [](QDialog& window) {
        addUnit(window, QStringLiteral("内科"));
        window.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QStringLiteral("一病区"));
        click(window, QStringLiteral("按钮添加部门"));
        click(window, QStringLiteral("按钮保存"));
        return window.result();
    };
    running.control<QAbstractButton>(QStringLiteral("按钮单位部门维护"))->click();
    auto* units = running.control<QTreeWidget>(QStringLiteral("树型框1"));
    QTreeWidgetItem* unit = topLevelItem(units, QStringLiteral("内科"));
    QVERIFY(unit);
    QCOMPARE(unit->childCount(), 1);

    units->expandAll();
    running.control<QAbstractButton>(QStringLiteral("按钮项目收缩"))->click();
    QVERIFY(!unit->isExpanded());
}

void TestDeskWiring::unitChosenOnTheContactsPageListsItsContacts()
{
    RunningDesk running;
    running.desk.runModal = [](QDialog& window) {
        addUnit(window, QStringLiteral("内科"));
        click(window, QStringLiteral("按钮保存"));
        return window.result();
    };
    running.control<QAbstractButton>(QStringLiteral("按钮单位部门维护"))->click();
    QSqlQuery query(running.desk.database().connection());
    QVERIFY(query.exec(QStringLiteral("select dwid from 单位 where 目录='内科'")) && query.next());
    const QString unitId = query.value(0).toString();
    query.prepare(QStringLiteral("insert into 人员信息(单位,姓名) values(?,'甲'),('','乙')"));
    query.addBindValue(unitId);
    QVERIFY(query.exec());

    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
    auto* list = running.control<QAbstractItemView>(QStringLiteral("超级列表框1"));
    QCOMPARE(list->model()->rowCount(), 2); // the page lists everyone when shown
    auto* units = running.control<QTreeWidget>(QStringLiteral("树型框1"));
    units->setCurrentItem(topLevelItem(units, QStringLiteral("内科")));
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("甲"));
}

// 记录修改 on the query page: the item chosen in the template window becomes the call's notes, and the
// query shows them at once.
void TestDeskWiring::notesPickedForACallShowOnTheQueryPage()
{
    RunningDesk running;
    QVERIFY(missedCall(running, QStringLiteral("13900139000")));
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(2);
    auto* grid = running.control<QTableView>(QStringLiteral("高级表格2"));
    grid->selectionModel()->select(grid->model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
    const auto listed = [grid] {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells.append(grid->model()->index(1, c).data().toString());
        return cells;
    };
    QVERIFY(!listed().contains(QStringLiteral("回访")));

    running.desk.runModal = [](QDialog& window) {
        addUnit(window, QStringLiteral("回访"));
        click(window, QStringLiteral("按钮选择并退出"));
        return window.result();
    };
    running.control<QAbstractButton>(QStringLiteral("位图按钮1记录修改"))->click();
    QCOMPARE(running.prompts.texts().size(), 1); // the notes are changed
    QVERIFY(listed().contains(QStringLiteral("回访")));
}

void TestDeskWiring::savedDriveIsTickedWhenTheSettingsPageShows()
{
    RunningDesk running({.settings = {{"yppmqh", "1"}}});
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(3);
    auto* first = running.control<QCheckBox>(QStringLiteral("选择框7_1"));
    QVERIFY(first);
    QVERIFY(first->isChecked());
}

void TestDeskWiring::contactButtonsRecordTheChosenCall_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("button");
    QTest::newRow("front page 资料记录") << 0 << "高级表格1"
                                         << "资料记录超级按钮2";
    QTest::newRow("录音查询 记录") << 2 << "高级表格2"
                                   << "位图按钮1记录";
}

// A call from a number without a contact: the contact form opens on it, and the main window carries the
// hint.
void TestDeskWiring::contactButtonsRecordTheChosenCall()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(QString, button);

    RunningDesk running;
    QVERIFY(missedCall(running, QStringLiteral("13900139000")));
    auto* tabs = running.control<QTabWidget>(QStringLiteral("高级选择夹1"));
    tabs->setCurrentIndex(page);
    auto* calls = running.control<QTableView>(grid);
    const QModelIndex call = calls->model()->index(1, CallLogGrid::CallerNumberColumn);
    QCOMPARE(call.data().toString(), QStringLiteral("13900139000"));
    calls->setCurrentIndex(call);
    calls->selectionModel()->select(call, QItemSelectionModel::ClearAndSelect);

    MessageWindows messages;
    running.control<QAbstractButton>(button)->click();
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(running.control<QLineEdit>(QStringLiteral("编辑框手机号码"))->text(),
             QStringLiteral("13900139000"));
    QCOMPARE(running.control<QLineEdit>(QStringLiteral("编辑框姓名"))->text(), QStringLiteral("新客户"));
    QCOMPARE(messages.shown,
             QStringList{QStringLiteral("此手机号码未记录资料，现在开始登记吧！@MainWindow")});
}

void TestDeskWiring::contactFormMessagesShowOverTheMainWindow()
{
    RunningDesk running;
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(1);
    MessageWindows messages;
    running.control<QAbstractButton>(QStringLiteral("按钮修改"))->click(); // no contact chosen
    QCOMPARE(messages.shown, QStringList{QStringLiteral("请选择要修改的联系人信息！@MainWindow")});
}

void TestDeskWiring::listButtonWritesTheQueryGridToAWorkbook()
{
    RunningDesk running;
    QVERIFY(missedCall(running, QStringLiteral("13900139000")));
    running.control<QTabWidget>(QStringLiteral("高级选择夹1"))->setCurrentIndex(2); // lists today's calls
    const QString path = running.home.file(QStringLiteral("calls.xls"));

    // The name is typed into the file-name box, as the operator does: selectFile() leaves that box as
    // it is while it has the focus, and accept() would then only open the folder.
    DialogAnswers answers({[&path](QDialog& dialog) {
                               if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                                   name->setText(path);
                               dialog.accept();
                           },
                           [](QDialog& dialog) { dialog.accept(); }}); // the offered sheet name
    running.control<QAbstractButton>(QStringLiteral("位图按钮1清单"))->click();
    QVERIFY2(answers.stayedOpen.isEmpty(),
             qPrintable(QStringLiteral("left open: ") + answers.stayedOpen.join(u", ")));
    QCOMPARE(answers.answered, (QStringList{"QFileDialog", "QInputDialog"}));
    QCOMPARE(running.prompts.texts(), QStringList{QStringLiteral("保存Excel文件成功!")});
    QFile workbook(path);
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    const QByteArray content = workbook.readAll();
    QVERIFY(content.contains("13900139000"));
    QVERIFY(content.contains("录音记录表"));
}

// A fresh desk takes downloaded updates signed with the release key only.
void TestDeskWiring::releaseKeyIsTheShippedOne()
{
    TempProgramDir home;
    Desk desk;
    QVERIFY(!UpdateCheck::shippedPublicKey().isEmpty());
    QCOMPARE(desk.updatePublicKey, UpdateCheck::shippedPublicKey());
}

// Without X11 nothing is grabbed; the id stands for what a desktop's grab answers.
void TestDeskWiring::closedMainWindowGivesUpTheCaptureKey()
{
    RunningDesk running;
    ScreenNumberCapture& capture = running.desk.lineWindows().capture();
    QGuiApplication::clipboard()->setText(QStringLiteral("02087654321"));
    capture.setHotKeyId(1);
    capture.hotKeyPressed(1);
    QWidget* menu = RunningDesk::window(QStringLiteral("ScreenPickMenu"));
    QVERIFY(menu);
    menu->close();

    running.desk.mainWindow().close();
    capture.hotKeyPressed(1);
    QVERIFY(!RunningDesk::window(QStringLiteral("ScreenPickMenu")));
}

QTEST_MAIN(TestDeskWiring)
#include "tst_deskwiring.moc"
