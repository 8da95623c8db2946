#pragma once

// Registry names compare with FoldLetterCase, as profile and file names do.
#include "core/TextUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Read access to the Windows registry, or to what stands in for it. Key paths are relative to
// the root and separated by single backslashes ("SOFTWARE\Ubisoft\..."); key paths and value
// names compare without regard to letter case. Texts are UTF-8. Nothing here throws for a
// missing key or value: absence is the ordinary answer.
//
// Under LocalMachine, a "Software\X" key is looked up where a 32-bit program would find it
// first (Software\Wow6432Node\X on a 64-bit system), then at the plain path: the game and its
// installer are 32-bit programs.
class Registry {
public:
    virtual ~Registry() = default;

    // The value's text when it is a string (REG_SZ) or an expandable string (REG_EXPAND_SZ,
    // returned expanded). Nothing for a missing key or value or any other type, multi-strings
    // included. An empty name reads the key's default value.
    virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                  const std::string& name) const = 0;

    // The key's direct subkeys in the registry's enumeration order; empty when the key is missing.
    virtual std::vector<std::string> ListSubkeys(RegistryRoot root, const std::string& key) const = 0;

    virtual bool KeyExists(RegistryRoot root, const std::string& key) const = 0;
};

#ifdef _WIN32
// The registry of the running Windows system.
std::unique_ptr<Registry> OpenWindowsRegistry();
#endif

} // namespace morvane
