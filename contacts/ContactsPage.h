#pragma once

#include "contacts/ContactRecord.h"
#include "contacts/ContactSearchPort.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ContactBook;
class ContactFromCall;
class QAbstractItemModel;
class UnitTree;
struct Selection;
namespace Ui {
class ContactsPage;
}

// Page 信息记录: the unit tree 树型框1, the contact list 超级列表框1 with its up and down buttons and its
// menu, and the contact form 分组框1, wired to the contacts book by attach(); until then the page only
// shows its form. The listers and the form's routines are public because other windows (the line's
// windows, the query page, the dial panel, the item templates) call them: they set the search text and
// autoLoadContactFlag before searchContacts.
class ContactsPage : public QWidget, public ContactSearchPort
{
    Q_OBJECT

public:
    explicit ContactsPage(QWidget* parent = nullptr);
    ~ContactsPage() override;

    void attach(ContactBook& book, const Selection& selection);

    // The listers. searchContacts searches for the text of 编辑框查询.
    void searchContacts() override;
    void showContactsByLinkNumber() override;
    void showAllContacts();
    void listUnitContacts();
    // Asks for this page to be shown (pageRequested); its page handler runs as for every page change.
    void showContactsPage() override;

    // The form.
    void loadSelectedContact();
    void clearContactForm();
    int addContact(); // 1 when the form was stored as a new contact, 0 when refused or failed
    void modifyContact();
    void deleteContact();
    void loadPhotoFromFile();
    void savePhotoAs();
    void insertDateIntoNotes();
    void selectPreviousContact();
    void selectNextContact();

    // Page 信息记录 has been shown; deviceReady is false while the box reports no channel.
    void preparePageShown(bool deviceReady);

    QString autoLoadContactFlag() const;
    void setAutoLoadContactFlag(const QString& flag) override;
    QString selectedUnitId() const;
    void setSelectedUnitId(const QString& unitId);
    void setCallLinkForContact(const QString& linkNumber) override;

    // The unit tree as 单位 holds it, collapsed (start-up, and after the item templates were saved).
    void fillUnitTree();
    // 资料记录 of the front page and 记录 of the query page: the caller of the call in `row` of `grid`.
    void recordFromCallLog(const QAbstractItemModel* grid, int row);
    void recordFromQuery(const QAbstractItemModel* grid, int row);

    // The form's boxes that other windows read or fill.
    void setSearchText(const QString& text); // 编辑框查询
    void clearSearchText();
    QString mobileNumber() const; // 编辑框手机号码
    void setMobileNumber(const QString& number);
    void startNewContactName();             // 编辑框姓名 = "新客户", with the input focus
    void setAddButtonEnabled(bool enabled); // 按钮添加
    QString linkNumberText() const;         // 关联编号标签43
    void setLinkNumberText(const QString& text);
    // The line gave its call this link number: the label shows it, and the page keeps it for when it is
    // shown again with no call selected.
    void takeCallLinkNumber(const QString& linkNumber);
    void setAppointmentDoctor(const QString& text); // 组合框预约医生
    void setDisease(const QString& text);           // 组合框病种

    // An empty search is refused when this says so (the dial panel, when open, shows its tip and
    // answers true); the list and the form then keep what they show.
    void setEmptySearchGuard(std::function<bool()> guard) { m_emptySearchGuard = std::move(guard); }

    // File dialogs; tests put answers in their place. An empty path means cancelled.
    std::function<QString(QWidget* parent, const QString& filter)> chooseOpenFile;
    std::function<QString(QWidget* parent, const QString& proposedName, const QString& filter)>
        chooseSaveFile;

    // The photo bytes the form holds now.
    QByteArray photoBytes() const { return m_photo; }
    // The list row selected, -1 for none.
    int selectedRow() const;

signals:
    // 语音 and 调取电话录音: the calls of this link number are to be listed on page 录音查询.
    void contactRecordingsRequested(const QString& linkNumber);
    void frontPageRequested(); // the list menu's 关闭
    void pageRequested();      // this page is to be shown
    void exitRequested();      // 按钮退出
    void dialPanelRequested(); // 拔号按钮1
    // 项目模板维护 and the list menu's 单位部门管理; 加入按钮2 and 加入按钮1 pick from the item templates.
    void templatesRequested();
    void doctorPickRequested();
    void diseasePickRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void wireBook();
    void applyColumnWidths();
    void selectRow(int row);
    void showPhoto(const QByteArray& bytes);
    void showLocation(const ContactRecord& contact);
    ContactRecord formRecord() const;

    std::unique_ptr<Ui::ContactsPage> m_ui;
    ContactBook* m_book = nullptr;
    const Selection* m_selection = nullptr;
    std::unique_ptr<UnitTree> m_unitTree;
    std::unique_ptr<ContactFromCall> m_contactFromCall;
    std::function<bool()> m_emptySearchGuard;
    QByteArray m_photo;
    QString m_unreadableDateText; // a stored 预约日期 the date box cannot show, written back unchanged
    quint64 m_formGeneration = 0; // a late location answer fills the label only for the contact it was for
    bool m_selectingByCode = false;
};
