#include "quillmark/editor/question_commit.h"

#include "core/file_error.h"
#include "core/survey_change.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/response_remap.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

std::string describe(const basic::BasicError& e) {
    return "error " + std::to_string(e.number()) + (e.description().empty() ? "" : " (" + e.description() + ")");
}

// What a structural action did, as the first words of its message when its last step is left to
// the next open.
std::string actionDone(int16_t action) {
    switch (action) {
        case actionAdd: return "The question was added";
        case actionInsert: return "The question was inserted";
        case actionDuplicate: return "The question was duplicated";
        default: return "The question was deleted";
    }
}

// Writes the survey definition in its new order into `workPath`: the header with the new count,
// then the questions; the new question (order entry 0) is `edited`. With skip patterns switched on
// the targets follow the moved questions. Answers the number of targets cleared because their new
// number passed 999.
int writeRebuiltSurvey(Designer& d, const std::string& workPath, const std::vector<int16_t>& order,
                       const core::QuestionRecord& edited, int32_t oldCount) {
    const int32_t newCount = static_cast<int32_t>(order.size()) - 1;
    std::vector<int32_t> newNumberOf(static_cast<std::size_t>(oldCount) + 1, 0);
    for (int32_t i = 1; i <= newCount; ++i)
        if (order[static_cast<std::size_t>(i)] > 0) newNumberOf[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    // Targets change only where a stored question moved or went (not for Add and Duplicate, where
    // a target past the last question keeps pointing at the question added there).
    bool moved = false;
    for (int32_t old = 1; old <= oldCount; ++old) moved = moved || newNumberOf[static_cast<std::size_t>(old)] != old;
    const bool renumber = moved && d.surveyHeader.surveyOptions.skipPatternsEnabled == 1;
    int pastLimit = 0;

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
                    renumberSkipTargets(d.skipTargets(), stored.answerCount, newNumberOf, &pastLimit) &&
                    packQuestionText(d).status == PackResult::Packed)
                    bytes = d.questionRecord().encode();
            }
        }
        work.put(i + 1, bytes);
    }
    work.sync();
    work.close();
    return pastLimit;
}

// The stored responses in the new layout of the survey, in the response work file (without
// respondents, an empty one when the response file still holds bytes). False when they could not
// be built (lastWarning says why).
bool remapResponses(Designer& d, const std::vector<int16_t>& order, int32_t storedCount) {
    if (d.surveyHeader.respondentCount > 0 && !prepareResponseRemap(d)) return false;
    const auto newCount = static_cast<int16_t>(order.size() - 1);
    d.rdbQuestionCount = static_cast<int16_t>(storedCount);
    d.oldQuestionCount = newCount;
    d.newQuestionCount = newCount;
    d.questionMap = order;
    const RemapStatus built = buildRemappedResponses(d);
    d.questionMap.assign(1, 0);
    return built != RemapStatus::Failed;
}

// The question the editor shows after a committed action: the new one after Add and Duplicate,
// the one now at the deleted place (or the first) after Delete, else the action's question.
int32_t questionShownAfter(int16_t action, int32_t actionQuestion, int32_t storedCount) {
    if (action == actionAdd || action == actionDuplicate) return storedCount + 1;
    if (action == actionDelete) return actionQuestion <= storedCount - 1 ? actionQuestion : 1;
    return actionQuestion;
}

}  // namespace

void unlockEditedRecord(QuestionEditor& editor) {
    if (!editor.recordLocked) return;
    editor.recordLocked = false;
    // Closing the file, which every confirmed action does, releases it as well.
    basic::tidyUp([&] { editor.designer.files.sdb.unlockRecord(editor.lockedQuestion + 1); });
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

    // Every structural action rebuilds the survey in its new order into the work file, beside the
    // responses in the new layout, and commits both together: the survey is the old one or the
    // new one, whatever happens on the way. A change its question pictures refuse is refused here,
    // before anything is written; like a refusal at the commit, it says the survey is unchanged.
    if (const std::string busy = core::beginSurveyChange(d.sdbPath, order, count); !busy.empty())
        return refuse(busy + "\r\nThe survey was not changed.");
    if (!remapResponses(d, order, count)) return refuse(d.lastWarning);
    const std::string workPath = core::SurveyChangeFiles(d.sdbPath).surveyWork;
    int pastLimit = 0;
    try {
        pastLimit = writeRebuiltSurvey(d, workPath, order, edited, count);
    } catch (const basic::BasicError& e) {
        core::discardSurveyChange(d.sdbPath);
        return refuse("The survey could not be rebuilt (" + describe(e) + "); it was not changed.");
    }
    if (pastLimit > 0) {
        warnOfClearedTargets(host, pastLimit, "Insert Question Warning");
        host.setPointer(forms::Pointer::Hourglass);
    }
    // The question pictures carry question numbers: they move with their questions.
    if (!commitRestructure(d, order, count)) {
        // Past its commit point the change is saved; only its last step waits for the next open.
        // The message says first what was done.
        if (core::surveyChangePending(d.sdbPath)) {
            editor.lastMessage = actionDone(action) + ", but not completely:\r\n" + d.lastWarning;
            host.setPointer(forms::Pointer::Default);
            host.msgBox(editor.lastMessage, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Question Saved");
            return finish(d.currentQuestion);
        }
        return refuse(d.lastWarning + "\r\nThe survey was not changed.");
    }
    const int32_t shown = finish(questionShownAfter(action, a, count));
    // Insert and Delete moved questions: like a reorder, they say so once the new survey is in place.
    if (action == actionInsert || action == actionDelete)
        host.msgBox(d.sdbPath + " Successfully ReOrdered!", forms::MsgButtons::OK, forms::MsgIcon::Information, "Quillmark");
    return shown;
}

}  // namespace quillmark
