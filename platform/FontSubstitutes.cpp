#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace FontSubstitutes {

namespace {

// Installed with the desk (Debian's fonts-wqy-microhei); it holds both Chinese and Latin letters.
const QString kSubstitute = QStringLiteral("WenQuanYi Micro Hei");

} // namespace

void install()
{
    for (const QString& named : {QStringLiteral("宋体"), QStringLiteral("黑体")}) {
        if (!QFontDatabase::hasFamily(named) && !QFont::substitutes(named).contains(kSubstitute))
            QFont::insertSubstitution(named, kSubstitute);
    }
}

} // namespace FontSubstitutes
