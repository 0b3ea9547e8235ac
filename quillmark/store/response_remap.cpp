/*
 * Copies fixed-length response records from one file to another while moving each answer to its
 * question's new place. Control runs from preparation, which reads the header and clears the way,
 * through the build, which reads a record, rearranges it in memory and writes it at the same
 * record number, to either a commit or a discard. The steps share the paths, the three question
 * counts and the question map held in the Designer, so the caller must fill the counts and map
 * before the build. File errors caught along the way become a warning text and a failed status.
 */
#include "quillmark/store/response_remap.h"

#include "core/formats/response_file.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// File positions count from 1. A record takes 26 fixed bytes (stamp 20, comment position 4,
// comment length 2) plus 4 for the value and 4 for the text reference of each question. With 3
// questions a record is 50 bytes, so record 2 starts at 51. The LL constants keep the product in
// 64 bits for large files.
long long recordPosition(int32_t r, int questionCount) {
    return static_cast<long long>(r - 1) * (26LL + 8LL * questionCount) + 1;
}

// A work file that cannot be removed now is removed by the next remap's preparation.
void removeWorkFile(const std::string& path) {
    basic::tidyUp([&] { if (!path.empty() && files::exists(path)) files::kill(path); });
}

std::string describe(const basic::BasicError& e) {
    return "error " + std::to_string(e.number()) + (e.description().empty() ? "" : " (" + e.description() + ")");
}

}  // namespace

RemapRecord readResponseForRemap(files::ByteFile& file, int32_t r, int questionCount) {
    RemapRecord rec;
    const long long p = recordPosition(r, questionCount);
    rec.stamp = file.read(p + core::responseOffset::Stamp, core::StampWidth);
    rec.commentPosition = file.readInt32(p + core::responseOffset::CommentPosition);
    rec.commentLength = file.readInt16(p + core::responseOffset::CommentLength);
    // Slot 0 is unused so that question numbers index the vectors directly.
    rec.answerValues.assign(static_cast<std::size_t>(questionCount) + 1, 0);
    rec.answerTextRefs.assign(static_cast<std::size_t>(questionCount) + 1, 0);
    // One read of the record, then the fields out of it.
    const std::string bytes = file.read(p + core::responseOffset::AnswerValues, static_cast<std::size_t>(8 * questionCount));
    // Assembles a little-endian value from its highest byte down: 2C 01 00 00 gives 1, then 1 *
    // 256 + 44 = 300. The cast to unsigned char keeps a byte of 80 hex or more from being
    // sign-extended over the bytes already gathered.
    auto int32At = [&](std::size_t at) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
        return static_cast<int32_t>(v);
    };
    // All values come first, then all text references. With 3 questions, question 2 has its value
    // at offset 4 and its reference at 12 + 4 = 16.
    for (int i = 1; i <= questionCount; ++i) {
        rec.answerValues[static_cast<std::size_t>(i)] = int32At(4 * static_cast<std::size_t>(i - 1));
        rec.answerTextRefs[static_cast<std::size_t>(i)] =
            int32At(4 * static_cast<std::size_t>(questionCount) + 4 * static_cast<std::size_t>(i - 1));
    }
    return rec;
}

void writeRemappedResponse(files::ByteFile& file, int32_t r, const RemapRecord& rec) {
    // The question count comes from answerValues alone, so answerTextRefs must be at least as
    // long. It also sets the record length, so every record of one file needs the same count.
    const int n = static_cast<int>(rec.answerValues.size()) - 1;
    std::string bytes = rec.stamp;
    // The stamp is padded or cut to exactly 20 bytes; any other width would shift every field
    // after it.
    bytes.resize(20, ' ');
    auto put32 = [&](int32_t value) {
        const auto v = static_cast<uint32_t>(value);
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(rec.commentPosition);
    // Going through unsigned makes the shift yield the plain high byte for negative lengths too:
    // -2 is written as FE FF.
    const auto len = static_cast<uint16_t>(rec.commentLength);
    bytes += static_cast<char>(len & 0xFF);
    bytes += static_cast<char>(len >> 8);
    for (int i = 1; i <= n; ++i) put32(rec.answerValues[static_cast<std::size_t>(i)]);
    for (int i = 1; i <= n; ++i) put32(rec.answerTextRefs[static_cast<std::size_t>(i)]);
    file.write(recordPosition(r, n), bytes);
}

bool prepareResponseRemap(Designer& d) {
    if (getSurveyRecord(d, 0) != core::ReadStatus::Read) return false;
    // Without respondents the paths are left unset here; buildRemappedResponses derives them
    // itself in that case.
    if (d.surveyHeader.respondentCount <= 0) return true;
    d.rdbPath = core::siblingPath(d.sdbPath, ".rdb");
    d.rmpPath = core::siblingPath(d.sdbPath, ".rmp");
    try {
        if (files::exists(d.rmpPath)) files::kill(d.rmpPath);
    } catch (const basic::BasicError& e) {
        d.lastWarning = "The work file " + d.rmpPath + " could not be deleted: " + describe(e) + ".";
        return false;
    }
    return true;
}

RemapStatus buildRemappedResponses(Designer& d) {
    // The header's count is the survey's responses: bytes beyond it (a reset whose delete of the
    // response file was given up, a store cut off) are nothing, and the new file holds exactly the
    // counted records of the new layout, so that it fits the new survey definition.
    const int32_t respondents = d.surveyHeader.respondentCount > 0 ? d.surveyHeader.respondentCount : 0;
    const int rdbCount = d.rdbQuestionCount, oldCount = d.oldQuestionCount, newCount = d.newQuestionCount;
    // The map needs newCount + 1 entries because entry 0 is unused. Without respondents no record
    // is copied, so neither the counts nor the map matter.
    if (respondents > 0 &&
        (rdbCount < 0 || newCount < 0 || oldCount < 0 || static_cast<int>(d.questionMap.size()) < newCount + 1)) {
        d.lastWarning = "The new question order is incomplete; the responses were not changed.";
        return RemapStatus::Failed;
    }
    if (respondents == 0) {
        d.rdbPath = core::siblingPath(d.sdbPath, ".rdb");
        d.rmpPath = core::siblingPath(d.sdbPath, ".rmp");
    }
    files::ByteFile rdb, rmp;
    try {
        if (!files::exists(d.rdbPath)) {
            if (respondents == 0) return RemapStatus::NotNeeded;
            throw basic::BasicError(basic::err::FileNotFound, "File not found");
        }
        rdb.open(d.rdbPath, files::Share::Exclusive);
        // With no respondents but bytes left in the file, the code goes on: the needed length is
        // 0, the loop copies nothing, and the empty work file is ready to replace the old one.
        if (respondents == 0 && rdb.length() == 0) {
            rdb.close();
            return RemapStatus::NotNeeded;
        }
        // The response file must hold every record the header counts: reading past its end
        // would turn missing answers into zeros.
        const long long needed = static_cast<long long>(respondents) * (26LL + 8LL * rdbCount);
        // Ten respondents and 3 questions need 10 * 50 = 500 bytes; a longer file is accepted. The
        // test stands before the work file is opened, so this return has none to remove.
        if (rdb.length() < needed) {
            d.lastWarning = "The response file " + d.rdbPath + " holds fewer responses than the survey counts (" +
                            std::to_string(respondents) + "); the responses were not changed.";
            return RemapStatus::Failed;
        }
        rmp.open(d.rmpPath, files::Share::Exclusive);
        if (rmp.length() != 0) {
            // Bytes of an earlier attempt would stay beyond the new records.
            rmp.close();
            files::kill(d.rmpPath);
            rmp.open(d.rmpPath, files::Share::Exclusive);
        }
        for (int32_t r = 1; r <= respondents; ++r) {
            const RemapRecord old = readResponseForRemap(rdb, r, rdbCount);
            RemapRecord moved;
            moved.stamp = old.stamp;
            moved.commentPosition = old.commentPosition;
            moved.commentLength = old.commentLength;
            moved.answerValues.assign(static_cast<std::size_t>(newCount) + 1, 0);
            moved.answerTextRefs.assign(static_cast<std::size_t>(newCount) + 1, 0);
            // With a map of {0, 3, 0, 1} and all counts 3, new question 1 takes old answer 3,
            // question 2 keeps its zeros and question 3 takes old answer 1. New questions numbered
            // above oldCount also keep zeros, and an old question the map doesn't name is dropped.
            for (int i = 1; i <= newCount && i <= oldCount; ++i) {
                const int from = d.questionMap[static_cast<std::size_t>(i)];
                // Answers exist only for the questions the records were written with.
                if (from < 1 || from > rdbCount) continue;
                moved.answerValues[static_cast<std::size_t>(i)] = old.answerValues[static_cast<std::size_t>(from)];
                moved.answerTextRefs[static_cast<std::size_t>(i)] = old.answerTextRefs[static_cast<std::size_t>(from)];
            }
            writeRemappedResponse(rmp, r, moved);
        }
        // The records are flushed before Done is reported, since the commit replaces the only
        // other copy of the answers.
        rmp.sync();
        rmp.close();
        rdb.close();
    } catch (const basic::BasicError& e) {
        // Both files are closed before the work file is deleted, as it was opened for exclusive
        // use.
        rmp.close();
        rdb.close();
        removeWorkFile(d.rmpPath);
        d.lastWarning = "The responses could not be rewritten (" + describe(e) + "); they were not changed.";
        return RemapStatus::Failed;
    }
    return RemapStatus::Done;
}

// Call only after a build that returned Done, which has closed both files and left a complete work
// file at rmpPath.
RemapStatus commitRemappedResponses(Designer& d) {
    try {
        files::replaceFile(d.rmpPath, d.rdbPath);
    } catch (const basic::BasicError& e) {
        removeWorkFile(d.rmpPath);
        d.lastWarning = "The response file could not be replaced (" + describe(e) + "); it was not changed.";
        return RemapStatus::Failed;
    }
    return RemapStatus::Done;
}

void discardRemappedResponses(Designer& d) { removeWorkFile(d.rmpPath); }

RemapStatus remapResponseFile(Designer& d) {
    RemapStatus status = buildRemappedResponses(d);
    if (status == RemapStatus::Done) status = commitRemappedResponses(d);
    // The map is emptied whatever the outcome, so it must be filled again before another call; a
    // stale order can't be applied twice.
    d.questionMap.assign(1, 0);
    return status;
}

}  // namespace quillmark
