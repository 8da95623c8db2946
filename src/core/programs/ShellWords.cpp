/*
 * Cuts a parameter text into words in one pass from left to right, with `i` as the position. Each
 * turn of the loop takes a blank, a whole quoted stretch, an escaped pair or one plain character.
 * The last three add to the same word, so a"b c"d gives the single word ab cd.
 */
#include "core/programs/ShellWords.h"

namespace morvane {

namespace {

bool IsWordBreak(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<std::vector<std::string>> SplitStartParameters(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a quoted empty text is a word too
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsWordBreak(c)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string holds an unspecified text, so it is emptied before the next word
            // is built in it.
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"')
                    break;
                // Stepping over the backslash lets the push below take the escaped character
                // without testing it as the closing quote.
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                    ++i;
                word.push_back(text[i]);
                ++i;
            }
            ++i;
        } else if (c == '\\' && i + 1 < text.size() &&
                   (IsWordBreak(text[i + 1]) || text[i + 1] == '"' || text[i + 1] == '\'' || text[i + 1] == '\\')) {
            word.push_back(text[i + 1]);
            i += 2;
        } else {
            word.push_back(c);
            ++i;
        }
    }
    // A text that does not end in a blank still has its last word pending.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace morvane
