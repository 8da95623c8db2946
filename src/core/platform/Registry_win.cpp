/*
 * Answers registry queries through the Win32 API, converting UTF-8 keys and names to UTF-16 on the
 * way in and results back on the way out. Each query walks the views for its root in order,
 * opening the key afresh in each one and closing it when that pass ends. Reading a string stops at
 * the first view that yields one, while listing subkeys merges what the views hold. No state is
 * kept between calls, and a key that cannot be opened counts as absent.
 */
#include "core/platform/Registry.h"

#include "core/platform/WindowsApi.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// The first call measures and the second fills. The length is passed explicitly, so no terminating
// NUL is counted in the result. Empty text returns early because the API treats a zero length as
// an error.
std::wstring Widen(const std::string& text) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

// Owns one open key and closes it on destruction. Copying is deleted because two owners would
// close the same key twice. Out() is for a handle that is still empty: a second open through it
// would overwrite the first key without closing it.
class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle() {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;

    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The views to try, in order. The game writes HKLM from a 32-bit installer, so on 64-bit
// Windows its key sits in the 32-bit view; Morvane itself may be a 64-bit program.
std::vector<REGSAM> Views(RegistryRoot root) {
    if (root == RegistryRoot::LocalMachine)
        return {KEY_WOW64_32KEY, KEY_WOW64_64KEY};
    return {0};
}

HKEY RootHandle(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool OpenKey(RegistryRoot root, const std::string& key, REGSAM view, KeyHandle& handle) {
    const std::wstring path = Widen(key);
    return RegOpenKeyExW(RootHandle(root), path.c_str(), 0, KEY_READ | view, handle.Out()) == ERROR_SUCCESS;
}

// Returns the text of a string value, expanded where its type asks for it, or nothing for another
// type, a failed query, or a value that outgrows the buffer on all four attempts.
std::optional<std::wstring> QueryString(HKEY key, const std::wstring& name) {
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    // The value can grow between the two calls; ask again while it does.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
            return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return std::nullopt;
        // The size is in bytes and may be odd, so the extra character also covers the remainder: 7
        // bytes give 7 / 2 + 1 = 4 characters, room for 8 bytes.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (status == ERROR_MORE_DATA) {
            size = bytes;
            continue;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        // Stored strings need not end in NUL, and may hold one early: the text ends at the first.
        data.resize(bytes / sizeof(wchar_t));
        const std::size_t nul = data.find(L'\0');
        if (nul != std::wstring::npos)
            data.resize(nul);
        if (type == REG_EXPAND_SZ) {
            // The count includes the terminating NUL, which the resize to written - 1 drops again.
            // If expansion fails, or the text no longer fits on the second call, the unexpanded
            // text is returned.
            const DWORD needed = ExpandEnvironmentStringsW(data.c_str(), nullptr, 0);
            if (needed == 0)
                return data;
            std::wstring expanded(needed, L'\0');
            const DWORD written = ExpandEnvironmentStringsW(data.c_str(), expanded.data(), needed);
            if (written == 0 || written > needed)
                return data;
            expanded.resize(written - 1);
            return expanded;
        }
        return data;
    }
    return std::nullopt;
}

class WindowsRegistry final : public Registry {
public:
    std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                          const std::string& name) const override {
        const std::wstring wideName = Widen(name);
        for (REGSAM view : Views(root)) {
            KeyHandle handle;
            if (!OpenKey(root, key, view, handle))
                continue;
            // A key that exists in the first view but lacks this value, or holds it with another
            // type, does not end the search: the next view is still tried.
            if (auto text = QueryString(handle.Get(), wideName))
                return Narrow(*text);
        }
        return std::nullopt;
    }

    // The subkeys of both views under HKLM, the 32-bit view's first: a key such as GOG.com\Games
    // can be in both, each holding the games of the installers that wrote it.
    std::vector<std::string> ListSubkeys(RegistryRoot root, const std::string& key) const override {
        std::vector<std::string> names;
        for (REGSAM view : Views(root)) {
            KeyHandle handle;
            if (!OpenKey(root, key, view, handle))
                continue;
            // Registry key names are at most 255 characters.
            std::wstring name(256, L'\0');
            for (DWORD index = 0;; ++index) {
                // Reset on every pass, since the call takes the buffer's capacity here and
                // overwrites it with the name's length without the NUL.
                DWORD length = static_cast<DWORD>(name.size());
                const LONG status =
                    RegEnumKeyExW(handle.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
                if (status != ERROR_SUCCESS)
                    break;
                std::string found = Narrow(name.substr(0, length));
                // A subkey present in both views is listed once, with the spelling found first.
                if (std::none_of(names.begin(), names.end(), [&found](const std::string& known) {
                        return FoldLetterCase(known) == FoldLetterCase(found);
                    }))
                    names.push_back(std::move(found));
            }
        }
        return names;
    }

    bool KeyExists(RegistryRoot root, const std::string& key) const override {
        for (REGSAM view : Views(root)) {
            KeyHandle handle;
            if (OpenKey(root, key, view, handle))
                return true;
        }
        return false;
    }
};

} // namespace

std::unique_ptr<Registry> OpenWindowsRegistry() {
    return std::make_unique<WindowsRegistry>();
}

} // namespace morvane
