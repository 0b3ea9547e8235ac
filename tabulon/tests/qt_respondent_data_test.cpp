// Respondents moved into and out of a survey through the real windows: the export dialog and its
// file, the text import of that file, a web posting import with repeated senders, another survey
// merged in, and a Java survey data file converted; screenshots of every window on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "core/formats/java_survey_data.h"
#include "core/formats/survey_definition.h"
#include "platform/files/files.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/form_post.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/session.h"
#include "testing/odd_files.h"
#include "testing/spelt_family.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"
#include "tabulon/tests/qt_window_support.h"

namespace {

// A work file left in the folder (the conversion's work files are hidden).
bool workFileLeft(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.') return true;
    return false;
}

namespace fs = std::filesystem;
using survey_testing::SurveyBuilder;

using qt_test::freshFolder;
using qt_test::saveScreenshot;
using tabulon_qt_testing::chooseFile;
using tabulon_qt_testing::expectControlsInsideWindow;
using tabulon_qt_testing::expectWholeCaption;
using tabulon_qt_testing::User;

class RespondentDataWindows : public ::testing::Test {
protected:
    // The program starts on two respondents of every question type, unless the test starts it
    // on a survey of its own.
    void SetUp() override {
        SurveyBuilder b = SurveyBuilder::allTypes();
        b.addRespondent(SurveyBuilder::allTypesRespondent(1));
        b.addRespondent(SurveyBuilder::allTypesRespondent(2));
        startOn(b);
    }
    void TearDown() override { stop(); }
    // Starts the program on `survey`, written as "Poll" into the test's fresh folder, or under
    // `names` (its definition, response file and text store).
    void startOn(const SurveyBuilder& survey, const std::vector<std::string>& names = {}) {
        stop();
        folder = freshFolder("qt_tabulon_tests", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdb = names.empty() ? survey.write(folder, "Poll") : survey_testing::writeSpelt(survey, folder, names);
        session = std::make_unique<tabulon::Session>(host);
        session->commandLine = sdb;
        session->programFolder = folder;
        tabulon::start(*session);
        QCoreApplication::processEvents();
        session->openFile.chosenFolder = folder + "/";
    }
    // Internet > Process Postings as far as its options dialog: "Poll.pos" chosen and the duplicate
    // check wanted. In the dialog, whose controls lie inside it and whose paths show whole, `atOptions`
    // chooses and clicks; the verification box is answered Yes.
    void importPostingsChoosing(User& user, const std::function<void(tabulon::formPost&, QWidget*)>& atOptions) {
        user.atDialog("Import POST Response Data",
                      [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Poll.pos", "tabulon_import_post_open"); });
        user.answerBox("Check for Duplicate Submissions?", "Yes");
        user.atDialog(session->formPost.get().caption(), [this, atOptions](QWidget* w) {
            tabulon::formPost& d = *session->formPost;
            expectControlsInsideWindow(host, d);
            for (const forms::Label* path : {&d.labelPostFile, &d.labelSDBFile}) expectWholeCaption(host, *path);
            atOptions(d, w);
        });
        user.answerBox("Import Data Passed Verification !", "Yes");
    }
    void stop() {
        if (!session) return;
        host.closeWindows();
        session.reset();
        // Windows of this host that are still being deleted go before the host does.
        QCoreApplication::processEvents();
    }
    tabulon::formMain& main() { return *session->formMain; }

    std::string folder, sdb;
    forms::QtHost host;
    std::unique_ptr<tabulon::Session> session;
};

TEST_F(RespondentDataWindows, ExportedAnswersAreImportedBackThroughTheMenusAndDialogs) {
    User user;
    user.atDialog("Export Survey Data", [&](QWidget* w) {
        tabulon::ExportData& d = *session->ExportData;
        expectControlsInsideWindow(host, d);
        EXPECT_EQ(d.textboxFilename.text(), folder + "/Poll.exp");
        EXPECT_EQ(d.textBoxPrntstop.text(), "2");
        saveScreenshot(w, "tabulon_export_data");
        QTest::mouseClick(host.widgetOf(d.buttonExportOk), Qt::LeftButton);
    });
    ASSERT_TRUE(main().menuExportStudyData.choose());
    QCoreApplication::processEvents();
    ASSERT_TRUE(user.allDone());
    const std::string exported = survey_testing::readFileBytes(folder + "/Poll.exp");
    int lines = 0;
    for (char c : exported) lines += c == '\n';
    EXPECT_EQ(lines, 3);   // the title row and both respondents
    EXPECT_NE(exported.find("Remark number 2 with a few words"), std::string::npos);
    EXPECT_TRUE(main().menuImport.enabled());

    user.atDialog("Import ASCII Response Data",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Poll.exp", "tabulon_import_ascii_open"); });
    user.answerBox("Import Data Passed Verification !", "Yes");
    ASSERT_TRUE(main().menuImportASCII.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(main().menuImport.visible());
    EXPECT_EQ(main().labelRespondentCount.caption(), "4 Respondents");

    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 4);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(stored.respondent(r + 2).answers, SurveyBuilder::allTypesRespondent(r).answers);
        EXPECT_EQ(stored.respondent(r + 2).comment, SurveyBuilder::allTypesRespondent(r).comment);
    }
}

// Export to a file name that cannot be created: the error is shown, no file is left, and the
// main window is usable again.
TEST_F(RespondentDataWindows, ExportToAFolderThatIsMissing) {
    User user;
    user.atDialog("Export Survey Data", [&](QWidget*) {
        tabulon::ExportData& d = *session->ExportData;
        QWidget* name = host.widgetOf(d.textboxFilename);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(folder + "/missing/Poll.exp"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    user.answerBox("Path does not exist!", "Cancel");
    ASSERT_TRUE(main().menuExportStudyData.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(main().menuExport.visible());
}

// A file name the system refuses (longer than a name may be): after the error the dialog comes
// back with the name typed, and a good name then exports.
TEST_F(RespondentDataWindows, ABadExportFileNameBringsTheDialogBack) {
    User user;
    const std::string bad = folder + "/" + std::string(260, 'n') + ".exp";
    auto typeName = [&](const std::string& path) {
        QWidget* name = host.widgetOf(session->ExportData->textboxFilename);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(path));
        QTest::mouseClick(host.widgetOf(session->ExportData->buttonExportOk), Qt::LeftButton);
    };
    user.atDialog("Export Survey Data", [&](QWidget*) { typeName(bad); });
    user.atDialog("Export Survey Data", [&](QWidget*) {
        EXPECT_EQ(session->ExportData->textboxFilename.text(), bad);
        typeName(folder + "/Good.exp");
    });
    // Retry tries the name again and meets the error again; Cancel then brings the dialog back.
    user.answerBox("That file name is illegal!", "Retry");
    user.answerBox("That file name is illegal!", "Cancel");
    ASSERT_TRUE(main().menuExportStudyData.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    std::error_code tooLong;
    EXPECT_FALSE(fs::exists(bad, tooLong));
    EXPECT_TRUE(fs::exists(folder + "/Good.exp"));
}

// The export of a survey with a dotted name proposes its whole name with ".exp". Enter on the name
// box holding only the folder writes nothing and says to type a name; the dialog stays, and Enter
// on a typed name then exports.
TEST_F(RespondentDataWindows, EnterOnTheFolderAloneAsksForAFileNameAndTheDialogStays) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    startOn(b, {"Sales.2024.sdb", "Sales.rdb4.sdb", "Sales.tdb4.sdb"});
    ASSERT_TRUE(session->sdbOpen());
    const auto before = survey_testing::folderSnapshot(folder);
    std::string proposed;
    bool stayed = false, nothingWritten = false;
    User user;
    user.atDialog("Export Survey Data", [&](QWidget*) {
        tabulon::ExportData& d = *session->ExportData;
        proposed = d.textboxFilename.text();
        QWidget* name = host.widgetOf(d.textboxFilename);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(folder + "/"));
        User asked;   // the box comes up inside this step: a user of its own answers it
        asked.answerBox("is a folder, not a file. Please type a name for the file.", "OK",
                        "tabulon_export_asks_for_a_name");
        QTest::keyClick(name, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(asked.allDone()) << "the box that asks for a name";
        stayed = d.isLoaded() && d.visible() && host.widgetOf(d.textboxFilename)->isVisible();
        nothingWritten = survey_testing::folderSnapshot(folder) == before;
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(folder + "/Sales.2024.exp"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(main().menuExportStudyData.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    EXPECT_EQ(proposed, folder + "/Sales.2024.exp");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(nothingWritten);
    EXPECT_TRUE(fs::exists(folder + "/Sales.2024.exp"));
    EXPECT_FALSE(fs::exists(folder + "/.exp"));
}

// An answer out of its range: the report window lists the record, and declining "Import Anyway!"
// leaves the survey as it was.
TEST_F(RespondentDataWindows, ABadRecordIsReportedAndNothingIsImportedWhenTheUserDeclines) {
    User user;
    user.atDialog("Export Survey Data", [&](QWidget*) {
        QTest::mouseClick(host.widgetOf(session->ExportData->buttonExportOk), Qt::LeftButton);
    });
    ASSERT_TRUE(main().menuExportStudyData.choose());
    QCoreApplication::processEvents();
    ASSERT_TRUE(user.allDone());
    // The first respondent's colour becomes 9 of 4 answers.
    std::string exported = survey_testing::readFileBytes(folder + "/Poll.exp");
    const std::size_t row = exported.find("\r\n") + 2;
    exported.replace(row, exported.find('\t', row) - row, "9");
    survey_testing::writeFileBytes(folder + "/Bad.exp", exported);
    const std::string before = survey_testing::readFileBytes(folder + "/Poll.rdb");

    user.atDialog("Import ASCII Response Data",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Bad.exp", "tabulon_import_bad_open"); });
    user.answerBox("Response Values outside rating intervals.", "Yes");
    std::string reported;
    user.atDialog("ASCII Import - Bad Record Report", [&](QWidget* w) {
        tabulon::DispFreq& report = *session->analysisWindows.BadRecordReport;
        expectControlsInsideWindow(host, report);
        reported = report.textBoxReportAnalysis.text();
        saveScreenshot(w, "tabulon_import_bad_record_report");
        QTest::mouseClick(host.widgetOf(report.buttonDismiss), Qt::LeftButton);
    });
    user.answerBox("of the data that is valid?", "No");
    ASSERT_TRUE(main().menuImportASCII.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_NE(reported.find("1. <(Range 0 - 4)=9>,"), std::string::npos) << reported;
    EXPECT_EQ(reported.find("2. "), std::string::npos) << reported;
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(main().menuImport.visible());
    EXPECT_EQ(survey_testing::readFileBytes(folder + "/Poll.rdb"), before);
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2);
}

// Damaged or foreign files chosen for a text import: each is refused with a message, the
// responses stay as they were and the survey's menus come back.
TEST_F(RespondentDataWindows, DamagedImportFilesLeaveTheResponsesAsTheyWere) {
    std::string junk;
    for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        const char* button;
    };
    const std::vector<Case> cases = {
        {"binary bytes", junk, "Would you like to review the bad Records?", "No"},
        {"an empty file", "", "Input past end of file!", "Cancel"},
        {"only a title row", "Q2\tQ3\r\n", "holds no respondent records", "OK"},
        {"a line without line end", "title\r\n1\t2", "Would you like to review the bad Records?", "No"},
    };
    const std::string before = survey_testing::readFileBytes(folder + "/Poll.rdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        survey_testing::writeFileBytes(folder + "/In.exp", c.bytes);
        User user;
        user.atDialog("Import ASCII Response Data",
                      [&](QWidget*) { chooseFile(host, *session->formOpenfile, "In.exp", "tabulon_import_damaged_open"); });
        user.answerBox(c.message, c.button);
        ASSERT_TRUE(main().menuImportASCII.choose());
        QCoreApplication::processEvents();
        EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_TRUE(main().menuImport.visible());
        EXPECT_TRUE(main().menuImportASCII.enabled());
        EXPECT_EQ(survey_testing::readFileBytes(folder + "/Poll.rdb"), before);
        EXPECT_EQ(main().labelRespondentCount.caption(), "2 Respondents");
    }
}

// The review window's Export Answers writes the shown respondent as stored; a comment typed and
// not yet saved stays in the window and is stored when the user says so on closing.
TEST_F(RespondentDataWindows, ExportingTheShownRespondentKeepsItsUnsavedEdit) {
    ASSERT_TRUE(main().menuEditResponses.choose());
    QCoreApplication::processEvents();
    tabulon::Answers& answers = session->review.Answers.get();
    QTest::keyClick(host.widgetOf(answers.scrollBarRespondent), Qt::Key_Right);
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 2");
    QWidget* comment = host.widgetOf(answers.textBoxCommentField);
    QTest::mouseClick(comment, Qt::LeftButton);
    QTest::keyClick(comment, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(comment, QStringLiteral(", edited"));
    ASSERT_EQ(session->answers.respondentModified, -1);

    User user;
    user.atDialog("Export Survey Data", [&](QWidget*) {
        tabulon::ExportData& d = *session->ExportData;
        EXPECT_EQ(d.textBoxPrntstart.text(), "2");
        EXPECT_EQ(d.textBoxPrntstop.text(), "2");
        QTest::mouseClick(host.widgetOf(d.buttonExportOk), Qt::LeftButton);
    });
    QTest::mouseClick(host.widgetOf(answers.buttonExportAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(user.allDone());
    const std::string exported = survey_testing::readFileBytes(folder + "/Poll.exp");
    EXPECT_NE(exported.find("Comment of respondent 2\r\n"), std::string::npos);   // as stored
    EXPECT_EQ(answers.textBoxCommentField.text(), "Comment of respondent 2, edited");

    user.answerBox("Response record 2 has been modified.", "Yes");
    QTest::mouseClick(host.widgetOf(answers.buttonClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    const auto stored = survey_testing::readSurvey(sdb);
    EXPECT_EQ(stored.respondent(2).comment, "Comment of respondent 2, edited");
    EXPECT_EQ(stored.respondent(2).answers, SurveyBuilder::allTypesRespondent(2).answers);
    EXPECT_EQ(stored.respondent(1).comment, SurveyBuilder::allTypesRespondent(1).comment);
}

// Validate Answers voids only the respondent whose stored answer cannot be right (after Yes);
// Void Response empties the shown one, stored when the window closes.
TEST_F(RespondentDataWindows, ValidateAndVoidThroughTheReviewWindow) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    for (int r = 1; r <= 3; ++r) {
        survey_testing::FixtureRespondent respondent = SurveyBuilder::allTypesRespondent(r);
        if (r == 2) respondent.rawValues[4] = 99;   // a rating of 5 points answered 99
        b.addRespondent(respondent);
    }
    startOn(b);
    ASSERT_TRUE(main().menuEditResponses.choose());
    QCoreApplication::processEvents();
    tabulon::Answers& answers = session->review.Answers.get();

    User user;
    // No keeps the file as it was, and nothing is left to store afterwards.
    const std::string before = survey_testing::readFileBytes(folder + "/Poll.rdb");
    user.answerBox("Response record 2 has been modified.", "No");
    QTest::mouseClick(host.widgetOf(answers.buttonValidateAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_EQ(survey_testing::readFileBytes(folder + "/Poll.rdb"), before);
    EXPECT_EQ(session->answers.respondentModified, 0);

    user.answerBox("Response record 2 has been modified.", "Yes");
    QTest::mouseClick(host.widgetOf(answers.buttonValidateAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_EQ(answers.labelCurrentRespondent.caption(), "Respondent 1");
    auto stored = survey_testing::readSurvey(sdb);
    EXPECT_TRUE(stored.respondent(2).answers.empty());
    EXPECT_EQ(stored.respondent(2).comment, "");
    EXPECT_EQ(stored.respondent(2).stamp, survey_testing::FixtureRespondent().stamp);
    for (int r : {1, 3}) EXPECT_EQ(stored.respondent(r).answers, SurveyBuilder::allTypesRespondent(r).answers) << r;

    QTest::mouseClick(host.widgetOf(answers.buttonVoidResponse), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.textBoxCommentField.text(), "");
    user.answerBox("Response record 1 has been modified.", "Yes");
    QTest::mouseClick(host.widgetOf(answers.buttonClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    stored = survey_testing::readSurvey(sdb);
    EXPECT_TRUE(stored.respondent(1).answers.empty());
    EXPECT_EQ(stored.respondent(1).comment, "");
    EXPECT_EQ(stored.respondent(3).answers, SurveyBuilder::allTypesRespondent(3).answers);
    EXPECT_EQ(stored.header.respondentCount, 3);
}

// Typed answers in the review window: an Other text (with a byte that separates stored texts),
// a numeric field, the open answer and the second dual-scale Other, stored after Yes on closing.
TEST_F(RespondentDataWindows, TypedAnswersOfTheReviewWindowAreStored) {
    ASSERT_TRUE(main().menuEditResponses.choose());
    QCoreApplication::processEvents();
    tabulon::Answers& answers = session->review.Answers.get();
    auto typeInto = [&](forms::TextBox& box, const QString& text) {
        QWidget* w = host.widgetOf(box);
        ASSERT_TRUE(w->isVisible()) << box.displayName();
        QTest::mouseClick(w, Qt::LeftButton);
        // The old text goes with End and Backspace (a numeric field takes no other control key).
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_End);
        const std::size_t old = box.text().size();
        for (std::size_t i = 0; i < old; ++i) QTest::keyClick(w, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), "") << box.displayName();
        QTest::keyClicks(w, text);
    };
    bool reviewed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (reviewed || !session->review.Questions.isLoaded() || !session->review.Questions->visible()) return;
        reviewed = true;
        tabulon::Questions& q = *session->review.Questions;
        q.comboBoxQuestion.chooseItem(1);   // 2: single choice, Other chosen
        QCoreApplication::processEvents();
        typeInto(q.textBoxAnswerOther1, QStringLiteral("Sea \u00FF green"));
        q.comboBoxQuestion.chooseItem(6);   // 7: two fields of 6
        QCoreApplication::processEvents();
        typeInto(q.textBoxFieldQTY(1), QStringLiteral("42"));
        q.comboBoxQuestion.chooseItem(7);   // 8: open answer
        QCoreApplication::processEvents();
        typeInto(q.textBoxVerbatim, QStringLiteral("Rewritten remark"));
        q.comboBoxQuestion.chooseItem(8);   // 9: dual scale, the second Other
        QCoreApplication::processEvents();
        QTest::mouseClick(host.widgetOf(q.button(6)), Qt::LeftButton);
        QCoreApplication::processEvents();
        typeInto(q.textBoxAnswerOther2, QStringLiteral("Now other"));
        QTest::mouseClick(host.widgetOf(q.buttonClose), Qt::LeftButton);
    });
    poll.start(10);
    QTest::mouseClick(host.widgetOf(answers.buttonReviewAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(reviewed);

    User user;
    user.answerBox("Response record 1 has been modified.", "Yes");
    QTest::mouseClick(host.widgetOf(answers.buttonClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    const auto stored = survey_testing::readSurvey(sdb);
    const auto r = stored.respondent(1);
    EXPECT_EQ(r.answers.at(2).choice, 4);
    EXPECT_EQ(r.answers.at(2).otherText, "Sea ? green");
    EXPECT_EQ(r.answers.at(7).fields, (std::vector<std::string>{"42", "5"}));
    EXPECT_EQ(r.answers.at(8).text, "Rewritten remark");
    EXPECT_EQ(r.answers.at(9).column1, 3);
    EXPECT_EQ(r.answers.at(9).column2, 6);
    EXPECT_EQ(r.answers.at(9).other1, "Was 1");
    EXPECT_EQ(r.answers.at(9).other2, "Now other");
    EXPECT_EQ(r.comment, SurveyBuilder::allTypesRespondent(1).comment);
    EXPECT_EQ(stored.respondent(2).answers, SurveyBuilder::allTypesRespondent(2).answers);
}

TEST_F(RespondentDataWindows, PostingsOfARepeatedSenderAreChosenInTheOptionsDialog) {
    // Three postings: the sender 10.0.0.1 twice, then another. The access code is "Key".
    const std::string pos = folder + "/Poll.pos";
    survey_testing::writeFileBytes(pos,
                                   "QS2=1&QT8=first&SAC=Key&IPS=10.0.0.1\r\n"
                                   "QS2=3&QT8=second&SAC=Key&IPS=10.0.0.1\r\n"
                                   "QS2=2&QT8=other+sender&SAC=Key&IPS=10.0.0.2\r\n");
    User user;
    importPostingsChoosing(user, [&](tabulon::formPost& d, QWidget* w) {
        EXPECT_EQ(d.listDuplicates.listCount(), 1);
        EXPECT_EQ(d.labelPostFile.caption(), pos);
        saveScreenshot(w, "tabulon_post_options");
        QTest::mouseClick(host.widgetOf(d.optionPostDup(1)), Qt::LeftButton);   // only the last
        QTest::mouseClick(host.widgetOf(d.Command1), Qt::LeftButton);
    });
    session->formPost.unload();
    ASSERT_TRUE(main().menuImportPost.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_FALSE(fs::exists(folder + "/Poll.TMP"));

    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 4);
    EXPECT_EQ(stored.respondent(3).answers.at(8).text, "second");
    EXPECT_EQ(stored.respondent(4).answers.at(8).text, "other sender");
    EXPECT_EQ(stored.respondent(4).answers.at(2).choice, 2);
}

// The duplicate check's table and the work file of a survey with a dotted name ("Poll.TPP.sdb",
// whose table by the survey-path rule would be the survey itself, and "Customer.Satisfaction.sdb",
// whose would be "Customer.TPPisfaction.sdb") take its whole name with ".TPP" and ".TMP": the
// postings are imported through the real windows as those of "Poll.sdb" are, and nothing that a
// list shows as a survey is left beside it.
TEST_F(RespondentDataWindows, PostingsOfASurveyWithADottedNameAreImported) {
    struct Case {
        std::vector<std::string> names;
        const char* table;
        const char* screenshot;
    };
    const std::vector<Case> cases = {
        {{"Poll.TPP.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"}, "Poll.TPP.TPP", "tabulon_post_options_dotted_survey"},
        {{"Customer.Satisfaction.sdb", "Customer.rdbisfaction.sdb", "Customer.tdbisfaction.sdb"},
         "Customer.Satisfaction.TPP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        SurveyBuilder b = SurveyBuilder::allTypes();
        b.addRespondent(SurveyBuilder::allTypesRespondent(1));
        startOn(b, c.names);
        ASSERT_TRUE(session->sdbOpen());
        const std::string pos = folder + "/Poll.pos";
        survey_testing::writeFileBytes(pos, "QS2=1&SAC=Key&IPS=10.0.0.1\r\nQS2=3&SAC=Key&IPS=10.0.0.1\r\n");
        std::vector<std::string> listed;
        for (const std::string& name : survey_testing::namesIn(folder))
            if (files::isDefinitionName(name)) listed.push_back(name);
        User user;
        importPostingsChoosing(user, [&](tabulon::formPost& d, QWidget* w) {
            EXPECT_EQ(d.labelSDBFile.caption(), folder + "/" + c.names[0]);
            if (*c.screenshot) saveScreenshot(w, c.screenshot);
            QTest::mouseClick(host.widgetOf(d.optionPostDup(2)), Qt::LeftButton);   // keep every posting
            QTest::mouseClick(host.widgetOf(d.Command1), Qt::LeftButton);
        });
        ASSERT_TRUE(main().menuImportPost.choose());
        QCoreApplication::processEvents();
        EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
        session->formPost.unload();
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_EQ(main().labelRespondentCount.caption(), "3 Respondents");
        EXPECT_TRUE(fs::exists(folder + "/" + c.table));
        std::vector<std::string> after;
        for (const std::string& name : survey_testing::namesIn(folder))
            if (files::isDefinitionName(name)) after.push_back(name);
        EXPECT_EQ(after, listed) << "nothing left beside it that a list shows as a survey";
    }
}

// The duplicate check's table of the survey "Poll.TPP" (named without ".sdb") would be the survey
// definition itself. The check is refused in its own box, naming the file, before anything is read
// or written: the folder stays as it was and the menus come back.
TEST_F(RespondentDataWindows, TheDuplicateCheckIsRefusedWhereItsTableWouldBeTheSurvey) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    startOn(b, {"Poll.TPP", "Poll.rdb", "Poll.tdb"});
    ASSERT_TRUE(session->sdbOpen());
    survey_testing::writeFileBytes(folder + "/Poll.pos", "QS2=1&SAC=Key&IPS=10.0.0.1\r\nQS2=3&SAC=Key&IPS=10.0.0.1\r\n");
    const auto before = survey_testing::folderSnapshot(folder);
    User user;
    user.atDialog("Import POST Response Data",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Poll.pos", "tabulon_import_post_open"); });
    user.answerBox("Check for Duplicate Submissions?", "Yes");
    user.answerBox("The table of duplicate postings of this survey would be Poll.TPP", "OK",
                   "tabulon_duplicate_table_refused");
    ASSERT_TRUE(main().menuImportPost.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone());
    ASSERT_FALSE(user.boxTexts.empty());
    EXPECT_NE(user.boxTexts.back().find(folder + "/Poll.TPP"), std::string::npos) << user.boxTexts.back();
    EXPECT_EQ(survey_testing::folderSnapshot(folder), before);
    EXPECT_FALSE(session->formPost.isLoaded());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(main().menuImport.visible());
    EXPECT_TRUE(main().menuImport.enabled());
    EXPECT_EQ(main().labelRespondentCount.caption(), "1 Respondents");
}

TEST_F(RespondentDataWindows, AnotherCopyOfTheSurveyIsMergedAfterConfirmation) {
    const std::string other = folder + "/Copy";
    fs::create_directories(other);
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.addRespondent(SurveyBuilder::allTypesRespondent(7));
    b.write(other, "Poll");
    session->openFile.chosenFolder = other + "/";
    User user;
    user.atDialog("Import a Survey Database",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Poll.sdb", "tabulon_merge_open"); });
    user.atDialog(session->MergeData.get().caption(), [&](QWidget* w) {
        tabulon::MergeData& d = *session->MergeData;
        expectControlsInsideWindow(host, d);
        EXPECT_EQ(d.labelRespondentCount.caption(), "1 Respondents");
        EXPECT_EQ(d.labelFilename.caption(), "Import: " + other + "/Poll.sdb");
        expectWholeCaption(host, d.labelFilename);
        saveScreenshot(w, "tabulon_merge_confirm");
        QTest::mouseClick(host.widgetOf(d.buttonMergeOk), Qt::LeftButton);
    });
    ASSERT_TRUE(main().menuImportStudy.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    EXPECT_FALSE(session->Status.isLoaded());

    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 3);
    EXPECT_EQ(stored.respondent(3).answers, SurveyBuilder::allTypesRespondent(7).answers);
    EXPECT_EQ(stored.respondent(3).comment, SurveyBuilder::allTypesRespondent(7).comment);
    EXPECT_EQ(survey_testing::readSurvey(other + "/Poll.sdb").header.respondentCount, 1);   // source untouched
}

// A mail diskette in drive A: (a folder named by SURVEY_DRIVE_A) holding the survey's copy
// "question.sdb": merged after confirmation, then no further diskette.
TEST_F(RespondentDataWindows, AMailDisketteIsMergedFromDriveA) {
    const std::string drive = folder + "/driveA";
    fs::create_directories(drive);
    SurveyBuilder b = SurveyBuilder::allTypes();
    survey_testing::FixtureRespondent mailed = SurveyBuilder::allTypesRespondent(5);
    mailed.stamp = "03-04-2024 09:00:00 ";
    b.addRespondent(mailed);
    b.write(drive, "question");
    qputenv("SURVEY_DRIVE_A", QByteArray::fromStdString(drive));
    User user;
    user.atDialog("Import Mail Disk on A:>", [&](QWidget*) {
        core::formOpenfile& d = *session->formOpenfile;
        EXPECT_EQ(d.TextBox.text(), "question.sdb");
        QTest::mouseClick(host.widgetOf(d.DlgButton(0)), Qt::LeftButton);
    });
    user.atDialog(session->MergeData.get().caption(), [&](QWidget*) {
        EXPECT_EQ(session->MergeData->labelRespondentCount.caption(), "1 Respondents");
        QTest::mouseClick(host.widgetOf(session->MergeData->buttonMergeOk), Qt::LeftButton);
    });
    user.answerBox("Then click the Yes Button!", "No");
    ASSERT_TRUE(main().menuImportMailDisk(0).choose());
    QCoreApplication::processEvents();
    qunsetenv("SURVEY_DRIVE_A");
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(main().menuImport.visible());
    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 3);
    EXPECT_EQ(stored.respondent(3).answers, mailed.answers);
    EXPECT_EQ(stored.respondent(3).comment, mailed.comment);
}

// Writes the survey's definition as the Java survey data file Web.jdb beside it.
void writeJdbOf(const std::string& sdb, const std::string& folder, int questions) {
    constexpr std::size_t Rec = 2048;
    const std::string source = survey_testing::readFileBytes(sdb);
    std::string jdb = core::javaHeaderRecord(source.substr(0, Rec));
    for (int q = 1; q <= questions; ++q)
        jdb += core::javaQuestionRecord(source.substr(static_cast<std::size_t>(q) * Rec, Rec));
    survey_testing::writeFileBytes(folder + "/Web.jdb", jdb);
}

TEST_F(RespondentDataWindows, AJavaSurveyDataFileBecomesASurvey) {
    constexpr std::size_t Rec = 2048;
    const int questions = 9;   // allTypes() holds one question of every type
    writeJdbOf(sdb, folder, questions);

    // The command is offered without an open survey.
    ASSERT_TRUE(main().menuCloseFile.choose());
    QCoreApplication::processEvents();
    User user;
    user.atDialog("Make SDB Survey File from JDB File",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Web.jdb", "tabulon_jdb_open"); });
    user.atDialog(session->formJDB2SDB.get().caption(), [&](QWidget* w) {
        tabulon::formJDB2SDB& d = *session->formJDB2SDB;
        expectControlsInsideWindow(host, d);
        saveScreenshot(w, "tabulon_jdb_conversion");
        QTest::mouseClick(host.widgetOf(d.buttonOK), Qt::LeftButton);
    });
    session->formJDB2SDB.unload();
    ASSERT_TRUE(main().menuConvertJDB.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    ASSERT_TRUE(fs::exists(folder + "/Web.sdb"));
    // The definition and an empty text store; the response file comes when the survey is opened.
    const std::string converted = survey_testing::readFileBytes(folder + "/Web.sdb");
    ASSERT_EQ(converted.size(), (questions + 1) * Rec);
    const core::SurveyHeader header = core::SurveyHeader::decode(std::string_view(converted).substr(0, Rec));
    EXPECT_EQ(header.questionCount, questions);
    EXPECT_EQ(header.respondentCount, 0);
    EXPECT_TRUE(fs::exists(folder + "/Web.tdb"));
    EXPECT_FALSE(workFileLeft(folder));
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2);
}

}  // namespace

namespace {

// Converting onto a closed survey that holds responses: the question names what goes, and Yes
// replaces the definition, the responses and the texts once the conversion is complete.
TEST_F(RespondentDataWindows, AConversionReplacesAnExistingSurveyOnlyAfterYes) {
    writeJdbOf(sdb, folder, 9);
    ASSERT_TRUE(main().menuCloseFile.choose());
    QCoreApplication::processEvents();
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        const bool replace = std::string(answer) == "Yes";
        User user;
        user.atDialog("Make SDB Survey File from JDB File",
                      [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Web.jdb", "tabulon_jdb_open"); });
        const std::string title = session->formJDB2SDB.get().caption();
        user.atDialog(title, [&](QWidget*) {
            QWidget* name = host.widgetOf(session->formJDB2SDB->textboxFilename);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, QString::fromStdString(folder + "/Poll"));
            // Enter once this handler has returned: the question it leads to is answered below.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        });
        // After No the dialog stays open for another name; Cancel ends it.
        if (!replace)
            user.atDialog(title, [&](QWidget*) {
                QTest::mouseClick(host.widgetOf(session->formJDB2SDB->buttonCancel), Qt::LeftButton);
            });
        user.answerBox("(2 responses)", answer);
        session->formJDB2SDB.unload();
        ASSERT_TRUE(main().menuConvertJDB.choose());
        QCoreApplication::processEvents();
        EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
        EXPECT_FALSE(workFileLeft(folder));
        if (!replace) {
            EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2);
        } else {
            EXPECT_FALSE(fs::exists(folder + "/Poll.rdb"));
            EXPECT_EQ(survey_testing::readFileBytes(folder + "/Poll.tdb").size(), 160u);
            const std::string converted = survey_testing::readFileBytes(sdb);
            EXPECT_EQ(core::SurveyHeader::decode(std::string_view(converted).substr(0, 2048)).respondentCount, 0);
        }
    }
}

}  // namespace

namespace {

// A survey without comments: the review window ends above the comment box, and an export and a
// text import of it carry no comment column.
TEST_F(RespondentDataWindows, ASurveyWithoutCommentsIsReviewedExportedAndImported) {
    SurveyBuilder b = SurveyBuilder::allTypes();
    b.header().options.commentsEnabled = 0;
    b.addRespondent(SurveyBuilder::allTypesRespondent(1));
    startOn(b);
    ASSERT_TRUE(main().menuEditResponses.choose());
    QCoreApplication::processEvents();
    tabulon::Answers& answers = session->review.Answers.get();
    qtui::FormWindow* window = host.windowOf(answers);
    ASSERT_NE(window, nullptr);
    // The comment box and its caption lie below the window's end, as designed.
    EXPECT_FALSE(answers.textBoxCommentField.enabled());
    const QRect client(QPoint(0, 0), window->client()->size());
    for (const forms::Control* c : {static_cast<const forms::Control*>(&answers.buttonClose),
                                    static_cast<const forms::Control*>(&answers.buttonExportAnswers)}) {
        QWidget* w = host.widgetOf(*c);
        EXPECT_TRUE(client.contains(QRect(w->mapTo(window->client(), QPoint(0, 0)), w->size())));
    }
    saveScreenshot(window, "tabulon_answers_without_comments");

    User user;
    user.atDialog("Export Survey Data", [&](QWidget*) {
        QTest::mouseClick(host.widgetOf(session->ExportData->buttonExportOk), Qt::LeftButton);
    });
    QTest::mouseClick(host.widgetOf(answers.buttonExportAnswers), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(host.widgetOf(answers.buttonClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::string exported = survey_testing::readFileBytes(folder + "/Poll.exp");
    EXPECT_EQ(exported.find("Comment"), std::string::npos);

    user.atDialog("Import ASCII Response Data",
                  [&](QWidget*) { chooseFile(host, *session->formOpenfile, "Poll.exp", "tabulon_import_ascii_open"); });
    user.answerBox("Import Data Passed Verification !", "Yes");
    ASSERT_TRUE(main().menuImportASCII.choose());
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.allDone()) << (user.boxTexts.empty() ? "" : user.boxTexts.back());
    const auto stored = survey_testing::readSurvey(sdb);
    ASSERT_EQ(stored.header.respondentCount, 2);
    EXPECT_EQ(stored.respondent(2).answers, SurveyBuilder::allTypesRespondent(1).answers);
}

}  // namespace
