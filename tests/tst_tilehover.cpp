/*
 * Drives a board of status tiles with mouse, wheel and scroll-bar input and compares tile colours,
 * frames, the two remembered tile indices and the container's position. Each test body builds its
 * own TileViewFixture, so no hover, selection or scroll state passes from one to the next. start()
 * puts the tiles up from a line text; tests that send mouse events then show the group and wait
 * until it is exposed, while others call the board's handlers or the bars directly. Clicks raise
 * the fixture's refresh counter, hovering does not.
 */
#include "PromptRecorder.h"
#include "TileViewFixture.h"

#include <QApplication>
#include <QtTest>

using Deltas = QList<int>;

namespace {
LineTexts duringACall(int channels)
{
    return TileViewFixture::line(channels, QStringLiteral("来电"), QStringLiteral("呼入"));
}

QPoint centreOf(const QWidget* widget)
{
    return widget->rect().center();
}

// Sends the event to the board itself, whatever globalPos is, so a position outside the board
// still reaches it. sendEvent() returns after the event was handled, which lets the caller compare
// results at once.
void turnWheel(QWidget* board, QPoint globalPos, int angle)
{
    QWheelEvent wheel(board->mapFromGlobal(QPointF(globalPos)), QPointF(globalPos), QPoint(),
                      QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(board, &wheel);
}
} // namespace

class TestTileHover : public QObject
{
    Q_OBJECT

private slots:
    void oneTileHoverClickAndLeave();
    void hoverMovesFromTileToTile();
    void eitherButtonSelects_data();
    void eitherButtonSelects();
    void movesBetweenTilesChangeNothing();
    void rebuildDropsHoverAndSelection();
    void handlersIdleWithoutTiles();
    void scrollBars_data();
    void scrollBars();
    void wheel_data();
    void wheel();
};

// selectedTileIndex() reads 1 even before a click, so the first click on tile 1 ends like a click
// on the tile already selected: framed, and back at the idle colour although the mouse is over it.
// The selected colour appears with the next move.
void TestTileHover::oneTileHoverClickAndLeave()
{
    TileViewFixture f;
    f.start(duringACall(1));
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    StatusTile* tile = f.board->tile(1);

    QTest::mouseMove(tile, centreOf(tile));
    QCOMPARE(tile->background(), TileBoard::hoverColour());

    QTest::mouseMove(f.baseBoard, QPoint(560, 200)); // the board, outside the container
    QCOMPARE(tile->background(), TileBoard::idleColour());

    QTest::mouseMove(tile, centreOf(tile));
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, centreOf(tile));
    QCOMPARE(tile->tileFrameStyle(), StatusTile::SelectedFrame);
    QCOMPARE(tile->background(), TileBoard::idleColour());
    QCOMPARE(f.callLogRefreshes, 1);

    // The pointer already rests at the centre after the click, so another point is needed to make
    // a real move.
    QTest::mouseMove(tile, centreOf(tile) + QPoint(3, 3));
    QCOMPARE(tile->background(), TileBoard::selectedColour());
    QTest::mouseMove(tile, centreOf(tile));
    QCOMPARE(tile->background(), TileBoard::selectedColour());
    QCOMPARE(tile->tileFrameStyle(), StatusTile::SelectedFrame);
}

// The pointer goes straight from one tile to the other, with no stop on the board that could clear
// the first. Hovering the second must therefore reset the first by itself.
void TestTileHover::hoverMovesFromTileToTile()
{
    TileViewFixture f;
    f.start(duringACall(2));
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    StatusTile* first = f.board->tile(1);
    StatusTile* second = f.board->tile(2);

    QTest::mouseMove(first, centreOf(first));
    QTest::mouseMove(second, centreOf(second));
    QCOMPARE(first->background(), TileBoard::idleColour());
    QCOMPARE(second->background(), TileBoard::hoverColour());
    QCOMPARE(f.board->hoveredTileIndex(), 2);
    QCOMPARE(f.callLogRefreshes, 0);
}

void TestTileHover::eitherButtonSelects_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button") << Qt::LeftButton;
    QTest::newRow("right button") << Qt::RightButton;
}

void TestTileHover::eitherButtonSelects()
{
    QFETCH(Qt::MouseButton, button);

    TileViewFixture f;
    f.start(duringACall(2));
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    StatusTile* first = f.board->tile(1);
    StatusTile* second = f.board->tile(2);

    QTest::mouseMove(first, centreOf(first));
    QTest::mouseClick(first, button, Qt::NoModifier, centreOf(first));
    QTest::mouseMove(second, centreOf(second));
    QTest::mouseClick(second, button, Qt::NoModifier, centreOf(second));

    // Clicking tile 2 takes the frame off tile 1. Tile 2 was not the selected one before, so this
    // click leaves its hover colour in place.
    QCOMPARE(first->tileFrameStyle(), StatusTile::Unframed);
    QCOMPARE(first->background(), TileBoard::idleColour());
    QCOMPARE(second->tileFrameStyle(), StatusTile::SelectedFrame);
    QCOMPARE(second->background(), TileBoard::hoverColour()); // until the mouse moves
    QCOMPARE(f.board->selectedTileIndex(), 2);
    QCOMPARE(f.callLogRefreshes, 2);

    QTest::mouseMove(second, centreOf(second) + QPoint(2, 2));
    QCOMPARE(second->background(), TileBoard::selectedColour());

    // Clicking the selected tile again: rest colour, framed again, the call log refreshed again.
    QTest::mouseClick(second, button, Qt::NoModifier, centreOf(second));
    QCOMPARE(second->tileFrameStyle(), StatusTile::SelectedFrame);
    QCOMPARE(second->background(), TileBoard::idleColour());
    QCOMPARE(f.callLogRefreshes, 3);
}

// The gap belongs to the container, and a move there leaves the hovered tile as it is; a move that
// lands on the base board clears it.
void TestTileHover::movesBetweenTilesChangeNothing()
{
    TileViewFixture f;
    f.start(duringACall(2));
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    StatusTile* first = f.board->tile(1);

    QTest::mouseMove(first, centreOf(first));
    QTest::mouseMove(f.container, QPoint(138, 60)); // the gap between tiles 1 and 2
    QCOMPARE(first->background(), TileBoard::hoverColour());
    QTest::mouseMove(f.baseBoard, QPoint(300, 200)); // below the container
    QCOMPARE(first->background(), TileBoard::idleColour());
}

void TestTileHover::rebuildDropsHoverAndSelection()
{
    TileViewFixture f;
    f.start(duringACall(10));
    f.board->hoverTile(*f.board->tile(3));
    f.board->selectTile(*f.board->tile(3));
    // A first scroll is needed to widen the range. The bar starts with a maximum of 10, so going
    // straight to 50 would be cut to 10 and leave the container at 1 - 10 = -9 instead of 1 - 50 =
    // -49.
    f.verticalBar->setValue(2);
    f.verticalBar->setValue(50);
    QCOMPARE(f.container->y(), -49);

    f.board->rebuildStatusTiles(duringACall(10));

    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(f.board->tile(i)->tileFrameStyle(), StatusTile::Unframed);
        QVERIFY(f.board->tile(i)->background() != TileBoard::hoverColour());
    }
    // A board also reports index 1 when nothing was hovered or selected, so these two checks
    // cannot tell that from tile 1 being chosen; the frame and colour checks in the loop do.
    QCOMPARE(f.board->hoveredTileIndex(), 1);
    QCOMPARE(f.board->selectedTileIndex(), 1);
    QCOMPARE(f.container->pos(), QPoint(0, 0));
}

void TestTileHover::handlersIdleWithoutTiles()
{
    // Tiles are up, but the table was rebuilt from a box with no channel: tileCount() is 0.
    TileViewFixture f;
    f.start(duringACall(2));
    // Rebuilding the table alone leaves the board's old tiles in place, so tile(1) still exists to
    // take events.
    f.table.rebuild(duringACall(0));
    QCOMPARE(f.board->tileCount(), 0);
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    StatusTile* tile = f.board->tile(1);
    const QColor before = tile->background();

    QTest::mouseMove(tile, centreOf(tile));
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, centreOf(tile));
    QTest::mouseClick(tile, Qt::RightButton, Qt::NoModifier, centreOf(tile));
    QTest::mouseMove(f.baseBoard, QPoint(560, 200));
    turnWheel(f.baseBoard, f.baseBoard->mapToGlobal(QPoint(100, 100)), 120);
    // Both bars move, yet the scroll handling must stop before it sets a range: the maximum stays
    // at 10 and the container at the origin.
    f.verticalBar->setValue(5);
    f.horizontalBar->setValue(5);

    QCOMPARE(tile->background(), before);
    QCOMPARE(tile->tileFrameStyle(), StatusTile::Unframed);
    QCOMPARE(f.board->hoveredTileIndex(), 1);
    QCOMPARE(f.board->selectedTileIndex(), 1);
    QCOMPARE(f.callLogRefreshes, 0);
    QCOMPARE(f.verticalBar->maximum(), 10);
    QCOMPARE(f.container->pos(), QPoint(0, 0));

    // No tiles ever built.
    PromptRecorder prompts;
    TileViewFixture empty;
    empty.start(TileViewFixture::line(0));
    StatusTile stranger;
    stranger.setTag(QStringLiteral("3"));
    empty.board->hoverTile(stranger);
    empty.board->selectTile(stranger);
    empty.board->clearTileHover();
    empty.board->scrollTilesByWheel(1, empty.baseBoard->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(empty.callLogRefreshes, 0);
    QCOMPARE(empty.board->hoveredTileIndex(), 1);
    QCOMPARE(empty.board->selectedTileIndex(), 1);
}

void TestTileHover::scrollBars_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("perRow");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QPoint>("container");

    // Bars start at 1, so the container's offset is 1 - value along the bar's axis: value 50 gives
    // -49 and value 1 gives 0.
    QTest::newRow("vertical") << 10 << "4" << 0 << true << 50 << 161 << QPoint(0, -49);
    QTest::newRow("vertical at its start") << 10 << "4" << 0 << true << 1 << 161 << QPoint(0, 0);
    QTest::newRow("horizontal") << 10 << "5" << 0 << false << 50 << 120 << QPoint(-49, 0);
    // When the container fits, the maximum is 1, so a value of 5 is cut to 1 and the container
    // stays at the origin.
    QTest::newRow("container shorter than the board") << 4 << "4" << 0 << true << 5 << 1 << QPoint(0, 0);
    QTest::newRow("container narrower than the board") << 4 << "4" << 0 << false << 5 << 1 << QPoint(0, 0);
    QTest::newRow("another page") << 10 << "4" << 2 << true << 5 << 10 << QPoint(0, 0);
}

void TestTileHover::scrollBars()
{
    QFETCH(int, channels);
    QFETCH(QString, perRow);
    QFETCH(int, page);
    QFETCH(bool, vertical);
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(QPoint, container);

    TileViewFixture f;
    f.perRowBox->setText(perRow);
    f.start(duringACall(channels));
    f.page = page;
    QScrollBar* bar = vertical ? f.verticalBar : f.horizontalBar;
    if (!vertical)
        bar->setRange(1, 10);
    bar->setValue(2); // the first scroll event sets the bar's range
    bar->setValue(value);

    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(f.container->pos(), container);
}

void TestTileHover::wheel_data()
{
    QTest::addColumn<Deltas>("angles"); // eighths of a degree, positive away from the user
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("overTheBoard");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("hoverKept");

    // One notch of 120 moves the bar by 10, down in value when turned away from the user: 30
    // becomes 20, and 240 takes it to 10.
    QTest::newRow("one notch away from the user") << Deltas{120} << 30 << true << 0 << 20 << true;
    QTest::newRow("one notch towards the user") << Deltas{-120} << 30 << true << 0 << 40 << true;
    QTest::newRow("towards the user at the maximum") << Deltas{-120} << 161 << true << 0 << 161 << true;
    // 155 + 10 would be 165, past the maximum, so the bar stops at 161.
    QTest::newRow("towards the user near the maximum") << Deltas{-120} << 155 << true << 0 << 161 << true;
    QTest::newRow("away from the user at the start") << Deltas{120} << 1 << true << 0 << 1 << true;
    QTest::newRow("two notches") << Deltas{240} << 30 << true << 0 << 10 << true;
    // Two events of 60 make one step only if the first is remembered until the second arrives.
    QTest::newRow("half notches add up") << Deltas{60, 60} << 30 << true << 0 << 20 << true;
    QTest::newRow("outside the board") << Deltas{120} << 30 << false << 0 << 30 << false;
    QTest::newRow("another page") << Deltas{120} << 30 << true << 2 << 30 << true;
}

void TestTileHover::wheel()
{
    QFETCH(Deltas, angles);
    QFETCH(int, start);
    QFETCH(bool, overTheBoard);
    QFETCH(int, page);
    QFETCH(int, position);
    QFETCH(bool, hoverKept);

    TileViewFixture f;
    f.start(duringACall(10));
    f.group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.group));
    f.verticalBar->setValue(2);
    f.verticalBar->setValue(start);
    QCOMPARE(f.container->y(), 1 - start);
    StatusTile* tile = f.board->tile(1);
    f.board->hoverTile(*tile);
    f.page = page;

    // x = -20 lies left of the board. The event is still sent to the board, so the position it
    // carries decides whether the bar moves.
    const QPoint mouse = f.baseBoard->mapToGlobal(overTheBoard ? QPoint(200, 100) : QPoint(-20, 100));
    for (int angle : angles)
        turnWheel(f.baseBoard, mouse, angle);

    QCOMPARE(f.verticalBar->value(), position);
    QCOMPARE(f.container->y(), 1 - position);
    QCOMPARE(tile->background(), hoverKept ? TileBoard::hoverColour() : TileBoard::idleColour());
}

QTEST_MAIN(TestTileHover)
#include "tst_tilehover.moc"
