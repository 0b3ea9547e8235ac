#pragma once
// The outcome of reading a survey record or a respondent.
namespace core {

enum class ReadStatus {
    Read,       // read and sound
    Damaged,    // the record holds values outside their limits; see SurveySession::lastProblem
    Failed,     // a file error (no retry for respondents); the working answers were emptied
    GaveUp,     // the user gave up after the retries; the state kept what it held before
    Finished,   // a scan went past its last respondent
};

}  // namespace core
