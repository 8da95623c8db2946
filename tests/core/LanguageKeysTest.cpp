/*
 * Checks the declared language keys from two sides. The first tests compare the table with the
 * lists that use it: actions, menus, presets, settings folders, catalogue rows, pages and groups.
 * The later ones hold the two shipped language files against the same table, so a key added to it
 * has to reach both files. Failures name a key in the form that Named gives, which also serves as
 * the key's identity in the sets used here.
 */
#include "core/i18n/LanguageKeys.h"
#include "core/TextCodec.h"
#include "core/edition/Editions.h"
#include "core/i18n/LanguageCheck.h"
#include "core/i18n/Languages.h"
#include "core/splash/TranslationCredit.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The exact form matters beyond messages: the list of rewritten texts further down is matched
// against it, case included.
std::string Named(const LanguageKey& key) {
    return "[" + std::string(key.section) + "] " + std::string(key.key);
}

// Lowers ASCII letters only, independent of the locale. Bytes of UTF-8 letters fall outside A to Z
// and pass through unchanged.
std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Removes spaces but no tabs or other blanks; text made of spaces alone ends up empty. The result
// points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool HoldsCyrillic(std::string_view text) {
    // Cyrillic letters are two-byte UTF-8 sequences led by D0 to D3.
    return std::ranges::any_of(text, [](char c) {
        // A plain char may be signed, and D0 would then be negative and never fall in the range.
        // Bytes that continue a sequence run from 80 to BF, so they cannot be taken for a lead
        // byte: "ж" is D0 B6 and matches on its first byte.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

// The language folder lies beside the template folder. MORVANE_TEMPLATE_DIR must not end in a
// separator, because parent_path would then remove just that separator and stay inside the
// template folder.
fs::path ShippedLanguageFolder() {
    return fs::path(MORVANE_TEMPLATE_DIR).parent_path() / "language";
}

// A key is found under its own texts, not under an earlier declaration that merely shares its
// section and key: two declarations of one key would silently lose one of their texts.
void ExpectDeclaredAs(const LanguageKey& key) {
    const LanguageKey* found = FindLanguageKey(key.section, key.key);
    // Ends only this helper, which is enough to keep the lines below from using a null pointer;
    // the calling test goes on to its next key.
    ASSERT_NE(found, nullptr) << Named(key);
    EXPECT_EQ(found->builtIn, key.builtIn) << Named(key);
    EXPECT_EQ(found->missing, key.missing) << Named(key);
}

TEST(LanguageKeysTest, DeclaresEveryKeyOnceWithAMissingText) {
    std::set<std::string> seen;
    for (const LanguageKey& key : LanguageKeys()) {
        EXPECT_FALSE(key.section.empty());
        EXPECT_FALSE(key.key.empty()) << key.section;
        // Names are folded first because a lookup ignores case. Two keys that differ only in case
        // would otherwise count as distinct here, although a search could reach just one of them.
        EXPECT_TRUE(seen.insert(Folded(Named(key))).second) << Named(key) << " is declared twice";
        EXPECT_FALSE(key.missing.empty()) << Named(key);
    }
    // Compares pointers, so both spellings must lead to the same declaration and not merely to
    // equal texts.
    EXPECT_EQ(FindLanguageKey("main", "LANGUAGE"), FindLanguageKey("Main", "Language"));
    EXPECT_EQ(FindLanguageKey("Main", "Nonsense"), nullptr);
}

TEST(LanguageKeysTest, EveryTextReadsAHyphenWhenMissingButTheNamesAndMessagesWithTheirOwnStandIns) {
    for (const LanguageKey& key : LanguageKeys()) {
        if (key.section == "Main" && key.key == "Language")
            EXPECT_EQ(key.missing, "unknown");
        else if (key.section == "InvalidProfileName")
            EXPECT_TRUE(key.missing.starts_with("Invalid profile name")) << Named(key);
        else if ((key.section == "DeleteProfile" && key.key == "Remains") ||
                 (key.section == "RenameProfile" && key.key == "Exists"))
            EXPECT_NE(key.missing.find("%s"), std::string_view::npos) << Named(key);
        else if (key.section == "StartErrors" || key.section == "LanguageFile" || key.section == "FolderMessages")
            // Messages stand in with their English sentences, which name what went wrong.
            EXPECT_TRUE(key.missing.size() > 20 && !HoldsCyrillic(key.missing)) << Named(key);
        else if (key.section == "UnsavedChanges" || key.section == "ChangedOnDisk" || key.section == "GameRunning")
            // So do the questions and notes about unsaved edits, and their buttons.
            EXPECT_TRUE(key.missing.size() > 4 && !HoldsCyrillic(key.missing)) << Named(key);
        else
            EXPECT_EQ(key.missing, "-") << Named(key);
    }
}

TEST(LanguageKeysTest, FrameKeysAreNotShadowedByAnyOtherDeclaration) {
    // Each list is looked up through the common table. If another declaration with the same
    // section and key came first, the lookup would return that one, and its texts would differ.
    for (const CaptionAndHint& texts : ActionTexts()) {
        ExpectDeclaredAs(texts.caption);
        ExpectDeclaredAs(texts.hint);
    }
    for (const CaptionAndHint& texts : PresetButtonTexts()) {
        ExpectDeclaredAs(texts.caption);
        ExpectDeclaredAs(texts.hint);
    }
    for (const LanguageKey& menu : MenuTexts())
        ExpectDeclaredAs(menu);
    for (const CaptionAndHint& texts : OptionControlTexts()) {
        ExpectDeclaredAs(texts.caption);
        // A control without a hint has no hint key to look up, so the search would rightly find
        // nothing.
        if (texts.HasHint())
            ExpectDeclaredAs(texts.hint);
    }
}

// The settings dialog labels each folder row with the text named like the setting it stores.
TEST(LanguageKeysTest, EveryEditionsFolderHasItsSettingsDialogCaption) {
    // Collects the settings themselves, because it is their key that has to appear in the
    // SettingsWindow section. A folder named by a game and an edition alike is simply checked
    // twice.
    std::vector<const TextSetting*> folders;
    for (const GameInstall& install : GameInstalls())
        folders.push_back(install.path);
    for (const Edition& edition : Editions())
        folders.push_back(edition.profilesPath);
    for (const TextSetting* folder : folders)
        EXPECT_NE(FindLanguageKey("SettingsWindow", folder->key), nullptr) << folder->key;
}

// Names and sections are gathered in separate sets: two actions sharing a section would leave 20
// names but only 19 sections.
TEST(LanguageKeysTest, TwentyActionsEachReadTheirOwnSection) {
    std::set<std::string_view> actions;
    std::set<std::string_view> sections;
    for (const CaptionAndHint& texts : ActionTexts()) {
        actions.insert(texts.name);
        sections.insert(texts.caption.section);
        EXPECT_EQ(texts.hint.section, texts.caption.section);
        // Compares addresses, so the search has to return this very entry and not an earlier one
        // of the same name.
        EXPECT_EQ(FindActionTexts(texts.name), &texts);
    }
    EXPECT_EQ(actions.size(), 20u);
    EXPECT_EQ(sections.size(), 20u);
    // Programs of the user's own are not among the fixed actions, so their name finds nothing.
    EXPECT_EQ(FindActionTexts("Programm0"), nullptr);
    EXPECT_EQ(FindActionTexts("Action_Settings")->caption.builtIn, "Настройка...");
}

TEST(LanguageKeysTest, EveryOptionControlReadsTheSectionItsRowNames) {
    for (const CatalogueRow& row : CatalogueRows()) {
        // The row's control name is the link between the two tables. A row added without its texts
        // stops the test here, before the pointer is used.
        const CaptionAndHint* texts = FindOptionControlTexts(row.control);
        ASSERT_NE(texts, nullptr) << row.control;
        EXPECT_EQ(texts->caption.section, row.LanguageSection());
        EXPECT_EQ(texts->caption.builtIn, row.caption) << row.control;
        ASSERT_TRUE(texts->HasHint()) << row.control;
        EXPECT_EQ(texts->hint.builtIn, row.hint) << row.control;
    }
    // The section cannot be derived from the control's name, as this control shows; it has to come
    // from the row.
    EXPECT_EQ(FindOptionControlTexts("CheckBox2")->caption.section, "gfx_quality2");
    // Rows and labels together account for every entry, so an entry belonging to neither would
    // make the sizes differ.
    EXPECT_EQ(OptionControlTexts().size(), CatalogueRows().size() + CatalogueLabels().size());
}

TEST(LanguageKeysTest, TheTownIconHeadingReadsACaptionAndNoHint) {
    const CaptionAndHint* heading = FindOptionControlTexts("Label24");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(Named(heading->caption), "[TownIcons] Caption");
    EXPECT_FALSE(heading->HasHint());
    // The absence is checked in the table of keys as well, so that no language file is expected to
    // carry a hint which is never shown.
    EXPECT_EQ(FindLanguageKey("TownIcons", "Hint"), nullptr);
}

TEST(LanguageKeysTest, CheckBoxesAreReadBeforeTheLabelledControls) {
    // A check box added to the catalogue but not to the reading order would land at the end.
    const auto texts = OptionControlTexts();
    // Finds the first entry that is no check box. A label has no catalogue row, so a null row
    // counts as labelled too.
    const auto firstLabelled = std::ranges::find_if(texts, [](const CaptionAndHint& control) {
        const CatalogueRow* row = FindCatalogueRow(control.name);
        return row == nullptr || row->kind != ControlKind::CheckBox;
    });
    // The position is also the number of check boxes at the front. Together with the next check,
    // which finds none behind it, this fixes their total at 48, so adding one means changing this
    // number.
    EXPECT_EQ(firstLabelled - texts.begin(), 48);
    EXPECT_TRUE(std::all_of(firstLabelled, texts.end(), [](const CaptionAndHint& control) {
        const CatalogueRow* row = FindCatalogueRow(control.name);
        return row == nullptr || row->kind != ControlKind::CheckBox;
    }));
    EXPECT_EQ(texts.front().name, "adventure_quick_combat");
    EXPECT_EQ(texts.back().name, "credits_move_speed");
}

TEST(LanguageKeysTest, EachWordListReadsItsItemsRightAfterItsOwnTexts) {
    const auto lists = ChoiceListItemTexts();
    ASSERT_EQ(lists.size(), 3u);
    // Spelled out by hand because the items' section is not the control's name: the items of
    // gfx_quality are read from quality.
    struct Expected {
        std::string_view control;
        std::string_view section;
        std::size_t items;
        // The index of the choice selected at first, counted from 0: 2 is the third of the five
        // quality levels.
        int selected;
    };
    const Expected expected[] = {{"combat_dynamic_mode", "combat_mode", 2, 0},
                                 {"gfx_quality", "quality", 5, 2},
                                 {"adv_camera_mode", "camera_mode", 3, 0}};
    const auto keys = LanguageKeys();
    // The size was asserted to be 3 above, which keeps expected[i] in range. The order of the rows
    // must follow that of the lists.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].control));
        EXPECT_EQ(lists[i].control, expected[i].control);
        EXPECT_EQ(lists[i].selected, expected[i].selected);
        ASSERT_EQ(lists[i].items.size(), expected[i].items);
        const CatalogueRow* row = FindCatalogueRow(lists[i].control);
        for (std::size_t item = 0; item < lists[i].items.size(); ++item) {
            EXPECT_EQ(lists[i].items[item].section, expected[i].section);
            EXPECT_EQ(lists[i].items[item].builtIn, row->items[item]);
        }
        // Items are expected directly behind the control's own hint, so the order of the keys is
        // tested and not only their presence.
        const auto hint = std::ranges::find_if(
            keys, [&](const LanguageKey& key) { return key.section == row->LanguageSection() && key.key == "Hint"; });
        // Guards the next line, which steps on from the hint that was found.
        ASSERT_NE(hint, keys.end());
        EXPECT_EQ(Named(*(hint + 1)), Named(lists[i].items.front()));
    }
}

TEST(LanguageKeysTest, TheTwoGamePagesShareOneTextWithoutTheirSuffix) {
    std::set<std::string> pageKeys;
    for (const CataloguePage& page : CataloguePages()) {
        const LanguageKey key = PageCaptionKey(page);
        EXPECT_EQ(key.section, "Tabs");
        // The suffix is added back to the shared text, and the sum must be the page's full
        // caption. Translators thus see the text once, and the part that tells the pages apart
        // stays out of the key.
        EXPECT_EQ(std::string(key.builtIn) + std::string(page.languageSuffix), page.caption);
        ExpectDeclaredAs(key);
        pageKeys.insert(Named(key));
    }
    // Pages with the same key fall together in the set, so this counts distinct keys, not pages.
    EXPECT_EQ(pageKeys.size(), 6u);
    EXPECT_EQ(FindLanguageKey("Tabs", "Game")->builtIn, "Игра");
}

TEST(LanguageKeysTest, TenGroupsCarryACaptionAndFourDoNot) {
    int captioned = 0;
    for (const CatalogueGroup& group : CatalogueGroups()) {
        const auto key = GroupCaptionKey(group);
        // Both directions are checked: a group with a caption must have a key, and one without
        // must not.
        EXPECT_EQ(key.has_value(), !group.caption.empty()) << group.name;
        if (!key)
            continue;
        ++captioned;
        ExpectDeclaredAs(*key);
    }
    EXPECT_EQ(captioned, 10);
}

// The shipped files.

class ShippedLanguageFileTest : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is a bare file name, joined here to the folder of the shipped files.
    fs::path File() const { return ShippedLanguageFolder() / GetParam(); }
};

TEST_P(ShippedLanguageFileTest, HoldsEveryDeclaredKeyAndNothingElse) {
    const LanguageCheckResult result = CheckLanguageFile(File());
    // Stops at an unreadable file, because the lists below would say nothing about its contents.
    ASSERT_TRUE(result.readable) << File();
    // Each problem is reported as a failure of its own, so one run names every key and line that
    // needs attention.
    for (const LanguageKey& key : result.missing)
        ADD_FAILURE() << "missing " << Named(key);
    for (const LanguageFileLine& line : result.unknown)
        ADD_FAILURE() << "line " << line.number << ": unknown [" << line.section << "] " << line.key;
    for (const LanguageFileLine& line : result.ignored)
        ADD_FAILURE() << "line " << line.number << ": ignored, " << line.reason;
}

TEST_P(ShippedLanguageFileTest, IsTheProjectsOwnAndCreditsNobody) {
    // The two lines belong together: the author entry holds the project's own name for the maker
    // of the texts, and for such a file no credit may be shown.
    EXPECT_EQ(ReadLanguageText(File(), language::kAuthor), kTextsMaker);
    EXPECT_FALSE(ReadTranslationCredit(File()).shown);
}

// One byte that is no UTF-8 would make the whole file read as Windows-1251.
TEST_P(ShippedLanguageFileTest, IsUtf8WithoutAByteOrderMark) {
    // Binary mode keeps the bytes as they are; text mode on Windows would change line ends before
    // the checks see them.
    std::ifstream in(File(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as empty and would have no mark to find, so it has to
    // be caught first.
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(StartsWithUtf8Bom(bytes));
    EXPECT_TRUE(IsValidUtf8(bytes));
}

// The parameters are file names, and GoogleTest accepts no dot in a test's name, so the names are
// made by test::TextCaseName.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFileTest, ::testing::Values("english.ini", "russian.ini"),
                         test::TextCaseName);

TEST(ShippedLanguagesTest, AreFoundUnderTheirNamesWithRussianAsTheFallback) {
    const std::vector<LanguageEntry> languages = DiscoverLanguages(ShippedLanguageFolder());
    // Compares the whole list, order included, so a further file put in the folder needs its entry
    // here.
    EXPECT_EQ(languages, (std::vector<LanguageEntry>{{"English", "english.ini"}, {"Русский", "russian.ini"}}));
    // The fallback file must carry the name the fallback stores, or every start would fall back.
    EXPECT_EQ(ChooseLanguage(languages, std::string(kFallbackLanguageName)).fileName, kFallbackLanguageFile);
    // A first start reads the default name, which must find a file a player without Russian can read.
    EXPECT_EQ(ChooseLanguage(languages, "English").fileName, "english.ini");
}

// The design's own placeholders (a variable or action name standing in for a caption) and the
// texts it leaves out are the ones the Russian file writes anew.
bool IsDesignWording(const LanguageKey& key) {
    // Blanks at the ends do not count, so a text of spaces alone is treated as one the design
    // leaves out.
    const std::string_view text = Trimmed(key.builtIn);
    if (text.empty() || text == key.section)
        return false;
    // An underscore without any space marks a name: "gfx_quality" would be taken for a
    // placeholder, while "Настройка..." counts as wording.
    const bool looksLikeAName = text.find('_') != std::string_view::npos && text.find(' ') == std::string_view::npos;
    return !looksLikeAName;
}

TEST(ShippedLanguagesTest, TheRussianFileKeepsTheDesignWording) {
    const fs::path russian = ShippedLanguageFolder() / "russian.ini";
    // Morvane's second site is a community site; the design named another team's.
    // Its misspellings are corrected, and two hints that said the opposite of what the options do
    // are rewritten.
    const std::set<std::string> rewritten = {
        "[VH] Caption",
        "[Profile] Hint",
        "[hero_trace] Caption",
        "[gfx_anisotropic_filter] Caption",
        "[quick_combat_step_limit] Hint",
        "[ATBAction] Hint",
        "[ui_flying_signs_speed] Hint",
        "[ui_sign_duration] Hint",
        "[credits_move_speed] Hint",
    };
    for (const LanguageKey& key : LanguageKeys()) {
        // Entries of the list are compared exactly with what Named returns. A misspelt one would
        // exempt nothing, and the key it was meant for would fail below.
        if (!IsDesignWording(key) || rewritten.contains(Named(key)))
            continue;
        // The built-in text is trimmed for the comparison because values read from an INI file
        // come back without the blanks around them.
        EXPECT_EQ(ReadLanguageText(russian, key), Trimmed(key.builtIn)) << Named(key);
    }
}

// Goes through every declared key, so a text added in Russian and not yet translated fails here by
// name. A single Cyrillic letter is enough, even one that looks like a Latin letter.
TEST(ShippedLanguagesTest, TheEnglishFileLeavesNoTextEmptyOrInRussian) {
    const fs::path english = ShippedLanguageFolder() / "english.ini";
    for (const LanguageKey& key : LanguageKeys()) {
        const std::string text = ReadLanguageText(english, key);
        EXPECT_FALSE(text.empty()) << Named(key);
        EXPECT_FALSE(HoldsCyrillic(text)) << Named(key) << ": " << text;
    }
}

} // namespace
} // namespace morvane
