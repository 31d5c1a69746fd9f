/*
 * Builds the item template dialog as a thin shell around a TemplateEditor. The constructor sets up
 * the form, hands the editor its tree, its two text boxes and the hooks for saving and closing,
 * turns button clicks and tree selection into editor calls, and last of all lets the editor fill
 * the tree. The editing rules themselves live in the editor.
 */
#include "contacts/ItemTemplateWindow.h"

#include "ui_ItemTemplateWindow.h"

ItemTemplateWindow::ItemTemplateWindow(QSqlDatabase database, TemplatePickPort& port, TemplatePicks& picks,
                                       TemplatePickTarget target, const QString& linkNumber,
                                       std::function<void()> saved, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ItemTemplateWindow>())
{
    m_ui->setupUi(this);

    TemplateEditorWidgets widgets;
    widgets.window = this;
    widgets.tree = m_ui->树型框1;
    widgets.nameBox = m_ui->编辑框1;
    widgets.rowIdBox = m_ui->编辑框2;
    TemplateEditor::Hooks hooks;
    hooks.saved = std::move(saved);
    // Ends the dialog as accepted. The editor calls this after a save or a pick that went through,
    // so a refused one leaves the window open.
    hooks.closeWindow = [this] { accept(); };
    m_editor = std::make_unique<TemplateEditor>(widgets, std::move(database), port, picks, target, linkNumber,
                                                std::move(hooks));

    TemplateEditor* editor = m_editor.get();
    connect(m_ui->树型框1, &QTreeWidget::itemSelectionChanged, this, [this, editor] {
        const QList<QTreeWidgetItem*> selected = m_ui->树型框1->selectedItems();
        // A cleared selection is not passed on, so the text picked last stays the pick.
        if (!selected.isEmpty())
            editor->selectItem(selected.constFirst());
    });
    connect(m_ui->按钮添加单位, &QPushButton::clicked, this, [editor] { editor->addFirstLevelItem(); });
    connect(m_ui->按钮添加部门, &QPushButton::clicked, this, [editor] { editor->addSecondLevelItem(); });
    connect(m_ui->编辑框1, &QLineEdit::returnPressed, this, [editor] { editor->addSecondLevelItem(); });
    connect(m_ui->按钮修改, &QPushButton::clicked, this, [editor] { editor->renameItem(); });
    connect(m_ui->按钮删除, &QPushButton::clicked, this, [editor] { editor->deleteItem(); });
    connect(m_ui->按钮保存, &QPushButton::clicked, this, [editor] { editor->save(); });
    connect(m_ui->按钮项目收缩, &QPushButton::clicked, this, [editor] { editor->collapse(); });
    connect(m_ui->按钮选择并退出, &QPushButton::clicked, this, [editor] { editor->pickAndClose(); });

    m_editor->init();
}

ItemTemplateWindow::~ItemTemplateWindow() = default;
