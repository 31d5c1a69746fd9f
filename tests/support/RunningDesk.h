#pragma once

#include "BoxScript.h"
#include "DeskLogin.h"
#include "ExitRecorder.h"
#include "PromptRecorder.h"
#include "TempProgramDir.h"

#include "app/Desk.h"
#include "box/SimulatedPhoneBox.h"
#include "frontpage/StatusTile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <utility>

using TextPairs = QList<std::pair<const char*, const char*>>;

// Variables of the environment set while the object lives, until unset().
struct BoxEnvironment
{
    explicit BoxEnvironment(const TextPairs& variables) : set(variables)
    {
        for (const auto& [name, value] : set)
            qputenv(name, value);
    }
    ~BoxEnvironment() { unset(); }
    BoxEnvironment(const BoxEnvironment&) = delete;
    BoxEnvironment& operator=(const BoxEnvironment&) = delete;
    void unset()
    {
        for (const auto& variable : std::exchange(set, {}))
            qunsetenv(variable.first);
    }

    TextPairs set;
};

// What a test sets up before the desk is made and started.
struct DeskSetup
{
    // VOICEDESK_BOX_* variables the box reads when the desk is made, such as {"VOICEDESK_BOX_CHANNELS",
    // "5"}; they are gone again once it is made.
    TextPairs box = {};
    // Keys of ovtq.ini and their values, written into the default file before the start.
    TextPairs settings = {};
};

// A desk started as a person starts it, on a fresh program directory with the simulated box, and seen
// only as the operator sees it: controls by their names, windows by theirs, the tiles on the board.
// Message boxes and the process exit are recorded; after the login a modal window is refused at once
// unless the test puts its own hand in desk.runModal.
class RunningDesk
{
public:
    explicit RunningDesk(const DeskSetup& setup = {}) : boxEnvironment(setup.box)
    {
        boxEnvironment.unset();
        if (!setup.settings.isEmpty()) {
            desk.settingsFile().writeDefaultContent();
            for (const auto& [key, value] : setup.settings)
                desk.settingsFile().write(QString::fromUtf8(key), QString::fromUtf8(value));
        }
        logInAtOnce(desk);
        desk.startApplication();
        startupMessages = prompts.texts();
        prompts.clear();
        desk.runModal = [](QDialog&) { return int(QDialog::Rejected); };
        desk.phoneBox().setAudioOutputEnabled(false);
    }

    // A command of voicedesk-box, with every event it raises handled; false when the box refuses it.
    [[nodiscard]] bool play(const QStringList& command)
    {
        const QString reply = desk.phoneBox().runCommand(command);
        if (SimulatedPhoneBox::isRefusal(reply)) {
            qWarning().noquote() << command.join(u' ') << "->" << reply;
            return false;
        }
        deliver();
        return true;
    }
    void deliver() { deliverEvents(desk.phoneBox()); }

    template <typename T = QWidget> T* control(const QString& name)
    {
        return desk.mainWindow().findChild<T*>(name);
    }
    // The shown top-level window of that object name, or nullptr.
    static QWidget* window(const QString& name)
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.begin(), windows.end(), [&name](const QWidget* w) {
            return w->objectName() == name && w->isVisible();
        });
        return found == windows.end() ? nullptr : *found;
    }

    // The tiles on the front page's board, in their order; those thrown away are hidden until deleted.
    QList<StatusTile*> tiles()
    {
        QList<StatusTile*> found = control(QStringLiteral("房间块_容器2"))
                                       ->findChildren<StatusTile*>(QString(), Qt::FindDirectChildrenOnly);
        found.removeIf([](const StatusTile* tile) { return tile->isHidden(); });
        std::sort(found.begin(), found.end(), [](const StatusTile* a, const StatusTile* b) {
            return a->tag().toInt() < b->tag().toInt();
        });
        return found;
    }

    // The front page's call log as shown: the cells of each row under the header, totals row included.
    QList<QStringList> callLogRows()
    {
        QList<QStringList> rows;
        const QAbstractItemModel* model = control<QTableView>(QStringLiteral("高级表格1"))->model();
        if (!model)
            return rows;
        for (int r = 1; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row.append(model->index(r, c).data().toString());
            rows.append(row);
        }
        return rows;
    }

    QString operationsLog()
    {
        return control<QPlainTextEdit>(QStringLiteral("操作记录编辑框1"))->toPlainText();
    }

    TempProgramDir home;
    PromptRecorder prompts;
    ExitRecorder exits;
    BoxEnvironment boxEnvironment;
    Desk desk;
    QStringList startupMessages;
};
