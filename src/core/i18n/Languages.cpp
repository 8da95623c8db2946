#include "core/i18n/Languages.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/settings/IniFile.h"
#include "core/settings/MorvaneSettings.h"
#include "core/settings/SettingsLocation.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace morvane {

std::vector<std::string> SortedByFolding(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(FoldLetterCase(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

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

std::vector<LanguageEntry> ReadEntries(const fs::path& folder, const std::vector<std::string>& names) {
    std::vector<LanguageEntry> languages;
    languages.reserve(names.size());
    for (const std::string& name : names) {
        const fs::path fileName = PathFromUtf8(name);
        languages.push_back({ReadLanguageText(folder / fileName, language::kLanguageName), fileName});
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
        const auto sameName = std::count_if(choice.languages.begin(), choice.languages.end(),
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

} // namespace morvane
