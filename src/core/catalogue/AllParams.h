#pragma once

#include "core/catalogue/CatalogueState.h"
#include "core/profile/ConfigDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct ReadFailure {
    std::string control;  // the first control that failed on it
    std::string variable; // the game variable whose stored text could not be read
    std::string message;  // "'<text>' is not a valid boolean value" and its kin
};

// What GetAllParams could not read, in read order, one entry per failed variable (a variable with
// two controls is reported once).
struct ReadReport {
    std::vector<ReadFailure> failures;

    bool Ok() const { return failures.empty(); }
    // The text of the one error box that lists them: one line per variable, led by its name and a
    // colon ("autosave: 'yes' is not a valid boolean value").
    std::string Message() const;
};

// Fills every catalogue control from user.cfg and autoexec.cfg; never changes a document. Every
// row is read even when some fail: a failed control keeps its state and is marked unread, and so
// is a control whose stored (or default) text names no entry of its table or list, unless it is
// a size and the list one of screen sizes (which holds it). CheckBox2 is switched by comparing the
// five quality texts with the presets; it is never unread.
ReadReport GetAllParams(CatalogueState& state, const ConfigDocument& userCfg, const ConfigDocument& autoexecCfg,
                        std::string_view consolePassword = kDefaultConsolePassword);

// Writes the catalogue controls that changed since the files were read (CatalogueState::IsChanged)
// into the documents in write order; input.cfg only receives the console key binding. Unchanged
// and unread controls and lists without a selection write nothing. An icon list
// whose text is no integer throws MorvaneError "'<text>' is not a valid integer value" and stops
// the walk there: the rows before it stay written.
void SetAllParams(const CatalogueState& state, ConfigDocument& userCfg, ConfigDocument& autoexecCfg,
                  ConfigDocument& inputCfg, std::string_view consolePassword = kDefaultConsolePassword);

// What a save writes: copies of the given documents with every changed control written in by
// SetAllParams. The given documents stay as they are, so a control set back to its stored value
// leaves nothing to write.
ProfileDocuments DocumentsToSave(const CatalogueState& state, const ConfigDocument& userCfg,
                                 const ConfigDocument& autoexecCfg, const ConfigDocument& inputCfg,
                                 std::string_view consolePassword = kDefaultConsolePassword);

// The extended quality decision: true when the five quality variables of user.cfg (absent ones
// read as "0") are not, text for text, one of the quality presets.
bool ExtendedQualityInUse(const ConfigDocument& userCfg);

} // namespace morvane
