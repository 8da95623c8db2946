/*
 * Gives tests three editions by reference, the two add-ons looked up by short name.
 */
#pragma once

#include "core/edition/Editions.h"

namespace morvane::test {

inline const Edition& Game() {
    return OriginalEdition();
}
inline const Edition& HammersOfFate() {
    return *FindEdition("hof");
}
inline const Edition& TribesOfTheEast() {
    return *FindEdition("toe");
}

} // namespace morvane::test
