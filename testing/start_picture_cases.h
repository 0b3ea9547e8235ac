#pragma once
// The start picture of a survey is named from its name (".BMP"). These are the surveys, spelt as
// their files are named, and the file a test puts under that picture's name once the survey is
// open, with whether a program shows it: where the name is a survey definition (the survey itself,
// "Poll.BMP.sdb"; "Poll.BMP.sdb" beside "Poll.sdb.sdb", where another survey may be copied in) the
// file there is no picture.
#include <string>
#include <vector>

namespace survey_testing {

struct StartPictureCase {
    std::vector<std::string> names;   // definition, response file, text store
    const char* picture;              // copied in once the survey is open ("": only the survey)
    bool shown;
};

inline std::vector<StartPictureCase> startPictureCases() {
    return {
        {{"Poll.BMP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "", false},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.BMP.sdb", false},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, "Sales.BMP4.sdb", false},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, "Poll.BMP", true},
    };
}

}  // namespace survey_testing
