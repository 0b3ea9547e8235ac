/*
 * Keeps a list of questions picked by the user and turns it into either a reordered survey or a
 * new one. The menu handlers open the list with cloneMode 0 or -1, the list buttons edit
 * keywordSelections, and the Yes button branches on cloneMode. List entries are plain text, and a
 * reorder parses the leading number of each one back into questionMap. It then copies the records
 * into a work file in that order, builds the remapped responses and commits only when both
 * succeeded. A reorder and a cancel both end by closing the survey and opening it again.
 */
#include "quillmark/store/question_selection.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "core/survey_change.h"
#include "platform/files/files.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/record_layer.h"
#include "quillmark/store/response_remap.h"
#include "quillmark/store/survey_creation.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

constexpr const char* EmptyCaption = "Selected Questions For The Survey !";

// Removes a work file; a failing delete is tried again a few times, so that a passing error does
// not leave the file behind.
void removeQuietly(const std::string& path) {
    // Set only once the delete got through, so an error leads to another attempt, up to three; an
    // empty path or a missing file counts as done at once.
    bool removed = false;
    for (int attempt = 0; attempt < 3 && !removed; ++attempt)
        basic::tidyUp([&] {
            if (!path.empty() && files::exists(path)) files::kill(path);
            removed = true;
        });
}

// Gives "error 70 (Permission denied)", or just "error 70" when the error carries no description.
std::string describe(const basic::BasicError& e) {
    return "error " + std::to_string(e.number()) + (e.description().empty() ? "" : " (" + e.description() + ")");
}

// The leading number of a list entry; 0 when there is none.
int32_t entryNumber(const std::string& entry) {
    double v = 0;
    try {
        v = basic::val(entry);
    } catch (const basic::BasicError&) {
        return 0;
    }
    // Written as !(v >= 1) so that a NaN is refused too; the upper bound keeps the cast to int32_t
    // defined.
    if (!(v >= 1) || v > 2147483647.0) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

void setSelectionCaption(Designer& d) {
    d.selectionCaption = d.keywordSelections.empty()
                             ? std::string(EmptyCaption)
                             : "Number of Questions Selected  " + std::to_string(d.keywordSelections.size());
}

// In a clone, adding goes off when the list reaches cloneListLimit and comes back when a removal
// takes it below. A reorder leaves the flag as openList set it, so every change to the list may
// call this in either mode.
void applyCloneCap(Designer& d) {
    if (d.cloneMode == -1) d.selectionAddEnabled = d.keywordSelections.size() < Designer::cloneListLimit;
}

void refreshList(Designer& d) { d.view().showSelectionList(); }

void setMainWindowVisible(Designer& d, bool visible) {
    d.view().setMainWindowVisible(visible);
}

void takeScrollValue(Designer& d) {
    d.currentQuestion = d.view().questionScrollValue();
}

// The list is reset and shown empty before the question is asked, so an answer of No simply leaves
// an empty list with adding enabled.
void openList(Designer& d, int16_t cloneMode) {
    d.keywordSelections.clear();
    d.selectionIndex = -1;
    d.cloneMode = cloneMode;
    d.selectionCaption = EmptyCaption;
    d.selectionAddEnabled = true;
    d.selectionConfirmCaption = cloneMode == -1 ? "Create" : "ReOrder";
    d.selectionShown = true;
    refreshList(d);
    // The editor's buttons stay off while the list is open; commonEnd turns them on again.
    d.view().enableEditorButtons(false, false, false);
    const auto all = d.host.msgBox("Would you like all questions\r\nselected as a starting point?\r\n\r\n",
                                   forms::MsgButtons::YesNo, forms::MsgIcon::Question,
                                   "Select all Questions in this file?");
    if (all != forms::MsgResult::Yes) return;
    // Question numbers start at 1 while keywordList starts at 0: keywordList[0] "AGE" becomes the
    // entry "1 - AGE".
    for (std::size_t i = 1; i <= d.keywordList.size(); ++i)
        d.keywordSelections.push_back(selectionEntry(static_cast<int32_t>(i), d.keywordList[i - 1]));
    d.selectionIndex = static_cast<int32_t>(d.keywordSelections.size()) - 1;
    applyCloneCap(d);
    setSelectionCaption(d);
    refreshList(d);
}

void hideList(Designer& d) {
    d.selectionShown = false;
    refreshList(d);
}

// The common end of Confirm (and of Cancel): the editor's buttons as the survey allows them, and
// the question on the scroll bar shown again.
void commonEnd(Designer& d) {
    hideList(d);
    // The flag is -1 while the keyword list is incomplete. The first two buttons need a complete
    // list, the third only an open survey with at least one question.
    const bool complete = d.keywordListIncomplete != -1;
    const bool any = d.sdbOpen && d.surveyHeader.questionCount > 0;
    d.view().enableEditorButtons(complete, any && complete, any);
    // Copying a reorder moves currentQuestion through the questions it reads, so the scroll bar's
    // value is taken back before the question is shown.
    takeScrollValue(d);
    d.applyNow = 0;
    if (d.sdbOpen && d.surveyHeader.questionCount > 0) d.view().showCurrentQuestion();
    setMainWindowVisible(d, true);
}

// A reorder past its commit point is done, only its last step waits for the next open: it is told
// as a warning, not as a failure.
void reportReorderFailure(Designer& d, bool pending) {
    d.host.setPointer(forms::Pointer::Default);
    if (pending)
        d.host.msgBox("The questions were reordered, but not completely:\r\n" + d.lastWarning, forms::MsgButtons::OK,
                      forms::MsgIcon::Exclamation, "Question ReOrder Warning");
    else
        d.host.msgBox("The questions were not reordered:\r\n" + d.lastWarning + "\r\nThe survey is unchanged.",
                      forms::MsgButtons::OK, forms::MsgIcon::Critical, "Question ReOrder Error");
}

// Runs the whole reorder: warning, rebuild, commit, report, reopen. Whatever the rebuild or the
// commit answers, the path from the hourglass on ends with the survey opened again and the list
// hidden.
void confirmReorder(Designer& d) {
    const auto n = static_cast<int32_t>(d.keywordSelections.size());
    const int32_t total = d.surveyHeader.questionCount;
    // With 8 entries for 10 questions the user is told that 2 will be lost, and the second button,
    // No, is the default. On No the list stays open as it was.
    if (n < total) {
        const auto answer = d.host.msgBox(
            "READ THIS WARNING VERY CAREFULLY!\r\nYou have selected only " + std::to_string(n) + " of the " +
                std::to_string(total) +
                " questions\r\nin this file to be reordered. Only questions that\r\nappear in the 'Number of "
                "Questions Selected'\r\nlistbox will appear in this file after the Reorder.\r\nThere will be " +
                std::to_string(total - n) +
                " questions lost after this reorder!\r\nAre you sure you want to perform this reorder?",
            forms::MsgButtons::YesNo, forms::MsgIcon::Exclamation, "Question ReOrder Warning",
            forms::MsgDefault::Second);
        if (answer != forms::MsgResult::Yes) return;
    }
    d.host.setPointer(forms::Pointer::Hourglass);
    hideList(d);
    // Must be set before reorderSurvey, which puts oldQuestionCount back into the header in memory
    // after the work file is finished.
    d.oldQuestionCount = d.rdbQuestionCount = static_cast<int16_t>(total);

    bool done = reorderSurvey(d);
    bool pending = false;
    if (done) {
        done = commitRestructure(d, d.questionMap, total);
        // A failed commit can still have passed its commit point; this test decides whether the
        // user reads "not completely" or "unchanged".
        pending = !done && core::surveyChangePending(d.sdbPath);
    }
    // Reset to its unused slot 0 only now, because the commit is still handed the map above.
    d.questionMap.assign(1, 0);
    if (!done) reportReorderFailure(d, pending);
    // The reorder ends the exclusive hold either way: the survey is opened again shared.
    const std::string path = d.sdbPath;
    // The commit may already have closed the survey through its callback, hence the test.
    if (d.sdbOpen) menuCloseSurvey_Click(d);
    d.host.setPointer(forms::Pointer::Default);
    d.sdbPath = path;
    openSurveyForEditing(d);
    if (done)
        d.host.msgBox(d.sdbPath + " Successfully ReOrdered!", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Quillmark");
    commonEnd(d);
}

// Asks for a file name and then for the options, creates the survey from the list and opens it in
// place of the current one.
void confirmClone(Designer& d) {
    const std::string count = std::to_string(d.keywordSelections.size());
    d.formCreateSurvey.unload();
    d.createFocusSet = false;
    setMainWindowVisible(d, false);
    // Only -1 after the dialog counts as acceptance, so a value left over from an earlier use must
    // not survive.
    d.optionsAccepted = 0;
    d.formCreateSurvey->textBoxFilename.setText("");
    d.formCreateSurvey->labelQuestionCount.setCaption(count + " Questions Selected");
    d.formCreateSurvey->labelQuestionCount.setVisible(true);
    d.formCreateSurvey->textBoxFilename.setSelStart(0);
    d.formCreateSurvey->showModal();
    d.formCreateSurvey.unload();
    // A cancelled file name skips commonEnd: the list stays open and can still be changed or
    // confirmed again.
    if (d.optionsAccepted != -1) {
        setMainWindowVisible(d, true);
        return;
    }
    setMainWindowVisible(d, false);
    d.formOptions->setCaption(count + " Questions in Survey");
    const bool accepted = d.view().showOptionsDialog(d.surveyOptions);
    // The flag now carries the result of the options dialog and is tested again after the
    // creation; the current survey is closed only if it is still -1 then.
    d.optionsAccepted = accepted ? -1 : 0;
    if (accepted) {
        createSurveyFromSelection(d);
        if (d.optionsAccepted == -1) {
            // Copied before the close, then used both to open the new survey and to name it in the
            // message.
            const std::string newPath = d.workPath;
            menuCloseSurvey_Click(d);
            d.host.setPointer(forms::Pointer::Default);
            d.sdbPath = newPath;
            openSurveyForEditing(d);
            d.host.msgBox("The Quillmark will\r\nnow open the new survey : \r\n\r\n" + newPath,
                          forms::MsgButtons::OK, forms::MsgIcon::Information, "Create Survey Information");
        }
    }
    // Also reached when the options were cancelled or the creation did not succeed; the list is
    // closed in these cases too.
    commonEnd(d);
}

}  // namespace

// The number has to come first, since entryNumber reads it back from the text when the reorder is
// mapped. The padding of a fixed-width keyword is cut off.
std::string selectionEntry(int32_t question, const std::string& keyword) {
    return std::to_string(question) + " - " + basic::rtrim(keyword);
}

void menuReOrderQuestions_Click(Designer& d) {
    if (d.surveyHeader.questionCount <= 0) {
        d.host.msgBox("No questions to reorder in this file!", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "ReOrder Questions in File");
        return;
    }
    // Taken only after the check for questions, so an empty survey is never held. The hold lasts
    // while the user edits the list and ends when confirming or cancelling reopens the survey.
    if (!holdSurveyExclusively(d, "Can not Reorder at this time!", "Question ReOrder Error")) return;
    openList(d, 0);
}

void menuCloneToSurvey_Click(Designer& d) {
    if (d.surveyHeader.questionCount <= 0) {
        d.host.msgBox("No questions in this file", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Create Survey Error");
        return;
    }
    // Unlike the reorder, opening the list for a clone takes no exclusive hold.
    openList(d, -1);
}

// The keyword of the question on view: its keyword-list entry, since the question buffers may
// hold another question (the last one read, for example while the keywords were listed).
static std::string keywordOnView(Designer& d) {
    const int32_t q = d.currentQuestion;
    // currentQuestion counts from 1, so question 3 is keywordList[2]; a number outside the list
    // falls back to the record in the buffers.
    if (q >= 1 && static_cast<std::size_t>(q) <= d.keywordList.size()) return d.keywordList[static_cast<std::size_t>(q - 1)];
    return d.questionRecord().keyword;
}

// Appends the question on view and selects the new entry. There is no test for duplicates, so a
// question may be listed more than once.
void buttonAddToList_Click(Designer& d) {
    if (!d.selectionAddEnabled) return;
    d.keywordSelections.push_back(selectionEntry(d.currentQuestion, keywordOnView(d)));
    d.selectionIndex = static_cast<int32_t>(d.keywordSelections.size()) - 1;
    applyCloneCap(d);
    setSelectionCaption(d);
    refreshList(d);
}

// Inserts before the selected entry and does nothing without a selection. The index is not moved
// and so now selects the new entry: with index 2, the new entry takes place 2 and the old one
// moves to 3, and a further insert goes in front of the one just made.
void buttonInsertList_Click(Designer& d) {
    if (!d.selectionAddEnabled) return;
    if (d.selectionIndex < 0 || d.selectionIndex >= static_cast<int32_t>(d.keywordSelections.size())) return;
    d.keywordSelections.insert(d.keywordSelections.begin() + d.selectionIndex,
                               selectionEntry(d.currentQuestion, keywordOnView(d)));
    applyCloneCap(d);
    setSelectionCaption(d);
    refreshList(d);
}

void buttonRemoveList_Click(Designer& d) {
    if (d.selectionIndex < 0 || d.selectionIndex >= static_cast<int32_t>(d.keywordSelections.size())) {
        d.host.msgBox("Select a Question to Delete", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Delete Question Error");
        return;
    }
    d.keywordSelections.erase(d.keywordSelections.begin() + d.selectionIndex);
    // Like a list box, no entry stays selected after a removal.
    d.selectionIndex = -1;
    // A removal can bring a clone list below its limit, which enables adding again.
    applyCloneCap(d);
    setSelectionCaption(d);
    refreshList(d);
}

void buttonDoListboxYes_Click(Designer& d) {
    // An empty list is ignored and stays open, so neither confirmation starts with zero questions.
    if (d.keywordSelections.empty()) return;
    if (d.cloneMode == -1)
        confirmClone(d);
    else
        confirmReorder(d);
}

// Closing and reopening gives up the exclusive hold of a reorder; a cancelled clone takes the same
// way. The path is kept across the close and set again for the opening.
void buttonDoListboxCancel_Click(Designer& d) {
    hideList(d);
    const std::string path = d.sdbPath;
    menuCloseSurvey_Click(d);
    d.sdbPath = path;
    openSurveyForEditing(d);
    commonEnd(d);
}

// Slot 0 is the question's own target, slots 1 to answerCount those of the answers. With
// questionMap {0, 3, 1, 2}, a target of 1 is found at position 2 and becomes 2, or 12 when
// numberedAfter is 10.
int remapSkipTargets(Designer& d, int position, int32_t numberedAfter) {
    int cleared = 0;
    const int count = d.questionRecord().answerCount;
    // Entry 0 of the map is unused, so the number of mapped questions is one less than its size.
    const auto n = static_cast<int>(d.questionMap.size()) - 1;
    const int own = position >= 1 && position <= n ? d.questionMap[static_cast<std::size_t>(position)] : 0;
    for (int j = 0; j <= count && j < core::AnswerTableSize; ++j) {
        int16_t& target = d.skipTargets()[static_cast<std::size_t>(j)];
        // Zero and negative targets name no question and pass through unchanged.
        if (target <= 0) continue;
        int found = 0;
        // If question 4 is listed at positions 2 and 5, its own mark becomes 5 in the second copy;
        // the search below would stop at 2 and turn the mark into a jump to the first copy.
        if (j == 0 && target == own) found = position;   // a question listed twice stays required in both places
        for (int k = 1; k <= n && found == 0; ++k)
            if (d.questionMap[static_cast<std::size_t>(k)] == target) {
                found = k;
                break;
            }
        // A target whose question is not listed becomes 0 without the offset and is not counted as
        // cleared. Only a number that is too large counts, such as 990 + 12 = 1002.
        const int32_t renumbered = found == 0 ? 0 : numberedAfter + found;
        if (renumbered > 999) {
            target = 0;
            ++cleared;
            continue;
        }
        target = static_cast<int16_t>(renumbered);
    }
    return cleared;
}

void warnOfClearedTargets(forms::Host& host, int cleared, const std::string& title) {
    host.setPointer(forms::Pointer::Default);
    host.msgBox(std::to_string(cleared) +
                    " skip targets pointed past question 999 and were cleared;\r\nthose answers now go on to the "
                    "next question.",
                forms::MsgButtons::OK, forms::MsgIcon::Exclamation, title);
}

namespace {

// The steps of a reorder answer nothing when they went well, else why they failed.
using StepFailure = std::optional<std::string>;

// The map first, so that every target can be renumbered while its question is copied: new
// question i is old question questionMap(i), from the list's entries.
StepFailure mapListToQuestions(Designer& d, int32_t storedCount) {
    const auto n = static_cast<int32_t>(d.keywordSelections.size());
    // The map's entries and newQuestionCount are int16_t, whose largest value is 32767.
    if (n > 32767) return "A survey holds at most 32767 questions.";
    d.questionMap.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
        const std::string& entry = d.keywordSelections[static_cast<std::size_t>(i - 1)];
        const int32_t q = entryNumber(entry);
        // An entry without a readable number arrives here as 0 and is refused as well.
        if (q < 1 || q > storedCount) return "The list entry \"" + entry + "\" names no question of this survey.";
        d.questionMap[static_cast<std::size_t>(i)] = static_cast<int16_t>(q);
    }
    d.newQuestionCount = static_cast<int16_t>(n);
    return std::nullopt;
}

// Copies the questions into the work file in their new order, their skip targets renumbered
// when skip patterns are on; `cleared` counts the targets that had to be cleared.
StepFailure copyInNewOrder(Designer& d, bool renumber, int& cleared) {
    for (int32_t i = 1; i <= d.newQuestionCount; ++i) {
        const int32_t q = d.questionMap[static_cast<std::size_t>(i)];
        d.selectionIndex = i - 1;
        d.currentQuestion = q;
        // A question that could not be read is never written in place of the stored one.
        if (getSurveyRecord(d, q) != core::ReadStatus::Read) return "Question " + std::to_string(q) + " could not be read.";
        if (renumber) {
            // The position i is passed, not the old number q, since the same question may be
            // copied to several places.
            cleared += remapSkipTargets(d, i);
            // Remapping changes only the target buffers; packing writes them into the record's
            // text block, which encode then takes. Without skip patterns the block is copied as it
            // was read.
            const PackResult packed = packQuestionText(d);
            if (packed.status != PackResult::Packed) return "Question " + std::to_string(q) + ": " + packed.message;
        }
        const std::string bytes = d.questionRecord().encode();
        try {
            // Record 1 is the header, so question i goes into record i + 1.
            d.workFile.put(i + 1, bytes);
        } catch (const basic::BasicError& e) {
            return "The work file could not be written (" + describe(e) + ").";
        }
    }
    return std::nullopt;
}

// Writes the header after all questions, then syncs and closes. The close is inside the try, so an
// error there also stops the reorder before anything is committed.
StepFailure finishWorkFile(Designer& d, const core::SurveyHeader& header) {
    try {
        d.workFile.put(1, header.encode());
        d.workFile.sync();
        d.workFile.close();
    } catch (const basic::BasicError& e) {
        return "The work file could not be written (" + describe(e) + ").";
    }
    return std::nullopt;
}

}  // namespace

// Prepares both work files and leaves the replacement to commitRestructure. The order is fixed:
// read the header, map the list, begin the change, and only then name and write work files.
bool reorderSurvey(Designer& d) {
    d.host.setPointer(forms::Pointer::Hourglass);
    d.host.doEvents();
    d.workPath.clear();
    d.rmpPath.clear();
    // Until the change has begun its work files are none of this reorder's: a refusal removes
    // nothing (a file under a work file's name may be another survey's).
    auto fail = [&](const std::string& why) {
        // The file is closed before it is deleted. An empty reason keeps the lastWarning that the
        // failing step has already set.
        d.workFile.close();
        removeQuietly(d.workPath);
        discardRemappedResponses(d);
        d.questionMap.assign(1, 0);
        if (!why.empty()) d.lastWarning = why;
        return false;
    };
    // The new order first: the change is asked about its question pictures before anything is
    // written.
    if (getSurveyRecord(d, 0) != core::ReadStatus::Read) return fail("The survey header could not be read.");
    core::SurveyHeader header = d.surveyHeader;
    if (const StepFailure failed = mapListToQuestions(d, header.questionCount)) return fail(*failed);
    // An empty answer means the change may go ahead; any other text is the reason for the refusal.
    if (const std::string busy = core::beginSurveyChange(d.sdbPath, d.questionMap, header.questionCount); !busy.empty())
        return fail(busy);
    d.workPath = core::siblingPath(d.sdbPath, ".tmp");
    if (!prepareResponseRemap(d)) return fail(d.lastWarning.empty() ? "The survey header could not be read." : "");
    try {
        d.workFile.close();
        d.workFile.open(d.workPath, core::SurveyRecordLength, files::Share::Exclusive);
    } catch (const basic::BasicError& e) {
        return fail("The work file " + d.workPath + " could not be opened (" + describe(e) + ").");
    }
    int cleared = 0;
    // This option is on at 1, unlike the -1 flags used elsewhere here.
    const bool renumber = header.surveyOptions.skipPatternsEnabled == 1;
    if (const StepFailure failed = copyInNewOrder(d, renumber, cleared)) return fail(*failed);
    header.questionCount = d.newQuestionCount;
    if (const StepFailure failed = finishWorkFile(d, header)) return fail(*failed);
    d.surveyHeader = header;
    // Only the work file carries the new count. In memory the old one is put back, since the open
    // survey file still holds the old questions.
    d.surveyHeader.questionCount = static_cast<int16_t>(d.oldQuestionCount);

    if (buildRemappedResponses(d) == RemapStatus::Failed) return fail("");
    d.host.setPointer(forms::Pointer::Default);
    // Told only after every step has succeeded, so a failed reorder does not report targets
    // cleared in a discarded file.
    if (cleared > 0) warnOfClearedTargets(d.host, cleared, "Question ReOrder Warning");
    return true;
}

bool commitRestructure(Designer& d, const std::vector<int16_t>& order, int32_t oldCount) {
    // The survey is closed through the callback, at the moment the commit chooses, and not
    // beforehand.
    const core::ChangeResult result =
        core::commitSurveyChange(d.sdbPath, order, oldCount, [&] { menuCloseSurvey_Click(d); });
    if (result.outcome == core::ChangeOutcome::Committed) return true;
    d.lastWarning = result.problem;
    if (result.outcome == core::ChangeOutcome::NotCommitted) return false;
    // Committed but not yet applied: a passing error may be gone by now.
    if (d.sdbOpen) menuCloseSurvey_Click(d);
    // One immediate attempt to finish the change; if it succeeds the caller sees an ordinary
    // success, otherwise the change stays pending and lastWarning keeps the commit's problem.
    return core::settleInterruptedChange(d.sdbPath).outcome == core::SettleOutcome::Finished;
}

}  // namespace quillmark
