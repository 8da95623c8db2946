// morvane-language-check: checks language files against the texts Morvane reads.
// Every declared key a file lacks would show as "-" in the windows, so that fails the check;
// unknown keys (often a misspelt name) and lines the reader passes over are listed as well.

#include "core/i18n/LanguageCheck.h"
#include "core/app/AppState.h"
#include "core/platform/FileSystem.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

void PrintLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("morvane-language-check %s\n%s", morvane::kAppVersion, morvane::kLicenceNotice);
        return 0;
    }
    constexpr const char* kUsage =
        "usage: morvane-language-check LANGUAGE-FILE...\n"
        "Lists the keys each file lacks (exit status 1 when any does), the keys Morvane does\n"
        "not read, and the lines it passes over.\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool complete = true;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const morvane::LanguageCheckResult result = morvane::CheckLanguageFile(morvane::PathFromUtf8(name));
        for (const std::string& line : morvane::DescribeLanguageCheck(name, result))
            PrintLine(line);
        complete = complete && result.Complete();
    }
    std::fflush(stdout);
    return complete ? 0 : 1;
}
