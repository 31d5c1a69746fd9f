#pragma once

class ContactSearchPort;
class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QWidget;
struct Selection;

// The contact form's controls that recording a contact from a call writes.
struct ContactFromCallWidgets
{
    QWidget* window = nullptr;        // parent of the messages
    QLineEdit* searchBox = nullptr;   // 编辑框查询
    QLineEdit* mobileBox = nullptr;   // 编辑框手机号码
    QLineEdit* nameBox = nullptr;     // 编辑框姓名
    QPushButton* addButton = nullptr; // 按钮添加
};

// The two buttons that record the caller of a logged call in the contacts book: the call's numbers are
// looked up among the contacts; a contact found is shown, otherwise the form is prepared for a new
// contact made from the call.
class ContactFromCall
{
public:
    enum Column
    {
        DialledNumberColumn = 3, // 本地电话 in both grids
        CallerNumberColumn = 4,  // 对方号码 in both grids
        CallLogLinkColumn = 14,  // 关联编号 of the call-log grid 高级表格1
        QueryLinkColumn = 10,    // 关联编号 of the query grid 高级表格2
    };

    ContactFromCall(const ContactFromCallWidgets& widgets, ContactSearchPort& contacts,
                    const Selection& selection);

    // 资料记录超级按钮2: the call of row `row` of the call-log grid (no row: -1).
    void recordFromCallLog(const QAbstractItemModel* grid, int row);
    // 位图按钮1记录: the call of row `row` of the query grid, refused while no call is selected.
    void recordFromQuery(const QAbstractItemModel* grid, int row);

private:
    void record(const QAbstractItemModel* grid, int row, int linkColumn);

    ContactFromCallWidgets m_widgets;
    ContactSearchPort& m_contacts;
    const Selection& m_selection;
};
