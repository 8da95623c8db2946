#pragma once

#include "core/platform/Registry.h"
#include "core/platform/WineRegistryFile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Environment variables for expanding REG_EXPAND_SZ texts, keyed by FoldLetterCase(name).
using WindowsVariables = std::map<std::string, std::string>;

// The variables a program in a prefix would see for the Windows user `user`
// (USERPROFILE = C:\users\<user>, SystemDrive, SystemRoot, WINDIR, ...).
WindowsVariables PrefixVariables(const std::string& user);

// Replaces each %NAME% whose name is known; unknown names stay as written, as on Windows.
std::string ExpandVariables(std::string_view text, const WindowsVariables& variables);

// The registry of one Wine prefix: system.reg stands for HKEY_LOCAL_MACHINE and user.reg for
// HKEY_CURRENT_USER. Each file is read on first use; a missing or broken file is an empty hive.
class WineRegistry final : public Registry {
public:
    // The keys a reader of a prefix's registry asks for, at or below these paths (for
    // HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER): only they are read from the files, so a reader
    // that wants a few keys does not index megabytes of others. Any other key reads as missing.
    // Empty: every key. A machine key under Software is kept under Software\Wow6432Node too.
    struct Scopes {
        std::vector<std::string> machine;
        std::vector<std::string> user;
    };

    WineRegistry(std::filesystem::path prefix, WindowsVariables variables, Scopes scopes = {});
    // Over files already read, so callers and tests can build a registry without a prefix.
    WineRegistry(std::optional<WineRegistryFile> machine, std::optional<WineRegistryFile> user,
                 WindowsVariables variables);

    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override;
    std::vector<std::string> ListSubkeys(RegistryRoot root, const std::string& key) const override;
    bool KeyExists(RegistryRoot root, const std::string& key) const override;

    // The raw value, for callers that need more than strings.
    std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& key, const std::string& name) const;

private:
    const WineRegistryFile* Hive(RegistryRoot root) const;
    std::vector<std::string> Candidates(RegistryRoot root, const std::string& key) const;

    std::filesystem::path m_prefix;
    WindowsVariables m_variables;
    Scopes m_scopes;
    mutable std::optional<std::optional<WineRegistryFile>> m_machine;
    mutable std::optional<std::optional<WineRegistryFile>> m_user;
};

} // namespace morvane
