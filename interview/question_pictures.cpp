#include "interview/question_pictures.h"

#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "interview/display_engine.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"

namespace vantrel {

void showQuestionPicture(Interview& s, int q) {
    s.host.setPointer(forms::Pointer::Hourglass);
    const std::string path = core::questionPicturePath(s.sdbPath, q);
    formMain& m = *s.formMain;
    bool loaded = false;
    // A picture under a survey's name is never read (core::pictureProblem).
    if (q >= 1 && core::pictureProblem(s.sdbPath, q).empty() && files::exists(path)) {
        loaded = basic::tryOptional([&] { m.imageGlobal.loadPicture(files::resolveCase(path)); });
    }
    if (loaded) {
        // Where the respondent was in the question (a click or the access key moved the focus
        // onto the View Image button).
        if (!pictureViewShown(s)) m.focusBeforePicture = answerControlInUse(m);
        double top = (m.frameStart.height() - 690 - m.imageGlobal.height()) / 2 + 30;
        if (top < 0) top = 0;
        m.imageGlobal.setTop(top);
        m.imageGlobal.setLeft((m.frameStart.width() - m.imageGlobal.width() - 0.5) / 2);
        m.imageGlobal.setVisible(true);
        m.frameControl.setVisible(false);
        m.frameStart.setVisible(true);
        m.buttonCloseImage.setVisible(true);
        m.buttonViewImageTop.setVisible(false);
        m.buttonViewImageBot.setVisible(false);
        // The picture covers the question: none of its controls takes the focus, a key or a
        // click until the question comes back, and Enter is Return to Survey's.
        m.frameQuestion.setEnabled(false);
        m.buttonCloseImage.setFocus();
    }
    s.host.setPointer(forms::Pointer::Default);
}

bool pictureViewShown(Interview& s) {
    formMain* m = s.formMain.ifLoaded();
    return m && m->buttonCloseImage.visible();
}

void showViewImageButtons(Interview& s) {
    formMain& m = *s.formMain;
    const int q = static_cast<int>(s.currentQuestion);
    const bool picture = q >= 1 && q < static_cast<int>(s.hasPicture.size()) && s.hasPicture[static_cast<std::size_t>(q)] != 0;
    m.buttonViewImageTop.setVisible(picture);
    m.buttonViewImageBot.setVisible(picture);
}

void leavePictureView(Interview& s) {
    formMain& m = *s.formMain;
    const bool wasShown = pictureViewShown(s);
    m.frameStart.setVisible(false);
    m.buttonCloseImage.setVisible(false);
    m.frameQuestion.setEnabled(true);
    m.frameControl.setVisible(true);
    if (!wasShown) return;
    showViewImageButtons(s);
    // The question is back: the focus is where the respondent left it, so typing and Tab go on
    // from there (the Return to Survey button that held it is gone), else on the first answer.
    forms::Control* before = m.focusBeforePicture;
    m.focusBeforePicture = nullptr;
    focusBackOnQuestion(s, before);
}

// ---- event handlers --------------------------------------------------------------------------

void formMain::buttonViewImageTop_Click() { showQuestionPicture(state, static_cast<int>(state.currentQuestion)); }
void formMain::buttonViewImageBot_Click() { showQuestionPicture(state, static_cast<int>(state.currentQuestion)); }

void formMain::buttonCloseImage_Click() { leavePictureView(state); }

}  // namespace vantrel
