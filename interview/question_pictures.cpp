#include "interview/question_pictures.h"

#include "core/formats/survey_definition.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"

namespace vantrel {

namespace {

// Where the respondent was in the question when a View Image button was pressed: the control
// that had the focus before the button took it (a click or the access key moves the focus onto
// the button), else the button itself.
forms::Control* focusInQuestion(formMain& m) {
    forms::Control* active = m.activeControl();
    if (active != &m.buttonViewImageTop && active != &m.buttonViewImageBot) return active;
    forms::Control* before = active == m.focusNow ? m.focusBefore : nullptr;
    for (const forms::Control* c = before; c; c = c->container())
        if (c == &m.frameQuestion) return before;
    return active;
}

}  // namespace

void showQuestionPicture(Interview& s, int q) {
    s.host.setPointer(forms::Pointer::Hourglass);
    const std::string path = core::questionPicturePath(s.sdbPath, q);
    formMain& m = *s.formMain;
    bool loaded = false;
    if (q >= 1 && files::exists(path)) {
        loaded = basic::tryOptional([&] { m.imageGlobal.loadPicture(files::resolveCase(path)); });
    }
    if (loaded) {
        if (!pictureViewShown(s)) m.focusBeforePicture = focusInQuestion(m);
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
    // from there (the Return to Survey button that held it is gone).
    forms::Control* before = m.focusBeforePicture;
    m.focusBeforePicture = nullptr;
    if (before && before->canTakeFocus()) before->setFocus();
}

// ---- event handlers --------------------------------------------------------------------------

void formMain::buttonViewImageTop_Click() { showQuestionPicture(state, static_cast<int>(state.currentQuestion)); }
void formMain::buttonViewImageBot_Click() { showQuestionPicture(state, static_cast<int>(state.currentQuestion)); }

void formMain::buttonCloseImage_Click() { leavePictureView(state); }

}  // namespace vantrel
