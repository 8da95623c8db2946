#pragma once

#include "core/app/AppState.h"
#include "core/catalogue/OptionText.h"
#include "core/catalogue/Presets.h"
#include "core/edition/Editions.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The profiles of one edition as the window would list them.
struct EditionProfiles {
    const Edition* edition = nullptr;
    std::string folder;             // its profiles folder; empty when none is set
    std::vector<std::string> names; // ListProfiles
    int current = -1;               // the one the window opens (SelectProfile); -1 for none
};

// Every edition this Morvane knows, in table order; the current profile is marked in the edition
// the window opens only (`opened`; the stored edition when none is given).
std::vector<EditionProfiles> ListEditionProfiles(const std::filesystem::path& iniPath, const Edition* opened = nullptr);

// The name a command line gives for the current profile, so that a launcher need not name one.
inline constexpr std::string_view kCurrentProfileName = ".";

// The profile the window would open in `edition`: Morvane's last one when `edition` is the one it
// opens (`opened`), else the one the game uses, else the first; empty when there is none.
std::string CurrentProfileOf(const std::filesystem::path& iniPath, const Edition& edition, const Edition& opened);

// An option a preset sets, with the value it writes (as the file holds it).
struct PresetOptionValue {
    const NamedOption* option = nullptr;
    std::string value;
};
// What `preset` writes for each option it sets, applied to the game's own files of the edition
// (Morvane's template folder under `appDir`), in catalogue order.
std::vector<PresetOptionValue> PresetValues(const std::filesystem::path& appDir, const Edition& edition, Preset preset);

// Each option's value in the game's own files of the edition (Morvane's template), parallel to
// NamedOptions(): what a new profile holds and what Reset gives.
std::vector<std::string> GameDefaultValues(const std::filesystem::path& appDir, const Edition& edition);

// An option whose value a save would change.
struct OptionChange {
    const NamedOption* option = nullptr;
    std::string before;
    std::string after;
};

// One profile read, edited and saved without a window, by the window's rules: the values are read
// by GetAllParams, edits are control states, and a save writes only what changed (DocumentsToSave,
// SaveProfileFiles: backups, atomic files).
class ProfileSession {
public:
    // Read: the profile is read as the window's load would show it, and nothing is written
    // (ReadProfileAsLoaded). Edit: it is loaded as the window loads it, copies included
    // (LoadProfileFiles), so that a save leaves it as the window's load and Save would.
    enum class Access { Read, Edit };
    // Reads the profile named `profile` (exactly, else ignoring letter case) of the edition;
    // kCurrentProfileName stands for CurrentProfileOf(`opened`).
    // Throws MorvaneError when the edition has no profiles folder, there is no such profile or a
    // file cannot be read. `appDir` holds Morvane's template folder.
    ProfileSession(const std::filesystem::path& iniPath, const std::filesystem::path& appDir, const Edition& edition,
                   const std::string& profile, Access access = Access::Read, const Edition* opened = nullptr);

    const std::string& Profile() const { return m_profile; }
    OptionValue Value(const NamedOption& option) const;
    // Takes the text as SetOptionText does; the text the profile holds now (what Value shows) is
    // always taken, and leaves the option as it stands.
    void Set(const NamedOption& option, std::string_view text);
    void Apply(Preset preset) { ApplyPreset(m_options, preset); }
    // Gives the option the value of the game's own files (Morvane's template of the edition).
    void Reset(const NamedOption& option);
    // What a save would change, option by option in catalogue order; nothing is written.
    std::vector<OptionChange> PendingChanges() const;

    enum class Outcome { Saved, NothingChanged };
    // Saves the edits. Refuses with MorvaneError, writing nothing, while the edition's game runs
    // (it writes its options when it ends) unless `force`, and when a file changed on disk since
    // it was read. `processRoot` is where running programs are looked for (tests give their own).
    Outcome Save(bool force, const std::filesystem::path& processRoot = std::filesystem::path("/proc"));

private:
    AppState m_state;
    const Edition& m_edition;
    std::string m_profile;
    std::string m_consolePassword;
    CatalogueState m_options;
};

} // namespace morvane
