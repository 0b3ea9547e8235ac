// The respondent's comment: kept between visits of the window, limited to 1250 characters on
// every input path, stored with the response.
#include "answer_test_support.h"

namespace vantrel_testing {
namespace {

class CommentsTest : public AnswersTest {
protected:
    // Builds a survey whose only question is an information screen, so no answer is needed before
    // the comment window can be opened. The flag goes into the survey header before start; 0
    // stands for a survey that takes no comments.
    void startCommented(int16_t comments = 1) {
        SurveyBuilder b = plainSurvey();
        b.header().options.commentsEnabled = comments;
        b.addQuestion(FixtureQuestion::info("Intro", "Hello."));
        start(b);
    }
    // Opens the comment window and runs `work` in it; Return to Survey closes it.
    void inComments(std::function<void(vantrel::formComments&)> work) {
        // The handler has to be registered before the click below, since that click opens the
        // window and runs it. It holds its own copy of `work`.
        host.onModal<vantrel::formComments>([work](vantrel::formComments& f) {
            work(f);
            f.buttonBackToSurvey.click();
        });
        ASSERT_TRUE(main().buttonEnterComments.click());
    }
};

TEST_F(CommentsTest, CommentIsKeptAndStored) {
    startCommented();
    ASSERT_TRUE(main().buttonEnterComments.visible());
    inComments([](vantrel::formComments& f) {
        EXPECT_TRUE(f.textBoxComments.hasFocus());
        f.textBoxComments.typeText("Nice");
    });
    inComments([](vantrel::formComments& f) {
        EXPECT_EQ(f.textBoxComments.text(), "Nice");
        // Puts the caret behind the four characters of "Nice", so the typed text is appended: 4 +
        // 4 gives the stored length of 8.
        f.textBoxComments.setSelStart(4);
        f.textBoxComments.typeText(" one");
    });
    const auto s = saveAndRead();
    const auto r = s.response(1);
    EXPECT_EQ(r.commentLength, 8);
    EXPECT_EQ(s.text(r.commentPosition, 8), "Nice one");
}

TEST_F(CommentsTest, LimitHoldsForTypingAndPasting) {
    startCommented();
    // Taken as a baseline, so only beeps made inside the window count.
    const int beeps = host.beeps();
    inComments([&](vantrel::formComments& f) {
        forms::TextBox& box = f.textBoxComments;
        // 1249 characters leave room for exactly one more: "b" fits, "c" does not.
        box.paste(std::string(1249, 'a'));
        box.typeText("bc");   // the 1251st character is refused with a beep
        EXPECT_EQ(box.text().size(), 1250u);
        EXPECT_EQ(box.text().back(), 'b');
        EXPECT_EQ(host.beeps(), beeps + 1);
        // Backspace brings the full box down to 1249, so "d" is accepted. This shows that the
        // limit follows the current length and that a refusal does not lock the box.
        box.pressKey(forms::key::Backspace);
        box.typeText("d");
        EXPECT_EQ(box.text().back(), 'd');
        box.paste(std::string(40000, 'x'));   // a paste never passes the limit either
        EXPECT_EQ(box.text().size(), 1250u);
        // With everything selected the paste replaces the old text, so all 1250 places are free
        // again and the 40000 characters are cut to that number.
        box.selectAll();
        box.paste(std::string(40000, 'y'));
        EXPECT_EQ(box.text(), std::string(1250, 'y'));
    });
    const auto s = saveAndRead();
    EXPECT_EQ(s.response(1).commentLength, 1250);
    EXPECT_EQ(s.text(s.response(1).commentPosition, 1250), std::string(1250, 'y'));
}

TEST_F(CommentsTest, LineBreakCountsTwo) {
    startCommented();
    inComments([](vantrel::formComments& f) {
        // 1248 + 2 for the line break reaches 1250, so the "z" after it is dropped.
        f.textBoxComments.paste(std::string(1248, 'a'));
        f.textBoxComments.typeText("\r\nz");
        EXPECT_EQ(f.textBoxComments.text().size(), 1250u);
        EXPECT_EQ(f.textBoxComments.text().substr(1248), "\r\n");
    });
}

TEST_F(CommentsTest, NoCommentWhenTheSurveyTakesNone) {
    startCommented(0);
    EXPECT_FALSE(main().buttonEnterComments.visible());
    const auto s = saveAndRead();
    // Without a comment both the position and the length in the stored response stay 0.
    EXPECT_EQ(s.response(1).commentPosition, 0);
    EXPECT_EQ(s.response(1).commentLength, 0);
}

TEST_F(CommentsTest, NextInterviewStartsWithoutTheComment) {
    startCommented();
    inComments([](vantrel::formComments& f) { f.textBoxComments.typeText("First"); });
    // Saving ends the first interview, which lets Start Survey begin the next one in the same
    // program run.
    saveAndRead();
    ASSERT_TRUE(main().buttonStartSurvey.click());
    inComments([](vantrel::formComments& f) { EXPECT_EQ(f.textBoxComments.text(), ""); });
}

}  // namespace
}  // namespace vantrel_testing
