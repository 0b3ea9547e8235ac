// The scripted host: message boxes, dialogs, the virtual clock and the records.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/testing/test_host.h"

namespace forms {
namespace {

// Matching goes by title and text, not by the order in which different boxes were registered: the
// box allowed last is shown first. Only the two equal "Discard answers?" expectations depend on
// order, giving Yes and then No.
TEST(TestHostMsgBox, ScriptedBoxesAreAnsweredAndRecorded) {
    TestHost host;
    host.expectMsgBox("Vantrel", "Discard answers?", MsgResult::Yes);
    host.expectMsgBox("Vantrel", "Discard answers?", MsgResult::No);
    // This one entry answers both the first and the fourth box below. Their icons differ, so the
    // icon plays no part in the match.
    host.allowMsgBox("", "There are no Responses to display. ", MsgResult::OK);
    EXPECT_EQ(host.msgBox("There are no Responses to display. ", MsgButtons::OK, MsgIcon::Information, ""),
              MsgResult::OK);
    EXPECT_EQ(host.msgBox("Discard answers?", MsgButtons::YesNo, MsgIcon::Question, "Vantrel"), MsgResult::Yes);
    EXPECT_EQ(host.msgBox("Discard answers?", MsgButtons::YesNo, MsgIcon::Question, "Vantrel"), MsgResult::No);
    EXPECT_EQ(host.msgBox("There are no Responses to display. ", MsgButtons::OK, MsgIcon::None, ""), MsgResult::OK);
    // Records follow the order of showing: index 0 is the allowed box, 1 and 2 are the two
    // questions, 3 is the allowed box again.
    ASSERT_EQ(host.msgBoxes().size(), 4u);
    EXPECT_EQ(host.msgBoxes()[1].title, "Vantrel");
    EXPECT_EQ(host.msgBoxes()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.msgBoxes()[2].result, MsgResult::No);
    EXPECT_EQ(host.pendingMsgBoxExpectations(), 0u);
}

TEST(TestHostMsgBox, TitleAndTextMustMatchExactly) {
    TestHost host;
    host.expectMsgBox("Tabulon", "A r e     y o u    s u r e ?", MsgResult::Yes);
    // The doubled blanks matter; so does the title.
    EXPECT_NONFATAL_FAILURE(host.msgBox("A r e you sure?", MsgButtons::YesNo, MsgIcon::Question, "Tabulon"),
                            "Unexpected message box");
    // Only the case of the title's first letter differs here, so the comparison must be
    // case-sensitive.
    EXPECT_NONFATAL_FAILURE(host.msgBox("A r e     y o u    s u r e ?", MsgButtons::YesNo, MsgIcon::Question, "tabulon"),
                            "Unexpected message box");
    // The two mismatches must leave the expectation unused, or this box would find nothing to
    // answer it. It also has to be met before the host is destroyed, since the destructor fails
    // the test for unmet ones.
    EXPECT_EQ(host.msgBox("A r e     y o u    s u r e ?", MsgButtons::YesNo, MsgIcon::Question, "Tabulon"),
              MsgResult::Yes);
}

TEST(TestHostMsgBox, AnUnexpectedBoxFailsWithItsTextAndGetsTheSafeAnswer) {
    struct Case {
        MsgButtons buttons;
        MsgResult safe;
    };
    // The fallback is Cancel where the box offers it, No for a Yes/No box, and OK when that is the
    // sole button.
    for (Case c : {Case{MsgButtons::OK, MsgResult::OK}, Case{MsgButtons::OKCancel, MsgResult::Cancel},
                   Case{MsgButtons::YesNo, MsgResult::No}, Case{MsgButtons::RetryCancel, MsgResult::Cancel}}) {
        TestHost host;
        MsgResult r = MsgResult::OK;
        // The macro demands exactly one non-fatal failure containing this substring, so an
        // unexpected box may report only once. The doubled backslashes mean the message shows CR
        // and LF as visible escapes instead of breaking the line.
        EXPECT_NONFATAL_FAILURE(r = host.msgBox("Line one\r\nLine two", c.buttons, MsgIcon::Critical, "Quillmark"),
                                "text:  \"Line one\\r\\nLine two\"");
        EXPECT_EQ(r, c.safe);
        ASSERT_EQ(host.msgBoxes().size(), 1u);
        EXPECT_FALSE(host.msgBoxes()[0].expected);
    }
}

TEST(TestHostMsgBox, AnAnswerTheBoxDoesNotOfferFails) {
    TestHost host;
    host.expectMsgBox("T", "Retry?", MsgResult::Yes);
    MsgResult r = MsgResult::OK;
    // Yes is not offered by Retry/Cancel, so the scripted answer is replaced by the one an
    // unexpected box gets. The expectation must still count as used, or the destructor would add a
    // second failure outside the macro.
    EXPECT_NONFATAL_FAILURE(r = host.msgBox("Retry?", MsgButtons::RetryCancel, MsgIcon::None, "T"), "not a button");
    EXPECT_EQ(r, MsgResult::Cancel);
}

TEST(TestHostMsgBox, AnExpectationNeverMetIsReported) {
    TestHost host;
    host.expectMsgBox("T", "never", MsgResult::OK);
    // The destructor verifies again after this macro has ended, so an expectation already reported
    // here must not be reported a second time.
    EXPECT_NONFATAL_FAILURE(host.verifyExpectations(), "Expected message box never shown");
}

TEST(TestHostMsgBox, AScriptFunctionMayAnswer) {
    TestHost host;
    // The return type is spelled out because the two returns have different types, MsgResult and
    // nullopt, from which a lambda cannot deduce one.
    host.setMsgBoxScript([](const MsgBoxRecord& b) -> std::optional<MsgResult> {
        if (b.buttons == MsgButtons::RetryCancel) return MsgResult::Retry;
        return std::nullopt;
    });
    EXPECT_EQ(host.msgBox("Disk not ready", MsgButtons::RetryCancel, MsgIcon::Critical, "Vantrel"), MsgResult::Retry);
}

// Enter presses a box's default button: the first unless the box names the second. The record
// keeps the choice, and a box expected "as Enter" is answered with it.
TEST(TestHostMsgBox, EnterAnswersWithTheDefaultButtonTheBoxNames) {
    struct Case {
        MsgButtons buttons;
        MsgDefault defaultButton;
        MsgResult enter;
    };
    const Case cases[] = {
        {MsgButtons::YesNo, MsgDefault::First, MsgResult::Yes},
        {MsgButtons::YesNo, MsgDefault::Second, MsgResult::No},
        {MsgButtons::OKCancel, MsgDefault::First, MsgResult::OK},
        {MsgButtons::OKCancel, MsgDefault::Second, MsgResult::Cancel},
        {MsgButtons::RetryCancel, MsgDefault::Second, MsgResult::Cancel},
        {MsgButtons::OK, MsgDefault::Second, MsgResult::OK},   // one button: it takes Enter
    };
    for (const Case& c : cases) {
        // Every case runs through the same checks, so a failure also prints the number of the
        // expected answer.
        SCOPED_TRACE(static_cast<int>(c.enter));
        TestHost host;
        host.expectMsgBoxEnter("Confirm Discard", "Discard answers?");
        // The expectation was registered without knowing the buttons; its answer is worked out
        // only when the box appears with its buttons and default.
        EXPECT_EQ(host.msgBox("Discard answers?", c.buttons, MsgIcon::None, "Confirm Discard", c.defaultButton), c.enter);
        ASSERT_EQ(host.msgBoxes().size(), 1u);
        EXPECT_EQ(host.msgBoxes()[0].defaultButton, c.defaultButton);
        EXPECT_EQ(host.msgBoxes()[0].enterAnswer(), c.enter);
    }
    TestHost host;   // without a choice the first button takes Enter
    host.expectMsgBoxEnter("T", "Go on?");
    EXPECT_EQ(host.msgBox("Go on?", MsgButtons::YesNo, MsgIcon::None, "T"), MsgResult::Yes);
}

TEST(TestHostDialogs, ScriptedAnswersInOrderAndUnexpectedOnesFail) {
    TestHost host;
    host.expectSaveDialog("/tmp/x.sdb");
    // A scripted nullopt is a deliberate Cancel and passes. An empty queue also returns nullopt,
    // but fails the test, as the last save dialog shows.
    host.expectOpenDialog(std::nullopt);
    host.expectColorDialog(rgb(0, 0, 255));
    host.expectPrinterDialog(true);
    EXPECT_EQ(host.saveFileDialog({"Save", "x.sdb", "*.sdb", "/tmp"}), std::optional<std::string>("/tmp/x.sdb"));
    EXPECT_EQ(host.openFileDialog({"Open", "*.jdb", "", ""}), std::nullopt);
    // Colours keep red in the lowest byte and blue in the highest, so rgb(0, 0, 255) is 0xFF0000.
    EXPECT_EQ(host.colorDialog(0), std::optional<Color>(0xFF0000));
    EXPECT_TRUE(host.printerDialog());
    // The colour and printer dialogs add nothing to this list; it holds the save and open options
    // in call order.
    EXPECT_EQ(host.fileDialogs().size(), 2u);
    EXPECT_EQ(host.fileDialogs()[0].filter, "*.sdb");
    std::optional<std::string> r;
    EXPECT_NONFATAL_FAILURE(r = host.saveFileDialog({}), "Unexpected save dialog");
    EXPECT_EQ(r, std::nullopt);
}

TEST(TestHostClock, DateAndTimeFollowTheVirtualClock) {
    TestHost host;
    host.setNow({2024, 2, 28, 23, 59, 30});
    EXPECT_EQ(host.now(), (DateTime{2024, 2, 28, 23, 59, 30}));
    // 31 seconds after 23:59:30 is 00:00:01 on the next day, which in 2024 is 29 February.
    host.advance(31000);
    EXPECT_EQ(host.now(), (DateTime{2024, 2, 29, 0, 0, 1}));   // a leap day
    // Sleeping moves the virtual clock just as advance does, without real waiting. A full day is
    // 86,400,000 ms, which still fits an int.
    host.sleepMs(24 * 3600 * 1000);
    EXPECT_EQ(host.now(), (DateTime{2024, 3, 1, 0, 0, 1}));
    host.setNow({1999, 12, 31, 23, 59, 59});
    host.advance(1000);
    EXPECT_EQ(host.now(), (DateTime{2000, 1, 1, 0, 0, 0}));
    // Setting the date a second time leaves the tick count alone: 31,000 + 86,400,000 + 1,000 =
    // 86,432,000 ms since the host was created.
    EXPECT_EQ(host.tickMs(), 31000 + 24 * 3600 * 1000LL + 1000);
}

TEST(TestHostRecords, BeepsPointerHelpProgramsAndClipboard) {
    TestHost host;
    host.beep();
    host.beep();
    host.pointerHourglass();
    host.pointerDefault();
    host.showHelp("SURVEY.HLP", "Vantrel");
    EXPECT_TRUE(host.startProgram("zentconv", {"in.jdb", "out.sdb"}));
    host.setStartProgramResult(false);
    // A start that reports failure is recorded too, hence two entries below.
    EXPECT_FALSE(host.startProgram("browser", {}));
    host.clipboardSetText("copied");
    EXPECT_EQ(host.clipboardText(), "copied");
    host.clipboardClear();
    EXPECT_EQ(host.beeps(), 2);
    EXPECT_EQ(host.pointerChanges(), (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
    EXPECT_EQ(host.pointer(), Pointer::Default);
    EXPECT_EQ(host.helpCalls(), (std::vector<HelpCall>{{"SURVEY.HLP", "Vantrel"}}));
    ASSERT_EQ(host.startedPrograms().size(), 2u);
    EXPECT_EQ(host.startedPrograms()[0], (ProgramStart{"zentconv", {"in.jdb", "out.sdb"}}));
    EXPECT_EQ(host.clipboard(), "");
    EXPECT_EQ(host.clipboardClears(), 1);
}

TEST(TestHostConfiguration, ScreenFontsAndPrinter) {
    TestHost host;
    EXPECT_EQ(host.screenWidth(), 15360);
    EXPECT_EQ(host.screenHeight(), 11520);
    // The lower-case name finds "Wingdings", so font lookup ignores case.
    EXPECT_TRUE(host.fontAvailable("wingdings"));
    EXPECT_TRUE(host.fontAvailable("Fixedsys"));
    EXPECT_TRUE(host.fontAvailable("Terminal"));
    host.removeSymbolFonts();
    EXPECT_FALSE(host.fontAvailable("Wingdings"));
    EXPECT_FALSE(host.fontAvailable("Monotype Sorts"));
    EXPECT_TRUE(host.fontAvailable("MS Sans Serif"));
    host.setScreenSize(9600, 7200);
    EXPECT_EQ(host.screenWidth(), 9600);
    print::Printer& p = host.printer();
    // Code printing through the Host interface reaches the same object the test inspects, so its
    // output can be checked there.
    EXPECT_EQ(&p, static_cast<print::Printer*>(&host.recordingPrinter()));
    Font f;
    f.size = 9;
    EXPECT_DOUBLE_EQ(host.textWidth(f, "abc"), 3 * 108);
    EXPECT_DOUBLE_EQ(host.textHeight(f), 216);
}

TEST(TestHostActions, DoEventsRunsQueuedActionsIncludingThoseTheyQueue) {
    TestHost host;
    std::vector<int> order;
    host.post([&] {
        order.push_back(1);
        // Posted while the first action runs, this goes behind the one already waiting, giving 1,
        // 2, 3. The same doEvents call must keep going until the queue is empty, or 3 would be
        // missing.
        host.post([&] { order.push_back(3); });
    });
    host.post([&] { order.push_back(2); });
    host.doEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.doEventsCalls(), 1);
}

}  // namespace
}  // namespace forms
