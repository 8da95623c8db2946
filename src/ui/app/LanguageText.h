#pragma once

#include <QString>

class QObject;

#include <filesystem>

namespace morvane {

struct LanguageKey;

class LanguageTexts;

// A declared text of the language in use: the file's text, the empty text for an empty value, the
// key's stand-in ("-") when the file lacks it, the built-in text before a language file has been
// chosen.
QString LanguageText(const LanguageTexts& texts, const LanguageKey& key);
// A message's text (a question, a warning, a prompt), read from the language file each time it is
// shown, as its texts are read for every message.
QString MessageText(const std::filesystem::path& languageFile, const LanguageKey& key);

// Qt's own texts (standard buttons, file and folder dialogs) in the language of the file in use,
// from Qt's translation for the locale it names ([Main] Locale): from a translations folder in
// `appDir`, else from Qt's (Debian: qt6-translations-l10n). The translation lives as long as
// `owner`; without one Qt keeps its English.
void InstallQtTranslations(QObject* owner, const std::filesystem::path& appDir, const LanguageTexts& texts);

} // namespace morvane
