#include "core/programs/LaunchPlan.h"

#include "core/Error.h"
#include "core/MessageKeys.h"
#include "core/edition/GameDiscovery.h"
#include "core/i18n/Languages.h"
#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"
#include "core/platform/SteamLibraries.h"
#include "core/platform/WineRegistry.h"
#include "core/programs/ShellWords.h"
#include "core/programs/SteamApps.h"
#include "core/programs/WineSupport.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

namespace {

constexpr const char* kWine = "wine";
constexpr const char* kSteam = "steam";
constexpr const char* kDesktopOpener = "xdg-open";

bool HasExeExtension(const fs::path& file) {
    return FoldLetterCase(PathToUtf8(file.extension())) == ".exe";
}

bool IsExecutableFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status))
        return false;
    const fs::perms anyExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExec) != fs::perms::none;
}

// A path made absolute, so it names the same file whatever working folder the start is given.
fs::path Absolute(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal();
}

[[noreturn]] void Refuse(const LaunchContext& context, const LanguageKey& key,
                         std::initializer_list<std::string> args) {
    throw MorvaneError(LanguageMessage(context.languageFile, key, args));
}

// The system's wine, for `exe`: a 32-bit program needs a Wine with its 32-bit part, which Debian's
// `wine` package leaves out.
fs::path RequireWine(const LaunchContext& context, const fs::path& exe, const std::string& subject) {
    const auto wine = FindOnPath(kWine, context.pathVariable);
    if (!wine)
        Refuse(context, language::kStartNoWine, {subject});
    if (ReadPeMachine(exe) == kPeMachineI386 && FindWine32Support(*wine) == Wine32Support::Missing)
        Refuse(context, language::kStartNoWine32, {subject});
    return *wine;
}

void RequireFile(const fs::path& file, const std::string& subject, const LaunchContext& context) {
    if (!IsExistingFile(file))
        Refuse(context, language::kStartNoFile, {subject});
}

// A web address written without its scheme, such as "www.host.com/page": a host name with a dot
// before any "/", of the letters, digits, dots and hyphens host names are made of.
bool IsAddressWithoutScheme(std::string_view text) {
    const std::string_view host = text.substr(0, text.find('/'));
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find('.') == std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    });
}

bool IsWebAddress(std::string_view text) {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    for (const char c : text.substr(0, colon))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

LaunchPlan OpenWithDesktop(const std::string& target, const LaunchContext& context) {
    LaunchPlan plan;
    plan.subject = target;
    if (context.windows) {
        plan.kind = LaunchPlan::Kind::OpenWithDesktop;
        plan.target = target;
        return plan;
    }
    const auto opener = FindOnPath(kDesktopOpener, context.pathVariable);
    if (!opener)
        Refuse(context, language::kStartNoOpener, {target});
    plan.program = *opener;
    plan.arguments = {target};
    return plan;
}

LaunchPlan StartThroughSteam(const std::string& appId, const std::string& subject, const LaunchContext& context) {
    LaunchPlan plan;
    plan.subject = subject;
    if (auto steam = FindOnPath(kSteam, context.pathVariable)) {
        plan.program = *steam;
        plan.arguments = {"-applaunch", appId};
    } else if (auto opener = FindOnPath(kDesktopOpener, context.pathVariable)) {
        // Flatpak's Steam is not on the PATH but takes its steam:// addresses from the desktop.
        plan.program = *opener;
        plan.arguments = {"steam://rungameid/" + appId};
    } else {
        Refuse(context, language::kStartNoSteam, {subject, appId});
    }
    return plan;
}

// A tool of a Steam app runs in that app's Proton prefix through the app's own Proton, as Steam
// would run it: the system's Wine would upgrade and rewrite a prefix that Proton keeps.
LaunchPlan StartThroughProton(const SteamToolApp& app, const fs::path& exe, const std::string& subject,
                              const std::vector<fs::path>& libraries, const LaunchContext& context) {
    if (!IsWinePrefix(app.compatData / "pfx"))
        Refuse(context, language::kStartNoProtonPrefix, {subject, app.appId});
    const auto proton = FindProtonOfApp(app.compatData, libraries);
    if (!proton)
        Refuse(context, language::kStartNoProton, {subject, app.appId});
    const std::vector<fs::path> roots = FindSteamRoots(context.environment);
    // compatdata/<id> lies in <library>/steamapps; a library is a Steam installation of its own
    // when no installation is found in the home folder.
    const fs::path steamRoot = roots.empty() ? app.compatData.parent_path().parent_path().parent_path() : roots.front();
    LaunchPlan plan;
    plan.subject = subject;
    plan.program = *proton / "proton";
    plan.arguments = {"run", PathToUtf8(exe)};
    plan.environment = {{"STEAM_COMPAT_DATA_PATH", PathToUtf8(app.compatData)},
                        {"STEAM_COMPAT_CLIENT_INSTALL_PATH", PathToUtf8(steamRoot)}};
    return plan;
}

// The `proton` script a launcher's record names: the script itself, or the Proton folder holding it.
fs::path ProtonScriptOf(const fs::path& named) {
    if (named.empty())
        return {};
    if (named.filename() == "proton")
        return named;
    return IsExistingFile(named) ? named.parent_path() / "proton" : named / "proton";
}

// Proton keeps a prefix in the "pfx" folder of its compatibility data, beside the version it made it with.
bool IsProtonPrefixLayout(const fs::path& prefix) {
    return prefix.filename() == "pfx" && IsExistingFile(prefix.parent_path() / "version");
}

// A launcher's game that runs with Proton starts as the launcher starts it: `proton run` of the build
// its record names, with the prefix's compatibility data and a Steam installation (the one found, else
// the launcher's tools folder, where Heroic keeps what Proton asks of Steam). Without that build,
// Heroic itself starts it; never the system's Wine, which would rewrite Proton's prefix.
LaunchPlan StartThroughLauncherProton(const LauncherGame& game, const fs::path& exe, const std::string& subject,
                                      const LaunchContext& context) {
    LaunchPlan plan;
    plan.subject = subject;
    const fs::path proton = ProtonScriptOf(game.wine);
    if (IsExecutableFile(proton)) {
        const std::vector<fs::path> roots = FindSteamRoots(context.environment);
        const fs::path client = roots.empty() ? game.launcherFolder / "tools" : roots.front();
        plan.program = proton;
        plan.arguments = {"run", PathToUtf8(Absolute(exe))};
        plan.environment = {{"STEAM_COMPAT_DATA_PATH", PathToUtf8(game.prefix.parent_path())},
                            {"STEAM_COMPAT_CLIENT_INSTALL_PATH", PathToUtf8(client)}};
        return plan;
    }
    if (game.launcher == kHeroicLauncher && !game.appName.empty()) {
        const std::string address = "heroic://launch/gog/" + game.appName;
        if (IsHeroicFlatpakFolder(game.launcherFolder)) {
            if (const auto flatpak = FindOnPath("flatpak", context.pathVariable)) {
                plan.program = *flatpak;
                plan.arguments = {"run", "com.heroicgameslauncher.hgl", address};
                return plan;
            }
        } else if (const auto heroic = FindOnPath("heroic", context.pathVariable)) {
            plan.program = *heroic;
            plan.arguments = {address};
            return plan;
        }
    }
    Refuse(context, language::kStartNoLauncherProton, {subject, game.launcher, PathToUtf8(proton), game.launcher});
}

// The file with every link resolved, so a tool reached through ~/.steam/steam is seen in its library.
fs::path RealPath(const fs::path& file) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(file, error);
    return error ? file : real;
}

} // namespace

std::optional<fs::path> FindOnPath(std::string_view name, std::string_view pathVariable) {
    while (true) {
        const auto end = pathVariable.find(':');
        const fs::path folder = PathFromUtf8(std::string(pathVariable.substr(0, end)));
        if (folder.is_absolute()) {
            const fs::path candidate = folder / PathFromUtf8(std::string(name));
            if (IsExecutableFile(candidate))
                return candidate;
        }
        if (end == std::string_view::npos)
            return std::nullopt;
        pathVariable.remove_prefix(end + 1);
    }
}

std::optional<fs::path> FindPrefixHolding(const fs::path& file) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(Absolute(file), error);
    if (error)
        return std::nullopt;
    for (fs::path folder = real.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (IsWinePrefix(folder))
            return folder;
        if (folder == folder.root_path())
            break;
    }
    return std::nullopt;
}

LaunchPlan PlanProgramStart(const ProgramEntry& entry, const LaunchContext& context) {
    const fs::path file = PathFromUtf8(entry.Path);
    RequireFile(file, entry.Path, context);
    const fs::path program = Absolute(file);
    const bool exe = HasExeExtension(file);
    if (!exe && (context.windows || !IsExecutableFile(file))) {
        LaunchPlan plan = OpenWithDesktop(PathToUtf8(program), context);
        plan.subject = entry.Path;
        plan.workingFolder = program.parent_path();
        return plan;
    }

    const auto parameters = SplitStartParameters(entry.Param);
    if (!parameters)
        Refuse(context, language::kStartOpenQuote, {entry.Path, entry.Param});
    LaunchPlan plan;
    plan.subject = entry.Path;
    if (exe && !context.windows) {
        const std::vector<fs::path> libraries = FindSteamLibraries(context.environment);
        if (auto app = FindSteamAppOfTool(RealPath(program), std::string(OriginalEdition().steamAppId), libraries)) {
            plan = StartThroughProton(*app, program, entry.Path, libraries, context);
        } else {
            plan.program = RequireWine(context, program, entry.Path);
            plan.arguments = {PathToUtf8(program)};
            if (auto prefix = FindPrefixHolding(program))
                plan.environment = {{"WINEPREFIX", PathToUtf8(*prefix)}};
        }
    } else {
        plan.program = program;
    }
    plan.workingFolder = program.parent_path();
    plan.arguments.insert(plan.arguments.end(), parameters->begin(), parameters->end());
    return plan;
}

fs::path GameExecutable(const std::string& gamePath, const Edition& edition) {
    return JoinCaseInsensitive(JoinCaseInsensitive(PathFromUtf8(gamePath), std::string(edition.executableFolder)),
                               "h5_game.exe");
}

LaunchPlan PlanGameStart(const std::string& gamePath, const Edition& edition, const LaunchContext& context) {
    if (gamePath.empty())
        Refuse(context, language::kStartNotInstalled, {std::string(edition.title)});
    if (!IsExistingFolder(gamePath))
        Refuse(context, language::kStartNoGameFolder, {gamePath});
    const fs::path gameFolder = PathFromUtf8(gamePath);
    const fs::path exe = GameExecutable(gamePath, edition);
    const std::string subject = PathToUtf8(exe);
    RequireFile(exe, subject, context);

    LaunchPlan plan;
    if (context.windows) {
        // Steam's own game starts through Steam, which brings its client up first when it must.
        if (auto app = FindSteamAppOfFolder(gameFolder, std::string(edition.steamAppId))) {
            plan = OpenWithDesktop("steam://rungameid/" + *app, context);
        } else {
            plan.program = Absolute(exe);
        }
        plan.subject = subject;
    } else if (auto app = FindSteamAppOfFolder(gameFolder, std::string(edition.steamAppId))) {
        plan = StartThroughSteam(*app, subject, context);
    } else {
        auto prefix = FindPrefixHolding(exe);
        if (!prefix)
            prefix = FindPrefixNamingGame(gameFolder, context.environment);
        const std::optional<LauncherGame> launcherGame = FindLauncherGameOf(gameFolder, prefix, context.environment);
        if (auto protonApp = prefix ? ProtonPrefixAppId(*prefix) : std::nullopt) {
            plan = StartThroughSteam(*protonApp, subject, context);
        } else if (launcherGame && launcherGame->proton) {
            plan = StartThroughLauncherProton(*launcherGame, exe, subject, context);
        } else if (prefix && IsProtonPrefixLayout(*prefix)) {
            // A Proton prefix no launcher's record explains: nothing may run in it but its Proton.
            Refuse(context, language::kStartProtonPrefixOnly, {subject, PathToUtf8(*prefix)});
        } else {
            plan.subject = subject;
            // A launcher's own Wine build runs the game as the launcher would; the system's Wine
            // only when the record names none, or a build that is gone.
            if (launcherGame && IsExecutableFile(launcherGame->wine))
                plan.program = launcherGame->wine;
            else
                plan.program = RequireWine(context, exe, subject);
            plan.arguments = {PathToUtf8(Absolute(exe))};
            if (prefix)
                plan.environment = {{"WINEPREFIX", PathToUtf8(*prefix)}};
            plan.environment.emplace_back("WINEDEBUG", context.wineDebug.empty() ? "fixme-all" : context.wineDebug);
            plan.watched = true;
        }
    }
    plan.workingFolder = Absolute(exe).parent_path();
    return plan;
}

LaunchPlan PlanOpen(const std::string& fileOrAddress, const LaunchContext& context) {
    if (IsWebAddress(fileOrAddress))
        return OpenWithDesktop(fileOrAddress, context);
    const fs::path file = PathFromUtf8(fileOrAddress);
    if (!file.is_absolute() && !IsExistingFile(file) && IsAddressWithoutScheme(fileOrAddress)) {
        LaunchPlan plan = OpenWithDesktop("https://" + fileOrAddress, context);
        plan.subject = fileOrAddress;
        return plan;
    }
    RequireFile(file, fileOrAddress, context);
    return OpenWithDesktop(fileOrAddress, context);
}

LaunchPlan PlanReadMe(const fs::path& appDir, const fs::path& languageFile, const LaunchContext& context) {
    const fs::path readMe = FindReadMe(appDir, languageFile);
    if (readMe.empty())
        Refuse(context, language::kStartNoReadMe, {PathToUtf8(appDir / "readme.html")});
    LaunchPlan plan = OpenWithDesktop(PathToUtf8(readMe), context);
    plan.workingFolder = appDir;
    return plan;
}

fs::path FindReadMe(const fs::path& appDir, const fs::path& languageFile) {
    std::vector<std::string> names;
    if (IsRussianLanguage(languageFile))
        names.push_back("readme.ru.html");
    names.insert(names.end(), {"readme.html", "readme.chm"});
    for (const std::string& name : names) {
        const fs::path file = appDir / name;
        if (IsExistingFile(file))
            return file;
    }
    return {};
}

} // namespace morvane
