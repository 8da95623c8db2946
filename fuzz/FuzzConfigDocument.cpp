// Game config documents. The input is "flags name\0value\0document bytes": the first byte picks the
// line kind and the autoexec trailer, the name and value are used on the document as the program
// would use a catalogue variable.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/profile/ConfigDocument.h"

#include <string>

using namespace morvane;

namespace {

// Gates the read-back checks in the entry point. Other names, the empty one included, still go
// through the setters, but their result is not compared.
bool IsPlainName(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

// An empty value passes. A slash is refused anywhere, while blanks are refused only at the ends
// and '=' only at the front, so "a = b" counts as plain.
bool IsPlainValue(std::string_view text) {
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '/' || c == '\0')
            return false;
    }
    // The empty test must come first, since front() and back() on an empty view are undefined.
    return text.empty() || (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t' &&
                            text.front() != '=');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const auto parts = fuzz::SplitParts(fuzz::AsText(data + 1, size - 1), 3);
    const std::string_view name = parts[0];
    const std::string_view value = parts[1];
    const std::string_view kinds[] = {"setvar", "", "bind"};
    // The mask gives 0 to 3 and the remainder folds 3 back to 0: flags 7 picks "setvar" and,
    // through bit 4, turns mainMenu on.
    const std::string_view kind = kinds[(flags & 3u) % 3u];
    const bool mainMenu = (flags & 4u) != 0;
    // A MorvaneError is an accepted outcome for any input. A failed Check aborts instead of
    // throwing, so the catch below cannot hide it.
    try {
        ConfigDocument document;
        document.SetText(parts[2]);
        ConfigDocument again;
        again.SetText(document.Text());
        fuzz::Check(again == document, "a document's text reads back as the same lines");
        fuzz::Check(document.Text() == parts[2], "a text is given back byte for byte, each line with its break");

        (void)GetParam(document, name, kind, "default");
        for (const std::string& line : document.Lines())
            (void)FindLineComment(line);

        // Each setter works on its own copy, so the autoexec checks start from the parsed
        // document, not from this edit.
        ConfigDocument user = document;
        SetParam(user, name, value);
        if (IsPlainName(name) && IsPlainValue(value))
            fuzz::Check(GetParam(user, name, "setvar", "") == value, "a variable just set reads back");

        ConfigDocument autoexec = document;
        SetAutoexecParam(autoexec, name, value, kind, mainMenu);
        // A trailer that was already last keeps its trailing comment.
        fuzz::Check(!autoexec.Empty() &&
                        LineParamValue(autoexec.Line(autoexec.Count() - 1), "mainmenu", "") == (mainMenu ? "1" : ""),
                    "the autoexec trailer is the last line");
        // The trailer is itself read under the name "mainmenu", so a variable of that name could
        // not be told apart from it.
        if (IsPlainName(name) && name != "mainmenu" && IsPlainValue(value) && kind != "bind")
            fuzz::Check(GetParam(autoexec, name, kind, "") == value, "an autoexec line just set reads back");

        (void)ParseRgbText(value);
    } catch (const MorvaneError&) {
    }
    return 0;
}
