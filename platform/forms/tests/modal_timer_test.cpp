// Modal loops, nested modal loops, virtual time and timers, doEvents and queued actions.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

using Events = std::vector<std::string>;

// Declared ahead because each form keeps a reference to Interview while Interview owns the
// accessors to the forms. The form constructors are defined after it, where its members can be
// used.
struct Interview;

// The main window with the idle timer (60 s) that starts the interview over.
class formMain : public Form {
public:
    formMain(Host& host, Interview& s);
    Timer timerTimeOut{*this, "timerTimeOut"};
    CommandButton buttonFinish{*this, "buttonFinish"};
    Interview& state;
};

// A confirmation dialog shown modally over the main window.
class formConfirm : public Form {
public:
    formConfirm(Host& host, Interview& s);
    CommandButton buttonYes{*this, "buttonYes"};
    Timer timerBlink{*this, "timerBlink"};
    Interview& state;
};

class formComments : public Form {
public:
    formComments(Host& host, Interview& s);
    TextBox textBoxComments{*this, "textBoxComments"};
    Interview& state;
};

// The state the three windows share. Their handlers append to one log, so a test can check the
// exact order of events across nested loops.
struct Interview {
    explicit Interview(Host& h) : host(h) {}
    Host& host;
    Events log;
    // Goes up by one with each startOver(). A handler that waited in a modal call compares it with
    // the value it saved to learn whether the interview was started over meanwhile.
    int generation = 0;
    FormRef<forms::testing::formMain> main{host, *this};
    FormRef<forms::testing::formConfirm> confirm{host, *this};
    FormRef<forms::testing::formComments> comments{host, *this};

    // Start over: unloads the dialogs, including one whose modal loop is running.
    void startOver() {
        log.push_back("startOver");
        ++generation;
        // The comments window goes first because it may be shown from within the confirm dialog. A
        // window that was not loaded logs no unload.
        comments.unload();
        confirm.unload();
    }
};

formMain::formMain(Host& host, Interview& s) : Form(host, "formMain"), state(s) {
    timerTimeOut.setInterval(60000);
    timerTimeOut.onTimer = [this] {
        state.log.push_back("timeOut");
        // Switched off before starting over, so the timeout comes once and not again every 60 s.
        timerTimeOut.setEnabled(false);
        state.startOver();
    };
    buttonFinish.onClick = [this] {
        // Saved before the modal call, because a timer tick inside that loop can run startOver().
        // With 0 saved and 1 found afterwards, the handler logs "finish abandoned".
        const int generation = state.generation;
        state.confirm->showModal();
        // The form may have been unloaded meanwhile: fetch it again through the accessor.
        state.log.push_back(generation == state.generation ? "finish continues" : "finish abandoned");
    };
}

formConfirm::formConfirm(Host& host, Interview& s) : Form(host, "formConfirm"), state(s) {
    timerBlink.setInterval(500);
    timerBlink.onTimer = [this] { state.log.push_back("blink"); };
    buttonYes.onClick = [this] {
        state.log.push_back("yes");
        // Opens a second modal loop inside the first. The lines after it run even if startOver()
        // unloaded this form in the meantime, so the handler still finishes and calls hide().
        state.comments->showModal();
        state.log.push_back("back in confirm");
        hide();
    };
    onUnload = [this](bool&) { state.log.push_back("confirm.Unload"); };
}

formComments::formComments(Host& host, Interview& s) : Form(host, "formComments"), state(s) {
    onUnload = [this](bool&) { state.log.push_back("comments.Unload"); };
}

TEST(ModalLoops, ATimerFiresInsideAModalFormWhoseHandlerAdvancesTime) {
    TestHost host;
    Interview st(host);
    host.onModal<formConfirm>([&](formConfirm& f) {
        // With an interval of 500 ms, ticks fall at 500 and 1000; the next would come at 1500.
        host.advance(1200);   // two blinks
        st.log.push_back("handler done");
        f.hide();
    });
    st.confirm->showModal();
    EXPECT_EQ(st.log, (Events{"blink", "blink", "handler done"}));
    EXPECT_EQ(host.virtualMs(), 1200);
    host.advance(5000);   // hidden, still loaded: its timer keeps running
    // The clock now stands at 6200, so ticks have come at 500, 1000 and so on up to 6000: 12 in
    // all.
    EXPECT_EQ(std::count(st.log.begin(), st.log.end(), "blink"), 12);
}

TEST(ModalLoops, ATimerHandlerThatUnloadsTheModalFormEndsShowModal) {
    TestHost host;
    Interview st(host);
    st.main->show();
    // Without this, the 60 s wait would fill the log with blinks.
    st.confirm->timerBlink.setEnabled(false);
    host.onModal<formConfirm>([&](formConfirm&) { host.advance(60000); });
    st.main->buttonFinish.click();
    // There is no "comments.Unload", since that window was never opened. The last entry shows that
    // showModal() returned into the click handler after the unload.
    EXPECT_EQ(st.log, (Events{"timeOut", "startOver", "confirm.Unload", "finish abandoned"}));
    EXPECT_FALSE(st.confirm.isLoaded());
    EXPECT_EQ(host.modalDepth(), 0);
}

TEST(ModalLoops, NestedModalLoopsAndATickThatUnloadsBoth) {
    TestHost host;
    Interview st(host);
    st.main->show();
    // The user says yes, then waits in the comments window until the idle timer starts over.
    host.onModal<formConfirm>([](formConfirm& f) { f.buttonYes.click(); });
    // Closes nothing, so the loop is left idle with only the main window's timer to end it.
    host.onModal<formComments>([&](formComments&) {
        EXPECT_EQ(host.modalDepth(), 2);
        EXPECT_EQ(host.modalForm()->name(), "formComments");
    });
    // An idle modal loop now moves the virtual clock on by itself, so the 60 s timer falls due
    // without a call to advance().
    host.setAdvanceWhenIdle(true);
    st.confirm->timerBlink.setEnabled(false);
    st.main->buttonFinish.click();
    // The tick unloaded both windows; each modal show returned, innermost first.
    EXPECT_EQ(st.log, (Events{"yes", "timeOut", "startOver", "comments.Unload", "confirm.Unload",
                              "back in confirm", "finish abandoned"}));
    EXPECT_FALSE(st.confirm.isLoaded());
    EXPECT_FALSE(st.comments.isLoaded());
    EXPECT_EQ(host.modalDepth(), 0);
    EXPECT_EQ(host.virtualMs(), 60000);
    // The unloaded forms were still in use by handlers further up the stack. After one more round
    // of events none may be left waiting.
    host.doEvents();
    EXPECT_EQ(host.retiredCount(), 0u);
}

TEST(ModalLoops, QueuedActionsRunInsideTheModalLoop) {
    TestHost host;
    Interview st(host);
    // Both actions are posted before the loop exists and run in order once it starts: the text is
    // typed, then hide() ends the loop. The text can be read afterwards because hiding keeps the
    // form loaded.
    host.post([&] { st.comments->textBoxComments.typeText("fine"); });
    host.post([&] { st.comments->hide(); });
    st.comments->showModal();
    EXPECT_EQ(st.comments->textBoxComments.text(), "fine");
    EXPECT_EQ(host.pendingActions(), 0u);
}

TEST(ModalLoops, AModalFormNothingClosesFailsTheTest) {
    TestHost host;
    Interview st(host);
    // The macro turns the expected failure into a pass, and fails if none with this text is
    // reported. showModal() must still return and leave the form hidden.
    EXPECT_NONFATAL_FAILURE(st.comments->showModal(), "nothing scripted to close it");
    EXPECT_FALSE(st.comments->visible());
}

TEST(Timers, RestartingStartsAFullInterval) {
    TestHost host;
    Interview st(host);
    formMain& m = *st.main;
    // Replaces the handler that switches the timer off, so that ticks repeat.
    m.timerTimeOut.onTimer = [&] { st.log.push_back("tick"); };
    host.advance(59999);
    EXPECT_TRUE(st.log.empty());
    host.advance(1);
    EXPECT_EQ(st.log.size(), 1u);
    host.advance(30000);
    // The first tick came at 60000 and the clock is at 90000. The restart moves the next tick from
    // 120000 to 150000.
    m.timerTimeOut.setEnabled(false);   // restartTimeOut: off and on again
    m.timerTimeOut.setEnabled(true);
    host.advance(59999);
    EXPECT_EQ(st.log.size(), 1u);
    host.advance(1);
    EXPECT_EQ(st.log.size(), 2u);
    m.timerTimeOut.setInterval(1000);   // a new interval restarts too
    host.advance(999);
    EXPECT_EQ(st.log.size(), 2u);
    host.advance(1);
    EXPECT_EQ(st.log.size(), 3u);
    m.timerTimeOut.setInterval(0);      // stopped
    host.advance(100000);
    EXPECT_EQ(st.log.size(), 3u);
    EXPECT_EQ(host.nextTimerDue(), -1);
}

TEST(Timers, SleepMovesTheClockWithoutEventsAndDoEventsDeliversDueTicks) {
    TestHost host;
    Interview st(host);
    st.main->timerTimeOut.onTimer = [&] { st.log.push_back("tick"); };
    // Two whole periods pass here, yet the handler runs just once, and only when doEvents() is
    // called.
    host.sleepMs(120000);
    EXPECT_TRUE(st.log.empty());
    host.doEvents();
    EXPECT_EQ(st.log, (Events{"tick"}));   // overdue periods come as one tick
    EXPECT_EQ(host.sleptMs(), 120000);
}

TEST(Timers, TicksAreHeldWhileAMessageBoxIsOpen) {
    TestHost host;
    Interview st(host);
    st.main->timerTimeOut.onTimer = [&] { st.log.push_back("tick"); };
    host.expectMsgBox("Vantrel", "Discard answers?", MsgResult::No);
    host.setWhileMsgBoxOpen([&](const MsgBoxRecord&) {
        // Goes past the 60 s interval while the box is open, so a tick is overdue but must wait
        // for the doEvents() below.
        host.advance(90000);   // the user thinks for a while
        EXPECT_TRUE(host.ticksHeld());
    });
    EXPECT_EQ(host.msgBox("Discard answers?", MsgButtons::YesNo, MsgIcon::Question, "Vantrel"), MsgResult::No);
    EXPECT_TRUE(st.log.empty());
    host.doEvents();
    EXPECT_EQ(st.log, (Events{"tick"}));
}

TEST(Timers, TimersOfUnloadedFormsStop) {
    TestHost host;
    Interview st(host);
    st.confirm->show();
    st.confirm.unload();
    // Long enough for 20 blinks if the timer had outlived its form.
    host.advance(10000);
    EXPECT_EQ(st.log, (Events{"confirm.Unload"}));
    EXPECT_EQ(host.nextTimerDue(), -1);
}

}  // namespace
}  // namespace forms::testing
