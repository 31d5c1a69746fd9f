/*
 * Runs a whole logged-in Desk and checks how the contacts page looks up the place of a mobile
 * number. Server hosts are written through the desk's own settings file while the page is in use.
 * The phases keep a fixed order, no host, an answering server, then a silent one, because each
 * builds on the contacts, the selection and the remembered answers left by the one before.
 */
#include "ExitRecorder.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"
#include "support/Controls.h"

#include "app/Desk.h"
#include "app/LoginWindow.h"
#include "contacts/ContactsPage.h"
#include "core/SettingsKeys.h"
#include "platform/Gbk.h"
#include "support/DeskLogin.h"
#include "support/LoopbackHttpServer.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest>

namespace {

QByteArray placePage()
{
    // The cell pads the place with &nbsp; on both sides, while the label is later expected to read
    // just 广东 深圳市, so the padding has to be dropped on the way.
    return Gbk::encode(
        QStringLiteral("<TABLE><TR><TD>卡号归属地</TD><TD class=tdc2>&nbsp;广东 深圳市&nbsp;</TD></TR>"
                       "</TABLE>"));
}

} // namespace

// The contacts page as the desk wires it: the location server comes from 归属地服务器 in ovtq.ini.
class TestContactsDesk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void locationLabelFromTheConfiguredServer();
};

void TestContactsDesk::initTestCase()
{
    // The process id keeps two runs at the same time off each other's socket. It is set here
    // because initTestCase runs before the test that builds a Desk.
    qputenv("VOICEDESK_BOX_SOCKET",
            "voicedesk-box-tst-contactsdesk-" + QByteArray::number(QCoreApplication::applicationPid()));
}

void TestContactsDesk::locationLabelFromTheConfiguredServer()
{
    TempProgramDir home;
    PromptRecorder prompts;
    ExitRecorder exits;
    Desk desk;
    logInAtOnce(desk);
    desk.startApplication();
    prompts.clear(); // the first login's table message
    QCOMPARE(desk.settingsFile().read(SettingsKeys::locationServer), QString()); // not in the default file

    QSqlQuery insert(desk.database().connection());
    QVERIFY(insert.exec(QStringLiteral("insert into 人员信息(姓名,手机号码) values('甲','13800138000')")));
    QVERIFY(insert.exec(QStringLiteral("insert into 人员信息(姓名,手机号码) values('乙','13900139000')")));
    desk.mainWindow().showPage(MainWindow::ContactsPage); // lists every contact
    QCOMPARE(control<QTreeView>(desk.contactsPage(), "超级列表框1")->model()->rowCount(), 2);
    auto choose = [&](int row) {
        control<QTreeView>(desk.contactsPage(), "超级列表框1")
            ->selectionModel()
            ->select(control<QTreeView>(desk.contactsPage(), "超级列表框1")->model()->index(row, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };

    // No host set: nothing asked, the label empty.
    choose(0);
    QCOMPARE(control<QLineEdit>(desk.contactsPage(), "编辑框姓名")->text(), QStringLiteral("甲"));
    QCOMPARE(control<QLabel>(desk.contactsPage(), "标签16手机号归属地")->text(), QString());

    LoopbackHttpServer server(LoopbackHttpServer::ok(placePage()));
    QVERIFY(desk.settingsFile().write(SettingsKeys::locationServer, server.hostSetting()));
    // Row 0 is still selected and Qt reports only a change of selection, so row 1 has to be chosen
    // before row 0 can ask again.
    choose(1);
    choose(0);
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(desk.contactsPage(), "标签16手机号归属地")->text(),
                              QStringLiteral("广东 深圳市"), 5000);
    // One request for each of the two numbers. The choice made without a host left no remembered
    // empty answer, or row 0 would not have asked.
    QTRY_COMPARE(server.requestLines.size(), 2);
    // Shown again: the answer is remembered.
    choose(1);
    choose(0);
    QCOMPARE(control<QLabel>(desk.contactsPage(), "标签16手机号归属地")->text(),
             QStringLiteral("广东 深圳市"));
    QCOMPARE(server.requestLines.size(), 2);

    // A server that never answers: the window goes on working and the label stays empty.
    LoopbackHttpServer silent{QByteArray()};
    QVERIFY(desk.settingsFile().write(SettingsKeys::locationServer, silent.hostSetting()));
    QVERIFY(insert.exec(QStringLiteral("insert into 人员信息(姓名,手机号码) values('丙','13700137000')")));
    desk.contactsPage().showAllContacts();
    // A third number, since a remembered one would be answered without reaching the silent server.
    choose(2);
    QCOMPARE(control<QLineEdit>(desk.contactsPage(), "编辑框姓名")->text(), QStringLiteral("丙"));
    // Waits until the request is really pending, so that the search below runs while its answer is
    // outstanding.
    QTRY_COMPARE(silent.requestLines.size(), 1);
    control<QLineEdit>(desk.contactsPage(), "编辑框查询")->setText(QStringLiteral("甲"));
    QTest::mouseClick(control<QPushButton>(desk.contactsPage(), "按钮查询"), Qt::LeftButton);
    QCOMPARE(control<QTreeView>(desk.contactsPage(), "超级列表框1")->model()->rowCount(), 1);
    QCOMPARE(control<QLabel>(desk.contactsPage(), "标签16手机号归属地")->text(), QString());
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_MAIN(TestContactsDesk)
#include "tst_contactsdesk.moc"
