#include "core/platform/TextScan.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace morvane {

namespace {

unsigned char Lowered(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

CaselessSearch::CaselessSearch(std::string_view asciiText) {
    for (const char c : asciiText)
        m_text += static_cast<char>(Lowered(static_cast<unsigned char>(c)));
    const std::size_t n = m_text.size();
    m_skip.fill(n);
    // Horspool's table: how far the window may move when its last byte is c, in both cases of a letter.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto c = static_cast<unsigned char>(m_text[i]);
        m_skip[c] = n - 1 - i;
        if (c >= 'a' && c <= 'z')
            m_skip[static_cast<unsigned char>(c - 'a' + 'A')] = n - 1 - i;
    }
}

bool CaselessSearch::MatchesAt(std::string_view text, std::size_t pos) const {
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (Lowered(static_cast<unsigned char>(text[pos + i])) != static_cast<unsigned char>(m_text[i]))
            return false;
    return true;
}

std::size_t CaselessSearch::Find(std::string_view text) const {
    const std::size_t n = m_text.size();
    if (n == 0)
        return 0;
    const auto lastWanted = static_cast<unsigned char>(m_text.back());
    for (std::size_t pos = 0; pos + n <= text.size();) {
        const auto last = static_cast<unsigned char>(text[pos + n - 1]);
        if (Lowered(last) == lastWanted && MatchesAt(text, pos))
            return pos;
        pos += m_skip[last];
    }
    return std::string_view::npos;
}

std::optional<bool> FileHoldsText(const std::filesystem::path& file, const CaselessSearch& search,
                                  std::size_t partSize) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    if (search.Size() == 0)
        return true;
    // The last Size() - 1 bytes of a part stay in front of the next, so a match across two parts is found.
    const std::size_t keep = search.Size() - 1;
    std::vector<char> buffer(keep + std::max<std::size_t>(partSize, 1));
    std::size_t held = 0;
    while (true) {
        in.read(buffer.data() + held, static_cast<std::streamsize>(buffer.size() - held));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            return in.eof() ? std::optional<bool>(false) : std::nullopt;
        held += got;
        if (search.Find(std::string_view(buffer.data(), held)) != std::string_view::npos)
            return true;
        const std::size_t kept = std::min(keep, held);
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(held - kept),
                  buffer.begin() + static_cast<std::ptrdiff_t>(held), buffer.begin());
        held = kept;
    }
}

} // namespace morvane
