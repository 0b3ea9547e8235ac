// Every form of the design program is laid out at design time: it has a size of its own, and
// each control shown at design has a size and lies inside its container.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/test_host.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/form_open_what.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"

namespace {

// Builds the design program's forms directly on a test host, without showing them, and measures
// the geometry their constructors leave. The test collects the forms with their names, then hands
// each one to this helper, which walks its controls and compares their edges with the space around
// them. The checks are non-fatal, so one run reports every misplaced control, and the trace adds
// the form's name to each failure.
void expectLaidOut(const forms::Form& form, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_GT(form.scaleWidth(), 1000);
    EXPECT_GT(form.scaleHeight(), 600);
    for (const forms::Control* c : form.controls()) {
        // Menus and timers take up no area on the form, so there is no rectangle to check.
        if (c->kind() == forms::ControlKind::Menu || c->kind() == forms::ControlKind::Timer) continue;
        if (!c->visible()) continue;   // placed by the code that shows it
        EXPECT_GT(c->width(), 0) << c->displayName();
        EXPECT_GT(c->height(), 0) << c->displayName();
        // A control's position counts from its container, so the limit is the container's size; a
        // control without one is held to the form's inner area.
        const double right = c->container() ? c->container()->width() : form.scaleWidth();
        const double bottom = c->container() ? c->container()->height() : form.scaleHeight();
        EXPECT_GE(c->left(), 0) << c->displayName();
        // The extra 1 absorbs rounding: in a container 3000 wide, a control at 2000 may be 1001
        // wide but not 1002.
        EXPECT_LE(c->left() + c->width(), right + 1) << c->displayName();
        EXPECT_LE(c->top() + c->height(), bottom + 1) << c->displayName();
    }
}

TEST(DesignFormsLayout, EveryFormAndItsShownControlsHaveASizeAndAPlace) {
    forms::TestHost host;
    quillmark::DesignProgram program(host);
    // make_unique deduces its argument types, so this reference makes the constructors receive the
    // base forms::Host.
    auto& h = static_cast<forms::Host&>(host);
    struct Made {
        std::string name;
        std::unique_ptr<forms::Form> form;
    };
    // Declared after the host and the program, so the forms, which were built with references to
    // both, are destroyed first.
    std::vector<Made> forms;
    forms.push_back({"formMain", std::make_unique<quillmark::formMain>(h, program)});
    forms.push_back({"formOpenWhat", std::make_unique<quillmark::formOpenWhat>(h, program)});
    // (The question editor is laid out by the main window that holds it, to its inner area.)
    forms.push_back({"formSkipPatterns", std::make_unique<quillmark::formSkipPatterns>(h, program.editor)});
    forms.push_back({"formMatrix", std::make_unique<quillmark::formMatrix>(h, program.editor)});
    forms.push_back({"formSearch", std::make_unique<quillmark::formSearch>(h, program.editor)});
    forms.push_back({"formExportQues", std::make_unique<quillmark::formExportQues>(h, program.publishing)});
    forms.push_back({"formStatus", std::make_unique<quillmark::formStatus>(h, program.publishing)});
    forms.push_back({"formExportJAVA", std::make_unique<quillmark::formExportJAVA>(h, program.publishing)});
    forms.push_back({"formMailDisk", std::make_unique<quillmark::formMailDisk>(h, program.publishing)});
    forms.push_back({"formCreateSurvey", std::make_unique<quillmark::formCreateSurvey>(h, program)});
    forms.push_back({"formOptions", std::make_unique<quillmark::formOptions>(h, program)});
    forms.push_back({"formAddress", std::make_unique<quillmark::formAddress>(h, program)});
    // Measuring starts only once all the forms exist together.
    for (const Made& m : forms) expectLaidOut(*m.form, m.name);
}

}  // namespace
