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

constexpr std::string_view kHelp = R"(Usage: morvane-cli [OPTIONS] COMMAND [ARGUMENTS]

Reads and changes the options of Heroes of Might and Magic V profiles, by the
same rules and with the same saves as Morvane's window.

Commands:
  list                           the editions and their profiles (* marks the
                                 current one)
  get PROFILE [VARIABLE...]      "variable = value" for each option (all when none named);
                                 a choice list also shows its entry's name
  get --value PROFILE VARIABLE...  only the values, one a line
  set PROFILE VARIABLE=VALUE...  changes options; one invalid value changes nothing
  preset PROFILE NAME            applies a preset: defaults, performance or convenience
  options                        every option: its label, file, kind, what it takes, default
  presets [NAME...]              the values each preset writes
  reset PROFILE VARIABLE...      gives options the game's own values (its new profile's)
  run                            starts the game as Morvane's Run game does
  help                           shows this help

Options:
  --edition game|hof|toe   the edition (default: the one Morvane used last)
  --settings FILE          the settings file to use instead of Morvane's own morvane.ini
                           (beside the program, else ~/.config/morvane/morvane.ini)
  --log FILE               also append the errors and the changes made to FILE, each line
                           with the time; a log that cannot be written fails nothing
  --json                   get, list, options and presets: print JSON
  --value                  get: print the bare values
  --force                  set, preset and reset: save even while the game runs
  --dry-run                set, preset and reset: print "variable: old -> new" for each
                           option that would change, and write nothing
  -h, --help               show this help
  --version                show the version

PROFILE "." is the current profile, the one Morvane's window opens.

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
A preset there undoes the player's in-game changes to its options at every start.
)";

struct Arguments {
    std::string command;
    std::vector<std::string> words;
    std::optional<std::string> edition;
    std::optional<fs::path> settings;
    std::optional<fs::path> log;
    bool json = false;
    bool value = false;
    bool force = false;
    bool dryRun = false;
    bool help = false;
    bool version = false;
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

// "--name VALUE" or "--name=VALUE"; nothing when `word` is another option.
std::optional<std::string> ValueOfOption(std::string_view name, const std::vector<std::string>& words, std::size_t& i) {
    const std::string_view word = words[i];
    if (word == name) {
        if (i + 1 >= words.size())
            throw UsageError{std::string(name) + " needs a value"};
        return words[++i];
    }
    if (word.size() > name.size() && word.substr(0, name.size()) == name && word[name.size()] == '=')
        return std::string(word.substr(name.size() + 1));
    return std::nullopt;
}

Arguments Parse(const std::vector<std::string>& words) {
    Arguments parsed;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnd || word.empty() || word[0] != '-' || word == "-") {
            if (parsed.command.empty())
                parsed.command = word;
            else
                parsed.words.push_back(word);
        } else if (word == "--") {
            optionsEnd = true;
        } else if (word == "-h" || word == "--help") {
            parsed.help = true;
        } else if (word == "--version") {
            parsed.version = true;
        } else if (word == "--json") {
            parsed.json = true;
        } else if (word == "--value") {
            parsed.value = true;
        } else if (word == "--force") {
            parsed.force = true;
        } else if (word == "--dry-run") {
            parsed.dryRun = true;
        } else if (auto edition = ValueOfOption("--edition", words, i)) {
            parsed.edition = std::move(edition);
        } else if (auto settings = ValueOfOption("--settings", words, i)) {
            parsed.settings = fs::path(*settings);
        } else if (auto log = ValueOfOption("--log", words, i)) {
            parsed.log = fs::path(*log);
        } else {
            throw UsageError{"unknown option " + Quoted(word)};
        }
    }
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

std::string JsonText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// `words` as lines of at most 80 columns, each starting with `indent`.
std::string Wrapped(const std::vector<std::string>& words, std::string_view indent) {
    constexpr std::size_t kWidth = 80;
    std::string text;
    std::string line(indent);
    for (const std::string& word : words) {
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
            text += line + '\n';
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    return text + line + '\n';
}

// What each preset writes, from the presets themselves as the original game's files take them:
// the help lists the two short ones whole and counts the long one.
std::string PresetsHelp(const fs::path& appDir) {
    std::string text = "\nPresets (the values of the original game's files; 'presets' prints them a line each):\n";
    for (const auto& [name, preset] : kPresets) {
        const std::vector<PresetOptionValue> values = PresetValues(appDir, OriginalEdition(), preset);
        if (preset == Preset::Defaults) {
            text += "  " + std::string(name) + ": gives " + std::to_string(values.size()) +
                    " options the values of the game's own new profile\n";
            continue;
        }
        std::vector<std::string> words{std::string(name) + ':'};
        for (const PresetOptionValue& value : values)
            words.push_back(value.option->name + '=' + (value.value.find(' ') == std::string::npos
                                                           ? value.value
                                                           : '"' + value.value + '"'));
        text += Wrapped(words, "  ");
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
        std::string json;
        const EditionFolders folders = ReadEditionFolders(SettingsSnapshot(m_iniPath));
        for (const EditionProfiles& entry : ListEditionProfiles(m_iniPath, m_opened)) {
            if (only != nullptr && entry.edition != only)
                continue;
            if (m_arguments.json) {
                json += json.empty() ? "[" : ",";
                json += "{\"edition\":" + JsonText(entry.edition->name) +
                        ",\"title\":" + JsonText(entry.edition->title) + ",\"folder\":" + JsonText(entry.folder) +
                        ",\"install\":" + JsonText(folders.Game(*entry.edition)) + ",\"profiles\":[";
                for (std::size_t i = 0; i < entry.names.size(); ++i) {
                    json += i == 0 ? "" : ",";
                    json += JsonText(entry.names[i]);
                }
                json += "],\"current\":" +
                        (entry.current < 0 ? std::string("null")
                                           : JsonText(entry.names[static_cast<std::size_t>(entry.current)])) +
                        "}";
                continue;
            }
            std::cout << entry.edition->title << " (" << entry.edition->name
                      << "): " << (entry.folder.empty() ? "no profiles folder set" : entry.folder) << '\n';
            for (std::size_t i = 0; i < entry.names.size(); ++i)
                std::cout << (static_cast<int>(i) == entry.current ? "* " : "  ") << entry.names[i] << '\n';
        }
        if (m_arguments.json)
            std::cout << (json.empty() ? "[" : json) << "]\n";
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
        std::string json;
        for (const NamedOption* option : options) {
            const OptionValue shown = profile.Value(*option);
            if (m_arguments.value) {
                std::cout << shown.value << '\n';
            } else if (m_arguments.json) {
                json += json.empty() ? "{" : ",";
                json += JsonText(option->name);
                json += ":{\"value\":";
                json += JsonText(shown.value);
                if (!shown.entry.empty())
                    json += ",\"entry\":" + JsonText(shown.entry);
                json += "}";
            } else {
                std::cout << option->name << " = " << shown.value;
                if (!shown.entry.empty())
                    std::cout << " (" << shown.entry << ')';
                std::cout << '\n';
            }
        }
        if (m_arguments.json)
            std::cout << (json.empty() ? "{" : json) << "}\n";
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
        std::string json;
        for (const auto& [name, preset] : shown) {
            const std::vector<PresetOptionValue> values = PresetValues(m_appDir, SelectedEdition(), preset);
            if (!m_arguments.json) {
                std::cout << name << '\n';
                for (const PresetOptionValue& value : values)
                    std::cout << "  " << value.option->name << " = " << value.value << '\n';
                continue;
            }
            json += json.empty() ? "{" : ",";
            json += JsonText(name) + ":{";
            for (std::size_t i = 0; i < values.size(); ++i)
                json += (i == 0 ? "" : ",") + JsonText(values[i].option->name) + ":" + JsonText(values[i].value);
            json += "}";
        }
        if (m_arguments.json)
            std::cout << (json.empty() ? "{" : json) << "}\n";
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
        std::string json;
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
            json += json.empty() ? "[" : ",";
            json += "{\"name\":" + JsonText(option.name) + ",\"label\":" + JsonText(label) +
                    ",\"file\":" + JsonText(file) + ",\"kind\":" + JsonText(description.kind) +
                    ",\"takes\":" + JsonText(description.takes);
            if (!description.step.empty())
                json += ",\"minimum\":" + JsonText(description.minimum) +
                        ",\"maximum\":" + JsonText(description.maximum) + ",\"step\":" + JsonText(description.step);
            if (!description.values.empty()) {
                json += ",\"values\":[";
                for (std::size_t v = 0; v < description.values.size(); ++v)
                    json += (v == 0 ? "" : ",") + JsonText(description.values[v]);
                json += "]";
            }
            json += ",\"default\":" + JsonText(defaults[i]) + "}";
        }
        if (m_arguments.json)
            std::cout << (json.empty() ? "[" : json) << "]\n";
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
std::optional<fs::path> LogOption(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size() && words[i] != "--"; ++i) {
        try {
            if (auto log = ValueOfOption("--log", words, i))
                return fs::path(*log);
        } catch (const UsageError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (const std::optional<fs::path> log = LogOption(words))
        g_log.Open(*log);
    try {
        const Arguments arguments = Parse(words);
        const fs::path executableFolder = ExecutableFolder(argc > 0 ? argv[0] : nullptr);
        const fs::path appDir = FindDataFolder(executableFolder, "template").parent_path();
        if (arguments.help || arguments.command == "help") {
            std::cout << kHelp;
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
