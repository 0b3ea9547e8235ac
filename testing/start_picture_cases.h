#pragma once
// The start picture of a survey is named from its name (".BMP"). These are the surveys, spelt as
// their files are named, and the file a test puts under that picture's name once the survey is
// open, with whether a program shows it: where the name is the survey's own ("Poll.BMP.sdb"), or
// the file there holds a survey definition (a survey copied in as "Poll.BMP.sdb" beside
// "Poll.sdb.sdb"), it is no picture; a picture under a name that only looks like a survey's
// ("Sales.BMP4.sdb" of "Sales.2024.sdb") shows as any other.
#include <string>
#include <vector>

namespace survey_testing {

struct StartPictureCase {
    std::vector<std::string> names;   // definition, response file, text store
    const char* picture;              // copied in once the survey is open ("": only the survey)
    bool pictureIsSurvey;             // what is copied in is a copy of the survey's definition
    bool shown;
};

inline std::vector<StartPictureCase> startPictureCases() {
    return {
        {{"Poll.BMP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "", false, false},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.BMP.sdb", true, false},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.BMP.sdb", false, true},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.BMP4.sdb", true, false},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.BMP4.sdb", false, true},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, "Poll.BMP", false, true},
    };
}

}  // namespace survey_testing
