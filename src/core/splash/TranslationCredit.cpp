#include "core/splash/TranslationCredit.h"

#include "core/i18n/LanguageKeys.h"
#include "core/i18n/Languages.h"

namespace morvane {

TranslationCredit DecideTranslationCredit(const std::string& translation, const std::string& author) {
    return {author != kTextsMaker, translation + " " + author};
}

TranslationCredit ReadTranslationCredit(const std::filesystem::path& languageFile) {
    if (languageFile.empty())
        return {};
    // A language file describes itself in its [Main] section; a missing text reads "-".
    return DecideTranslationCredit(ReadLanguageText(languageFile, language::kTranslation),
                                   ReadLanguageText(languageFile, language::kAuthor));
}

} // namespace morvane
