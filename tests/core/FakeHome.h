#pragma once

// A throw-away folder tree for tests that need a home folder, Wine prefixes or Steam libraries.

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace morvane::test {

class FakeHome {
public:
    // Canonical, so paths the code canonicalises compare equal to the ones tests build.
    FakeHome() : m_root(std::filesystem::canonical(m_folder.Path())) {}

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path operator/(const std::string& relative) const { return m_root / relative; }

    std::filesystem::path Write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }

    std::filesystem::path Folder(const std::string& relative) const {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path Link(const std::string& relative, const std::filesystem::path& target) const {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(target, path);
        return path;
    }

    // A Wine prefix as Wine leaves it: drive_c, the user's folder, dosdevices c: and z:, and the
    // two registry files (system.reg only when `machineKeys` is given).
    std::filesystem::path Prefix(const std::string& relative, const std::string& machineKeys,
                                 const std::string& userKeys, bool win64 = true,
                                 const std::string& user = "steamuser") const {
        const std::filesystem::path prefix = Folder(relative);
        Folder(relative + "/drive_c/users/Public");
        Folder(relative + "/drive_c/users/" + user);
        Link(relative + "/dosdevices/c:", "../drive_c");
        Link(relative + "/dosdevices/z:", "/");
        if (!machineKeys.empty())
            Write(relative + "/system.reg", RegistryText(machineKeys, win64, "Machine"));
        Write(relative + "/user.reg", RegistryText(userKeys, win64, "User\\\\S-1-5-21-0-0-0-1000"));
        return prefix;
    }

    static std::string RegistryText(const std::string& keys, bool win64, const std::string& relativeTo = "Machine") {
        return "WINE REGISTRY Version 2\n;; All keys relative to \\\\" + relativeTo +
               "\n\n#arch=" + (win64 ? "win64" : "win32") + "\n\n" + keys;
    }

private:
    TempDir m_folder;
    std::filesystem::path m_root;
};

// The text of a key holding the game's install folder, as the installer leaves it in system.reg.
inline std::string GameKey(const std::string& escapedInstallPath, bool wow64 = true) {
    return std::string("[Software\\\\") + (wow64 ? "Wow6432Node\\\\" : "") +
           "Ubisoft\\\\Heroes of Might and Magic V\\\\1.0] 1700000000\n#time=1d9e0c0a1b2c3d4\n"
           "\"InstallPath\"=\"" +
           escapedInstallPath + "\"\n\"Language\"=\"english\"\n\n";
}

// user.reg keys naming the documents folder.
inline std::string ShellFolders(const std::string& escapedPersonal) {
    return "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1700000000\n"
           "\"Personal\"=\"" +
           escapedPersonal + "\"\n\n";
}

} // namespace morvane::test
