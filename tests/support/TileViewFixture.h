/*
 * Builds a tree of plain Qt widgets under one group box, hands their pointers to a TileBoard and
 * lets a test drive that board together with a ChannelTable. Both ask for the page through a
 * lambda that reads `page`, so a test changes the page by assigning the field. A test calls
 * start() with the texts from line() to fill the table and then the board.
 */
#pragma once

#include "frontpage/ChannelTable.h"
#include "frontpage/TileBoard.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>

#include <memory>

// The front page's tile view built standalone at the main window's design positions and sizes, with
// the channel table and the tile board wired to a page number and a call-log refresh counter.
struct TileViewFixture
{
    TileViewFixture()
    {
        group.setGeometry(219, 24, 579, 249);
        baseBoard = new QFrame(&group);
        baseBoard->setGeometry(3, 8, 573, 238);
        // Positions count from the parent: (1, 1) inside the base board, itself at (3, 8), puts
        // the container at (4, 9) in the group.
        container = new QFrame(baseBoard);
        container->setGeometry(1, 1, 158, 78);
        templateTile = new QFrame(container);
        templateTile->setGeometry(0, 0, 141, 61);
        templateTile->hide();
        verticalBar = new QScrollBar(Qt::Vertical, baseBoard);
        verticalBar->setGeometry(296, 0, 18, 159);
        verticalBar->setRange(1, 10);
        horizontalBar = new QScrollBar(Qt::Horizontal, baseBoard);
        horizontalBar->setGeometry(0, 160, 295, 18);
        corner = new QFrame(baseBoard);
        corner->setGeometry(295, 159, 18, 18);
        // The casts give the braced list one element type; without them its type could not be
        // deduced from a mix of QScrollBar and QFrame pointers.
        for (QWidget* hidden : {static_cast<QWidget*>(verticalBar), static_cast<QWidget*>(horizontalBar),
                                static_cast<QWidget*>(corner)})
            hidden->hide();
        // Makes a hidden edit owned by the group; the numbers are handed over as text in these
        // boxes.
        const auto box = [this](const QString& text) {
            auto* edit = new QLineEdit(text, &group);
            edit->hide();
            return edit;
        };
        widthBox = box(QStringLiteral("120"));
        heightBox = box(QStringLiteral("110"));
        gapBox = box(QStringLiteral("12"));
        perRowBox = box(QStringLiteral("4"));
        countBox = box(QStringLiteral("0"));

        TileViewWidgets widgets;
        widgets.baseBoard = baseBoard;
        widgets.container = container;
        widgets.verticalBar = verticalBar;
        widgets.horizontalBar = horizontalBar;
        widgets.corner = corner;
        widgets.templateTile = templateTile;
        widgets.widthBox = widthBox;
        widgets.heightBox = heightBox;
        widgets.gapBox = gapBox;
        widgets.perRowBox = perRowBox;
        widgets.countBox = countBox;
        // The lambdas hold `this`, so the fixture has to stay at its address while the board
        // lives.
        board = std::make_unique<TileBoard>(
            widgets, table, [this] { return page; }, [this] { ++callLogRefreshes; });
    }

    // What start-up does on the front page once the box is open.
    void start(const LineTexts& line)
    {
        // The table is rebuilt before the board, and the geometry boxes are read before tiles are
        // built and the scroll bars laid out.
        table.rebuild(line);
        board->readGeometryAndWriteCount();
        board->rebuildStatusTiles(line);
        board->layoutTileScrollBars();
    }

    static LineTexts line(int channels, const QString& status = QStringLiteral("空闲"),
                          const QString& direction = {})
    {
        LineTexts texts;
        texts.lineStatus = status;
        texts.callDirection = direction;
        texts.usbModuleText = QStringLiteral("1号");
        texts.tileTimeText = QStringLiteral("11-20 09:05:07");
        texts.tileNumberText = QStringLiteral("13800138000");
        texts.channelCount = channels;
        return texts;
    }

    int page = 0;
    int callLogRefreshes = 0;
    // Owns the widgets below through Qt's parent chain; the raw pointers must not be deleted by
    // hand.
    QGroupBox group; // 分组框8
    QFrame* baseBoard = nullptr;
    QFrame* container = nullptr;
    QFrame* templateTile = nullptr;
    QScrollBar* verticalBar = nullptr;
    QScrollBar* horizontalBar = nullptr;
    QFrame* corner = nullptr;
    QLineEdit* widthBox = nullptr;
    QLineEdit* heightBox = nullptr;
    QLineEdit* gapBox = nullptr;
    QLineEdit* perRowBox = nullptr;
    QLineEdit* countBox = nullptr;
    ChannelTable table{[this] { return page; }};
    // Declared last, so it is destroyed first, while the table and the widgets it was given still
    // exist.
    std::unique_ptr<TileBoard> board;
};
