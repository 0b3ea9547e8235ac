// Question pictures: View Image shows the picture over the window, Return to Survey brings the
// question back as it was; a damaged picture shows nothing and leaves the window usable.
#include "answer_test_support.h"
#include "core/formats/survey_definition.h"

namespace vantrel_testing {
namespace {

class PicturesTest : public AnswersTest {
protected:
    void startPictured(bool damaged) {
        SurveyBuilder b = plainSurvey();
        b.addQuestion(FixtureQuestion::info("Intro", "Hello."));
        b.addQuestion(FixtureQuestion::rating("Rate", "Rate.", answers(5), "", "", ""));
        path = folder + "/Pics.sdb";
        b.write(folder, "Pics");
        const std::string picture = core::questionPicturePath(path, 2);
        if (damaged)
            survey_testing::writeFileBytes(picture, "BMnot a picture");
        else
            writeTinyBmp(picture);
        launch(path);
    }
};

TEST_F(PicturesTest, PictureFileNames) {
    EXPECT_EQ(core::questionPicturePath("/data/POLL.SDB", 7), "/data/POLL.007");
    EXPECT_EQ(core::questionPicturePath("/data/POLL", 7), "/data/POLL.007");
    EXPECT_EQ(core::questionPicturePath("/data/POLL.SDB", 42), "/data/POLL.042");
    EXPECT_EQ(core::questionPicturePath("/data/POLL.SDB", 120), "/data/POLL.120");
}

TEST_F(PicturesTest, ViewImageAndReturnToSurvey) {
    startPictured(false);
    EXPECT_FALSE(main().buttonViewImageTop.visible());
    main().buttonNextQuestion.click();
    ASSERT_TRUE(main().buttonViewImageTop.visible());
    main().buttonRate(3).click();
    ASSERT_TRUE(main().buttonViewImageBot.click());
    EXPECT_TRUE(main().frameStart.visible());
    EXPECT_TRUE(main().imageGlobal.visible());
    EXPECT_TRUE(main().buttonCloseImage.visible());
    EXPECT_FALSE(main().frameControl.visible());
    EXPECT_EQ(main().imageGlobal.left(), (main().frameStart.width() - main().imageGlobal.width() - 0.5) / 2);
    main().imageGlobal.click();   // a click on the picture changes nothing
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    ASSERT_TRUE(main().buttonCloseImage.click());
    EXPECT_FALSE(main().frameStart.visible());
    EXPECT_TRUE(main().frameControl.visible());
    EXPECT_TRUE(main().buttonViewImageTop.visible());
    EXPECT_TRUE(main().buttonViewImageBot.visible());
    EXPECT_TRUE(main().buttonRate(3).fontBold());
    EXPECT_EQ(chosen(2), 3);
}

// While the picture shows, the question's controls take neither the focus nor keys: Tab, Space
// and typing leave the answer as it was, and Enter is Return to Survey.
TEST_F(PicturesTest, TheQuestionUnderThePictureTakesNoKeys) {
    startPictured(false);
    main().buttonNextQuestion.click();
    ASSERT_TRUE(main().buttonRate(2).setFocus());
    ASSERT_TRUE(main().buttonViewImageTop.click());
    EXPECT_TRUE(main().buttonCloseImage.hasFocus());
    for (int i = 0; i < 4; ++i) {
        host.pressKey(forms::key::Tab);
        EXPECT_FALSE(main().buttonRate(1 + i).hasFocus()) << i;
        EXPECT_TRUE(main().buttonCloseImage.hasFocus()) << i;
    }
    host.typeText("4x");
    EXPECT_EQ(chosen(2), 0);
    EXPECT_TRUE(main().buttonCloseImage.visible());
    host.pressKey(forms::key::Enter);
    EXPECT_FALSE(main().buttonCloseImage.visible());
    EXPECT_TRUE(main().frameControl.visible());
    EXPECT_EQ(chosen(2), 0);
    ASSERT_TRUE(main().buttonRate(4).click());
    EXPECT_EQ(chosen(2), 4);
}

TEST_F(PicturesTest, DamagedPictureShowsNothing) {
    startPictured(true);
    main().buttonNextQuestion.click();
    ASSERT_TRUE(main().buttonViewImageTop.visible());
    ASSERT_TRUE(main().buttonViewImageTop.click());
    EXPECT_FALSE(main().frameStart.visible());
    EXPECT_TRUE(main().frameControl.visible());
    EXPECT_TRUE(main().buttonViewImageTop.visible());
    ASSERT_TRUE(main().buttonRate(4).click());
    EXPECT_EQ(chosen(2), 4);
}

TEST_F(PicturesTest, PictureRemovedAfterOpeningShowsNothing) {
    startPictured(false);
    main().buttonNextQuestion.click();
    std::remove(core::questionPicturePath(path, 2).c_str());
    ASSERT_TRUE(main().buttonViewImageTop.click());
    EXPECT_FALSE(main().frameStart.visible());
    EXPECT_TRUE(main().buttonViewImageTop.visible());
}

}  // namespace
}  // namespace vantrel_testing
