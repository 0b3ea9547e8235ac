#include "quillmark/publishing/form_status.h"

#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::CountingProgram;
using publishing_test::PublishingFixture;

struct MainWindowStub : forms::Form {
    explicit MainWindowStub(forms::Host& host) : Form(host, "formMain") {}
};

struct FormStatusTest : PublishingFixture {
    MainWindowStub main{host};
    FormStatusTest() {
        designer.owner.mainWindow = [this]() -> forms::Form* { return &main; };
    }
};

TEST_F(FormStatusTest, CentresOverTheMainWindowAndStaysOnTheScreen) {
    host.setScreenSize(12000, 9000);
    // The window's outer size: its client area of 4395 x 1860 with the frame around it.
    const double w = publishing.formStatus.get().width(), h = publishing.formStatus->height();
    EXPECT_EQ(w, 4515);
    EXPECT_EQ(h, 2265);
    publishing.formStatus.unload();
    struct Case {
        double left, top, width, height;
        double expectLeft, expectTop;
    } cases[] = {
        // The window is its designed client area 4395 x 1860 with the frame: 4515 x 2265.
        {1000, 1000, 6000, 4000, 1000 + 3000 - 4515 / 2.0, 1000 + 2000 - 2265 / 2.0},
        {-5000, -4000, 6000, 4000, 0, 0},                                   // partly off the top left
        {10000, 8000, 6000, 4000, 12000 - 4515, 9000 - 2265},              // partly off the bottom right
    };
    for (const auto& c : cases) {
        main.move(c.left, c.top, c.width, c.height);
        auto& status = publishing.formStatus.get();
        EXPECT_DOUBLE_EQ(status.left(), c.expectLeft);
        EXPECT_DOUBLE_EQ(status.top(), c.expectTop);
        EXPECT_DOUBLE_EQ(status.scaleHeight(), 1860);
        EXPECT_EQ(status.caption(), "Status");
        EXPECT_EQ(status.labelDoWhat.caption(), "Processing What Label");
        EXPECT_EQ(status.labelProcessQuestion.caption(), "");
        publishing.formStatus.unload();
    }
}

TEST_F(FormStatusTest, CancelSetsTheFlagAndUnloadingEnablesTheMenus) {
    CountingProgram program;
    publishing.program = &program;
    const int& enabled = program.menusEnabled;
    publishing.cancelRequested = 0;
    publishing.formStatus->show();
    publishing.formStatus->buttonCancelPrint.click();
    publishing.formStatus->buttonCancelPrint.click();
    EXPECT_EQ(publishing.cancelRequested, -1);
    EXPECT_TRUE(publishing.formStatus.isLoaded());   // the job unloads it at its next poll
    publishing.formStatus.unload();
    publishing.formStatus.unload();                  // not loaded: nothing happens
    EXPECT_EQ(enabled, 1);
}

}  // namespace
