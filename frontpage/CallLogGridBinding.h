#pragma once

#include <QObject>

class CallLogGrid;
class GridView;
class QAction;
class QMenu;
class QPoint;
class QTableView;

// Wires the front page's grid view and its context menu to the call log: the view shows the log's grid,
// a selected cell selects its call, the right button selects the cell under the mouse and pops up the
// menu there, and the menu's 删除 deletes that call. Owned by the view.
class CallLogGridBinding : public QObject
{
    Q_OBJECT

public:
    CallLogGridBinding(CallLogGrid& log, QTableView* view, QMenu* menu, QAction* deleteAction);

    // The right button went down at `position` of the view's viewport.
    void rightButtonPressed(const QPoint& position, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CallLogGrid& m_log;
    QTableView* m_view;
    QObject* m_viewport; // compared only: it may be the last part of a view being destroyed
    QMenu* m_menu;
    QAction* m_deleteAction;
    GridView* m_gridView;
};
