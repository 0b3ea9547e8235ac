/*
 * Turns the open survey's questions into a text file. The menu command runs the dialog and repeats
 * it while reshowDialog is -1; each accepted round calls exportQuestionsText, which checks the
 * name, clears an existing file after a Yes and prints one questionExportText result per question.
 * The choices come from Publishing, the path from designer.workPath.
 */
#include "quillmark/publishing/questionnaire_export.h"

#include <algorithm>

#include "core/file_error.h"
#include "core/formats/text_helpers.h"
#include "core/formats/text_normaliser.h"
#include "core/proposed_names.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// Strips spaces only, so tabs and line ends at the edges stay; a text of nothing but spaces
// becomes empty.
void trimBlanks(std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string nameWithoutFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

using core::normaliseText;

std::string questionExportText(Publishing& p, int question, core::CurrentQuestion& q) {
    const bool single = p.singleLineExport == -1;
    const bool notes = p.includeSkipNotes == -1;
    // Trimming comes last because the replacement character may itself be a space, which would
    // otherwise remain at the edges. Only the first character of each delimiter setting is used,
    // and only in the single-line layout.
    auto treat = [&](std::string text) {
        normaliseText(text);
        if (single) core::replaceCharacter(text, p.fieldDelimiter[0], p.delimiterReplacement[0]);
        trimBlanks(text);
        return text;
    };
    const int type = q.questionRecord.questionType;
    // The count comes from the record and is used below to index the labels, so it is held between
    // 0 and the limit for the question's type.
    const int n = std::clamp<int>(q.questionRecord.answerCount, 0, answerCountLimit(type));

    std::string out = std::to_string(question) + ". " + treat(q.questionText);
    if (notes && q.skipTargets[0] != 0) {
        // Entry 0 is the question's own skip target, and a question that points to itself is a
        // required one: in question 4 a target of 4 gives "[Answer Required]", a target of 7 gives
        // "[Goto Question 7]".
        if (q.skipTargets[0] == question)
            out += " [Answer Required]";
        else
            out += " [Goto Question " + std::to_string(q.skipTargets[0]) + "]";
    }
    // An element: a TAB before it in the single line, a line of its own otherwise.
    auto element = [&](const std::string& text) { out += (single ? "\t" : "\r\n") + text; };
    // The treated label is stored back before the note is appended, so the note reaches the output
    // but not the label.
    auto answer = [&](int k) {
        q.answerLabels[k] = treat(q.answerLabels[k]);
        std::string text = q.answerLabels[k];
        if (notes && type >= core::singleChoice && type <= core::multiField && q.skipTargets[k] != 0)
            text += " [Goto Question " + std::to_string(q.skipTargets[k]) + "]";
        element(text);
    };
    switch (type) {
        case core::singleChoice:
        case core::multipleChoice:
        case core::ranking:
        case core::multiField:
            for (int k = 1; k <= n; ++k) answer(k);
            break;
        case core::ratingScale:
        case core::scrollBar:
            // The three labels stored behind the answers are written ahead of them: with 5 answers
            // the order is 6, 7, 8, then 1 to 5.
            for (int k = n + 1; k <= n + 3; ++k) element(treat(q.answerLabels[k]));
            for (int k = 1; k <= n; ++k) answer(k);
            break;
        case core::dualScale: {
            for (int k = 1; k <= n + 2; ++k) q.answerLabels[k] = treat(q.answerLabels[k]);
            // The two headings lie behind the answers, and the answers are stored as a left half
            // followed by a right half. With n = 6 the headings are labels 7 and 8 and the pairs
            // are 1 and 4, 2 and 5, 3 and 6. The TAB inside a pair is used in both layouts.
            element(q.answerLabels[n + 1] + "\t" + q.answerLabels[n + 2]);
            for (int i = 1; i <= n / 2; ++i) element(q.answerLabels[i] + "\t" + q.answerLabels[n / 2 + i]);
            break;
        }
        default:
            break;
    }
    if (!single) out += "\r\n";   // the Print's own line end then makes the empty line
    return out;
}

bool exportQuestionsText(Publishing& p) {
    Designer& d = p.designer;
    forms::Host& host = p.host;
    host.setPointer(forms::Pointer::Hourglass);
    const std::string path = d.workPath;
    if (isOpenSurveyFile(d, path)) {
        host.setPointer(forms::Pointer::Default);
        host.msgBox(OwnSurveyFileText, forms::MsgButtons::OK, forms::MsgIcon::Exclamation,
                    "Create Export File Information");
        // Brings the dialog back through the menu command's loop, so that the user can choose
        // another name.
        d.reshowDialog = -1;
        return false;
    }

    core::RetryScope retry(host, 20, core::Program::Quillmark, &d.reshowDialog);
    // The name as the user typed it: a file whose name differs only in case is another file.
    bool listed = false;
    if (!retry.run([&] { listed = files::exists(path, files::Spelling::Exact); })) return false;
    if (listed) {
        host.setPointer(forms::Pointer::Default);
        const auto answer = host.msgBox("File Already Exists : " + nameWithoutFolder(path) + " Overwrite it?",
                                        forms::MsgButtons::YesNo, forms::MsgIcon::None,
                                        "Create Export File Information", forms::MsgDefault::Second);
        if (answer != forms::MsgResult::Yes) {
            // Declining leaves reshowDialog as it was, so the command ends here instead of showing
            // the dialog again.
            p.exportAccepted = 0;
            return false;
        }
        host.setPointer(forms::Pointer::Hourglass);
        // The old file is removed under its exact spelling before the open, and a failure here
        // ends the export before any output is written.
        if (!retry.run([&] { files::kill(path, files::Spelling::Exact); })) return false;
    }
    files::TextFile out;
    if (!retry.run([&] { out.open(path, files::TextFile::Mode::Output, files::Spelling::Exact); })) return false;

    try {
        for (int q = 1; q <= d.surveyHeader.questionCount; ++q) {
            host.doEvents();
            // Each question is read into the designer's shared buffers, so the last one stays
            // there afterwards, with its answer labels in treated form.
            getSurveyRecord(d, q);
            out.printLine(questionExportText(p, q, d.question));
        }
        // Closing inside the try block sends an error raised by the close to the same handler as a
        // failed print.
        out.close();
    } catch (const basic::BasicError& e) {
        // A failed write would leave a file that looks complete: remove it and say so.
        out.close();
        basic::tidyUp([&] { files::kill(path, files::Spelling::Exact); });
        host.setPointer(forms::Pointer::Default);
        reportWriteFailure(host, e, path);
        return false;
    }
    host.setPointer(forms::Pointer::Default);
    return true;
}

void menuExportQuestions_Click(Publishing& p) {
    Designer& d = p.designer;
    p.host.setPointer(forms::Pointer::Hourglass);
    // The name is proposed once, ahead of the loop, so a repeated dialog does not go back to the
    // proposal.
    d.workPath = core::proposedPathBeside(d.sdbPath, ".txt", "questionnaire text");
    do {
        p.formExportQues->showModal();
        p.host.doEvents();
        p.formExportQues.unload();
        // The answer is kept in Publishing, not in the form, so it can still be read after the
        // unload.
        if (p.exportAccepted == 0) break;
        // Cleared before each attempt; a -1 left from the previous round would repeat the dialog
        // even after a successful export.
        d.reshowDialog = 0;
        exportQuestionsText(p);
    } while (d.reshowDialog == -1);
    d.reshowDialog = 0;
}

}  // namespace quillmark
