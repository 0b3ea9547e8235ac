// The name a dialog proposes for a file named from the survey: the survey's name with the file's
// extension, or, where that would be a survey definition, only the folder the survey lies in.
#include "core/proposed_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ProposedNames, TheSurveysNameOrOnlyItsFolder) {
    struct Case {
        const char* survey;
        const char* proposed;
    };
    const Case cases[] = {
        {"/data/Poll.sdb", "/data/Poll.exp"},
        {"/data/Sales.sdb4", "/data/Sales.exp4"},
        {"/data/Poll.sdb.sdb", "/data/"},       // "Poll.exp.sdb" is listed as a survey
        {"/data/Sales.2024.sdb", "/data/"},     // "Sales.exp4.sdb"
        {"/data/Poll.EXP.sdb", "/data/"},       // the survey itself
        {"Poll.sdb.sdb", ""},                   // named without its folder: no name at all
        {"/Poll.sdb.sdb", "/"},
        {"Poll.sdb", "Poll.exp"},
    };
    for (const Case& c : cases) EXPECT_EQ(core::proposedPathBeside(c.survey, ".exp", "export file"), c.proposed) << c.survey;
}

}  // namespace
