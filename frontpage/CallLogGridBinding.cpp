#include "frontpage/CallLogGridBinding.h"

#include "frontpage/CallLogGrid.h"
#include "widgets/GridView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

CallLogGridBinding::CallLogGridBinding(CallLogGrid& log, QTableView* view, QMenu* menu, QAction* deleteAction)
    : QObject(view), m_log(log), m_view(view), m_viewport(view->viewport()), m_menu(menu),
      m_deleteAction(deleteAction), m_gridView(new GridView(view, &log.grid()))
{
    log.setMeasuringView(view);
    // The right button is handled here; no other context menu (nor the main window's) may follow it.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    m_viewport->installEventFilter(this);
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

// The viewport still sends events while the view's destructor deletes its children, when the view is
// no longer a table view; so nothing of the view is called before the event is known to be a press,
// which a view being destroyed never receives.
bool CallLogGridBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_viewport) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            rightButtonPressed(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
