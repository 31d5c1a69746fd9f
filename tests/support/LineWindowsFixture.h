#pragma once

#include "FakeLocationLookup.h"
#include "FakeSoundMixer.h"
#include "TempProgramDir.h"

#include "app/DeskContactsPort.h"
#include "app/MainWindow.h"
#include "box/PhoneBox.h"
#include "contacts/ContactSearchPort.h"
#include "core/SettingsFile.h"
#include "database/Schema.h"
#include "line/LineWindows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

// The windows of the line with what the desk hands them: a fresh program directory with the default
// settings file and a database holding the contacts table, the real main window and its contacts port,
// a fake mixer and location lookup, and the box the test gives.
struct LineWindowsFixture
{
    explicit LineWindowsFixture(PhoneBox& box)
        : connectionName(QStringLiteral("line-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        settings.writeDefaultContent();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(home.file(QStringLiteral("pkdrm.sj")));
        db.open();
        for (const QString& statement : Schema::accountAndContactTables())
            QSqlQuery(db).exec(statement);
        windows = std::make_unique<LineWindows>(
            LineWindows::Deps{settings, box, db, &location, mixer, contacts, mainWindow,
                              [this] { return mainWindow.currentPage(); }, [this] { return callLogCell; },
                              [this] { ++pauses; }, [this] { ++resumes; }});
    }
    ~LineWindowsFixture()
    {
        windows.reset();
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }

    QSqlDatabase database() const { return QSqlDatabase::database(connectionName, false); }

    TempProgramDir home;
    QString connectionName;
    SettingsFile settings{home.file(QStringLiteral("ovtq.ini"))};
    MainWindow mainWindow;
    // The contacts book's searches as the desk reaches them; here they only keep what they were asked.
    struct ContactSearchRecorder final : ContactSearchPort
    {
        explicit ContactSearchRecorder(MainWindow& window) : mainWindow(window) {}
        void setAutoLoadContactFlag(const QString& flag) override { autoLoadContactFlag = flag; }
        void setCallLinkForContact(const QString&) override {}
        void showContactsPage() override { mainWindow.showPage(MainWindow::ContactsPage); }
        void searchContacts() override { ++searches; }
        void showContactsByLinkNumber() override { ++linkListings; }
        MainWindow& mainWindow;
        QString autoLoadContactFlag;
        int searches = 0;
        int linkListings = 0;
    } search{mainWindow};
    QString& autoLoadContactFlag = search.autoLoadContactFlag;
    DeskContactsPort contacts{mainWindow, search};
    FakeSoundMixer mixer;
    FakeLocationLookup location = [] {
        FakeLocationLookup lookup;
        lookup.deferred = true;
        return lookup;
    }();
    QString callLogCell;
    int pauses = 0;
    int resumes = 0;
    std::unique_ptr<LineWindows> windows;
};
