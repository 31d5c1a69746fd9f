#pragma once

#include "contacts/ContactRecord.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class ContactBook;
struct CallState;
struct Selection;
class QWidget;
namespace Ui {
class MainWindow;
}

// Page 信息记录 of the main window: wires the contact list 超级列表框1, the up and down buttons, the
// list's menu and the contact form 分组框1 to the contacts book. The listers and the form's routines
// are public because other windows (the line's windows, the query page, the dial panel, the unit tree)
// call them: they write the search box 编辑框查询 and set autoLoadContactFlag before searchContacts.
class ContactsPage : public QObject
{
    Q_OBJECT

public:
    ContactsPage(Ui::MainWindow& ui, QWidget* window, ContactBook& book, const Selection& selection,
                 CallState& callState, QObject* parent = nullptr);

    // The listers. searchContacts searches for the text of 编辑框查询.
    void searchContacts();
    void showContactsByLinkNumber();
    void showAllContacts();
    void listUnitContacts();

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
    void setAutoLoadContactFlag(const QString& flag);
    QString selectedUnitId() const;
    void setSelectedUnitId(const QString& unitId);
    void setCallLinkForContact(const QString& linkNumber);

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
    void frontPageRequested();              // the list menu's 关闭

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void applyColumnWidths();
    void selectRow(int row);
    void showPhoto(const QByteArray& bytes);
    void showLocation(const ContactRecord& contact);
    ContactRecord formRecord() const;

    Ui::MainWindow& m_ui;
    QWidget* m_window;
    ContactBook& m_book;
    const Selection& m_selection;
    CallState& m_callState;
    std::function<bool()> m_emptySearchGuard;
    QByteArray m_photo;
    QString m_unreadableDateText; // a stored 预约日期 the date box cannot show, written back unchanged
    quint64 m_formGeneration = 0; // a late location answer fills the label only for the contact it was for
    bool m_selectingByCode = false;
};
