/*
 * Turns the form's button clicks into signals and passes texts given from outside to its widgets,
 * keeping no call state of its own. The constructor builds the form and wires the buttons.
 * attach() then creates the tile board and the grid's binding, so it has to run before tileBoard()
 * is used.
 */
#include "frontpage/FrontPage.h"

#include "frontpage/CallLogGridBinding.h"
#include "frontpage/OperationsLogBox.h"
#include "frontpage/TileBoard.h"
#include "platform/Resources.h"
#include "ui_FrontPage.h"

FrontPage::FrontPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::FrontPage>())
{
    ensureResources();
    m_ui->setupUi(this);

    connect(m_ui->录音超级按钮1, &QAbstractButton::clicked, this, &FrontPage::resumeRecordingRequested);
    connect(m_ui->暂停录音超级按钮1, &QAbstractButton::clicked, this, &FrontPage::pauseRecordingRequested);
    connect(m_ui->音量超级按钮1, &QAbstractButton::pressed, this, &FrontPage::volumePressed);
    connect(m_ui->音量超级按钮1, &QAbstractButton::clicked, this, &FrontPage::volumeRequested);
    connect(m_ui->拨号超级按钮1, &QAbstractButton::clicked, this, &FrontPage::dialRequested);
    connect(m_ui->查询超级按钮1, &QAbstractButton::clicked, this, &FrontPage::queryPageRequested);
    // Model and row are read at the click, not at the wiring, because attach() comes later;
    // without a current cell the index is invalid and its row is -1.
    connect(m_ui->资料记录超级按钮2, &QAbstractButton::clicked, this, [this] {
        QTableView* grid = m_ui->高级表格1;
        emit contactRecordRequested(grid->model(), grid->currentIndex().row());
    });
}

// The tile board goes before the widgets it filters.
FrontPage::~FrontPage() = default;

void FrontPage::attach(const ChannelTable& table, CallLogGrid& callLog, std::function<int()> currentPage,
                       std::function<void()> refreshCallLog)
{
    TileViewWidgets tiles;
    tiles.baseBoard = m_ui->房间块_底板2;
    tiles.container = m_ui->房间块_容器2;
    tiles.verticalBar = m_ui->房间块_纵向滚动条2;
    tiles.horizontalBar = m_ui->房间块_横向滚动条2;
    tiles.corner = m_ui->房间块_补角2;
    tiles.templateTile = m_ui->房间块2;
    tiles.widthBox = m_ui->编辑框_房间块宽度;
    tiles.heightBox = m_ui->编辑框_房间块高度;
    tiles.gapBox = m_ui->编辑框_房间块间隔;
    tiles.perRowBox = m_ui->编辑框_每行房间数;
    tiles.countBox = m_ui->编辑框_房间块总数;
    m_tileBoard =
        std::make_unique<TileBoard>(tiles, table, std::move(currentPage), std::move(refreshCallLog));

    // Not kept in a member: the binding makes the view its parent and is deleted with it.
    new CallLogGridBinding(callLog, m_ui->高级表格1, m_ui->高表1删除, m_ui->删除);
}

void FrontPage::showOperationsLog(OperationsLog& log)
{
    // The text box owns the new object. Call this once per log, as a second object would append
    // each part again.
    new OperationsLogBox(log, *m_ui->操作记录编辑框1);
}

void FrontPage::showClock(const QString& date, const QString& time, const QString& weekday)
{
    m_ui->日期标签32->setText(date);
    m_ui->时间标签2->setText(time);
    if (!weekday.isEmpty())
        m_ui->星期标签1->setText(weekday);
}

void FrontPage::focusTemplateTile()
{
    m_ui->房间块2->setFocus();
}

void FrontPage::repaintTiles()
{
    m_ui->房间块_底板2->update();
}

QString FrontPage::currentCallLogText() const
{
    // Without a current cell the invalid index gives an empty variant, and so an empty string.
    return m_ui->高级表格1->currentIndex().data().toString();
}
