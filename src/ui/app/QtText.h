#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace morvane {

// The core keeps UTF-8 text; these are the one way across to Qt's text and back.
inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace morvane
