/*
 * Rounds a requested font size to 0.75 pt steps, one step at least.
 */
#include "platform/forms/font.h"

#include <cmath>

namespace forms {

double realisedFontSize(double requested) {
    double steps = std::round(requested / 0.75);
    if (steps < 1) steps = 1;
    return steps * 0.75;
}

}  // namespace forms
