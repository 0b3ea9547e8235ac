// The captions of rating buttons by display style, and the steps of slider positions.
#include "core/display_rules/rating_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Styles 5, 4 and 3 are 0, 1 and 2 read backwards. Styles 2 and 3 count outward from the middle,
// so an even n has no middle button and leaves out 0: four buttons read -2, -1, +1, +2.
TEST(RateButtonCaptions, SixStyles) {
    const struct {
        int style, n;
        std::vector<std::string> captions;
    } cases[] = {
        {0, 5, {"1", "2", "3", "4", "5"}},     {0, 4, {"1", "2", "3", "4"}},
        {1, 5, {"0", "1", "2", "3", "4"}},     {1, 4, {"0", "1", "2", "3"}},
        {2, 5, {"-2", "-1", "0", "+1", "+2"}}, {2, 4, {"-2", "-1", "+1", "+2"}},
        {3, 5, {"+2", "+1", "0", "-1", "-2"}}, {3, 4, {"+2", "+1", "-1", "-2"}},
        {4, 5, {"4", "3", "2", "1", "0"}},     {4, 4, {"3", "2", "1", "0"}},
        {5, 5, {"5", "4", "3", "2", "1"}},     {5, 4, {"4", "3", "2", "1"}},
    };
    for (const auto& c : cases)
        for (int i = 1; i <= c.n; ++i)
            EXPECT_EQ(core::rateButtonCaption(c.style, c.n, i), c.captions[static_cast<std::size_t>(i - 1)])
                << "style " << c.style << " n " << c.n << " button " << i;
}

TEST(SliderSteps, PositionsCoverFourValuesPerStep) {
    // The rows sit on the step edges: 1406 to 1409 is step 2 and 1410 starts step 3. Position 1401
    // lies below the four values 1402 to 1405 and still counts as step 1.
    const struct {
        int position, step;
    } cases[] = {{1401, 1}, {1405, 1}, {1406, 2}, {1409, 2}, {1410, 3}, {1413, 3}, {1417, 4}, {1418, 5}, {1421, 5}};
    for (const auto& c : cases) EXPECT_EQ(core::sliderStepOfPosition(c.position), c.step) << c.position;
}

}  // namespace
