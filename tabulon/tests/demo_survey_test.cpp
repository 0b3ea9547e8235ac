// The demo survey that a new user opens first: made by the demo maker with its respondents, it
// has something to count in every question, to chart and to list keywords from at once.
#include <algorithm>
#include <set>

#include "examples/demo_survey.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/report_preview.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

class DemoSurveyTest : public TabulonTest {
protected:
    std::string makeDemo() {
        const std::string sdb = folder.path() + "/demo.sdb";
        examples::writeDemoSurvey(sdb, examples::DemoRespondentCount);
        return sdb;
    }
};

// Every stored answer read back with the fixture reader, which shares no code with the writer:
// each respondent's answers are whole and lie within their questions.
TEST_F(DemoSurveyTest, EveryRespondentAnswersWithinEachQuestion) {
    const survey_testing::StoredSurvey s = survey_testing::readSurvey(makeDemo());
    ASSERT_EQ(s.header.respondentCount, examples::DemoRespondentCount);
    ASSERT_EQ(s.header.questionCount, 9);
    std::set<int> heard, service, busy, column1, column2;
    int comments = 0, openTexts = 0, otherTexts = 0;
    for (int r = 1; r <= examples::DemoRespondentCount; ++r) {
        SCOPED_TRACE("respondent " + std::to_string(r));
        const survey_testing::FixtureRespondent f = s.respondent(r);
        EXPECT_FALSE(f.answers.count(1) && f.answers.at(1) != survey_testing::FixtureAnswerValue{})
            << "the instruction text takes no answer";
        const auto& single = f.answers.at(2);
        EXPECT_GE(single.choice, 1);
        EXPECT_LE(single.choice, 5);
        EXPECT_EQ(!single.otherText.empty(), single.choice == 5) << "an Other text with the Other answer only";
        heard.insert(single.choice);
        otherTexts += !single.otherText.empty();
        const auto& ordered = f.answers.at(3);
        EXPECT_FALSE(ordered.chosen.empty());
        EXPECT_TRUE(std::is_sorted(ordered.chosen.begin(), ordered.chosen.end()));
        for (int c : ordered.chosen) EXPECT_TRUE(c >= 1 && c <= 5) << c;
        const auto& rating = f.answers.at(4);
        EXPECT_TRUE(rating.choice >= 1 && rating.choice <= 5) << rating.choice;
        service.insert(rating.choice);
        if (f.answers.count(5)) {
            EXPECT_LE(f.answers.at(5).choice, 5);
            busy.insert(f.answers.at(5).choice);
        }
        std::vector<int> ranks = f.answers.at(6).ranks;
        std::sort(ranks.begin(), ranks.end());
        EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4})) << "every item ranked once";
        int total = 0;
        for (const std::string& field : f.answers.at(7).fields) total += std::stoi(field);
        EXPECT_EQ(f.answers.at(7).fields.size(), 3u);
        EXPECT_EQ(total, 100) << "the day parts add up to the question's total";
        if (f.answers.count(8)) openTexts += !f.answers.at(8).text.empty();
        const auto& quiet = f.answers.at(9);
        EXPECT_TRUE(quiet.column1 >= 1 && quiet.column1 <= 3) << quiet.column1;
        EXPECT_TRUE(quiet.column2 >= 4 && quiet.column2 <= 6) << quiet.column2;
        column1.insert(quiet.column1);
        column2.insert(quiet.column2);
        comments += !f.comment.empty();
    }
    // Varied: every answer of the choice questions is given by someone, and some respondents
    // wrote texts.
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_EQ(service.size(), 5u);
    EXPECT_EQ(busy.size(), 5u);
    EXPECT_EQ(column1.size(), 3u);
    EXPECT_EQ(column2.size(), 3u);
    EXPECT_GT(otherTexts, 0);
    EXPECT_GT(openTexts, 5);
    EXPECT_GT(comments, 5);
    EXPECT_LT(comments, examples::DemoRespondentCount);
}

// Making the demo twice gives the same files.
TEST_F(DemoSurveyTest, TheSameFilesOnEveryRun) {
    const std::string sdb = makeDemo();
    const std::string first = readBytes(sdb) + readBytes(folder.path() + "/demo.rdb") + readBytes(folder.path() + "/demo.tdb");
    makeDemo();
    EXPECT_EQ(readBytes(sdb) + readBytes(folder.path() + "/demo.rdb") + readBytes(folder.path() + "/demo.tdb"), first);
}

// Opened in the analysis program: a frequency counts answers in every question, and the
// keywords built from the comments are there to chart.
TEST_F(DemoSurveyTest, OpensWithRespondentsToCountAndCommentsToListKeywords) {
    tabulon::formMain& m = startWith(makeDemo());
    EXPECT_EQ(session->surveyHeader.respondentCount, examples::DemoRespondentCount);

    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    tabulon::AnalysisWindows& w = session->analysisWindows;
    ASSERT_TRUE(w.Analysis.isLoaded());
    ASSERT_TRUE(w.Analysis->buttonDoAnalysis(0).click());
    ASSERT_TRUE(w.DispFreq.isLoaded());
    std::string text;
    for (const std::string& line : tabulon::reportLines(w.DispFreq->textBoxReportAnalysis.text())) text += line + "\n";
    EXPECT_NE(text.find(std::to_string(examples::DemoRespondentCount) + " Eligible Respondents"), std::string::npos)
        << text;
    for (int q = 2; q <= 9; ++q) {
        const std::string heading = " Respondents Answered Question # " + std::to_string(q) + "\n";
        const std::size_t at = text.find(heading);
        if (at == std::string::npos) continue;   // a question kind the frequency does not list
        const std::size_t start = text.rfind('\n', at) + 1;
        EXPECT_GT(std::stoi(text.substr(start, at - start)), 0) << "question " << q << "\n" << text;
    }
    for (int q : {2, 3, 4, 5, 9})
        EXPECT_NE(text.find(" Respondents Answered Question # " + std::to_string(q) + "\n"), std::string::npos)
            << "question " << q << "\n" << text;
    ASSERT_TRUE(w.DispFreq->closeBox());
    session.reset();

    startWith(folder.path() + "/demo.sdb");
    ASSERT_TRUE(main().menuAnalysisComments.choose());
    tabulon::AnalOpen& k = session->keywordChart.AnalOpen.get();
    ASSERT_TRUE(k.buttonBuildKeywords.click());
    const std::vector<std::string> words = k.keywordList();
    EXPECT_FALSE(words.empty());
    EXPECT_NE(std::find(words.begin(), words.end(), "price"), words.end()) << "a word of several comments";
}

}  // namespace
}  // namespace tabulon_testing
