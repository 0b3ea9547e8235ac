/*
 * Converts between scale steps and slider positions, and numbers the rating buttons.
 */
#include "core/display_rules/rating_scale.h"

#include <cmath>

namespace core {

namespace {

std::string signedNumber(int v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

}  // namespace

int sliderPositionOfStep(int step) { return SliderMinimum + 4 * step; }

// Computed in double so that every int position, a damaged one included, maps without overflow.
int sliderStepOfPosition(int v) {
    // Dividing by 4.01 keeps a step's own position in that step: 1405 gives 0.99, step 1; 1406
    // gives step 2. Position 1401 also gives 1.
    return static_cast<int>(std::floor((static_cast<double>(v) - SliderMinimum) / 4.01)) + 1;
}

std::string rateButtonCaption(int style, int n, int i) {
    const bool odd = n % 2 != 0;
    switch (style) {
    case 1: return std::to_string(i - 1);
    case 2:
        if (odd) return signedNumber(i - (n + 1) / 2);
        // An even scale skips zero: n = 4 gives -2, -1, +1, +2.
        return signedNumber(i <= n / 2 ? i - n / 2 - 1 : i - n / 2);
    case 3:
        if (odd) return signedNumber((n + 1) / 2 - i);
        return signedNumber(i <= n / 2 ? n / 2 - i + 1 : n / 2 - i);
    case 4: return std::to_string(n - i);
    case 5: return std::to_string(n - i + 1);
    default: return std::to_string(i);
    }
}

}  // namespace core
