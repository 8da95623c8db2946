#include "core/splash/TranslationCredit.h"

#include "core/MessageKeys.h"
#include "core/i18n/Languages.h"

namespace morvane {

TranslationCredit DecideTranslationCredit(const std::string& translation, const std::string& author) {
    return {author != kTextsMaker, translation + " " + author};
}

TranslationCredit ReadTranslationCredit(const std::filesystem::path& languageFile) {
    if (languageFile.empty())
        return {};
    // A language file describes itself in its [Main] section; a missing text reads "-".
    const LanguageTexts texts(languageFile);
    return DecideTranslationCredit(texts.Text(language::kTranslation), texts.Text(language::kAuthor));
}

} // namespace morvane
