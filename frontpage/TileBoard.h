#pragma once

#include "frontpage/ChannelTable.h"
#include "frontpage/StatusTile.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

class QFrame;
class QLineEdit;
class QScrollBar;

// The front page's tile view, as the main window's form provides it.
struct TileViewWidgets
{
    QFrame* baseBoard = nullptr;         // 房间块_底板2: the viewport
    QFrame* container = nullptr;         // 房间块_容器2: holds the tiles, moved to scroll
    QScrollBar* verticalBar = nullptr;   // 房间块_纵向滚动条2
    QScrollBar* horizontalBar = nullptr; // 房间块_横向滚动条2
    QFrame* corner = nullptr;            // 房间块_补角2
    QFrame* templateTile = nullptr;      // 房间块2: hidden; tiles take its palette and font
    QLineEdit* widthBox = nullptr;       // 编辑框_房间块宽度
    QLineEdit* heightBox = nullptr;      // 编辑框_房间块高度
    QLineEdit* gapBox = nullptr;         // 编辑框_房间块间隔
    QLineEdit* perRowBox = nullptr;      // 编辑框_每行房间数
    QLineEdit* countBox = nullptr;       // 编辑框_房间块总数
};

struct TileGeometry
{
    int width = 0;
    int height = 0;
    int gap = 0;
    int perRow = 0;
};

enum class TilePicture
{
    None,
    OffHook,
    Ringing,
    Missed,
    Idle
};

// The channel status tiles: building them from the channel table, placing the scroll bars, and the
// mouse: hover, selection with either button, the two scroll bars and the wheel. Every handler is idle
// while tileCount() is 0.
class TileBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr int FrontPage = 0;
    // One wheel notch is 120 eighths of a degree; each notch scrolls 10 pixels.
    static constexpr int WheelNotch = 120;
    static constexpr int PixelsPerWheelUnit = 10;

    TileBoard(const TileViewWidgets& widgets, const ChannelTable& table, std::function<int()> currentPage,
              std::function<void()> refreshCallLog, QObject* parent = nullptr);
    ~TileBoard() override;

    // Start-up: the geometry from the four hidden boxes, then tileCount() into the count box.
    void readGeometryAndWriteCount();
    const TileGeometry& geometry() const { return m_geometry; }

    // RebuildStatusTiles: throws the tiles away and builds them again; the lines come from the channel
    // table, the picture from the current line status and direction.
    void rebuildStatusTiles(const LineTexts& line);
    // LayoutTileScrollBars: shows, hides and places the two bars and the corner piece.
    void layoutTileScrollBars();

    void paintTile(int index, const QColor& colour);
    void hoverTile(const StatusTile& raiser);
    void clearTileHover();
    void selectTile(const StatusTile& raiser);
    void scrollTilesVertically();
    void scrollTilesHorizontally();
    // distance: wheel units, positive away from the user; globalMouse: the mouse on the screen.
    void scrollTilesByWheel(int distance, const QPoint& globalMouse);

    static bool pointInRect(int x, int y, int left, int top, int width, int height);

    int tileCount() const { return m_table.tileCount(); }
    int hoveredTileIndex() const { return m_hoveredTileIndex; }
    int selectedTileIndex() const { return m_selectedTileIndex; }
    // Tile i (from 1) of the last rebuild; nullptr when it does not exist.
    StatusTile* tile(int index) const;
    int tileUnitCount() const { return int(m_tiles.size()); }

    static TilePicture pictureFor(const QString& lineStatus, const QString& callDirection);
    static QString picturePath(TilePicture picture);
    static QString numberLabel(int index);

    static QColor idleColour() { return QColor(0xEC, 0xEC, 0xEC); }
    static QColor hoverColour() { return QColor(0x80, 0x80, 0x80); }
    static QColor selectedColour() { return QColor(0x80, 0xA0, 0x80); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onFrontPage() const;
    void destroyTile(int index);
    QImage image(TilePicture picture) const;
    QPalette templatePalette() const;
    int verticalMaximum() const;
    int horizontalMaximum() const;

    TileViewWidgets m_w;
    const ChannelTable& m_table;
    std::function<int()> m_currentPage;
    std::function<void()> m_refreshCallLog;
    TileGeometry m_geometry;
    QList<QPointer<StatusTile>> m_tiles;
    int m_hoveredTileIndex = 1;
    int m_selectedTileIndex = 1;
    int m_wheelRemainder = 0;
    QImage m_offHook;
    QImage m_ringing;
    QImage m_missed;
    QImage m_idle;
};
