#include "core/splash/TranslationCredit.h"

#include "core/settings/IniFile.h"

namespace morvane {

namespace {

// A language file describes itself in its [Main] section; a missing text reads "-".
constexpr const char* kLanguageMainSection = "Main";
constexpr const char* kMissingText = "-";

} // namespace

TranslationCredit DecideTranslationCredit(const std::string& translation, const std::string& author) {
    return {author != kTextsMaker, translation + " " + author};
}

TranslationCredit ReadTranslationCredit(const std::filesystem::path& languageFile) {
    if (languageFile.empty())
        return {};
    return DecideTranslationCredit(IniReadString(languageFile, kLanguageMainSection, "Translation", kMissingText),
                                   IniReadString(languageFile, kLanguageMainSection, "Author", kMissingText));
}

} // namespace morvane
