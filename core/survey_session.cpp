/*
 * Opens and closes a survey's three files and sizes the arrays kept per question. Opening does not
 * fill the session's header, yet prepareForQuestions takes its question count from there, so the
 * header must be read in between.
 */
#include "core/survey_session.h"

#include "core/survey_change.h"

namespace core {

void SurveyFiles::close() {
    tdb.close();
    rdb.close();
    sdb.close();
}

void openSurveyFiles(SurveyFiles& f, const std::string& surveyPath) {
    f.surveyPath = surveyPath;
    openSurveyDefinition(f.sdb, surveyPath);
    // While another user holds the lock on record 1 (a respondent being stored, answers being
    // reset) the open counts as failed; the caller's retry repeats it.
    f.sdb.lockRecord(1);
    // Released at once, since a lock kept here would make the next program's open fail at this
    // same probe.
    f.sdb.unlockRecord(1);
    f.rdb.open(siblingPath(surveyPath, ".rdb"), files::Share::Shared);
    const std::string tdbPath = siblingPath(surveyPath, ".tdb");
    files::checkPlainFile(tdbPath);   // a folder there is refused, not taken for a missing store
    // Without a store f.tdb is left untouched, so close an earlier survey's files before reusing
    // f.
    if (files::exists(tdbPath)) f.tdb.open(tdbPath, files::Share::Shared);
}

void createTextStore(const std::string& tdbPath, Program program) {
    if (files::exists(tdbPath)) return;
    files::ByteFile tdb;
    tdb.open(tdbPath, files::Share::Shared);
    // The length is checked again because another program may have created and filled the store
    // since the exists test.
    if (tdb.length() == 0) tdb.write(1, tdbHeaderText(program));
    tdb.close();
}

void QuestionTables::resize(int n) {
    // A count of 3 gives 4 entries, so a question's number is its index; a negative count gives
    // entry 0 alone.
    const std::size_t size = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
    questionTypes.assign(size, 0);
    answerCounts.assign(size, 0);
    fieldLengths.assign(size, 0);
    fieldTypes.assign(size, 0);
    questionLabels.assign(size, std::string());
}

// Respondent numbers and the record position keep their values.
void WorkingAnswers::reset(int n) {
    if (n < 0) n = 0;
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    responseRecord = ResponseRecord(n);
    // Qualified because the member of the same name hides the function.
    responseRecordLength = core::responseRecordLength(n);
    chosenAnswers.assign(size, 0);
    textRefs.assign(size, 0);
    verbatimTexts.assign(size, std::string());
    choiceLists.assign(size, std::string());
    answerModified.assign(size, 0);
    respondentComment.clear();
    choiceFlags.clear();
    respondentModified = 0;
    commentModified = 0;
}

// The modified marks and choiceFlags stay as they were, unlike in reset.
void WorkingAnswers::clearAnswers() {
    for (std::size_t q = 1; q < chosenAnswers.size(); ++q) {
        chosenAnswers[q] = 0;
        textRefs[q] = 0;
        verbatimTexts[q].clear();
        choiceLists[q].clear();
    }
    respondentComment.clear();
    responseRecord.commentPosition = 0;
    responseRecord.commentLength = 0;
}

void SurveySession::prepareForQuestions() {
    const int n = surveyHeader.questionCount < 0 ? 0 : surveyHeader.questionCount;
    tables.resize(n);
    answers.reset(n);
}

}  // namespace core
