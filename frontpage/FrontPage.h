#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class CallLogGrid;
class ChannelTable;
class OperationsLog;
class QAbstractItemModel;
class TileBoard;
namespace Ui {
class FrontPage;
}

// Page 前台面板: the recording and line buttons, the operations log, the clock, the status tiles and the
// call log grid. The tiles and the grid are wired to the desk's channel table and call log by attach();
// until then the page only shows its form.
class FrontPage : public QWidget
{
    Q_OBJECT

public:
    explicit FrontPage(QWidget* parent = nullptr);
    ~FrontPage() override;

    // The tiles are built from `table`, the grid 高级表格1 shows `callLog`; currentPage tells the tiles
    // whether this page is shown, refreshCallLog rebuilds the grid.
    void attach(const ChannelTable& table, CallLogGrid& callLog, std::function<int()> currentPage,
                std::function<void()> refreshCallLog);
    TileBoard& tileBoard() { return *m_tileBoard; }

    void showOperationsLog(OperationsLog& log);
    // An empty weekday leaves the weekday label as it is.
    void showClock(const QString& date, const QString& time, const QString& weekday);
    // The hidden template tile 房间块2 takes the input focus, so no button keeps it during a call.
    void focusTemplateTile();
    void repaintTiles();
    // Text of the grid's current cell, empty without one.
    QString currentCallLogText() const;

signals:
    void resumeRecordingRequested(); // 录音超级按钮1 "恢复录音"
    void pauseRecordingRequested();  // 暂停录音超级按钮1
    void volumePressed();            // 音量超级按钮1 pressed …
    void volumeRequested();          // … and released on it
    void dialRequested();            // 拨号超级按钮1
    void queryPageRequested();       // 查询超级按钮1
    // 资料记录超级按钮2: the caller of the call in `row` of the grid (-1: none chosen) into the contacts.
    void contactRecordRequested(const QAbstractItemModel* grid, int row);

private:
    std::unique_ptr<Ui::FrontPage> m_ui;
    std::unique_ptr<TileBoard> m_tileBoard;
};
