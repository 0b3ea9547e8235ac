// The chart builder on a small survey whose counts are known: for each analysis kind the type,
// titles, point and set counts, values, labels and legends it sends to the chart control; the
// bubble chart's points and the Hot Bubble Data of a clicked point.
#include "tabulon/analysis/chart_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_support.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/keyword_chart_windows.h"

namespace {

using analysis_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::GraphSettings;
namespace prop = chart::prop;

// A space, the single byte 187 and a space, so the separator counts as three characters. The tests
// of the 80-character limit rest on this: "Gender()" is 8, two separators are 6, "Fruit" and
// "Again" are 10, together 24. A two-byte form of the sign would shift those limits.
const std::string S = std::string(" ") + char(187) + " ";

// 1 Gender (Male, Female), 2 Fruit (Apple, Pear, Plum), 3 Again (Yes, No), 4 Rank (3 items),
// 5 Split (multi-field, 2 fields), 6 Remarks (open), 7 Only (one answer), 8 Rate (3 points).
// Respondents (Gender, Fruit, Again): (1,1,1) (2,2,1) (1,2,2) (1,3,2).
SurveyBuilder countsSurvey(const std::string& title = "Poll") {
    SurveyBuilder b;
    b.header().title = title;
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::singleChoice("Fruit", "Fruit?", {{"Apple"}, {"Pear"}, {"Plum"}}));
    b.addQuestion(FixtureQuestion::singleChoice("Again", "Again?", {{"Yes"}, {"No"}}));
    b.addQuestion(FixtureQuestion::ranking("Rank", "Rank.", {"Tea", "Coffee", "Juice"}));
    b.addQuestion(FixtureQuestion::multiField("Split", "Split.", {"Work", "Play"}, 6));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    // The empty keyword and the single answer are both needed: they feed the test that raises one
    // category to two points and finds nothing after the title's " - ".
    b.addQuestion(FixtureQuestion::singleChoice("", "Only?", {{"Sole"}}));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", {{"1"}, {"2"}, {"3"}}, "Bad", "Good", "Fair"));
    const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
    // Each row is one respondent, with one-based answers in the order Gender, Fruit, Again. The
    // totals follow from the columns: Gender 3 and 1, Fruit 1, 2 and 1, Again 2 and 2. Changing a
    // row changes the expected counts of nearly all tests below.
    const int rows[4][3] = {{1, 1, 1}, {2, 2, 1}, {1, 2, 2}, {1, 3, 2}};
    // Each row reads the same whether taken as the rank of each item or as the items in ranked
    // order, because swapping two places undoes itself. Tea is first in three rows, Coffee in one,
    // and Juice is third in three.
    const std::vector<std::vector<int>> ranks{{1, 2, 3}, {2, 1, 3}, {1, 3, 2}, {1, 2, 3}};
    // One value for each group of width 25 starting at 0: 10, 30, 55 and 90 fall into groups 1 to
    // 4.
    const std::vector<std::string> work{"10", "30", "55", "90"};
    // The keyword "price" occurs in two remarks, once in capitals, so a count of 2 proves that
    // case is ignored. The last respondent leaves the remark empty and adds to no keyword.
    const std::vector<std::string> remarks{"good price", "PRICE high", "nice", ""};
    for (int i = 0; i < 4; ++i) {
        FixtureRespondent r;
        // The answers are keyed by question number. Questions 4 to 6 need ranks, fields or text
        // instead of a choice and are added below. The rating runs 1, 2, 3, 1 over the four
        // respondents.
        r.answers = {{1, choice(rows[i][0])}, {2, choice(rows[i][1])}, {3, choice(rows[i][2])}, {7, choice(1)},
                     {8, choice(i % 3 + 1)}};
        FixtureAnswerValue rk; rk.ranks = ranks[static_cast<std::size_t>(i)];
        FixtureAnswerValue f; f.fields = {work[static_cast<std::size_t>(i)], "5"};
        FixtureAnswerValue t; t.text = remarks[static_cast<std::size_t>(i)];
        r.answers[4] = rk;
        r.answers[5] = f;
        r.answers[6] = t;
        b.addRespondent(r);
    }
    return b;
}

// Joins an open survey, the graph settings and a chart without any window. A test calls run first,
// which fills the counts in the state, and then build as often as it likes; changes to the slots
// or settings between two builds need no new run.
struct Charted {
    explicit Charted(const std::string& title = "Poll") : o(countsSurvey(title)) {}
    // Runs the analysis (its output is left unset) and sets the slots as the set-up leaves them.
    void run(int16_t kind, std::vector<int16_t> questions, int16_t source = 1) {
        // This must come before the lines below, since select fills the column slot whenever two
        // or more questions are given, whatever the kind.
        o.select(kind, std::move(questions), source);
        const bool crossing = kind == tabulon::KindBanner || kind == tabulon::KindCrossTable;
        o.state.crossedAnalysis = crossing ? -1 : 0;
        // For a frequency run of {1, 2}, select has left the column slot at 2. Clearing it keeps
        // the second question from being taken as a crossing partner.
        if (!crossing) o.state.columnQuestionIndex = o.state.layerQuestionIndex = 0;
        o.state.analysisOutput = tabulon::OutputChart;
        // ASSERT_EQ leaves only this function, which therefore has to return void; the calling
        // test goes on with its next line.
        ASSERT_EQ(tabulon::runAnalysis(o.state), tabulon::RunResult::Completed);
    }
    // The response is just the text shown in the titles. Which primary answer is charted comes
    // from g.primaryResponse, so a test that sets one has to pass the matching other.
    tabulon::ChartBuildResult build(int type, const std::string& response = {}) {
        return tabulon::buildChart(o.state, g, type, response, c);
    }
    // Sets, points, labels and legend entries are all counted from 1, with the set given before
    // the point.
    double value(int set, int point) const { return c.model().value(set, point); }
    std::string label(int point) const { return c.model().label(point); }
    std::string legend(int entry) const { return c.model().legend(entry); }

    OpenSurvey o;
    GraphSettings g;
    chart::Chart c;
};

TEST(ChartBuilder, FrequencyBarAndPie) {
    Charted t;
    t.run(tabulon::KindFrequency, {1, 2});
    int draws = 0;
    // Counts the redraws, so that the later check for exactly one shows that a build sets its
    // properties first and draws once at the end, not after each property.
    t.c.setRedrawHandler([&] { ++draws; });
    t.g.bar2DStyle = 1;
    t.build(chart::type::Bar2D);
    // A reference, not a copy: the checks after the second build read the new chart through the
    // same name.
    const chart::ChartModel& m = t.c.model();
    EXPECT_EQ(m.type, chart::type::Bar2D);
    EXPECT_EQ(m.style, 1);
    EXPECT_EQ(m.title, "Poll - Gender");
    EXPECT_EQ(m.xTitle, "");
    EXPECT_EQ(m.yTitle, "");
    EXPECT_EQ(m.pointCount, 2);
    EXPECT_EQ(m.setCount, 1);
    EXPECT_EQ(t.value(1, 1), 3);
    EXPECT_EQ(t.value(1, 2), 1);
    EXPECT_EQ(t.label(1), "Male");
    EXPECT_EQ(t.label(2), "Female");
    EXPECT_TRUE(m.legends.empty());
    EXPECT_EQ(t.c.integer(prop::Action), chart::action::Draw);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(t.g.graphType, chart::type::Bar2D);

    // The second question, as a pie: the labels are the legend entries.
    t.o.state.rowQuestionIndex = 2;
    t.g.pieStyle = 4;
    // The run has already counted both selected questions, so moving the row slot is enough to
    // chart the other one.
    t.build(chart::type::Pie2D);
    EXPECT_EQ(m.type, chart::type::Pie2D);
    EXPECT_EQ(m.style, 4);
    EXPECT_EQ(m.title, "Poll - Fruit");
    EXPECT_EQ(m.pointCount, 3);
    EXPECT_EQ(t.value(1, 2), 2);
    // The bar chart built before had set labels, so an empty list here also shows that a build
    // clears what the previous one left.
    EXPECT_TRUE(m.labels.empty());
    EXPECT_EQ(t.legend(1), "Apple");
    EXPECT_EQ(t.legend(3), "Plum");
}

// Types 1 and 2 share one style setting, as do 6 and 13, and 8 and 14, while 3 and 4 have their
// own. The statistics value is sent with every type listed, and click reporting stays off for
// them.
TEST(ChartBuilder, StyleSentPerType) {
    Charted t;
    t.run(tabulon::KindFrequency, {1});
    // The values are given by position, so reordering the fields of GraphSettings would change
    // this test without a compile error. The five styles expected below (4, 3, 6, 5 and 2) all
    // differ, which makes a mixed-up setting show.
    t.g = GraphSettings{4, 4, 2, 3, 6, 5, 9, 0};
    struct Case { int type; int style; };
    for (Case k : std::vector<Case>{{1, 4}, {2, 4}, {3, 3}, {4, 6}, {6, 5}, {13, 5}, {8, 2}, {14, 2}}) {
        t.build(k.type);
        EXPECT_EQ(t.c.model().type, k.type);
        EXPECT_EQ(t.c.model().style, k.style) << k.type;
        EXPECT_EQ(t.c.model().statistics, 9) << k.type;
        EXPECT_FALSE(t.c.model().clickReporting);
    }
}

// The build writes to the shared state as well as to the chart. After it, categoryCounts[7] is 2
// although the question has one answer, and whatever reads the table later sees 2. The added point
// has the value 0.
TEST(ChartBuilder, SingleCategoryIsRaisedToTwoPoints) {
    Charted t;
    t.run(tabulon::KindFrequency, {7});
    t.build(chart::type::Bar2D);
    EXPECT_EQ(t.c.model().pointCount, 2);
    EXPECT_EQ(t.o.state.categoryCounts[7], 2) << "the shared table keeps the 2";
    EXPECT_EQ(t.value(1, 1), 4);
    EXPECT_EQ(t.value(1, 2), 0);
    EXPECT_EQ(t.label(1), "Sole");
    EXPECT_EQ(t.c.model().title, "Poll - ") << "an empty keyword";
}

TEST(ChartBuilder, RatingLabelsCarryTheScaleEnds) {
    Charted t;
    t.run(tabulon::KindFrequency, {8});
    t.build(chart::type::Bar3D);
    EXPECT_EQ(t.label(1), "1 Bad");
    // The fixture is also given "Fair", but only the first and last points carry a text; the
    // middle one shows its number alone.
    EXPECT_EQ(t.label(2), "2");
    EXPECT_EQ(t.label(3), "3 Good");
}

// The same run is charted four times with only the slots and the primary flag changed. Three of
// the four respondents are Male, with one each for Apple, Pear and Plum; the Female one chose
// Pear.
TEST(ChartBuilder, BannerCrossedAndNot) {
    Charted t;
    t.run(tabulon::KindBanner, {1, 2});
    t.build(chart::type::Bar2D);
    const chart::ChartModel& m = t.c.model();
    EXPECT_EQ(m.title, "Poll - Gender" + S + "Fruit");
    EXPECT_EQ(m.pointCount, 2);
    // Set 1 is Gender itself and the three fruits follow, so fruit f is in set f + 1: Pear, the
    // second fruit, is set 3.
    EXPECT_EQ(m.setCount, 4) << "the fruits and the primary question's own distribution";
    EXPECT_EQ(t.value(1, 1), 3);
    EXPECT_EQ(t.value(1, 2), 1);
    EXPECT_EQ(t.value(2, 1), 1);   // Male, Apple
    EXPECT_EQ(t.value(3, 1), 1);   // Male, Pear
    EXPECT_EQ(t.value(3, 2), 1);   // Female, Pear
    EXPECT_EQ(t.value(4, 2), 0);
    EXPECT_EQ(t.legend(1), "Q 1 Gender");
    EXPECT_EQ(t.legend(2), "Apple");
    EXPECT_EQ(t.legend(4), "Plum");
    EXPECT_EQ(t.label(2), "Female");

    // "Graph Primary" off: only the fruits.
    t.o.state.crossedAnalysis = 0;
    t.build(chart::type::Bar2D);
    // Without the primary set every fruit moves down by one. Pear for Female, read above as
    // value(3, 2), is now value(2, 2).
    EXPECT_EQ(m.setCount, 3);
    EXPECT_EQ(t.value(1, 1), 1);
    EXPECT_EQ(t.value(2, 2), 1);
    EXPECT_EQ(t.legend(1), "Apple");

    // A pie shows the primary question alone, whatever the banner question.
    t.build(chart::type::Pie3D);
    // The column slot still holds the banner question and the primary flag is still off, yet the
    // pie drops the first from its title and charts the primary counts regardless of the second.
    EXPECT_EQ(m.title, "Poll - Gender");
    EXPECT_EQ(t.value(1, 1), 3);
    EXPECT_EQ(t.legend(1), "Male");
    EXPECT_EQ(t.legend(2), "Female");

    // No banner question and "Graph Primary" off: one set without values.
    t.o.state.columnQuestionIndex = 0;
    t.build(chart::type::Bar2D);
    // The set count does not fall to 0 when there is nothing to chart; it stays at 1 with an empty
    // list of values.
    EXPECT_EQ(m.setCount, 1);
    EXPECT_TRUE(m.values.empty());
}

// With primaryResponse 0 the points are the answers of the first question and the sets those of
// the second; the third plays no part. With an answer chosen everything moves on by one question:
// the points are fruits and the sets are the fruit totals followed by the answers to "Again".
TEST(ChartBuilder, CrossTableWholeAndOneResponse) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    t.build(chart::type::Bar3D);
    const chart::ChartModel& m = t.c.model();
    EXPECT_EQ(m.title, "Poll");
    EXPECT_EQ(m.xTitle, "Gender" + S + "Fruit");
    EXPECT_EQ(m.pointCount, 2);
    // One set for Gender itself plus three for the fruits.
    EXPECT_EQ(m.setCount, 4);
    EXPECT_EQ(t.value(1, 1), 3);
    EXPECT_EQ(t.value(3, 1), 1);   // Male and Pear
    EXPECT_EQ(t.value(3, 2), 1);   // Female and Pear
    EXPECT_EQ(t.legend(1), "Q 1 Gender");
    EXPECT_EQ(t.legend(3), "Pear");

    // One primary answer (Male): fruit by "Again".
    t.g.primaryResponse = 1;
    t.build(chart::type::Bar3D, "Male");
    EXPECT_EQ(m.title, "Poll");
    EXPECT_EQ(m.xTitle, "Gender(Male)" + S + "Fruit" + S + "Again");
    EXPECT_EQ(m.pointCount, 3);
    // One set for the fruits among the Male respondents plus one each for Yes and No, so the
    // answer a of "Again" is in set a + 1.
    EXPECT_EQ(m.setCount, 3);
    EXPECT_EQ(t.value(1, 2), 1);   // Male, Pear
    EXPECT_EQ(t.value(2, 1), 1);   // Male, Apple, Yes
    // The third respondent, (1, 2, 2), is the one counted here; the next line counts the fourth,
    // (1, 3, 2).
    EXPECT_EQ(t.value(3, 2), 1);   // Male, Pear, No
    EXPECT_EQ(t.value(3, 3), 1);   // Male, Plum, No
    EXPECT_EQ(t.label(3), "Plum");
    EXPECT_EQ(t.legend(1), "Q 2 Fruit");
    EXPECT_EQ(t.legend(3), "No");

    // The same as a pie: titles only in the main title.
    t.build(chart::type::Pie2D, "Male");
    EXPECT_EQ(m.title, "Poll - Gender(Male)" + S + "Fruit");
    // The bar chart just before had an x title, so the build has to blank it when the pie puts its
    // text in the main title.
    EXPECT_EQ(m.xTitle, "");
    EXPECT_EQ(t.legend(2), "Pear");
}

TEST(ChartBuilder, CrossTableTitlesPastEightyCharacters) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    t.g.primaryResponse = 1;
    // Gender(R) » Fruit » Again is 24 characters plus R: R of 56 gives 80, of 57 gives 81.
    const std::string r51(56, 'r'), r52(57, 'r');
    // At exactly 80 characters the whole text still fits the x title and the survey title stays in
    // the main title.
    t.build(chart::type::Bar2D, r51);
    EXPECT_EQ(t.c.model().xTitle, "Gender(" + r51 + ")" + S + "Fruit" + S + "Again");
    EXPECT_EQ(t.c.model().title, "Poll");
    t.build(chart::type::Bar2D, r52);
    // One character more moves the first part to the main title, where it replaces "Poll"; the x
    // title keeps the rest. The separator closes the main title without its last space.
    EXPECT_EQ(t.c.model().title, "Gender(" + r52 + ") " + char(187));
    EXPECT_EQ(t.c.model().xTitle, "Fruit" + S + "Again");
    const std::string r90(90, 'r');
    t.build(chart::type::Bar2D, r90);
    // A long answer is cut to 41 characters and three dots. Uncut, this title would take 7 + 90 +
    // 3 = 100 characters; with the cut it takes 54. The answer of 57 characters above gives 67 and
    // stays whole.
    EXPECT_EQ(t.c.model().title, "Gender(" + std::string(41, 'r') + "...) " + char(187));
}

TEST(ChartBuilder, SurveyTitlePrefixUpToEightyCharacters) {
    // A 60-character survey title, " - " and a keyword of 17 characters make 80; of 18, 81.
    const std::string title(60, 'T');
    Charted t(title);
    t.run(tabulon::KindFrequency, {1});
    // 60 + 3 + 17 = 80 keeps the prefix and 60 + 3 + 18 = 81 drops it. The survey title is then
    // left out entirely, not shortened, and the keyword stands alone.
    for (auto [length, prefixed] : std::vector<std::pair<std::size_t, bool>>{{17, true}, {18, false}}) {
        const std::string keyword(length, 'k');
        // Changed straight in the state, since the titles are made anew in each build and need no
        // new analysis.
        t.o.state.questionKeywords[1] = keyword;
        t.build(chart::type::Bar2D);
        EXPECT_EQ(t.c.model().title, prefixed ? title + " - " + keyword : keyword) << length;
    }
    t.o.state.questionKeywords[1].clear();
    // A legend replaces a missing keyword with the question number, unlike the chart title, which
    // leaves the place empty. The number brings its own leading space, hence the two spaces.
    EXPECT_EQ(tabulon::questionLegendText(t.o.state, 1), "Question #  1");
}

// Here the points are ranks or value groups and the sets are the items or fields of one question,
// so value(2, 1) is how often the second item was ranked first.
TEST(ChartBuilder, RankingAndMultiField) {
    Charted t;
    t.run(tabulon::KindRanking, {4});
    // This has to follow the run, because Charted::run clears the column slot for kinds that do
    // not cross questions.
    t.o.state.columnQuestionIndex = 1;   // the window sets both slots to the question charted
    t.build(chart::type::Bar2D);
    const chart::ChartModel& m = t.c.model();
    EXPECT_EQ(m.title, "Poll - Rank");
    EXPECT_EQ(m.pointCount, 3);
    EXPECT_EQ(m.setCount, 3);
    EXPECT_EQ(t.label(1), "1");
    EXPECT_EQ(t.label(3), "3");
    EXPECT_EQ(t.value(1, 1), 3);   // Tea ranked first by three
    EXPECT_EQ(t.value(2, 1), 1);   // Coffee first once
    EXPECT_EQ(t.value(3, 3), 3);   // Juice third three times
    EXPECT_EQ(t.legend(1), "Tea");
    EXPECT_EQ(t.legend(3), "Juice");

    Charted f;
    f.o.select(tabulon::KindMultiField, {5});
    // The groups must be set before the analysis runs, since it counts into them. Four groups of
    // 25 from 0 give "0 to 24" up to "75 to 99": each ends at its start plus 24.
    f.o.state.intervalCounts[1] = 4;
    f.o.state.intervalWidths[1] = 25;
    f.o.state.intervalStarts[1] = 0;
    ASSERT_EQ(tabulon::runAnalysis(f.o.state), tabulon::RunResult::Completed);
    f.o.state.columnQuestionIndex = 1;
    f.build(chart::type::Line2D);
    EXPECT_EQ(f.c.model().pointCount, 4);
    EXPECT_EQ(f.c.model().setCount, 2);
    EXPECT_EQ(f.label(1), "0 to 24");
    EXPECT_EQ(f.label(4), "75 to 99");
    EXPECT_EQ(f.legend(2), "Play");
    double work = 0;
    // The sum shows that no respondent is lost or counted twice; it does not show which group each
    // value went to.
    for (int p = 1; p <= 4; ++p) work += f.value(1, p);
    EXPECT_EQ(work, 4) << "every respondent's first field falls into one group";
}

TEST(ChartBuilder, KeywordChartsShowTheKeywordsAsListed) {
    Charted t;
    // The list has to be filled before the run that counts it. Entry 0 stays blank, so keyword k
    // is point k of the chart.
    t.o.setKeywords({"price", "nice", "zzz"});
    // The source 3 makes the run count the keywords inside the open answers instead of answer
    // choices.
    t.run(tabulon::KindFrequency, {6}, 3);
    t.build(chart::type::Bar2D);
    const chart::ChartModel& m = t.c.model();
    EXPECT_EQ(m.title, "Poll - Remarks");
    EXPECT_EQ(m.pointCount, 3);
    EXPECT_EQ(t.label(1), "price");
    EXPECT_EQ(t.label(3), "zzz");
    EXPECT_EQ(t.value(1, 1), 2);
    // The points keep the order of the list, in which "price" comes before "nice", and "zzz" keeps
    // its point although no remark contains it.
    EXPECT_EQ(t.value(1, 2), 1);
    EXPECT_EQ(t.value(1, 3), 0);
}

TEST(BubbleChart, AvailabilityByPointCount) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    EXPECT_TRUE(tabulon::bubbleChartAvailable(t.o.state));
    struct Case { int16_t c1, c2, c3; bool offered; };
    // The number of points is c1 * c2 * (c3 + 1), and up to 3000 are allowed: 10 * 10 * 30 is just
    // 3000 and is offered, 1 * 3001 * 1 is not. The last case gives 27,090,000, far beyond the
    // range of the 16-bit counts it is made from.
    for (Case k : std::vector<Case>{{10, 10, 29, true}, {1, 3001, 0, false}, {3000, 1, 0, true},
                                    {3001, 1, 0, false}, {300, 300, 300, false}}) {
        t.o.state.categoryCounts[1] = k.c1;
        t.o.state.categoryCounts[2] = k.c2;
        t.o.state.categoryCounts[3] = k.c3;
        EXPECT_EQ(tabulon::bubbleChartAvailable(t.o.state), k.offered) << k.c1 << " " << k.c2 << " " << k.c3;
    }
    // Two questions are not enough, however few points they would give: the chart needs a third
    // question for the bubbles within each cell.
    Charted two;
    two.run(tabulon::KindCrossTable, {1, 2});
    EXPECT_FALSE(tabulon::bubbleChartAvailable(two.o.state));
}

// Every pair of Gender and Fruit is a cell of size 1 by 1 on the axes. It holds one lead point, z
// = 0, and then one point for each answer to the third question.
TEST(BubbleChart, PointsPositionsSizesAndLegend) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    const tabulon::ChartBuildResult r = t.build(chart::type::Bubble);
    const chart::ChartModel& m = t.c.model();
    EXPECT_TRUE(r.bubble);
    // These two texts name the ends of the y axis, the first and the last answer of the second
    // question, for the labels the window places beside the chart.
    EXPECT_EQ(r.bubbleLower, "Apple");
    EXPECT_EQ(r.bubbleUpper, "Plum");
    EXPECT_EQ(m.type, chart::type::Bubble);
    EXPECT_EQ(m.pointCount, 2 * 3 * 3);
    EXPECT_EQ(m.setCount, 2);
    EXPECT_TRUE(m.clickReporting);
    EXPECT_TRUE(m.xAxis.fixed());
    EXPECT_EQ(m.xAxis.max, 2);
    EXPECT_EQ(m.yAxis.max, 3);
    EXPECT_EQ(m.yAxis.divisions, 3);
    EXPECT_EQ(m.yTitle, "Fruit");
    EXPECT_EQ(m.xTitle, "Gender");
    EXPECT_EQ(m.title, "Poll");
    EXPECT_EQ(t.label(2), "Female");
    // The first legend entry is the keyword of the third question, in line with the lead point, so
    // its answer z is entry z + 1.
    EXPECT_EQ(t.legend(1), "Again");
    EXPECT_EQ(t.legend(3), "No");
    // Point of (x, y, z) = ((y - 1) c1 + (x - 1)) (c3 + 1) + z + 1.
    auto point = [](int x, int y, int z) { return ((y - 1) * 2 + (x - 1)) * 3 + z + 1; };
    // Lead points have the member number 15. The other points here take z + 1, as the next line
    // shows with 3 for z = 2.
    EXPECT_EQ(m.members.at(point(1, 1, 0)), 15);
    EXPECT_EQ(m.members.at(point(2, 3, 2)), 3);
    EXPECT_EQ(m.positions.count({1, point(1, 1, 0)}), 0u) << "lead points get no position";
    // The bubble lies inside its cell, which runs from 1 to 2 in x and from 2 to 3 in y. With z =
    // 1 of three steps it is a third in from the left edge and a third down from the top.
    EXPECT_DOUBLE_EQ(m.positions.at({1, point(2, 3, 1)}), 1 + 1.0 / 3);
    EXPECT_DOUBLE_EQ(m.positions.at({2, point(2, 3, 1)}), 3 - 1.0 / 3);
    EXPECT_EQ(t.value(1, point(1, 3, 2)), 1);   // Male, Plum, No
    EXPECT_EQ(t.value(1, point(2, 2, 1)), 1);   // Female, Pear, Yes
    EXPECT_EQ(t.value(1, point(2, 2, 2)), 0);
}

TEST(BubbleChart, MembersSkipTheFourteenthAndFifteenthAnswer) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    // Only the count is raised, with no new run. Each cell now has 18 points, so 1 + z is the
    // point of answer z in the first cell.
    t.o.state.categoryCounts[3] = 17;   // as if the tertiary question had 17 answers
    t.build(chart::type::Bubble);
    const auto& members = t.c.model().members;
    EXPECT_EQ(members.at(1), 15);
    // Answer 13 still has member 14. Answer 14 would come to 15, the number of the lead points, so
    // it gets none, nor does answer 15; answer 16 takes 16.
    EXPECT_EQ(members.at(1 + 13), 14);
    EXPECT_EQ(members.count(1 + 14), 0u);
    EXPECT_EQ(members.count(1 + 15), 0u);
    EXPECT_EQ(members.at(1 + 16), 16);
}

// Turns a point number back into its cell and answer. For point 15, 14 divided by 3 is 4,
// remainder 2, so z is 2; 4 divided by the two Gender answers is 2, remainder 0, so x is 1 and y
// is 3: Male, Plum, No.
TEST(BubbleChart, HotBubbleDataOfClickedPoints) {
    Charted t;
    t.run(tabulon::KindCrossTable, {1, 2, 3});
    t.build(chart::type::Bubble);
    struct Case { int point; int x, y, z; const char* zLabel; const char* count; const char* ofCell;
                  const char* cell; const char* ofTotal; };
    // The two count texts differ in form: the count for an answer has a leading space and the
    // count of the cell has not. A lead point stands for its whole cell, hence 100% and no answer
    // label. An empty cell gives 0% instead of a division by zero, and one respondent of four
    // gives 25%.
    const std::vector<Case> cases{
        {1 * 3 + 2, 2, 1, 1, "Yes", " 0", "0%", "0", "0%"},          // Female, Apple, Yes: empty cell
        {2 * 3 + 1, 1, 2, 0, "", " 1", "100%", "1", "25%"},         // lead point of Male, Pear
        {5 * 3 + 3, 2, 3, 2, "No", " 0", "0%", "0", "0%"},
        {4 * 3 + 3, 1, 3, 2, "No", " 1", "100%", "1", "25%"},
    };
    for (const Case& k : cases) {
        const tabulon::HotBubbleData h = tabulon::hotBubbleData(t.o.state, k.point);
        EXPECT_EQ(h.x, k.x) << k.point;
        EXPECT_EQ(h.y, k.y) << k.point;
        EXPECT_EQ(h.z, k.z) << k.point;
        EXPECT_EQ(h.xKeyword, "Gender");
        EXPECT_EQ(h.yKeyword, "Fruit");
        EXPECT_EQ(h.zKeyword, "Again");
        EXPECT_EQ(h.zLabel, k.zLabel) << k.point;
        EXPECT_EQ(h.countForAnswer, k.count) << k.point;
        EXPECT_EQ(h.percentOfCell, k.ofCell) << k.point;
        EXPECT_EQ(h.countsInCell, k.cell) << k.point;
        EXPECT_EQ(h.percentOfTotal, k.ofTotal) << k.point;
    }
    EXPECT_EQ(tabulon::hotBubbleData(t.o.state, 2 * 3 + 1).xLabel, "Male");
    EXPECT_EQ(tabulon::hotBubbleData(t.o.state, 2 * 3 + 1).yLabel, "Pear");
}

// The result is rounded to one decimal, and a whole number is written without one: 2 of 3 gives
// 66.7 and 1 of 1 gives 100. A divisor of 0 gives "0" whatever the first number is. The percent
// sign is not part of the text.
TEST(BubbleChart, PercentOneDecimal) {
    struct Case { int a, b; const char* text; };
    for (Case k : std::vector<Case>{{1, 3, "33.3"}, {2, 3, "66.7"}, {1, 1, "100"}, {0, 0, "0"}, {5, 0, "0"},
                                    {1, 8, "12.5"}, {1, 7, "14.3"}})
        EXPECT_EQ(tabulon::bubblePercent(k.a, k.b), k.text) << k.a << "/" << k.b;
}

TEST(BubbleChart, LabelPlacement) {
    // The upper label is a fifth of the chart's height down, plus a fixed offset. The lower one is
    // four fifths down, less half its own height of 400, so that it is centred there: 4000 - 200 +
    // 1665 = 5465.
    EXPECT_DOUBLE_EQ(tabulon::bubbleUpperLabelTop(5000), 1000 + 1665);
    EXPECT_DOUBLE_EQ(tabulon::bubbleLowerLabelTop(5000, 400), 4000 - 200 + 1665);
}

// ---- the chart window ------------------------------------------------------------------------

struct Window {
    Window() {
        // The hooks stand in for the dialogs, so no test waits for a user. They hold the address
        // of this object, which therefore must not be copied or moved. The print answer is read
        // when the dialog would open, so a test can change it between two clicks.
        windows.hooks.showOutputChooser = [this] { ++chooserShown; };
        windows.hooks.printGraphDialog = [this] { return printAccepted; };
    }
    // Runs the analysis and opens the window as the run's chart output does.
    tabulon::GraphWIN& open(int16_t kind, std::vector<int16_t> questions) {
        t.run(kind, std::move(questions));
        // The window picks its caption and frames by the kind, so it is set again to be in place
        // whatever the run has left there.
        t.o.state.analysisKind = kind;
        windows.GraphWIN->show();
        return w();
    }
    tabulon::GraphWIN& w() { return windows.GraphWIN.get(); }
    // Looks the window up on each call instead of keeping it, so a check made after closing and
    // reopening reads the window that is current then.
    const chart::ChartModel& m() { return w().Graph.chart().model(); }

    Charted t;
    // These must be declared before the windows, which are built with them. Tests change them
    // afterwards, as in win.destination = 4, and the windows see the new value.
    int16_t sortKeywords = 1, origin = 2, printStyle = 0, destination = 5;
    tabulon::KeywordChartWindows windows{t.o.host, t.o.state, sortKeywords, origin, printStyle, destination};
    int chooserShown = 0;
    bool printAccepted = true;
};

TEST(ChartWindow, FrequencyNavigationWrapsAndRebuilds) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindFrequency, {1, 2, 3});
    EXPECT_EQ(w.caption(), "Frequency Analysis Graph");
    EXPECT_TRUE(w.frameFrequency.visible());
    EXPECT_FALSE(w.frameBanner.visible());
    EXPECT_TRUE(w.radioButtonGraphType(4).value());
    // Button 12 is the bubble chart, which takes a cross table of three questions.
    EXPECT_FALSE(w.radioButtonGraphType(12).enabled());
    EXPECT_EQ(win.m().type, chart::type::Bar3D);
    EXPECT_EQ(win.m().title, "Poll - Gender");
    EXPECT_EQ(w.comboBoxFrequencyKeyword.listCount(), 3);
    EXPECT_EQ(w.labelCurrentQuestionNumber.caption(), " 1");
    struct Step { forms::CommandButton* button; int slot; const char* title; };
    // Going back from slot 1 wraps to 3 and going on from 3 wraps to 1. The list box counts from 0
    // and the slots from 1, hence the slot less 1 in the check.
    const std::vector<Step> steps{{&w.buttonGraphPrevious, 3, "Poll - Again"}, {&w.buttonGraphNext, 1, "Poll - Gender"},
                                  {&w.buttonGraphNext, 2, "Poll - Fruit"}, {&w.buttonGraphNext, 3, "Poll - Again"},
                                  {&w.buttonGraphNext, 1, "Poll - Gender"}};
    for (const Step& k : steps) {
        ASSERT_TRUE(k.button->click());
        EXPECT_EQ(win.t.o.state.rowQuestionIndex, k.slot);
        EXPECT_EQ(w.comboBoxFrequencyKeyword.listIndex(), k.slot - 1);
        EXPECT_EQ(win.m().title, k.title);
    }
    // Item 1 is the second entry, so this moves to slot 2; choosing from the list rebuilds the
    // chart just as the buttons do.
    w.comboBoxFrequencyKeyword.chooseItem(1);
    EXPECT_EQ(w.labelCurrentQuestionNumber.caption(), " 2");
    EXPECT_EQ(win.m().title, "Poll - Fruit");
    // A type button builds that type; the style frame follows.
    w.radioButtonGraphType(1).click();
    EXPECT_EQ(win.m().type, chart::type::Pie2D);
    EXPECT_TRUE(w.framePie.visible());
    EXPECT_EQ(w.framePie.caption(), "Pie Chart");
    EXPECT_FALSE(w.frameBar3D.visible());
    w.radioButtonGraphType(13).click();
    for (forms::Frame* f : {&w.frameBar2D, &w.frameBar3D, &w.frameLines, &w.framePie}) EXPECT_FALSE(f->visible());
}

TEST(ChartWindow, ToolbarTypesGoThroughTheWindow) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindFrequency, {1});
    // A copy is needed here, because a reference would change along with the chart and the
    // comparisons below could not fail.
    const chart::ChartModel before = win.m();
    w.buttonShowGraphMenu.click();
    EXPECT_TRUE(win.m().toolbar);
    w.buttonShowGraphMenu.click();
    EXPECT_FALSE(win.m().toolbar);
    EXPECT_EQ(win.m().values, before.values);
    EXPECT_EQ(win.m().labels, before.labels);
    EXPECT_EQ(win.m().title, before.title);
    // The toolbar's Line button ticks the window's type button, which builds the line chart.
    ASSERT_TRUE(w.Graph.chooseType(chart::type::Line2D));
    EXPECT_TRUE(w.radioButtonGraphType(6).value());
    EXPECT_EQ(w.settings().graphType, chart::type::Line2D);
    EXPECT_EQ(win.m().type, chart::type::Line2D);
    EXPECT_TRUE(w.frameLines.visible());
    // The bubble chart is not offered here: its button is disabled and the toolbar cannot reach it.
    w.Graph.chooseType(chart::type::Bubble);
    EXPECT_EQ(win.m().type, chart::type::Line2D);
}

TEST(ChartWindow, StyleAndOptionBoxesRedrawTheChart) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindFrequency, {1});
    w.radioButtonGraphType(6).click();
    w.checkBoxLineMean.click();
    w.checkBoxLineBFit.click();
    // The two boxes add up: the mean counts 1 and the best fit 8, so both give 9, and clearing the
    // mean leaves 8.
    EXPECT_EQ(win.m().statistics, 9);
    w.checkBoxLineMean.click();
    EXPECT_EQ(win.m().statistics, 8);
    w.radioButtonLineStyle(5).click();
    EXPECT_EQ(win.m().style, 5);
    w.radioButtonGraphType(8).click();
    // Area and pie charts share one frame, which changes its caption, and one Percent box. Percent
    // is sent as style 2 for the area chart and 4 for the pie.
    EXPECT_EQ(w.framePie.caption(), "Area Chart");
    w.checkBoxAsPercent.click();
    EXPECT_EQ(win.m().style, 2);
    w.radioButtonGraphType(2).click();
    EXPECT_EQ(win.m().style, 4) << "the pie keeps Percent";
    w.checkBoxAsColor.click();
    EXPECT_FALSE(win.m().colour);
    // Bar 3D stacked styles are sent as 1 and 0 while no secondary question is set.
    w.radioButtonGraphType(4).click();
    w.radioButtonBar3DStyle(2).click();
    EXPECT_EQ(win.m().style, 0);
    w.radioButtonBar3DStyle(6).click();
    EXPECT_EQ(win.m().style, 6);
}

// The boxes act as a choice of one that may also be none: ticking one clears the other, and
// clearing the ticked one sets the column slot to 0. Box n stands for slot n of the selection.
TEST(ChartWindow, BannerQuestionBoxesChooseTheSecondary) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindBanner, {1, 2, 3});
    EXPECT_EQ(w.caption(), "Banner Analysis Graph");
    EXPECT_TRUE(w.frameBanner.visible());
    EXPECT_TRUE(w.frameKeywords.visible());
    EXPECT_EQ(w.labelBannerQuestion(3).caption(), " 3");
    // OpenSurvey::select pads the slots with zeros to at least six entries, so the window can read
    // slot 4 with only three questions chosen; a 0 there disables the box.
    EXPECT_EQ(w.labelBannerQuestion(4).caption(), " 0");
    EXPECT_FALSE(w.checkBoxBannerQuestion(4).enabled());
    EXPECT_EQ(w.checkBoxBannerQuestion(2).value(), 1);
    EXPECT_EQ(win.m().title, "Poll - Gender" + S + "Fruit");
    w.checkBoxBannerQuestion(3).click();
    EXPECT_EQ(w.checkBoxBannerQuestion(2).value(), 0);
    EXPECT_EQ(win.t.o.state.columnQuestionIndex, 3);
    EXPECT_EQ(w.labelBanner2Keyword.caption(), "Again");
    EXPECT_EQ(win.m().title, "Poll - Gender" + S + "Again");
    // One set for Gender plus the two answers to "Again".
    EXPECT_EQ(win.m().setCount, 3);
    w.radioButtonBar3DStyle(3).click();
    EXPECT_EQ(win.m().style, 3);
    w.checkBoxBannerQuestion(3).click();   // unticked: no secondary question
    EXPECT_EQ(win.t.o.state.columnQuestionIndex, 0);
    // The stored setting itself is changed, not just the value sent to the chart, so ticking a
    // question again does not bring style 3 back.
    EXPECT_EQ(w.settings().bar3DStyle, 1) << "H-Stacked is sent as 1 without a secondary question";
    EXPECT_EQ(win.m().setCount, 1);
    w.checkBoxGraphPrimary.click();
    EXPECT_EQ(win.t.o.state.crossedAnalysis, 0);
    EXPECT_TRUE(win.m().values.empty());
    // A pie unticks and disables the boxes but keeps the secondary question; a bar ticks it again.
    w.checkBoxBannerQuestion(2).click();
    w.radioButtonGraphType(1).click();
    EXPECT_EQ(w.checkBoxBannerQuestion(2).value(), 0);
    EXPECT_FALSE(w.checkBoxBannerQuestion(2).enabled());
    EXPECT_EQ(win.t.o.state.columnQuestionIndex, 2);
    w.radioButtonGraphType(3).click();
    EXPECT_EQ(w.checkBoxBannerQuestion(2).value(), 1);
    EXPECT_TRUE(w.checkBoxBannerQuestion(2).enabled());
    // Three fruits and no Gender set, because the primary box was cleared above and stays so
    // through the change to a pie and back.
    EXPECT_EQ(win.m().setCount, 3);
}

TEST(ChartWindow, CrossTableResponsesAndTheBubbleChart) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindCrossTable, {1, 2, 3});
    EXPECT_EQ(w.caption(), "Cross Table Analysis Graph");
    EXPECT_EQ(w.radioButtonCrossTab(1).caption(), "Question  1 x  2");
    EXPECT_EQ(w.radioButtonCrossTab(2).caption(), "Question  1 x 2 x 3");
    EXPECT_FALSE(w.buttonNextResponse.enabled());
    EXPECT_TRUE(w.radioButtonGraphType(12).enabled());
    // Button 2 turns to the three-question view and picks the first primary answer; its text and
    // its number are then kept together by the window.
    w.radioButtonCrossTab(2).click();
    EXPECT_EQ(w.labelNextResponse.caption(), "Male");
    EXPECT_EQ(win.m().xTitle, "Gender(Male)" + S + "Fruit" + S + "Again");
    w.buttonNextResponse.click();
    EXPECT_EQ(w.labelNextResponse.caption(), "Female");
    w.buttonNextResponse.click();
    EXPECT_EQ(w.labelNextResponse.caption(), "Male") << "after the last answer back to the first";
    w.radioButtonCrossTab(1).click();
    // Back in the two-question view no single answer is chosen, and 0 makes the build chart all
    // primary answers again.
    EXPECT_EQ(w.settings().primaryResponse, 0);

    w.radioButtonGraphType(12).click();
    EXPECT_TRUE(w.frameBubbleData.visible());
    EXPECT_TRUE(w.frameBubbleHelp.visible());
    EXPECT_FALSE(w.frameCrossTab1.visible());
    EXPECT_TRUE(w.labelBubbleLower.visible());
    EXPECT_EQ(w.labelBubbleUpper.text(), "Plum");
    // The same rule as bubbleUpperLabelTop, applied to the chart's present height.
    EXPECT_DOUBLE_EQ(w.labelBubbleUpper.top(), w.Graph.height() / 5 + 1665);
    ASSERT_TRUE(w.Graph.clickPoint(4 * 3 + 3));   // Male, Plum, No
    EXPECT_EQ(w.labelBubbleX.caption(), "Male");
    EXPECT_EQ(w.labelBubbleY.caption(), "Plum");
    EXPECT_EQ(w.labelBubbleZ.caption(), "No");
    EXPECT_EQ(w.labelCountForAnswer.caption(), " 1");
    EXPECT_EQ(w.labelPercentOfCell.caption(), "100%");
    EXPECT_EQ(w.labelPercentOfTotal.caption(), "25%");
    // A low chart hides the two y-axis labels after the next resize.
    w.userResize(12000, 1650 + 3000 + (w.height() - w.scaleHeight()));
    EXPECT_FALSE(w.labelBubbleLower.visible());
    w.userResize(12000, 8475);
    EXPECT_TRUE(w.labelBubbleLower.visible());
}

// Every control, the chart included, has a place and a size inside its container.
TEST(ChartWindow, EveryControlHasItsPlace) {
    Window win;
    forms::Form* chartWindow = &win.open(tabulon::KindFrequency, {1});
    // The keyword window is fetched without being shown, so its layout has to be complete once it
    // is loaded.
    forms::Form* keywordWindow = &win.windows.AnalOpen.get();
    for (forms::Form* f : {chartWindow, keywordWindow}) {
        for (const forms::Control* c : f->controls()) {
            EXPECT_GT(c->width(), 0) << f->name() << "." << c->displayName();
            EXPECT_GT(c->height(), 0) << f->name() << "." << c->displayName();
            // Positions are relative to the container: a control in a frame must fit the frame,
            // and one directly on the form must fit its inner area, not the outer size.
            const double w = c->container() ? c->container()->width() : f->scaleWidth();
            const double h = c->container() ? c->container()->height() : f->scaleHeight();
            EXPECT_LE(c->left() + c->width(), w) << f->name() << "." << c->displayName();
            EXPECT_LE(c->top() + c->height(), h) << f->name() << "." << c->displayName();
        }
    }
}

TEST(ChartWindow, ResizeKeepsTheSmallestSizeAndTheChartFollows) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindFrequency, {1});
    EXPECT_EQ(w.width(), 12000);
    // Both sizes asked for are below the smallest allowed, so the window goes to 12000 by 2060
    // instead.
    w.userResize(9000, 1000);
    EXPECT_EQ(w.width(), 12000);
    EXPECT_EQ(w.height(), 2060);
    // The chart ends at the inner bottom edge at every size that leaves it room.
    for (double height : {4000.0, 6000.0, 9000.0, 8070.0 + (w.height() - w.scaleHeight())}) {
        w.userResize(15000, height);
        // Measured against the inner height, so the border does not count as room for the chart.
        EXPECT_EQ(w.Graph.top() + w.Graph.height(), w.scaleHeight()) << height;
    }
    EXPECT_EQ(w.Graph.width(), w.scaleWidth());
    EXPECT_EQ(w.Graph.chart().width(), static_cast<int>(w.scaleWidth())) << "the chart draws at the control's size";
    EXPECT_EQ(w.frameGraph.width(), w.scaleWidth());
}

TEST(ChartWindow, ClosingShowsTheOutputChooserUnlessFinished) {
    Window win;
    win.open(tabulon::KindFrequency, {1});
    win.w().buttonClose.click();
    EXPECT_EQ(win.chooserShown, 1);
    win.open(tabulon::KindFrequency, {1});
    // A kind of 0 means the user is done, so closing must not bring the chooser back: the count
    // stays at the 1 from the first closing.
    win.t.o.state.analysisKind = 0;   // Finished in the output chooser
    win.w().closeBox();
    EXPECT_EQ(win.chooserShown, 1);
}

TEST(ChartWindow, PrintToTheClipboardPutsAnImageThere) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindFrequency, {1});
    w.Graph.chart().setImageRenderer([](const chart::Chart&, int width, int height) {
        return "PNG " + std::to_string(width) + "x" + std::to_string(height);
    });
    win.destination = 4;
    win.printStyle = 3;
    w.buttonPrintGraph.click();
    EXPECT_EQ(w.Graph.chart().integer(prop::PrintStyle), 3);
    EXPECT_EQ(win.t.o.host.clipboardImage(), "PNG " + std::to_string(static_cast<int>(w.Graph.width()) / 15) + "x" +
                                                 std::to_string(static_cast<int>(w.Graph.height()) / 15));
    EXPECT_NE(win.t.o.host.clipboardSvg().find(">Poll - Gender</text>"), std::string::npos);
    // The printer: one page in the print style; Cancel in the dialog prints nothing.
    win.destination = 5;
    // The recording printer is attached first and only counts finished documents, so nothing
    // reaches a real printer.
    w.Graph.chart().setPrinter(&win.t.o.host.recordingPrinter());
    w.buttonPrintGraph.click();
    EXPECT_EQ(win.t.o.host.recordingPrinter().endedDocuments(), 1);
    win.printAccepted = false;
    w.buttonPrintGraph.click();
    // Still 1 from the print before, which shows that Cancel starts no document at all.
    EXPECT_EQ(win.t.o.host.recordingPrinter().endedDocuments(), 1);
}

TEST(ChartWindow, RankingQuestionButtons) {
    Window win;
    tabulon::GraphWIN& w = win.open(tabulon::KindRanking, {4});
    EXPECT_EQ(w.caption(), "Ranking Analysis Graph");
    EXPECT_TRUE(w.frameRanking.visible());
    EXPECT_TRUE(w.radioButtonGraphQuestion(1).value());
    EXPECT_FALSE(w.radioButtonGraphQuestion(2).enabled());
    // The window has filled the column slot itself; the builder test above, which has no window,
    // does this by hand.
    EXPECT_EQ(win.t.o.state.columnQuestionIndex, 1);
    EXPECT_EQ(win.m().setCount, 3);
    EXPECT_EQ(win.m().title, "Poll - Rank");
}

}  // namespace
