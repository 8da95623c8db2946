/*
 * Finds Steam installations and their libraries, and reads an installed app's folder name from its
 * manifest. VdfTokens cuts a text into strings and braces, and ParseVdf builds a tree of VdfNode
 * from them that ParseLibraryFolders and ReadAppInstallDir query. FindSteamRoots tries fixed
 * places under the home folder; AddLibrariesOf then puts a root in the list, followed by the
 * libraries its libraryfolders.vdf names. Roots and libraries alike pass through AddOnce, which
 * checks for steamapps and compares canonical paths, so links to one folder give one entry.
 * Unreadable files count as empty ones, so a search goes on past them.
 */
#include "core/platform/SteamLibraries.h"

#include "core/platform/FileSystem.h"
#include "core/platform/Registry.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Holds a view, not a copy: the text must outlive the tokenizer. m_pos only moves forward, and
// each token read leaves it just past that token.
class VdfTokens {
public:
    enum class Kind { String, Open, Close, End };
    struct Token {
        Kind kind = Kind::End;
        std::string text;
    };

    explicit VdfTokens(std::string_view text) : m_text(text) {}

    // Gives End again on every call once the text is used up, so callers may ask again after it.
    // Braces inside quotes are part of the string, since Quoted() takes the whole run before they
    // could be seen here.
    Token Next() {
        for (;;) {
            SkipSpaceAndComments();
            if (m_pos >= m_text.size())
                return {};
            const char c = m_text[m_pos];
            if (c == '{') {
                ++m_pos;
                return {Kind::Open, {}};
            }
            if (c == '}') {
                ++m_pos;
                return {Kind::Close, {}};
            }
            if (c == '"')
                return {Kind::String, Quoted()};
            std::string bare = Bare();
            // Platform conditions such as [$WIN32] qualify the entry before them; they name no entry.
            if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
                continue;
            return {Kind::String, std::move(bare)};
        }
    }

private:
    void SkipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            if (IsSpace(m_text[m_pos])) {
                ++m_pos;
            } else if (m_text.substr(m_pos, 2) == "//") {
                // The comment runs through its newline, or to the end of the text when it is on
                // the last line.
                const std::size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
    }

    std::string Quoted() {
        std::string out;
        // Steps over the opening quote that Next() only looked at. A missing closing quote makes
        // the rest of the text the string.
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return out;
            // A backslash that is the last character of the text has nothing to escape and is kept
            // as it is.
            if (c == '\\' && m_pos < m_text.size()) {
                const char e = m_text[m_pos++];
                switch (e) {
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                // An unknown escape keeps both characters, so a path written with single
                // backslashes, such as D:\Games, keeps its separator.
                default:
                    out += '\\';
                    out += e;
                }
                continue;
            }
            out += c;
        }
        return out;
    }

    // Next() calls this only on a character that is no blank, brace or quote, so at least one
    // character is taken and its loop moves on even when it drops the result.
    std::string Bare() {
        const std::size_t begin = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '{' && m_text[m_pos] != '}' &&
               m_text[m_pos] != '"')
            ++m_pos;
        return std::string(m_text.substr(begin, m_pos - begin));
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Steam's files nest a few levels; the tree is freed recursively, so a text of thousands of '{'
// must not become thousands of levels.
constexpr std::size_t kVdfDepthLimit = 64;

// Skips the rest of a block whose '{' was just read, with every block inside it.
void SkipBlock(VdfTokens& tokens) {
    // Starts at 1 for the brace the caller has read. Counting instead of recursing keeps the stack
    // flat: for "{ } }" the depth goes 2, 1, 0 and the skip ends after the second '}'.
    std::size_t depth = 1;
    while (depth > 0) {
        const VdfTokens::Kind kind = tokens.Next().kind;
        if (kind == VdfTokens::Kind::End)
            return;
        if (kind == VdfTokens::Kind::Open)
            ++depth;
        else if (kind == VdfTokens::Kind::Close)
            --depth;
    }
}

bool IsAllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

fs::path SteamAppsFolder(const fs::path& root) {
    return JoinCaseInsensitive(root, "steamapps");
}

bool HoldsSteamApps(const fs::path& root) {
    std::error_code ec;
    return fs::is_directory(SteamAppsFolder(root), ec);
}

std::optional<fs::path> Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return canonical;
}

// Keeps the list's order: a later path to a folder already listed changes nothing. The steamapps
// check comes first, so a missing folder is dropped before it is made canonical.
void AddOnce(std::vector<fs::path>& list, const fs::path& path) {
    if (!HoldsSteamApps(path))
        return;
    auto canonical = Canonical(path);
    if (canonical && std::find(list.begin(), list.end(), *canonical) == list.end())
        list.push_back(*canonical);
}

std::vector<VdfNode> ReadVdfFile(const fs::path& path) {
    std::error_code error;
    auto text = ReadWholeFile(path, error);
    if (!text)
        return {};
    return ParseVdf(*text);
}

} // namespace

const VdfNode* VdfNode::Child(std::string_view name) const {
    const std::string wanted = FoldLetterCase(name);
    for (const VdfNode& child : children)
        if (FoldLetterCase(child.key) == wanted)
            return &child;
    return nullptr;
}

// `open` is a stack of the lists being filled, with the top-level list at its bottom. That one is
// never popped, so open.back() is valid throughout.
std::vector<VdfNode> ParseVdf(std::string_view text) {
    std::vector<VdfNode> top;
    // Each level's list stays put while deeper levels are filled, so these pointers stay valid.
    std::vector<std::vector<VdfNode>*> open{&top};
    VdfTokens tokens(text);
    for (;;) {
        VdfTokens::Token token = tokens.Next();
        if (token.kind == VdfTokens::Kind::End)
            break;
        if (token.kind == VdfTokens::Kind::Close) {
            if (open.size() == 1)
                break;
            open.pop_back();
            continue;
        }
        VdfNode node;
        // A '{' with no key before it still makes a block, with an empty key. After a key, `token`
        // is replaced by what follows it, which decides between pair, block and bare key.
        if (token.kind == VdfTokens::Kind::String) {
            node.key = std::move(token.text);
            token = tokens.Next();
        }
        if (token.kind == VdfTokens::Kind::String) {
            node.value = std::move(token.text);
            open.back()->push_back(std::move(node));
        } else if (token.kind == VdfTokens::Kind::Open) {
            node.isBlock = true;
            // Stored before its children are filled: the pointer pushed below must be to the list
            // inside the stored node, not inside the local one that was moved from.
            open.back()->push_back(std::move(node));
            // `open` holds one list more than there are open blocks. At size 65, 64 blocks are
            // open, so this one is recorded without children and its text skipped, which keeps the
            // braces after it paired.
            if (open.size() > kVdfDepthLimit)
                SkipBlock(tokens);
            else
                open.push_back(&open.back()->back().children);
        } else {
            // A key with nothing after it: the text ends or its block closes here.
            open.back()->push_back(std::move(node));
            // The '}' has been taken as the token after the key, so the block is closed here
            // rather than at the top of the loop. At top level it is a stray one and ends the
            // text.
            if (token.kind == VdfTokens::Kind::End || open.size() == 1)
                break;
            open.pop_back();
        }
    }
    return top;
}

// Both forms are told apart entry by entry, so one text may mix them. In the older form only keys
// made of digits name a library: "1" "/mnt/games" is taken, a pair with a worded key is not.
std::vector<std::string> ParseLibraryFolders(std::string_view text) {
    std::vector<std::string> paths;
    for (const VdfNode& top : ParseVdf(text)) {
        if (!top.isBlock || FoldLetterCase(top.key) != "libraryfolders")
            continue;
        for (const VdfNode& entry : top.children) {
            if (entry.isBlock) {
                const VdfNode* path = entry.Child("path");
                if (path != nullptr && !path->isBlock && !path->value.empty())
                    paths.push_back(path->value);
            } else if (IsAllDigits(entry.key) && !entry.value.empty()) {
                paths.push_back(entry.value);
            }
        }
    }
    return paths;
}

// The candidates' order is the result's order. Several of them can be links to the same
// installation, which then takes the place of the first that matched.
std::vector<fs::path> FindSteamRoots(const Environment& environment) {
    std::vector<fs::path> roots;
    if (environment.home.empty())
        return roots;
    const fs::path& home = environment.home;
    const fs::path candidates[] = {
        home / ".steam/steam",
        home / ".steam/root",
        environment.DataHome() / "Steam",
        home / ".local/share/Steam",
        home / ".steam/debian-installation",
        home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
        home / ".var/app/com.valvesoftware.Steam/data/Steam",
        home / "snap/steam/common/.local/share/Steam",
    };
    for (const fs::path& candidate : candidates)
        AddOnce(roots, candidate);
    return roots;
}

namespace {

// Appends to a list that may already hold other roots' libraries, so one named by two
// installations is listed once, where it was first met. Both places of the file are read, and
// their entries are joined.
void AddLibrariesOf(std::vector<fs::path>& libraries, const fs::path& root) {
    AddOnce(libraries, root);
    for (const fs::path& file :
         {JoinCaseInsensitive(SteamAppsFolder(root), "libraryfolders.vdf"), root / "config/libraryfolders.vdf"}) {
        std::error_code error;
        auto text = ReadWholeFile(file, error);
        if (!text)
            continue;
        for (const std::string& path : ParseLibraryFolders(*text)) {
            const fs::path library = PathFromUtf8(path);
            // A relative path would be resolved against the working directory of this process,
            // which has nothing to do with the library.
            if (library.is_absolute())
                AddOnce(libraries, library);
        }
    }
}

} // namespace

std::vector<fs::path> SteamLibrariesOf(const fs::path& root) {
    std::vector<fs::path> libraries;
    AddLibrariesOf(libraries, root);
    return libraries;
}

std::vector<fs::path> FindSteamLibraries(const Environment& environment) {
    std::vector<fs::path> libraries;
    for (const fs::path& root : FindSteamRoots(environment))
        AddLibrariesOf(libraries, root);
    return libraries;
}

// Nothing when the manifest is missing or unreadable, or names no folder: each of these ends the
// loop without a return.
std::optional<std::string> ReadAppInstallDir(const fs::path& library, const std::string& appId) {
    for (const VdfNode& top :
         ReadVdfFile(JoinCaseInsensitive(SteamAppsFolder(library), "appmanifest_" + appId + ".acf"))) {
        if (!top.isBlock || FoldLetterCase(top.key) != "appstate")
            continue;
        const VdfNode* dir = top.Child("installdir");
        if (dir != nullptr && !dir->isBlock && !dir->value.empty())
            return dir->value;
    }
    return std::nullopt;
}

} // namespace morvane
