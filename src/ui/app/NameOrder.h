#pragma once

#include <QLocale>

#include <string>
#include <vector>

namespace morvane {

// Names (UTF-8) in the order the desktop shows file names: alphabetical in every script and
// without regard to letter case, by the Unicode collation of the user's locale (the root
// collation when the locale is "C"), so "Ёлка" stands beside "Елена" and "Ärger" beside "Anna".
// Names the collation holds equal keep their byte order, so the order is the same on every run.
std::vector<std::string> SortedForDisplay(std::vector<std::string> names);
// The same in the collation of `locale`.
std::vector<std::string> SortedForDisplayIn(std::vector<std::string> names, const QLocale& locale);

// Whether the collation of `language` orders `names` as plain ASCII does once letter case is
// folded, so they need no collator (loading one costs a start-up about 2 MiB). True only when every
// name holds nothing but ASCII letters, digits and blanks, and the language's collation tailors
// no ASCII letter (it reorders scripts or places letters with marks only): the root order then
// puts blanks before digits before letters, as ASCII does. Not for Czech "ch", Danish "aa",
// Lithuanian "y" or any language not known to be free of such rules.
bool PlainOrderMatchesCollation(const std::vector<std::string>& names, QLocale::Language language);

} // namespace morvane
