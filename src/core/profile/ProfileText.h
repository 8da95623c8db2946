#pragma once

#include "core/profile/ConfigDocument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The headings of the text view. They name the original game's files for the add-on's files too.
inline constexpr std::string_view kUserCfgHeading = "//=============== user.cfg ===============//";
inline constexpr std::string_view kAutoexecCfgHeading = "//============== autoexec.cfg ==============//";

// The text view's lines, byte for byte: the user.cfg heading, every line of user.cfg, one empty
// line, the autoexec.cfg heading and every line of autoexec.cfg. input.cfg is not shown.
std::vector<std::string> ProfileViewLines(const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg);

// The same lines as UTF-8 text for the window, one "\n" between lines. The game's files are bytes:
// a line that is valid UTF-8 shows as such, any other line is read as Windows-1251 (the code page
// of the game's Russian edition). Control characters other than the tab show as their visible
// symbols (U+2400 and on), so a NUL or an escape in a file is seen, not swallowed.
std::string ProfileViewText(const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg);

// The clean-up of one line: the line cut where a comment starts ("//" at the start of the line or
// after a blank or tab, so "http://host" stays), then kept when anything but blanks and control
// characters remains. A kept line is not trimmed. Nothing when the line goes.
std::optional<std::string> CleanLine(std::string_view line);

// Applies CleanLine to every line of the document, keeping their order and each line's break; a
// document with nothing to clean stays unedited.
void RemoveCommentsAndEmptyLines(ConfigDocument& document);

} // namespace morvane
