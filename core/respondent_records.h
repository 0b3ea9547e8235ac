#pragma once
// Reading respondents: one response record and its texts into the working answers, a scan over
// all respondents, and the multiple-choice helpers. Reads take no lock and are not repeated.
#include <cstdint>
#include <string>
#include <vector>

#include "core/read_status.h"
#include "core/survey_session.h"

namespace core {

// Reads record `record` of an open response file into session.answers.responseRecord. A record
// number outside 1..the file's records gives Damaged; a file error gives Failed. On either the
// working answers are emptied and the modified flags (answers, comment) cleared; nothing is
// written (the caller reports it and empties its comment box).
ReadStatus readRespondentRecord(SurveySession& session, files::ByteFile& rdb, int32_t record);

// Copies the record buffers into the working answers and reads their texts from the text store.
// Every text is bounded by the text store's length and its question's maximum; a text that does
// not fit reads as empty, its reference is cleared and the respondent is reported Damaged (the
// other answers are kept). Without a text store the texts and the comment are empty.
ReadStatus loadRespondentAnswers(SurveySession& session);

// One step of a scan (currentRespondent + 1); Finished once past lastRespondent. A respondent
// that cannot be read is reported by the status and never written; the scan may go on.
ReadStatus readNextRespondent(SurveySession& session);
// The same step for the printed verbatim report: noMoreRespondents is cleared before the load.
ReadStatus advanceToNextRespondent(SurveySession& session);

// A part of the text store held in memory during a pass over many respondents.
struct TextWindow {
    static constexpr long long Size = 1 << 18;
    std::string bytes;
    long long start = 0;      // 1-based position of bytes[0]; 0 = nothing held
};

// A pass over every respondent in record order (the analysis run): the same steps and outcomes
// as readNextRespondent, but the response file is read in blocks of records (one length check
// and one lock test a block) and the texts through a window of the text store, and only the
// answers of `questions` (and the comment when `comment` is set) are loaded; the working answers
// of the other questions stay empty. A block that cannot be read whole is read record by record,
// so each respondent reports its own outcome.
class RespondentScan {
public:
    static constexpr int32_t BlockRecords = 2048;
    RespondentScan(SurveySession& session, std::vector<int> questions, bool comment,
                   int32_t blockRecords = BlockRecords);
    ReadStatus next();
    // Questions whose stored values the caller reads straight from record(): while it is not
    // null they are not loaded into the working answers.
    void setDirectQuestions(const std::vector<int>& questions);
    // The current respondent's record as stored, when it was read whole and its values stand
    // (not after a failed read); null otherwise, and the working answers then hold every answer.
    const char* record() const { return record_; }

private:
    void readBlock(int32_t first);
    ReadStatus decodeRecord(int32_t record);

    SurveySession& s_;
    std::vector<int> questions_;
    std::vector<int> loaded_;                     // questions_ without the direct ones
    bool comment_;
    int32_t blockSize_;
    const char* record_ = nullptr;
    std::string block_;
    int32_t blockFirst_ = 0, blockRecords_ = 0;   // records held in block_
    int32_t blockEnd_ = 0;                        // one past the last record the block covers
    bool blockFailed_ = false;                    // read the covered records one by one
    TextWindow window_;
    long long storeLength_ = 0;                   // the text store's length when the block was read
};

// Unpacks choiceLists(question) into choiceFlags (0..answerCount); numbers outside 1..n are ignored.
void parseMultiChoice(SurveySession& session, int question);
// Sets one answer's flag (1..answerCount; others are ignored) and rebuilds choiceLists(question).
void setChoiceFlag(SurveySession& session, int question, int answer, int16_t value);
// 1 when the loaded respondent's answer to `question` contains answer `code`, else 0. The question
// must be the current one (its type is taken from session.question).
int16_t answerIsChosen(SurveySession& session, int question, int32_t code);

}  // namespace core
