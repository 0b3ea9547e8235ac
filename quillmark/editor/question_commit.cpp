#include "quillmark/editor/question_commit.h"

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/response_remap.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

void removeQuietly(const std::string& path) {
    try {
        if (files::exists(path)) files::kill(path);
    } catch (const basic::BasicError&) {
        // Left for the next rebuild, which deletes a left-over work file first.
    }
}

std::string describe(const basic::BasicError& e) {
    return "error " + std::to_string(e.number()) + (e.description().empty() ? "" : " (" + e.description() + ")");
}

// Writes the survey definition in its new order into `workPath`: the header with the new count,
// then the questions; the new question (order entry 0) is `edited`. With skip patterns switched on
// the targets follow the moved questions.
void writeRebuiltSurvey(Designer& d, const std::string& workPath, const std::vector<int16_t>& order,
                        const core::QuestionRecord& edited, int32_t oldCount) {
    const int32_t newCount = static_cast<int32_t>(order.size()) - 1;
    std::vector<int32_t> newNumberOf(static_cast<std::size_t>(oldCount) + 1, 0);
    for (int32_t i = 1; i <= newCount; ++i)
        if (order[static_cast<std::size_t>(i)] > 0) newNumberOf[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    const bool renumber = d.surveyHeader.surveyOptions.skipPatternsEnabled == 1;

    if (files::exists(workPath)) files::kill(workPath);
    files::RecordFile work;
    work.open(workPath, core::SurveyRecordLength, files::Share::Exclusive);
    core::SurveyHeader header = d.surveyHeader;
    header.questionCount = static_cast<int16_t>(newCount);
    work.put(1, header.encode());
    for (int32_t i = 1; i <= newCount; ++i) {
        const int old = order[static_cast<std::size_t>(i)];
        std::string bytes;
        if (old == 0) {
            bytes = edited.encode();
        } else {
            bytes = d.files.sdb.get(old + 1);
            if (renumber) {
                const core::QuestionRecord stored = core::QuestionRecord::decode(bytes);
                if (unpackQuestion(d, stored) &&
                    renumberSkipTargets(d.skipTargets(), stored.answerCount, newNumberOf) &&
                    packQuestionText(d).status == PackResult::Packed)
                    bytes = d.questionRecord().encode();
            }
        }
        work.put(i + 1, bytes);
    }
    work.sync();
    work.close();
}

}  // namespace

std::string movePictures(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount) {
    std::vector<int32_t> newNumberOf(static_cast<std::size_t>(oldCount) + 1, 0);
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i] > 0 && order[i] <= oldCount) newNumberOf[static_cast<std::size_t>(order[i])] = static_cast<int32_t>(i);
    std::string problems;
    auto note = [&](const std::string& what, const basic::BasicError& e) {
        problems += (problems.empty() ? "" : "\r\n") + what + " (" + describe(e) + ")";
    };
    // First every moving picture steps aside, so that no rename lands on a picture still to move.
    std::vector<int32_t> moving;
    for (int32_t old = 1; old <= oldCount; ++old) {
        const int32_t now = newNumberOf[static_cast<std::size_t>(old)];
        if (now == old) continue;
        const std::string picture = core::questionPicturePath(sdbPath, old);
        try {
            if (!files::exists(picture)) continue;
            if (now == 0) {
                files::kill(picture);     // the picture of a deleted question
                continue;
            }
            files::renameFile(picture, picture + ".move");
            moving.push_back(old);
        } catch (const basic::BasicError& e) {
            note("The picture " + picture + " could not be moved", e);
        }
    }
    for (int32_t old : moving) {
        const std::string from = core::questionPicturePath(sdbPath, old) + ".move";
        const std::string to = core::questionPicturePath(sdbPath, newNumberOf[static_cast<std::size_t>(old)]);
        try {
            files::renameFile(from, to);
        } catch (const basic::BasicError& e) {
            note("The picture " + from + " could not be renamed to " + to, e);
        }
    }
    return problems;
}

bool reopenSurveyFile(Designer& d, files::Share share) {
    d.files.sdb.close();
    if (share == files::Share::Exclusive) {
        try {
            d.files.sdb.open(d.sdbPath, core::SurveyRecordLength, share);
            return true;
        } catch (const basic::BasicError&) {
            d.files.sdb.close();
            return false;
        }
    }
    core::RetryScope retry(d.host, 50, core::Program::Quillmark, &d.reshowDialog);
    if (retry.run([&] { d.files.sdb.open(d.sdbPath, core::SurveyRecordLength, share); })) return true;
    d.files.sdb.close();
    return false;
}

void unlockEditedRecord(QuestionEditor& editor) {
    if (!editor.recordLocked) return;
    editor.recordLocked = false;
    try {
        editor.designer.files.sdb.unlockRecord(editor.lockedQuestion + 1);
    } catch (const basic::BasicError&) {
        // Closing the file, which every confirmed action does, releases it as well.
    }
}

std::vector<int16_t> questionOrderAfter(int16_t action, int32_t actionQuestion, int32_t questionCount) {
    std::vector<int16_t> order{0};
    const int32_t a = actionQuestion;
    for (int32_t i = 1; i <= questionCount; ++i) {
        if (action == actionInsert && i == a) order.push_back(0);
        if (action == actionDelete && i == a) continue;
        order.push_back(static_cast<int16_t>(i));
    }
    if (action == actionAdd || action == actionDuplicate || (action == actionInsert && a > questionCount))
        order.push_back(0);
    return order;
}

int32_t commitQuestionAction(QuestionEditor& editor) {
    Designer& d = editor.designer;
    forms::Host& host = d.host;
    const int16_t action = editor.pendingAction;
    const int32_t a = editor.actionQuestion;
    const core::QuestionRecord edited = d.questionRecord();
    host.setPointer(forms::Pointer::Hourglass);

    auto finish = [&](int32_t show) {
        unlockEditedRecord(editor);
        editor.exclusiveHold = false;
        menuCloseSurvey_Click(d);
        host.setPointer(forms::Pointer::Default);
        openSurveyForEditing(d);
        return show;
    };
    auto refuse = [&](const std::string& message) {
        editor.lastMessage = message;
        host.setPointer(forms::Pointer::Default);
        host.msgBox(message, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Question Not Saved");
        return finish(d.currentQuestion);
    };

    if (getSurveyRecord(d, 0) != core::ReadStatus::Read) return finish(d.currentQuestion);
    const int32_t count = d.surveyHeader.questionCount;

    if (action == actionModify || action == actionClear) {
        // Written while the record is still locked; the lock ends after the write.
        d.questionRecord() = edited;
        putSurveyRecord(d, a);
        return finish(a);
    }

    const std::vector<int16_t> order = questionOrderAfter(action, a, count);
    const int32_t newCount = static_cast<int32_t>(order.size()) - 1;
    if (newCount > 32767) return refuse("A survey holds at most 32767 questions.");

    // The responses in the new layout are written to the work file first.
    const bool remap = d.surveyHeader.respondentCount > 0;
    if (remap) {
        if (!prepareResponseRemap(d)) return refuse(d.lastWarning);
        d.rdbQuestionCount = static_cast<int16_t>(count);
        d.oldQuestionCount = static_cast<int16_t>(newCount);
        d.newQuestionCount = static_cast<int16_t>(newCount);
        d.questionMap = order;
        if (buildRemappedResponses(d) != RemapStatus::Done) return refuse(d.lastWarning);
    }

    if (action == actionAdd || action == actionDuplicate) {
        // Appended in place: the exclusive hold keeps every other program out meanwhile.
        d.questionRecord() = edited;
        if (!putSurveyRecord(d, count + 1)) {
            if (remap) discardRemappedResponses(d);
            return refuse("The new question could not be written; the survey was not changed.");
        }
        if (remap && commitRemappedResponses(d) != RemapStatus::Done) return refuse(d.lastWarning);
        if (!updateHeaderFields(d, [&](core::SurveyHeader& h) { h.questionCount = static_cast<int16_t>(count + 1); }))
            return refuse("The survey header could not be written; the new question is not part of the survey.");
        return finish(count + 1);
    }

    // Insert and Delete: the survey is rebuilt in its new order into a work file.
    const std::string workPath = core::siblingPath(d.sdbPath, ".tmp");
    try {
        writeRebuiltSurvey(d, workPath, order, edited, count);
    } catch (const basic::BasicError& e) {
        removeQuietly(workPath);
        if (remap) discardRemappedResponses(d);
        return refuse("The survey could not be rebuilt (" + describe(e) + "); it was not changed.");
    }
    if (remap && commitRemappedResponses(d) != RemapStatus::Done) {
        removeQuietly(workPath);
        return refuse(d.lastWarning);
    }
    d.files.sdb.close();
    try {
        files::replaceFile(workPath, d.sdbPath);
    } catch (const basic::BasicError& e) {
        removeQuietly(workPath);
        return refuse("The survey file could not be replaced (" + describe(e) + ")." +
                      (remap ? std::string("\r\nThe stored responses already follow the new question order.") : ""));
    }
    // The question pictures carry question numbers: they move with their questions.
    const std::string pictureProblems = movePictures(d.sdbPath, order, count);
    if (!pictureProblems.empty()) {
        editor.lastMessage = pictureProblems;
        host.msgBox(pictureProblems, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Question Pictures");
    }
    if (action == actionDelete) return finish(a <= newCount ? a : 1);
    return finish(a);
}

}  // namespace quillmark
