/*
 * Lets the user give the rows of a question skip targets: pick a question on the left, a row in
 * the middle and a target on the right. Picking a question reads its record and spreads the stored
 * targets over the labels; picking a target changes just a label and raises skipsChanged.
 * commitShownQuestion later reads the record again under its lock, copies the labels in, packs and
 * writes it. The labels belong to the designer's currentQuestion, so pending changes have to be
 * committed before that number moves.
 */
#include "quillmark/editor/form_skip_patterns.h"

#include <algorithm>

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

constexpr int MaxSkipTarget = 999;   // the stored target field holds three digits

// True when each answer gets a row of its own. Labels 1 to 24 serve the answers and label 0 the
// unanswered case, so a choice question with 30 answers falls back to the single "If Answered"
// row.
bool rowsPerAnswer(const core::QuestionRecord& r) {
    return (r.questionType == core::singleChoice || r.questionType == core::ratingScale ||
            r.questionType == core::scrollBar) &&
           r.answerCount <= 24;
}

// Turns a label back into a stored target, where 0 means no skip. A blank caption, a number
// outside 0 to 999 and a conversion error end as 0; "12" gives 12.
int16_t labelTarget(const forms::Label& label) {
    try {
        const double v = basic::val(label.caption());
        return v >= 0 && v <= MaxSkipTarget ? static_cast<int16_t>(v) : 0;
    } catch (const basic::BasicError&) {
        return 0;
    }
}

}  // namespace

formSkipPatterns::formSkipPatterns(forms::Host& host, QuestionEditor& editor)
    : Form(host, "formSkipPatterns"), editor_(editor) {
    setCaption("Question Skip Patterns");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    labelFromQuestion.setCaption("From Question");
    labelFromAnswer.setCaption("From Answer");
    labelToQuestion.setCaption("To Question");
    buttonClearThisSkip.setCaption("&Reset Current Question");
    buttonClearAllSkips.setCaption("Reset &All Questions");
    buttonExitSkipPatterns.setCaption("&Done");
    buttonExitSkipPatterns.setCancel(true);   // the one way out: Escape presses it
    listBoxFromAnswer.setVisible(false);
    // Three columns: the questions to choose from, the chosen question's rows with their
    // targets beside them, the target questions; the commands along the bottom.
    labelFromQuestion.move(120, 120, 3300, 255);
    listBoxFromQuestion.move(120, 390, 3300, 4935);
    labelFromAnswer.move(3600, 120, 3300, 255);
    listBoxFromAnswer.move(3600, 390, 3300, 255);
    labelToQuestion.move(7680, 120, 3300, 255);
    listBoxToQuestion.move(7680, 390, 3300, 4935);
    for (int i = 0; i <= 24; ++i) {
        skipArray(i).setVisible(false);
        // Keeps each label level with its list row: row 0 starts at 390 and is 225 high, row 1
        // starts at 615, row 2 at 810, and so on in steps of 195.
        skipArray(i).move(6960, i == 0 ? 390 : 390 + 225 + 195 * (i - 1), 600, i == 0 ? 225 : 195);
    }
    buttonClearThisSkip.move(120, 5520, 2655, 375);
    buttonClearAllSkips.move(2955, 5520, 2655, 375);
    buttonExitSkipPatterns.move(9420, 5520, 1560, 375);
    setClientSize(11100, 6015);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    listBoxFromQuestion.onClick = [this] { listBoxFromQuestion_Click(); };
    listBoxToQuestion.onClick = [this] { listBoxToQuestion_Click(); };
    buttonClearThisSkip.onClick = [this] { buttonClearThisSkip_Click(); };
    buttonClearAllSkips.onClick = [this] { buttonClearAllSkips_Click(); };
    buttonExitSkipPatterns.onClick = [this] { buttonExitSkipPatterns_Click(); };
}

Designer& formSkipPatterns::d() { return editor_.designer; }

void formSkipPatterns::Form_Load() {
    const auto& keywords = d().keywordList;
    // Question n lands in list row n - 1 of both lists; the click handlers add the 1 back.
    for (std::size_t n = 1; n <= keywords.size(); ++n) {
        const std::string line = std::to_string(n) + " - " + keywords[n - 1];
        listBoxFromQuestion.addItem(line);
        listBoxToQuestion.addItem(line);
    }
    skipsChanged = false;
    if (d().surveyHeader.surveyOptions.skipPatternsEnabled == 0)
        host().msgBox("Skip Patterns must be ENABLED for the\r\nVantrel program to use them.\r\nSee the  Edit  ->  "
                      "Options  pulldown menu.",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Skip Pattern Information");
    core::placeOverMainWindow(*this, d().owner);
}

// After Done the flag is already down and this does nothing; it matters when the dialog is closed
// in another way.
void formSkipPatterns::Form_Unload(bool&) { commitShownQuestion(); }

void formSkipPatterns::storeSkipTargets() {
    // Slot 0 is the unanswered case, so a question with 5 answers stores slots 0 to 5. The labels
    // end at 24, and slots above that keep what the record held.
    const int last = std::min<int>(d().questionRecord().answerCount, 24);
    for (int i = 0; i <= last; ++i) d().skipTargets()[static_cast<std::size_t>(i)] = labelTarget(skipArray(i));
}

void formSkipPatterns::commitShownQuestion() {
    if (!skipsChanged) return;
    // Lowered before the write, so Done followed by the unload commits once. A change whose lock
    // was given up is not tried again.
    skipsChanged = false;
    Designer& s = d();
    const int32_t q = s.currentQuestion;
    // The placeholder of a record that could not be read is never written over the real one.
    if (shownReadGaveUp_ || q < 1) return;
    // Only the targets change: the record is read again under its lock, so that an edit made
    // meanwhile by another copy of the program is kept.
    if (!lockQuestionRecord(s, q)) return;
    // The read refills the question buffers, so the labels must be copied in after it and before
    // packing.
    if (getSurveyRecord(s, q) == core::ReadStatus::Read) {
        storeSkipTargets();
        const PackResult packed = packQuestionText(s);
        if (packed.status == PackResult::Packed)
            putSurveyRecord(s, q);
        else
            host().msgBox(packed.message, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Skip Patterns Not Saved");
    }
    // Reached after a failed read or a refused pack as well, so the record does not stay locked.
    unlockQuestionRecord(s, q);
}

void formSkipPatterns::listBoxFromQuestion_Click() {
    const int chosen = listBoxFromQuestion.listIndex();
    if (chosen < 0) return;
    if (!rowsShown_) {
        rowsShown_ = true;
        listBoxFromAnswer.setVisible(true);
        skipArray(0).setVisible(true);
    }
    // Must run before currentQuestion changes and before the labels are refilled, or the old
    // question's targets would go to the new one.
    commitShownQuestion();
    listBoxFromAnswer.clear();
    Designer& s = d();
    s.currentQuestion = chosen + 1;
    shownReadGaveUp_ = getSurveyRecord(s, s.currentQuestion) != core::ReadStatus::Read;
    const core::QuestionRecord& r = s.questionRecord();
    const bool perAnswer = rowsPerAnswer(r);
    const int n = r.answerCount;
    // 450 fits two rows and 255 fits one. With a row per answer, 4 answers need 195 * 4 + 255 =
    // 1035, the extra row being the unanswered one.
    int height = 450;
    if (r.questionType == core::infoText) height = 255;
    else if (perAnswer) height = 195 * n + 255;
    listBoxFromAnswer.setHeight(height);
    // Hidden labels are blanked too, because storeSkipTargets reads them by answer count, whether
    // visible or not; a leftover caption would be stored as a target.
    for (int i = 1; i <= 24; ++i) {
        skipArray(i).setCaption("");
        skipArray(i).setVisible(false);
    }
    // Shows 0 as a blank, which labelTarget reads back as 0.
    auto targetText = [&](int slot) {
        const int t = s.skipTargets()[static_cast<std::size_t>(slot)];
        return t == 0 ? std::string() : std::to_string(t);
    };
    listBoxFromAnswer.addItem(r.questionType == core::infoText ? "After being read, Skip to -->"
                                                              : "If Not Answered Skip to -->");
    skipArray(0).setCaption(targetText(0));
    if (perAnswer) {
        const auto& labels = s.answerLabels();
        for (int i = 1; i <= n; ++i) {
            std::string row;
            if (r.questionType == core::singleChoice) {
                row = labels[static_cast<std::size_t>(i)];
            } else {
                row = " " + std::to_string(i);
                // The two end texts of a scale lie right after its answer slots: with 5 answers,
                // label 6 goes beside row 1 and label 7 beside row 5.
                if (i == 1) row += " - " + labels[static_cast<std::size_t>(n + 1)];
                if (i == n) row += " - " + labels[static_cast<std::size_t>(n + 2)];
            }
            listBoxFromAnswer.addItem(row);
            skipArray(i).setCaption(targetText(i));
            skipArray(i).setVisible(true);
        }
    } else if (r.questionType != core::infoText) {
        listBoxFromAnswer.addItem("If Answered Skip to  -->");
        skipArray(1).setCaption(targetText(1));
        skipArray(1).setVisible(true);
    }
}

void formSkipPatterns::listBoxToQuestion_Click() {
    // The row number is also the label and target slot number, since row 0 is the unanswered or
    // "After being read" case.
    const int row = listBoxFromAnswer.listIndex();
    const int target = listBoxToQuestion.listIndex() + 1;
    if (row < 0 || row > 24 || target < 1) return;
    if (target > MaxSkipTarget) {
        host().msgBox("Question " + std::to_string(target) + " can not be a skip target:\r\nskip patterns can lead to "
                      "questions 1 to 999 only.",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Skip Pattern Information");
        return;
    }
    skipArray(row).setCaption(std::to_string(target));
    skipsChanged = true;
}

void formSkipPatterns::buttonClearThisSkip_Click() {
    // Blank captions become 0 at the next commit; the record itself is not touched yet.
    for (int i = 0; i <= 24; ++i) skipArray(i).setCaption("");
    skipsChanged = true;
}

void formSkipPatterns::buttonClearAllSkips_Click() {
    if (host().msgBox("Clear skip patterns for all questions!\r\nSelect Yes to Clear All or No to Abort.",
                      forms::MsgButtons::YesNo, forms::MsgIcon::Question,
                      "Skip Pattern - Confirmation Message", forms::MsgDefault::Second) != forms::MsgResult::Yes)
        return;
    Designer& s = d();
    host().setPointer(forms::Pointer::Hourglass);
    // The loop moves currentQuestion through the survey, so actionQuestion remembers the shown
    // question meanwhile.
    editor_.actionQuestion = s.currentQuestion;
    if (getSurveyRecord(s, 0) == core::ReadStatus::Read) {
        for (int32_t q = 1; q <= s.surveyHeader.questionCount; ++q) {
            s.currentQuestion = q;
            // A record whose lock was given up keeps its targets, and the loop goes on with the
            // next question.
            if (!lockQuestionRecord(s, q)) continue;
            if (getSurveyRecord(s, q) == core::ReadStatus::Read) {
                // Clears up to the end of the target table, not just the 24 slots that have
                // labels.
                const int last = std::min<int>(s.questionRecord().answerCount, core::AnswerTableSize - 1);
                for (int i = 0; i <= last; ++i) s.skipTargets()[static_cast<std::size_t>(i)] = 0;
                if (packQuestionText(s).status == PackResult::Packed) putSurveyRecord(s, q);
            }
            unlockQuestionRecord(s, q);
        }
    }
    s.currentQuestion = editor_.actionQuestion;
    // The buffers still hold the last question of the loop, so the shown one is read again and its
    // placeholder flag renewed.
    if (s.currentQuestion >= 1) shownReadGaveUp_ = getSurveyRecord(s, s.currentQuestion) != core::ReadStatus::Read;
    for (int i = 0; i <= 24; ++i) skipArray(i).setCaption("");
    host().setPointer(forms::Pointer::Default);
    // Changes still pending in the labels are dropped with the reset.
    skipsChanged = false;
}

void formSkipPatterns::buttonExitSkipPatterns_Click() {
    commitShownQuestion();
    hide();
    unload();
}

}  // namespace quillmark
