#include "ui/app/LanguageText.h"

#include "core/i18n/Languages.h"

namespace morvane {

QString LanguageText(const std::filesystem::path& languageFile, const LanguageKey& key) {
    return QString::fromStdString(ReadLanguageText(languageFile, key));
}

} // namespace morvane
