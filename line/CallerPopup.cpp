#include "line/CallerPopup.h"

#include "line/CallerPopupLogic.h"
#include "platform/Prompt.h"
#include "ui_CallerPopup.h"
#include "widgets/Balloon.h"
#include "widgets/PlainText.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QScreen>

namespace {
const QString kSaved = QStringLiteral("来电弹窗记录成功！");
const QString kSaveFailed = QStringLiteral("电话记录表失败！。");
const QString kFailedTitle = QStringLiteral("失败");
constexpr int kIdleIntervalMs = 1000;
// Matches the hundredths label, which changes every 10 ms.
constexpr int kTimingIntervalMs = 10;
} // namespace

CallerPopup::CallerPopup(CallerPopupLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Window), m_logic(logic), m_ui(std::make_unique<Ui::CallerPopup>())
{
    m_ui->setupUi(this);
    m_newName = m_ui->新客户编辑框1->text();
    m_newCompany = m_ui->公司名称编辑框2->text();
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    setPalette(background);

    m_timer.setObjectName(QStringLiteral("时钟2"));
    connect(&m_timer, &QTimer::timeout, this, &CallerPopup::tickTalkTimer);
    connect(&m_logic, &CallerPopupLogic::locationChanged, m_ui->来电归属地标签3,
            [this](const QString& location) { PlainText::setOneLine(m_ui->来电归属地标签3, location); });

    connect(m_ui->录音号编辑框4, &QLineEdit::textChanged, this, &CallerPopup::updateSaveButton);
    m_ui->录音号编辑框4->installEventFilter(this);
    connect(m_ui->保存按钮1, &QAbstractButton::clicked, this, &CallerPopup::save);
    connect(m_ui->插入当前日期按钮1, &QAbstractButton::clicked, this, &CallerPopup::insertDate);
    connect(m_ui->调出历史资料超级按钮2, &QAbstractButton::clicked, this,
            [this] { m_logic.showHistory(m_ui->标签7->text()); });
    connect(m_ui->退出按钮1, &QAbstractButton::clicked, this, &QWidget::close);

    // Created: bottom-right, timer at its slow pace until a call is timed, "保存" off.
    moveToCorner();
    m_timer.start(kIdleIntervalMs);
    m_ui->保存按钮1->setEnabled(false);
}

// Defined here because the unique_ptr can delete Ui::CallerPopup only where that type is complete.
CallerPopup::~CallerPopup()
{
    // The window goes, by "退出" or otherwise: it no longer belongs to the call.
    m_logic.close();
}

void CallerPopup::resetForCall(const QString& callTime)
{
    m_ui->通话时间标签9->clear();
    m_ui->标签3->clear();
    m_ui->编辑框3->clear();
    m_ui->新客户编辑框1->setText(m_newName);
    m_ui->公司名称编辑框2->setText(m_newCompany);
    m_ui->来电时间标签7->setText(callTime);
}

void CallerPopup::startTalkTimer()
{
    // The logic refuses unless the pop-up is marked active; the labels and the timer's pace then
    // stay as they were.
    if (!m_logic.startTalkTimer())
        return;
    m_ui->通话时间标签9->clear();
    m_ui->标签3->clear();
    // A ten-byte number left from an earlier call would end the timing at the first tick.
    m_ui->录音号编辑框4->clear();
    m_timer.start(kTimingIntervalMs);
}

void CallerPopup::showLinkNumber(const QString& linkNumber)
{
    m_ui->录音号编辑框4->setText(linkNumber);
    m_ui->录音号编辑框4->setFocus();
    // Called directly because setting the text already in the box emits no textChanged.
    updateSaveButton();
}

void CallerPopup::stopTimer()
{
    m_timer.stop();
}

void CallerPopup::moveToCorner()
{
    const QScreen* shownOn = screen();
    if (shownOn)
        move(CallerPopupLogic::cornerOf(shownOn->geometry()));
}

void CallerPopup::tickTalkTimer()
{
    // For example, 61230 ms elapsed comes back as "00:01:01" and "23".
    const CallerPopupLogic::Tick tick = m_logic.tick(m_ui->录音号编辑框4->text());
    if (!tick.timed)
        return;
    PlainText::setOneLine(m_ui->标签7, tick.number);
    moveToCorner(); // the operator cannot move it away while the call is timed
    if (m_ui->通话时间标签9->text() != tick.talkTime)
        m_ui->通话时间标签9->setText(tick.talkTime);
    m_ui->标签3->setText(tick.hundredths);
    // The logic has zeroed its start time by now, so a later tick with a changed box would count
    // from the wrong origin.
    if (tick.stopped)
        m_timer.stop();
}

bool CallerPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->录音号编辑框4 && event->type() == QEvent::FocusIn)
        updateSaveButton();
    return QWidget::eventFilter(watched, event);
}

void CallerPopup::updateSaveButton()
{
    switch (m_logic.saveButtonFor(m_ui->录音号编辑框4->text())) {
    case CallerPopupLogic::SaveButton::Disable:
        m_ui->保存按钮1->setEnabled(false);
        break;
    case CallerPopupLogic::SaveButton::Enable:
        m_ui->保存按钮1->setEnabled(true);
        break;
    // Text that is neither empty nor this call's number leaves the button as it was.
    case CallerPopupLogic::SaveButton::Keep:
        break;
    }
}

void CallerPopup::save()
{
    CallerPopupLogic::Contact contact;
    contact.name = m_ui->新客户编辑框1->text();
    contact.company = m_ui->公司名称编辑框2->text();
    contact.notes = m_ui->编辑框3->toPlainText();
    contact.location = m_ui->来电归属地标签3->text();
    contact.linkBox = m_ui->录音号编辑框4->text();
    QString error;
    // On failure the timer and button are untouched, so the operator can try again; on success the
    // logic has already marked the pop-up inactive.
    if (!m_logic.save(contact, &error)) {
        Prompt::show(kSaveFailed + error, kFailedTitle, Prompt::Buttons::Ok, Prompt::Icon::Error, this);
        return;
    }
    Balloon::show(kSaved, this);
    m_timer.stop();
    m_ui->保存按钮1->setEnabled(false);
}

void CallerPopup::insertDate()
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_ui->编辑框3->setPlainText(CallerPopupLogic::notesWithDate(m_ui->编辑框3->toPlainText(), now));
    // setPlainText puts the cursor back at the start, so it is moved behind the new date for
    // typing.
    m_ui->编辑框3->moveCursor(QTextCursor::End);
    m_ui->编辑框3->setFocus();
}
