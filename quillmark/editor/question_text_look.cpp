/*
 * Gives the three question boxes one common font and shows one of them, the box whose index equals
 * the alignment. The apply functions change the form and questionBoxIndex; the set functions call
 * them first and then write the choice to the survey header, so a DOS choice that finds no font
 * returns before the write. questionTextChecks reads the same two header fields back for the menu.
 */
#include "quillmark/editor/question_text_look.h"

#include "platform/forms/font.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

bool applyQuestionTextSize(QuestionEditor& editor, int16_t mode) {
    auto& f = editor.formQuestionEditor.get();
    if (mode >= 0 && mode <= 2) {
        const double size = mode == 1 ? 10 : mode == 2 ? 14 : 12;
        for (int i = 0; i <= 2; ++i) {
            f.textBoxQuestion(i).setFontName("MS Sans Serif");
            f.textBoxQuestion(i).setFontSize(size);
            f.textBoxQuestion(i).setFontBold(true);
        }
        return true;
    }
    // Any mode outside 0 to 2 arrives here, not just 3.
    for (const char* name : {"Terminal", "Fixedsys", "Courier"}) {
        // A refused font leaves the next one to be tried from the first box on.
        const bool taken = forms::tryFont([&] {
            for (int i = 0; i <= 2; ++i) {
                f.textBoxQuestion(i).setFontName(name);
                f.textBoxQuestion(i).setFontSize(9);
                f.textBoxQuestion(i).setFontBold(false);
            }
        });
        if (taken) return true;
    }
    return false;
}

void applyQuestionTextAlignment(QuestionEditor& editor, int16_t alignment) {
    if (alignment < 0 || alignment > 2) alignment = 0;
    auto& f = editor.formQuestionEditor.get();
    // Read before questionBoxIndex changes, because the old index names the box that holds the
    // current text. All three boxes then receive it, so the newly shown one has it too.
    const std::string text = f.textBoxQuestion(editor.questionBoxIndex).text();
    for (int i = 0; i <= 2; ++i) f.textBoxQuestion(i).setText(text);
    editor.questionBoxIndex = alignment;
    const bool editing = f.frameProcess.visible();
    for (int i = 0; i <= 2; ++i) {
        f.textBoxQuestion(i).setVisible(i == alignment);
        // Enabled states are touched only while frameProcess is visible. With a clear or delete
        // pending, even the shown box is disabled.
        if (editing) f.textBoxQuestion(i).setEnabled(i == alignment && editor.pendingAction != actionClear &&
                                                     editor.pendingAction != actionDelete);
    }
}

void setQuestionTextSize(QuestionEditor& editor, int16_t mode) {
    if (!applyQuestionTextSize(editor, mode)) {
        editor.designer.host.msgBox("No DOS equivalent fonts found.", forms::MsgButtons::OK, forms::MsgIcon::None,
                                    "Cannot set to DOS Mode!");
        return;
    }
    updateHeaderFields(editor.designer, [&](core::SurveyHeader& h) { h.surveyOptions.textSizeMode = mode; });
}

void setQuestionTextAlignment(QuestionEditor& editor, int16_t alignment) {
    applyQuestionTextAlignment(editor, alignment);
    updateHeaderFields(editor.designer, [&](core::SurveyHeader& h) { h.surveyOptions.textAlignment = alignment; });
}

QuestionTextChecks questionTextChecks(const Designer& d) {
    const core::SurveyOptions& o = d.surveyHeader.surveyOptions;
    QuestionTextChecks c;
    // Size has four menu values and alignment three, hence the different upper bounds.
    if (o.textSizeMode >= 0 && o.textSizeMode <= 3) c.size = o.textSizeMode;
    if (o.textAlignment >= 0 && o.textAlignment <= 2) c.alignment = o.textAlignment;
    return c;
}

}  // namespace quillmark
