#pragma once
// Storing respondents. Every program stores under the lock on record 1 of the survey definition:
// lock; append the respondent's texts to the end of the text store; read the header again; raise
// the respondent count; write the response record at that number; write the header; unlock. The
// record is written before the header, so no reader ever meets a counted respondent without its
// record. Whatever goes wrong, the lock on record 1 is released before the call returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/survey_session.h"
#include "platform/files/retry_scope.h"

namespace core {

// Collects texts to be appended to the end of the text store in one write; each text's 1-based
// position is handed to its setter once the write succeeded. Texts are given in plain form and
// stored nibble-swapped.
class TextAppender {
public:
    void add(std::string plainText, std::function<void(int32_t)> setPosition);
    bool empty() const { return texts_.empty(); }
    // Writes every collected text at the store's end (one statement under `retry`).
    bool flush(files::RetryScope& retry, files::ByteFile& tdb);

private:
    std::vector<std::pair<std::string, std::function<void(int32_t)>>> texts_;
};

struct StoreOutcome {
    bool stored = false;         // the record is written and counted
    int32_t respondent = 0;      // its number
    bool textsDropped = false;   // texts could not be kept: the text store is not open
    explicit operator bool() const { return stored; }
};

// The storing protocol shared by every program. `addTexts` collects the respondent's texts (and
// sets the record fields that hold their positions when they are written); `fillRecord` then
// completes the record buffers. Every statement runs under `retry`.
StoreOutcome storeRespondentUnderLock(SurveySession& session, files::RetryScope& retry,
                                      const std::function<void(TextAppender&)>& addTexts,
                                      const std::function<void()>& fillRecord);

// Writes session.answers.responseRecord as record `record` of an open response file. No error
// handling of its own: a failure throws to the caller's retry.
void writeRespondentRecord(SurveySession& session, files::ByteFile& rdb, int32_t record);
// Copies chosenAnswers and textRefs into the record buffers.
void storeRespondentAnswers(SurveySession& session);

// The analysis program's append (imports, merges): the working answers become a new respondent,
// texts stored only when not empty. The stamp's date and time are set (its characters 11 and 20
// stay as the caller left them). 50 tries per call, then the file-error dialog.
StoreOutcome appendRespondent(SurveySession& session);

// The interviewing program's save of a finished interview from the record buffers it built
// (answerValues, the lengths of types 5-8 in answerTextRefs, commentLength) and its working texts,
// with the texts written as that program writes them (a single-choice Other always, even empty).
// The caller supplies the retry (1000 tries with a short pause and events between them).
StoreOutcome saveInterviewResponse(SurveySession& session, files::RetryScope& retry);

enum class EditOutcome { Saved, Declined, GaveUp, NotStored };

// Asks "Response record <n> has been modified. / Do you want to update the survey file?" and on
// Yes writes the reviewed respondent back under the lock on record 1: every changed text is
// appended (no stored text is written over), then the record in one write, which switches the
// respondent from its old texts to the new ones. A respondent the header no longer counts (the
// survey was reset meanwhile) is not written: NotStored. A kill at any point leaves the respondent
// wholly old or wholly new. 50 tries per call; a give-up leaves the modified flags set.
EditOutcome saveEditedRespondent(SurveySession& session);

// Changes the header the way every header update must: lock record 1, read the header again,
// apply `change` to what was read, write it, unlock (so that a respondent stored meanwhile by
// another program is never counted away). On success session.surveyHeader is the written header.
bool updateSurveyHeader(SurveySession& session, files::RetryScope& retry,
                        const std::function<void(SurveyHeader&)>& change);

// Releases the lock on record 1 without fail: unlocks, and when that fails closes and reopens the
// survey definition (closing drops the handle's locks).
void releaseRecordOneLock(SurveySession& session);

// Takes the lock on record 1 for storing or editing respondents, the one way every program does
// (one statement under `retry`). Under the lock the response file and the text store this program
// holds are checked to be the files at their names (device and inode); a handle whose file was
// deleted or replaced meanwhile is opened again at its name (a text store made anew gets its
// header text), so that what is stored always lands in the files the survey names. While that
// fails the lock is let go before the retry waits: no program holds record 1 while it waits for a
// file another program holds (the order every program keeps: file holds first, record 1 after).
bool lockRecordOneForStoring(SurveySession& session, files::RetryScope& retry);

}  // namespace core
