// Wine registry files: the whole input is a system.reg or user.reg text. Every key line the file
// has is then looked up, listed and read, so the lazy value decoding runs over fuzzed bodies too.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/platform/WineRegistry.h"
#include "core/platform/WineRegistryFile.h"

#include <string>

using namespace morvane;

namespace {

// The key paths of the "[...]" lines, with Wine's doubled backslashes made single.
std::vector<std::string> KeyLines(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < text.size() && keys.size() < 64) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::size_t close = line.find(']');
        if (line.starts_with("[") && close != std::string_view::npos) {
            std::string key(line.substr(1, close - 1));
            // Only keys whose one escape is the doubled backslash; the others need the full decoder.
            std::string single;
            bool plain = true;
            for (std::size_t i = 0; i < key.size() && plain; ++i) {
                single += key[i];
                if (key[i] == '\\')
                    plain = i + 1 < key.size() && key[++i] == '\\';
            }
            if (plain)
                keys.push_back(single);
        }
        start = end + 1;
    }
    return keys;
}

// The value names of a body, quoted as Wine quotes them; "@" is the default value.
std::vector<std::string> ValueNames(std::string_view text) {
    std::vector<std::string> names{""};
    std::size_t start = 0;
    while (start < text.size() && names.size() < 64) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with("\"")) {
            const std::size_t close = line.find('"', 1);
            if (close != std::string_view::npos)
                names.emplace_back(line.substr(1, close - 1));
        }
        start = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    try {
        const auto file = WineRegistryFile::Parse(std::string(text));
        if (!file)
            return 0;
        const std::vector<std::string> keys = KeyLines(text);
        const std::vector<std::string> names = ValueNames(text);
        for (const std::string& key : keys) {
            fuzz::Check(file->HasKey(key), "a key with its own line exists");
            for (const std::string& subkey : file->ListSubkeys(key))
                fuzz::Check(file->HasKey(key + "\\" + subkey), "a listed subkey exists");
            for (const std::string& name : names) {
                if (const auto value = file->ReadValue(key, name)) {
                    (void)value->Items();
                    if (value->type == RegistryType::ExpandString)
                        (void)ExpandVariables(value->text, PrefixVariables("fuzz"));
                }
            }
        }
        (void)file->ListSubkeys("");
        (void)file->HasKey("Software\\Wine");

        const WineRegistry registry(file, file, PrefixVariables("fuzz"));
        for (const std::string& key : keys) {
            (void)registry.KeyExists(RegistryRoot::LocalMachine, key);
            for (const std::string& name : names)
                (void)registry.ReadString(RegistryRoot::CurrentUser, key, name);
        }
    } catch (const MorvaneError&) {
    }
    return 0;
}
