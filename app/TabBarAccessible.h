#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

// A tab bar as assistive technology sees it: its tabs, then its own buttons. Qt's own interface tells a
// disabled tab as enabled and switches to it when pressed; these tabs say they are disabled and refuse
// the press, as the mouse and the keyboard do.
class TabBarAccessible : public QAccessibleWidget
{
public:
    // Puts this interface in the place of the one Qt gives `bar`.
    static void install(QTabBar* bar);

    explicit TabBarAccessible(QTabBar* bar);
    ~TabBarAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    QTabBar* tabBar() const;

    mutable QHash<int, QAccessible::Id> m_tabs; // made when first asked for, by tab index
};
