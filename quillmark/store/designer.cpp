/*
 * Sets up the design program's state with its dialogs, takes it down again, and answers for the
 * headless view from that same state.
 */
#include "quillmark/store/designer.h"

#include "core/formats/response_file.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/store/survey_options.h"

namespace quillmark {

// Each factory captures this Designer and passes it to the form it makes, so the dialogs and the
// stores work on one shared state.
Designer::Designer(forms::Host& host)
    : core::SurveySession(host, core::Program::Quillmark),
      tdbBanner(core::tdbHeaderText(core::Program::Quillmark)),
      formCreateSurvey([this] { return std::make_unique<quillmark::formCreateSurvey>(this->host, *this); }),
      formOptions([this] { return std::make_unique<quillmark::formOptions>(this->host, *this); }),
      formAddress([this] { return std::make_unique<quillmark::formAddress>(this->host, *this); }) {
    owner.program = core::Program::Quillmark;
}

bool HeadlessDesignerView::showOptionsDialog(SurveyOptionValues& values) {
    return showOptionsForm(designer_, values);
}

void HeadlessDesignerView::unloadOptionsDialog() { designer_.formOptions.unload(); }

int32_t HeadlessDesignerView::questionScrollValue() { return designer_.currentQuestion; }

// The forms hold references into this object, so they are destroyed here, while all its members
// still exist.
Designer::~Designer() {
    formAddress.destroy();
    formOptions.destroy();
    formCreateSurvey.destroy();
    formOpenfile.destroy();
}

}  // namespace quillmark
