#pragma once

#include <QByteArray>
#include <QHash>

#include "output/SpreadsheetText.h"

#include <vector>

class Grid;

// The styles of one workbook export: every cell's look (alignment, borders from the grid's lines, font,
// fill, number format) as a block of style lines; cells with equal blocks share one style id. Plain cells
// get s22, s23, … and the origins of merged ranges m60444964, m60444974, …, each in the order first needed.
class SpreadsheetStyles
{
public:
    struct Entry
    {
        QByteArray id;
        QByteArray body; // the lines inside <Style>, each ending in CR LF
    };

    explicit SpreadsheetStyles(const Grid& grid);

    QByteArray registerCellStyle(int row, int column);
    QByteArray registerMergedCellStyle(int row, int column);
    // The same, for a cell whose text's number shape the caller has found already.
    QByteArray registerStyle(int row, int column, bool mergedOrigin,
                             const SpreadsheetText::NumberShape& shape);

    // Plain-cell styles from s22 on (Default and s21 are the writer's).
    const std::vector<Entry>& cellStyles() const { return m_cellStyles; }
    const std::vector<Entry>& mergedStyles() const { return m_mergedStyles; }

    // Border sides, in the order they are written.
    enum Side : unsigned
    {
        Bottom = 1,
        Left = 2,
        Right = 4,
        Top = 8
    };
    // The grid-line type's sides as its own element (no lines: the single <Borders/> line).
    QByteArray bordersXml(int lineType) const;

private:
    // The sides a cell's borders get: its own rule's, or 0 for the grid-line type's.
    unsigned bordersKey(int row, int column, bool fixed, bool mergedOrigin) const;
    QByteArray bodyOf(int row, int column, bool fixed, bool mergedOrigin, unsigned borders,
                      const SpreadsheetText::NumberShape& shape, bool currency) const;
    QByteArray alignmentXml(int row, int column) const;
    QByteArray sidesXml(unsigned sides) const;
    QByteArray fontXml(int row, int column) const;
    static QByteArray numberFormatXml(const SpreadsheetText::NumberShape& shape, bool currency);
    static QByteArray registerIn(std::vector<Entry>& entries, QHash<QByteArray, qsizetype>& index,
                                 QByteArray body, QByteArray id);

    const Grid& m_grid;
    std::vector<Entry> m_cellStyles;
    std::vector<Entry> m_mergedStyles;
    QHash<QByteArray, qsizetype> m_cellIndex;
    QHash<QByteArray, qsizetype> m_mergedIndex;
    // Cells of one look, area, border rule and number shape have one body: their id is remembered, so
    // a large grid builds few bodies.
    QHash<quint64, QByteArray> m_known;
    quint64 m_lastKey = 0;
    QByteArray m_lastId;
};
