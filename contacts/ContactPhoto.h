#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

// A contact's photo is kept as the bytes of the file it was loaded from; it is shown scaled into the
// picture box. Only files Qt can show as a picture, and no larger than MaxBytes, are taken.
namespace ContactPhoto {

constexpr qint64 MaxBytes = 10 * 1024 * 1024;

struct Loaded
{
    QByteArray bytes;
    QString problem; // the operator's message when the file was refused; empty when it was taken
};
Loaded readFile(const QString& path);

// The picture scaled to fit `box`, its proportions kept; a null pixmap for no or unreadable bytes.
QPixmap pixmap(const QByteArray& bytes, const QSize& box);

// The name proposed for 照片另存为: unit, name and ".jpg", with no separator that would lead elsewhere.
QString proposedFileName(const QString& unit, const QString& name);

} // namespace ContactPhoto
