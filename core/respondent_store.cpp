/*
 * Writes new and edited respondents into a survey's open files: sdb holds the header with the
 * respondent count, rdb the answer records, tdb the texts. A save queues its texts in a
 * TextAppender, whose flush appends them in one write and hands out their positions; only then is
 * the record that carries those positions written. New respondents pass through
 * storeRespondentUnderLock, edited ones through writeEditedRespondent, and both hold the lock on
 * record 1 of sdb throughout. The working answers, record buffers and header in SurveySession are
 * shared by all steps and changed in place.
 */
#include "core/respondent_store.h"

#include <algorithm>
#include <limits>

#include "core/file_error.h"
#include "core/formats/byte_order.h"
#include "platform/basic/basic.h"

namespace core {

namespace {

constexpr int32_t LongTextLimit = 32767;   // a comment's length is stored in 16 bits

// Marks already inside the text are taken out first, so the one added here is the only end mark.
// An empty text becomes a single mark, one byte long.
std::string withMark(std::string_view text) { return withoutSegmentMarks(text) + SegmentEnd; }

// The stored form of a dual-scale Other pair: first, byte 255, second, byte 255. Callers hold it
// either with both marks (as loaded) or without the last one (as an import builds it).
std::string dualPairForm(const std::string& text) {
    const auto marks = std::count(text.begin(), text.end(), SegmentEnd);
    // With | for the mark, "a|b|" is already complete and returned as it is, while "a|b" holds one
    // mark and becomes "a|b|". The count is needed as well as the last byte: "a|" ends in a mark
    // but lacks the second text's, and becomes "a||".
    if (marks >= 2 && text.back() == SegmentEnd) return text;
    return text + SegmentEnd;
}

}  // namespace

// ---- text appender -------------------------------------------------------------------------------

void TextAppender::add(std::string plainText, std::function<void(int32_t)> setPosition) {
    // The setter is kept until flush, so whatever it captures by reference must still exist then.
    texts_.emplace_back(std::move(plainText), std::move(setPosition));
}

// Positions are worked out and the blob written inside the retry, but the setters run only after
// success. A failed flush therefore changes no reference and keeps the texts queued.
bool TextAppender::flush(files::RetryScope& retry, files::ByteFile& tdb) {
    if (texts_.empty()) return true;
    std::vector<int32_t> positions(texts_.size());
    const bool written = retry.run([&] {
        // Read anew on each try, because the store's length may have changed since the last one.
        // Positions count from 1: with 100 bytes stored, queued texts of 5 and 3 bytes get 101 and
        // 106.
        const long long base = tdb.length() + 1;
        std::string blob;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const long long position = base + static_cast<long long>(blob.size());
            // References are 32-bit fields in the record, so a position beyond that range must
            // fail before anything is written.
            if (position > std::numeric_limits<int32_t>::max())
                throw basic::BasicError(basic::err::DiskFull, "Text store full");
            positions[i] = static_cast<int32_t>(position);
            blob += swappedCopy(texts_[i].first);
        }
        // When every queued text is empty nothing is written, yet each still gets a position, the
        // one just past the end. An empty text among others shares the position of the text after
        // it.
        if (!blob.empty()) tdb.write(base, blob);
    });
    if (!written) return false;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (texts_[i].second) texts_[i].second(positions[i]);
    texts_.clear();
    return true;
}

// ---- record writing -------------------------------------------------------------------------------

void writeRespondentRecord(SurveySession& s, files::ByteFile& rdb, int32_t record) {
    // Records are numbered from 1; a smaller number would give a position that belongs to no
    // record.
    if (record < 1) throw basic::BasicError(basic::err::BadRecordNumber, "Bad record number");
    WorkingAnswers& w = s.answers;
    // Length and position both follow from the question count of the record buffers, so those must
    // be sized for this survey before the call.
    w.responseRecordLength = responseRecordLength(w.responseRecord.questionCount());
    w.responseRecordPosition = responseRecordPosition(w.responseRecord.questionCount(), record);
    rdb.write(w.responseRecordPosition, w.responseRecord.encode());
}

// Must run after the texts are flushed: for several question types chosenAnswers and textRefs
// receive their positions only from the setters. Index 0 is unused, as questions count from 1.
void storeRespondentAnswers(SurveySession& s) {
    WorkingAnswers& w = s.answers;
    for (int q = 1; q <= w.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        w.responseRecord.answerValues[i] = w.chosenAnswers[i];
        w.responseRecord.answerTextRefs[i] = w.textRefs[i];
    }
}

void releaseRecordOneLock(SurveySession& s) {
    try {
        s.files.sdb.unlockRecord(1);
        return;
    } catch (const basic::BasicError&) {
        // Closing the handle below drops the lock all the same.
    }
    // The path is copied before the close, since the reopening needs it afterwards.
    const std::string path = s.files.sdb.path();
    s.files.sdb.close();   // closing the handle drops its locks
    try {
        s.files.sdb.open(path, SurveyRecordLength, files::Share::Shared);
    } catch (const basic::BasicError& e) {
        // The error is noted instead of thrown, so callers can use this on their way out of
        // another failure. The survey file then stays closed, which the open check in
        // storeRespondentUnderLock catches at the next store.
        s.lastProblem = "The survey file could not be opened again (error " + std::to_string(e.number()) + ").";
    }
}

namespace {

// The handle opened again at its name when its file is no longer there (see
// lockRecordOneForStoring). The old handle stays until the new one is open.
void reopenIfReplaced(files::ByteFile& file, const std::function<void(files::ByteFile&)>& fill = {}) {
    // A handle that is not open is left so: a survey used without its text store does not gain one
    // here.
    if (!file.isOpen() || file.isFileAtItsName()) return;
    files::ByteFile fresh;
    fresh.open(file.path(), files::Share::Shared, files::ByteFile::Mode::ReadWrite, files::Spelling::Exact);
    if (fill) fill(fresh);
    // Reached only when opening and filling both succeeded. An exception before this leaves the
    // old handle in place, so the next try finds the same mismatch and starts over.
    file = std::move(fresh);
}

}  // namespace

bool lockRecordOneForStoring(SurveySession& s, files::RetryScope& retry) {
    SurveyFiles& f = s.files;
    return retry.run([&] {
        // The lock comes before the file checks, so they are made while no other program that
        // keeps to this lock is storing.
        f.sdb.lockRecord(1);
        try {
            reopenIfReplaced(f.rdb);
            reopenIfReplaced(f.tdb, [&](files::ByteFile& tdb) {
                // Only an empty store gets the header text; one that already has content, perhaps
                // filled by another program first, is left alone.
                if (tdb.length() == 0) tdb.write(1, tdbHeaderText(s.program));
            });
        } catch (const basic::BasicError&) {
            // Rethrowing lets the retry run the whole step again, which begins by taking the lock.
            // It must therefore be released here first.
            releaseRecordOneLock(s);
            throw;
        }
    });
}

bool updateSurveyHeader(SurveySession& s, files::RetryScope& retry, const std::function<void(SurveyHeader&)>& change) {
    files::RecordFile& sdb = s.files.sdb;
    if (!retry.run([&] { sdb.lockRecord(1); })) return false;
    std::string bytes;
    if (!retry.run([&] { bytes = sdb.get(1); })) {
        releaseRecordOneLock(s);
        return false;
    }
    SurveyHeader header = SurveyHeader::decode(bytes);
    // Called once, on the header just read and outside any retry, so a change such as adding one
    // to a counter is not applied twice when the write is repeated.
    change(header);
    // Only the fields of the header change; the reserve keeps the bytes it had.
    std::string updated = header.encode();
    // The index counts from 0: bytes 0 to 267 come from the new encoding, everything from 268 on
    // from the record as read.
    updated.replace(268, std::string::npos, bytes, 268, std::string::npos);
    if (!retry.run([&] { sdb.put(1, updated); })) {
        releaseRecordOneLock(s);
        return false;
    }
    // Set only after the write succeeded; on the earlier returns the session keeps its previous
    // header.
    s.surveyHeader = header;
    // The header is already on disk, so a failing unlock falls back to closing the handle and the
    // result stays true.
    if (!retry.run([&] { sdb.unlockRecord(1); })) releaseRecordOneLock(s);
    return true;
}

StoreOutcome storeRespondentUnderLock(SurveySession& s, files::RetryScope& retry,
                                      const std::function<void(TextAppender&)>& addTexts,
                                      const std::function<void()>& fillRecord) {
    StoreOutcome out;
    SurveyFiles& f = s.files;
    // The text store is not required here: without it a respondent is stored with no texts.
    if (!f.sdb.isOpen() || !f.rdb.isOpen()) {
        s.lastProblem = "The survey is not open.";
        return out;
    }
    if (!lockRecordOneForStoring(s, retry)) {
        s.lastProblem = "The survey could not be locked for storing.";
        return out;
    }
    // Returns the untouched outcome, with stored false and respondent 0. The lock is released
    // first, so this message replaces any that a failed reopening left.
    auto giveUp = [&](const char* what) {
        releaseRecordOneLock(s);
        s.lastProblem = what;
        return out;
    };
    // With the store closed addTexts is not called, so the setters never run. Callers must have
    // zeroed the text references beforehand.
    if (f.tdbOpen()) {
        TextAppender texts;
        addTexts(texts);
        if (!texts.flush(retry, f.tdb)) return giveUp("The answer texts could not be stored.");
    }
    // Comes after the flush because it copies the positions the setters have just filled in.
    if (fillRecord) fillRecord();

    // The count on disk is the only source of respondent numbers: read it again under the lock.
    std::string header;
    if (!retry.run([&] { header = f.sdb.get(1); })) return giveUp("The survey header could not be read.");
    const int32_t count = bytes::get<int32_t>(header, headerOffset::RespondentCount);
    // The largest value is refused along with negative ones, since the next line adds one and
    // would overflow.
    if (count < 0 || count == std::numeric_limits<int32_t>::max())
        return giveUp("The survey header holds an impossible respondent count.");
    // A count of 41 makes this respondent 42. If a later step fails the count stays 41, and the
    // next store takes number 42 again and writes over the uncounted record.
    const int32_t number = count + 1;
    if (!retry.run([&] { writeRespondentRecord(s, f.rdb, number); }))
        return giveUp("The response record could not be written.");
    bytes::put<int32_t>(header, headerOffset::RespondentCount, number);   // every other byte of the header stays as read
    if (!retry.run([&] { f.sdb.put(1, header); })) {
        // The session keeps the count that was read, not the raised one, because the new
        // respondent was not counted.
        s.surveyHeader.respondentCount = count;
        return giveUp("The survey header could not be written.");
    }
    s.surveyHeader = SurveyHeader::decode(header);
    out.stored = true;
    out.respondent = number;
    s.answers.currentRespondent = number;
    // The respondent is already written and counted, so trouble with the unlock does not change
    // the outcome.
    if (!retry.run([&] { f.sdb.unlockRecord(1); })) releaseRecordOneLock(s);
    return out;
}

// ---- the analysis program's append -------------------------------------------------------------

namespace {

// Without a text store no reference may point into texts that were never written: the appended
// respondent keeps its choices and loses its texts. Answers whether any text was lost.
bool dropUnstorableTexts(SurveySession& s, int n, bool commentsCollected) {
    WorkingAnswers& w = s.answers;
    bool textsDropped = false;
    for (int q = 1; q <= n; ++q) {
        const auto i = static_cast<std::size_t>(q);
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
        case dualScale:
            textsDropped |= !w.verbatimTexts[i].empty();
            w.textRefs[i] = 0;
            break;
        // Here the choices are themselves a stored text and chosenAnswers its position, so both
        // fields are cleared. For the two types above, chosenAnswers is left as it is.
        case multipleChoice:
            textsDropped |= !w.verbatimTexts[i].empty() || choiceStringCount(w.choiceLists[i]) != 0;
            w.chosenAnswers[i] = 0;
            w.textRefs[i] = 0;
            break;
        case ranking:
        case multiField:
        case openEnded:
            textsDropped |= !w.verbatimTexts[i].empty();
            w.chosenAnswers[i] = 0;
            w.textRefs[i] = 0;
            break;
        // Other question types put nothing in the text store, so their values stay.
        default:
            break;
        }
    }
    textsDropped |= commentsCollected && !w.respondentComment.empty();
    w.responseRecord.commentPosition = 0;
    w.responseRecord.commentLength = 0;
    return textsDropped;
}

// Queues the texts of an appended respondent; each sets its reference once it has a position.
void queueAppendedTexts(SurveySession& s, int n, bool commentsCollected, TextAppender& t) {
    WorkingAnswers& w = s.answers;
    for (int q = 1; q <= n; ++q) {
        const auto i = static_cast<std::size_t>(q);
        const std::string& text = w.verbatimTexts[i];
        // Stores the Other text only when there is one; reference 0 stands for no text.
        auto otherText = [&] {
            if (text.empty()) {
                w.textRefs[i] = 0;
            } else {
                // The question index is captured by value: the setter runs in flush, long after
                // this loop has moved on.
                t.add(withMark(text), [&w, i](int32_t p) { w.textRefs[i] = p; });
            }
        };
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
            otherText();
            break;
        case multipleChoice:
            if (choiceStringCount(w.choiceLists[i]) == 0) {
                w.chosenAnswers[i] = 0;
            } else {
                t.add(withMark(w.choiceLists[i]), [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
            }
            otherText();
            break;
        case dualScale:
            // Two bytes are no more than the two marks of an empty pair, which is not stored.
            if (text.size() > 2) {
                t.add(dualPairForm(text), [&w, i](int32_t p) { w.textRefs[i] = p; });
            } else {
                w.textRefs[i] = 0;
            }
            break;
        case ranking:
        case multiField:
        case openEnded:
            if (text.empty()) {
                w.chosenAnswers[i] = 0;
                w.textRefs[i] = 0;
            } else {
                // These types carry no end mark, so the length goes in textRefs and the position
                // in chosenAnswers. A 12-byte text stored at 501 gives textRefs 12 and
                // chosenAnswers 501.
                w.textRefs[i] = static_cast<int32_t>(text.size());
                t.add(text, [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
            }
            break;
        default:
            break;
        }
    }
    ResponseRecord& rec = w.responseRecord;
    rec.commentPosition = 0;
    rec.commentLength = 0;
    if (commentsCollected && !w.respondentComment.empty()) {
        // Cut to the limit so that the length fits the 16-bit field: a comment of 40000 bytes is
        // stored as its first 32767.
        std::string comment = w.respondentComment.substr(0, LongTextLimit);
        rec.commentLength = static_cast<int16_t>(comment.size());
        t.add(std::move(comment), [&rec](int32_t p) { rec.commentPosition = p; });
    }
}

}  // namespace

StoreOutcome appendRespondent(SurveySession& s) {
    WorkingAnswers& w = s.answers;
    // The smaller count keeps the index valid in both the answers and the question tables should
    // they differ.
    const int n = std::min(w.questionCount(), s.tables.questionCount());
    writeStamp(w.responseRecord.stamp, s.host.now());
    const bool commentsCollected = s.surveyHeader.surveyOptions.commentsEnabled == 1;
    // Done before storing, because storeRespondentUnderLock skips the texts when the store is
    // closed but still copies the references into the record.
    const bool textsDropped = !s.files.tdbOpen() && dropUnstorableTexts(s, n, commentsCollected);

    RetryScope retry(s.host, 50, s.program, &s.reshowDialog);
    StoreOutcome out = storeRespondentUnderLock(
        s, retry, [&](TextAppender& t) { queueAppendedTexts(s, n, commentsCollected, t); },
        [&] { storeRespondentAnswers(s); });
    out.textsDropped = textsDropped;
    // The counts are refreshed only after a respondent was added, and only if the session has a
    // handler for it.
    if (out.stored && s.refreshSurveyCounts) s.refreshSurveyCounts();
    return out;
}

// ---- the interviewing program's save -------------------------------------------------------------

StoreOutcome saveInterviewResponse(SurveySession& s, files::RetryScope& retry) {
    WorkingAnswers& w = s.answers;
    ResponseRecord& rec = w.responseRecord;
    const int n = std::min(w.questionCount(), s.tables.questionCount());
    auto addTexts = [&](TextAppender& t) {
        for (int q = 1; q <= n; ++q) {
            const auto i = static_cast<std::size_t>(q);
            const std::string& text = w.verbatimTexts[i];
            switch (s.tables.questionTypes[i]) {
            case singleChoice:   // always, even empty and unanswered
                t.add(withMark(text), [&rec, i](int32_t p) { rec.answerTextRefs[i] = p; });
                break;
            case multipleChoice:
                // The Other text depends on the list: with no choices both references are 0,
                // otherwise both texts are stored, an empty Other as a lone mark.
                if (w.choiceLists[i].empty()) {
                    rec.answerValues[i] = 0;
                    rec.answerTextRefs[i] = 0;
                } else {
                    t.add(withMark(w.choiceLists[i]), [&rec, i](int32_t p) { rec.answerValues[i] = p; });
                    t.add(withMark(text), [&rec, i](int32_t p) { rec.answerTextRefs[i] = p; });
                }
                break;
            case ranking:
            case multiField:     // always: an empty text gets the position past the end, length 0
                rec.answerTextRefs[i] = static_cast<int32_t>(text.size());
                t.add(text, [&rec, i](int32_t p) { rec.answerValues[i] = p; });
                break;
            case openEnded: {
                // The length is taken after trimming, so it matches the bytes stored. An answer of
                // blanks alone counts as empty and gets 0 in both fields.
                const std::string trimmed = basic::rtrim(text);
                rec.answerTextRefs[i] = static_cast<int32_t>(trimmed.size());
                if (trimmed.empty()) {
                    rec.answerValues[i] = 0;
                } else {
                    t.add(trimmed, [&rec, i](int32_t p) { rec.answerValues[i] = p; });
                }
                break;
            }
            case dualScale:
                if (text.size() >= 3) {
                    t.add(dualPairForm(text), [&rec, i](int32_t p) { rec.answerTextRefs[i] = p; });
                } else {
                    rec.answerTextRefs[i] = 0;
                }
                break;
            default:
                break;
            }
        }
        rec.commentPosition = 0;
        rec.commentLength = 0;
        if (s.surveyHeader.surveyOptions.commentsEnabled == 1 && !w.respondentComment.empty()) {
            std::string comment = w.respondentComment.substr(0, LongTextLimit);
            rec.commentLength = static_cast<int16_t>(comment.size());
            t.add(std::move(comment), [&rec](int32_t p) { rec.commentPosition = p; });
        }
    };
    if (!s.files.tdbOpen()) {
        // Nothing is appended: no position may point into the text store.
        for (int q = 1; q <= n; ++q) {
            const auto i = static_cast<std::size_t>(q);
            switch (s.tables.questionTypes[i]) {
            case singleChoice:
            case dualScale: rec.answerTextRefs[i] = 0; break;
            case multipleChoice:
            case ranking:
            case multiField:
            case openEnded:
                rec.answerValues[i] = 0;
                rec.answerTextRefs[i] = 0;
                break;
            default: break;
            }
        }
        rec.commentPosition = 0;
        rec.commentLength = 0;
    }
    // No fillRecord is passed: copying the working answers over the record buffers would undo the
    // positions set there.
    return storeRespondentUnderLock(s, retry, addTexts, {});
}

// ---- an edited respondent ------------------------------------------------------------------------

namespace {

// Called after a save or a refusal, not after a give-up, so that a later save still finds the
// changes to queue.
void clearModifiedFlags(WorkingAnswers& w) {
    w.respondentModified = 0;
    w.commentModified = 0;
    std::fill(w.answerModified.begin(), w.answerModified.end(), int16_t{0});
}

// Queues the changed texts of an edited respondent. Every changed text is appended, a ranking or
// field text of the same length too: no stored text is written over, so until the record is
// written it still names the old texts, and its one write switches the respondent to all the new
// ones at once. The old texts stay behind, unreferenced.
void queueEditedTexts(SurveySession& s, int n, bool commentsCollected, TextAppender& texts) {
    WorkingAnswers& w = s.answers;
    for (int q = 1; q <= n; ++q) {
        const auto i = static_cast<std::size_t>(q);
        // An unchanged question keeps its loaded references, which still point at valid stored
        // text.
        if (!w.answerModified[i]) continue;
        const std::string& text = w.verbatimTexts[i];
        const auto length = static_cast<int32_t>(text.size());
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
            // Stored even when emptied: the reference then names a lone mark instead of the old
            // text.
            texts.add(withMark(text), [&w, i](int32_t p) { w.textRefs[i] = p; });
            break;
        case multipleChoice:
            texts.add(withMark(w.choiceLists[i]), [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
            texts.add(withMark(text), [&w, i](int32_t p) { w.textRefs[i] = p; });
            break;
        case ranking:
        case multiField:
        case openEnded:
            // The length is set now, the position only by the setter; the record is written after
            // the flush, so it receives both together.
            w.textRefs[i] = length;
            if (length > 0) {
                texts.add(text, [&w, i](int32_t p) { w.chosenAnswers[i] = p; });
            } else {
                w.chosenAnswers[i] = 0;
            }
            break;
        case dualScale:
            if (text.size() >= 3) {
                texts.add(dualPairForm(text), [&w, i](int32_t p) { w.textRefs[i] = p; });
            } else {
                w.textRefs[i] = 0;   // both Other texts emptied
            }
            break;
        default:
            break;
        }
    }
    ResponseRecord& rec = w.responseRecord;
    if (commentsCollected && w.commentModified) {
        std::string comment = w.respondentComment.substr(0, LongTextLimit);
        rec.commentLength = static_cast<int16_t>(comment.size());
        // An emptied comment ends with length 0 and position 0. An unmodified one skips this block
        // and keeps the reference it was loaded with.
        rec.commentPosition = 0;
        if (!comment.empty()) texts.add(std::move(comment), [&rec](int32_t p) { rec.commentPosition = p; });
    }
}

// Writes the edited respondent back under the lock on record 1: its changed texts are appended,
// then its record is written, once the header read under the lock still counts it.
EditOutcome writeEditedRespondent(SurveySession& s, RetryScope& retry, int32_t record, int n, bool commentsCollected) {
    SurveyFiles& f = s.files;
    if (!lockRecordOneForStoring(s, retry)) return EditOutcome::GaveUp;
    auto end = [&](EditOutcome outcome) {
        // After a give-up the lock goes without further tries.
        if (outcome == EditOutcome::GaveUp || !retry.run([&] { f.sdb.unlockRecord(1); })) releaseRecordOneLock(s);
        return outcome;
    };
    std::string header;
    if (!retry.run([&] { header = f.sdb.get(1); })) return end(EditOutcome::GaveUp);
    const int32_t count = bytes::get<int32_t>(header, headerOffset::RespondentCount);
    // The count may have shrunk since the caller's check, which used the session's copy. Writing
    // now would put a record beyond the counted ones.
    if (record > count) {
        s.surveyHeader.respondentCount = count;
        s.lastProblem = "Respondent " + std::to_string(record) + " is no longer counted: the survey was reset meanwhile.";
        return end(EditOutcome::NotStored);
    }
    if (f.tdbOpen()) {
        TextAppender texts;
        queueEditedTexts(s, n, commentsCollected, texts);
        // On failure the record on disk has not been touched and still names its old texts.
        if (!texts.flush(retry, f.tdb)) return end(EditOutcome::GaveUp);
    }
    storeRespondentAnswers(s);
    if (!retry.run([&] { writeRespondentRecord(s, f.rdb, record); })) return end(EditOutcome::GaveUp);
    return end(EditOutcome::Saved);
}

// Without a text store the changed texts cannot be kept: their references are cleared, and the
// user is told when a text was lost that way.
void dropEditedTexts(SurveySession& s, int n, bool commentsCollected, const std::string& title) {
    WorkingAnswers& w = s.answers;
    bool dropped = false;
    for (int q = 1; q <= n; ++q) {
        const auto i = static_cast<std::size_t>(q);
        // Only changed questions lose their references. The others point at texts stored earlier,
        // which remain valid while the store is closed.
        if (!w.answerModified[i]) continue;
        switch (s.tables.questionTypes[i]) {
        case singleChoice:
        case dualScale:
            dropped |= !w.verbatimTexts[i].empty();
            w.textRefs[i] = 0;
            break;
        case multipleChoice:
        case ranking:
        case multiField:
        case openEnded:
            // One test serves all four types; a non-empty choice list counts as a lost text
            // because the choices are stored as one.
            dropped |= !w.verbatimTexts[i].empty() || !w.choiceLists[i].empty();
            w.chosenAnswers[i] = 0;
            w.textRefs[i] = 0;
            break;
        default:
            break;
        }
    }
    if (commentsCollected && w.commentModified) {
        dropped |= !w.respondentComment.empty();
        w.responseRecord.commentPosition = 0;
        w.responseRecord.commentLength = 0;
    }
    if (dropped)
        s.host.msgBox("The survey's text store is not open:\r\nthe changed texts of this respondent were not kept.",
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, title);
}

}  // namespace

EditOutcome saveEditedRespondent(SurveySession& s) {
    WorkingAnswers& w = s.answers;
    const std::string title = "Respondent Record Information";
    const std::string question = "Response record " + std::to_string(w.loadedRespondent) +
                                 " has been modified.\r\nDo you want to update the survey file?";
    // The second button, No, is the default, so pressing Enter does not write to the survey.
    if (s.host.msgBox(question, forms::MsgButtons::YesNo, forms::MsgIcon::None, title, forms::MsgDefault::Second) !=
        forms::MsgResult::Yes) {
        // The flags go although nothing was written, so the refused changes no longer count as
        // pending. The working answers themselves are not restored here.
        clearModifiedFlags(w);
        return EditOutcome::Declined;
    }
    const int32_t record = w.reviewRespondent;
    // An early check against the session's count, before any lock is taken; writeEditedRespondent
    // checks again against the count on disk.
    if (record < 1 || record > s.surveyHeader.respondentCount) {
        s.lastProblem = "Respondent " + std::to_string(record) + " is not a stored respondent.";
        return EditOutcome::NotStored;
    }
    const int n = std::min(w.questionCount(), s.tables.questionCount());
    const bool commentsCollected = s.surveyHeader.surveyOptions.commentsEnabled == 1;
    RetryScope retry(s.host, 50, s.program, &s.reshowDialog);
    SurveyFiles& f = s.files;

    // Must come before the write: with the store closed no texts are queued, and the cleared
    // references are what gets copied into the record.
    if (!f.tdbOpen()) dropEditedTexts(s, n, commentsCollected, title);
    const EditOutcome outcome = writeEditedRespondent(s, retry, record, n, commentsCollected);
    if (outcome == EditOutcome::Saved) clearModifiedFlags(w);
    return outcome;
}

}  // namespace core
