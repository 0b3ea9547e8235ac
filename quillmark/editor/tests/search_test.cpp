// Find: through keywords, question texts and answer lists, in question order, with Find Next.
#include "editor_test_support.h"
#include "quillmark/editor/form_search.h"

using namespace editor_test;
using quillmark::formSearch;
using survey_testing::FixtureQuestion;

namespace {

// The word "age" is planted so that the place of a match can be told from the question reached:
// question 2 has it as its keyword, question 4 inside the keyword "Stage" and in the rating label
// "page", and question 5 in the answer "Teenage". Question 3, where both tests start, does not
// contain it.
survey_testing::SurveyBuilder searchSurvey() {
    survey_testing::SurveyBuilder b;
    b.addQuestion(FixtureQuestion::info("Intro", "Hello"));
    b.addQuestion(FixtureQuestion::info("AGE", "How old?"));
    b.addQuestion(FixtureQuestion::singleChoice("Town", "Where?", {{"North", 0}, {"South", 0}}));
    b.addQuestion(FixtureQuestion::rating("Stage", "Rate", {{"1", 0}, {"2", 0}}, "page", "", ""));
    b.addQuestion(FixtureQuestion::singleChoice("Group", "Which group?", {{"Child", 0}, {"Teenage", 0}}));
    b.addQuestion(FixtureQuestion::info("End", "Bye"));
    return b;
}

const char* const Title = "Keyword Search Information Message";

}  // namespace

TEST_F(EditorFixture, FindAndFindNextWalkTheMatchesThenStartAgain) {
    open(searchSurvey().write(dir.path(), "Poll"));
    showQuestion(3);
    host.expectMsgBox(Title, "No More keyword Matches, Search Exhausted", forms::MsgResult::OK);
    // The handler is registered before the menu command because it runs while that command shows
    // the dialog. The message boxes raised inside must be announced earlier still.
    host.onModal<formSearch>([&](formSearch& f) {
        ASSERT_TRUE(f.checkBoxKeyword.value() == 1);
        f.checkBoxKeyword.setValue(0);   // "Stage" would match by its keyword
        ASSERT_TRUE(f.textBoxSearchWord.replaceText("age"));
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 5);   // keywords off: question 2 matches by keyword only
        EXPECT_EQ(f.buttonFind.caption(), "&Find Next");
        f.checkBoxKeyword.setValue(1);
        ASSERT_TRUE(f.textBoxSearchWord.replaceText("AGE"));
        // A changed word turns the button back to "&Find", and the next click searches from the
        // first question. It reaches 2 although question 5 is on show.
        EXPECT_EQ(f.buttonFind.caption(), "&Find");
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 2);
        EXPECT_EQ(form().textBoxKeyword.text(), "AGE");
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 4);   // keyword "Stage"; the rating label "page" is not searched
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 5);   // the answer "Teenage"
        EXPECT_EQ(form().textBoxQuestion(0).text(), "Which group?");
        ASSERT_TRUE(f.buttonFind.click());        // exhausted: the main window stays on question 5
        EXPECT_EQ(designer.currentQuestion, 5);
        EXPECT_EQ(form().scrollBarQuestion.value(), 5);
        EXPECT_EQ(f.buttonFind.caption(), "&Find");
        // After the exhausted box the same word starts over from the first question, so the match
        // is again 2, not one after 5.
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 2);
        ASSERT_TRUE(f.buttonCancel.click());
    });
    quillmark::menuSearchQuestion_Click(editor);
    EXPECT_TRUE(editor.formSearch.isLoaded());   // kept with its word for the next Find
}

// A word without a single match gets another text than a search that ran out of matches, and the
// main window must not move.
TEST_F(EditorFixture, FindOfAWordNoQuestionHoldsLeavesTheShownQuestion) {
    open(searchSurvey().write(dir.path(), "Poll"));
    showQuestion(3);
    host.expectMsgBox(Title, "No keywords have been found that match\r\nthe search keyword Currently Selected",
                      forms::MsgResult::OK);
    host.onModal<formSearch>([&](formSearch& f) {
        ASSERT_TRUE(f.textBoxSearchWord.replaceText("zebra"));
        ASSERT_TRUE(f.buttonFind.click());
        EXPECT_EQ(designer.currentQuestion, 3);
        // "Town" is the keyword of question 3, so the fields as well as the number still belong to
        // the question shown before.
        EXPECT_EQ(form().textBoxKeyword.text(), "Town");
        // F8 and F7 move the main window's question; PgDn does not.
        f.textBoxSearchWord.pressKey(forms::key::F8);
        EXPECT_EQ(form().scrollBarQuestion.value(), 4);
        f.textBoxSearchWord.pressKey(forms::key::PageDown);
        EXPECT_EQ(form().scrollBarQuestion.value(), 4);
        f.textBoxSearchWord.pressKey(forms::key::F7);
        EXPECT_EQ(form().scrollBarQuestion.value(), 3);
        ASSERT_TRUE(f.buttonCancel.click());
    });
    quillmark::menuSearchQuestion_Click(editor);
}
