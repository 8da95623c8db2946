#pragma once

#include <QString>

#include <filesystem>

namespace morvane {

// A text of the language file in use; "-" when the file lacks the key. Before a language file
// has been chosen the window keeps its built-in text.
QString LanguageText(const std::filesystem::path& languageFile, const char* section, const char* key,
                     const QString& builtIn);

} // namespace morvane
