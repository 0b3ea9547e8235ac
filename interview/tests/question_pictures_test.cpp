// Question pictures: View Image shows the picture over the window, Return to Survey brings the
// question back as it was; a damaged picture shows nothing and leaves the window usable.
#include "answer_test_support.h"
#include "core/formats/survey_definition.h"
#include "interview/question_pictures.h"
#include "testing/odd_files.h"
#include "testing/spelt_family.h"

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

// A question's picture is named from the survey's name. Where that name is the survey's own
// (question 202 of "Sales.2024.sdb", question 1 of "Poll.001.sdb") or the file there holds a survey
// definition (a copy of one as "Poll.001.sdb" beside "Poll.sdb.sdb"), it is no picture: the question
// offers no View Image, nothing is shown, and the folder stays as it was. A picture shows under any
// other name, also one that only looks like a survey's ("Sales.0014.sdb"; before, never shown).
TEST_F(PicturesTest, NoPictureUnderTheNameOfASurvey) {
    struct Case {
        std::vector<std::string> names;   // definition, response file, text store
        int questions;
        int question;                     // whose picture is looked at
        const char* picture;              // a file written there ("": none but the survey)
        bool pictureIsSurvey;             // that file is a copy of the survey's definition, not a picture
        bool shown;
    };
    const std::vector<Case> cases = {
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, 202, 202, "", false, false},
        {{"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"}, 2, 1, "Sales.0014.sdb", false, true},
        {{"Poll.001.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, 1, "", false, false},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, 1, "Poll.001.sdb", false, true},
        {{"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, 2, 1, "Poll.001.sdb", true, false},
        {{"Poll.sdb", "Poll.rdb", "Poll.tdb"}, 2, 1, "Poll.001", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        const std::string where = folder + "/case" + std::to_string(++n);
        std::filesystem::create_directories(where);
        SurveyBuilder b = plainSurvey();
        for (int q = 1; q <= c.questions; ++q)
            b.addQuestion(FixtureQuestion::rating("R" + std::to_string(q), "Rate.", answers(3), "", "", ""));
        path = survey_testing::writeSpelt(b, where, c.names);
        if (*c.picture && c.pictureIsSurvey)
            std::filesystem::copy_file(path, where + "/" + c.picture);
        else if (*c.picture)
            writeTinyBmp(where + "/" + c.picture);
        const auto before = survey_testing::folderSnapshot(where);
        launch(path);
        ASSERT_TRUE(state->sdbOpen);
        ASSERT_EQ(shownQuestion(), 1);
        EXPECT_EQ(state->hasPicture.at(static_cast<std::size_t>(c.question)) != 0, c.shown);
        if (c.question == 1) {
            EXPECT_EQ(main().buttonViewImageTop.visible(), c.shown);
        }
        vantrel::showQuestionPicture(*state, c.question);
        EXPECT_EQ(main().imageGlobal.visible(), c.shown);
        EXPECT_EQ(main().buttonCloseImage.visible(), c.shown);
        if (c.shown) {
            ASSERT_TRUE(main().buttonCloseImage.click());
        } else {
            EXPECT_TRUE(main().frameControl.visible());
            EXPECT_EQ(survey_testing::folderSnapshot(where), before);
        }
    }
}

}  // namespace
}  // namespace vantrel_testing
