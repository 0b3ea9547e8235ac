// The progress window: placement, the Cancel flag, and the busy state that keeps the program from
// starting another command until the work has really ended.
#include "core/dialogs/status.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_test_support.h"

namespace {

using dialogs_testing::ProgramState;

// Fixture for the progress window: menuCalls records each value passed to setMainMenus, 0 when
// work begins and -1 when it ends. The host is declared before state because state is built on it
// and must be destroyed first.
class StatusTest : public ::testing::Test {
protected:
    StatusTest() {
        state.progress.setMainMenus = [this](int16_t show) { menuCalls.push_back(show); };
        state.mainWindow->move(0, 0, 12000, 8580);
        state.mainWindow->show();
    }

    // Fills in the window without showing it or starting work. Whether Cancel is visible is what
    // makes the work cancellable, for the close box too.
    core::Status& prepare(bool cancellable) {
        auto& s = state.Status.get();
        s.setCaption("Analysis Report Status");
        s.labelProcessingStatus.setCaption("Processing Categories");
        s.buttonCancelPrint.setVisible(cancellable);
        s.labelProcessingQuestion.setCaption("0%");
        return s;
    }

    forms::TestHost host;
    ProgramState state{host};
    std::vector<int16_t> menuCalls;
};

TEST_F(StatusTest, DesignAndPlacement) {
    auto& s = state.Status.get();
    EXPECT_EQ(s.caption(), "Status");
    EXPECT_EQ(s.labelProcessingStatus.caption(), "Processing What Label");
    EXPECT_EQ(s.buttonCancelPrint.caption(), "&Cancel");
    // Centred on the 12000 by 8580 main window at 0, 0: left is 6000 - 2520 = 3480, top 4290 -
    // 1552.5 = 2737.5.
    EXPECT_DOUBLE_EQ(s.left(), 6000 - (4920 + 120) / 2.0);   // designed client area and frame
    EXPECT_DOUBLE_EQ(s.top(), 4290 - (2700 + 405) / 2.0);
    EXPECT_FALSE(s.visible());
}

TEST_F(StatusTest, CancelSetsTheFlagAndTheMenusComeBackOnlyWhenTheWorkEnds) {
    // beginWork must clear this, or the new run's loop would stop at its first poll.
    state.progress.cancelRequested = -1;   // left over from an earlier run
    prepare(true).beginWork();
    EXPECT_EQ(state.progress.cancelRequested, 0);
    EXPECT_EQ(menuCalls, std::vector<int16_t>{0});
    EXPECT_TRUE(host.isBusy());

    // The main window takes no input while the work runs; Cancel does.
    EXPECT_FALSE(host.acceptsInput(state.mainWindow.get(), nullptr));
    ASSERT_TRUE(state.Status->buttonCancelPrint.click());
    EXPECT_EQ(state.progress.cancelRequested, -1);
    // Cancel only hides the window and sets the flag; the busy state lasts until the caller
    // unloads it.
    EXPECT_FALSE(state.Status->visible());
    EXPECT_TRUE(host.isBusy());                      // until the loop sees the flag
    EXPECT_EQ(menuCalls, std::vector<int16_t>{0});

    state.Status.unload();                           // the caller's loop stops
    EXPECT_FALSE(host.isBusy());
    EXPECT_EQ(menuCalls, (std::vector<int16_t>{0, -1}));
    EXPECT_TRUE(host.acceptsInput(state.mainWindow.get(), nullptr));
}

TEST_F(StatusTest, CloseBoxActsAsCancelForCancellableWork) {
    prepare(true).beginWork();
    EXPECT_TRUE(state.Status->closeBox());
    EXPECT_EQ(state.progress.cancelRequested, -1);
    // Still loaded, because during work the unload belongs to the caller's loop.
    EXPECT_TRUE(state.Status.isLoaded());
    EXPECT_EQ(menuCalls, std::vector<int16_t>{0});
    state.Status.unload();
    EXPECT_EQ(menuCalls, (std::vector<int16_t>{0, -1}));
}

TEST_F(StatusTest, WorkWithoutCancelCannotBeStoppedOrClosed) {
    prepare(false).beginWork();
    EXPECT_FALSE(state.Status->closeBox());
    // A hidden button refuses the click, so the flag stays 0.
    EXPECT_FALSE(state.Status->buttonCancelPrint.click());
    EXPECT_EQ(state.progress.cancelRequested, 0);
    EXPECT_TRUE(state.Status->visible());
    EXPECT_EQ(menuCalls, std::vector<int16_t>{0});
    state.Status->labelProcessingQuestion.setCaption("50%");
    state.Status.unload();
    EXPECT_FALSE(host.isBusy());
    EXPECT_EQ(menuCalls, (std::vector<int16_t>{0, -1}));
}

TEST_F(StatusTest, CancelPostedDuringTheLoopIsSeenAtTheNextPoll) {
    prepare(true).beginWork();
    // The click waits in the host's queue until doEvents runs it.
    host.post([&] { state.Status->buttonCancelPrint.click(); });
    int steps = 0;
    // Bounded, so a flag that never arrives fails the check with 10 steps instead of hanging.
    for (int i = 0; i < 10; ++i) {
        host.doEvents();
        if (state.progress.cancelRequested == -1) break;
        ++steps;
    }
    // The first doEvents delivers the click, and the loop breaks before counting a step.
    EXPECT_EQ(steps, 0);
    state.Status.unload();
    EXPECT_FALSE(host.isBusy());
}

TEST_F(StatusTest, WindowShownWithoutWorkGivesTheMenusBackWhenClosed) {
    auto& s = prepare(true);
    // Without beginWork there is no loop to unload the window, so the close box does it itself and
    // leaves the cancel flag alone. The menus get -1 with no 0 before it.
    s.show();
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(state.Status->closeBox());
    EXPECT_FALSE(state.Status.isLoaded());
    EXPECT_EQ(state.progress.cancelRequested, 0);
    EXPECT_EQ(menuCalls, std::vector<int16_t>{-1});
}

TEST_F(StatusTest, PaintGivesTheArrowBack) {
    host.setPointer(forms::Pointer::Hourglass);
    prepare(true).beginWork();
    // The hourglass set beforehand is already gone when beginWork returns.
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
    state.Status.unload();
}

}  // namespace
