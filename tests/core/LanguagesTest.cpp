/*
 * Exercises how language files are found, chosen, read and verified, by writing small files into
 * temporary folders and comparing the library's answers. The tests follow the order of a start: a
 * folder is listed as display names with file names, the stored name is matched against that list
 * with russian.ini as the fallback, and texts are then fetched by key from the chosen file. Later
 * groups cover the translators' completeness check, size limits and the matching Qt translation.
 * Table-driven suites pair a struct of inputs and expected results with one TEST_P body. Tests
 * that need files make their own, so none relies on another having run first.
 */
#include "core/i18n/Languages.h"
#include "core/Error.h"
#include "core/i18n/LanguageCheck.h"
#include "core/settings/MorvaneSettings.h"

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Utf16File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace morvane {

// Googletest finds this by argument-dependent lookup, so it has to stay in LanguageEntry's own
// namespace and outside the unnamed one below; otherwise failed comparisons print raw bytes.
// PrintToString puts quotes round the display name, which makes an empty name or outer blanks
// visible.
void PrintTo(const LanguageEntry& entry, std::ostream* out) {
    *out << ::testing::PrintToString(entry.displayName) << " from " << entry.fileName;
}

namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;

// Gives the smallest file that names a language. The name goes in unescaped, so blanks or quotes
// in it would be subject to the reader's own rules.
std::string LanguageFile(const std::string& name) {
    return "[Main]\r\nLanguage=" + name + "\r\n";
}

// Files "000.ini", "001.ini", ... naming languages "L000", "L001", ...
void WriteNumberedLanguages(const fs::path& folder, int count) {
    for (int i = 0; i < count; ++i) {
        // Padding to three digits makes text order agree with number order: 7 becomes "007" and 42
        // becomes "042". Without it "10" would sort before "9", and the tests that count on the
        // first 256 files would expect the wrong ones.
        const std::string number = (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
        // A failed ASSERT returns from this helper alone, not from the test that called it.
        // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(WriteBytes(folder / (number + ".ini"), LanguageFile("L" + number)));
    }
}

// Language discovery.

// A window's texts come from one reading of its language file: what the file says then, the empty
// text for an empty value, the stand-in for a key it lacks; before a file is chosen, the built-in
// texts.
TEST(LanguageTextsTest, ReadsTheFileOnceAndAnswersEveryKeyFromThatReading) {
    test::TempDir dir;
    const auto file = dir / "english.ini";
    test::WriteBytes(file, "[Main]\r\nLanguage=English\r\n[Save]\r\nCaption=&Save\r\nHint=\r\n"
                           "[UnsavedChanges]\r\nQuestion=Save \"%s\"?\r\n");
    const LanguageTexts texts(file);
    // Overwriting the file after construction tells a kept reading from a fresh one: a second look
    // at the disk would return "changed on disk" for the caption below.
    test::WriteBytes(file, "[Save]\r\nCaption=changed on disk\r\n");
    EXPECT_EQ(texts.Text(language::kSave.caption), "&Save");
    EXPECT_EQ(texts.Text(language::kSave.hint), "");
    // The file has no such key, so the answer is the hyphen, whereas Hint above is present with
    // nothing after the '=' and stays empty.
    EXPECT_EQ(texts.Text(language::kReopen.caption), "-");
    EXPECT_EQ(texts.Message(language::kSaveChanges, {"Alpha"}), "Save \"Alpha\"?");
    // A message has its own sentence for a missing key instead of the hyphen, so the user still
    // learns what happened.
    EXPECT_EQ(texts.Message(language::kGameRunningStart, {}), std::string(language::kGameRunningStart.missing));
    EXPECT_EQ(texts.File(), file);

    const LanguageTexts builtIn;
    EXPECT_EQ(builtIn.Text(language::kSave.caption), std::string(language::kSave.caption.builtIn));
}

TEST(DiscoverLanguagesTest, ListsEveryEntrySortedByNameWithUnknownForWhatNamesNoLanguage) {
    TempDir app;
    const fs::path folder = app / "language";
    ASSERT_TRUE(WriteBytes(folder / "russian.ini", LanguageFile("Русский")));
    ASSERT_TRUE(WriteBytes(folder / "English.ini", LanguageFile("English")));
    ASSERT_TRUE(WriteBytes(folder / "notes.txt", "[Menu]\r\nHelp=?\r\n"));
    ASSERT_TRUE(WriteBytes(folder / ".hidden.ini", LanguageFile("Hidden")));
    ASSERT_TRUE(WriteBytes(folder / "empty.ini", ""));
    fs::create_directories(folder / "old");

    // The order follows file names without regard to letter case: "empty.ini" comes before
    // "English.ini" because m precedes n, while a plain byte comparison would put the capital E
    // first. Hidden files, other extensions and even the folder "old" are listed, and what yields
    // no name is shown as "unknown".
    EXPECT_EQ(DiscoverLanguages(folder), (std::vector<LanguageEntry>{{"Hidden", ".hidden.ini"},
                                                                     {"unknown", "empty.ini"},
                                                                     {"English", "English.ini"},
                                                                     {"unknown", "notes.txt"},
                                                                     {"unknown", "old"},
                                                                     {"Русский", "russian.ini"}}));
}

TEST(DiscoverLanguagesTest, ListsNothingWithoutAFolderOrInAnEmptyOne) {
    TempDir app;
    fs::create_directories(app / "empty");
    EXPECT_TRUE(DiscoverLanguages(app / "empty").empty());
    // A folder that does not exist gives an empty list just as an empty one does, so callers need
    // no check of their own before listing.
    EXPECT_TRUE(DiscoverLanguages(app / "missing").empty());
}

TEST(DiscoverLanguagesTest, KeepsTheFirstTwoHundredFiftySixInOrder) {
    TempDir app;
    const fs::path folder = app / "language";
    // With 300 files the limit of 256 has to drop 44. Directory iteration has no fixed order, so
    // the names must be sorted before the cut for "000.ini" to "255.ini" to be the ones that stay.
    ASSERT_NO_FATAL_FAILURE(WriteNumberedLanguages(folder, 300));
    const std::vector<LanguageEntry> languages = DiscoverLanguages(folder);
    ASSERT_EQ(languages.size(), kMaxLanguages);
    EXPECT_EQ(languages.front(), (LanguageEntry{"L000", "000.ini"}));
    EXPECT_EQ(languages.back(), (LanguageEntry{"L255", "255.ini"}));
}

TEST(DiscoverLanguagesTest, TakesTheOrderItIsGiven) {
    TempDir app;
    const fs::path folder = app / "language";
    ASSERT_TRUE(WriteBytes(folder / "a.ini", LanguageFile("A")));
    ASSERT_TRUE(WriteBytes(folder / "b.ini", LanguageFile("B")));
    // An order receives the file names by value and hands them back rearranged; it sees "a.ini"
    // and "b.ini", not the display names "A" and "B".
    const NameOrder backwards = [](std::vector<std::string> names) {
        std::ranges::sort(names, std::greater<>());
        return names;
    };
    EXPECT_EQ(LanguageDisplayNames(DiscoverLanguages(folder, backwards)), (std::vector<std::string>{"B", "A"}));
}

// The desktop's collation is costly to set up, so the choice at start-up uses the order only
// where it decides: among several files of the stored name, or beyond the 256 files kept.
TEST(DecideLanguageTest, UsesTheOrderOnlyWhereItDecides) {
    TempDir app;
    const fs::path folder = app / "language";
    ASSERT_TRUE(WriteBytes(folder / "a.ini", LanguageFile("Alpha")));
    ASSERT_TRUE(WriteBytes(folder / "b.ini", LanguageFile("Beta")));
    ASSERT_TRUE(WriteBytes(folder / "c.ini", LanguageFile("Beta")));
    const fs::path ini = app / "morvane.ini";
    // Counts the calls of the order through the reference captured below. It keeps adding up over
    // the whole test, so each check expects the running total.
    int orderings = 0;
    const NameOrder backwards = [&orderings](std::vector<std::string> names) {
        ++orderings;
        std::ranges::sort(names, std::greater<>());
        return names;
    };

    // One file alone names "Alpha" and three files are far below the limit, so no order could
    // change the outcome and the count stays at 0.
    WriteSetting(ini, settings::kLanguage, std::string("Alpha"));
    LanguageChoice choice = DecideLanguage(app.Path(), ini, backwards);
    EXPECT_EQ(choice.languageFile, folder / "a.ini");
    EXPECT_FALSE(choice.fallback);
    EXPECT_EQ(orderings, 0);
    // The list in a choice is put in order by SortedLanguages when it is to be shown; the decision
    // itself needed no sorted list.
    EXPECT_EQ(LanguageDisplayNames(SortedLanguages(choice.languages)),
              (std::vector<std::string>{"Alpha", "Beta", "Beta"}));

    // Both b.ini and c.ini are named "Beta", so the order settles it. Backwards puts c.ini first,
    // at the cost of one call; the default order used two lines further on picks b.ini.
    WriteSetting(ini, settings::kLanguage, std::string("Beta"));
    EXPECT_EQ(DecideLanguage(app.Path(), ini, backwards).languageFile, folder / "c.ini");
    EXPECT_EQ(orderings, 1);
    EXPECT_EQ(DecideLanguage(app.Path(), ini).languageFile, folder / "b.ini");

    // No file is named "Gamma". The result points at the fallback file although this folder does
    // not contain it, and the flag tells the caller that the stored name was not found.
    WriteSetting(ini, settings::kLanguage, std::string("Gamma"));
    choice = DecideLanguage(app.Path(), ini, backwards);
    EXPECT_EQ(choice.languageFile, folder / kFallbackLanguageFile);
    EXPECT_TRUE(choice.fallback);
}

TEST(DecideLanguageTest, BeyondTwoHundredFiftySixFilesOnlyTheFirstInOrderCount) {
    TempDir app;
    const fs::path folder = app / "language";
    ASSERT_NO_FATAL_FAILURE(WriteNumberedLanguages(folder, 300));
    const fs::path ini = app / "morvane.ini";
    // "L299" exists on disk but is the 300th in order, past the 256 kept, so it counts as not
    // found. "L255" is the 256th and last one kept, which checks the limit from both sides.
    WriteSetting(ini, settings::kLanguage, std::string("L299"));
    EXPECT_TRUE(DecideLanguage(app.Path(), ini).fallback);
    WriteSetting(ini, settings::kLanguage, std::string("L255"));
    const LanguageChoice choice = DecideLanguage(app.Path(), ini);
    EXPECT_EQ(choice.languageFile, folder / "255.ini");
    EXPECT_EQ(SortedLanguages(choice.languages).size(), kMaxLanguages);
}

struct NameCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters,
    // digits or underscores, as googletest demands.
    const char* name;
    std::string bytes; // the whole language file
    std::string expected;
};

class LanguageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LanguageNameTest, ReadsTheDisplayNameAsTheSettingsFileRulesSay) {
    TempDir app;
    ASSERT_TRUE(WriteBytes(app / "language" / "file.ini", GetParam().bytes));
    // Goes through the folder listing, so the name is checked as users get it. The size check
    // comes first because front() on an empty vector is undefined.
    const std::vector<LanguageEntry> languages = DiscoverLanguages(app / "language");
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages.front().displayName, GetParam().expected);
}

// The cases separate an empty name from a missing one: "Language=" gives "", while a file without
// the key in its first [Main] gives "unknown". That holds even if a second [Main] has the key, as
// in OnlyTheFirstMainSectionCounts. Section and key match in any letter case, and quotes protect
// blanks that would otherwise be trimmed. The encoding cases expect the same UTF-8 result whatever
// bytes the file uses.
INSTANTIATE_TEST_SUITE_P(
    LanguageNames, LanguageNameTest,
    ::testing::Values(
        NameCase{"Plain", LanguageFile("English"), "English"},
        NameCase{"UpperCaseSectionAndKey", "[MAIN]\r\nLANGUAGE=Deutsch\r\n", "Deutsch"},
        NameCase{"QuotesKeepTheBlanksInside", "[Main]\nLanguage=\"  Español  \"\n", "  Español  "},
        NameCase{"BlanksAroundAreDropped", "[Main]\nLanguage =  Français \t\n", "Français"},
        NameCase{"EmptyValueIsAnEmptyName", "[Main]\nLanguage=\n", ""},
        NameCase{"NoMainSectionIsUnknown", "[Menu]\nHelp=?\n", "unknown"},
        NameCase{"EmptyFileIsUnknown", "", "unknown"},
        NameCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + LanguageFile("Čeština"), "Čeština"},
        // Made for the Windows program: Windows-1251 bytes of "Русский".
        NameCase{"Windows1251", "[Main]\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n", "Русский"},
        NameCase{"Utf16LittleEndian", test::Utf16File(u"[Main]\r\nLanguage=Українська\r\n", false), "Українська"},
        NameCase{"Utf16BigEndian", test::Utf16File(u"[Main]\r\nLanguage=Polski\r\n", true), "Polski"},
        NameCase{"TheSectionsAfterMainDoNotCount", "[Main]\r\nLanguage=English\r\n[Menu]\r\nLanguage=Other\r\n",
                 "English"},
        NameCase{"MainAfterOtherSections",
                 "[Menu]\r\nLanguage=Other\r\n[Main]\r\nLanguage=Deutsch\r\n[Tabs]\r\nX=1\r\n", "Deutsch"},
        NameCase{"OnlyTheFirstMainSectionCounts",
                 "[Main]\r\nAuthor=A\r\n[Menu]\r\nX=1\r\n[Main]\r\nLanguage=Second\r\n", "unknown"},
        NameCase{"AnIndentedSectionEndsMain", "[Main]\n  [Menu]\nLanguage=Other\n", "unknown"},
        // "\xC3\xA9" alone reads as UTF-8, but a byte further on makes the file
        // Windows-1251, so both bytes are letters of it.
        NameCase{"TheWholeFileTellsTheEncoding", "[Main]\r\nLanguage=\xC3\xA9\r\n[Menu]\r\nHelp=\xFF\r\n",
                 "\xD0\x93\xC2\xA9"}),
    test::CaseName);

// The choice at start-up.

struct ChoiceCase {
    const char* name;
    std::vector<LanguageEntry> languages;
    std::string stored;
    // A bare file name, since ChooseLanguage works on a list in memory and touches no disk; these
    // cases therefore need no temporary folder.
    std::string expectedFile;
    // True when no entry matched. It tells a russian.ini picked by name from the same file taken
    // as a last resort.
    bool expectedFallback;
};

class ChooseLanguageTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseLanguageTest, TakesTheFirstExactNameElseRussian) {
    const ChosenLanguage chosen = ChooseLanguage(GetParam().languages, GetParam().stored);
    EXPECT_EQ(chosen.fileName, GetParam().expectedFile);
    EXPECT_EQ(chosen.fallback, GetParam().expectedFallback);
}

// Shared by the cases that differ in nothing but the stored name, so any difference in their
// results comes from the comparison.
const std::vector<LanguageEntry> kTwoLanguages = {{"English", "english.ini"}, {"Русский", "russian.ini"}};

// Names must match exactly: "english" does not find "English" and falls back. "unknown" is matched
// like any other name, so it finds "old", the first entry carrying it. Where two entries share a
// name, list position decides, which is why the caller's order matters.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChooseLanguageTest,
    ::testing::Values(ChoiceCase{"StoredNameFound", kTwoLanguages, "English", "english.ini", false},
                      ChoiceCase{"RussianByName", kTwoLanguages, "Русский", "russian.ini", false},
                      ChoiceCase{"OtherLetterCaseFallsBack", kTwoLanguages, "english", "russian.ini", true},
                      ChoiceCase{"CyrillicLetterCaseFallsBack", kTwoLanguages, "русский", "russian.ini", true},
                      ChoiceCase{"UnknownNameFallsBack", kTwoLanguages, "Deutsch", "russian.ini", true},
                      ChoiceCase{"NoLanguagesFallBack", {}, "English", "russian.ini", true},
                      ChoiceCase{"SameNameTwiceTakesTheFirst",
                                 {{"English", "a-english.ini"}, {"English", "b-english.ini"}},
                                 "English",
                                 "a-english.ini",
                                 false},
                      ChoiceCase{"UnknownPicksTheFirstNamelessEntry",
                                 {{"English", "english.ini"}, {"unknown", "old"}, {"unknown", "notes.txt"}},
                                 "unknown",
                                 "old",
                                 false},
                      // The fallback names a file, not an entry: it need not exist.
                      ChoiceCase{
                          "FallbackWithoutARussianFile", {{"English", "english.ini"}}, "Русский", "russian.ini", true}),
    test::CaseName);

class LoadLanguageChoiceTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so one test's settings never reach the next.
    // No settings file is written here, which makes every test begin as a first start unless it
    // stores a name itself. If an ASSERT fails here, googletest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(WriteBytes(Folder() / "english.ini", LanguageFile("English")));
        ASSERT_TRUE(WriteBytes(Folder() / "russian.ini", LanguageFile("Русский")));
    }
    fs::path Folder() const { return m_app / "language"; }
    fs::path IniPath() const { return m_app / "morvane.ini"; }

    TempDir m_app;
};

TEST_F(LoadLanguageChoiceTest, AFirstStartTakesEnglishAndWritesNothing) {
    const LanguageChoice choice = LoadLanguageChoice(m_app.Path(), IniPath());
    EXPECT_EQ(choice.languageFile, Folder() / "english.ini");
    // Taking English on a first start is the default, not a fallback. That is why nothing is
    // stored, as the last check of this test confirms.
    EXPECT_FALSE(choice.fallback);
    EXPECT_EQ(LanguageDisplayNames(SortedLanguages(choice.languages)),
              (std::vector<std::string>{"English", "Русский"}));
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(LoadLanguageChoiceTest, AnUnmatchedNameFallsBackToRussianWhichTheNextStartFindsByName) {
    WriteSetting(IniPath(), settings::kLanguage, "Deutsch");
    const LanguageChoice first = LoadLanguageChoice(m_app.Path(), IniPath());
    EXPECT_EQ(first.languageFile, Folder() / "russian.ini");
    EXPECT_TRUE(first.fallback);
    // The fallback has replaced "Deutsch" in the settings. The second start then finds "Русский"
    // as an ordinary match and reports no fallback, so the flag is raised once and not at each
    // start.
    EXPECT_EQ(ReadSetting(IniPath(), settings::kLanguage), "Русский");

    const LanguageChoice next = LoadLanguageChoice(m_app.Path(), IniPath());
    EXPECT_EQ(next.languageFile, Folder() / "russian.ini");
    EXPECT_FALSE(next.fallback);
}

TEST_F(LoadLanguageChoiceTest, NoLanguageFolderFallsBackToAFileThatNeedNotExist) {
    TempDir elsewhere;
    // The fixture's own folder holds languages, so a second temporary folder without any is used
    // here for both the program folder and the settings.
    const LanguageChoice choice = LoadLanguageChoice(elsewhere.Path(), elsewhere / "morvane.ini");
    EXPECT_TRUE(choice.languages.empty());
    EXPECT_EQ(choice.languageFile, elsewhere / "language" / "russian.ini");
    EXPECT_EQ(ReadSetting(elsewhere / "morvane.ini", settings::kLanguage), "Русский");
    // The missing file reads "-" everywhere, without a word.
    EXPECT_EQ(ReadLanguageText(choice.languageFile, language::kProfileCaption), "-");
}

TEST_F(LoadLanguageChoiceTest, FindsTheInstalledFolderBesideTheExecutablesFolder) {
    TempDir prefix;
    fs::create_directories(prefix / "bin");
    ASSERT_TRUE(WriteBytes(prefix / "share" / "morvane" / "language" / "english.ini", LanguageFile("English")));
    // The program folder is "bin" here and has no "language" folder in it, so the list has to come
    // from "share/morvane/language" next to it.
    const LanguageChoice choice = LoadLanguageChoice(prefix / "bin", IniPath());
    ASSERT_EQ(choice.languages.size(), 1u);
    // Comparing canonical paths lets the choice reach the folder by another spelling, such as one
    // with "..". canonical() also throws for a file that does not exist.
    EXPECT_EQ(fs::canonical(choice.languageFile), fs::canonical(prefix / "share/morvane/language/english.ini"));
}

TEST_F(LoadLanguageChoiceTest, ARefusedFallbackWriteStillLeavesTheRussianFileChosen) {
    // A settings file without write permission is refused, as the read-only attribute is on Windows.
    ASSERT_TRUE(WriteBytes(IniPath(), "[Main]\r\nLanguage=Deutsch\r\n"));
    fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Deciding reads the settings without writing them, so it succeeds on the read-only file; the
    // refusal appears when the fallback is stored.
    const LanguageChoice choice = DecideLanguage(m_app.Path(), IniPath());
    EXPECT_EQ(choice.languageFile, Folder() / "russian.ini");
    EXPECT_THROW(StoreLanguageFallback(IniPath(), choice), MorvaneError);
    // LoadLanguageChoice decides and stores in one call, so it passes the refusal on. A caller
    // that wants to carry on with the Russian file uses the two separate steps above.
    EXPECT_THROW(LoadLanguageChoice(m_app.Path(), IniPath()), MorvaneError);
    EXPECT_EQ(ReadSetting(IniPath(), settings::kLanguage), "Deutsch");
}

// The settings dialog's preselection ignores letter case, unlike the choice.

struct PreselectCase {
    const char* name;
    std::string stored;
    // An index into the list, or nullopt when nothing is to be preselected; there is no fallback
    // to Russian here.
    std::optional<std::size_t> expected;
};

class PreselectedLanguageTest : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(PreselectedLanguageTest, FindsTheStoredNameWithoutRegardToLetterCase) {
    // The third entry differs from the first in letter case alone. Looking for "english" still
    // gives index 0, not 2: the first match in list order wins, and an exact spelling further down
    // gets no preference.
    const std::vector<LanguageEntry> languages = {
        {"English", "english.ini"}, {"Русский", "russian.ini"}, {"english", "lower.ini"}};
    EXPECT_EQ(PreselectedLanguage(languages, GetParam().stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Preselections, PreselectedLanguageTest,
                         ::testing::Values(PreselectCase{"Exact", "Русский", 1},
                                           PreselectCase{"FirstOfTwoSpellings", "english", 0},
                                           PreselectCase{"CyrillicCapitals", "РУССКИЙ", 1},
                                           PreselectCase{"NotListed", "Deutsch", std::nullopt}),
                         test::CaseName);

// Reading texts.

struct TextCase {
    const char* name;
    std::string file; // the whole language file
    LanguageKey key;
    // What stands in for a missing key depends on the key: mostly "-", but "unknown" for the
    // language name and a full sentence for an invalid profile name.
    std::string expected;
};

class ReadLanguageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadLanguageTextTest, ReadsTheTextOrItsStandIn) {
    TempDir folder;
    ASSERT_TRUE(WriteBytes(folder / "language.ini", GetParam().file));
    EXPECT_EQ(ReadLanguageText(folder / "language.ini", GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLanguageTextTest,
    ::testing::Values(
        TextCase{"Present", "[Tabs]\nSound=Sound\n", {"Tabs", "Sound", "Звук"}, "Sound"},
        TextCase{"MissingKeyIsAHyphen", "[Tabs]\nGraphics=Graphics\n", {"Tabs", "Sound", "Звук"}, "-"},
        TextCase{"EmptyValueIsEmpty", "[Profile]\nCaption=\n", language::kProfileCaption, ""},
        TextCase{"EmptyFileIsAHyphen", "", language::kPerformanceMessage, "-"},
        TextCase{"UpperCaseNames", "[PROFILE]\nCAPTION=Profile\n", language::kProfileCaption, "Profile"},
        TextCase{"QuotedValueKeepsInnerBlanks", "[DeleteProfile]\nText=\" Delete \"\n", language::kDeleteProfileText,
                 " Delete "},
        TextCase{"AmpersandsStayForTheWindow", "[Menu]\nHelp=&Help && more\n", language::kMenuHelp, "&Help && more"},
        TextCase{"MissingNameIsUnknown", "[Main]\nAuthor=Ann\n", language::kLanguageName, "unknown"},
        TextCase{"MissingInvalidNameTextIsASentence", "", language::kInvalidProfileName, "Invalid profile name"}),
    test::CaseName);

TEST(ReadLanguageTextBuiltInTest, WithoutALanguageFileTheWindowKeepsItsBuiltInText) {
    EXPECT_EQ(ReadLanguageText({}, language::kProfileHint), "Выбирите ваш профиль");
}

TEST(ReadLanguageTextBuiltInTest, AMissingFileGivesEveryTextsStandIn) {
    TempDir folder;
    // Goes through the declared list, so a key added later is covered without a change here.
    for (const LanguageKey& key : LanguageKeys())
        EXPECT_EQ(ReadLanguageText(folder / "missing.ini", key), key.missing);
}

// The translators' check.

TEST(LanguageCheckTest, AnEmptyFileLacksEveryKey) {
    const LanguageCheckResult result = CheckLanguageText("");
    EXPECT_EQ(result.missing.size(), LanguageKeys().size());
    EXPECT_FALSE(result.Complete());
}

TEST(LanguageCheckTest, AnUnreadableFileIsNotComplete) {
    TempDir folder;
    const LanguageCheckResult result = CheckLanguageFile(folder / "missing.ini");
    EXPECT_FALSE(result.readable);
    EXPECT_FALSE(result.Complete());
    // An unreadable file is described by this one line alone, not by a list of missing keys that
    // would hide the real cause.
    EXPECT_EQ(DescribeLanguageCheck("missing.ini", result), std::vector<std::string>{"missing.ini: cannot be read"});
}

// Every declared key with a text, so each case shows only what it adds.
std::string CompleteFile() {
    std::string text;
    // Starts empty and so differs from the first key's section, which makes the loop write a
    // header before the first key.
    std::string_view section;
    for (const LanguageKey& key : LanguageKeys()) {
        // A header is written when the section changes, which relies on LanguageKeys() keeping the
        // keys of a section together. Were they scattered, a section would open twice, and the
        // checker would report the second one as ignored.
        if (key.section != section) {
            section = key.section;
            text += "[" + std::string(section) + "]\n";
        }
        text += std::string(key.key) + "=x\n";
    }
    return text;
}

TEST(LanguageCheckTest, ACompleteFileWithCommentsIsComplete) {
    const LanguageCheckResult result = CheckLanguageText("; a comment\n\n" + CompleteFile());
    EXPECT_TRUE(result.Complete());
    EXPECT_TRUE(result.unknown.empty());
    // Comments and blank lines are no mistakes, so they must not turn up among the ignored lines.
    EXPECT_TRUE(result.ignored.empty());
}

TEST(LanguageCheckTest, NamesTheMissingKeysInReadingOrder) {
    std::string text = CompleteFile();
    // Both texts have to occur in the complete file: erase() throws out_of_range if find() returns
    // npos.
    for (const std::string line : {"Hint=x\n", "Sound=x\n"})
        text.erase(text.find(line), line.size()); // the first of each: [Profile] Hint, [Tabs] Sound
    const LanguageCheckResult result = CheckLanguageText(text);
    ASSERT_EQ(result.missing.size(), 2u);
    EXPECT_EQ(result.missing[0].section, "Profile");
    EXPECT_EQ(result.missing[1].section, "Tabs");
    EXPECT_EQ(DescribeLanguageCheck("fr.ini", result).front(), "fr.ini: missing [Profile] Hint");
    // The report ends with a summary after the lines for single keys, here "2 of" the number of
    // declared keys.
    EXPECT_EQ(DescribeLanguageCheck("fr.ini", result).back(),
              "fr.ini: 2 of " + std::to_string(LanguageKeys().size()) + " keys missing");
}

TEST(LanguageCheckTest, ListsUnknownKeysAndLinesTheReaderPassesOver) {
    const std::string text = "Stray=before any section\n" + CompleteFile() +
                             "[Profil]\n"       // misspelt section
                             "Caption=Profil\n" //
                             "[Profile]\n"      // a second [Profile] is never read
                             "Caption=again\n"  //
                             "[menu]\n"         // [Menu] again, in other letters
                             "Help=twice\n"     //
                             "[Colours]\n"      // no such section
                             "Red anything\n"   // no '='
                             "Red=Rouge\n";
    const LanguageCheckResult result = CheckLanguageText(text);
    // Completeness depends on the declared keys alone; unknown keys and ignored lines are reported
    // but do not count against the file.
    EXPECT_TRUE(result.Complete());
    ASSERT_EQ(result.unknown.size(), 2u);
    EXPECT_EQ(result.unknown[0].section + " " + result.unknown[0].key, "Profil Caption");
    EXPECT_EQ(result.unknown[1].section + " " + result.unknown[1].key, "Colours Red");
    const std::vector<std::string> lines = DescribeLanguageCheck("de.ini", result);
    const std::size_t profilLine = static_cast<std::size_t>(std::ranges::count(CompleteFile(), '\n')) + 3;
    EXPECT_NE(std::ranges::find(lines, "de.ini:" + std::to_string(profilLine) + ": unknown key [Profil] Caption"),
              lines.end());
    // The four are the stray first line, the second [Profile], [menu] and the line without '='. A
    // repeated section is reported once as a whole, so "Caption=again" and "Help=twice" add no
    // entries of their own.
    ASSERT_EQ(result.ignored.size(), 4u);
    EXPECT_EQ(result.ignored[0].number, 1u);
    EXPECT_EQ(result.ignored[0].reason, "stands before the first section");
    EXPECT_EQ(result.ignored[1].section, "Profile");
    EXPECT_EQ(result.ignored[2].section, "menu");
    EXPECT_EQ(result.ignored[3].reason, "has no '=', so it is no key");
}

TEST(LanguageCheckTest, ARepeatedKeyIsIgnoredAfterTheFirst) {
    // [Main] and its four keys take lines 1 to 5, [Profile] line 6, its Caption and Hint 7 and 8.
    std::string text = CompleteFile();
    text.insert(text.find("[Menu]"), "HINT=again\n");
    const LanguageCheckResult result = CheckLanguageText(text);
    EXPECT_TRUE(result.unknown.empty());
    ASSERT_EQ(result.ignored.size(), 1u);
    EXPECT_EQ(result.ignored[0].number, 9u);
    EXPECT_EQ(result.ignored[0].reason, "[Profile] HINT repeats line 8, which is the one read");
}

TEST(LanguageFileSizeTest, AStrayHugeFileIsListedFromItsHeadAndRefusedWithANote) {
    TempDir folder;
    ASSERT_TRUE(WriteBytes(folder / "english.ini", LanguageFile("English")));
    ASSERT_TRUE(WriteBytes(folder / "dump.ini", LanguageFile("Dump")));
    // A sparse file: 200 MB that take no room on the disk.
    fs::resize_file(folder / "dump.ini", 200u << 20);
    // The file was written first and then enlarged, so its name still stands at the start. Listing
    // finds "Dump" there without going through 200 MB.
    EXPECT_EQ(DiscoverLanguages(folder.Path()),
              (std::vector<LanguageEntry>{{"Dump", "dump.ini"}, {"English", "english.ini"}}));

    EXPECT_NO_THROW(RequireLanguageFileSize(folder / "english.ini"));
    EXPECT_NO_THROW(RequireLanguageFileSize(folder / "missing.ini"));
    try {
        RequireLanguageFileSize(folder / "dump.ini");
        // Reached when nothing was thrown. The try block replaces EXPECT_THROW because the wording
        // of the message is checked too.
        ADD_FAILURE() << "a 200 MB language file is read";
    } catch (const MorvaneError& error) {
        EXPECT_NE(
            std::string(error.what()).find("dump.ini\" takes 200 MB: it is no language file (those take at most 4 MB)"),
            std::string::npos)
            << error.what();
    }
}

TEST(LanguageFileSizeTest, ListingReadsOnlyTheFilesHead) {
    TempDir folder;
    // [Main] past the head is not looked for: a language file holds it at its top.
    ASSERT_TRUE(WriteBytes(folder / "late.ini", std::string(kLanguageHeadBytes, ';') + "\n" + LanguageFile("Late")));
    // A head cut in the middle of a line keeps the lines before it whole.
    std::string padded = LanguageFile("Кириллица") + "[Profile]\nHint=";
    // This many characters make the value of Hint run past the end of the head by themselves,
    // whatever the size of the lines before it.
    padded += std::string(kLanguageHeadBytes, 'x');
    ASSERT_TRUE(WriteBytes(folder / "padded.ini", padded));
    // In late.ini one long comment line fills the head, so [Main] lies beyond it and the name is
    // "unknown". In padded.ini the cut falls inside Hint, after the name has been read.
    EXPECT_EQ(DiscoverLanguages(folder.Path()),
              (std::vector<LanguageEntry>{{"unknown", "late.ini"}, {"Кириллица", "padded.ini"}}));
}

struct QtTranslationCase {
    const char* name;
    std::string languageFile; // its text; empty: no language file chosen
    // File names to create in the "qt" folder. With none, the folder itself is not made, so that
    // case also covers a missing folder.
    std::vector<std::string> translations;
    // Empty when no translation is expected.
    std::string found;
};

class FindQtTranslationTest : public ::testing::TestWithParam<QtTranslationCase> {};

TEST_P(FindQtTranslationTest, TakesTheLocaleTheLanguageFileNames) {
    TempDir folder;
    for (const std::string& name : GetParam().translations)
        ASSERT_TRUE(WriteBytes(folder / "qt" / name, "qm"));
    // Stays an empty path when the case has no file text, which stands for no language chosen, not
    // for an empty file.
    fs::path languageFile;
    if (!GetParam().languageFile.empty()) {
        languageFile = folder / "language.ini";
        ASSERT_TRUE(WriteBytes(languageFile, GetParam().languageFile));
    }
    const fs::path found = FindQtTranslation(languageFile, folder / "qt", "qtbase");
    // The empty case is kept apart, since appending an empty name would give the "qt" folder with
    // a trailing separator instead of an empty path.
    EXPECT_EQ(found, GetParam().found.empty() ? fs::path() : folder / "qt" / GetParam().found);
}

// For "pt_BR" the file of the full locale wins over "qtbase_pt.qm", which serves if the other is
// absent. A locale has to be well formed before a file is looked for: "../ru" finds nothing, and
// "RU" finds nothing although "qtbase_RU.qm" is there. The files hold just "qm", so the choice
// rests on their names.
INSTANTIATE_TEST_SUITE_P(
    Locales, FindQtTranslationTest,
    ::testing::Values(
        QtTranslationCase{"ALanguage", "[Main]\nLocale=ru\n", {"qtbase_ru.qm", "qtbase_uk.qm"}, "qtbase_ru.qm"},
        QtTranslationCase{
            "ALanguageOfACountry", "[Main]\nLocale=pt_BR\n", {"qtbase_pt.qm", "qtbase_pt_BR.qm"}, "qtbase_pt_BR.qm"},
        QtTranslationCase{"TheLanguageWithoutItsCountry", "[Main]\nLocale=pt_BR\n", {"qtbase_pt.qm"}, "qtbase_pt.qm"},
        QtTranslationCase{"QtsTranslationsNotInstalled", "[Main]\nLocale=ru\n", {}, ""},
        QtTranslationCase{"AnOlderFileWithoutALocale", "[Main]\nLanguage=Русский\n", {"qtbase_ru.qm"}, ""},
        QtTranslationCase{"NoLanguageFileChosen", "", {"qtbase_ru.qm"}, ""},
        QtTranslationCase{"ALocaleThatIsAPath", "[Main]\nLocale=../ru\n", {"qtbase_ru.qm"}, ""},
        QtTranslationCase{"ALocaleInTheWrongCase", "[Main]\nLocale=RU\n", {"qtbase_RU.qm"}, ""}),
    test::CaseNameOfField{});

TEST(LanguageMessageTest, ReadsTheMessageOrItsEnglishStandIn) {
    TempDir folder;
    const fs::path russian = folder / "russian.ini";
    ASSERT_TRUE(WriteBytes(russian, "[StartErrors]\nRefused=Не удалось запустить «%s»: %s\n"));
    // The arguments fill the "%s" places from left to right, so a translation has to keep them in
    // the order of the original: first the program, then the reason.
    EXPECT_EQ(LanguageMessage(russian, language::kStartRefused, {"игра", "нет прав"}),
              "Не удалось запустить «игра»: нет прав");
    // The Russian file lacks this key, so the English sentence appears, with the argument filled
    // in as usual. An empty path gives the same sentence below.
    EXPECT_EQ(LanguageMessage(russian, language::kStartNoFile, {"a.exe"}),
              "Cannot start \"a.exe\": the file does not exist.");
    EXPECT_EQ(LanguageMessage({}, language::kStartNoFile, {"a.exe"}),
              "Cannot start \"a.exe\": the file does not exist.");
}

} // namespace
} // namespace morvane
