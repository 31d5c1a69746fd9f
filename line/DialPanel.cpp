/*
 * Puts the keypad window in front of DialPanelLogic: clicks edit the number box or go to the
 * logic, which commands the phone box, while the status controls show how the call stands. Clicks
 * on the dial and hang-up buttons act; their double clicks end in the event filter and change only
 * the display. The same filter screens typed characters, but text set from code does not pass it,
 * so dial() cleans the number again. Closing the window hangs up too, unless
 * destroyWithoutHangUp() has cleared the flag first.
 */
#include "line/DialPanel.h"

#include "line/DialPanelLogic.h"
#include "platform/Prompt.h"
#include "ui_DialPanel.h"
#include "widgets/Balloon.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProxyStyle>

namespace {
const QString kInvalidNumber = QStringLiteral("无效号码,请输入号码！");
const QString kInvalidNumberBox = QStringLiteral("无效号码");
const QString kNoticeTitle = QStringLiteral("提示");
const QString kConnecting = QStringLiteral("正在接通中...");
const QString kHungUp = QStringLiteral("\r\n已挂断！");

// The number box shows no text caret: the keypad, not the keyboard, is the panel's way in.
class NoCaretStyle final : public QProxyStyle
{
public:
    // Answers 0 for the caret width alone and leaves the other metrics to the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

DialPanel::DialPanel(DialPanelLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Window), m_logic(logic), m_ui(std::make_unique<Ui::DialPanel>())
{
    m_ui->setupUi(this);
    // The panel deletes itself once a close is accepted, so whoever holds it needs a guarded
    // pointer such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window may be hidden in the tray; closing the panel as the last visible window must
    // not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_ui->号码编辑框->clear();
    // A child made after the controls, so it is deleted after the number box that uses it.
    auto* noCaret = new NoCaretStyle;
    // QWidget::setStyle() takes no ownership, so the panel has to own the style.
    noCaret->setParent(this);
    m_ui->号码编辑框->setStyle(noCaret);

    // The array ends with the constructor, hence each lambda below copies its key text.
    const std::pair<QAbstractButton*, QString> keys[] = {
        {m_ui->按钮1, QStringLiteral("1")}, {m_ui->按钮2, QStringLiteral("2")},
        {m_ui->按钮3, QStringLiteral("3")}, {m_ui->按钮4, QStringLiteral("4")},
        {m_ui->按钮5, QStringLiteral("5")}, {m_ui->按钮6, QStringLiteral("6")},
        {m_ui->按钮7, QStringLiteral("7")}, {m_ui->按钮8, QStringLiteral("8")},
        {m_ui->按钮9, QStringLiteral("9")}, {m_ui->按钮星, QStringLiteral("*")},
        {m_ui->按钮0, QStringLiteral("0")}, {m_ui->按钮井, QStringLiteral("#")},
    };
    // A double click is two clicks to a button, so a key appends its character twice, as it should.
    for (const auto& [button, key] : keys)
        connect(button, &QAbstractButton::clicked, this, [this, key = key] { appendKey(key); });
    connect(m_ui->删除按钮, &QAbstractButton::clicked, this, &DialPanel::deleteLast);
    connect(m_ui->拨号按钮, &QAbstractButton::clicked, this, &DialPanel::dial);
    connect(m_ui->断开按钮, &QAbstractButton::clicked, this, &DialPanel::hangUp);
    connect(m_ui->资料记录超级按钮2, &QAbstractButton::clicked, this,
            [this] { m_logic.findContacts(number()); });
    connect(m_ui->暂停录音超级按钮1, &QAbstractButton::clicked, this, &DialPanel::pauseRecordingRequested);
    connect(m_ui->恢复录音超级按钮1, &QAbstractButton::clicked, this, &DialPanel::resumeRecordingRequested);
    connect(m_ui->音量超级按钮1, &QAbstractButton::pressed, this, &DialPanel::volumePressed);
    connect(m_ui->音量超级按钮1, &QAbstractButton::clicked, this, &DialPanel::volumeClicked);
    // Their double clicks only show the status: a second dial or hang-up must not reach the box.
    m_ui->拨号按钮->installEventFilter(this);
    m_ui->断开按钮->installEventFilter(this);
    m_ui->号码编辑框->installEventFilter(this);
}

DialPanel::~DialPanel() = default;

QString DialPanel::number() const
{
    return m_ui->号码编辑框->text();
}

void DialPanel::setNumber(const QString& number)
{
    m_ui->号码编辑框->setText(number);
}

void DialPanel::showBalloon(const QString& text)
{
    Balloon::show(text, this);
}

void DialPanel::appendKey(const QString& key)
{
    // Appends at the end wherever the cursor stands.
    m_ui->号码编辑框->setText(number() + key);
}

void DialPanel::deleteLast()
{
    setNumber(DialPanelLogic::withoutLastCharacter(number()));
    m_ui->号码编辑框->setFocus();
}

void DialPanel::showConnecting()
{
    m_ui->透明标签3->setText(kConnecting);
    m_ui->图片框1->show();
    m_ui->状态编辑框->setPlainText(kConnecting);
}

void DialPanel::dial()
{
    // "138 0013 8000" becomes "13800138000". An empty result means the number cannot be dialled,
    // and the box keeps its text.
    const QString dialled = DialPanelLogic::dialledNumber(number());
    if (dialled.isEmpty()) {
        showBalloon(kInvalidNumber);
        return;
    }
    // The box shows what is dialled: the dispatcher reads the call's number from it.
    setNumber(dialled);
    showConnecting();
    // The result can be ignored: dialled has already passed the check the logic repeats, and
    // cleaning it twice changes nothing.
    m_logic.dial(dialled);
}

void DialPanel::showDialling()
{
    // Qt sends the first click of a double click before the double-click event, so dial() has
    // already run by now. Here the box keeps its text.
    if (!DialPanelLogic::isDiallable(number())) {
        Prompt::show(kInvalidNumberBox, kNoticeTitle, Prompt::Buttons::Ok, Prompt::Icon::None, this);
        return;
    }
    showConnecting();
}

void DialPanel::showHungUp()
{
    // Appends, so the connecting text stays and the hang-up notice follows on a new line.
    m_ui->状态编辑框->setPlainText(m_ui->状态编辑框->toPlainText() + kHungUp);
    m_ui->图片框1->hide();
}

void DialPanel::hangUp()
{
    showHungUp();
    m_logic.hangUp();
}

void DialPanel::destroyWithoutHangUp()
{
    // Must be cleared before close(), because closeEvent() runs inside that call and reads it.
    m_hangUpOnClose = false;
    close();
}

bool DialPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the event from the button, so the second release produces no further
    // clicked().
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_ui->拨号按钮) {
            showDialling();
            return true;
        }
        if (watched == m_ui->断开按钮) {
            showHungUp();
            return true;
        }
    }
    if (watched == m_ui->号码编辑框 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and control characters go through to the box. The
        // empty check must come before text.at(0).
        const bool editing = key->key() == Qt::Key_Backspace || text.isEmpty() ||
                             text.at(0).category() == QChar::Other_Control;
        // "5" and "*" pass; "a" and "+" are swallowed.
        if (!editing && !(text.size() == 1 && DialPanelLogic::acceptsTypedCharacter(text.at(0))))
            return true; // swallowed
    }
    return QWidget::eventFilter(watched, event);
}

void DialPanel::closeEvent(QCloseEvent* event)
{
    if (m_hangUpOnClose)
        hangUp();
    QWidget::closeEvent(event);
}
