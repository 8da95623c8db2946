#include "core/i18n/Languages.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/settings/IniText.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "core/settings/SettingsLocation.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace morvane {

fs::path FindLanguageFolder(const fs::path& appDir) {
    return FindDataFolder(appDir, "language");
}

namespace {

// The names of every entry of `folder` but "." and "..", in the platform's order.
std::vector<std::string> FolderEntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    try {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            names.push_back(PathToUtf8(it->path().filename()));
    } catch (...) {
        // An unreadable folder offers no language; the fallback file is used.
        names.clear();
    }
    return names;
}

std::vector<std::string> InOrder(std::vector<std::string> names, const NameOrder& order) {
    names = order ? order(std::move(names)) : SortedByFolding(std::move(names));
    if (names.size() > kMaxLanguages)
        names.resize(kMaxLanguages);
    return names;
}

// The file's first `limit` bytes, cut after their last line end so no character or line is cut; nothing
// for what is no regular file (a FIFO would block the read).
std::optional<std::string> ReadHead(const fs::path& file, std::size_t limit) {
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string head(limit, '\0');
    in.read(head.data(), static_cast<std::streamsize>(limit));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.size() == limit) {
        const auto lineEnd = head.find_last_of("\r\n");
        head.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    }
    return head;
}

bool IsLocaleName(std::string_view text) {
    auto lowerLetters = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    auto upperLetters = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    const std::string_view language = text.substr(0, text.find('_'));
    if (language.size() < 2 || language.size() > 3 || !lowerLetters(language))
        return false;
    if (language.size() == text.size())
        return true;
    const std::string_view country = text.substr(language.size() + 1);
    return country.size() == 2 && upperLetters(country);
}

std::vector<LanguageEntry> ReadEntries(const fs::path& folder, const std::vector<std::string>& names) {
    std::vector<LanguageEntry> languages;
    languages.reserve(names.size());
    for (const std::string& name : names) {
        const fs::path fileName = PathFromUtf8(name);
        languages.push_back({ReadLanguageName(folder / fileName), fileName});
    }
    return languages;
}

} // namespace

std::vector<LanguageEntry> DiscoverLanguages(const fs::path& folder, const NameOrder& order) {
    return ReadEntries(folder, InOrder(FolderEntryNames(folder), order));
}

std::vector<LanguageEntry> SortedLanguages(std::vector<LanguageEntry> languages, const NameOrder& order) {
    std::vector<std::string> names;
    names.reserve(languages.size());
    for (const LanguageEntry& entry : languages)
        names.push_back(PathToUtf8(entry.fileName));
    std::vector<LanguageEntry> sorted;
    for (const std::string& name : InOrder(std::move(names), order)) {
        const auto found = std::find_if(languages.begin(), languages.end(), [&name](const LanguageEntry& entry) {
            return PathToUtf8(entry.fileName) == name;
        });
        if (found != languages.end())
            sorted.push_back(std::move(*found));
    }
    return sorted;
}

ChosenLanguage ChooseLanguage(const std::vector<LanguageEntry>& languages, const std::string& storedName) {
    for (const LanguageEntry& entry : languages)
        if (entry.displayName == storedName)
            return {entry.fileName, false};
    return {PathFromUtf8(std::string(kFallbackLanguageFile)), true};
}

LanguageChoice DecideLanguage(const fs::path& appDir, const fs::path& iniPath, const NameOrder& order) {
    const fs::path folder = FindLanguageFolder(appDir);
    const std::string stored = ReadSetting(iniPath, settings::kLanguage);
    LanguageChoice choice;
    std::vector<std::string> names = FolderEntryNames(folder);
    // The order decides only beyond kMaxLanguages files or among several files of the stored
    // name; otherwise the list is left for whoever shows it to sort (a desktop collation costs
    // a start-up noticeably).
    if (names.size() > kMaxLanguages) {
        choice.languages = ReadEntries(folder, InOrder(std::move(names), order));
    } else {
        choice.languages = ReadEntries(folder, names);
        const auto sameName =
            std::count_if(choice.languages.begin(), choice.languages.end(),
                          [&stored](const LanguageEntry& entry) { return entry.displayName == stored; });
        if (sameName > 1)
            choice.languages = SortedLanguages(std::move(choice.languages), order);
    }
    const ChosenLanguage chosen = ChooseLanguage(choice.languages, stored);
    choice.languageFile = folder / chosen.fileName;
    choice.fallback = chosen.fallback;
    return choice;
}

void StoreLanguageFallback(const fs::path& iniPath, const LanguageChoice& choice) {
    if (choice.fallback)
        WriteSetting(iniPath, settings::kLanguage, std::string(kFallbackLanguageName));
}

LanguageChoice LoadLanguageChoice(const fs::path& appDir, const fs::path& iniPath, const NameOrder& order) {
    LanguageChoice choice = DecideLanguage(appDir, iniPath, order);
    StoreLanguageFallback(iniPath, choice);
    return choice;
}

std::vector<std::string> LanguageDisplayNames(const std::vector<LanguageEntry>& languages) {
    std::vector<std::string> names;
    names.reserve(languages.size());
    for (const LanguageEntry& entry : languages)
        names.push_back(entry.displayName);
    return names;
}

std::optional<std::size_t> PreselectedLanguage(const std::vector<LanguageEntry>& languages,
                                               const std::string& storedName) {
    const std::string wanted = FoldLetterCase(storedName);
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (FoldLetterCase(languages[i].displayName) == wanted)
            return i;
    return std::nullopt;
}

std::string ReadLanguageText(const fs::path& languageFile, const LanguageKey& key) {
    if (languageFile.empty())
        return std::string(key.builtIn);
    return IniReadString(languageFile, std::string(key.section), std::string(key.key), std::string(key.missing));
}

namespace {

// The bytes of `text` up to the first line that opens a section after the first "[Main]", or
// nothing when there is no such line. The name stands in the first [Main] section, so what
// follows it need not be decoded nor parsed: a file's texts are not read to learn its name.
std::string_view UpToMainSectionEnd(std::string_view text) {
    const std::size_t main = text.find("[Main]");
    if (main == std::string_view::npos)
        return {};
    for (std::size_t lineEnd = text.find('\n', main); lineEnd != std::string_view::npos;
         lineEnd = text.find('\n', lineEnd + 1)) {
        std::size_t start = lineEnd + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        if (start < text.size() && text[start] == '[')
            return text.substr(0, lineEnd + 1);
    }
    return {};
}

} // namespace

std::string ReadLanguageName(const fs::path& languageFile) {
    const LanguageKey& key = language::kLanguageName;
    const auto head = ReadHead(languageFile, kLanguageHeadBytes);
    if (!head)
        return std::string(key.missing);
    // The head's encoding is told from all of it; then its part up to the end of [Main] is read
    // alone. What that part names is what the whole head names (the first section of a name and
    // the first line of a key count); a name not found there is looked for in the whole head.
    std::string_view bytes = *head;
    if (StartsWithUtf8Bom(bytes))
        bytes.remove_prefix(kUtf8Bom.size());
    const std::string_view part = UpToMainSectionEnd(bytes);
    const bool utf16 = head->starts_with("\xFF\xFE") || head->starts_with("\xFE\xFF");
    if (!part.empty() && !utf16) {
        const std::string text = IsValidUtf8(bytes) ? std::string(part) : Windows1251ToUtf8(part);
        if (auto name = FindIniValue(text, key.section, key.key))
            return std::move(*name);
    }
    return FindIniValue(DecodeSettingsText(*head), key.section, key.key).value_or(std::string(key.missing));
}

void RequireLanguageFileSize(const fs::path& languageFile) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(languageFile, error);
    if (error || size <= kMaxLanguageFileBytes)
        return;
    constexpr std::uintmax_t kMegabyte = 1u << 20;
    // Its own texts are not to be read: the note is the built-in English one.
    throw MorvaneError(LanguageMessage({}, language::kLanguageFileTooLarge,
                                       {PathToUtf8(languageFile), std::to_string((size + kMegabyte - 1) / kMegabyte),
                                        std::to_string(kMaxLanguageFileBytes / kMegabyte)}));
}

std::string LanguageMessage(const fs::path& languageFile, const LanguageKey& key,
                            std::initializer_list<std::string> args) {
    const std::string pattern = languageFile.empty() ? std::string(key.missing)
                                                     : IniReadString(languageFile, std::string(key.section),
                                                                     std::string(key.key), std::string(key.missing));
    return FormatMessage(pattern, args);
}

fs::path FindQtTranslation(const LanguageTexts& texts, const fs::path& translationsFolder, std::string_view catalogue) {
    if (texts.File().empty())
        return {};
    const std::string locale = texts.Text(language::kLocale);
    if (!IsLocaleName(locale))
        return {};
    const std::string language = locale.substr(0, locale.find('_'));
    for (const std::string& name : {locale, language}) {
        const fs::path file = translationsFolder / PathFromUtf8(std::string(catalogue) + "_" + name + ".qm");
        if (IsExistingFile(file))
            return file;
    }
    return {};
}

fs::path FindQtTranslation(const fs::path& languageFile, const fs::path& translationsFolder,
                           std::string_view catalogue) {
    return FindQtTranslation(LanguageTexts(languageFile), translationsFolder, catalogue);
}

bool IsRussianLanguage(const fs::path& languageFile) {
    // The built-in texts, shown until a language file is chosen, are Russian.
    if (languageFile.empty())
        return true;
    // The language file names itself in [Main] Language.
    const std::string name = FoldLetterCase(ReadLanguageText(languageFile, language::kLanguageName));
    return name == FoldLetterCase("Русский") || name == "russian" ||
           FoldLetterCase(PathToUtf8(languageFile.stem())) == "russian";
}

LanguageTexts::LanguageTexts(fs::path languageFile) : m_file(std::move(languageFile)) {
    if (!m_file.empty())
        m_values = IniReadAll(m_file);
}

std::string LanguageTexts::Text(const LanguageKey& key) const {
    if (m_file.empty())
        return std::string(key.builtIn);
    return m_values.Find(key.section, key.key).value_or(std::string(key.missing));
}

std::string LanguageTexts::Message(const LanguageKey& key, std::initializer_list<std::string> args) const {
    // Without a language file a message reads its stand-in sentence, as LanguageMessage does.
    const std::string pattern = m_file.empty() ? std::string(key.missing)
                                               : m_values.Find(key.section, key.key).value_or(std::string(key.missing));
    return FormatMessage(pattern, args);
}

} // namespace morvane
