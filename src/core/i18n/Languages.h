#pragma once

#include "core/TextUtil.h" // SortedByFolding, the order used when none is given
#include "core/settings/IniText.h"

#include "core/i18n/LanguageKeys.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The language files: which ones there are, which one is in use, and the texts read from it.

// One entry of the language folder.
struct LanguageEntry {
    std::string displayName;        // its [Main] Language, "unknown" when it has none
    std::filesystem::path fileName; // its name inside the folder

    bool operator==(const LanguageEntry&) const = default;
};

inline constexpr std::size_t kMaxLanguages = 256;
// A language file is a few dozen kilobytes; anything past this is a stray file, never read whole.
inline constexpr std::uintmax_t kMaxLanguageFileBytes = 4u << 20;
// Listing reads this much of each file, enough for its [Main] section at the top.
inline constexpr std::size_t kLanguageHeadBytes = 64u << 10;
// Used when no file carries the stored name, whether or not it exists.
inline constexpr std::string_view kFallbackLanguageFile = "russian.ini";
inline constexpr std::string_view kFallbackLanguageName = "Русский";

// Puts file names (UTF-8) into the order the list is to have.
using NameOrder = std::function<std::vector<std::string>(std::vector<std::string>)>;

// The language folder: beside the executable's data, else in the installed share/morvane.
std::filesystem::path FindLanguageFolder(const std::filesystem::path& appDir);

// Every entry of `folder` but "." and "..": files of any kind and subfolders alike, each read for
// its display name (a subfolder or a file that is no language file reads as "unknown"). Only the
// first kLanguageHeadBytes of a file are read for it, so a stray large file costs nothing. The
// platform lists a folder in no fixed order, so the names are sorted by `order` (SortedByFolding
// when empty) and the first kMaxLanguages kept. A missing or unreadable folder lists nothing.
std::vector<LanguageEntry> DiscoverLanguages(const std::filesystem::path& folder, const NameOrder& order = {});

// The choice among the entries for the stored [Main] Language.
struct ChosenLanguage {
    std::filesystem::path fileName;
    // No entry carries the stored name exactly: fileName is kFallbackLanguageFile and
    // kFallbackLanguageName is to be stored.
    bool fallback = false;
};

// The first entry whose display name equals `storedName` exactly, letter case included.
ChosenLanguage ChooseLanguage(const std::vector<LanguageEntry>& languages, const std::string& storedName);

// What start-up decides: the list the settings dialog offers and the file every window reads.
// `languages` in the order given (SortedByFolding when empty), the first kMaxLanguages kept.
std::vector<LanguageEntry> SortedLanguages(std::vector<LanguageEntry> languages, const NameOrder& order = {});

struct LanguageChoice {
    // Every language of the folder, in no fixed order: SortedLanguages gives the order a list
    // shows. The order of the choice is used only where it decides.
    std::vector<LanguageEntry> languages;
    std::filesystem::path languageFile; // full path
    bool fallback = false;              // kFallbackLanguageName is to be stored
};

// Discovery in the language folder of `appDir` and the choice for [Main] Language of `iniPath`.
// Writes nothing.
LanguageChoice DecideLanguage(const std::filesystem::path& appDir, const std::filesystem::path& iniPath,
                              const NameOrder& order = {});
// Stores kFallbackLanguageName as [Main] Language when the choice fell back; throws MorvaneError
// when the settings file refuses the write.
void StoreLanguageFallback(const std::filesystem::path& iniPath, const LanguageChoice& choice);
// Both in one step, for a caller that need not keep the choice when the write fails.
LanguageChoice LoadLanguageChoice(const std::filesystem::path& appDir, const std::filesystem::path& iniPath,
                                  const NameOrder& order = {});

// The display names in list order, for the settings dialog's drop-down.
std::vector<std::string> LanguageDisplayNames(const std::vector<LanguageEntry>& languages);
// The entry the settings dialog preselects: the first whose name equals `storedName` without
// regard to letter case; nothing when none does.
std::optional<std::size_t> PreselectedLanguage(const std::vector<LanguageEntry>& languages,
                                               const std::string& storedName);

// The text of `key` in the language file in use, as the file holds it (blanks around it and one
// pair of quotes removed; an empty value gives the empty text), or key.missing ("-") when the
// file, its section or the key is missing. Before a language file is chosen (an empty path) the
// window keeps its built-in text.
std::string ReadLanguageText(const std::filesystem::path& languageFile, const LanguageKey& key);

// The display name of a language file, [Main] Language, read from its first kLanguageHeadBytes;
// "unknown" when it has none or is no regular file.
std::string ReadLanguageName(const std::filesystem::path& languageFile);
// Whether the texts in use are Russian: the built-in texts (no language file yet), or a file
// naming itself Русский or Russian, or named russian.ini. The Russian read-me goes with them.
bool IsRussianLanguage(const std::filesystem::path& languageFile);

// The texts of one language file, read once: a window takes its texts from here instead of
// reading the file per text. Without a file (before one is chosen) every text is its built-in
// one; a key the file lacks reads as its stand-in, an empty value as the empty text.
class LanguageTexts {
public:
    LanguageTexts() = default;
    explicit LanguageTexts(std::filesystem::path languageFile);

    const std::filesystem::path& File() const { return m_file; }
    std::string Text(const LanguageKey& key) const;
    // Text(key) with its %s marks filled in, in order.
    std::string Message(const LanguageKey& key, std::initializer_list<std::string> args) const;

private:
    std::filesystem::path m_file;
    IniValues m_values;
};

// Throws MorvaneError, with a note on what it is, when `languageFile` is larger than any language
// file (kMaxLanguageFileBytes): its texts are not to be read.
void RequireLanguageFileSize(const std::filesystem::path& languageFile);

// A message of the language file in use: the text of `key` (its English stand-in when the file or
// the key is missing, or before any file is chosen), each "%s" replaced in turn by the next
// argument.
std::string LanguageMessage(const std::filesystem::path& languageFile, const LanguageKey& key,
                            std::initializer_list<std::string> args);

// The Qt translation file (`<catalogue>_<locale>.qm`) for the locale named by [Main] Locale of the
// language file, in `translationsFolder`: the full locale first ("pt_BR"), then its language
// ("pt"). Empty when the file names no well-formed locale or the folder has no such file.
std::filesystem::path FindQtTranslation(const std::filesystem::path& languageFile,
                                        const std::filesystem::path& translationsFolder, std::string_view catalogue);
class LanguageTexts;
std::filesystem::path FindQtTranslation(const LanguageTexts& texts, const std::filesystem::path& translationsFolder,
                                        std::string_view catalogue);

} // namespace morvane
