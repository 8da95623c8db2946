/*
 * Filters typed characters, corrects a number text on leaving its field and steps it by arrow,
 * working on plain text and bounds without any shared state.
 */
#include "core/catalogue/NumberInput.h"

#include "core/Error.h"
#include "core/NumberText.h"

#include <algorithm>

namespace morvane {

bool IsDigitKey(char32_t character) {
    return (character >= U'0' && character <= U'9') || character == 8;
}

std::string ClampNumberText(std::string_view text, int lowerBound, int upperBound) {
    if (text.empty())
        return std::to_string(lowerBound);
    // Saturating keeps an overlong number as an extreme value, so it reaches the bound tests below
    // instead of the error.
    const auto number = TryParseIntegerSaturating(text);
    if (!number)
        throw MorvaneError(FormatMessage("'%s' is not a valid integer value", {std::string(text)}));
    if (*number <= lowerBound)
        return std::to_string(lowerBound);
    if (*number >= upperBound)
        return std::to_string(upperBound);
    return std::string(text);
}

std::int64_t StepNumberText(std::string_view shown, int direction, int minimum, int maximum, int step) {
    const auto number = TryParseIntegerSaturating(shown);
    // Held one step outside the range first, so a huge number cannot overflow the addition and
    // still lands on the nearer end.
    const std::int64_t reach = std::max(step, 1);
    const std::int64_t current = std::clamp<std::int64_t>(number.value_or(minimum), std::int64_t{minimum} - reach,
                                                          std::int64_t{maximum} + reach);
    // With a range of 0 to 100 and a step of 5, 98 stepped up gives 103 and lands on 100; a huge
    // number is held at 105 and steps down to 100.
    return std::clamp<std::int64_t>(current + std::int64_t{direction} * step, minimum, maximum);
}

} // namespace morvane
