#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// The maker of Morvane's own texts: a language file by anyone else earns a credit line.
inline constexpr std::string_view kTextsMaker = "Brelstad";

// The About window's translation credit: shown exactly when the author is not the maker; its text
// is the language file's [Main] Translation, a blank and [Main] Author ("-" for each when missing).
struct TranslationCredit {
    bool shown = false;
    std::string text;

    bool operator==(const TranslationCredit&) const = default;
};

TranslationCredit DecideTranslationCredit(const std::string& translation, const std::string& author);

// Reads the two texts from the language file in use. Before a language file is chosen the
// windows carry the maker's built-in texts, so there is nothing to credit.
TranslationCredit ReadTranslationCredit(const std::filesystem::path& languageFile);

} // namespace morvane
