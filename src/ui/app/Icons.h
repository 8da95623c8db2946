#pragma once

#include <QIcon>

namespace morvane {

// Morvane's own icon set, by index (16 px, with a 32 px form for high-density screens).
QIcon MorvaneIcon(int index);
QIcon ApplicationIcon();

} // namespace morvane
