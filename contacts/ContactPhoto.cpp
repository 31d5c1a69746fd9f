/*
 * Reads, checks, scales and names contact photos without keeping any state. A file's bytes are
 * decoded only to prove that they form a picture; the untouched bytes are what is returned.
 */
#include "contacts/ContactPhoto.h"

#include <QFile>
#include <QImage>

namespace ContactPhoto {

Loaded readFile(const QString& path)
{
    Loaded loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.problem = QStringLiteral("无法打开照片文件！");
        return loaded;
    }
    if (file.size() > MaxBytes) {
        loaded.problem = QStringLiteral("照片文件不能大于10MB！");
        return loaded;
    }
    // Reading one byte past the limit also catches a file that grew after the size check: 10485760
    // bytes pass, 10485761 are refused.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes) {
        loaded.problem = QStringLiteral("照片文件不能大于10MB！");
        return loaded;
    }
    if (QImage::fromData(bytes).isNull()) {
        loaded.problem = QStringLiteral("该文件不是可以显示的照片！请选择jpg或bmp图片。");
        return loaded;
    }
    loaded.bytes = bytes;
    return loaded;
}

QPixmap pixmap(const QByteArray& bytes, const QSize& box)
{
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return {};
    // Small pictures are enlarged too. An 800 by 600 photo in a 200 by 200 box becomes 200 by 150.
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString proposedFileName(const QString& unit, const QString& name)
{
    QString proposed = unit + name;
    for (QChar& c : proposed) {
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    }
    return proposed + QStringLiteral(".jpg");
}

} // namespace ContactPhoto
