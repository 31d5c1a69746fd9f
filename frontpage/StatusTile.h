#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QString>

// The seven texts drawn on a tile, kept so the tile can be drawn again after a colour change.
struct TileFace
{
    QString statusLine;
    QString directionLine;
    QString moduleLine;
    QString timeLine;
    QString stationLine;
    QString numberLine;
    QString numberLabel; // "01", "02", …
};

// One channel status tile: background colour, the state picture at the top-left at its own size, the
// tile number and six lines of text, and the selection frame. It draws only what it holds; the board
// decides what it holds and learns of the mouse through the three signals.
class StatusTile : public QFrame
{
    Q_OBJECT

public:
    static constexpr int Unframed = 0;
    static constexpr int SelectedFrame = 4;

    explicit StatusTile(QWidget* parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    QColor background() const { return m_background; }
    void setBackground(const QColor& colour);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    const TileFace& face() const { return m_face; }
    void setFace(const TileFace& face);

    int tileFrameStyle() const { return m_frameStyle; }
    void setTileFrameStyle(int style);

    // Where each text's top-left corner sits on the tile.
    static QPoint statusPoint() { return {53, 3}; }
    static QPoint directionPoint() { return {53, 18}; }
    static QPoint modulePoint() { return {53, 33}; }
    static QPoint timePoint() { return {3, 48}; }
    static QPoint stationPoint() { return {3, 68}; }
    static QPoint numberPoint() { return {3, 83}; }
    static QPoint numberLabelPoint() { return {2, 2}; }

    static QFont lineFont(const QFont& base);
    static QFont numberLabelFont(const QFont& base);

signals:
    void mouseMoved();
    void leftPressed();
    void rightPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_tag;
    QColor m_background;
    QImage m_picture;
    TileFace m_face;
    int m_frameStyle = Unframed;
};
