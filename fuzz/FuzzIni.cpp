// Settings and language INI texts. The input is "section\0key\0value\0file bytes": the file bytes
// are decoded as a settings file is, then read and written at the section and key the input names.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/settings/IniText.h"

#include <string>

using namespace morvane;

namespace {

bool IsPlain(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!letter)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size), 4);
    const std::string_view section = parts[0];
    const std::string_view key = parts[1];
    const std::string_view value = parts[2];
    const std::string_view bytes = parts[3];
    try {
        (void)IsValidUtf8(bytes);
        (void)Windows1251ToUtf8(bytes);
        for (const bool bigEndian : {false, true})
            fuzz::Check(IsValidUtf8(Utf16ToUtf8(bytes, bigEndian)), "UTF-16 converts to valid UTF-8");
        const std::string text = DecodeSettingsText(bytes);
        fuzz::Check(IsValidUtf8(text), "decoded settings text is valid UTF-8");

        if (const auto found = FindIniValue(text, section, key)) {
            (void)ParseIniInteger(*found);
        }
        (void)ParseIniInteger(value);
        (void)ParseIniInteger(bytes);

        const std::string written = SetIniValue(text, section, key, value);
        // A plain section, key and value must read back as written.
        if (IsPlain(section) && IsPlain(key) && IsPlain(value) && value.size() <= kIniValueMaxCharacters) {
            const auto readBack = FindIniValue(written, section, key);
            fuzz::Check(readBack.has_value(), "a value just set is found");
            fuzz::Check(*readBack == value, "a value just set reads back unchanged");
            fuzz::Check(SetIniValue(written, section, key, value) == written,
                        "setting the same value again changes nothing");
        }
    } catch (const MorvaneError&) {
    }
    return 0;
}
