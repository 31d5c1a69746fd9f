#include "contacts/ContactsPage.h"

#include "contacts/AppointmentDate.h"
#include "contacts/ContactBook.h"
#include "contacts/ContactFromCall.h"
#include "contacts/ContactPhoto.h"
#include "contacts/LocationLookup.h"
#include "contacts/UnitTree.h"
#include "core/Selection.h"
#include "platform/LineBreaks.h"
#include "platform/Prompt.h"
#include "ui_ContactsPage.h"
#include "widgets/PlainText.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <array>
#include <utility>

namespace {

const QString kTemporaryUnit = QStringLiteral("临时联系人数据");
const QString kPhotoOpenFilter = QStringLiteral("*.jpg (*.jpg);;*.bmp (*.bmp)");
const QString kPhotoSaveFilter = QStringLiteral("*.jpg (*.jpg)");
// The date box shows its lowest date as an empty box: the contact has no 预约日期.
const QDate kNoDate(1900, 1, 1);

// The item of 组合框性别 (男, 女, 未知) a stored 性别 shows: an empty text is 未知, any text the box
// does not hold is 女.
int sexIndex(const QString& sex)
{
    if (sex.isEmpty() || sex == QStringLiteral("未知"))
        return 2;
    return sex == QStringLiteral("男") ? 0 : 1;
}

void prompt(QWidget* window, const QString& text)
{
    Prompt::show(text, QString(), Prompt::Buttons::Ok, Prompt::Icon::None, window);
}

} // namespace

ContactsPage::ContactsPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::ContactsPage>())
{
    m_ui->setupUi(this);
    // The file dialogs are replaceable functions. An empty path from either one means that the
    // operator cancelled.
    chooseOpenFile = [](QWidget* parentWidget, const QString& filter) {
        return QFileDialog::getOpenFileName(parentWidget, QString(), QString(), filter);
    };
    chooseSaveFile = [](QWidget* parentWidget, const QString& proposedName, const QString& filter) {
        return QFileDialog::getSaveFileName(parentWidget, QString(), proposedName, filter);
    };

    // A stretched last section would ignore the width that listColumns gives to 编号.
    m_ui->超级列表框1->header()->setStretchLastSection(false);
    // Qt shows the special text only while the box is at its minimum date, so kNoDate has to be
    // that minimum. The text is a blank because an empty one switches the feature off.
    m_ui->日期框1预约日期->setMinimumDate(kNoDate);
    m_ui->日期框1预约日期->setSpecialValueText(QStringLiteral(" "));
    m_ui->日期框1预约日期->setDate(QDate::currentDate());
    // A date box has a calendar widget only when its calendar popup is enabled.
    if (QCalendarWidget* calendar = m_ui->日期框1预约日期->calendarWidget())
        calendar->installEventFilter(this);

    wireControls();
}

// The unit tree and the contacts from calls go before the widgets they hold.
ContactsPage::~ContactsPage() = default;

void ContactsPage::attach(ContactBook& book, const Selection& selection)
{
    m_book = &book;
    m_selection = &selection;
    book.setReadFailureWindow([this] { return window(); });
    m_unitTree = std::make_unique<UnitTree>(book.database(), m_ui->树型框1, m_ui->组合框单位部门);

    ContactFromCallWidgets form;
    form.window = window();
    form.searchBox = m_ui->编辑框查询;
    form.mobileBox = m_ui->编辑框手机号码;
    form.nameBox = m_ui->编辑框姓名;
    form.addButton = m_ui->按钮添加;
    m_contactFromCall = std::make_unique<ContactFromCall>(form, *this, selection);

    QTreeView* list = m_ui->超级列表框1;
    list->setModel(&book.list());
    applyColumnWidths();
    connect(&book.list(), &QAbstractItemModel::modelReset, this, &ContactsPage::applyColumnWidths);
    wireBook();
}

// What needs no book: the menus, the signals of the buttons that open other windows, the photo.
void ContactsPage::wireControls()
{
    QTreeView* list = m_ui->超级列表框1;
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& position) {
        m_ui->菜单->popup(list->viewport()->mapToGlobal(position));
    });
    connect(m_ui->关闭, &QAction::triggered, this, &ContactsPage::frontPageRequested);
    connect(m_ui->单位部门管理, &QAction::triggered, this, &ContactsPage::templatesRequested);
    connect(m_ui->按钮单位部门维护, &QAbstractButton::clicked, this, &ContactsPage::templatesRequested);
    connect(m_ui->加入按钮2, &QAbstractButton::clicked, this, &ContactsPage::doctorPickRequested);
    connect(m_ui->加入按钮1, &QAbstractButton::clicked, this, &ContactsPage::diseasePickRequested);
    connect(m_ui->按钮退出, &QAbstractButton::clicked, this, &ContactsPage::exitRequested);
    connect(m_ui->拔号按钮1, &QAbstractButton::clicked, this, &ContactsPage::dialPanelRequested);
    // The casts give the two buttons one common type, which the braced list needs.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_ui->语音按钮1),
                                    static_cast<QAbstractButton*>(m_ui->调取电话录音按钮1)}) {
        connect(button, &QAbstractButton::clicked, this,
                [this] { emit contactRecordingsRequested(m_ui->关联编号标签43->text()); });
    }

    m_ui->图片框照片->installEventFilter(this);
    connect(m_ui->图片框照片, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        m_ui->保存照片->popup(m_ui->图片框照片->mapToGlobal(position));
    });
    connect(m_ui->照片另存为, &QAction::triggered, this, &ContactsPage::savePhotoAs);
}

void ContactsPage::wireBook()
{
    QTreeView* list = m_ui->超级列表框1;
    // Only a selection made by the operator loads a contact here. selectRow raises
    // m_selectingByCode because its callers load the contact themselves; without the flag each
    // step would read the contact twice.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selectingByCode && selectedRow() >= 0)
            loadSelectedContact();
    });
    connect(m_ui->显示全部联系人, &QAction::triggered, this, &ContactsPage::showAllContacts);
    connect(m_ui->按钮_上一条, &QAbstractButton::clicked, this, &ContactsPage::selectPreviousContact);
    connect(m_ui->按钮_下一条, &QAbstractButton::clicked, this, &ContactsPage::selectNextContact);

    connect(m_ui->按钮查询, &QAbstractButton::clicked, this, &ContactsPage::searchContacts);
    connect(m_ui->按钮添加, &QAbstractButton::clicked, this, [this] {
        // After a failure the form is left as typed, so the operator can correct it and try again.
        if (addContact() == 1) {
            clearContactForm();
            listUnitContacts();
        }
    });
    connect(m_ui->按钮修改, &QAbstractButton::clicked, this, &ContactsPage::modifyContact);
    connect(m_ui->按钮删除, &QAbstractButton::clicked, this, &ContactsPage::deleteContact);
    connect(m_ui->插入当前日期按钮1, &QAbstractButton::clicked, this, &ContactsPage::insertDateIntoNotes);

    connect(m_ui->按钮项目收缩, &QAbstractButton::clicked, this, [this] { m_unitTree->collapse(); });
    connect(m_unitTree.get(), &UnitTree::unitSelected, this, [this](const QString& unitId) {
        // listUnitContacts takes no unit, so the book must know the new choice before the listing
        // runs.
        setSelectedUnitId(unitId);
        listUnitContacts();
    });
}

// Watches the photo box for a left double click, which is consumed, and the date box's calendar
// for being shown. Every other event goes on to its usual handling, including the calendar's show
// event.
bool ContactsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->图片框照片 && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        loadPhotoFromFile();
        return true;
    }
    // A contact without a date opens the calendar at this month, not at the box's lowest date.
    QDateEdit* dateBox = m_ui->日期框1预约日期;
    if (watched == dateBox->calendarWidget() && event->type() == QEvent::Show && dateBox->date() == kNoDate) {
        const QDate today = QDate::currentDate();
        dateBox->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QObject::eventFilter(watched, event);
}

void ContactsPage::applyColumnWidths()
{
    QHeaderView* header = m_ui->超级列表框1->header();
    const auto& columns = ContactListModel::listColumns();
    for (int c = 0; c < ContactListModel::ColumnCount; ++c)
        header->resizeSection(c, columns[size_t(c)].width);
}

// Gives -1 when nothing is selected. selectedRows reports only rows selected across all their
// columns, which is why selectRow selects with the Rows flag.
int ContactsPage::selectedRow() const
{
    const QModelIndexList rows = m_ui->超级列表框1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the list clears the selection, so selectRow(0) on an empty list leaves nothing
// selected and a following loadSelectedContact does nothing.
void ContactsPage::selectRow(int row)
{
    QTreeView* list = m_ui->超级列表框1;
    // Restored on both ways out, and to its former value, so the operator's next click loads a
    // contact again.
    const QScopedValueRollback<bool> byCode(m_selectingByCode, true);
    if (row < 0 || row >= m_book->list().rows()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_book->list().index(row, 0);
    list->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

void ContactsPage::searchContacts()
{
    if (m_ui->编辑框查询->text().isEmpty() && m_emptySearchGuard && m_emptySearchGuard()) {
        m_book->setAutoLoadContactFlag(QString());
        return;
    }
    // A search that could not be read leaves the rows of the one before: none of them is its find.
    const bool listed = m_book->searchContacts(m_ui->编辑框查询->text());
    if (listed && m_book->autoLoadContactFlag() == QStringLiteral("1")) {
        m_ui->超级列表框1->setFocus();
        selectRow(0);
        loadSelectedContact();
    }
    m_book->setAutoLoadContactFlag(QString());
}

// A hit shows the first contact listed and disables adding, as that contact is already stored.
// Otherwise the form is emptied for a new contact that carries the call's link number.
void ContactsPage::showContactsByLinkNumber()
{
    const ContactBook::LinkListing listing = m_book->showContactsByLinkNumber();
    if (listing.found) {
        m_ui->关联编号标签43->clear();
        m_ui->超级列表框1->setFocus();
        selectRow(0);
        loadSelectedContact();
        m_ui->按钮添加->setEnabled(false);
    } else {
        // Clearing comes first because it also empties the link-number label that the next line
        // fills.
        clearContactForm();
        PlainText::setOneLine(m_ui->关联编号标签43, listing.linkLabel);
        m_ui->按钮添加->setEnabled(true);
    }
}

void ContactsPage::showAllContacts()
{
    m_book->showAllContacts();
}

void ContactsPage::listUnitContacts()
{
    m_book->listUnitContacts();
}

void ContactsPage::loadSelectedContact()
{
    int row = selectedRow();
    if (row < 0)
        return;
    if (m_book->autoLoadContactFlag() == QStringLiteral("1")) {
        m_ui->超级列表框1->setFocus();
        selectRow(0);
        row = 0;
    }
    m_ui->按钮添加->setEnabled(false);
    const QString idText = m_book->list().text(row, ContactListModel::IdColumn);
    m_ui->透明标签1->setText(idText);
    const std::optional<ContactRecord> stored = m_book->contact(idText.toLongLong());
    if (!stored)
        return;
    const ContactRecord& contact = *stored;
    ++m_formGeneration;

    m_ui->组合框单位部门->setEditText(m_book->unitName(contact.unit));
    m_ui->编辑框姓名->setText(contact.name);
    m_ui->组合框性别->setCurrentIndex(sexIndex(contact.sex));
    m_ui->编辑框出生日期->setText(contact.birthDate);
    m_ui->编辑框工作证号->setText(contact.workNumber);
    m_ui->编辑框手机号码->setText(contact.mobile);
    m_ui->编辑框电话号码->setText(contact.phone);
    m_ui->编辑框行政职务->setText(contact.title);
    m_ui->编辑框身份证号->setText(contact.idCard);
    m_ui->编辑框住址->setText(contact.address);
    m_ui->编辑框QQ号码->setText(contact.qq);
    m_ui->编辑框电子邮件->setText(contact.email);
    showPhoto(contact.photo);
    const QDate date = AppointmentDate::fromText(contact.appointmentDate);
    m_unreadableDateText = date.isValid() ? QString() : contact.appointmentDate;
    m_ui->日期框1预约日期->setDate(date.isValid() ? date : kNoDate);
    // The notes box holds LF; the stored notes CR/LF.
    m_ui->编辑框1备注->setPlainText(LineBreaks::toLf(contact.notes));
    m_ui->组合框预约医生->setEditText(contact.appointmentDoctor);
    m_ui->编辑框挂号号->setText(contact.registrationNumber);
    m_ui->组合框病种->setEditText(contact.disease);
    m_ui->组合框就诊医生->setEditText(contact.treatingDoctor);
    showLocation(contact);
    PlainText::setOneLine(m_ui->关联编号标签43, contact.linkNumber);
}

// A stored location is shown at once. Without one, the server is asked for the mobile number's
// place and the label stays empty until the answer comes.
void ContactsPage::showLocation(const ContactRecord& contact)
{
    PlainText::setOneLine(m_ui->标签16手机号归属地, contact.mobileLocation);
    if (!contact.mobileLocation.isEmpty())
        return;
    // Shown when the server answers, as long as the form still shows this contact; not stored.
    const quint64 generation = m_formGeneration;
    // The number captured at the request is compared when the answer arrives. If a contact was
    // loaded as generation 7 and the form was then cleared, the counter is 8 and the answer is
    // ignored.
    m_book->locationLookup().lookup(contact.mobile, m_ui->标签16手机号归属地,
                                    [this, generation](const QString& place) {
                                        if (generation == m_formGeneration)
                                            PlainText::setOneLine(m_ui->标签16手机号归属地, place);
                                    });
}

// m_photo keeps the original bytes and the box only a scaled copy, so storing and saving never
// lose quality. Bytes that cannot be shown leave the box empty but are still kept.
void ContactsPage::showPhoto(const QByteArray& bytes)
{
    m_photo = bytes;
    QLabel* box = m_ui->图片框照片;
    const QPixmap picture = ContactPhoto::pixmap(bytes, box->contentsRect().size());
    if (picture.isNull())
        box->clear();
    else
        box->setPixmap(picture);
}

// The unit, sex and date boxes keep their values, so they carry over to the next contact. The
// search box is emptied too, so a search text has to be set after this call.
void ContactsPage::clearContactForm()
{
    ++m_formGeneration;
    for (QLineEdit* box : {m_ui->编辑框姓名, m_ui->编辑框出生日期, m_ui->编辑框工作证号, m_ui->编辑框手机号码,
                           m_ui->编辑框电话号码, m_ui->编辑框行政职务, m_ui->编辑框身份证号, m_ui->编辑框住址,
                           m_ui->编辑框QQ号码, m_ui->编辑框电子邮件, m_ui->编辑框查询, m_ui->编辑框挂号号})
        box->clear();
    m_ui->编辑框1备注->clear();
    for (QComboBox* box : {m_ui->组合框病种, m_ui->组合框预约医生, m_ui->组合框就诊医生})
        box->setEditText(QString());
    m_ui->标签16手机号归属地->clear();
    m_ui->关联编号标签43->clear();
    showPhoto({});
    m_ui->透明标签1->clear();
    // Without this, the next contact saved with an empty date box would receive the previous
    // contact's date text.
    m_unreadableDateText.clear();
}

// The unit, the mobile location and the id are left at their defaults. The unit is the one chosen
// in the tree, which the book holds, the book looks up the location itself, and modifyContact
// passes the id separately.
ContactRecord ContactsPage::formRecord() const
{
    ContactRecord contact;
    contact.name = m_ui->编辑框姓名->text();
    contact.sex = m_ui->组合框性别->currentText();
    contact.birthDate = m_ui->编辑框出生日期->text();
    contact.workNumber = m_ui->编辑框工作证号->text();
    contact.mobile = m_ui->编辑框手机号码->text();
    contact.phone = m_ui->编辑框电话号码->text();
    contact.title = m_ui->编辑框行政职务->text();
    contact.idCard = m_ui->编辑框身份证号->text();
    contact.address = m_ui->编辑框住址->text();
    contact.qq = m_ui->编辑框QQ号码->text();
    contact.email = m_ui->编辑框电子邮件->text();
    const QDate date = m_ui->日期框1预约日期->date();
    contact.appointmentDate = date == kNoDate ? m_unreadableDateText : AppointmentDate::toText(date);
    // The notes box uses LF while stored notes use CR/LF; loadSelectedContact converts the other
    // way.
    contact.notes = LineBreaks::toCrLf(m_ui->编辑框1备注->toPlainText());
    contact.appointmentDoctor = m_ui->组合框预约医生->currentText();
    contact.registrationNumber = m_ui->编辑框挂号号->text();
    contact.disease = m_ui->组合框病种->currentText();
    contact.treatingDoctor = m_ui->组合框就诊医生->currentText();
    contact.linkNumber = m_ui->关联编号标签43->text();
    contact.photo = m_photo;
    return contact;
}

// Returns 1 when the contact was stored and 0 otherwise, after telling the operator why. The unit
// box is only checked for being filled; its text is not part of the record.
int ContactsPage::addContact()
{
    if (m_ui->组合框单位部门->currentText().isEmpty()) {
        prompt(window(), QStringLiteral("请选择该联系人所属单位部门！"));
        return 0;
    }
    if (m_ui->编辑框姓名->text().isEmpty()) {
        prompt(window(), QStringLiteral("请输入姓名！"));
        m_ui->编辑框姓名->setFocus();
        return 0;
    }
    if (m_book->addContact(formRecord()) == 0) {
        qWarning("storing a contact failed: %s", qPrintable(m_book->lastError()));
        prompt(window(), QStringLiteral("保存失败！"));
        return 0;
    }
    return 1;
}

// The id label decides which row is changed, not the selection in the list. An empty label with a
// selected row or a link number means that the contact has not been stored yet, and that gets its
// own message.
void ContactsPage::modifyContact()
{
    if (!m_book->database().isOpen()) {
        prompt(window(), QStringLiteral("连接数据库失败！"));
        return;
    }
    // All three have to be missing before the operator is asked to choose a contact. A link number
    // alone is the mark of a contact begun from a call.
    if (selectedRow() < 0 && m_ui->透明标签1->text().isEmpty() && m_ui->关联编号标签43->text().isEmpty()) {
        prompt(window(), QStringLiteral("请选择要修改的联系人信息！"));
        return;
    }
    if (m_ui->透明标签1->text().isEmpty()) {
        // A contact begun from a call is not stored yet: what was typed stays for 添加.
        prompt(window(), QStringLiteral("修改失败！该联系人还未添加。"));
        return;
    }
    if (!m_book->modifyContact(m_ui->透明标签1->text().toLongLong(), formRecord())) {
        qWarning("changing a contact failed: %s", qPrintable(m_book->lastError()));
        prompt(window(), QStringLiteral("修改失败！"));
        return;
    }
    listUnitContacts();
    clearContactForm();
}

void ContactsPage::deleteContact()
{
    if (selectedRow() < 0) {
        prompt(window(), QStringLiteral("请选择要删除的联系人信息！"));
        return;
    }
    // An empty label converts to 0, which no stored contact has as its id, so it ends in the
    // failure message.
    if (!m_book->deleteContact(m_ui->透明标签1->text().toLongLong())) {
        qWarning("deleting a contact failed: %s", qPrintable(m_book->lastError()));
        prompt(window(), QStringLiteral("删除失败！"));
        return;
    }
    clearContactForm();
    listUnitContacts();
}

// A cancelled dialog or a refused file leaves the present photo in place. The new one is only in
// the form until the contact is added or changed.
void ContactsPage::loadPhotoFromFile()
{
    const QString path = chooseOpenFile ? chooseOpenFile(window(), kPhotoOpenFilter) : QString();
    if (path.isEmpty())
        return;
    const ContactPhoto::Loaded loaded = ContactPhoto::readFile(path);
    if (!loaded.problem.isEmpty()) {
        prompt(window(), loaded.problem);
        return;
    }
    showPhoto(loaded.bytes);
}

void ContactsPage::savePhotoAs()
{
    if (m_photo.isEmpty()) {
        prompt(window(), QStringLiteral("没有可以保存的照片！"));
        return;
    }
    const QString proposed =
        ContactPhoto::proposedFileName(m_ui->组合框单位部门->currentText(), m_ui->编辑框姓名->text());
    const QString path = chooseSaveFile ? chooseSaveFile(window(), proposed, kPhotoSaveFilter) : QString();
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file untouched. The checks run from left to right, and commit is
    // reached only after every byte was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_photo) != m_photo.size() || !file.commit())
        prompt(window(), QStringLiteral("照片保存失败！"));
}

void ContactsPage::insertDateIntoNotes()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QPlainTextEdit* notes = m_ui->编辑框1备注;
    const QString text = notes->toPlainText();
    notes->setPlainText(text.isEmpty() ? stamp + QLatin1Char('\n')
                                       : text + QLatin1Char('\n') + stamp + QLatin1Char('\n'));
    notes->moveCursor(QTextCursor::End);
    notes->setFocus();
}

// On the first row nothing happens. With nothing selected the row is -1, selectRow(-2) only clears
// the selection, and no contact is loaded.
void ContactsPage::selectPreviousContact()
{
    m_ui->超级列表框1->setFocus();
    const int row = selectedRow();
    if (row == 0)
        return;
    selectRow(row - 1);
    loadSelectedContact();
}

// With nothing selected, -1 + 1 gives row 0, so the first contact is loaded. In an empty list -1
// equals 0 - 1 and the method returns; the same test stops it on the last row.
void ContactsPage::selectNextContact()
{
    m_ui->超级列表框1->setFocus();
    const int row = selectedRow();
    if (row == m_book->list().rows() - 1)
        return;
    selectRow(row + 1);
    loadSelectedContact();
}

void ContactsPage::preparePageShown(bool deviceReady)
{
    clearContactForm();
    m_ui->按钮添加->setEnabled(true);
    if (!deviceReady)
        return;
    showAllContacts();
    if (m_selection->linkNumber.isEmpty()) {
        PlainText::setOneLine(m_ui->关联编号标签43, m_book->lastCallLinkNumber());
        m_book->setAutoLoadContactFlag(QString());
    }
}

QString ContactsPage::autoLoadContactFlag() const
{
    return m_book->autoLoadContactFlag();
}

void ContactsPage::setAutoLoadContactFlag(const QString& flag)
{
    m_book->setAutoLoadContactFlag(flag);
}

QString ContactsPage::selectedUnitId() const
{
    return m_book->selectedUnitId();
}

void ContactsPage::setSelectedUnitId(const QString& unitId)
{
    m_book->setSelectedUnitId(unitId);
}

void ContactsPage::setCallLinkForContact(const QString& linkNumber)
{
    m_book->setCallLinkForContact(linkNumber);
}

// Only emits a request; the page is switched by whatever is connected to the signal.
void ContactsPage::showContactsPage()
{
    emit pageRequested();
}

void ContactsPage::fillUnitTree()
{
    m_unitTree->fill();
}

// Like recordFromQuery, this needs attach to have run, which creates m_contactFromCall. The work
// comes back to this page through the ContactSearchPort methods.
void ContactsPage::recordFromCallLog(const QAbstractItemModel* grid, int row)
{
    m_contactFromCall->recordFromCallLog(grid, row);
}

void ContactsPage::recordFromQuery(const QAbstractItemModel* grid, int row)
{
    m_contactFromCall->recordFromQuery(grid, row);
}

void ContactsPage::setSearchText(const QString& text)
{
    m_ui->编辑框查询->setText(text);
}

void ContactsPage::clearSearchText()
{
    m_ui->编辑框查询->clear();
}

QString ContactsPage::mobileNumber() const
{
    return m_ui->编辑框手机号码->text();
}

void ContactsPage::setMobileNumber(const QString& number)
{
    m_ui->编辑框手机号码->setText(number);
}

void ContactsPage::startNewContactName()
{
    m_ui->编辑框姓名->setText(QStringLiteral("新客户"));
    m_ui->编辑框姓名->setFocus();
}

void ContactsPage::setAddButtonEnabled(bool enabled)
{
    m_ui->按钮添加->setEnabled(enabled);
}

QString ContactsPage::linkNumberText() const
{
    return m_ui->关联编号标签43->text();
}

void ContactsPage::setLinkNumberText(const QString& text)
{
    m_ui->关联编号标签43->setText(text);
}

void ContactsPage::takeCallLinkNumber(const QString& linkNumber)
{
    m_book->setLastCallLinkNumber(linkNumber);
    setLinkNumberText(linkNumber);
}

void ContactsPage::setAppointmentDoctor(const QString& text)
{
    // In an editable box setCurrentText simply replaces the text; in any other box it selects the
    // matching entry and changes nothing when there is none.
    m_ui->组合框预约医生->setCurrentText(text);
}

void ContactsPage::setDisease(const QString& text)
{
    m_ui->组合框病种->setCurrentText(text);
}
