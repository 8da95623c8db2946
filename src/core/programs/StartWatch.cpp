/*
 * Decides whether an early end was a failure and builds the text that reports it. JudgeEarlyEnd
 * sends the raw error output through ReadErrorOutput, which in one pass keeps the last lines and
 * asks IsWineErrorLine about each line it does not skip. The kept lines are views into EarlyEnd's
 * errorOutput, so that text must outlive them.
 */
#include "core/programs/StartWatch.h"

#include "core/i18n/Languages.h"

#include <deque>

namespace morvane {

namespace {

struct ErrorOutput {
    std::deque<std::string_view> lines; // the last ones worth showing
    bool wineErrors = false;
};

ErrorOutput ReadErrorOutput(std::string_view output) {
    ErrorOutput read;
    std::deque<std::string_view>& lines = read.lines;
    while (!output.empty()) {
        const auto end = output.find('\n');
        std::string_view line = output.substr(0, end);
        // After a last line without a line break `end` is npos, so everything is removed and the
        // loop ends.
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line.find(":fixme:") != std::string_view::npos)
            continue;
        // Noted before old lines are dropped below, so a Wine error followed by 20 or more other
        // lines still counts.
        read.wineErrors = read.wineErrors || IsWineErrorLine(line);
        lines.push_back(line);
        if (lines.size() > kMaxShownErrorLines)
            lines.pop_front();
    }
    return read;
}

} // namespace

bool IsWineErrorLine(std::string_view line) {
    // "wine: created the configuration directory" is Wine's note on a first run, not an error.
    if (line.starts_with("wine: ") && line.find("configuration directory") == std::string_view::npos)
        return true;
    return line.find(":err:") != std::string_view::npos || line.starts_with("err:") ||
           line.find("wine32 is missing") != std::string_view::npos;
}

std::optional<std::string> JudgeEarlyEnd(const EarlyEnd& end, const std::string& subject,
                                         const std::filesystem::path& languageFile) {
    const ErrorOutput output = ReadErrorOutput(end.errorOutput);
    const std::deque<std::string_view>& lines = output.lines;
    if (!end.crashed && end.exitCode == 0 && !output.wineErrors)
        return std::nullopt;
    // A crash has no exit code to show, so a dash takes its place.
    if (lines.empty())
        return LanguageMessage(languageFile, language::kStartEndedSilently,
                               {subject, end.crashed ? "-" : std::to_string(end.exitCode)});
    // This line break and the one before each line leave an empty line under the opening sentence.
    std::string message = LanguageMessage(languageFile, language::kStartEndedAtOnce, {subject}) + "\n";
    for (const std::string_view line : lines)
        message.append("\n").append(line);
    return message;
}

} // namespace morvane
