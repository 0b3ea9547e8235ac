// The size and alignment of the question text, applied to the editor and stored in the header.
#include "editor_test_support.h"
#include "quillmark/editor/question_text_look.h"

using namespace editor_test;

// Opens a three-question survey in the editor, changes the size or alignment of its question text,
// and compares the form's text boxes with the header read back through stored(). The alignment
// picks which of the boxes 0 to 2 is shown, while a size change sets the font of all three.
TEST_F(EditorFixture, AlignmentChangeWhileEditingKeepsTheTextInTheNewBox) {
    open(threeQuestions(2));
    ASSERT_TRUE(form().buttonModifyQuestion.click());
    ASSERT_TRUE(form().textBoxQuestion(0).replaceText(" now"));
    const std::string text = form().textBoxQuestion(0).text();
    quillmark::setQuestionTextAlignment(editor, 2);
    EXPECT_EQ(editor.questionBoxIndex, 2);
    EXPECT_TRUE(form().textBoxQuestion(2).visible());
    EXPECT_FALSE(form().textBoxQuestion(0).visible());
    EXPECT_TRUE(form().textBoxQuestion(2).enabled());
    EXPECT_EQ(form().textBoxQuestion(2).text(), text);
    ASSERT_TRUE(form().buttonActionOK.click());
    const auto s = stored();
    // The stored segment carries the prefix "0  " ahead of the text, which the box shows without
    // it.
    EXPECT_EQ(s.questions[1].segments[0], "0  " + text);
    EXPECT_EQ(s.header.options[6], 2);      // textAlignment
    EXPECT_EQ(s.header.respondentCount, 2);
}

TEST_F(EditorFixture, TextSizesSetTheFontAndAreStored) {
    open(threeQuestions(0));
    struct Case {
        int16_t mode;
        const char* font;
        double size;
        bool bold;
    };
    for (const Case& c : {Case{2, "MS Sans Serif", 14, true}, Case{1, "MS Sans Serif", 10, true},
                          Case{3, "Terminal", 9, false}, Case{0, "MS Sans Serif", 12, true}}) {
        SCOPED_TRACE(c.mode);
        quillmark::setQuestionTextSize(editor, c.mode);
        // The hidden boxes are checked too, since a later alignment change brings one of them into
        // view.
        for (int i = 0; i <= 2; ++i) {
            EXPECT_EQ(form().textBoxQuestion(i).font().name, c.font);
            EXPECT_EQ(form().textBoxQuestion(i).font().bold, c.bold);
        }
        EXPECT_EQ(stored().header.options[5], c.mode);   // textSizeMode
        EXPECT_EQ(quillmark::questionTextChecks(designer).size, c.mode);
    }
    // Without Terminal the DOS look falls back to Fixedsys; without any fixed font nothing is stored.
    host.setScreenFonts({"MS Sans Serif", "Fixedsys"});
    quillmark::setQuestionTextSize(editor, 3);
    EXPECT_EQ(form().textBoxQuestion(0).font().name, "Fixedsys");
    // Storing 0 first gives the refused change below something to differ from: options[5] must
    // still be 0 afterwards, neither the 3 of the Fixedsys step nor the 3 just asked for.
    quillmark::setQuestionTextSize(editor, 0);
    host.setScreenFonts({"MS Sans Serif"});
    host.expectMsgBox("Cannot set to DOS Mode!", "No DOS equivalent fonts found.", forms::MsgResult::OK);
    quillmark::setQuestionTextSize(editor, 3);
    EXPECT_EQ(stored().header.options[5], 0);
}
