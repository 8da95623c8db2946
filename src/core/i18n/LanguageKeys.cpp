/*
 * Builds the list of texts a language file can supply, in reading order, and answers lookups in
 * it. Fixed tables cover the actions, menus, preset buttons, other windows and messages; the texts
 * of pages, groups, option controls and list items are derived from the catalogue.
 * MakeLanguageKeys joins both kinds into one list without repeats, which LanguageKeys and
 * FindLanguageKey serve. The derived lists are built on first use in function-local statics and
 * not changed afterwards, so the spans and pointers handed out stay valid while the program runs.
 */
#include "core/i18n/LanguageKeys.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <vector>

namespace morvane {
namespace {

using namespace language;

// The order here is also the order of these keys in LanguageKeys(), and so of the missing keys in
// a language check.
constexpr CaptionAndHint kActions[] = {
    kOriginalProfiles, kAddon1Profiles, kAddon2Profiles, kNew, kRename, kDelete, kSave, kReopen, kExit, kSettings,
    kViewReadMe,       kAbout,          kWebSite,        kVH,  kClear,  kGame,   kHOF,  kTOE,    kView, kProgramms,
};

constexpr LanguageKey kMenus[] = {kMenuProfile, kMenuTools, kMenuProgramms, kMenuHelp};

constexpr CaptionAndHint kPresets[] = {kDefaults, kPerformance, kConvenience};

// Listed after the option controls. These windows have no catalogue entry behind them here, so a
// new text of theirs has to be added by hand.
constexpr LanguageKey kOtherWindows[] = {
    kSettingsGamePath,
    kSettingsProfilesPath,
    kSettingsProfilesHOFPath,
    kSettingsGameTOEPath,
    kSettingsProfilesTOEPath,
    kSettingsSplashScreen,
    kSettingsBackup,
    kSettingsLanguage,
    kButtonOk,
    kButtonCancel,
    kProgrammsCaption,
    kProgrammsAdd,
    kProgrammsEdit,
    kProgrammsDelete,
    kProgramName,
    kProgramPath,
    kProgramParam,
    kItemProgrammCaption,
    kItemProgrammAllFiles,
};

// A message key left out of this table is unknown to FindLanguageKey, and the language check would
// then report a correct line for it as an unknown key.
constexpr LanguageKey kMessages[] = {
    kPerformanceMessage,
    kGamePathMessage,
    kProfilesPathMessage,
    kFolderMissingMessage,
    kFolderOfOtherEditionMessage,
    kNewProfileCaption,
    kNewProfileText,
    kRenameProfileCaption,
    kRenameProfileText,
    kProfileExists,
    kDeleteProfileText,
    kDeleteProfileRemains,
    kInvalidProfileName,
    kProfileNameEnd,
    kProfileNameCharacters,
    kProfileNameDevice,
    kStartNoWine,
    kStartNoFile,
    kStartOpenQuote,
    kStartNoOpener,
    kStartNoSteam,
    kStartNoGameFolder,
    kStartNoReadMe,
    kStartNoHandler,
    kStartRefused,
    kStartNoWine32,
    kStartNoProtonPrefix,
    kStartNoProton,
    kStartNoLauncherProton,
    kStartProtonPrefixOnly,
    kStartNotInstalled,
    kStartEndedAtOnce,
    kStartEndedSilently,
    kRestartRefused,
    kLanguageFileTooLarge,
    kSaveChanges,
    kChangedOnDiskMerged,
    kChangedOnDiskConflict,
    kChangedOnDiskKeepMine,
    kChangedOnDiskKeepFile,
    kChangedOnDiskReloaded,
    kChangedOnDiskPending,
    kSaveBusy,
    kGameRunningSave,
    kGameRunningStart,
};

constexpr std::string_view kTabsSection = "Tabs";

// The order in which the option controls' sections are read: the check boxes, then the controls
// that carry their caption on a label. The texts themselves come from the catalogue.
constexpr std::string_view kOptionSectionOrder[] = {
    "adventure_quick_combat",
    "movement_reminder",
    "invert_camera",
    "tutorial_show",
    "autosave",
    "prefer_special_hero_trail",
    "combat_show_grid",
    "combat_show_movement_shade",
    "combat_show_target_shade",
    "camera_cinematic",
    "ui_use_hwcursor",
    "h5_simple_render",
    "gfx_nopixelshaders",
    "disable_3dtown",
    "gfx_tnl_mode",
    "gfx_water_reflection",
    "gfx_effect_alpha_treshold",
    "hero_trace",
    "gfx_fullscreen",
    "combat_transparent_walls",
    "gfx_lm_calc",
    "gfx_lm_quality",
    "gfx_static_nooverwrite",
    "gfx_particles",
    "gfx_vsync",
    "gfx_fix_ban_np2",
    "gfx_fix_nv_np2_hack",
    "gfx_quality2",
    "gfx_dynamic_lights",
    "gfx_noshadows",
    "save_before_combat",
    "alt_highlight_adventure_objects",
    "dev_console_password",
    "game_writelog",
    "Tooltips_RightClickEnabled",
    "quick_combat_show_progress",
    "combat_new_autoplacing",
    "builded_selection",
    "show_adventure_cell",
    "mainmenu",
    "minimize_on_deactivate",
    "sound_ambient_enable",
    "ui_open_atb_bar",
    "ui_open_res_bar",
    "ui_open_minimap",
    "ui_open_hero_town_list",
    "view_state",
    "custom_game_show_mp_maps",
    // Labelled controls.
    "game_scrollsensitivity",
    "Tooltips_HoverTimeout",
    "adventure_speed_human",
    "adventure_speed_ai",
    "combat_dynamic_mode",
    "combat_time_factor",
    "sound_musicvolume",
    "sound_sfxvolume",
    "gfx_resolution",
    "gfx_quality",
    "gfx_gamma",
    "gfx_fsaa",
    "gfx_anisotropic_filter",
    "adv_camera_mode",
    "gfx_depth_tex_resolution",
    "gfx_texture_mip",
    "gfx_quality_ex",
    "quick_combat_step_limit",
    "ATBAction",
    "ATBBar_Icon_Width",
    "TownIcons",
    "change_tb_fade_0",
    "change_tb_fade_1",
    "change_tb_fade_2",
    "change_tb_fade_3",
    "change_tb_fade_4",
    "icon_fade",
    "icon_alpha",
    "combat_starting_delay_time",
    "ui_flying_signs_speed",
    "ui_sign_duration",
    "net_ubi_cdkey_port",
    "net_game_port",
    "net_lan_match_maker_port",
    "credits_move_speed",
};

// The row's own caption and hint become the built-in texts of the two keys, which share the row's
// language section.
CaptionAndHint RowTexts(const CatalogueRow& row) {
    const std::string_view section = row.LanguageSection();
    return {row.control, {section, "Caption", row.caption}, {section, "Hint", row.hint}};
}

// A label supplies a caption only, so its hint key stays empty.
CaptionAndHint LabelTexts(const CatalogueLabel& label) {
    return {label.name, {label.languageSection, "Caption", label.caption}, {}};
}

// For each section in the order, takes the matching catalogue rows and then the matching labels,
// both in catalogue order. Sections are compared with letter case, so a name spelt differently in
// the order matches nothing and its control falls to the end of the list.
std::vector<CaptionAndHint> MakeOptionControlTexts() {
    std::vector<CaptionAndHint> texts;
    // The flags make sure that a control is listed once, even if its section were named twice in
    // the order, and show the loops at the end which controls are still to be added.
    std::vector<bool> rowTaken(CatalogueRows().size(), false);
    std::vector<bool> labelTaken(CatalogueLabels().size(), false);
    for (const std::string_view section : kOptionSectionOrder) {
        const auto rows = CatalogueRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rowTaken[i] && rows[i].LanguageSection() == section) {
                rowTaken[i] = true;
                texts.push_back(RowTexts(rows[i]));
            }
        const auto labels = CatalogueLabels();
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (!labelTaken[i] && labels[i].languageSection == section) {
                labelTaken[i] = true;
                texts.push_back(LabelTexts(labels[i]));
            }
    }
    // A control added to the catalogue reads its texts even before it is placed in the order.
    for (std::size_t i = 0; i < rowTaken.size(); ++i)
        if (!rowTaken[i])
            texts.push_back(RowTexts(CatalogueRows()[i]));
    // Unlike a row, a label without a language section is left out here: it has no text to read.
    for (std::size_t i = 0; i < labelTaken.size(); ++i)
        if (!labelTaken[i] && !CatalogueLabels()[i].languageSection.empty())
            texts.push_back(LabelTexts(CatalogueLabels()[i]));
    return texts;
}

// Built on the first call. FindOptionControlTexts hands out pointers into this vector, so it must
// stay unchanged once made.
const std::vector<CaptionAndHint>& OptionTexts() {
    static const std::vector<CaptionAndHint> texts = MakeOptionControlTexts();
    return texts;
}

// `keys` owns the item keys and the spans in `lists` point into them, so the two must live
// together. A move keeps the inner vectors' storage and with it the spans; a copy would leave its
// spans pointing into the original.
struct ItemLists {
    std::vector<std::vector<LanguageKey>> keys;
    std::vector<ListItemTexts> lists;
};

const ItemLists& AllItemLists() {
    static const ItemLists itemLists = [] {
        ItemLists made;
        // The keys of all sections are completed first and the spans are taken in a second loop,
        // when no inner vector can grow any more.
        for (const ItemSection& section : kItemSections) {
            const CatalogueRow* row = FindCatalogueRow(section.control);
            std::vector<LanguageKey> keys;
            for (std::size_t i = 0; i < section.keys.size(); ++i) {
                // Key and design text are paired by position. With three keys and a row of two
                // items, the third key gets an empty built-in text; without a row, all of them do.
                const bool hasDesignText = row != nullptr && i < row->items.size();
                keys.push_back({section.section, section.keys[i], hasDesignText ? row->items[i] : std::string_view()});
            }
            made.keys.push_back(std::move(keys));
        }
        for (std::size_t i = 0; i < std::size(kItemSections); ++i) {
            // Index i means the same section in kItemSections and in made.keys, since the loop
            // above adds one vector per section, even an empty one. Without a row the first item,
            // number 0, is selected.
            const CatalogueRow* row = FindCatalogueRow(kItemSections[i].control);
            made.lists.push_back({kItemSections[i].control, made.keys[i], row != nullptr ? row->initialNumber : 0});
        }
        return made;
    }();
    return itemLists;
}

// nullptr for a control that has no list of words, which is the usual case when MakeLanguageKeys
// asks.
const ListItemTexts* ItemListOf(std::string_view control) {
    for (const ListItemTexts& list : AllItemLists().lists)
        if (list.control == control)
            return &list;
    return nullptr;
}

// The built-in text takes no part: [TABS] game and [Tabs] Game are the same key whatever their
// texts. Only ASCII letters are folded.
bool SameKey(const LanguageKey& a, const LanguageKey& b) {
    return EqualsIgnoringAsciiCase(a.section, b.section) && EqualsIgnoringAsciiCase(a.key, b.key);
}

std::vector<LanguageKey> MakeLanguageKeys() {
    std::vector<LanguageKey> keys;
    // Two pages share [Tabs] Game: a key is listed where it is first read.
    auto add = [&keys](const LanguageKey& key) {
        // The first entry wins together with its built-in text. Each add searches the whole list
        // so far, which is acceptable because the list is built once.
        if (std::ranges::none_of(keys, [&key](const LanguageKey& listed) { return SameKey(listed, key); }))
            keys.push_back(key);
    };
    auto addPair = [&add](const CaptionAndHint& texts) {
        add(texts.caption);
        if (texts.HasHint())
            add(texts.hint);
    };

    // From here on the order of the calls is the order of the finished list, so moving a block
    // changes the reading order that LanguageKeys() promises.
    add(kLanguageName);
    add(kAuthor);
    add(kTranslation);
    add(kLocale);

    add(kProfileCaption);
    add(kProfileHint);
    for (const LanguageKey& menu : kMenus)
        add(menu);
    for (const CaptionAndHint& action : kActions)
        addPair(action);
    for (const CaptionAndHint& preset : kPresets)
        addPair(preset);
    for (const CataloguePage& page : CataloguePages())
        add(PageCaptionKey(page));
    // Groups without a caption give no key and are passed over.
    for (const CatalogueGroup& group : CatalogueGroups())
        if (const auto key = GroupCaptionKey(group))
            add(*key);

    for (const CaptionAndHint& control : OptionTexts()) {
        addPair(control);
        // The items go in right after their control's caption and hint. The control name must
        // match the list's name exactly, letter case included.
        if (const ListItemTexts* list = ItemListOf(control.name))
            for (const LanguageKey& item : list->items)
                add(item);
    }

    for (const LanguageKey& key : kOtherWindows)
        add(key);
    for (const LanguageKey& key : kMessages)
        add(key);
    return keys;
}

// Making the list calls OptionTexts and AllItemLists, so neither of them may come back to AllKeys:
// that would enter this static again while it is being initialised.
const std::vector<LanguageKey>& AllKeys() {
    static const std::vector<LanguageKey> keys = MakeLanguageKeys();
    return keys;
}

} // namespace

std::span<const LanguageKey> LanguageKeys() {
    return AllKeys();
}

const LanguageKey* FindLanguageKey(std::string_view section, std::string_view key) {
    // The text can stay empty because SameKey looks at section and key only. What the caller gets
    // is the declared entry with its built-in text, not this one.
    const LanguageKey wanted{section, key, {}};
    for (const LanguageKey& declared : AllKeys())
        if (SameKey(declared, wanted))
            return &declared;
    return nullptr;
}

std::span<const CaptionAndHint> ActionTexts() {
    return kActions;
}

// Compares the action's name exactly, unlike FindLanguageKey, which ignores letter case.
const CaptionAndHint* FindActionTexts(std::string_view action) {
    for (const CaptionAndHint& texts : kActions)
        if (texts.name == action)
            return &texts;
    return nullptr;
}

std::span<const LanguageKey> MenuTexts() {
    return kMenus;
}

std::span<const CaptionAndHint> PresetButtonTexts() {
    return kPresets;
}

LanguageKey PageCaptionKey(const CataloguePage& page) {
    // The design caption of a game page holds its suffix; the shared text is what stands before it.
    std::string_view builtIn = page.caption;
    // With the caption "Game 2" and the suffix " 2", "Game" is left. A caption that does not end
    // in its suffix is kept whole.
    if (!page.languageSuffix.empty() && builtIn.ends_with(page.languageSuffix))
        builtIn.remove_suffix(page.languageSuffix.size());
    // Pages with the same language key yield the same entry, so MakeLanguageKeys lists it once,
    // with the text of the page that comes first.
    return {kTabsSection, page.languageKey, builtIn};
}

std::optional<LanguageKey> GroupCaptionKey(const CatalogueGroup& group) {
    // Both parts are needed to find a text in the file, so a group that lacks either one counts as
    // having no caption to read.
    if (group.languageSection.empty() || group.languageKey.empty())
        return std::nullopt;
    return LanguageKey{group.languageSection, group.languageKey, group.caption};
}

std::span<const CaptionAndHint> OptionControlTexts() {
    return OptionTexts();
}

// Searches the derived list, so a control newly added to the catalogue is found even when
// kOptionSectionOrder does not name its section.
const CaptionAndHint* FindOptionControlTexts(std::string_view name) {
    for (const CaptionAndHint& texts : OptionTexts())
        if (texts.name == name)
            return &texts;
    return nullptr;
}

// One entry per item section, in the order of kItemSections; the item spans point into the keys
// kept beside the lists.
std::span<const ListItemTexts> ChoiceListItemTexts() {
    return AllItemLists().lists;
}

} // namespace morvane
