#include "quillmark/store/designer.h"

#include "core/response_file.h"
#include "quillmark/store/form_create_survey.h"

namespace quillmark {

Designer::Designer(forms::Host& host)
    : core::SurveySession(host, core::Program::Quillmark),
      tdbBanner(core::tdbHeaderText(core::Program::Quillmark)),
      formCreateSurvey([this] { return std::make_unique<quillmark::formCreateSurvey>(this->host, *this); }) {
    owner.program = core::Program::Quillmark;
}

Designer::~Designer() {
    formCreateSurvey.destroy();
    formOpenfile.destroy();
}

}  // namespace quillmark
