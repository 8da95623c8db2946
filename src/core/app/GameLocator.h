#pragma once

#include "core/edition/Editions.h"
#include "core/edition/GameDiscovery.h"
#include "core/platform/Environment.h"

#include <memory>
#include <string>

namespace morvane {

// Finds each install folder of the game and each edition's profiles folder. On Windows they come
// from the registry. Elsewhere an install comes from the first of: a Wine prefix (in the order of
// FindWinePrefixes) whose registry names it; a launcher's record of it (Heroic, Lutris); a Steam
// library holding it. Its profiles are looked for in the documents folder of the prefix it was
// found with, then of the Proton prefixes of its Steam apps; an install found nowhere leaves every
// prefix to look in.
//
// Results are UTF-8 paths, empty when nothing is found; nothing throws. The search runs once,
// on first use, and its result is kept for the locator's lifetime.
class GameLocator {
public:
    explicit GameLocator(Environment environment);
    ~GameLocator();
    GameLocator(const GameLocator&) = delete;
    GameLocator& operator=(const GameLocator&) = delete;

    // The installation folder; not checked for existence.
    std::string FindGamePath(const GameInstall& install = GameInstalls().front()) const;
    // <documents>\<the edition's folder under My Games>, only when that folder exists.
    std::string FindProfilesPath(const Edition& edition = OriginalEdition()) const;

private:
    struct Findings;
    const Findings& Locate() const;

    Environment m_environment;
    mutable std::unique_ptr<Findings> m_findings;
};

} // namespace morvane
