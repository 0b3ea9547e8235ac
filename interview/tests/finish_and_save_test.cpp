// Finishing an interview: Save, Discard and Return to Survey, the stored bytes of every choice
// question (answered, unanswered, never reached), the comment, the next respondent, the count
// taken from the file, the print offer, and a save that cannot get the lock.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "interview/finish_interview.h"
#include "interview/survey_opening.h"
#include "interview_fixture.h"
#include "testing/temp_folder.h"
#include "platform/files/files.h"
#include "testing/spelt_family.h"
#include "testing/child_processes.h"

namespace vantrel_testing {
namespace {

constexpr char FF = static_cast<char>(255);

class FinishTest : public InterviewTest {
protected:
    // 1 single (3 answers, Other 20 on answer 3), 2 multiple (5, Other 15), 3 single (14: two
    // columns), 4 single (30: drop-down), 5 multiple (26: list; answered, it jumps to 7),
    // 6 single (never reached), 7 multiple (left unanswered), 8 single (left unanswered), 9 info.
    SurveyBuilder roadSurvey() {
        SurveyBuilder b;
        b.header().title = "  Road survey  ";
        b.header().options.skipPatternsEnabled = 1;
        b.header().options.commentsEnabled = 1;
        b.header().options.useLetterLabels = 1;
        b.header().options.allowPrintAnswers = 0;
        b.header().addressLines[0] = "  Acme Research  ";
        b.addQuestion(FixtureQuestion::singleChoice("colour", "Which colour?", answers(3), 20));
        b.addQuestion(FixtureQuestion::multipleChoice("things", "Which things?", answers(5), 15));
        b.addQuestion(FixtureQuestion::singleChoice("many", "Pick one of many", answers(14)));
        b.addQuestion(FixtureQuestion::singleChoice("long", "Pick from the list", answers(30)));
        b.addQuestion(FixtureQuestion::multipleChoice("longmulti", "Pick all that apply", answers(26, {7})));
        b.addQuestion(FixtureQuestion::singleChoice("skipped", "Never asked", answers(2)));
        b.addQuestion(FixtureQuestion::multipleChoice("open", "Left alone", answers(3)));
        b.addQuestion(FixtureQuestion::singleChoice("alone", "Left alone too", answers(2)));
        b.addQuestion(FixtureQuestion::info("bye", "That is all."));
        return b;
    }

    void next() { ASSERT_TRUE(main().buttonNextQuestion.click()); }

    // Answers the road survey as one respondent and arrives at question 9.
    void answerRoad(const std::string& otherText = "Blue sky") {
        ASSERT_EQ(shownQuestion(), 1);
        ASSERT_TRUE(main().button(3).click());
        ASSERT_TRUE(main().textBoxAnswerOther1.visible());
        ASSERT_TRUE(main().textBoxAnswerOther1.typeText(otherText));
        next();
        ASSERT_EQ(shownQuestion(), 2);
        ASSERT_TRUE(main().button(1).click());
        ASSERT_TRUE(main().button(5).click());
        ASSERT_TRUE(main().textBoxAnswerOther1.typeText("Extra"));
        next();
        ASSERT_TRUE(main().button(13).click());
        next();
        ASSERT_TRUE(main().comboBoxAnswers.chooseItem(27));
        next();
        ASSERT_TRUE(main().listBoxAnswers.chooseItem(0));
        ASSERT_TRUE(main().listBoxAnswers.chooseItem(25));
        next();
        ASSERT_EQ(shownQuestion(), 7);
        next();
        next();
        ASSERT_EQ(shownQuestion(), 9);
    }

    void typeComment(const std::string& text) {
        host.onModal<vantrel::formComments>([text](vantrel::formComments& f) {
            f.textBoxComments.typeText(text);
            f.buttonBackToSurvey.click();
        });
        ASSERT_TRUE(main().buttonEnterComments.click());
    }

    survey_testing::StoredSurvey stored(const std::string& path) { return survey_testing::readSurvey(path); }
};

TEST_F(FinishTest, SavedResponseHoldsEveryChoiceQuestionAsStored) {
    const std::string path = write(roadSurvey());
    host.setNow({2024, 3, 4, 5, 6, 7});
    launch(path);
    closeThankYouAlways();
    answerRoad();
    typeComment("Good survey");
    answerConfirm(vantrel::endSave);
    next();   // past the last question: Finish

    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 1);
    ASSERT_EQ(s.rdb.size(), 26u + 8u * 9u);
    const auto r = s.response(1);
    EXPECT_EQ(r.stamp.substr(0, 10), "03-04-2024");
    EXPECT_EQ(r.stamp.substr(11, 8), "05:06:07");
    // Text store: the 160-byte header, then the texts in question order.
    const std::vector<int32_t> values = {0, 3, 170, 13, 27, 188, 0, 0, 0, 0};
    const std::vector<int32_t> refs = {0, 161, 180, 186, 187, 198, 199, 0, 200, 0};
    for (int q = 1; q <= 9; ++q) {
        EXPECT_EQ(r.values[static_cast<std::size_t>(q)], values[static_cast<std::size_t>(q)]) << "question " << q;
        EXPECT_EQ(r.textRefs[static_cast<std::size_t>(q)], refs[static_cast<std::size_t>(q)]) << "question " << q;
    }
    EXPECT_EQ(r.commentPosition, 201);
    EXPECT_EQ(r.commentLength, 11);
    const std::string expectedTexts = std::string("Blue sky") + FF + "2  1  5  " + FF + "Extra" + FF + FF + FF +
                                      "2  1  26 " + FF + FF + FF + FF + "Good survey";
    ASSERT_EQ(s.tdb.size(), 160u + expectedTexts.size());
    EXPECT_EQ(survey_testing::swapped(s.tdb.substr(160)), expectedTexts);

    // Back on the start screen with the survey still open.
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    EXPECT_TRUE(main().buttonStartSurvey.enabled());
    EXPECT_TRUE(main().frameStart.visible());
    EXPECT_TRUE(state->sdbOpen);
    EXPECT_EQ(main().caption(), "Road survey");
}

TEST_F(FinishTest, ThankYouWindowNamesTheOrganisation) {
    const std::string path = write(roadSurvey());
    launch(path);
    std::string company, address1;
    host.onModal<vantrel::formThankyou>([&](vantrel::formThankyou& f) {
        company = f.labelCompany.caption();
        address1 = f.labelAddress1.caption();
        f.buttonOK.click();
    });
    finishWith(vantrel::endSave);
    EXPECT_EQ(company, "Acme Research");
    EXPECT_EQ(address1, "");
    EXPECT_FALSE(state->formThankyou.isLoaded());
}

TEST_F(FinishTest, NextRespondentStartsCleanAndIsStoredAsTheNextRecord) {
    const std::string path = write(roadSurvey());
    launch(path);
    closeThankYouAlways();
    answerRoad("First");
    typeComment("First comment");
    finishWith(vantrel::endSave);

    ASSERT_TRUE(main().buttonStartSurvey.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(notAnswered());
    EXPECT_FALSE(main().button(3).fontBold());
    EXPECT_FALSE(main().textBoxAnswerOther1.visible());
    for (int q = 1; q <= 9; ++q) {
        EXPECT_EQ(chosen(q), 0);
        EXPECT_TRUE(state->answers().verbatimTexts[static_cast<std::size_t>(q)].empty());
        EXPECT_TRUE(state->answers().choiceLists[static_cast<std::size_t>(q)].empty());
    }
    EXPECT_TRUE(state->answers().respondentComment.empty());
    ASSERT_TRUE(main().button(2).click());
    finishWith(vantrel::endSave);

    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 2);
    const auto second = s.respondent(2);
    EXPECT_EQ(second.answers.at(1).choice, 2);
    EXPECT_EQ(second.answers.at(1).otherText, "");
    EXPECT_EQ(second.comment, "");
    EXPECT_EQ(s.respondent(1).answers.at(1).otherText, "First");
    EXPECT_EQ(s.respondent(1).comment, "First comment");
}

// Surveys whose names differ only in case are two surveys, also when named with a dot ("Sales.2024"
// makes "Sales.sdb4"): a station stores into the response file of the survey it opened and never
// into the other's; a survey whose files are spelt in mixed case stores into its own files,
// whatever their case, also beside a copy of its definition kept under another name (a backup is
// no survey).
TEST_F(FinishTest, EachSurveyStoresIntoItsOwnFilesWhateverTheCase) {
    struct Case {
        std::string opened;
        std::vector<std::string> family, other;   // definition, responses, texts as on disk
        int respondents;
    };
    std::vector<Case> cases = {
        {"fruit.sdb", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}, 0},
        {"Fruit.sdb", {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}, {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, 2},
        {"fruit.sdb", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "FRUIT.rdb", "FRUIT.tdb"}, 1},
        {"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {}, 2},
        {"SALES.sdb4", {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}, {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}, 0},
        {"Sales.sdb4", {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}, {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}, 2},
        {"Sales.SDB4", {"Sales.SDB4", "sales.rdb4", "sales.tdb4"}, {}, 2},
    };
    for (const std::string& copy : survey_testing::pollDefinitionCopies())
        cases.push_back({"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {copy}, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened + " beside " + (c.other.empty() ? "nothing" : c.other[0]));
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename() != "program") std::filesystem::remove(e.path());
        const auto place = [&](const std::vector<std::string>& names, int respondents) {
            SurveyBuilder b;
            b.header().options.allowPrintAnswers = 0;
            b.addQuestion(FixtureQuestion::singleChoice("colour", "Which colour?", answers(3)));
            b.addQuestion(FixtureQuestion::info("bye", "That is all."));
            for (int r = 0; r < respondents; ++r) b.addRespondent({});
            survey_testing::writeSpelt(b, folder, names);
        };
        place(c.family, c.respondents);
        // A survey without respondents has no response file yet, as New Survey makes it.
        if (c.respondents == 0) std::filesystem::remove(folder + "/" + c.family[1]);
        if (!c.other.empty()) place(c.other, 3);
        std::vector<std::string> otherBytes;
        for (const std::string& name : c.other) otherBytes.push_back(survey_testing::readFileBytes(folder + "/" + name));
        const std::string familyRdb =
            c.respondents == 0 ? std::string() : survey_testing::readFileBytes(folder + "/" + c.family[1]);

        launch(folder + "/" + c.opened);
        closeThankYouAlways();
        ASSERT_EQ(shownQuestion(), 1);
        ASSERT_TRUE(main().button(2).click());
        finishWith(vantrel::endSave);
        state.reset();

        const std::string sdb = survey_testing::readFileBytes(folder + "/" + c.family[0]);
        EXPECT_EQ(survey_testing::decodeHeader(sdb.substr(0, 2048)).respondentCount, c.respondents + 1);
        const std::string rdb = survey_testing::readFileBytes(folder + "/" + c.family[1]);
        EXPECT_EQ(rdb.size(), familyRdb.size() + static_cast<std::size_t>(core::responseRecordLength(2)));
        EXPECT_EQ(rdb.substr(0, familyRdb.size()), familyRdb);
        for (std::size_t i = 0; i < c.other.size(); ++i)
            EXPECT_EQ(survey_testing::readFileBytes(folder + "/" + c.other[i]), otherBytes[i]) << c.other[i];
        std::vector<std::string> everything = c.family;
        everything.insert(everything.end(), c.other.begin(), c.other.end());
        everything.push_back("program");
        EXPECT_EQ(survey_testing::namesIn(folder), survey_testing::sorted(everything));
    }
}

TEST_F(FinishTest, RecordNumberComesFromTheCountOnDisk) {
    SurveyBuilder b = roadSurvey();
    b.header().respondentCount = 3;
    const std::string path = write(b);
    launch(path);
    closeThankYouAlways();
    // Two other stations stored meanwhile: the header on disk says 5.
    {
        std::string sdb = survey_testing::readFileBytes(path);
        sdb[8] = 5;
        survey_testing::writeFileBytes(path, sdb);
    }
    ASSERT_TRUE(main().button(1).click());
    finishWith(vantrel::endSave);
    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 6);
    EXPECT_EQ(s.rdb.size(), 6u * (26u + 8u * 9u));
    EXPECT_EQ(s.response(6).values[1], 1);
}

// A reset of the survey's answers writes the count 0 first and may be stopped before it has
// emptied the files: the old responses and texts then lie beyond the count, or the response file
// is missing. A station opens such a survey without a warning and stores its interview as
// respondent 1, over what lies beyond the count.
TEST_F(FinishTest, WhatLiesBeyondACountOfZeroIsNothingToAStation) {
    enum class Responses { Old, Missing, Empty };
    struct Case {
        const char* name;
        Responses responses;
        bool bannerOnly;   // the text store holds only its header text
    };
    const Case cases[] = {
        {"old responses and texts", Responses::Old, false},
        {"old responses, new text store", Responses::Old, true},
        {"response file deleted", Responses::Missing, false},
        {"response file deleted, new text store", Responses::Missing, true},
        {"response file emptied", Responses::Empty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyBuilder b = roadSurvey();
        for (int r = 1; r <= 3; ++r) {
            survey_testing::FixtureRespondent old;
            old.answers[1].choice = 3;
            old.answers[1].otherText = "Old other " + std::to_string(r);
            old.comment = "Old comment " + std::to_string(r);
            b.addRespondent(old);
        }
        b.header().respondentCount = 0;
        const std::string path = write(b, std::string("Reset") + std::to_string(&c - cases));
        const std::string rdb = core::siblingPath(path, ".rdb");
        const std::string tdb = core::siblingPath(path, ".tdb");
        const std::size_t oldRdbSize = survey_testing::readFileBytes(rdb).size();
        if (c.responses == Responses::Missing) files::kill(rdb);
        if (c.responses == Responses::Empty) survey_testing::writeFileBytes(rdb, "");
        if (c.bannerOnly) survey_testing::writeFileBytes(tdb, core::tdbHeaderText(core::Program::Vantrel));

        launch(path);   // no message box is expected
        closeThankYouAlways();
        ASSERT_TRUE(main().button(3).click());
        ASSERT_TRUE(main().textBoxAnswerOther1.typeText("New other"));
        finishWith(vantrel::endSave);
        state.reset();

        const auto s = stored(path);
        EXPECT_EQ(s.header.respondentCount, 1);
        const auto first = s.respondent(1);
        EXPECT_EQ(first.answers.at(1).choice, 3);
        EXPECT_EQ(first.answers.at(1).otherText, "New other");
        EXPECT_EQ(first.comment, "");
        EXPECT_EQ(s.rdb.size(), c.responses == Responses::Old ? oldRdbSize : 26u + 8u * 9u);
    }
}

// While a station holds the survey open, another program resets it the way a file-level reset
// does: the count 0, an empty response file and a text store holding only its header text put in
// place of the files the station holds. The station's interview is stored in the files the survey
// names now, as respondent 1 with its texts, and not into the files taken off their names.
TEST_F(FinishTest, AnInterviewIsStoredInTheFilesTheSurveyNamesWhenTheyWereReplacedMeanwhile) {
    SurveyBuilder b = roadSurvey();
    for (int r = 1; r <= 2; ++r) b.addRespondent(survey_testing::FixtureRespondent{});
    const std::string path = write(b);
    const std::string rdb = core::siblingPath(path, ".rdb");
    const std::string tdb = core::siblingPath(path, ".tdb");
    launch(path);
    closeThankYouAlways();
    ASSERT_TRUE(main().button(3).click());
    ASSERT_TRUE(main().textBoxAnswerOther1.typeText("New other"));

    const int reset = survey_testing::exitCodeOfChild([&] {
        std::string sdb = survey_testing::readFileBytes(path);
        sdb[8] = 0;
        survey_testing::writeFileBytes(path, sdb);
        survey_testing::writeFileBytes(rdb + ".new", "");
        std::filesystem::rename(rdb + ".new", rdb);
        survey_testing::writeFileBytes(tdb + ".new", core::tdbHeaderText(core::Program::Tabulon));
        std::filesystem::rename(tdb + ".new", tdb);
        return 0;
    });
    ASSERT_EQ(reset, 0);
    finishWith(vantrel::endSave);
    EXPECT_TRUE(state->responseSaved);
    state.reset();

    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 1);
    ASSERT_EQ(s.rdb.size(), 26u + 8u * 9u);
    EXPECT_EQ(s.respondent(1).answers.at(1).choice, 3);
    EXPECT_EQ(s.respondent(1).answers.at(1).otherText, "New other");
    EXPECT_EQ(s.tdb.substr(0, core::tdbHeaderText(core::Program::Tabulon).size()),
              core::tdbHeaderText(core::Program::Tabulon));
}

// "*" and "?" are characters of Linux file names: a survey named with them opens from the command
// line and stores its response in the files of exactly that name.
TEST_F(FinishTest, ASurveyNamedWithWildcardCharactersStoresItsResponse) {
    const std::string other = write(roadSurvey(), "PollX");
    const std::string otherBytes = survey_testing::readFileBytes(other);
    for (const std::string name : {"Poll?", "*", "Po*l"}) {
        SCOPED_TRACE(name);
        const std::string path = write(roadSurvey(), name);
        launch(path);
        closeThankYouAlways();
        ASSERT_TRUE(main().button(1).click());
        finishWith(vantrel::endSave);
        const auto s = stored(path);
        EXPECT_EQ(s.header.respondentCount, 1);
        EXPECT_EQ(s.response(1).values[1], 1);
    }
    EXPECT_EQ(survey_testing::readFileBytes(other), otherBytes);
}

TEST_F(FinishTest, DiscardWritesNothingAndReturnsToTheStartScreen) {
    const std::string path = write(roadSurvey());
    launch(path);
    const std::string sdbBefore = survey_testing::readFileBytes(path);
    ASSERT_TRUE(main().button(1).click());
    finishWith(vantrel::endDiscard);
    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 0);
    EXPECT_TRUE(s.rdb.empty());
    EXPECT_EQ(s.tdb.size(), 160u);
    EXPECT_EQ(survey_testing::readFileBytes(path), sdbBefore);
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    EXPECT_TRUE(main().buttonStartSurvey.enabled());
}

TEST_F(FinishTest, DiscardAnsweredNoKeepsTheWindowOpen) {
    const std::string path = write(roadSurvey());
    launch(path);
    ASSERT_TRUE(main().button(1).click());
    bool stillShown = false;
    host.onModal<vantrel::formConfirm>([&](vantrel::formConfirm& f) {
        f.buttonDiscardAnswers.click();
        stillShown = f.visible();
        f.buttonReturnToSurvey.click();
    });
    host.expectMsgBox("Confirm Discard", "Discard answers?", forms::MsgResult::No);
    ASSERT_TRUE(main().buttonFinishSurvey.click());
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(state->endChoice, vantrel::endReturn);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(chosen(1), 1);
}

TEST_F(FinishTest, ReturnToSurveyAndTheCloseBoxKeepTheInterviewGoing) {
    const std::string path = write(roadSurvey());
    launch(path);
    closeThankYouAlways();
    ASSERT_TRUE(main().button(2).click());
    next();
    ASSERT_EQ(shownQuestion(), 2);
    answerConfirm(vantrel::endReturn);
    ASSERT_TRUE(main().buttonFinishSurvey.click());
    EXPECT_EQ(shownQuestion(), 2);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());

    // A first save would leave endChoice at Save: the close box of the next showing still
    // means Return to Survey, not the previous choice.
    state->endChoice = vantrel::endSave;
    host.onModal<vantrel::formConfirm>([](vantrel::formConfirm& f) { f.closeBox(); });
    ASSERT_TRUE(main().buttonFinishSurvey.click());
    EXPECT_EQ(state->endChoice, vantrel::endReturn);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(stored(path).header.respondentCount, 0);
    ASSERT_TRUE(main().buttonPreviousQuestion.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(main().button(2).fontBold());
}

TEST_F(FinishTest, InterviewStartedOverWhileTheWindowIsOpenIsNotStored) {
    const std::string path = write(roadSurvey());
    launch(path);
    ASSERT_TRUE(main().button(2).click());
    // What the idle time-out's Start Over does inside the window's modal loop.
    host.onModal<vantrel::formConfirm>([&](vantrel::formConfirm& f) {
        f.buttonSaveAnswers.click();
        state->formConfirm.unload();
        state->keepSurveyOpen = true;
        vantrel::endSession(*state);
        ASSERT_TRUE(state->formMain->buttonStartSurvey.isUsable());
        state->formMain->buttonStartSurvey_Click();
    });
    ASSERT_TRUE(main().buttonFinishSurvey.click());
    EXPECT_EQ(stored(path).header.respondentCount, 0);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_EQ(chosen(1), 0);
}

TEST_F(FinishTest, CorruptedAnswerIsReportedAndNothingIsStored) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("a", "A", answers(2)));
    b.addQuestion(FixtureQuestion::singleChoice("b", "B", answers(2)));
    b.addQuestion(FixtureQuestion::rating("c", "C", answers(5), "low", "high", "mid"));
    const std::string path = write(b);
    launch(path);
    state->answers().chosenAnswers[3] = 9;   // beyond the question's 5 points
    host.expectMsgBox("Answer for question  3 Corrupted",
                      "Your survey answers have been corrupted\r\nand will NOT be saved to the survey file.\r\n"
                      "Please inform your survey administrator!",
                      forms::MsgResult::OK);
    finishWith(vantrel::endSave);
    EXPECT_EQ(host.msgBoxes().back().icon, forms::MsgIcon::Critical);
    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 0);
    EXPECT_TRUE(s.rdb.empty());
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
}

TEST_F(FinishTest, PrintOfferNoAndTheReprintLoop) {
    SurveyBuilder b = roadSurvey();
    b.header().options.allowPrintAnswers = 1;
    const std::string path = write(b);
    create(path);
    int dialogs = 0, printed = 0;
    state->hooks.showPrintSetup = [&] { return ++dialogs <= 2; };   // third showing: cancelled
    state->hooks.printRespondentAnswers = [&] { ++printed; };
    showMain();
    closeThankYouAlways();

    host.expectMsgBox("Print Answers", "Print a copy of your answers?", forms::MsgResult::No);
    finishWith(vantrel::endSave);
    EXPECT_EQ(dialogs, 0);

    ASSERT_TRUE(main().buttonStartSurvey.click());
    host.expectMsgBox("Print Answers", "Print a copy of your answers?", forms::MsgResult::Yes);
    host.expectMsgBox("Print Answers", "Are you satisfied with the print out?", forms::MsgResult::No);
    host.expectMsgBox("Print Answers", "Are you satisfied with the print out?", forms::MsgResult::No);
    finishWith(vantrel::endSave);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(stored(path).header.respondentCount, 2);
}

TEST_F(FinishTest, SaveThatCannotLockIsGivenUpAndTheInterviewGoesOn) {
    const std::string path = write(roadSurvey());
    launch(path);
    ASSERT_TRUE(main().button(2).click());

    // Another station holds the lock on record 1 for the whole save.
    files::RecordFile other;
    other.open(path, 2048);
    other.lockRecord(1);
    bool busyDuringSave = false, savingFlag = false, finishDropped = false;
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title != "Error Message") return std::nullopt;
        busyDuringSave = host.isBusy();
        savingFlag = state->saving;
        finishDropped = !state->formMain->buttonFinishSurvey.click();
        return forms::MsgResult::Cancel;
    });
    answerConfirm(vantrel::endSave);
    ASSERT_TRUE(main().buttonFinishSurvey.click());
    other.unlockRecord(1);

    EXPECT_TRUE(busyDuringSave);
    EXPECT_TRUE(savingFlag);
    EXPECT_TRUE(finishDropped);
    EXPECT_FALSE(state->responseSaved);
    EXPECT_FALSE(state->saving);
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_TRUE(main().buttonEnterComments.visible());
    EXPECT_EQ(chosen(1), 2);
    EXPECT_EQ(stored(path).header.respondentCount, 0);

    // Finish again once the lock is free: stored as record 1.
    host.setMsgBoxScript(nullptr);
    closeThankYouAlways();
    finishWith(vantrel::endSave);
    const auto s = stored(path);
    EXPECT_EQ(s.header.respondentCount, 1);
    EXPECT_EQ(s.response(1).values[1], 2);
}

TEST_F(FinishTest, ExitDuringAnInterviewFinishesFirst) {
    const std::string path = write(roadSurvey());
    launch(path);
    answerConfirm(vantrel::endReturn);
    ASSERT_TRUE(main().buttonFinishSurvey.visible());
    // Exit is hidden during an interview; closing the window asks the same way.
    main().closeBox();
    EXPECT_FALSE(state->programEnded);
    EXPECT_TRUE(state->formMain.isLoaded());
    closeThankYouAlways();
    answerConfirm(vantrel::endSave);
    main().closeBox();
    EXPECT_TRUE(state->programEnded);
    EXPECT_FALSE(state->formMain.isLoaded());
    EXPECT_EQ(stored(path).header.respondentCount, 1);
}

}  // namespace
}  // namespace vantrel_testing
