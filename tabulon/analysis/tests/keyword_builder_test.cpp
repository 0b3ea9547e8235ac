// The keyword list builder: cleaning and word collection on plain texts, the text taken per
// question type, and whole builds over a small survey (first-seen order, case, Cancel, a large
// text set).
#include "tabulon/analysis/keyword_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_support.h"
#include "core/respondent_records.h"

namespace {

using analysis_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::KeywordBuildResult;
using Words = std::vector<std::string>;

// One collector takes every text in turn, so a word seen in an earlier text is not listed again
// for a later one. Each text is cleaned before its words are collected, as in a real build.
Words wordsOf(const std::vector<std::string>& texts) {
    tabulon::KeywordCollector c;
    for (const std::string& t : texts) c.addWords(tabulon::cleanKeywordText(t));
    return c.words();
}

// Separators become blanks, runs of blanks shrink to one and the ends are trimmed. A full stop
// depends on its neighbours: between the digits of "3.5" it stays, while in "e.g." and at the end
// of "price." it separates. Comma, apostrophe, hyphen, colon, slash and tab stay in the text.
TEST(KeywordCleaning, SeparatorsAndKeptPunctuation) {
    struct Case { std::string text; std::string cleaned; };
    const std::vector<Case> cases{
        {"price.", "price"},
        {"3.5 stars", "3.5 stars"},
        {"e.g. this", "e g this"},
        {"good, bad", "good, bad"},
        {"a;b?c!d(e)f<g>h[i]j{k}l\"m", "a b c d e f g h i j k l m"},
        {std::string("one") + char(255) + "two", "one two"},
        {"  x\r\ny  ", "x y"},
        {"it's a re-run: 1/2", "it's a re-run: 1/2"},
        {"tab\there", "tab\there"},
        {"?!.", ""},
        {"", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(tabulon::cleanKeywordText(k.text), k.cleaned) << k.text;
}

TEST(KeywordCollection, FirstSeenOrderAndSpellingWithoutRegardToCase) {
    // The spelling met first is the one kept; later ones that differ only in case or in a
    // separator add nothing.
    EXPECT_EQ(wordsOf({"Price", "price.", "PRICE!"}), (Words{"Price"}));
    EXPECT_EQ(wordsOf({"The price is right", "PRICE is high", "the end."}),
              (Words{"The", "price", "is", "right", "high", "end"}));
    // The comma survives cleaning, so "good," and "good" are two keywords, while "bad" is found
    // twice and listed once.
    EXPECT_EQ(wordsOf({"good, bad", "good bad"}), (Words{"good,", "bad", "good"}));
    // Windows-1252 letters fold by the code page: é/É are one word, ß has no partner.
    EXPECT_EQ(wordsOf({"caf\xe9 CAF\xc9 stra\xdf" "e STRASSE"}), (Words{"caf\xe9", "stra\xdf" "e", "STRASSE"}));
    // Texts that clean down to nothing must add no word at all, not an empty one.
    EXPECT_TRUE(wordsOf({"...", "", "()"}).empty());
}

TEST(KeywordCollection, LargeTextSetHasNoLengthLimit) {
    // Some thousands of distinct words pass the old 32,767-character limit of the word text.
    std::vector<std::string> texts;
    // The second word of each text repeats an earlier one in other case: i = 7 gives "word7
    // Word3", and word3 came with i = 3. Since i / 2 never exceeds i, exactly 6000 distinct words
    // remain.
    for (int i = 0; i < 6000; ++i) texts.push_back("word" + std::to_string(i) + " Word" + std::to_string(i / 2));
    const Words w = wordsOf(texts);
    ASSERT_EQ(w.size(), 6000u);
    EXPECT_EQ(w.front(), "word0");
    EXPECT_EQ(w.back(), "word5999");
    // Adds up the words as one text with a separator after each and one in front: 46,890 letters
    // and digits + 6000 + 1 = 52,891 characters, well past the limit.
    std::size_t length = 1;
    for (const std::string& s : w) length += s.size() + 1;
    EXPECT_GT(length, 32767u);
}

TEST(KeywordGauge, ShareReadAndEmptySurvey) {
    EXPECT_EQ(tabulon::keywordGaugeText(0, 3), "0%");
    // The share is cut, not rounded: 2 of 3 is 66.67 and shows as 66%.
    EXPECT_EQ(tabulon::keywordGaugeText(2, 3), "66%");
    EXPECT_EQ(tabulon::keywordGaugeText(3, 3), "100%");
    EXPECT_EQ(tabulon::keywordGaugeText(0, 0), "100%") << "a reset survey divides by nothing";
}

// Questions: 1 single choice with Other (3 answers), 2 check-all with Other (2 answers), 3 ranking
// (4 items), 4 multi-field (2 fields of 5), 5 open-ended, 6 dual scale with Others, 7 rating.
SurveyBuilder textSurvey() {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Pick", "Pick?", {{"A"}, {"B"}, {"Other"}}, 20));
    b.addQuestion(FixtureQuestion::multipleChoice("Many", "Many?", {{"A"}, {"Other"}}, 20));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank.", {"W", "X", "Y", "Z"}));
    b.addQuestion(FixtureQuestion::multiField("Split", "Split.", {"Work", "Play"}, 5));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    b.addQuestion(FixtureQuestion::dualScale("Dual", "Dual?", {"L", "Other"}, {"R", "Other"}, "Now", "Then", 10));
    b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", {{"1"}, {"2"}}, "Lo", "Hi", "Mid"));
    return b;
}

TEST(KeywordText, TakenPerQuestionType) {
    SurveyBuilder b = textSurvey();
    FixtureAnswerValue pickOther, pickFirst, manyOther, manyFirst, order, split, remarks, dual, rate;
    pickOther.choice = 3; pickOther.otherText = "  cheap  ";
    // The Other text is stored although answer 1 is chosen, so the second respondent shows that
    // the choice decides, not the mere presence of a text.
    pickFirst.choice = 1; pickFirst.otherText = "stored anyway";
    manyOther.chosen = {1, 2}; manyOther.otherText = "lots";
    manyFirst.chosen = {1}; manyFirst.otherText = "ignored";
    // A rank of 0 marks an item left unranked. The third item therefore adds only a blank to the
    // text, which gives the double blank in "2 1  3".
    order.ranks = {2, 1, 0, 3};
    split.fields = {" 12 ", "7"};
    remarks.text = "  Fine words  ";
    // Answer numbers run on from the first column to the second: with two answers on the left, 3
    // is "R". Neither column has its Other answer chosen, yet the text of the pair is still
    // expected below.
    dual.column1 = 1; dual.column2 = 3; dual.other1 = "x"; dual.other2 = "";
    rate.choice = 2;
    FixtureRespondent r1;
    r1.answers = {{1, pickOther}, {2, manyOther}, {3, order}, {4, split}, {5, remarks}, {6, dual}, {7, rate}};
    r1.comment = "A comment";
    b.addRespondent(r1);
    FixtureRespondent r2;
    r2.answers = {{1, pickFirst}, {2, manyFirst}};
    b.addRespondent(r2);
    OpenSurvey o(b);
    auto& s = o.survey;
    // Reading starts after the current respondent, so 0 makes the next read fetch the first one.
    s.answers.currentRespondent = 0;
    ASSERT_EQ(core::readNextRespondent(s), core::ReadStatus::Read);
    // Source 2 takes the respondent's comment and needs no question number; source 3 takes the
    // text of the given question. A rating has no text to give, hence the empty string for
    // question 7.
    struct Case { int16_t source; int question; std::string text; };
    const std::vector<Case> first{
        {2, 0, "A comment"}, {3, 1, "cheap"}, {3, 2, "lots"}, {3, 3, "2 1  3"}, {3, 4, "12 7"},
        {3, 5, "Fine words"}, {3, 7, ""},
    };
    for (const Case& k : first) EXPECT_EQ(tabulon::respondentKeywordText(s, k.source, k.question), k.text) << k.question;
    // The ranking positions given become the words: 2, 1 and 3.
    EXPECT_EQ(tabulon::cleanKeywordText(tabulon::respondentKeywordText(s, 3, 3)), "2 1 3");
    // The dual scale's Other pair is taken whole once it holds three characters or more.
    const std::string dualText = tabulon::respondentKeywordText(s, 3, 6);
    // Only the start is compared: the first column's text and the character 255 after it. Cleaning
    // turns that character into a blank, so the texts of the two columns cannot run together into
    // one word.
    EXPECT_EQ(dualText.substr(0, 2), std::string("x") + char(255));
    // The texts come from the respondent read last, so from here the same calls answer for the
    // second one.
    ASSERT_EQ(core::readNextRespondent(s), core::ReadStatus::Read);
    EXPECT_EQ(tabulon::respondentKeywordText(s, 3, 1), "") << "an answer other than the last keeps its Other text out";
    EXPECT_EQ(tabulon::respondentKeywordText(s, 3, 2), "");
    EXPECT_EQ(tabulon::respondentKeywordText(s, 3, 6), "") << "fewer than three characters";
    EXPECT_EQ(tabulon::respondentKeywordText(s, 3, 99), "") << "no such question";
}

// Makes one respondent per comment, empty comments included, and leaves the open question
// unanswered. The number of comments is therefore the number of steps of the gauge.
SurveyBuilder commentSurvey(const std::vector<std::string>& comments) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    for (const std::string& c : comments) {
        FixtureRespondent r;
        r.comment = c;
        b.addRespondent(r);
    }
    return b;
}

TEST(KeywordBuild, CommentsGiveTheirWordsWithTheGauge) {
    OpenSurvey o(commentSurvey({"Price is right.", "", "price: too HIGH!", "Is it 3.5?"}));
    std::vector<std::string> gauge;
    Words words{"old"};
    o.progress.cancelRequested = -1;   // a Cancel left over from before does not stop a new build
    const auto result = tabulon::collectKeywords(o.survey, o.progress, 2, 1,
                                                 {[&](const std::string& t) { gauge.push_back(t); }}, words);
    EXPECT_EQ(result, KeywordBuildResult::Completed);
    // The list passed in is replaced, so "old" is gone. "price:" is a word of its own because the
    // colon stays, while the "Is" of the last comment is already there as "is".
    EXPECT_EQ(words, (Words{"Price", "is", "right", "price:", "too", "HIGH", "it", "3.5"}));
    // Four respondents move the gauge by 25 each, the one with the empty comment too. 0% is shown
    // twice before the first step.
    EXPECT_EQ(gauge, (std::vector<std::string>{"0%", "0%", "25%", "50%", "75%", "100%"}));
    EXPECT_EQ(o.survey.answers.noMoreRespondents, -1);
}

TEST(KeywordBuild, CancelLeavesTheListAsItWas) {
    OpenSurvey o(commentSurvey({"one", "two", "three", "four"}));
    // A Cancel can only arrive while events are being handled, so the build has to let them in
    // during its pass. The third turn falls before all four comments are done.
    o.host.onDoEvents = [&](int turn) {
        if (turn == 3) o.progress.cancelRequested = -1;   // the user presses Cancel Build
    };
    Words words{"kept"};
    // The callbacks are left empty here: a build runs without anyone showing its gauge.
    EXPECT_EQ(tabulon::collectKeywords(o.survey, o.progress, 2, 1, {}, words), KeywordBuildResult::Cancelled);
    EXPECT_EQ(words, (Words{"kept"}));
}

TEST(KeywordBuild, OpenTextsOfTheChosenQuestion) {
    SurveyBuilder b = textSurvey();
    // Every respondent also has a comment, whose words must stay out when the source is a
    // question. "nice" and the second "shop" repeat earlier words and add nothing.
    for (std::string t : {"Nice shop", "nice STAFF", "shop (again)"}) {
        FixtureAnswerValue v;
        v.text = t;
        FixtureRespondent r;
        r.answers = {{5, v}};
        r.comment = "comment words";
        b.addRespondent(r);
    }
    OpenSurvey o(b);
    Words words;
    EXPECT_EQ(tabulon::collectKeywords(o.survey, o.progress, 3, 5, {}, words), KeywordBuildResult::Completed);
    EXPECT_EQ(words, (Words{"Nice", "shop", "STAFF", "again"}));
}

}  // namespace
