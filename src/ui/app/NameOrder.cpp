/*
 * Sorts names by one of two routes meant to give the same order. Plain ASCII names in a listed
 * language are compared byte by byte with case folded; one other character in a single name sends
 * the whole list through a QCollator. Both routes settle ties by the original bytes.
 */
#include "ui/app/NameOrder.h"

#include <QCollator>
#include <QString>

#include <algorithm>

namespace morvane {

namespace {

// Bytes of a multi-byte UTF-8 character fall outside these ranges, so one accented letter fails
// the name; an empty name passes.
bool IsPlainName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    });
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool PlainLess(const std::string& a, const std::string& b) {
    const auto [inA, inB] =
        std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Folded(x) == Folded(y); });
    // The first difference after folding decides: "alpha" precedes "Beta" although 'B' (66) is
    // below 'a' (97).
    if (inA != a.end() && inB != b.end())
        return Folded(*inA) < Folded(*inB);
    // One name is a prefix of the other, and the shorter goes first: "map" before "Map 2".
    if (inA != a.end() || inB != b.end())
        return inA == a.end();
    // Only case can differ here, so "Game" precedes "game".
    return a < b;
}

} // namespace

bool PlainOrderMatchesCollation(const std::vector<std::string>& names, QLocale::Language language) {
    // Collations that leave the ASCII letters in the root order: none, or only a script order or
    // letters with marks tailored.
    static constexpr QLocale::Language kUntailoredLatin[] = {
        QLocale::C,          QLocale::English, QLocale::Russian, QLocale::Ukrainian,
        QLocale::Belarusian, QLocale::German,  QLocale::French,  QLocale::Italian,
        QLocale::Portuguese, QLocale::Dutch,   QLocale::Polish,
    };
    return std::find(std::begin(kUntailoredLatin), std::end(kUntailoredLatin), language) !=
               std::end(kUntailoredLatin) &&
           std::all_of(names.begin(), names.end(), IsPlainName);
}

std::vector<std::string> SortedForDisplay(std::vector<std::string> names) {
    return SortedForDisplayIn(std::move(names), QLocale());
}

std::vector<std::string> SortedForDisplayIn(std::vector<std::string> names, const QLocale& locale) {
    if (PlainOrderMatchesCollation(names, locale.language())) {
        std::stable_sort(names.begin(), names.end(), PlainLess);
        return names;
    }
    // The C locale collates by code point; English carries no tailoring, which is the root order.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    // The move is only a cast until the pair is built, so the QString is decoded from intact
    // bytes.
    for (std::string& name : names)
        keyed.emplace_back(QString::fromUtf8(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(), [&collator](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        // Different invalid UTF-8 names can decode to the same text; their bytes still separate
        // them.
        return order != 0 ? order < 0 : a.second < b.second;
    });
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

} // namespace morvane
