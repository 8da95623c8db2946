/*
 * The constructor records what the registry held and then writes the test's value; the destructor
 * uses that record to choose between deleting the key, writing the old bytes back and deleting
 * only the value. Both writes go through one helper, and each open uses the same `view`, so saving
 * and restoring reach the same place.
 */
#pragma once

// Windows only: a registry value a test sets, put back as it was (or removed) when the test ends.
#include "core/platform/WindowsApi.h"

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace morvane::test {

class RegistryValue {
public:
    // `view` is KEY_WOW64_32KEY or KEY_WOW64_64KEY for HKLM's two views, 0 for the program's own.
    RegistryValue(HKEY root, std::wstring key, std::wstring name, const std::wstring& text, DWORD type = REG_SZ,
                  REGSAM view = 0)
        : m_root(root), m_key(std::move(key)), m_name(std::move(name)), m_view(view) {
        HKEY handle = nullptr;
        // Must come before Write, which creates a missing key and would make it look as if it had
        // been there.
        m_created = ::RegOpenKeyExW(m_root, m_key.c_str(), 0, KEY_READ | m_view, &handle) != ERROR_SUCCESS;
        if (!m_created) {
            DWORD size = 0;
            DWORD oldType = 0;
            // The first query passes no buffer and learns only the type and size; the second
            // fetches the data.
            if (::RegQueryValueExW(handle, m_name.c_str(), nullptr, &oldType, nullptr, &size) == ERROR_SUCCESS) {
                std::vector<BYTE> old(size);
                ::RegQueryValueExW(handle, m_name.c_str(), nullptr, &oldType, old.data(), &size);
                old.resize(size);
                m_old = old;
                m_oldType = oldType;
            }
            ::RegCloseKey(handle);
        }
        // The terminator is part of the stored size: "ab" is written as three characters, 6 bytes.
        const std::wstring value = text + L'\0';
        Write(reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size() * sizeof(wchar_t)), type);
    }
    ~RegistryValue() {
        if (m_created) {
            ::RegDeleteKeyExW(m_root, m_key.c_str(), m_view, 0);
        } else if (m_old) {
            Write(m_old->data(), static_cast<DWORD>(m_old->size()), m_oldType);
        } else {
            // The key was there but the value was not, so only the value goes.
            HKEY handle = nullptr;
            if (::RegOpenKeyExW(m_root, m_key.c_str(), 0, KEY_SET_VALUE | m_view, &handle) == ERROR_SUCCESS) {
                ::RegDeleteValueW(handle, m_name.c_str());
                ::RegCloseKey(handle);
            }
        }
    }
    // A copy would undo the same change a second time.
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;

    // Whether the value was written; a test that cannot write the registry has nothing to check.
    bool Written() const { return m_written; }

private:
    void Write(const BYTE* data, DWORD size, DWORD type) {
        HKEY handle = nullptr;
        if (::RegCreateKeyExW(m_root, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | m_view, nullptr, &handle,
                              nullptr) != ERROR_SUCCESS)
            return;
        m_written = ::RegSetValueExW(handle, m_name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
        ::RegCloseKey(handle);
    }

    HKEY m_root;
    std::wstring m_key;
    std::wstring m_name;
    REGSAM m_view;
    bool m_created = false;
    bool m_written = false;
    // Empty when there was no earlier value, which differs from a value of zero bytes.
    std::optional<std::vector<BYTE>> m_old;
    DWORD m_oldType = REG_SZ;
};

} // namespace morvane::test
