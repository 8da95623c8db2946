#pragma once

#include <QIcon>

namespace morvane {

// Morvane's own icon set, by index (16 px, with a 32 px form for high-density screens).
QIcon MorvaneIcon(int index);
QIcon ApplicationIcon();

// Installs the application's style: the platform's own, but for the arrows of the tool bars' and
// the menu bar's extension buttons, which are decoded only when first drawn. Qt's style decodes
// them for every menu bar and tool bar it builds, and probes every image plug-in to do it,
// though a window wide enough for its tool bar never shows them. Under Fusion, group boxes are
// framed with Fusion's own picture read with its format named, for the same reason.
void InstallApplicationStyle();

} // namespace morvane
