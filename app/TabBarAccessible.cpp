/*
 * Presents a tab bar to assistive technology as a list of tabs followed by the children Qt's
 * widget interface reports. install() registers the bar's interface with Qt; child() makes a tab's
 * interface on first request and keeps its id in m_tabs, which indexOfChild() searches in reverse
 * and the destructor uses to unregister the tabs. A tab interface holds just the bar and an index
 * and reads the rest live, so it describes whichever tab now stands at that index.
 */
#include "app/TabBarAccessible.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>

namespace {

// "&&" stands for "&"; a single "&" marks the mnemonic and is not read out.
QString withoutMnemonic(QString text)
{
    // Drops an ampersand, keeps the character after it and scans on past both: "&File" gives
    // "File" and "A && B" gives "A & B".
    return text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // A client may hold the interface after the bar is destroyed, which nulls m_bar, or after tabs
    // are removed, which puts the index out of range.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // indexOfChild() of the bar relies on this null to tell a tab from a child widget.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Starting from the bar's state lets a hidden or disabled bar hide or disable its tabs as
        // well; the tab's own flags can add to that but not undo it.
        s = parent()->state();
        s.selectable = true;
        s.selected = m_index == m_bar->currentIndex();
        s.focused = s.selected;
        s.invisible = s.invisible || !m_bar->isTabVisible(m_index);
        s.disabled = s.disabled || !m_bar->isTabEnabled(m_index);
        return s;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        // tabRect() is in the bar's coordinates, while accessibility clients expect screen
        // coordinates.
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = m_bar->accessibleTabName(m_index);
            return name.isEmpty() ? withoutMnemonic(m_bar->tabText(m_index)) : name;
        }
        case QAccessible::Description:
            return m_bar->tabToolTip(m_index);
        case QAccessible::Help:
            return m_bar->tabWhatsThis(m_index);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: with two base classes the action part lies at its own address, and a
        // void pointer made from plain this would miss it.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        // setCurrentIndex() does not look at the enabled flag, so a disabled tab has to be refused
        // here.
        if (action == pressAction() && isValid() && !state().disabled)
            m_bar->setCurrentIndex(m_index);
    }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

} // namespace

void TabBarAccessible::install(QTabBar* bar)
{
    // A screen reader that is already listening may have had Qt make one as the tabs were added.
    if (QAccessibleInterface* qtOwn = QAccessible::queryAccessibleInterface(bar))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(qtOwn));
    // Qt's registry owns the interface from here on and returns it for later queries about the
    // bar.
    QAccessible::registerAccessibleInterface(new TabBarAccessible(bar));
}

TabBarAccessible::TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

TabBarAccessible::~TabBarAccessible()
{
    // The tabs have no QObject whose destruction would make Qt drop them, so they are removed by
    // id.
    for (const QAccessible::Id id : std::as_const(m_tabs))
        QAccessible::deleteAccessibleInterface(id);
}

QTabBar* TabBarAccessible::tabBar() const
{
    return static_cast<QTabBar*>(widget());
}

int TabBarAccessible::childCount() const
{
    return tabBar()->count() + QAccessibleWidget::childCount();
}

QAccessibleInterface* TabBarAccessible::child(int index) const
{
    const int tabs = tabBar()->count();
    if (index < 0)
        return nullptr;
    // With 3 tabs, indexes 0 to 2 are tabs and index 4 is the base interface's child 1.
    if (index >= tabs)
        return QAccessibleWidget::child(index - tabs);
    // An id is never 0, so 0 means not made yet. An entry outlives its tab's removal and serves
    // again if the bar grows back to that index.
    if (const QAccessible::Id id = m_tabs.value(index))
        return QAccessible::accessibleInterface(id);
    auto* tab = new TabAccessible(tabBar(), index);
    m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (child->object()) {
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : tabBar()->count() + own;
    }
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    // A tab interface belonging to another bar has an id this hash lacks and gives -1.
    return m_tabs.key(id, -1);
}

QAccessibleInterface* TabBarAccessible::focusChild() const
{
    const int current = tabBar()->currentIndex();
    // A bar without tabs has current index -1 and so no focus child, which also makes its name
    // empty in text().
    return current < 0 ? nullptr : child(current);
}

QString TabBarAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    QAccessibleInterface* current = focusChild();
    return current ? current->text(t) : QString();
}
