#pragma once

#include "contacts/TemplatePickTarget.h"
#include "contacts/TemplatePicks.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QDialog;
class QWidget;
class TemplatePickPort;

// Opens the item-template window modally, for editing or as a picker, and keeps what the window
// remembers between openings.
class TemplateWindowOpener
{
public:
    // runModal runs the window's modal loop (tests answer it at once); unitsSaved runs after a save.
    TemplateWindowOpener(QSqlDatabase database, TemplatePickPort& port, std::function<int(QDialog&)> runModal,
                         std::function<void()> unitsSaved, QWidget* parent);

    // 项目模板维护 and the list menu's 单位部门管理: "选择并退出" picks into the form field that the last
    // pick button chose, or does nothing when neither was used yet.
    void openForEditing();
    // 加入按钮2: pick into 组合框预约医生.
    void pickDoctor();
    // 加入按钮1: pick into 组合框病种.
    void pickDisease();
    // 记录修改 of the query page: pick into the notes of this call (a 10-character link number; any other
    // text opens nothing).
    void pickCallNotes(const QString& linkNumber);

    const TemplatePicks& picks() const { return m_picks; }

private:
    void open(TemplatePickTarget target, const QString& linkNumber = {});

    QSqlDatabase m_database;
    TemplatePickPort& m_port;
    std::function<int(QDialog&)> m_runModal;
    std::function<void()> m_unitsSaved;
    QWidget* m_parent;
    TemplatePicks m_picks;
};
