#pragma once

#include "core/catalogue/Catalogue.h"
#include "core/catalogue/CatalogueState.h"
#include "core/profile/ConfigDocument.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The options as a terminal names them: one per game variable of the catalogue, named after that
// variable (a blank in it, as in "change_tb_fade 0", written as '_'), in catalogue order. Where
// two controls edit one variable the first row decides: gfx_quality is the image quality list,
// never the extended group's slider. The extended group's switch has no variable and no name.
struct NamedOption {
    std::string name;
    const CatalogueRow* row = nullptr;
};

std::span<const NamedOption> NamedOptions();

// The option called `name`: spelled exactly, else the one equal to it ignoring ASCII letter case;
// nullptr when there is none.
const NamedOption* FindNamedOption(std::string_view name);

// The names the entries of a choice list take besides their index: the item keys of the language
// files (VeryLow ... VeryHigh, Standard/Dynamic, Normal/Horizontal/Classic), which need no language
// file. Empty for a list whose items are the stored texts themselves (gfx_resolution).
std::span<const std::string_view> EntryNames(const CatalogueRow& row);

// What an option takes, for a terminal's listing of the options and for the refusals of
// SetOptionText, which word it the same way.
struct OptionDescription {
    std::string_view kind;           // "check box", "slider", "choice list", "number" ...
    std::string takes;               // "a number from 0 to 1 in steps of 0.1", "one of Low, High" ...
    std::vector<std::string> values; // the values it takes when they are a list; else empty
    // A number's range and step as the file writes them; empty for an option that is no number.
    std::string minimum;
    std::string maximum;
    std::string step;
};
OptionDescription DescribeOption(const NamedOption& option);

// Puts a user's text into the option's control as the window's control would hold it, and marks
// the control changed. Every value is given as the file holds it, so what OptionValueText shows
// can be given back; besides that a check box takes 0/1/on/off/true/false, a choice list its
// entry names (ignoring letter case) or its index. A number must lie in the range the window
// holds the control in, and a scaled one must be one the control can show (0.55 is no volume).
// Selecting a quality level turns the extended quality group off, so the level's five values are
// written, as the list does; setting a control of that group turns the group on, since only then
// does the window write it. Throws MorvaneError naming the value and what the option takes.
void SetOptionText(CatalogueState& state, const NamedOption& option, std::string_view text);

// What the profile holds for the option: the value text as the file holds it (the read's default
// when the file has no line for it) and, for a choice list with entry names, the name of the entry
// that value selects (empty when it selects none).
struct OptionValue {
    std::string value;
    std::string entry;
};
OptionValue OptionValueText(const NamedOption& option, const CatalogueState& state, const ConfigDocument& userCfg,
                            const ConfigDocument& autoexecCfg);

} // namespace morvane
