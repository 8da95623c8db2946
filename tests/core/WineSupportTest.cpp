#include "core/programs/WineSupport.h"

#include "FakeHome.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which Windows programs the installed Wine can run.
#ifndef _WIN32

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::FakeHome;

// A Windows program's first bytes: the "MZ" stub pointing at its PE header at `headerOffset`,
// the header's signature and machine, and some padding as a real header has.
std::string PeProgram(std::uint16_t machine, std::uint32_t headerOffset = 0x80,
                      const std::string& signature = {"PE\0\0", 4}) {
    std::string bytes(headerOffset, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i)
        bytes[0x3c + static_cast<std::size_t>(i)] = static_cast<char>((headerOffset >> (8 * i)) & 0xff);
    bytes += signature;
    bytes += static_cast<char>(machine & 0xff);
    bytes += static_cast<char>(machine >> 8);
    return bytes + std::string(200, '\0');
}

struct PeCase {
    const char* name;
    std::string bytes;
    std::optional<std::uint16_t> machine;
};

class ReadPeMachineTest : public ::testing::TestWithParam<PeCase> {};

TEST_P(ReadPeMachineTest, ReadsTheMachineOfAWindowsProgramOnly) {
    FakeHome home;
    EXPECT_EQ(ReadPeMachine(home.Write("program.exe", GetParam().bytes)), GetParam().machine);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ReadPeMachineTest,
    ::testing::Values(PeCase{"A32BitProgram", PeProgram(kPeMachineI386), kPeMachineI386},
                      PeCase{"A64BitProgram", PeProgram(kPeMachineAmd64), kPeMachineAmd64},
                      PeCase{"AHeaderFarIntoTheFile", PeProgram(kPeMachineI386, 0x1f0), kPeMachineI386},
                      PeCase{"AStubOnly", "MZ", std::nullopt},
                      PeCase{"NoStub", "#!/bin/sh\n" + std::string(200, ' '), std::nullopt},
                      PeCase{"AnOldDosProgram", PeProgram(kPeMachineI386, 0x80, "NE\0\0"), std::nullopt},
                      PeCase{"AHeaderPastTheEnd", PeProgram(kPeMachineI386).substr(0, 0x82), std::nullopt}),
    test::CaseNameOfField{});

TEST(ReadPeMachineTest, AMissingFileIsNoProgram) {
    FakeHome home;
    EXPECT_EQ(ReadPeMachine(home / "gone.exe"), std::nullopt);
}

// A Wine installed under a folder: its `wine` command and the lib folders it brings.
struct WineLayoutCase {
    const char* name;
    std::vector<std::string> folders; // made under the install folder
    Wine32Support support;
};

class FindWine32SupportTest : public ::testing::TestWithParam<WineLayoutCase> {};

TEST_P(FindWine32SupportTest, SeesWhetherTheWineHasIts32BitPart) {
    FakeHome home;
    home.Write("usr/bin/wine", "#!/bin/sh\n");
    for (const std::string& folder : GetParam().folders)
        folder.ends_with("/wine/wine") ? (void)home.Write("usr/" + folder, "ELF") : (void)home.Folder("usr/" + folder);
    EXPECT_EQ(FindWine32Support(home / "usr/bin/wine"), GetParam().support);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindWine32SupportTest,
    ::testing::Values(
        // Debian 12's `apt install wine`: the 64-bit part only.
        WineLayoutCase{"DebianWithout32BitPart", {"lib/x86_64-linux-gnu/wine/x86_64-windows"}, Wine32Support::Missing},
        WineLayoutCase{
            "DebianWithWine32",
            {"lib/x86_64-linux-gnu/wine/x86_64-windows", "lib/i386-linux-gnu/wine/i386-windows", "lib/wine/wine"},
            Wine32Support::Present},
        // libwine:i386 without the wine32 loader still cannot start a 32-bit program.
        WineLayoutCase{"DebianWithoutTheWine32Loader",
                       {"lib/x86_64-linux-gnu/wine/x86_64-windows", "lib/i386-linux-gnu/wine/i386-windows"},
                       Wine32Support::Missing},
        WineLayoutCase{
            "WineHqPackages", {"lib64/wine/x86_64-windows", "lib/wine/i386-windows"}, Wine32Support::Present},
        WineLayoutCase{"WineHqWithout32BitPart", {"lib64/wine/x86_64-windows"}, Wine32Support::Missing},
        WineLayoutCase{
            "OneFolderForBoth", {"lib/wine/x86_64-windows", "lib/wine/i386-windows"}, Wine32Support::Present},
        WineLayoutCase{"A32BitWineOnly", {"lib/wine/i386-windows"}, Wine32Support::Present},
        // An older Wine kept its parts elsewhere: Wine itself is left to say.
        WineLayoutCase{"AnUnknownLayout", {"lib/wine/fakedlls"}, Wine32Support::Unknown}),
    test::CaseNameOfField{});

TEST(FindWine32SupportTest, FollowsTheCommandsLinkToItsInstallFolder) {
    FakeHome home;
    home.Write("opt/wine-stable/bin/wine", "#!/bin/sh\n");
    home.Folder("opt/wine-stable/lib64/wine/x86_64-windows");
    home.Link("usr/bin/wine", home / "opt/wine-stable/bin/wine");
    EXPECT_EQ(FindWine32Support(home / "usr/bin/wine"), Wine32Support::Missing);
    home.Folder("opt/wine-stable/lib/wine/i386-windows");
    EXPECT_EQ(FindWine32Support(home / "usr/bin/wine"), Wine32Support::Present);
}

} // namespace
} // namespace morvane

#endif
