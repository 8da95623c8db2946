#include "core/catalogue/NumberInput.h"

#include "core/Error.h"
#include "core/NumberText.h"

namespace morvane {

bool IsDigitKey(char32_t character) {
    return (character >= U'0' && character <= U'9') || character == 8;
}

std::string ClampNumberText(std::string_view text, int lowerBound, int upperBound) {
    if (text.empty())
        return std::to_string(lowerBound);
    const auto number = TryParseInteger(text);
    if (!number)
        throw MorvaneError(FormatMessage("'%s' is not a valid integer value", {std::string(text)}));
    if (*number <= lowerBound)
        return std::to_string(lowerBound);
    if (*number >= upperBound)
        return std::to_string(upperBound);
    return std::string(text);
}

} // namespace morvane
