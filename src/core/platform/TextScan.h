#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A search for one text whose ASCII letters match in either case (other bytes match only
// themselves), skipping through the searched text by the pair of bytes that ends each place it
// tries (a table of the text's pairs), so a long text is looked at a fraction of its bytes.
class CaselessSearch {
public:
    explicit CaselessSearch(std::string_view asciiText);

    // Where the first match in `text` starts, or npos; an empty searched-for text is at 0.
    std::size_t Find(std::string_view text) const;
    std::size_t Size() const { return m_text.size(); }

private:
    bool MatchesAt(std::string_view text, std::size_t pos) const;

    std::string m_text;                 // lowered
    std::vector<std::uint16_t> m_shift; // by the two bytes ending a place tried: how far the next place is

};

// Whether the file holds `search`'s text. The file is read a part of `partSize` bytes at a time
// into one buffer and kept nowhere, so a file of megabytes costs no more memory than a part.
// Nothing when it cannot be read; anything but a regular file is refused without reading, so a
// FIFO never blocks.
std::optional<bool> FileHoldsText(const std::filesystem::path& file, const CaselessSearch& search,
                                  std::size_t partSize = 256 * 1024);

} // namespace morvane
