/*
 * Answers key and value look-ups for one Wine prefix from two registry files, one for the machine
 * root and one for the user's. Each look-up goes through Hive, which loads a file when its root is
 * first asked for, and Candidates, which lists the paths to try. In a 64-bit machine hive the
 * Wow6432Node form of a key comes before the key as given, so callers can ask for plain Software
 * paths.
 */
#include "core/platform/WineRegistry.h"

#include "core/platform/WindowsPath.h"

#include <utility>

namespace morvane {

namespace {

// Software\Wow6432Node\<the rest> of a key path under Software, split into its parts.
std::string RedirectedKey(const std::vector<std::string>& parts) {
    std::string redirected = parts[0] + "\\Wow6432Node";
    for (std::size_t i = 1; i < parts.size(); ++i)
        redirected += "\\" + parts[i];
    return redirected;
}

} // namespace

WindowsVariables PrefixVariables(const std::string& user) {
    WindowsVariables variables;
    // Names are stored folded because ExpandVariables folds a name before it looks it up; an entry
    // under its written spelling could be missed.
    auto set = [&](std::string_view name, std::string value) { variables[FoldLetterCase(name)] = std::move(value); };
    set("SystemDrive", "C:");
    set("SystemRoot", "C:\\windows");
    set("windir", "C:\\windows");
    set("ProgramFiles", "C:\\Program Files");
    set("ProgramData", "C:\\ProgramData");
    set("ALLUSERSPROFILE", "C:\\ProgramData");
    set("PUBLIC", "C:\\users\\Public");
    if (!user.empty()) {
        const std::string profile = "C:\\users\\" + user;
        set("USERNAME", user);
        set("USERPROFILE", profile);
        set("HOMEDRIVE", "C:");
        set("HOMEPATH", "\\users\\" + user);
        set("APPDATA", profile + "\\AppData\\Roaming");
        set("LOCALAPPDATA", profile + "\\AppData\\Local");
    }
    return variables;
}

std::string ExpandVariables(std::string_view text, const WindowsVariables& variables) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        if (open == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(open);
            break;
        }
        // The scan goes on after the second percent sign even when the name is unknown. With A
        // unknown, %A%PUBLIC% keeps %A%, then meets a lone percent sign and copies the rest, so
        // PUBLIC is not expanded. A value put in is not scanned again.
        auto found = variables.find(FoldLetterCase(text.substr(open + 1, close - open - 1)));
        if (close > open + 1 && found != variables.end())
            out += found->second;
        else
            out += text.substr(open, close - open + 1);
        pos = close + 1;
    }
    return out;
}

WineRegistry::WineRegistry(std::filesystem::path prefix, WindowsVariables variables, Scopes scopes)
    : m_prefix(std::move(prefix)), m_variables(std::move(variables)), m_scopes(std::move(scopes)) {
    // The 32-bit view of a 64-bit prefix: Software\Wow6432Node\<the rest> (see Candidates).
    std::vector<std::string> redirected;
    // The new keys are collected apart, because adding to the list while the loop walks it would
    // invalidate the loop's iterators. An empty list stays empty and so still means every key.
    for (const std::string& key : m_scopes.machine) {
        const std::vector<std::string> parts = SplitWindowsPath(key, WindowsPathKind::RegistryKey);
        if (parts.size() >= 2 && FoldLetterCase(parts[0]) == "software" && FoldLetterCase(parts[1]) != "wow6432node")
            redirected.push_back(RedirectedKey(parts));
    }
    m_scopes.machine.insert(m_scopes.machine.end(), redirected.begin(), redirected.end());
}

// Both caches count as filled here, even with an absent file, so Hive does not try to load
// anything from the empty prefix path.
WineRegistry::WineRegistry(std::optional<WineRegistryFile> machine, std::optional<WineRegistryFile> user,
                           WindowsVariables variables)
    : m_variables(std::move(variables)), m_machine(std::move(machine)), m_user(std::move(user)) {}

const WineRegistryFile* WineRegistry::Hive(RegistryRoot root) const {
    // The outer optional tells whether loading was tried, the inner one whether it gave a file. A
    // failed load is thus remembered and not repeated, and later changes on disk are not seen.
    auto& hive = root == RegistryRoot::LocalMachine ? m_machine : m_user;
    if (!hive)
        hive = root == RegistryRoot::LocalMachine ? WineRegistryFile::Load(m_prefix / "system.reg", m_scopes.machine)
                                                  : WineRegistryFile::Load(m_prefix / "user.reg", m_scopes.user);
    return *hive ? &**hive : nullptr;
}

std::vector<std::string> WineRegistry::Candidates(RegistryRoot root, const std::string& key) const {
    std::vector<std::string> candidates;
    const WineRegistryFile* hive = Hive(root);
    // The callers use their hive pointer only inside the loop over this list, so an empty list is
    // what keeps them from following a null pointer.
    if (hive == nullptr)
        return candidates;
    if (root == RegistryRoot::LocalMachine && hive->Is64Bit()) {
        const std::vector<std::string> parts = SplitWindowsPath(key, WindowsPathKind::RegistryKey);
        if (parts.size() >= 2 && FoldLetterCase(parts[0]) == "software" && FoldLetterCase(parts[1]) != "wow6432node")
            candidates.push_back(RedirectedKey(parts));
    }
    candidates.push_back(key);
    return candidates;
}

std::optional<RegistryValue> WineRegistry::ReadValue(RegistryRoot root, const std::string& key,
                                                     const std::string& name) const {
    const WineRegistryFile* hive = Hive(root);
    // The fall-back is per value: when the Wow6432Node key exists but lacks this name, the plain
    // key is still asked.
    for (const std::string& candidate : Candidates(root, key))
        if (auto value = hive->ReadValue(candidate, name))
            return value;
    return std::nullopt;
}

std::optional<std::string> WineRegistry::ReadString(RegistryRoot root, const std::string& key,
                                                    const std::string& name) const {
    auto value = ReadValue(root, key, name);
    if (!value)
        return std::nullopt;
    if (value->type == RegistryType::String)
        return value->text;
    if (value->type == RegistryType::ExpandString)
        return ExpandVariables(value->text, m_variables);
    return std::nullopt;
}

std::vector<std::string> WineRegistry::ListSubkeys(RegistryRoot root, const std::string& key) const {
    const WineRegistryFile* hive = Hive(root);
    // The first key that exists gives the whole list; the subkeys of the two views are not merged.
    for (const std::string& candidate : Candidates(root, key))
        if (hive->HasKey(candidate))
            return hive->ListSubkeys(candidate);
    return {};
}

bool WineRegistry::KeyExists(RegistryRoot root, const std::string& key) const {
    const WineRegistryFile* hive = Hive(root);
    for (const std::string& candidate : Candidates(root, key))
        if (hive->HasKey(candidate))
            return true;
    return false;
}

} // namespace morvane
