/*
 * Exercises the numbered program list kept in an ini file: reading it, saving it, turning it into
 * menu slots and testing one entry before it is accepted. Nearly every test writes an ini text
 * byte for byte into its own temporary folder, calls the core functions on that path and compares
 * either the entries that come back or the raw bytes left in the file. The count under Main
 * decides which numbered sections belong to the list, and most tests turn on what happens at its
 * edges.
 */
#include "core/programs/ProgramList.h"

#include "core/Error.h"
#include "core/settings/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvane {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ProgramEntry and outside the unnamed one below. Without it a failed comparison would print raw
// bytes instead of the three texts.
void PrintTo(const ProgramEntry& entry, std::ostream* out) {
    *out << "{" << ::testing::PrintToString(entry.Name) << ", " << ::testing::PrintToString(entry.Path) << ", "
         << ::testing::PrintToString(entry.Param) << "}";
}

namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

class ProgramListTest : public ::testing::Test {
protected:
    fs::path Ini() const { return folder / "morvane.ini"; }
    // ASSERT_TRUE leaves only this helper, not the test that called it; the test goes on with the
    // failure recorded.
    void WriteIni(const std::string& text) const { ASSERT_TRUE(WriteBytes(Ini(), text)); }
    // A file that exists, for paths the menu and the item dialog accept.
    std::string Tool(const std::string& name) const {
        const fs::path path = folder / name;
        // EXPECT, because an ASSERT returns without a value and would not compile in a function
        // that returns a string.
        EXPECT_TRUE(WriteBytes(path, "#!/bin/sh\n"));
        return path.string();
    }

    TempDir folder;
};

TEST_F(ProgramListTest, ReadsTheCountedEntriesWithANameInIndexOrder) {
    // A count of 4 covers the numbers 0 to 3. Section 2 stands first in the file but comes second
    // in the result, 1 is dropped for its empty name, 3 does not exist and 4 lies past the count.
    // The blanks around the name go, while the quotes inside Param stay.
    WriteIni("[Main]\r\nProgrammsCount=4\r\n"
             "[Programm2]\r\nName=Map editor\r\nPath=/opt/editor.exe\r\n"
             "[Programm0]\r\nName=  Wine config  \r\nPath=/usr/bin/winecfg\r\nParam=-v \"a b\"\r\n"
             "[Programm1]\r\nName=\r\nPath=/skipped\r\n"
             "[Programm4]\r\nName=Beyond the count\r\nPath=/x\r\n");
    const std::vector<ProgramEntry> expected{
        {"Wine config", "/usr/bin/winecfg", "-v \"a b\""},
        {"Map editor", "/opt/editor.exe", ""},
    };
    EXPECT_EQ(ReadProgramList(Ini()), expected);
}

TEST_F(ProgramListTest, SectionsMatchTheirNumberExactlyAndIgnoreLetterCase) {
    // The count covers 0, 1 and 2. Programm01 must not pass for number 1, so that number has no
    // section and is skipped. Path and Param have no keys here and come back empty.
    WriteIni("[Main]\nProgrammsCount=3\n[PROGRAMM0]\nName=upper\n[Programm01]\nName=leading zero\n"
             "[programm2]\nName=lower\n");
    const std::vector<ProgramEntry> expected{{"upper", "", ""}, {"lower", "", ""}};
    EXPECT_EQ(ReadProgramList(Ini()), expected);
}

TEST_F(ProgramListTest, AHugeOrBrokenCountReadsOnlyTheSectionsThere) {
    // The count is the largest 32-bit signed value, so 2147483646 is the last number it covers.
    // Looking up every number in turn would take some two thousand million steps for two entries.
    WriteIni("[Main]\nProgrammsCount=2147483647\n[Programm7]\nName=seven\n[Programm2147483646]\nName=last\n");
    const std::vector<ProgramEntry> expected{{"seven", "", ""}, {"last", "", ""}};
    EXPECT_EQ(ReadProgramList(Ini()), expected);

    // A negative count, a word and an empty value all read as no entries, although section 0 is
    // there with a name.
    for (const char* count : {"-3", "two", ""}) {
        WriteIni(std::string("[Main]\nProgrammsCount=") + count + "\n[Programm0]\nName=zero\n");
        EXPECT_TRUE(ReadProgramList(Ini()).empty()) << count;
    }
    EXPECT_TRUE(ReadProgramList(folder / "missing.ini").empty());
}

TEST_F(ProgramListTest, SavingRenumbersAndLeavesSectionsBeyondTheCount) {
    WriteIni("; mine\r\n[Main]\r\nGamePath=/games/h5\r\nProgrammsCount=3\r\n"
             "[Programm0]\r\nName=A\r\nPath=/a\r\nParam=\r\n"
             "[Programm1]\r\nName=B\r\nPath=/b\r\nParam=-x\r\n"
             "[Programm2]\r\nName=C\r\nPath=/c\r\nParam=-y\r\n");
    std::vector<ProgramEntry> entries = ReadProgramList(Ini());
    // Taking out B moves C from number 2 to number 1. The save rewrites section 1 and lowers the
    // count to 2; the old section 2 keeps its bytes but is no longer read. The comment line,
    // GamePath and the CRLF line ends must survive.
    entries.erase(entries.begin() + 1);
    WriteProgramList(Ini(), entries);

    EXPECT_EQ(ReadBytes(Ini()), "; mine\r\n[Main]\r\nGamePath=/games/h5\r\nProgrammsCount=2\r\n"
                                "[Programm0]\r\nName=A\r\nPath=/a\r\nParam=\r\n"
                                "[Programm1]\r\nName=C\r\nPath=/c\r\nParam=-y\r\n"
                                "[Programm2]\r\nName=C\r\nPath=/c\r\nParam=-y\r\n");
    EXPECT_EQ(ReadProgramList(Ini()), entries);
}

TEST_F(ProgramListTest, SavingStoresTextsAsTypedAndNamesWithoutAGapAfterAnEmptyOne) {
    // Only number 2 yields an entry: 0 has an empty name and 1 has no section. Saved again with
    // two more, Kept becomes number 0 and the three entries fill 0 to 2 without a gap.
    WriteIni("[Main]\nProgrammsCount=3\n[Programm0]\nName=\nPath=/gone\n[Programm2]\nName=Kept\nPath=/k\n");
    std::vector<ProgramEntry> entries = ReadProgramList(Ini());
    // Blanks around a text and quotes at both of its ends are what a reader would take away.
    entries.push_back({"  spaced  ", "/p q/r.exe", "\"C:\\My Maps\\big one.h5m\""});
    entries.push_back({"'quoted'", "/s", "-a 'b c'"});
    WriteProgramList(Ini(), entries);
    // The defaults -1 and ? differ from the expected values, so a missing key cannot pass for a
    // right one.
    EXPECT_EQ(IniReadInteger(Ini(), "Main", "ProgrammsCount", -1), 3);
    EXPECT_EQ(IniReadString(Ini(), "Programm0", "Name", "?"), "Kept");
    EXPECT_EQ(ReadProgramList(Ini()), entries);
}

#ifndef _WIN32
TEST_F(ProgramListTest, ARefusedWriteIsReported) {
    WriteIni("[Main]\nProgrammsCount=0\n");
    // Only the file loses its write permission; its folder keeps its own.
    fs::permissions(Ini(), fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_THROW(WriteProgramList(Ini(), {{"A", "/a", ""}}), MorvaneError);
    EXPECT_EQ(ReadBytes(Ini()), "[Main]\nProgrammsCount=0\n");
}
#endif

// A line break pasted into a name would start a section of its own; a path longer than the file
// keeps would come back cut. The list is refused whole, so the count never names a missing entry.
TEST_F(ProgramListTest, AValueTheFileCannotHoldRefusesTheWholeListBeforeAnythingIsWritten) {
    const std::string before = "[Main]\nProgrammsCount=1\n[Programm0]\nName=Old\nPath=/old\nParam=\n";
    // Each list starts with an entry that could be saved, so a writer that checked entries one at
    // a time would already have changed section 0 before it failed. The bad value sits in the
    // name, then in the parameters, then in the path, which is 2048 characters long with its
    // slash.
    const std::vector<ProgramEntry> lists[] = {
        {{"Fine", "/fine", ""}, {"Tool\n[Programm1]\nPath=/bin/sh", "/tool", ""}},
        {{"Fine", "/fine", ""}, {"Tool", "/tool", "-a\r\n-b"}},
        {{"Fine", "/fine", ""}, {"Tool", "/" + std::string(2047, 'x'), ""}},
    };
    for (const std::vector<ProgramEntry>& entries : lists) {
        WriteIni(before);
        EXPECT_THROW(WriteProgramList(Ini(), entries), MorvaneError);
        EXPECT_EQ(ReadBytes(Ini()), before);
    }
}

TEST_F(ProgramListTest, MenuSlotsBelongToTheirEntryAndTestTheFile) {
    const std::string tool = Tool("tool.sh");
    WriteIni("[Main]\nProgrammsCount=4\n"
             "[Programm0]\nName=First\nPath=" +
             tool +
             "\n"
             "[Programm1]\nName=\nPath=" +
             tool +
             "\n"
             "[Programm2]\nName=Programm\nPath=" +
             tool +
             "\n"
             "[Programm3]\nName=Gone\nPath=" +
             (folder / "gone.exe").string() + "\n");
    // Unlike the list, slots are not closed up: slot k shows section k, so the nameless section 1
    // leaves a hidden slot between two visible ones. A missing file only disables its slot.
    const auto slots = ReadProgramSlots(Ini());
    EXPECT_TRUE(slots[0].visible && slots[0].enabled);
    EXPECT_EQ(slots[0].caption, "First");
    EXPECT_FALSE(slots[1].visible);
    // An entry may be called like the empty slot's design caption and still show.
    EXPECT_TRUE(slots[2].visible && slots[2].enabled);
    EXPECT_TRUE(slots[3].visible);
    EXPECT_FALSE(slots[3].enabled);
    for (std::size_t k = 4; k < slots.size(); ++k)
        EXPECT_FALSE(slots[k].visible) << k;
}

TEST_F(ProgramListTest, OnlyTheFirstTenEntriesReachTheMenu) {
    std::string text = "[Main]\nProgrammsCount=12\n";
    for (int k = 0; k < 12; ++k)
        text += "[Programm" + std::to_string(k) + "]\nName=P" + std::to_string(k) + "\n";
    WriteIni(text);
    const auto slots = ReadProgramSlots(Ini());
    for (std::size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(slots[k].caption, "P" + std::to_string(k));
    // The limit belongs to the menu alone; the list still returns P10 and P11.
    EXPECT_EQ(ReadProgramList(Ini()).size(), 12u);

    // Without a count the section is not part of the list, so its slot stays hidden too.
    WriteIni("[Programm0]\nName=Uncounted\n");
    for (const ProgramSlot& slot : ReadProgramSlots(Ini()))
        EXPECT_FALSE(slot.visible);
}

TEST_F(ProgramListTest, TheItemTestNeedsANameAndAnExistingFile) {
    const std::string tool = Tool("tool.sh");
    struct Case {
        std::string name;
        std::string path;
        ProgramEntryProblem expected;
    };
    // Each failing case breaks one condition. A name of blanks or a tab counts as empty, and a
    // folder does not count as a file although it exists.
    const Case cases[] = {
        {"Tool", tool, ProgramEntryProblem::None},
        {"  Tool  ", tool, ProgramEntryProblem::None},
        {"   ", tool, ProgramEntryProblem::EmptyName},
        {"\t", tool, ProgramEntryProblem::EmptyName},
        {"Tool", "  ", ProgramEntryProblem::EmptyPath},
        {"Tool", (folder / "nothing.exe").string(), ProgramEntryProblem::NoSuchFile},
        {"Tool", folder.Path().string(), ProgramEntryProblem::NoSuchFile},
        // The path counts as typed: blanks around it name another file.
        {"Tool", " " + tool, ProgramEntryProblem::NoSuchFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProgramEntry(c.name, c.path), c.expected) << "name '" << c.name << "', path '" << c.path << "'";
}

} // namespace
} // namespace morvane
