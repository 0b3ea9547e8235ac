// The name a dialog proposes for a file named from the survey: the survey's name with the file's
// extension under a name no list shows as a survey, or, where even that would fall on a survey
// definition, only the folder the survey lies in.
#include "core/proposed_names.h"

#include <gtest/gtest.h>

#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace {

TEST(ProposedNames, TheSurveysNameOrOnlyItsFolder) {
    struct Case {
        const char* survey;
        const char* proposed;
    };
    const Case cases[] = {
        {"/data/Poll.sdb", "/data/Poll.exp"},
        {"/data/Sales.sdb4", "/data/Sales.exp4"},
        // The survey-path rule's name would be listed as a survey ("Sales.exp4.sdb"): the whole
        // name with its extension changed instead.
        {"/data/Sales.2024.sdb", "/data/Sales.2024.exp"},
        {"/data/Customer.Satisfaction.sdb", "/data/Customer.Satisfaction.exp"},
        {"/data/Poll.old.sdb", "/data/Poll.old.exp"},
        {"/data/v1.2.final.sdb", "/data/v1.2.final.exp"},
        {"/data/Poll.EXP.sdb", "/data/Poll.EXP.exp"},
        {"/data/Poll.sdb.sdb", "/data/Poll_sdb.exp"},   // "Poll.sdb.exp" would be listed too
        {"Poll.sdb.sdb", "Poll_sdb.exp"},
        {"Poll.sdb", "Poll.exp"},
        // Named without ".sdb", the name is the survey's own: no name, only the folder.
        {"/data/Poll.exp", "/data/"},
        {"/Poll.exp", "/"},
        {"Poll.exp", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::proposedPathBeside(c.survey, ".exp", "export file"), c.proposed) << c.survey;
}

// A file under the name that reads as a survey definition (a survey named without ".sdb", or a
// copy of one) is never proposed; any other file there is, and the dialog asks before replacing it.
TEST(ProposedNames, NoNameWhereASurveyDefinitionLies) {
    survey_testing::TempFolder dir;
    survey_testing::SurveyBuilder b;
    b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "Question 1", {{"Yes", 0}, {"No", 0}}));
    const std::string survey = b.write(dir.path(), "Sales.2024");   // "Sales.2024.sdb"
    const std::string proposed = dir.path() + "/Sales.2024.exp";
    EXPECT_EQ(core::proposedPathBeside(survey, ".exp", "export file"), proposed);
    survey_testing::writeFileBytes(proposed, "an earlier export\r\n");
    EXPECT_EQ(core::proposedPathBeside(survey, ".exp", "export file"), proposed);
    survey_testing::writeFileBytes(proposed, survey_testing::readFileBytes(survey));
    EXPECT_EQ(core::proposedPathBeside(survey, ".exp", "export file"), dir.path() + "/");
}

}  // namespace
