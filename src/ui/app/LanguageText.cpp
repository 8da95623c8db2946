#include "ui/app/LanguageText.h"

#include "core/settings/IniFile.h"

namespace morvane {

QString LanguageText(const std::filesystem::path& languageFile, const char* section, const char* key,
                     const QString& builtIn) {
    if (languageFile.empty())
        return builtIn;
    return QString::fromStdString(IniReadString(languageFile, section, key, "-"));
}

} // namespace morvane
