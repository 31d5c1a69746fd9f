#pragma once

#include "contacts/TemplateEditor.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace Ui {
class ItemTemplateWindow;
}

// The modal window 项目模板维护: edits the unit tree and picks an item into the contact form or into a
// call's notes. The close box leaves 单位 as it was.
class ItemTemplateWindow : public QDialog
{
    Q_OBJECT

public:
    // saved runs after 单位 has been rewritten.
    ItemTemplateWindow(QSqlDatabase database, TemplatePickPort& port, TemplatePicks& picks,
                       TemplatePickTarget target, const QString& linkNumber, std::function<void()> saved,
                       QWidget* parent = nullptr);
    ~ItemTemplateWindow() override;

    TemplateEditor& editor() { return *m_editor; }

private:
    std::unique_ptr<Ui::ItemTemplateWindow> m_ui;
    std::unique_ptr<TemplateEditor> m_editor;
};
