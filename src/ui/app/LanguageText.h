#pragma once

#include <QString>

#include <filesystem>

namespace morvane {

struct LanguageKey;

// A declared text of the language file in use: the file's text, the empty text for an empty
// value, the key's stand-in ("-") when the file lacks it, the built-in text before a language
// file has been chosen.
QString LanguageText(const std::filesystem::path& languageFile, const LanguageKey& key);

} // namespace morvane
