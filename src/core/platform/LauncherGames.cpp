#include "core/platform/LauncherGames.h"

#include "core/platform/FileSystem.h"
#include "core/platform/WinePrefixes.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

namespace {

using Json = nlohmann::json;

// The launchers' records are a few kilobytes; anything far larger is not one of them.
constexpr std::uintmax_t kMaxRecordBytes = 4u << 20;

// The bytes of a launcher's record, or nothing when it is missing, no regular file (a FIFO is
// never opened) or too large.
std::optional<std::string> ReadRecord(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMaxRecordBytes)
        return std::nullopt;
    auto bytes = ReadWholeFile(file, error);
    if (!bytes || bytes->size() > kMaxRecordBytes)
        return std::nullopt;
    return bytes;
}

// A path a record names, "~" and a leading "~/" taken from the home folder. Empty when it is not
// absolute, or holds a NUL that would cut it short for the system.
fs::path RecordPath(const std::string& text, const fs::path& home) {
    if (text.find('\0') != std::string::npos)
        return {};
    fs::path path;
    if (text == "~" || text.starts_with("~/")) {
        if (home.empty())
            return {};
        path = text.size() > 2 ? home / PathFromUtf8(text.substr(2)) : home;
    } else {
        path = PathFromUtf8(text);
    }
    return path.is_absolute() ? path : fs::path();
}

// Whether `name` can stand as one file name under a folder of the launcher's.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The last named part of a path, so "/games/Heroes V/" gives "Heroes V".
std::string LastName(const fs::path& path) {
    for (auto it = path.end(); it != path.begin();) {
        --it;
        if (!it->empty())
            return PathToUtf8(*it);
    }
    return {};
}

void AddGame(std::vector<LauncherGame>& games, LauncherGame game) {
    if (std::find(games.begin(), games.end(), game) == games.end())
        games.push_back(std::move(game));
}

std::optional<Json> ParseJson(std::string_view text) {
    try {
        Json document = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded())
            return std::nullopt;
        return document;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

const Json* Member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const Json* value) {
    return value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : std::string();
}

HeroicWineSettings WineSettingsOf(const Json* settings) {
    HeroicWineSettings wine;
    if (settings == nullptr)
        return wine;
    wine.winePrefix = Text(Member(*settings, "winePrefix"));
    if (const Json* version = Member(*settings, "wineVersion")) {
        const Json* type = Member(*version, "type");
        if (type != nullptr && type->is_string())
            wine.proton = type->get_ref<const std::string&>() == "proton";
        wine.wineBin = Text(Member(*version, "bin"));
    }
    return wine;
}

HeroicWineSettings ParseWineSettings(std::string_view text, const std::string& key) {
    try {
        const auto document = ParseJson(text);
        return document ? WineSettingsOf(Member(*document, key.c_str())) : HeroicWineSettings{};
    } catch (const Json::exception&) {
        return {};
    }
}

// A key that is missing gives a node that throws on every question but IsDefined().
bool IsDefinedMap(const YAML::Node& node) {
    return node.IsDefined() && node.IsMap();
}

std::string ScalarText(const YAML::Node& node) {
    return node.IsDefined() && node.IsScalar() ? node.Scalar() : std::string();
}

// Proton keeps the Wine prefix in the "pfx" folder of the folder Heroic is given.
fs::path HeroicWinePrefix(const fs::path& setting, bool proton) {
    return proton ? setting / "pfx" : setting;
}

void AddHeroicGames(std::vector<LauncherGame>& games, const fs::path& folder, const fs::path& home) {
    const auto installed = ReadRecord(folder / "gog_store" / "installed.json");
    if (!installed)
        return;
    const std::vector<HeroicInstall> installs = ParseHeroicInstalled(*installed);
    if (installs.empty())
        return;

    HeroicWineSettings defaults;
    if (const auto config = ReadRecord(folder / "config.json"))
        defaults = ParseHeroicDefaultSettings(*config);
    fs::path defaultPrefix = RecordPath(defaults.winePrefix, home);
    if (defaultPrefix.empty() && !home.empty())
        defaultPrefix = home / "Games/Heroic/Prefixes/default";

    for (const HeroicInstall& install : installs) {
        LauncherGame game;
        game.launcher = kHeroicLauncher;
        game.installFolder = RecordPath(install.installPath, home);
        game.title = !install.title.empty() ? install.title : LastName(game.installFolder);

        HeroicWineSettings own;
        if (IsPlainName(install.appName))
            if (const auto settings = ReadRecord(folder / "GamesConfig" / PathFromUtf8(install.appName + ".json")))
                own = ParseHeroicGameSettings(*settings, install.appName);
        // A game without a Wine setting of its own runs with the default one.
        const HeroicWineSettings& runner = own.proton.has_value() || !own.wineBin.empty() ? own : defaults;
        const bool proton = runner.proton.value_or(false);
        game.proton = proton;
        game.wine = RecordPath(runner.wineBin, home);
        game.appName = install.appName;
        game.launcherFolder = folder;
        if (const fs::path setting = RecordPath(own.winePrefix, home); !setting.empty()) {
            game.prefix = HeroicWinePrefix(setting, proton);
        } else if (!defaultPrefix.empty()) {
            // Without a setting of its own Heroic gives a game a prefix named after it in the
            // default folder, or (in older versions) the default prefix itself. Either is only a
            // guess, so it is taken only when Wine has made it.
            std::vector<fs::path> guesses;
            for (const std::string& name : {install.title, LastName(game.installFolder)})
                if (IsPlainName(name))
                    guesses.push_back(HeroicWinePrefix(defaultPrefix / PathFromUtf8(name), proton));
            guesses.push_back(HeroicWinePrefix(defaultPrefix, proton));
            const auto found = std::find_if(guesses.begin(), guesses.end(), IsWinePrefix);
            if (found != guesses.end())
                game.prefix = *found;
        }
        if (!game.prefix.empty() || !game.installFolder.empty())
            AddGame(games, std::move(game));
    }
}

// Lutris keeps its Wine builds in runners/wine beside its games folder; records kept under the
// older config folder use the data folder's.
fs::path LutrisWineBuild(const fs::path& gamesFolder, const std::string& version, const fs::path& home) {
    const fs::path relative = fs::path("wine") / PathFromUtf8(version) / "bin" / "wine";
    const fs::path beside = gamesFolder.parent_path() / "runners" / relative;
    if (IsExistingFile(beside) || home.empty())
        return beside;
    const fs::path data = home / ".local/share/lutris/runners" / relative;
    return IsExistingFile(data) ? data : beside;
}

void AddLutrisGames(std::vector<LauncherGame>& games, const fs::path& folder, const fs::path& home) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".yml")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const auto text = ReadRecord(file);
        if (!text)
            continue;
        const LutrisGameConfig config = ParseLutrisGameConfig(*text);
        LauncherGame game;
        game.launcher = kLutrisLauncher;
        game.prefix = RecordPath(config.prefix, home);
        game.executable = RecordPath(config.exe, home);
        game.title = PathToUtf8(file.stem());
        if (IsPlainName(config.wineVersion))
            game.wine = LutrisWineBuild(folder, config.wineVersion, home);
        if (!game.prefix.empty() || !game.executable.empty())
            AddGame(games, std::move(game));
    }
}

using GameReader = void (*)(std::vector<LauncherGame>& games, const fs::path& folder, const fs::path& home);

// The games `read` finds in each folder, in order. A folder named twice is read once; one that is
// not absolute (made from an empty home) is not read at all.
std::vector<LauncherGame> GamesIn(std::initializer_list<fs::path> candidates, GameReader read, const fs::path& home) {
    std::vector<fs::path> folders;
    for (const fs::path& candidate : candidates) {
        const fs::path folder = candidate.lexically_normal();
        if (folder.is_absolute() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    std::vector<LauncherGame> games;
    for (const fs::path& folder : folders)
        read(games, folder, home);
    return games;
}

} // namespace

std::vector<HeroicInstall> ParseHeroicInstalled(std::string_view text) {
    std::vector<HeroicInstall> installs;
    try {
        const auto document = ParseJson(text);
        if (!document)
            return installs;
        const Json* list = document->is_array() ? &*document : Member(*document, "installed");
        if (list == nullptr || !list->is_array())
            return installs;
        for (const Json& entry : *list) {
            if (!entry.is_object())
                continue;
            // Heroic also installs the native Linux and macOS builds of a game.
            if (const Json* platform = Member(entry, "platform"); platform != nullptr && Text(platform) != "windows")
                continue;
            HeroicInstall install{Text(Member(entry, "appName")), Text(Member(entry, "install_path")),
                                  Text(Member(entry, "title"))};
            if (!install.appName.empty() || !install.installPath.empty())
                installs.push_back(std::move(install));
        }
    } catch (const Json::exception&) {
    }
    return installs;
}

HeroicWineSettings ParseHeroicGameSettings(std::string_view text, const std::string& appName) {
    return ParseWineSettings(text, appName);
}

HeroicWineSettings ParseHeroicDefaultSettings(std::string_view text) {
    return ParseWineSettings(text, "defaultSettings");
}

LutrisGameConfig ParseLutrisGameConfig(std::string_view text) {
    LutrisGameConfig config;
    try {
        const YAML::Node document = YAML::Load(std::string(text));
        if (!IsDefinedMap(document))
            return config;
        const YAML::Node game = document["game"];
        if (!IsDefinedMap(game))
            return config;
        config.prefix = ScalarText(game["prefix"]);
        config.exe = ScalarText(game["exe"]);
        if (const YAML::Node wine = document["wine"]; IsDefinedMap(wine))
            config.wineVersion = ScalarText(wine["version"]);
    } catch (const YAML::Exception&) {
        return {};
    }
    return config;
}

std::vector<LauncherGame> FindHeroicGames(const Environment& environment) {
    const fs::path& home = environment.home;
    return GamesIn({environment.ConfigHome() / "heroic", home / ".config/heroic",
                    home / ".var/app/com.heroicgameslauncher.hgl/config/heroic"},
                   AddHeroicGames, home);
}

std::vector<LauncherGame> FindLutrisGames(const Environment& environment) {
    const fs::path& home = environment.home;
    return GamesIn({environment.DataHome() / "lutris/games", home / ".local/share/lutris/games",
                    environment.ConfigHome() / "lutris/games", home / ".config/lutris/games",
                    home / ".var/app/net.lutris.Lutris/data/lutris/games",
                    home / ".var/app/net.lutris.Lutris/config/lutris/games"},
                   AddLutrisGames, home);
}

fs::path InstallFolderOf(const LauncherGame& game) {
    if (!game.installFolder.empty() || game.executable.empty())
        return game.installFolder;
    return game.executable.parent_path().parent_path();
}

std::vector<LauncherGame> FindLauncherGames(const Environment& environment) {
    std::vector<LauncherGame> games = FindHeroicGames(environment);
    for (LauncherGame& game : FindLutrisGames(environment))
        AddGame(games, std::move(game));
    return games;
}

} // namespace morvane
