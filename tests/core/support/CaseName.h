#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace morvane::test {

// Gives a parameterised case its `name` field as its test name, so ctest lists what each case is
// about instead of an index or the bytes of its parameter. gtest takes letters, digits and '_'
// only and refuses a repeated name, so a bad name stops the test program at once.
struct CaseNameOfField {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& caseInfo) const {
        return std::string(caseInfo.param.name);
    }
};

// Gives a case that is a plain text (such as a file name) that text as its name, each character
// gtest does not take in a name written as '_': "user_a1.cfg" becomes "user_a1_cfg".
struct CaseNameOfText {
    template <typename Text> std::string operator()(const ::testing::TestParamInfo<Text>& caseInfo) const {
        std::string name(caseInfo.param);
        for (char& c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                c = '_';
        return name;
    }
};

// A case named after the stored text it reads, and its place in the table, since two texts may
// differ only in characters a test name cannot hold ("0.5" and "0,5"): "Text_0_5_at_5".
struct CaseNameOfStoredText {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& caseInfo) const {
        std::string name = "Text_" + caseInfo.param.text;
        for (std::size_t i = 5; i < name.size(); ++i)
            if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z') ||
                  (name[i] >= '0' && name[i] <= '9')))
                name[i] = '_';
        return name + "_at_" + std::to_string(caseInfo.index);
    }
};

// A failing case prints as its `name`, not as gtest's byte dump. A test file takes this one template
// with `using test::PrintTo;` in its unnamed namespace, where gtest's look-up finds it.
template <typename Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P for every parameterised case in these tests.
inline constexpr CaseNameOfField CaseName{};
inline constexpr CaseNameOfText TextCaseName{};
inline constexpr CaseNameOfStoredText StoredTextCaseName{};

} // namespace morvane::test
