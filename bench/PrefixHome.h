#pragma once

// A made-up home folder of a player with many Wine and Proton prefixes: a Steam library whose
// compatdata holds one Proton prefix per app, ~/.wine and Lutris-style prefixes under ~/Games.
// Every prefix has a generated system.reg of 2-5 MB (megabytes of class and component keys, as a
// real one has) and a user.reg. The game is in a few of them only: the original game installed by
// Steam (app 15170, its Proton prefix holding the profiles) and Tribes of the East installed in a
// Lutris prefix whose registry names it. One more prefix names another game of the series in its
// registry.

#include "BenchFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

namespace prefixhome {

// A registry text of about `bytes` bytes: Wine's header, then blocks of keys with values in the
// shapes Wine writes (strings, dwords, hex data), names varied by `seed`. `extra` is added as is.
inline std::string RegistryText(std::size_t bytes, std::uint32_t seed, const std::string& extra) {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    text.reserve(bytes + extra.size() + 512);
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    const auto hex = [](std::uint32_t value, int digits) {
        static const char* kDigits = "0123456789ABCDEF";
        std::string out;
        for (int i = digits - 1; i >= 0; --i)
            out += kDigits[(value >> (i * 4)) & 15u];
        return out;
    };
    static const char* kRoots[] = {"Software\\\\Classes\\\\CLSID\\\\", "Software\\\\Classes\\\\Interface\\\\",
                                   "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer\\\\Components\\\\",
                                   "Software\\\\Wow6432Node\\\\Classes\\\\TypeLib\\\\"};
    bool extraWritten = false;
    while (text.size() < bytes) {
        if (!extraWritten && text.size() > bytes / 2) {
            text += extra;
            extraWritten = true;
        }
        const std::string guid = "{" + hex(next(), 8) + "-" + hex(next(), 4) + "-" + hex(next(), 4) + "-" +
                                 hex(next(), 4) + "-" + hex(next(), 8) + hex(next(), 4) + "}";
        text += "[" + std::string(kRoots[next() % 4]) + guid + "] 1700000000\n#time=1da" + hex(next(), 8) + "\n";
        text += "@=\"C:\\\\windows\\\\system32\\\\component" + std::to_string(next() % 1000) + ".dll\"\n";
        text += "\"ThreadingModel\"=\"Both\"\n\"Flags\"=dword:" + hex(next(), 8) + "\n";
        if (next() % 4 == 0) {
            text += "\"Data\"=hex:";
            for (int i = 0; i < 40; ++i)
                text += hex(next() & 0xFFu, 2) + (i % 20 == 19 ? ",\\\n  " : ",");
            text += "00\n";
        }
        text += "\n";
    }
    if (!extraWritten)
        text += extra;
    return text;
}

inline std::string UserRegistry(const std::string& user, std::uint32_t seed) {
    const std::string documents = "\"Personal\"=\"C:\\\\users\\\\" + user + "\\\\Documents\"\n";
    return RegistryText(150'000, seed,
                        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] "
                        "1700000000\n" +
                            documents + "\n");
}

// A prefix at `prefix` whose system.reg holds `machineExtra`, with the user `user`.
inline void WritePrefix(const std::filesystem::path& prefix, const std::string& user, std::uint32_t seed,
                        const std::string& machineExtra = {}) {
    const std::size_t size = 2'000'000 + (seed * 7919u) % 3'000'000;
    WriteFile(prefix / "system.reg", RegistryText(size, seed, machineExtra));
    WriteFile(prefix / "user.reg", UserRegistry(user, seed + 1));
    std::filesystem::create_directories(prefix / "drive_c/users" / user / "Documents");
    std::filesystem::create_directories(prefix / "drive_c/windows/system32");
}

// A profile holding the game's own files, in the source tree's corpus, named with the edition's
// suffix ("_a2": Tribes of the East).
inline void WriteProfile(const std::filesystem::path& profiles, const std::string& suffix) {
    const std::filesystem::path profile = profiles / "Player";
    WriteFile(profile / ("user" + suffix + ".cfg"), ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/user.cfg"));
    WriteFile(profile / ("input" + suffix + ".cfg"), ReadFile(MORVANE_SOURCE_DIR "/tests/data/corpus/input.cfg"));
    WriteFile(profile / ("autoexec" + suffix + ".cfg"), ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
}

} // namespace prefixhome

// Makes the home in `home` with `prefixes` prefixes in all (at least one: the game's Proton prefix).
// With more than one, Tribes of the East is installed in a Lutris prefix too.
inline void MakePrefixHome(const std::filesystem::path& home, int prefixes) {
    using namespace prefixhome;
    namespace fs = std::filesystem;
    const fs::path library = home / ".steam/steam";
    const fs::path steamapps = library / "steamapps";
    WriteFile(steamapps / "libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() + "\"\n\t}\n}\n");
    WriteFile(steamapps / "appmanifest_15170.acf",
              "\"AppState\"\n{\n\t\"appid\"\t\t\"15170\"\n\t\"installdir\"\t\t\"Heroes of Might and Magic V\"\n}\n");
    const fs::path game = steamapps / "common/Heroes of Might and Magic V";
    WriteFile(game / "bin/H5_Game.exe", "MZ");
    WriteFile(game / "profiles/autoexec.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    const fs::path gamePrefix = steamapps / "compatdata/15170/pfx";
    WritePrefix(gamePrefix, "steamuser", 15170);
    WriteProfile(gamePrefix / "drive_c/users/steamuser/Documents/My Games/Heroes of Might and Magic V/Profiles",
                 "");
    if (prefixes <= 1)
        return;

    // Tribes of the East, installed by its own installer in a Lutris prefix.
    const fs::path lutris = home / "Games/heroes-v-tribes-of-the-east";
    WritePrefix(lutris, "player", 2,
                "[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\1.0] "
                "1700000000\n\"InstallPath\"=\"C:\\\\Games\\\\Tribes of the East\"\n\"Language\"=\"english\"\n\n");
    const fs::path toe = lutris / "drive_c/Games/Tribes of the East";
    WriteFile(toe / "bin/H5_Game.exe", "MZ");
    WriteFile(toe / "profiles/autoexec_a2.cfg", ReadFile(MORVANE_SOURCE_DIR "/template/autoexec.cfg"));
    WriteProfile(lutris / "drive_c/users/player/Documents/My Games/Heroes of Might and Magic V - Tribes of the East/"
                          "Profiles",
                 "_a2");
    // Another game of the series, from GOG.
    WritePrefix(home / "Games/heroes-iii", "player", 3,
                "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1207658787] 1700000000\n\"gameName\"=\"Heroes of "
                "Might and Magic 3: Complete\"\n\"path\"=\"C:\\\\GOG Games\\\\HoMM 3 Complete\"\n\n");
    WritePrefix(home / ".wine", "player", 4);
    for (int i = 4; i < prefixes; ++i)
        WritePrefix(steamapps / "compatdata" / std::to_string(200000 + i * 10) / "pfx", "steamuser",
                    static_cast<std::uint32_t>(i + 10));
}

} // namespace bench
