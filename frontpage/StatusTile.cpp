#include "frontpage/StatusTile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

StatusTile::StatusTile(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = palette().color(QPalette::Window);
}

void StatusTile::setBackground(const QColor& colour)
{
    m_background = colour;
    update();
}

void StatusTile::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void StatusTile::setFace(const TileFace& face)
{
    m_face = face;
    update();
}

void StatusTile::setTileFrameStyle(int style)
{
    m_frameStyle = style;
    update();
}

// A fixed pixel size rather than points: the lines are 15 pixels apart and the time line has to fit
// 120 pixels whatever the screen's DPI.
QFont StatusTile::lineFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setBold(false);
    return font;
}

QFont StatusTile::numberLabelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

void StatusTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFont lines = lineFont(font());
    const QFontMetrics metrics(lines);
    const int ascent = metrics.ascent();
    const auto drawAt = [&](QPoint topLeft, const QString& text) {
        if (text.isEmpty())
            return;
        // A long number (or a wide font) is narrowed rather than cut at the tile's edge.
        QFont font = lines;
        const int available = width() - topLeft.x() - 2;
        const int advance = metrics.horizontalAdvance(text);
        if (advance > available && advance > 0)
            font.setStretch(std::max(60, 100 * available / advance));
        painter.setFont(font);
        painter.drawText(topLeft + QPoint(0, ascent), text);
    };
    drawAt(statusPoint(), m_face.statusLine);
    drawAt(directionPoint(), m_face.directionLine);
    drawAt(modulePoint(), m_face.moduleLine);
    drawAt(timePoint(), m_face.timeLine);
    drawAt(stationPoint(), m_face.stationLine);
    drawAt(numberPoint(), m_face.numberLine);

    // The number sits over the picture's corner: a light halo keeps it legible on any picture.
    if (!m_face.numberLabel.isEmpty()) {
        const QFont labelFont = numberLabelFont(font());
        const QFontMetrics metrics(labelFont);
        const QPoint origin = numberLabelPoint() + QPoint(0, metrics.ascent());
        QPainterPath path;
        path.addText(origin, labelFont, m_face.numberLabel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(path,
                           QPen(QColor(255, 255, 255, 200), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, palette().color(QPalette::WindowText));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // The selection frame: a dark raised double edge, unlike the sunken panel of the base board.
    if (m_frameStyle == SelectedFrame) {
        const QRect outer = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QColor(0x2E, 0x4D, 0x2E));
        painter.drawRect(outer);
        painter.setPen(QColor(0xF4, 0xFA, 0xF4));
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
        painter.setPen(QColor(0x2E, 0x4D, 0x2E));
        painter.drawRect(outer.adjusted(2, 2, -2, -2));
    }
}

void StatusTile::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved();
}

void StatusTile::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
    else if (event->button() == Qt::RightButton)
        emit rightPressed();
}
