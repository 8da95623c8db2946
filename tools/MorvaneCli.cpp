// morvane-cli: a profile's options from a terminal, a script or a launcher. Only the words of the
// command line and the printing live here; every decision is the core's, as in the window.

#include "core/Error.h"
#include "core/TextUtil.h"
#include "core/app/AppState.h"
#include "core/app/GameLocator.h"
#include "core/app/ProfileSession.h"
#include "core/app/StartupFolders.h"
#include "core/catalogue/OptionText.h"
#include "core/catalogue/Presets.h"
#include "core/edition/Editions.h"
#include "core/i18n/LanguageKeys.h"
#include "core/i18n/Languages.h"
#include "core/platform/Environment.h"
#include "core/programs/DetachedStart.h"
#include "core/programs/LaunchPlan.h"
#include "core/settings/SettingsLocation.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace morvane;

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kWrongUsage = 2;
// sysexits' EX_TEMPFAIL: the same command may pass later (the game runs, another save is under way).
constexpr int kTryAgain = 75;

// The commands as --help lists them, in this order, with what each takes.
struct CommandHelp {
    std::string_view name;
    std::string_view arguments;
    std::string_view description;
};

constexpr CommandHelp kCommands[] = {
    {"list", "", "the editions and their profiles (* marks the current one)"},
    {"get", "PROFILE [VARIABLE...]",
     "\"variable = value\" for each option (all when none named); a choice list also shows its entry's "
     "name; with --value only the values, one a line"},
    {"set", "PROFILE VARIABLE=VALUE...", "changes options; one invalid value changes nothing"},
    {"preset", "PROFILE NAME", "applies a preset: defaults, performance or convenience"},
    {"options", "", "every option: its label, file, kind, what it takes, default"},
    {"presets", "[NAME...]", "the values each preset writes"},
    {"reset", "PROFILE VARIABLE...", "gives options the game's own values (its new profile's)"},
    {"run", "", "starts the game as Morvane's Run game does"},
    {"help", "", "shows this help"},
};

constexpr std::string_view kAbout = R"(Reads and changes the options of Heroes of Might and Magic V profiles, by the
same rules and with the same saves as Morvane's window.
)";

constexpr std::string_view kFooter = R"(PROFILE "." is the current profile, the one Morvane's window opens.

Folders the settings file does not name are looked for as the window's first
start does (Wine and Proton prefixes, $WINEPREFIX first, Steam, GOG, Heroic,
Lutris) and stored in it; a settings file that does not exist yet is made.

Values are given as the profile's file holds them, as get prints them. Check
boxes also take on/off/true/false; choice lists their entry names or index
(gfx_quality: VeryLow, Low, Normal, High, VeryHigh or 0-4); numbers must lie in
the range the window allows, on its steps ('options' lists both). Whatever get
prints, set takes back unchanged.

Exit status: 0 done, 1 refused or failed (one line on standard error), 2 wrong
usage, 75 refused for now: the game runs or another save of the profile is under
way; the same command may pass later. Nothing is written unless the status is 0.

As a launch option, join the game's command with ';' so that the game starts
whatever morvane-cli answers, and read in the log what it did (Steam's form):
morvane-cli --log ~/.local/state/morvane/launch.log preset . performance ; %command%
A preset there undoes the player's in-game changes to its options on each start.
)";

struct Arguments {
    std::string command;
    std::vector<std::string> words;
    std::optional<std::string> edition;
    std::optional<fs::path> settings;
    bool json = false;
    bool value = false;
    bool force = false;
    bool dryRun = false;
    bool help = false;
    bool version = false;
    std::string helpText; // when help is asked for
};

// The file --log names: each message of the run is appended to it with the time, as well as shown.
// A launcher's command line runs the game after morvane-cli whatever it answers, and nobody sees
// its standard error there; the log is where the player looks afterwards. Nothing about the log
// may change what the command does or how it exits.
class RunLog {
public:
    void Open(const fs::path& path) { m_path = ExpandHome(path); }

    void Write(std::string_view line) {
        if (m_path.empty() || m_broken)
            return;
        std::error_code error;
        if (m_path.has_parent_path())
            fs::create_directories(m_path.parent_path(), error);
        std::ofstream out(m_path, std::ios::app | std::ios::binary);
        out << Timestamp() << ' ' << line << '\n' << std::flush;
        if (!out) {
            // Said once, on standard error only; the run goes on as it would without a log.
            m_broken = true;
            std::cerr << "morvane-cli: cannot write the log " << m_path.string() << "; the command goes on\n";
        }
    }

private:
    // "~/..." as the shell would expand it, for a launcher that passes the word unexpanded.
    static fs::path ExpandHome(const fs::path& path) {
        const std::string text = path.string();
        const char* home = std::getenv("HOME");
        if (home != nullptr && *home != '\0' && (text == "~" || text.starts_with("~/")))
            return fs::path(home) / text.substr(std::min<std::size_t>(2, text.size()));
        return path;
    }

    static std::string Timestamp() {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        char text[32];
        return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local) ? text : "";
    }

    fs::path m_path;
    bool m_broken = false;
};

RunLog g_log;

struct UsageError {
    std::string message;
};

// A word of the command line inside a message, cut to a length a terminal line can hold.
std::string Quoted(std::string_view word) {
    return "'" + ShortenForMessage(word) + "'";
}

// How many single-letter edits turn one name into the other, ignoring ASCII letter case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The options closest to a mistyped name, at most three, the closest first; none when nothing is
// near enough to be what was meant.
std::string Suggestions(std::string_view typed) {
    const std::size_t most = std::max<std::size_t>(2, typed.size() / 3);
    std::vector<std::pair<std::size_t, std::string_view>> near;
    for (const NamedOption& option : NamedOptions()) {
        // A part of the name ("musicvolume") is near too, however many letters it leaves out.
        const bool part =
            typed.size() >= 4 && FoldLetterCase(option.name).find(FoldLetterCase(typed)) != std::string::npos;
        if (const std::size_t distance = EditDistance(typed, option.name); distance <= most || part)
            near.emplace_back(part ? 0 : distance, option.name);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string names;
    for (std::size_t i = 0; i < near.size() && i < 3; ++i)
        names += (i == 0                                           ? ""
                  : i + 1 == std::min<std::size_t>(near.size(), 3) ? " or "
                                                                   : ", ") +
                 std::string(near[i].second);
    return names;
}

// `head` padded to `column`, then `words` filling lines of at most 80 columns, each further line
// starting at `column`. A head wider than the column is followed by one space.
std::string HelpEntry(std::string head, const std::vector<std::string>& words, std::size_t column) {
    constexpr std::size_t kWidth = 80;
    std::string text;
    std::string line = std::move(head);
    line.resize(std::max(line.size() + 1, column), ' ');
    bool lineHasWords = false;
    for (const std::string& word : words) {
        if (lineHasWords && line.size() + 1 + word.size() > kWidth) {
            text += line + '\n';
            line.assign(column, ' ');
            lineHasWords = false;
        }
        line += (lineHasWords ? " " : "") + word;
        lineHasWords = true;
    }
    return text + line + '\n';
}

// The words of a help text, for HelpEntry to fill lines with.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The help's layout: the usage, what the program does, the commands with what each takes, the
// options, then the rest; every line within 80 columns.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string text = "Usage: morvane-cli [OPTIONS] COMMAND [ARGUMENTS]\n\n" + app->get_description();
        text += "\nCommands:\n";
        for (const CLI::App* command : app->get_subcommands({}))
            text += make_subcommand(command);
        text += "\nOptions:\n";
        for (const CLI::Option* option : app->get_options())
            text += make_option(option, false);
        return text + '\n' + app->get_footer();
    }

    std::string make_subcommand(const CLI::App* command) const override {
        std::string head = "  " + command->get_name();
        for (const CommandHelp& entry : kCommands)
            if (entry.name == command->get_name() && !entry.arguments.empty())
                head += " " + std::string(entry.arguments);
        return HelpEntry(std::move(head), Words(command->get_description()), 33);
    }

    std::string make_option(const CLI::Option* option, bool) const override {
        std::string names = option->get_name(false, true);
        for (std::size_t comma = names.find(','); comma != std::string::npos; comma = names.find(',', comma + 2))
            names.replace(comma, 1, ", ");
        std::string head = "  " + names;
        if (option->get_type_size() != 0)
            head += " " + option->get_type_name();
        return HelpEntry(std::move(head), Words(option->get_description()), 29);
    }
};

// The options that take a value.
constexpr std::string_view kValueOptions[] = {"-e", "--edition", "--settings", "--log"};

// The command line read by CLI11: the options may stand anywhere, before or after the command;
// what they are given to is checked by each command. Words CLI11 knows nothing of come back as
// the wrong usage they are, in Morvane's words.
Arguments Parse(int argc, const char* const* argv) {
    Arguments parsed;
    CLI::App app(std::string(kAbout), "morvane-cli");
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(std::string(kFooter));
    app.set_help_flag();
    app.allow_extras();
    // One command; a later word that names another command is an argument (a profile "list").
    app.require_subcommand(0, 1);
    // An option given twice takes its last value, as shells' aliases expect.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    std::string edition;
    std::string settings;
    std::string log;
    CLI::Option* editionOption =
        app.add_option("-e,--edition", edition, "the edition (default: the one Morvane used last)")
            ->type_name("game|hof|toe");
    CLI::Option* settingsOption =
        app.add_option("--settings", settings,
                       "the settings file to use instead of Morvane's own morvane.ini (beside the program, else "
                       "~/.config/morvane/morvane.ini)")
            ->type_name("FILE");
    // Read before the rest (LogOption), so that a wrong command line is logged too.
    app.add_option("--log", log,
                   "also append the errors and the changes made to FILE, each line with the time; a log that "
                   "cannot be written fails nothing")
        ->type_name("FILE");
    app.add_flag("--json", parsed.json, "get, list, options and presets: print JSON");
    app.add_flag("--value", parsed.value, "get: print the bare values");
    app.add_flag("--force", parsed.force, "set, preset and reset: save even while the game runs");
    app.add_flag("--dry-run", parsed.dryRun,
                 "set, preset and reset: print \"variable: old -> new\" for each option that would change, and "
                 "write nothing");
    app.add_flag("-h,--help", parsed.help, "show this help");
    app.add_flag("--version", parsed.version, "show the version");
    for (const CommandHelp& entry : kCommands) {
        CLI::App* command = app.add_subcommand(std::string(entry.name), std::string(entry.description));
        command->group("Commands");
        command->set_help_flag();
        // The options above, given after the command, are the main command line's.
        command->fallthrough();
        command->add_option("arguments", parsed.words)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::string message = error.what();
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]) == "--")
                break;
            else if (i + 1 == argc &&
                     std::find(std::begin(kValueOptions), std::end(kValueOptions), argv[i]) != std::end(kValueOptions))
                message = std::string(argv[i]) + " needs a value";
        throw UsageError{message};
    }
    std::vector<std::string> unknown = app.remaining(true);
    // "--" ends the options; CLI11 keeps it among the words it did not use.
    std::erase(unknown, "--");
    for (const std::string& word : unknown)
        if (word.size() > 1 && word[0] == '-')
            throw UsageError{"unknown option " + Quoted(word)};
    if (!unknown.empty())
        throw UsageError{"unknown command " + Quoted(unknown.front())};
    if (const std::vector<CLI::App*> chosen = app.get_subcommands(); !chosen.empty())
        parsed.command = chosen.front()->get_name();
    if (parsed.help || parsed.command == "help")
        parsed.helpText = app.get_formatter()->make_help(&app, "morvane-cli", CLI::AppFormatMode::Normal);
    if (editionOption->count() > 0)
        parsed.edition = edition;
    if (settingsOption->count() > 0)
        parsed.settings = fs::path(settings);
    return parsed;
}

fs::path ExecutableFolder(const char* argv0) {
#ifdef _WIN32
    // The C runtime's full name of the program, whatever the command line called it.
    const char* name = _pgmptr;
    if (name != nullptr && *name != '\0')
        return fs::path(name).parent_path();
#else
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
#endif
    return fs::absolute(fs::path(argv0 != nullptr ? argv0 : "")).parent_path();
}

constexpr std::pair<std::string_view, Preset> kPresets[] = {
    {"defaults", Preset::Defaults}, {"performance", Preset::Performance}, {"convenience", Preset::Convenience}};

using Json = nlohmann::ordered_json;

// JSON as --json prints it: compact, keys in the order given, text as UTF-8; a byte that is no
// UTF-8 (a profile folder's name from another system) becomes U+FFFD rather than failing.
void PrintJson(const Json& value) {
    std::cout << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// What each preset writes, from the presets themselves as the original game's files take them:
// the help lists the two short ones whole and counts the long one.
std::string PresetsHelp(const fs::path& appDir) {
    std::string text = "\nPresets (the original game's values; 'presets' prints them a line each):\n";
    for (const auto& [name, preset] : kPresets) {
        const std::vector<PresetOptionValue> values = PresetValues(appDir, OriginalEdition(), preset);
        if (preset == Preset::Defaults) {
            text += "  " + std::string(name) + ": gives " + std::to_string(values.size()) +
                    " options the values of the game's own new profile\n";
            continue;
        }
        // As set takes them on a shell's line: a value with spaces quoted.
        std::vector<std::string> words;
        for (const PresetOptionValue& value : values)
            words.push_back(value.option->name + '=' +
                            (value.value.find(' ') == std::string::npos ? value.value : '"' + value.value + '"'));
        text += HelpEntry("  " + std::string(name) + ':', words, 4);
    }
    return text;
}

class Command {
public:
    Command(Arguments arguments, fs::path appDir, fs::path iniPath)
        : m_arguments(std::move(arguments)), m_appDir(std::move(appDir)), m_iniPath(std::move(iniPath)) {}

    int Run() {
        const std::string& command = m_arguments.command;
        if (command == "list")
            return List();
        if (command == "get")
            return Get();
        if (command == "set")
            return Set();
        if (command == "preset")
            return ApplyPreset();
        if (command == "presets")
            return ListPresets();
        if (command == "reset")
            return Reset();
        if (command == "options")
            return ListOptions();
        if (command == "run")
            return RunGame();
        throw UsageError{"unknown command " + Quoted(command)};
    }

private:
    void Expect(bool json, bool force, std::size_t leastWords, std::string_view what) const {
        if (m_arguments.value && m_arguments.command != "get")
            throw UsageError{"--value is not an option of '" + m_arguments.command + "'"};
        if (m_arguments.json && !json)
            throw UsageError{"--json is not an option of '" + m_arguments.command + "'"};
        if (m_arguments.force && !force)
            throw UsageError{"--force is not an option of '" + m_arguments.command + "'"};
        // The commands that change a profile are the ones that can show the change instead.
        if (m_arguments.dryRun && !force)
            throw UsageError{"--dry-run is not an option of '" + m_arguments.command + "'"};
        if (m_arguments.words.size() < leastWords)
            throw UsageError{"'" + m_arguments.command + "' needs " + std::string(what)};
    }

    // The window's first start: a folder the settings file does not name is looked for (Wine and
    // Proton prefixes, Steam, GOG, Heroic, Lutris) and stored, so a fresh home needs no window
    // first. Only Morvane's settings file is written; no profile is.
    void Discover() const {
        EnsureSettingsFolder(m_iniPath);
        const GameLocator locator(Environment::FromProcess());
        const StartupDecision decision = DecideStartupFolders(m_iniPath, locator);
        m_opened = decision.settingsDialogNeeded ? &StoredEdition(SettingsSnapshot(m_iniPath)) : decision.selected;
    }

    const Edition& SelectedEdition() const {
        if (!m_arguments.edition)
            return *m_opened;
        return *FindEdition(*m_arguments.edition);
    }

    ProfileSession OpenProfile(ProfileSession::Access access = ProfileSession::Access::Read) const {
        return ProfileSession(m_iniPath, m_appDir, SelectedEdition(), m_arguments.words.front(), access, m_opened);
    }

    // Edits the profile as the window's load and Save would. The edits are tried on a reading first,
    // so a value that is refused changes nothing, not even the copies a load makes; a dry run prints
    // what that reading would save and stops there.
    void EditProfile(const std::function<void(ProfileSession&)>& edit) const {
        Discover();
        ProfileSession trial = OpenProfile();
        edit(trial);
        if (m_arguments.dryRun) {
            for (const OptionChange& change : trial.PendingChanges())
                std::cout << change.option->name << ": " << change.before << " -> " << change.after << '\n';
            return;
        }
        ProfileSession profile = OpenProfile(ProfileSession::Access::Edit);
        edit(profile);
        const std::vector<OptionChange> changes = profile.PendingChanges();
        profile.Save(m_arguments.force);
        const std::string where = std::string(SelectedEdition().name) + " profile " + profile.Profile() + ": ";
        if (changes.empty())
            g_log.Write(where + "nothing to change");
        for (const OptionChange& change : changes)
            g_log.Write(where + change.option->name + ": " + change.before + " -> " + change.after);
    }

    int List() const {
        Expect(true, false, 0, "");
        if (!m_arguments.words.empty())
            throw UsageError{"'list' takes no arguments"};
        Discover();
        const Edition* only = m_arguments.edition ? FindEdition(*m_arguments.edition) : nullptr;
        Json json = Json::array();
        const EditionFolders folders = ReadEditionFolders(SettingsSnapshot(m_iniPath));
        for (const EditionProfiles& entry : ListEditionProfiles(m_iniPath, m_opened)) {
            if (only != nullptr && entry.edition != only)
                continue;
            if (m_arguments.json) {
                Json edition = {{"edition", std::string(entry.edition->name)},
                                {"title", std::string(entry.edition->title)},
                                {"folder", entry.folder},
                                {"install", folders.Game(*entry.edition)},
                                {"profiles", entry.names},
                                {"current", nullptr},
                                // The edition the commands use when no --edition is given.
                                {"opened", entry.edition == m_opened}};
                if (entry.current >= 0)
                    edition["current"] = entry.names[static_cast<std::size_t>(entry.current)];
                json.push_back(std::move(edition));
                continue;
            }
            std::cout << entry.edition->title << " (" << entry.edition->name
                      << "): " << (entry.folder.empty() ? "no profiles folder set" : entry.folder) << '\n';
            for (std::size_t i = 0; i < entry.names.size(); ++i)
                std::cout << (static_cast<int>(i) == entry.current ? "* " : "  ") << entry.names[i] << '\n';
        }
        if (m_arguments.json)
            PrintJson(json);
        return kDone;
    }

    int Get() const {
        Expect(true, false, 1, "a profile");
        if (m_arguments.value && m_arguments.json)
            throw UsageError{"--value and --json exclude each other"};
        if (m_arguments.value && m_arguments.words.size() < 2)
            throw UsageError{"'get --value' needs a profile and the options to print"};
        std::vector<const NamedOption*> options;
        for (std::size_t i = 1; i < m_arguments.words.size(); ++i)
            options.push_back(Named(m_arguments.words[i]));
        if (options.empty())
            for (const NamedOption& option : NamedOptions())
                options.push_back(&option);
        Discover();
        const ProfileSession profile = OpenProfile();
        Json json = Json::object();
        for (const NamedOption* option : options) {
            const OptionValue shown = profile.Value(*option);
            if (m_arguments.value) {
                std::cout << shown.value << '\n';
            } else if (m_arguments.json) {
                Json& entry = json[option->name] = {{"value", shown.value}};
                if (!shown.entry.empty())
                    entry["entry"] = shown.entry;
            } else {
                std::cout << option->name << " = " << shown.value;
                if (!shown.entry.empty())
                    std::cout << " (" << shown.entry << ')';
                std::cout << '\n';
            }
        }
        if (m_arguments.json)
            PrintJson(json);
        return kDone;
    }

    int Set() const {
        Expect(false, true, 2, "a profile and at least one VARIABLE=VALUE");
        std::vector<std::pair<const NamedOption*, std::string>> assignments;
        for (std::size_t i = 1; i < m_arguments.words.size(); ++i) {
            const std::string& word = m_arguments.words[i];
            const std::size_t equals = word.find('=');
            if (equals == std::string::npos || equals == 0)
                throw UsageError{Quoted(word) + " is no VARIABLE=VALUE"};
            const NamedOption* option = Named(word.substr(0, equals));
            // Which of two values would win is nothing a script should have to guess.
            for (const auto& assigned : assignments)
                if (assigned.first == option)
                    throw UsageError{option->name + " is given twice"};
            assignments.emplace_back(option, word.substr(equals + 1));
        }
        EditProfile([&assignments](ProfileSession& profile) {
            for (const auto& [option, value] : assignments)
                profile.Set(*option, value);
        });
        return kDone;
    }

    int ApplyPreset() const {
        Expect(false, true, 2, "a profile and a preset name");
        if (m_arguments.words.size() > 2)
            throw UsageError{"'preset' takes one preset name"};
        const std::string& name = m_arguments.words[1];
        for (const auto& [presetName, preset] : kPresets) {
            if (name != presetName)
                continue;
            EditProfile([preset](ProfileSession& profile) { profile.Apply(preset); });
            return kDone;
        }
        throw UsageError{"unknown preset " + Quoted(name) + " (defaults, performance or convenience)"};
    }

    // Each preset's values as the edition's own files would take them, so a script can see what a
    // preset does before applying it.
    int ListPresets() const {
        Expect(true, false, 0, "");
        std::vector<std::pair<std::string_view, Preset>> shown;
        for (const auto& entry : kPresets)
            if (m_arguments.words.empty() ||
                std::find(m_arguments.words.begin(), m_arguments.words.end(), entry.first) != m_arguments.words.end())
                shown.push_back(entry);
        for (const std::string& word : m_arguments.words)
            if (std::none_of(std::begin(kPresets), std::end(kPresets),
                             [&word](const auto& entry) { return entry.first == word; }))
                throw UsageError{"unknown preset " + Quoted(word) + " (defaults, performance or convenience)"};
        Discover();
        Json json = Json::object();
        for (const auto& [name, preset] : shown) {
            const std::vector<PresetOptionValue> values = PresetValues(m_appDir, SelectedEdition(), preset);
            if (!m_arguments.json) {
                std::cout << name << '\n';
                for (const PresetOptionValue& value : values)
                    std::cout << "  " << value.option->name << " = " << value.value << '\n';
                continue;
            }
            Json& written = json[std::string(name)] = Json::object();
            for (const PresetOptionValue& value : values)
                written[value.option->name] = value.value;
        }
        if (m_arguments.json)
            PrintJson(json);
        return kDone;
    }

    int Reset() const {
        Expect(false, true, 2, "a profile and at least one VARIABLE");
        std::vector<const NamedOption*> options;
        for (std::size_t i = 1; i < m_arguments.words.size(); ++i)
            options.push_back(Named(m_arguments.words[i]));
        EditProfile([&options](ProfileSession& profile) {
            for (const NamedOption* option : options)
                profile.Reset(*option);
        });
        return kDone;
    }

    // Every option a script can name, with what it takes, so that nobody learns them from refusals.
    int ListOptions() const {
        Expect(true, false, 0, "");
        if (!m_arguments.words.empty())
            throw UsageError{"'options' takes no arguments"};
        Discover();
        const Edition& edition = SelectedEdition();
        const std::vector<std::string> defaults = GameDefaultValues(m_appDir, edition);
        const std::filesystem::path language = DecideLanguage(m_appDir, m_iniPath).languageFile;
        Json json = Json::array();
        const auto options = NamedOptions();
        for (std::size_t i = 0; i < options.size(); ++i) {
            const NamedOption& option = options[i];
            const CatalogueRow& row = *option.row;
            const OptionDescription description = DescribeOption(option);
            std::string label(row.caption);
            if (const CaptionAndHint* texts = FindOptionControlTexts(row.control); texts && !language.empty()) {
                const std::string text = ReadLanguageText(language, texts->caption);
                if (!text.empty() && text != texts->caption.missing)
                    label = text;
            }
            const std::string file =
                edition.FileName(row.readDocument == CfgDocument::AutoexecCfg ? "autoexec" : "user");
            if (!m_arguments.json) {
                std::cout << option.name << "\n  label: " << label << "\n  file: " << file
                          << "\n  kind: " << description.kind << "\n  takes: " << description.takes
                          << "\n  default: " << defaults[i] << '\n';
                continue;
            }
            Json entry = {{"name", option.name},
                          {"label", label},
                          {"file", file},
                          {"kind", std::string(description.kind)},
                          {"takes", description.takes}};
            if (!description.step.empty()) {
                entry["minimum"] = description.minimum;
                entry["maximum"] = description.maximum;
                entry["step"] = description.step;
            }
            if (!description.values.empty())
                entry["values"] = description.values;
            entry["default"] = defaults[i];
            json.push_back(std::move(entry));
        }
        if (m_arguments.json)
            PrintJson(json);
        return kDone;
    }

    int RunGame() const {
        Expect(false, false, 0, "");
        if (!m_arguments.words.empty())
            throw UsageError{"'run' takes no arguments"};
        Discover();
        const Edition& edition = SelectedEdition();
        LaunchContext context;
        const char* path = std::getenv("PATH");
        context.pathVariable = path != nullptr ? path : "";
        context.environment = Environment::FromProcess();
        const char* wineDebug = std::getenv("WINEDEBUG");
        context.wineDebug = wineDebug != nullptr ? wineDebug : "";
        StartDetached(PlanGameStart(ReadEditionFolders(SettingsSnapshot(m_iniPath)).Game(edition), edition, context));
        return kDone;
    }

    static const NamedOption* Named(const std::string& name) {
        const NamedOption* option = FindNamedOption(name);
        if (option == nullptr) {
            const std::string near = Suggestions(name);
            throw UsageError{
                "no option " + Quoted(name) +
                (near.empty() ? std::string(" ('morvane-cli options' lists them)") : " (did you mean " + near + "?)")};
        }
        return option;
    }

    Arguments m_arguments;
    fs::path m_appDir;
    fs::path m_iniPath;
    mutable const Edition* m_opened = &OriginalEdition();
};

int Fail(int code, std::string_view message) {
    std::string line(message);
    // One line each: a message of the core may hold several.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << "morvane-cli: " << line << '\n';
    g_log.Write("morvane-cli: " + line);
    return code;
}

} // namespace

// The file of --log, looked for before the rest is read, so that a wrong command line is logged too.
std::optional<fs::path> LogOption(int argc, const char* const* argv) {
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::string_view word = argv[i];
        if (word == "--log" && i + 1 < argc)
            return fs::path(argv[i + 1]);
        if (word.starts_with("--log="))
            return fs::path(word.substr(6));
    }
    return std::nullopt;
}

int main(int argc, char* argv[]) {
    if (const std::optional<fs::path> log = LogOption(argc, argv))
        g_log.Open(*log);
    try {
        const Arguments arguments = Parse(argc, argv);
        const fs::path executableFolder = ExecutableFolder(argc > 0 ? argv[0] : nullptr);
        const fs::path appDir = FindDataFolder(executableFolder, "template").parent_path();
        if (arguments.help || arguments.command == "help") {
            std::cout << arguments.helpText;
            // Without the game's own files beside the program there is nothing to list.
            try {
                std::cout << PresetsHelp(appDir);
            } catch (const std::exception&) {
            }
            return kDone;
        }
        if (arguments.version) {
            std::cout << "morvane-cli " << kAppVersion << '\n' << kLicenceNotice;
            return kDone;
        }
        if (arguments.command.empty())
            throw UsageError{"no command given"};
        if (arguments.edition && FindEdition(*arguments.edition) == nullptr)
            throw UsageError{"unknown edition " + Quoted(*arguments.edition) + " (game, hof or toe)"};
        fs::path iniPath = arguments.settings.value_or(SettingsFilePath(executableFolder));
        Command command(arguments, appDir, std::move(iniPath));
        const int code = command.Run();
        // A full disk or a closed pipe must not pass for a printed answer.
        if (!(std::cout << std::flush))
            return Fail(kRefused, "cannot write to standard output");
        return code;
    } catch (const UsageError& error) {
        return Fail(kWrongUsage, error.message + "; try 'morvane-cli --help'");
    } catch (const BusyError& error) {
        return Fail(kTryAgain, error.what());
    } catch (const std::exception& error) {
        return Fail(kRefused, error.what());
    }
}
