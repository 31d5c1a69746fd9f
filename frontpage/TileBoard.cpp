#include "frontpage/TileBoard.h"

#include "platform/Prompt.h"
#include "platform/Resources.h"
#include "platform/TextNumber.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {
const QString kNoChannelText = QStringLiteral("软件已启动！不能重复打开，谢谢！");
const QString kIdleStatus = QStringLiteral("空闲");
const QString kStatusLabel = QStringLiteral("状态:");
const QString kDirectionLabel = QStringLiteral("信号:");
const QString kModuleLabel = QStringLiteral("通道:");
const QString kTimeLabel = QStringLiteral("时间:");
const QString kStationLabel = QStringLiteral("机号:");
const QString kNumberLabel = QStringLiteral("号码:");
const QColor kBoardColour(0x80, 0xA0, 0x80);

// Keeps the bar's minimum when the content is smaller than the view: Qt would otherwise pull the
// minimum down to the new maximum, and the container's edge would no longer be at 0 at the start.
void setBarMaximum(QScrollBar* bar, int maximum)
{
    bar->setMaximum(std::max(bar->minimum(), maximum));
}
} // namespace

TileBoard::TileBoard(const TileViewWidgets& widgets, const ChannelTable& table,
                     std::function<int()> currentPage, std::function<void()> refreshCallLog, QObject* parent)
    : QObject(parent), m_w(widgets), m_table(table), m_currentPage(std::move(currentPage)),
      m_refreshCallLog(std::move(refreshCallLog))
{
    ensureResources();
    m_offHook = QImage(picturePath(TilePicture::OffHook));
    m_ringing = QImage(picturePath(TilePicture::Ringing));
    m_missed = QImage(picturePath(TilePicture::Missed));
    m_idle = QImage(picturePath(TilePicture::Idle));

    for (QFrame* panel : {m_w.baseBoard, m_w.container}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, kBoardColour);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    // The corner between the two bars looks like the bars' own ground, not like the green board.
    QPalette cornerPalette = m_w.corner->palette();
    cornerPalette.setColor(QPalette::Window, QApplication::palette(m_w.corner).color(QPalette::Window));
    m_w.corner->setPalette(cornerPalette);
    m_w.corner->setAutoFillBackground(true);
    m_w.baseBoard->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_w.container->setFrameStyle(QFrame::NoFrame);
    m_w.baseBoard->setMouseTracking(true);
    m_w.baseBoard->installEventFilter(this);

    // With a minimum of 1 the container's edge is at 0 while a bar is at its start.
    m_w.verticalBar->setMinimum(1);
    m_w.verticalBar->setSingleStep(10);
    m_w.verticalBar->setPageStep(10);
    m_w.horizontalBar->setMinimum(1);
    // The bars and the corner lie over the container, which grows beneath them.
    m_w.verticalBar->raise();
    m_w.horizontalBar->raise();
    m_w.corner->raise();

    connect(m_w.verticalBar, &QScrollBar::valueChanged, this, &TileBoard::scrollTilesVertically);
    connect(m_w.horizontalBar, &QScrollBar::valueChanged, this, &TileBoard::scrollTilesHorizontally);
}

// The board keeps only a guarded reference to a deleted filter, so the window may go first.
TileBoard::~TileBoard() = default;

QString TileBoard::picturePath(TilePicture picture)
{
    switch (picture) {
    case TilePicture::OffHook:
        return QStringLiteral(":/voicedesk/tiles/off-hook.png");
    case TilePicture::Ringing:
        return QStringLiteral(":/voicedesk/tiles/ringing.png");
    case TilePicture::Missed:
        return QStringLiteral(":/voicedesk/tiles/missed.jpg");
    case TilePicture::Idle:
        return QStringLiteral(":/voicedesk/tiles/idle.png");
    case TilePicture::None:
        break;
    }
    return {};
}

QImage TileBoard::image(TilePicture picture) const
{
    switch (picture) {
    case TilePicture::OffHook:
        return m_offHook;
    case TilePicture::Ringing:
        return m_ringing;
    case TilePicture::Missed:
        return m_missed;
    case TilePicture::Idle:
        return m_idle;
    case TilePicture::None:
        break;
    }
    return {};
}

// The first test that holds decides: an idle line whose last call went unanswered shows the missed
// picture, and so does a soft off-hook after one.
TilePicture TileBoard::pictureFor(const QString& lineStatus, const QString& callDirection)
{
    if (lineStatus == QStringLiteral("摘机"))
        return TilePicture::OffHook;
    if (lineStatus == QStringLiteral("来电"))
        return TilePicture::Ringing;
    if (lineStatus == QStringLiteral("去电"))
        return TilePicture::OffHook;
    if (callDirection == QStringLiteral("未接"))
        return TilePicture::Missed;
    if (lineStatus == kIdleStatus)
        return TilePicture::Idle;
    if (lineStatus == QStringLiteral("软摘机"))
        return TilePicture::OffHook;
    return TilePicture::None;
}

QString TileBoard::numberLabel(int index)
{
    return index >= 0 && index < 10 ? QStringLiteral("0") + QString::number(index) : QString::number(index);
}

bool TileBoard::pointInRect(int x, int y, int left, int top, int width, int height)
{
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

bool TileBoard::onFrontPage() const
{
    return m_currentPage && m_currentPage() == FrontPage;
}

StatusTile* TileBoard::tile(int index) const
{
    if (index < 1 || index > m_tiles.size())
        return nullptr;
    return m_tiles.at(index - 1).data();
}

void TileBoard::readGeometryAndWriteCount()
{
    m_geometry.width = TextNumber::toInt(m_w.widthBox->text());
    m_geometry.height = TextNumber::toInt(m_w.heightBox->text());
    m_geometry.gap = TextNumber::toInt(m_w.gapBox->text());
    m_geometry.perRow = TextNumber::toInt(m_w.perRowBox->text());
    m_w.countBox->setText(QString::number(tileCount()));
}

// A tile can be thrown away from inside one of its own mouse handlers (a rebuild that runs while the
// call log refreshes), so it is only hidden now and deleted once control is back in the event loop.
void TileBoard::destroyTile(int index)
{
    QPointer<StatusTile>& entry = m_tiles[index - 1];
    if (!entry)
        return;
    entry->disconnect(this);
    entry->hide();
    entry->deleteLater();
    entry = nullptr;
}

void TileBoard::rebuildStatusTiles(const LineTexts& line)
{
    if (line.channelCount <= 0) {
        Prompt::show(kNoChannelText);
        return;
    }

    const QString countText = m_w.countBox->text();
    if (countText == QStringLiteral("0")) {
        if (tile(1)) {
            for (int i = 1; i <= tileCount() && i <= m_tiles.size(); ++i)
                destroyTile(i);
        }
        return;
    }

    for (int i = 1; i <= m_tiles.size(); ++i)
        destroyTile(i);

    const int n = std::max(0, TextNumber::toInt(countText));
    m_tiles = QList<QPointer<StatusTile>>(n);
    m_hoveredTileIndex = 1;
    m_selectedTileIndex = 1;

    // The geometry boxes are never written, so the row length is the design's 4; a box spoiled to 0
    // would divide by zero, so one tile per row is the least.
    const int perRow = std::max(1, m_geometry.perRow);
    const TilePicture picture = pictureFor(line.lineStatus, line.callDirection);
    const QPalette tilePalette = templatePalette();

    for (int i = 1; i <= n; ++i) {
        auto* unit = new StatusTile(m_w.container);
        unit->setPalette(tilePalette);
        unit->setFont(m_w.templateTile->font());
        unit->setBackground(tilePalette.color(QPalette::Window));
        m_tiles[i - 1] = unit;

        const int column = (i - 1) % perRow;
        const int row = (i - 1) / perRow;
        const int left =
            column == 0 ? m_geometry.gap : m_tiles[i - 2]->x() + m_geometry.width + m_geometry.gap;
        const int top =
            row == 0 ? m_geometry.gap : (m_geometry.gap + m_geometry.height) * row + m_geometry.gap;
        unit->setGeometry(left, top, m_geometry.width, m_geometry.height);
        unit->setTag(QString::number(i));

        const ChannelRow channel = m_table.row(i);
        TileFace face;
        if (picture == TilePicture::Idle) {
            unit->setBackground(idleColour());
            face.statusLine = kStatusLabel + kIdleStatus;
        } else {
            face.statusLine = kStatusLabel + channel.status;
        }
        unit->setPicture(image(picture));
        face.directionLine = kDirectionLabel + channel.direction;
        face.moduleLine = kModuleLabel + channel.module;
        face.timeLine = kTimeLabel + channel.time;
        face.stationLine = kStationLabel + channel.station;
        face.numberLine = kNumberLabel + channel.number;
        face.numberLabel = numberLabel(i);
        unit->setFace(face);

        connect(unit, &StatusTile::mouseMoved, this, [this, unit] { hoverTile(*unit); });
        connect(unit, &StatusTile::leftPressed, this, [this, unit] { selectTile(*unit); });
        connect(unit, &StatusTile::rightPressed, this, [this, unit] {
            if (tileCount() != 0)
                selectTile(*unit);
        });
        unit->show();
    }

    m_w.container->move(0, 0);
    const int g = m_geometry.gap;
    if (n < perRow)
        m_w.container->resize((g + m_geometry.width) * n + g, (g + m_geometry.height) + g);
    else
        m_w.container->resize((g + m_geometry.width) * perRow + g,
                              (g + m_geometry.height) * ((n - 1) / perRow + 1) + g);
}

// The template has the default background of its kind: one it only inherits from the green container
// is not its own.
QPalette TileBoard::templatePalette() const
{
    QPalette palette = m_w.templateTile->palette();
    if (!m_w.templateTile->testAttribute(Qt::WA_SetPalette))
        palette.setColor(QPalette::Window, QApplication::palette(m_w.templateTile).color(QPalette::Window));
    return palette;
}

void TileBoard::layoutTileScrollBars()
{
    QFrame* board = m_w.baseBoard;
    QFrame* container = m_w.container;
    QScrollBar* v = m_w.verticalBar;
    QScrollBar* h = m_w.horizontalBar;
    QFrame* corner = m_w.corner;

    const bool showV = container->height() >= board->height();
    const bool showH = container->width() >= board->width();
    v->setVisible(showV);
    h->setVisible(showH);

    if (showV && showH) {
        h->setGeometry(-1, board->height() - h->height() - 1, board->width() - h->height() + 1, h->height());
        v->setGeometry(board->width() - v->width() - 1, -1, v->width(), board->height() - v->width() + 1);
        corner->setVisible(true);
    } else if (showH) {
        h->setGeometry(-1, board->height() - h->height() - 1, board->width(), h->height());
        corner->setVisible(false);
    } else if (showV) {
        v->setGeometry(board->width() - v->width() - 1, -1, v->width(), board->height());
        corner->setVisible(false);
    } else {
        corner->setVisible(false);
    }
    corner->move(h->width() - 1, v->height() - 1);
}

void TileBoard::paintTile(int index, const QColor& colour)
{
    if (StatusTile* unit = tile(index))
        unit->setBackground(colour); // the tile draws its stored lines again with the new colour
}

void TileBoard::hoverTile(const StatusTile& raiser)
{
    if (tileCount() == 0)
        return;
    paintTile(m_hoveredTileIndex, idleColour());
    m_hoveredTileIndex = TextNumber::toInt(raiser.tag());
    paintTile(m_hoveredTileIndex, hoverColour());
    StatusTile* selected = tile(m_selectedTileIndex);
    if (selected && selected->tileFrameStyle() == StatusTile::SelectedFrame)
        paintTile(m_selectedTileIndex, selectedColour());
    if (selected)
        selected->update();
    if (onFrontPage())
        m_w.baseBoard->setFocus();
}

void TileBoard::clearTileHover()
{
    if (tileCount() == 0)
        return;
    paintTile(m_hoveredTileIndex, idleColour());
    StatusTile* selected = tile(m_selectedTileIndex);
    if (selected && selected->tileFrameStyle() == StatusTile::SelectedFrame)
        paintTile(m_selectedTileIndex, selectedColour());
    if (selected)
        selected->update();
}

void TileBoard::selectTile(const StatusTile& raiser)
{
    if (tileCount() == 0)
        return;
    if (StatusTile* previous = tile(m_selectedTileIndex))
        previous->setTileFrameStyle(StatusTile::Unframed);
    paintTile(m_selectedTileIndex, idleColour());
    m_selectedTileIndex = TextNumber::toInt(raiser.tag());
    // The newly framed tile keeps the colour it has (the hover colour, the mouse being on it).
    if (StatusTile* selected = tile(m_selectedTileIndex)) {
        selected->setTileFrameStyle(StatusTile::SelectedFrame);
        selected->update();
    }
    if (m_refreshCallLog)
        m_refreshCallLog();
}

int TileBoard::verticalMaximum() const
{
    return m_w.container->height() - m_w.baseBoard->height() + m_w.horizontalBar->height() + 3;
}

int TileBoard::horizontalMaximum() const
{
    return m_w.container->width() - m_w.baseBoard->width() + m_w.verticalBar->width() + 3;
}

void TileBoard::scrollTilesVertically()
{
    if (tileCount() == 0 || !onFrontPage())
        return;
    setBarMaximum(m_w.verticalBar, verticalMaximum());
    if (m_w.container->height() > m_w.baseBoard->height())
        m_w.container->move(m_w.container->x(), 1 - m_w.verticalBar->value());
}

void TileBoard::scrollTilesHorizontally()
{
    if (tileCount() == 0 || !onFrontPage())
        return;
    setBarMaximum(m_w.horizontalBar, horizontalMaximum());
    if (m_w.container->width() > m_w.baseBoard->width())
        m_w.container->move(1 - m_w.horizontalBar->value(), m_w.container->y());
}

void TileBoard::scrollTilesByWheel(int distance, const QPoint& globalMouse)
{
    if (tileCount() == 0 || !onFrontPage())
        return;
    QScrollBar* v = m_w.verticalBar;
    setBarMaximum(v, verticalMaximum());

    QFrame* board = m_w.baseBoard;
    const QPoint boardOnScreen = board->mapToGlobal(QPoint(0, 0));
    if (!pointInRect(globalMouse.x(), globalMouse.y(), boardOnScreen.x(), boardOnScreen.y(), board->width(),
                     board->height())) {
        paintTile(m_hoveredTileIndex, idleColour());
        board->setFocus();
        return;
    }
    // A Qt scroll bar never holds a position above its maximum: setValue keeps it within the range,
    // which covers both limits of the wheel.
    v->setValue(v->value() - PixelsPerWheelUnit * distance);
    scrollTilesVertically();
}

bool TileBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_w.baseBoard)
        return QObject::eventFilter(watched, event);

    if (event->type() == QEvent::MouseMove) {
        // A move over the container (between tiles) reaches the board only if the container tracks the
        // mouse; it is not outside the container, so it changes nothing.
        const auto* move = static_cast<QMouseEvent*>(event);
        QWidget* under = m_w.baseBoard->childAt(move->position().toPoint());
        const bool overContainer = under && (under == m_w.container || m_w.container->isAncestorOf(under));
        if (!overContainer)
            clearTileHover();
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // High-resolution wheels send parts of a notch; they add up to whole units.
        m_wheelRemainder += wheel->angleDelta().y();
        const int units = m_wheelRemainder / WheelNotch;
        m_wheelRemainder -= units * WheelNotch;
        scrollTilesByWheel(units, wheel->globalPosition().toPoint());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
