// Start-up, opening a survey (command line, Select Survey, the checks of the file, the missing
// response file and text store), the start pictures, the question font, and the access code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/survey_change.h"
#include "interview/form_resp_id.h"
#include "interview/survey_opening.h"
#include "interview_fixture.h"
#include "platform/files/files.h"
#include "testing/start_picture_cases.h"
#include "testing/odd_files.h"
#include "testing/spelt_family.h"

namespace vantrel_testing {
namespace {

// Follows the program from launch to the first question, or to the message that refuses the
// survey. A typical test builds a small survey, writes it to the test folder, scripts the message
// boxes and windows it expects, launches, then checks the controls, the program state and
// sometimes the bytes on disk. The scripts must be set before the launch or click that raises the
// window, because the answer is needed while that call is still running. Surveys arrive by command
// line, through the file dialog, or through a hook that stands in for the dialog.
class StartTest : public InterviewTest {
protected:
    SurveyBuilder twoQuestions() {
        SurveyBuilder b;
        b.header().title = "Opinions";
        // Letter labels keep answer captions independent of the symbol fonts; the test of answer
        // marks switches this off.
        b.header().options.useLetterLabels = 1;
        b.addQuestion(FixtureQuestion::singleChoice("a", "First question", answers(3)));
        b.addQuestion(FixtureQuestion::multipleChoice("b", "Second question", answers(4)));
        return b;
    }
    // Scripts the access-code window: types `code` and presses OK.
    void typeCode(const std::string& code) {
        // The script runs later, when the window opens, so the code is captured by value: a
        // reference to the parameter would be dangling by then.
        host.onModal<vantrel::formRespID>([code](vantrel::formRespID& f) {
            f.textBoxRespondentID.typeText(code);
            f.buttonOk.click();
        });
    }
    // Yes brings the code window up again and so needs another typeCode scripted after it; No
    // gives the survey up.
    void expectDenied(forms::MsgResult answer) {
        host.expectMsgBox("Survey Access Denied", "Incorrect Survey Access Code\r\nWould you like to try again?", answer);
    }
};

TEST_F(StartTest, EmptyCommandLineShowsTheStartScreen) {
    launch();
    EXPECT_EQ(main().caption(), "Vantrel Enterprise Edition");
    EXPECT_TRUE(main().frameStart.visible());
    EXPECT_TRUE(main().frameSelect.visible());
    EXPECT_FALSE(main().buttonStartSurvey.enabled());
    EXPECT_TRUE(main().buttonSelectSurvey.enabled());
    EXPECT_FALSE(main().frameQuestion.visible());
    EXPECT_EQ(main().top(), 0);
    // The window sits at the top of the screen and is centred across it, for a total width of
    // 11910 + 120 = 12030.
    EXPECT_EQ(main().left(), (host.screenWidth() - (11910 + 120)) / 2);
    EXPECT_FALSE(state->sdbOpen);
}

TEST_F(StartTest, CommandLineWithoutPicturesStartsTheInterviewAtOnce) {
    const std::string path = write(twoQuestions());
    launch(path);
    EXPECT_EQ(main().caption(), "Opinions");
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_FALSE(main().frameStart.visible());
    // A survey given on the command line fixes the choice: Select Survey is off, while after an
    // empty command line it is on.
    EXPECT_FALSE(main().buttonSelectSurvey.enabled());
    EXPECT_TRUE(main().frameQuestion.visible());
    EXPECT_EQ(main().textBoxQuestion(0).text(), "First question");
    EXPECT_EQ(main().labelQstatus1.caption(), "1");
    EXPECT_EQ(main().labelQstatus3.caption(), "2");
    EXPECT_TRUE(main().labelQuestionAnswered.visible());
    EXPECT_TRUE(main().buttonNextQuestion.enabled());
    EXPECT_TRUE(main().buttonNextQuestion.isDefault());
}

TEST_F(StartTest, ProgramPictureMakesTheStartScreenWait) {
    // The picture must be in the program folder before launch, since the start screen looks for it
    // then. With it there, the survey is opened but the interview waits for Start Survey.
    writeTinyBmp(programFolder + "/Vantrel.bmp");
    const std::string path = write(twoQuestions());
    launch(path);
    EXPECT_TRUE(state->programPictureShown);
    EXPECT_TRUE(main().imageGlobal.visible());
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    EXPECT_TRUE(main().buttonStartSurvey.enabled());
    // A click on the program's picture starts nothing; Start Survey does.
    main().imageGlobal.click();
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    ASSERT_TRUE(main().buttonStartSurvey.click());
    EXPECT_EQ(shownQuestion(), 1);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
}

TEST_F(StartTest, SurveyPictureIsClickedToStartAndIsShownAgainAfterFinish) {
    const std::string path = write(twoQuestions());
    // This picture lies beside the survey and carries its name. Unlike the program's picture,
    // clicking it starts the interview.
    writeTinyBmp(folder + "/Poll.BMP");
    launch(path);
    EXPECT_TRUE(state->surveyPictureShown);
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
    ASSERT_TRUE(main().imageGlobal.click());
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    // After the interview ends the start picture comes back for the next respondent, and the
    // time-out timer must be stopped while nobody is answering.
    finishWith(vantrel::endDiscard);
    EXPECT_TRUE(main().imageGlobal.visible());
    EXPECT_FALSE(main().timerTimeOut.running());
}

// The survey's start picture is named from its name (".BMP"). Where that name is the survey's own
// ("Poll.BMP.sdb") or the file there holds a survey definition (one copied in as "Poll.BMP.sdb"
// beside "Poll.sdb.sdb" while the survey is open), it is no picture: it is not read, none is shown,
// and nothing in the folder changes. A picture under any other name shows, also one whose name only
// looks like a survey's ("Sales.BMP4.sdb"; before, it was never shown).
TEST_F(StartTest, NoStartPictureUnderTheNameOfASurvey) {
    int n = 0;
    for (const auto& c : survey_testing::startPictureCases()) {
        SCOPED_TRACE(c.names[0]);
        const std::string where = folder + "/case" + std::to_string(++n);
        std::filesystem::create_directories(where);
        // The survey is opened before the picture is put in place, so the result below comes from
        // the direct call to displaySurveyPicture and not from what was found at launch.
        launch(survey_testing::writeSpelt(twoQuestions(), where, c.names));
        ASSERT_TRUE(state->sdbOpen);
        if (*c.picture && c.pictureIsSurvey)
            std::filesystem::copy_file(where + "/" + c.names[0], where + "/" + c.picture);
        else if (*c.picture)
            writeTinyBmp(where + "/" + c.picture);
        // Taken after the picture is written, so that a difference later can only come from
        // displaying it.
        const auto before = survey_testing::folderSnapshot(where);
        main().displaySurveyPicture();
        EXPECT_EQ(state->surveyPictureShown, c.shown);
        EXPECT_EQ(main().imageGlobal.visible(), c.shown);
        EXPECT_EQ(survey_testing::folderSnapshot(where), before);
    }
}

TEST_F(StartTest, DamagedStartPictureIsNoPicture) {
    // The name is right but the content is no bitmap. Start-up must carry on without a message and
    // treat it as if there were no picture.
    survey_testing::writeFileBytes(programFolder + "/Vantrel.bmp", "not a picture");
    launch();
    EXPECT_FALSE(state->programPictureShown);
    EXPECT_FALSE(main().imageGlobal.visible());
}

TEST_F(StartTest, MissingSurveyOnTheCommandLineLeavesOnlyHelpAndExit) {
    const std::string path = folder + "/Missing.sdb";
    host.expectMsgBox("File Error", "File " + path + " does not exist!", forms::MsgResult::OK);
    launch(path);
    EXPECT_FALSE(state->sdbOpen);
    EXPECT_FALSE(main().buttonStartSurvey.enabled());
    // Select Survey is off here too: a wrong path on the command line does not let the user pick
    // another survey.
    EXPECT_FALSE(main().buttonSelectSurvey.enabled());
    EXPECT_TRUE(main().buttonHelpSurvey.enabled());
    ASSERT_TRUE(main().buttonHelpSurvey.click());
    ASSERT_EQ(host.helpCalls().size(), 1u);
    EXPECT_EQ(host.helpCalls()[0].key, "Vantrel");
}

// An expected outcome for one file mark and version. The title is empty when the survey opens;
// otherwise it also decides which message text the test expects, the survey's path or the advice
// to convert.
struct FormatCase {
    int16_t fileMark;
    float version;
    bool opens;
    const char* title;
};

TEST_F(StartTest, FormatOfTheSurveyFileIsChecked) {
    // 9 and 10 are accepted as exact values, not as a range, which is why 9.5 is refused as well
    // as 11. The last case has the accepted version 9, so only its file mark can be the reason for
    // the different message.
    const FormatCase cases[] = {
        {5354, 9.0f, true, ""},
        {5354, 10.0f, true, ""},
        {5354, 9.5f, false, "Not a Valid Survey File!"},
        {5354, 11.0f, false, "Not a Valid Survey File!"},
        {1029, 9.0f, false, "Old Orvaliscope file format!"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileMark) + " " + std::to_string(c.version));
        SurveyBuilder b = twoQuestions();
        b.header().fileMark = c.fileMark;
        b.header().formatVersion = c.version;
        const std::string path = write(b, "Format");
        if (std::string(c.title) == "Not a Valid Survey File!")
            host.expectMsgBox(c.title, path, forms::MsgResult::OK);
        else if (!c.opens)
            host.expectMsgBox(c.title,
                              "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n"
                              "Open it with the Vellumdesk\r\nand perform the 99 conversion.",
                              forms::MsgResult::OK);
        launch(path);
        EXPECT_EQ(state->sdbOpen, c.opens);
        EXPECT_EQ(main().buttonFinishSurvey.visible(), c.opens);
        // Asks something only of refused files: their handle must be closed again. For a survey
        // that opens, the condition holds whatever the handle's state.
        EXPECT_FALSE(state->session.files.sdb.isOpen() && !c.opens);
    }
}

// Yes opens the survey without its responses; No, and Enter, which answers No, leave it alone.
TEST_F(StartTest, MissingResponseFileWithStoredResponses) {
    for (const char* answer : {"No", "Yes", "Enter"}) {
        SCOPED_TRACE(answer);
        const bool yes = std::string(answer) == "Yes";
        SurveyBuilder b = twoQuestions();
        // The header claims 12 respondents while the response file is removed below. That
        // contradiction is what raises the warning; each pass writes the survey anew because Yes
        // changes its header.
        b.header().respondentCount = 12;
        const std::string path = write(b);
        std::filesystem::remove(folder + "/Poll.rdb");
        const std::string rdb = folder + "/Poll.rdb";
        const std::string warning = rdb + " file not found...\r\nOpening survey without previous answers.\r\n"
                                          "If you continue, any previous answers\r\nwill probably be lost. Shall I Continue?\r\n";
        // Enter is scripted apart from a named answer to prove which button is the default: the
        // one that loses nothing.
        if (std::string(answer) == "Enter")
            host.expectMsgBoxEnter("Open File Warning", warning);
        else
            host.expectMsgBox("Open File Warning", warning, yes ? forms::MsgResult::Yes : forms::MsgResult::No);
        launch(path);
        EXPECT_EQ(state->sdbOpen, yes);
        const std::string record = survey_testing::readFileBytes(path).substr(0, 2048);
        // The count in the file itself is checked. Yes sets it to 0 to match the new, empty
        // response file; No leaves 12, so the responses still fit if the missing file is put back.
        EXPECT_EQ(survey_testing::decodeHeader(record).respondentCount, yes ? 0 : 12);
        EXPECT_EQ(std::filesystem::exists(rdb), yes);
    }
}

TEST_F(StartTest, ResponseFileWithoutWholeRecordsIsRefusedAndNothingIsStoredIntoIt) {
    const std::string path = write(twoQuestions());
    const std::string rdb = folder + "/Poll.rdb";
    // Two questions: records of 42 bytes; 50 bytes are no whole number of them.
    survey_testing::writeFileBytes(rdb, std::string(50, 'r'));
    // The message is built from the file's size, 50, and the number of questions, 2. One record
    // takes 42 bytes, so 8 are left over.
    host.expectMsgBox("Open File Error", core::responseFileMismatch(rdb, 50, 2), forms::MsgResult::OK);
    launch(path);
    EXPECT_FALSE(state->sdbOpen);
    EXPECT_EQ(survey_testing::readFileBytes(rdb), std::string(50, 'r'));
    // A refusal must also let go of the survey definition, which was opened before the response
    // file was checked.
    EXPECT_FALSE(files::isHeldOpen(path));
}

TEST_F(StartTest, MissingTextStoreIsCreatedWithItsHeaderText) {
    // The last argument leaves out the text store, so opening has to create it after telling the
    // user.
    const std::string path = twoQuestions().write(folder, "Poll", false);
    host.expectMsgBox("File Information",
                      folder + "/Poll.tdb file not found...\r\nCreating the file for textual responses.",
                      forms::MsgResult::OK);
    launch(path);
    const std::string tdb = survey_testing::readFileBytes(folder + "/Poll.tdb");
    EXPECT_EQ(tdb, survey_testing::textStoreHeader(true));
    EXPECT_EQ(tdb.size(), 160u);
}

// A folder, a named pipe, a socket or a device in the place of one of the survey's files is
// refused as a file that cannot be read (OK only, no Retry), and nothing on disk changes: a
// response file taken for missing would set the count to 0, a text store taken for missing
// would be created.
TEST_F(StartTest, ANameThatIsNotAPlainFileInASurveyFilesPlaceIsRefusedWithNothingChanged) {
    // Two stored respondents give the survey a count that could be lost if the response file were
    // wrongly taken for missing.
    SurveyBuilder b = twoQuestions();
    b.addRespondent({});
    b.addRespondent({});
    // The first function writes a fresh survey into a given place, the second opens it with one
    // file replaced by something odd. The helper returns what changed on disk, so an empty list at
    // the end means that no case touched anything.
    const auto changed = survey_testing::changedByOpeningWithOddFiles(
        folder, [&](const std::string& place) { return b.write(place, "Poll"); },
        [&](const std::string& path, const std::string& odd, const std::string& label) {
            SCOPED_TRACE(label);
            host.expectMsgBox("Error Message", "File type access error\r\n" + odd, forms::MsgResult::OK);
            launch(path);
            // Checked inside each case, so that a message box that never came is reported under
            // its own label.
            host.verifyExpectations();
            EXPECT_FALSE(state->sdbOpen);
            EXPECT_FALSE(state->session.files.sdb.isOpen() || state->session.files.rdb.isOpen() ||
                         state->session.files.tdb.isOpen());
            // The program state is dropped before the next case, so nothing from this launch
            // carries over.
            state.reset();
        });
    EXPECT_EQ(changed, std::vector<std::string>{});
}

TEST_F(StartTest, QuestionBoxAndFontFollowTheSurveyOptions) {
    struct Case {
        int16_t alignment, sizeMode;
        int box;
        double size;
    };
    // Alignment picks one of three question boxes and the size mode picks the font size. The last
    // case has values outside 0 to 2, and both fall back to the setting for 0: box 0 and 9.75.
    const Case cases[] = {{0, 0, 0, 9.75}, {1, 1, 1, 8.25}, {2, 2, 2, 12}, {7, 9, 0, 9.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        SurveyBuilder b = twoQuestions();
        b.header().options.textAlignment = c.alignment;
        b.header().options.textSizeMode = c.sizeMode;
        launch(write(b));
        // Exactly one box may show; the other two must be hidden, not merely left empty.
        for (int i = 0; i <= 2; ++i) EXPECT_EQ(main().textBoxQuestion(i).visible(), i == c.box);
        EXPECT_EQ(main().textBoxQuestion(c.box).fontSize(), c.size);
        EXPECT_EQ(main().textBoxQuestion(c.box).fontName(), "MS Sans Serif");
    }
}

TEST_F(StartTest, AnswerMarksUseASymbolFontWhenOneIsThere) {
    SurveyBuilder b = twoQuestions();
    b.header().options.useLetterLabels = 0;
    const std::string path = write(b);
    launch(path);
    EXPECT_EQ(state->symbolFontName, "Wingdings");
    // In Wingdings "m" draws an open circle and "l" a filled one, so the caption itself shows
    // whether an answer is chosen.
    EXPECT_EQ(main().button(1).caption(), "m");
    ASSERT_TRUE(main().button(2).click());
    EXPECT_EQ(main().button(2).caption(), "l");
    host.removeSymbolFonts();
    launch(path);
    EXPECT_EQ(state->symbolFontName, "MS Sans Serif");
    // Without a symbol font these captions would read as plain letters m and l. The program falls
    // back to letter labels, although the survey has them switched off.
    EXPECT_EQ(main().button(1).caption(), "A");
}

TEST_F(StartTest, SelectSurveyThroughTheFileOpenDialog) {
    const std::string path = write(twoQuestions());
    launch();
    // The dialog is used in two steps: a path with a wildcard and OK changes the folder and keeps
    // the dialog open, then a plain name and OK picks the file.
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        f.TextBox.setText(folder + "/*.sdb");   // into the survey's folder
        f.DlgButton(0).click();
        f.TextBox.setText("Poll.sdb");  // then the file listed there
        f.DlgButton(0).click();
    });
    ASSERT_TRUE(main().buttonSelectSurvey.click());
    ASSERT_TRUE(state->sdbOpen);
    EXPECT_EQ(state->sdbPath, path);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(shownQuestion(), 1);
}

// The survey list shows every survey of the folder, also one named with a dot ("Sales.2024" makes
// "Sales.sdb4"), and the survey picked there is the one opened, never its twin in another case.
TEST_F(StartTest, SelectSurveyListsAndOpensASurveyNamedWithADot) {
    // Returns the names the list should show, in order. The folder holds names differing only in
    // case, so each of the two is picked in its own launch.
    const std::vector<std::string> shown = survey_testing::writeSurveyListFolder(twoQuestions(), folder);
    for (const std::string picked : {"Sales.sdb4", "SALES.sdb4"}) {
        SCOPED_TRACE(picked);
        launch();
        survey_testing::SurveyListPick pick;
        host.onModal<core::formOpenfile>(
            [&](core::formOpenfile& f) { pick = survey_testing::listAndPick(f, folder + "/*.sdb", picked); });
        ASSERT_TRUE(main().buttonSelectSurvey.click());
        EXPECT_EQ(pick.listed, shown);
        ASSERT_TRUE(state->sdbOpen);
        // The comparison is exact in case, so opening the twin would fail here even though it is
        // also a valid survey.
        EXPECT_EQ(state->sdbPath, folder + "/" + picked);
    }
}

TEST_F(StartTest, CancelledFileOpenDialogChangesNothing) {
    launch();
    // Button 1 cancels. The start screen must be left as it was, with no survey open and Start
    // Survey still off.
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) { f.DlgButton(1).click(); });
    ASSERT_TRUE(main().buttonSelectSurvey.click());
    EXPECT_FALSE(state->sdbOpen);
    EXPECT_FALSE(main().buttonStartSurvey.enabled());
}

// The lock probe on record 1 fails fifty times; the user answers Retry in the file-error dialog.
// For error 75 the survey definition is closed and opened again before the probe is repeated:
// the survey file replaced meanwhile on disk is the one read afterwards. Other errors retry on
// the handle they had.
TEST_F(StartTest, RetryAfterError75ReopensTheSurveyDefinition) {
    struct Case {
        int error;
        const char* message;
        // The two surveys differ in title, so the caption tells which file was read after Retry:
        // "Replaced" means opened anew by name, "Opinions" means still read through the old
        // handle.
        const char* captionAfter;
    };
    const Case cases[] = {
        {75,
         "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is "
         "Temporarily Locked!",
         "Replaced"},
        {70, "Access To File Denied!", "Opinions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        launch();
        const std::string path = write(twoQuestions());
        SurveyBuilder replacement = twoQuestions();
        replacement.header().title = "Replaced";
        const std::string replacementPath = write(replacement, "Other");
        // Stands in for the file dialog. Setting the failures here, after launch and after the
        // files are written, keeps them from hitting any earlier file access.
        state->hooks.chooseSurveyFile = [&] {
            state->fileChosen = true;
            state->chosenFolder = folder + "/";
            state->chosenFileName = "Poll.sdb";
            files::injectFailure(2, c.error, 50);   // the open succeeds, the lock probe fails
        };
        int boxes = 0;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            // Answers only the file-error box; any other box gets no answer from this script, and
            // is not counted.
            if (box.title != "Error Message") return std::nullopt;
            ++boxes;
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.buttons, forms::MsgButtons::RetryCancel);
            // Another file takes the survey's name while the question is open.
            std::filesystem::rename(replacementPath, path);
            // The fifty failures are used up by the time the box shows, so the probe after this
            // Retry succeeds and one box is all there should be.
            return forms::MsgResult::Retry;
        });
        ASSERT_TRUE(main().buttonSelectSurvey.click());
        // The script refers to variables of this pass of the loop, so it must be removed before
        // they go out of scope.
        host.setMsgBoxScript(nullptr);
        // Failures left over would otherwise strike the file accesses of the next case.
        files::clearInjectedFailures();
        EXPECT_EQ(boxes, 1);
        ASSERT_TRUE(state->sdbOpen);
        EXPECT_TRUE(state->session.files.sdb.isOpen());
        EXPECT_EQ(main().caption(), c.captionAfter);
        EXPECT_TRUE(main().buttonFinishSurvey.visible());
    }
}

// Cancel in the file-error dialog gives the opening up: nothing stays open.
TEST_F(StartTest, CancelAfterFiftyFailuresLeavesNothingOpen) {
    launch();
    write(twoQuestions());
    state->hooks.chooseSurveyFile = [&] {
        state->fileChosen = true;
        state->chosenFolder = folder + "/";
        state->chosenFileName = "Poll.sdb";
        // Same fifty failures as in the retry test, with the error that would lead to reopening;
        // here Cancel must end the attempt instead.
        files::injectFailure(2, 75, 50);
    };
    host.expectMsgBox("Error Message",
                      "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is "
                      "Temporarily Locked!",
                      forms::MsgResult::Cancel);
    ASSERT_TRUE(main().buttonSelectSurvey.click());
    files::clearInjectedFailures();
    EXPECT_FALSE(state->sdbOpen);
    // The definition was opened before the probe failed, so giving up has to close it again.
    EXPECT_FALSE(state->session.files.sdb.isOpen());
    EXPECT_FALSE(main().buttonStartSurvey.enabled());
}

// ---- access code -----------------------------------------------------------------------------

TEST_F(StartTest, AccessCodeIgnoresCaseAndTrailingBlanks) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Only blanks at the end are ignored: "KEY  " matches "Key", while " Key" does not. An empty
    // entry is a wrong code, not a way past the question.
    const Case cases[] = {{"Key", true}, {"key", true}, {"KEY  ", true}, {" Key", false}, {"Kez", false}, {"", false}};
    SurveyBuilder b = twoQuestions();
    b.header().accessCode = "Key";
    const std::string path = write(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeCode(c.typed);
        // A refused code raises a second window, the denial box. It is answered No here so that
        // the launch ends with the survey closed.
        if (!c.accepted) expectDenied(forms::MsgResult::No);
        launch(path);
        EXPECT_EQ(main().buttonFinishSurvey.visible(), c.accepted);
        EXPECT_EQ(state->sdbOpen, c.accepted);
        // The code window must be unloaded after either outcome, so that no typed code is left in
        // it for the next survey.
        EXPECT_FALSE(state->formRespID.isLoaded());
    }
}

TEST_F(StartTest, WrongCodeCanBeTriedAgain) {
    SurveyBuilder b = twoQuestions();
    b.header().accessCode = "Key";
    // The three scripts are used in the order they are set: wrong code, Yes to try again, then the
    // right code in other case. Two window openings are counted at the end.
    typeCode("wrong");
    expectDenied(forms::MsgResult::Yes);
    typeCode("KEY");
    launch(write(b));
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    EXPECT_EQ(host.modalShows().size(), 2u);
}

TEST_F(StartTest, GivingUpAtTheCodeClosesTheSurvey) {
    // Run without and with the survey's timer option, because that option decides whether another
    // survey may be selected afterwards.
    for (const int16_t timer : {0, 1}) {
        SCOPED_TRACE(timer);
        SurveyBuilder b = twoQuestions();
        b.header().accessCode = "Key";
        b.header().options.timerEnabled = timer;
        launch();
        const std::string path = write(b);
        state->hooks.chooseSurveyFile = [&] {
            state->fileChosen = true;
            state->chosenFolder = folder + "/";
            state->chosenFileName = "Poll.sdb";
        };
        typeCode("nope");
        expectDenied(forms::MsgResult::No);
        ASSERT_TRUE(main().buttonSelectSurvey.click());
        EXPECT_FALSE(state->sdbOpen);
        EXPECT_FALSE(main().buttonStartSurvey.enabled());
        // Without the timer the user may choose another survey after giving up; with it Select
        // Survey stays off. In both cases the caption returns to the program's own.
        EXPECT_EQ(main().buttonSelectSurvey.enabled(), timer == 0);
        EXPECT_EQ(main().caption(), "Vantrel Enterprise Edition");
    }
}

TEST_F(StartTest, CodeBoxHidesTheCodeAndTakesTwentyCharacters) {
    SurveyBuilder b = twoQuestions();
    b.header().accessCode = "Key";
    std::string typed;
    int beeps = 0;
    char password = 0;
    host.onModal<vantrel::formRespID>([&](vantrel::formRespID& f) {
        password = f.textBoxRespondentID.passwordChar();
        // One character more than the box takes: the 21st is dropped with a single beep, leaving
        // 20 in the box.
        f.textBoxRespondentID.typeText(std::string(21, 'x'));
        beeps = host.beeps();
        typed = f.textBoxRespondentID.text();
        f.textBoxRespondentID.pressKey(forms::key::Backspace);   // Backspace still works at the limit
        // Selecting everything first makes "Key" replace the characters still in the box; added to
        // them, it would not match.
        f.textBoxRespondentID.selectAll();
        f.textBoxRespondentID.typeText("Key");
        f.buttonOk.click();
    });
    launch(write(b));
    EXPECT_EQ(password, '*');
    EXPECT_EQ(typed, std::string(20, 'x'));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
}

TEST_F(StartTest, ClosingTheCodeWindowCountsAsAnEmptyCode) {
    SurveyBuilder b = twoQuestions();
    b.header().accessCode = "Key";
    host.onModal<vantrel::formRespID>([](vantrel::formRespID& f) {
        // The right code is typed on purpose: closing the window without OK must discard it, so
        // the denial box still comes.
        f.textBoxRespondentID.typeText("Key");
        f.closeBox();
    });
    expectDenied(forms::MsgResult::No);
    launch(write(b));
    EXPECT_FALSE(main().buttonFinishSurvey.visible());
}

TEST_F(StartTest, BlankCodeFieldAsksForNoCode) {
    SurveyBuilder b = twoQuestions();
    const std::string path = write(b);
    // The stored code field (10 characters after the title and the option words) holds blanks.
    std::string sdb = survey_testing::readFileBytes(path);
    // Ten blanks replace ten characters, so everything behind the field keeps its place in the
    // file.
    sdb.replace(98, 10, std::string(10, ' '));
    survey_testing::writeFileBytes(path, sdb);
    launch(path);
    EXPECT_TRUE(main().buttonFinishSurvey.visible());
    // The check is that no code window came up at all, not that an empty code was accepted in one.
    EXPECT_TRUE(host.modalShows().empty());
}

TEST_F(StartTest, CommentButtonFollowsTheSurveyOption) {
    // The button is checked with the option off and on, with a new launch each time because the
    // option is read when the survey opens.
    for (const int16_t comments : {0, 1}) {
        SurveyBuilder b = twoQuestions();
        b.header().options.commentsEnabled = comments;
        launch(write(b));
        EXPECT_EQ(main().buttonEnterComments.visible(), comments == 1);
    }
}

}  // namespace
}  // namespace vantrel_testing
