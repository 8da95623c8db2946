#pragma once

// The figures the benchmarks print: the median of paired ratios (or of times) with the least and
// the greatest, so a figure always shows how far its runs spread.

#include <algorithm>
#include <vector>

namespace bench {

struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

} // namespace bench
