// The launchers' game records: the whole input is read as each kind of record Morvane takes from
// Heroic (installed.json, a game's settings, config.json) and from Lutris (a game's .yml file).
#include "FuzzInput.h"

#include "core/platform/LauncherGames.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const HeroicInstall& install : ParseHeroicInstalled(text))
        fuzz::Check(!install.appName.empty() || !install.installPath.empty(), "an install names its game or folder");
    (void)ParseHeroicGameSettings(text, "1207658930");
    (void)ParseHeroicDefaultSettings(text);
    const LutrisGameConfig game = ParseLutrisGameConfig(text);
    fuzz::Check(game.prefix.size() <= size && game.exe.size() <= size, "a Lutris path comes from the text");
    return 0;
}
