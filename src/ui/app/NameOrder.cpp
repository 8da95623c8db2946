#include "ui/app/NameOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace morvane {

std::vector<std::string> SortedForDisplay(std::vector<std::string> names) {
    QLocale locale;
    // The C locale collates by code point; English carries no tailoring, which is the root order.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(QString::fromUtf8(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(), [&collator](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    names.clear();
    for (auto& entry : keyed)
        names.push_back(std::move(entry.second));
    return names;
}

} // namespace morvane
