#pragma once

#include <QString>

#include <vector>

// The start of every report: a small text resource of our own format that gives the table its first five
// rows (title, spacing, subtitle, spacing, captions) with their heights, and the default cell font.
struct ReportTemplate
{
    std::vector<int> rowHeights; // tenths of a millimetre, rows 1 … 5
    QString fontName;
    double fontPoints = 9;

    static QString defaultPath(); // the built-in resource
    // False when the file is missing or not a template of five rows.
    bool load(const QString& path = defaultPath());
};
