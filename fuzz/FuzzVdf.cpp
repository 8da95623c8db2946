// Valve KeyValues texts: the whole input is a libraryfolders.vdf or appmanifest text.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/platform/SteamLibraries.h"

using namespace morvane;

namespace {

// Walks the tree as the callers do, looking each child up by its own key.
std::size_t Walk(const std::vector<VdfNode>& nodes, std::size_t depth) {
    std::size_t count = 0;
    for (const VdfNode& node : nodes) {
        ++count;
        fuzz::Check(node.isBlock || node.children.empty(), "only a block has children");
        for (const VdfNode& child : node.children)
            fuzz::Check(node.Child(child.key) != nullptr, "a child is found by its own key");
        if (depth < 64)
            count += Walk(node.children, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    try {
        const std::vector<VdfNode> nodes = ParseVdf(text);
        (void)Walk(nodes, 0);
        (void)ParseLibraryFolders(text);
    } catch (const MorvaneError&) {
    }
    return 0;
}
