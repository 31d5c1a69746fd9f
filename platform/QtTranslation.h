#pragma once

class QCoreApplication;

// Qt's own dialogs and standard buttons (确定, 是, 否, 保存, 取消, the file dialog) speak Chinese like the
// rest of the desk, whatever the locale it was started in: Qt's Chinese catalogue (Debian's
// qt6-translations-l10n) is installed on the application. False where the catalogue is missing; Qt
// then keeps its English texts.
namespace QtTranslation {

bool installChinese(QCoreApplication& application);

} // namespace QtTranslation
