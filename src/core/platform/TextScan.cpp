#include "core/platform/TextScan.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <memory>

namespace morvane {

namespace {

unsigned char Lowered(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Both cases of an ASCII letter, one byte for anything else.
std::string Cases(char c) {
    const auto lowered = Lowered(static_cast<unsigned char>(c));
    std::string cases(1, static_cast<char>(lowered));
    if (lowered >= 'a' && lowered <= 'z')
        cases += static_cast<char>(lowered - 'a' + 'A');
    return cases;
}

} // namespace

CaselessSearch::CaselessSearch(std::string_view asciiText) {
    for (const char c : asciiText)
        m_text += static_cast<char>(Lowered(static_cast<unsigned char>(c)));
    const std::size_t n = m_text.size();
    if (n < 2 || n > 0xFFFF)
        return; // searched byte by byte
    // A place is tried at each window of n bytes; its last two bytes (u, v) decide how far the next
    // window may start without passing a match: the least s at which the text's own pair sits over
    // (u, v), n - 1 when only its first byte can sit over v, else n. 0 marks the text's last pair:
    // the window is compared.
    m_shift.assign(0x10000, static_cast<std::uint16_t>(n));
    const auto set = [this](char u, char v, std::size_t shift) {
        for (const char a : Cases(u))
            for (const char b : Cases(v))
                m_shift[static_cast<std::size_t>(static_cast<unsigned char>(a)) << 8 |
                        static_cast<unsigned char>(b)] = static_cast<std::uint16_t>(shift);
    };
    for (int u = 0; u < 256; ++u)
        set(static_cast<char>(u), m_text[0], n - 1);
    for (std::size_t j = 0; j + 1 < n; ++j)
        set(m_text[j], m_text[j + 1], n - 2 - j);
}

bool CaselessSearch::MatchesAt(std::string_view text, std::size_t pos) const {
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (Lowered(static_cast<unsigned char>(text[pos + i])) != static_cast<unsigned char>(m_text[i]))
            return false;
    return true;
}

std::size_t CaselessSearch::Find(std::string_view text) const {
    const std::size_t n = m_text.size();
    if (m_shift.empty()) {
        for (std::size_t pos = 0; pos + n <= text.size(); ++pos)
            if (MatchesAt(text, pos))
                return pos;
        return std::string_view::npos;
    }
    for (std::size_t pos = 0; pos + n <= text.size();) {
        const std::size_t pair = static_cast<std::size_t>(static_cast<unsigned char>(text[pos + n - 2])) << 8 |
                                 static_cast<unsigned char>(text[pos + n - 1]);
        const std::size_t shift = m_shift[pair];
        if (shift != 0) {
            pos += shift;
        } else {
            if (MatchesAt(text, pos))
                return pos;
            ++pos;
        }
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
    const std::size_t size = keep + std::max<std::size_t>(partSize, 1);
    const std::unique_ptr<char[]> buffer(new char[size]); // not cleared: only read bytes are looked at
    std::size_t held = 0;
    while (true) {
        in.read(buffer.get() + held, static_cast<std::streamsize>(size - held));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            return in.eof() ? std::optional<bool>(false) : std::nullopt;
        held += got;
        if (search.Find(std::string_view(buffer.get(), held)) != std::string_view::npos)
            return true;
        const std::size_t kept = std::min(keep, held);
        std::copy(buffer.get() + held - kept, buffer.get() + held, buffer.get());
        held = kept;
    }
}

} // namespace morvane
