#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane {

// Registry value type numbers as Windows defines them; Wine's files carry the same numbers.
enum class RegistryType : std::uint32_t {
    None = 0,
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3,       // REG_BINARY
    Dword = 4,        // REG_DWORD
    MultiString = 7,  // REG_MULTI_SZ
};

struct RegistryValue {
    RegistryType type = RegistryType::None;
    // String types: the decoded UTF-8 text; the items of a multi-string are separated by NUL.
    std::string text;
    // Binary forms (hex:, hex(N):): the bytes as stored.
    std::string bytes;
    std::uint32_t number = 0;

    // The items of a multi-string, without the empty item its final NUL would make.
    std::vector<std::string> Items() const;
};

// One registry file of a Wine prefix (system.reg or user.reg), in Wine's "Version 2" text form.
// Only key lines are indexed when the file is read; a key's values are decoded when asked for,
// because a prefix's system.reg runs to megabytes and only a handful of keys matter here.
class WineRegistryFile {
public:
    // Nothing when the text does not start with the line "WINE REGISTRY Version 2".
    static std::optional<WineRegistryFile> Parse(std::string text);
    // Nothing when the file cannot be read or is not a registry file.
    static std::optional<WineRegistryFile> Load(const std::filesystem::path& file);

    // The same, reading only the keys at or below the key paths `scopes` (none: every key). Every
    // other key line is skimmed over without being decoded unless it could be one of them, so a
    // file of megabytes costs a pass over its lines. Within the scopes every answer is the whole
    // file's; any other key reads as missing.
    static std::optional<WineRegistryFile> Parse(std::string text, const std::vector<std::string>& scopes);
    static std::optional<WineRegistryFile> Load(const std::filesystem::path& file,
                                                const std::vector<std::string>& scopes);

    // Whether the file says "#arch=win64", so 32-bit programs' keys live under Wow6432Node.
    bool Is64Bit() const { return m_is64Bit; }

    // Key paths use single backslashes and ignore letter case. A key exists when it has its own
    // line or when any key below it has one (Wine leaves out empty parent keys).
    bool HasKey(std::string_view path) const;
    // Direct subkeys, spelled as first written, in the order they first appear in the file.
    std::vector<std::string> ListSubkeys(std::string_view path) const;
    // An empty name reads the default value ("@"). When a key appears twice, only its last
    // block counts.
    std::optional<RegistryValue> ReadValue(std::string_view key, std::string_view name) const;

private:
    static constexpr std::size_t kNoBody = static_cast<std::size_t>(-1);

    struct Node {
        std::string name;
        std::vector<std::size_t> children;
        std::size_t bodyBegin = kNoBody;
        std::size_t bodyEnd = kNoBody;
    };

    WineRegistryFile() = default;
    std::size_t EnsureNode(const std::vector<std::string>& parts);
    const Node* FindNode(std::string_view path) const;

    std::string m_text;
    std::vector<Node> m_nodes;
    std::unordered_map<std::string, std::size_t> m_index; // folded full path -> node
    bool m_is64Bit = false;
};

} // namespace morvane
