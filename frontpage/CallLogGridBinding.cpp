#include "frontpage/CallLogGridBinding.h"

#include "frontpage/CallLogGrid.h"
#include "platform/GridView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

CallLogGridBinding::CallLogGridBinding(CallLogGrid& log, QTableView* view, QMenu* menu, QAction* deleteAction)
    : QObject(view), m_log(log), m_view(view), m_menu(menu), m_deleteAction(deleteAction),
      m_gridView(new GridView(view, &log.grid()))
{
    log.setMeasuringView(view);
    // The right button is handled here; no other context menu (nor the main window's) may follow it.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    view->viewport()->installEventFilter(this);
    // A selected cell, by mouse or keys; the current cell a view sets for itself on focus selects nothing.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty())
                    m_log.cellSelected(selected.indexes().constFirst().row());
            });
    connect(deleteAction, &QAction::triggered, this, [this] { m_log.deletePressedRow(); });
}

void CallLogGridBinding::rightButtonPressed(const QPoint& position, const QPoint& globalPosition)
{
    const QModelIndex index = m_view->indexAt(position);
    if (index.isValid())
        m_view->setCurrentIndex(index);
    m_log.rowPressed(index.isValid() ? index.row() : -1);
    m_deleteAction->setEnabled(m_log.pressedRowDeletable());
    m_menu->popup(globalPosition);
}

bool CallLogGridBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            rightButtonPressed(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
