// Every menu command of the design program chosen in the running program on the demo survey, as a
// user would: each window it opens is laid out inside the screen, photographed and closed again
// with its close box (Cancel), and the program is usable afterwards with its survey unchanged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/survey_names.h"
#include "platform/files/files.h"
#include "examples/demo_survey.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "quillmark/tests/qt_design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "testing/survey_builder.h"
#include "testing/spelt_family.h"

namespace {

using qt_test::freshFolder;
using qt_test::walk;
using qt_test::Walked;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Command {
    const char* name;
    std::function<forms::Menu&(quillmark::formMain&)> menu;
};

#define MENU(m) [](quillmark::formMain& f) -> forms::Menu& { return f.m; }

TEST(QuillmarkMenuWalk, EveryCommandOpensItsWindowAndCancelLeavesTheSurveyAsItWas) {
    const std::string folder = freshFolder("qt_quillmark_tests", "walk");
    const qt_test::ScopedHome home(folder);
    const std::string sdb = qt_test::demoSurveyIn(folder);
    const std::string before = fileBytes(sdb);
    qt_test::writeBitmap(folder + "/Quillmark.bmp", 240, 160);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        const Command commands[] = {
            {"details", MENU(menuSurveyDetails)},
            {"print", MENU(menuPrintQuestions)},
            {"export", MENU(menuExportQuestions)},
            {"options", MENU(menuSurveyOptions)},
            {"address", MENU(menuChangeAddress)},
            {"find", MENU(menuSearchQuestion)},
            {"skips", MENU(menuSkipPatterns)},
            {"matrix", MENU(menuSetMatrix)},
            {"merge", MENU(menuMergeSurvey)},
            {"network", MENU(menuNetwork)},
            {"kiosk", MENU(menuDiskDrive(0))},
            {"mail", MENU(menuMailDrive(0))},
            {"reorder", MENU(menuReOrderQuestions)},
            {"clone", MENU(menuCloneToSurvey)},
            {"printer", MENU(menuPrinterSelection)},
            {"html", MENU(menuGenerateHTML)},
            {"complex_html", MENU(menuComplexHTML)},
            {"java", MENU(menuGenerateJAVA)},
        };
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            const Walked seen = walk(c.name, [&] { w->actionOf(c.menu(m))->trigger(); });
            for (const auto& t : seen.titles) std::cout << c.name << ": " << t << "\n";
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->actionOf(m.menuEdit)->isEnabled()) << "menus left off";
            EXPECT_EQ(program.sdbOpen, -1);
        }
        m.menuCloseSurvey.choose();
        for (const Command& c : {Command{"create", MENU(menuCreateSurvey)}, Command{"open", MENU(menuOpenSurvey)},
                                 Command{"start_picture", MENU(menuFile)}}) {
            SCOPED_TRACE(c.name);
            const Walked seen = walk(c.name, [&] {
                if (std::string(c.name) == "start_picture") QTest::mouseClick(host.widgetOf(m.pictureGlobal), Qt::LeftButton);
                else w->actionOf(c.menu(m))->trigger();
            });
            for (const auto& t : seen.titles) std::cout << c.name << ": " << t << "\n";
            EXPECT_TRUE(w->isVisible());
        }
        host.closeWindows();
    }
    EXPECT_EQ(fileBytes(sdb), before);
}

}  // namespace

namespace {

// Each output command confirmed with Enter in its window writes its file beside the survey.
TEST(QuillmarkMenuWalk, EachOutputCommandConfirmedWithEnterWritesItsFile) {
    const std::string folder = freshFolder("qt_quillmark_tests", "walk_ok");
    const qt_test::ScopedHome home(folder);
    const std::string sdb = qt_test::demoSurveyIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        const struct {
            Command command;
            const char* written;
        } commands[] = {
            {{"ok_export", MENU(menuExportQuestions)}, "/demo.txt"},
            {{"ok_html", MENU(menuGenerateHTML)}, "/demo.htm"},
            {{"ok_complex_html", MENU(menuComplexHTML)}, "/demo.htm"},
            {{"ok_java", MENU(menuGenerateJAVA)}, "/demo.jdb"},
            {{"ok_print", MENU(menuPrintQuestions)}, ""},
            {{"ok_options", MENU(menuSurveyOptions)}, ""},
            {{"ok_address", MENU(menuChangeAddress)}, ""},
        };
        for (const auto& c : commands) {
            SCOPED_TRACE(c.command.name);
            const Walked seen = walk(c.command.name, [&] { w->actionOf(c.command.menu(m))->trigger(); }, true);
            for (const auto& t : seen.titles) std::cout << c.command.name << ": " << t << "\n";
            if (*c.written) {
                EXPECT_TRUE(std::filesystem::exists(folder + c.written));
            }
            EXPECT_TRUE(w->actionOf(m.menuEdit)->isEnabled()) << "menus left off";
            EXPECT_EQ(program.sdbOpen, -1);
        }
        host.closeWindows();
    }
    // Without a printer the blank questionnaire is a PDF file in the Documents folder.
    EXPECT_TRUE(std::filesystem::exists(folder + "/Documents/demo blank questionnaire.pdf"));
}

}  // namespace

namespace {

// The editor's actions clicked in the running program: each starts with its button, is confirmed
// with Yes, and leaves the stored survey as the action says; the editor then shows each question
// of the survey, one page key at a time.
TEST(QuillmarkEditorWalk, EachActionClickedAndConfirmedChangesTheStoredSurvey) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_walk");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        host.windowOf(m)->activateWindow();
        auto& e = program.editor.formQuestionEditor.get();
        auto show = [&](int q) {
            program.editor.formQuestionEditor->scrollBarQuestion.setValue(q);
            QCoreApplication::processEvents();
            ASSERT_EQ(e.labelQNumberShow.caption(), std::to_string(q));
        };
        struct Step {
            const char* name;
            int question;
            forms::CommandButton quillmark::formQuestionEditor::*button;
            int count;                         // questions stored afterwards
            std::vector<std::string> keywords;  // the first keywords stored afterwards
            bool rebuilt;                      // the survey was rebuilt in a new order, and says so
        };
        const Step steps[] = {
            {"modify", 3, &quillmark::formQuestionEditor::buttonModifyQuestion, 9, {"Welcome", "Heard", "Ordered"}, false},
            {"insert", 2, &quillmark::formQuestionEditor::buttonInsertQuestion, 10, {"Welcome", "INSERT", "Heard"}, true},
            {"duplicate", 3, &quillmark::formQuestionEditor::buttonDuplicateQuestion, 11, {"Welcome", "INSERT", "Heard"}, false},
            {"clear", 1, &quillmark::formQuestionEditor::buttonClearQuestion, 11, {"", "INSERT", "Heard"}, false},
            {"delete", 2, &quillmark::formQuestionEditor::buttonDeleteQuestion, 10, {"", "Heard", "Ordered"}, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            show(s.question);
            const Walked seen = walk(std::string("editor_") + s.name, [&] {
                QTest::mouseClick(host.widgetOf(e.*s.button), Qt::LeftButton);
                QCoreApplication::processEvents();
                ASSERT_TRUE(host.widgetOf(e.buttonActionOK)->isVisible());
                if (s.button != &quillmark::formQuestionEditor::buttonModifyQuestion &&
                    s.button != &quillmark::formQuestionEditor::buttonDeleteQuestion &&
                    s.button != &quillmark::formQuestionEditor::buttonClearQuestion) {
                    QWidget* keyword = host.widgetOf(e.textBoxKeyword);
                    QTest::mouseClick(keyword, Qt::LeftButton);
                    QTest::keyClick(keyword, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(keyword, QString::fromLatin1(s.name).toUpper());
                }
                qt_test::saveScreenshot(host.windowOf(m), std::string("quillmark_walk_editor_") + s.name);
                QTest::mouseClick(host.widgetOf(e.buttonActionOK), Qt::LeftButton);
            }, true);
            const std::vector<std::string> told{"Quillmark | " + sdb + " Successfully ReOrdered!"};
            EXPECT_EQ(seen.titles, s.rebuilt ? told : std::vector<std::string>{});
            const auto stored = survey_testing::readSurvey(sdb);
            ASSERT_EQ(stored.header.questionCount, s.count);
            for (std::size_t i = 0; i < s.keywords.size(); ++i) {
                std::string k = stored.questions[i + 1].keyword;
                k.erase(k.find_last_not_of(' ') + 1);
                EXPECT_EQ(k, s.keywords[i]) << "question " << i + 1;
            }
            EXPECT_FALSE(host.widgetOf(e.buttonActionOK)->isVisible());
            EXPECT_TRUE(host.widgetOf(e.buttonAddQuestion)->isVisible());
        }
        // Page Down in the editor steps through the questions.
        show(1);
        for (int q = 2; q <= 10; ++q) {
            QTest::keyClick(host.widgetOf(e.scrollBarQuestion), Qt::Key_PageDown);
            QCoreApplication::processEvents();
            EXPECT_EQ(e.labelQNumberShow.caption(), std::to_string(q));
            // The answer area lies below the question text: nothing of it covers the text.
            QWidget* text = host.widgetOf(e.textBoxQuestion(program.editor.questionBoxIndex));
            ASSERT_TRUE(text->isVisible());
            for (QObject* o : host.widgetOf(e.frameQuestion)->children()) {
                auto* part = qobject_cast<QWidget*>(o);
                if (!part || part == text || !part->isVisible()) continue;
                EXPECT_FALSE(part->geometry().intersects(text->geometry()))
                    << "question " << q << ": " << part->objectName().toStdString();
            }
            qt_test::saveScreenshot(host.windowOf(m), "quillmark_walk_editor_question_" + std::to_string(q));
        }
        host.closeWindows();
    }
}

}  // namespace

namespace {

// The survey's folder removed from outside while the design program has the survey open: Merge
// Questions from a Survey shows the file-error dialog and, after its Cancel, says that the
// survey's folder is not there, naming it. Nobody holds the survey, so nobody is said to have it
// open; the survey, whose files are gone, is closed and the window is usable.
TEST(QuillmarkMenuWalk, AMergeAfterTheSurveysFolderWasRemovedSaysTheFolderIsNotThere) {
    const std::string root = freshFolder("qt_quillmark_tests", "merge_folder_gone");
    const qt_test::ScopedHome home(root);
    const std::string folder = root + "/F";
    std::filesystem::create_directories(folder);
    const std::string sdb = qt_test::demoSurveyIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, root);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        std::filesystem::remove_all(folder);
        const Walked seen = walk("merge_folder_gone", [&] { w->actionOf(m.menuMergeSurvey)->trigger(); });
        ASSERT_EQ(seen.titles.size(), 2u);
        EXPECT_EQ(seen.titles[0], "Error Message | Path does not exist!");
        EXPECT_EQ(seen.titles[1], "Question Merge Error | The survey's folder is not there any more:\n" + folder +
                                      "\nCan not perform Merge now!\nThe survey was closed.");
        EXPECT_EQ(program.sdbOpen, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->actionOf(m.menuOpenSurvey)->isEnabled());
        qt_test::saveScreenshot(w, "quillmark_walk_merge_folder_gone_after");
        host.closeWindows();
    }
}

}  // namespace

namespace {

// Delete clicked and confirmed while every folder sync fails once the change list has its name
// (until the user is told):
// the change is saved and only its last step waits for the next open, so the box that says so is
// titled as saved, never as not saved; once it is answered the survey is whole with the question
// deleted.
TEST(QuillmarkEditorWalk, ADeleteLeftToTheNextOpenIsToldAsSaved) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_pending");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    const std::string changeList = core::SurveyChangeFiles(sdb).changeList;
    // Question 3's picture moves to question 2: a step of the change that waits for a folder sync
    // before the new definition takes its name.
    qt_test::writeBitmap(core::questionPicturePath(sdb, 3), 40, 30);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        host.windowOf(m)->activateWindow();
        auto& e = program.editor.formQuestionEditor.get();
        e.scrollBarQuestion.setValue(2);
        QCoreApplication::processEvents();
        files::beforeEachFolderSync([&] {
            if (std::filesystem::exists(changeList)) throw files::fileError(basic::err::DeviceIO);
        });
        const Walked seen = walk("editor_delete_pending", [&] {
            QTest::mouseClick(host.widgetOf(e.buttonDeleteQuestion), Qt::LeftButton);
            QCoreApplication::processEvents();
            QTest::mouseClick(host.widgetOf(e.buttonActionOK), Qt::LeftButton);
        }, true, [](const std::string& title) {
            if (title == "Question Saved") files::beforeEachFolderSync({});
        });
        files::beforeEachFolderSync({});
        ASSERT_FALSE(seen.titles.empty());
        EXPECT_EQ(seen.titles.back().rfind("Question Saved | The question was deleted, but not completely:\n", 0), 0u)
            << seen.titles.back();
        EXPECT_NE(seen.titles.back().find("it is completed the next time a program opens the survey"), std::string::npos);
        for (const std::string& title : seen.titles) EXPECT_EQ(title.find("Not Saved"), std::string::npos) << title;
        host.closeWindows();
    }
    EXPECT_EQ(survey_testing::readSurvey(sdb).header.questionCount, 8);
    EXPECT_FALSE(std::filesystem::exists(changeList));
    EXPECT_TRUE(std::filesystem::exists(core::questionPicturePath(sdb, 2)));
    EXPECT_FALSE(std::filesystem::exists(core::questionPicturePath(sdb, 3)));
}

}  // namespace

namespace {

// Question records another program or a damaged disk may leave: the designer opens the survey,
// pages through every question and writes its outputs without a crash, whatever it says on the way.
TEST(QuillmarkDamagedSurvey, EveryQuestionIsShownAndEveryOutputWrittenWithoutACrash) {
    struct Damage {
        const char* name;
        int question;
        std::function<void(core::QuestionRecord&)> change;
    };
    const Damage damages[] = {
        {"unknown_type", 2, [](core::QuestionRecord& r) { r.questionType = 99; }},
        {"negative_type", 2, [](core::QuestionRecord& r) { r.questionType = -3; }},
        {"huge_count", 2, [](core::QuestionRecord& r) { r.answerCount = 32767; }},
        {"negative_count", 3, [](core::QuestionRecord& r) { r.answerCount = -5; }},
        {"rating_without_points", 4, [](core::QuestionRecord& r) { r.answerCount = 0; }},
        {"slider_huge", 5, [](core::QuestionRecord& r) { r.answerCount = 32767; }},
        {"ranking_huge", 6, [](core::QuestionRecord& r) { r.answerCount = 500; }},
        {"fields_negative_length", 7, [](core::QuestionRecord& r) { r.fieldLength = -7; r.fieldType = 42; }},
        {"open_negative_length", 8, [](core::QuestionRecord& r) { r.answerCount = -1; }},
        {"open_huge_length", 8, [](core::QuestionRecord& r) { r.answerCount = 32767; }},
        {"dual_odd", 9, [](core::QuestionRecord& r) { r.answerCount = 1; }},
        {"dual_huge", 9, [](core::QuestionRecord& r) { r.answerCount = 400; }},
        {"style_unknown", 2, [](core::QuestionRecord& r) { r.displayStyle = 77; }},
        {"text_without_marks", 2, [](core::QuestionRecord& r) { r.textBlock = std::string(1980, 'A'); }},
        {"text_of_marks", 3, [](core::QuestionRecord& r) { r.textBlock = std::string(1980, '\xFF'); }},
        {"keyword_of_marks", 2, [](core::QuestionRecord& r) { r.keyword = std::string(r.keyword.size(), '\xFF'); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::cout << "== " << damage.name << std::endl;
        const std::string folder = freshFolder("qt_quillmark_tests", std::string("damaged_") + damage.name);
        const std::string sdb = qt_test::demoSurveyIn(folder);
        {
            std::fstream f(sdb, std::ios::in | std::ios::out | std::ios::binary);
            std::string record(2048, '\0');
            f.seekg(2048L * damage.question);
            f.read(record.data(), 2048);
            core::QuestionRecord r = core::QuestionRecord::decode(record);
            damage.change(r);
            f.seekp(2048L * damage.question);
            f.write(r.encode().data(), 2048);
        }
        forms::QtHost host;
        {
            quillmark::DesignProgram program(host);
            quillmark::formMain* m = nullptr;
            const Walked opened = walk(std::string("damaged_") + damage.name,
                                       [&] { m = &qt_test::startDesigner(program, host, sdb, folder); });
            for (const auto& t : opened.titles) std::cout << damage.name << " opening: " << t << std::endl;
            if (program.sdbOpen == -1) {
                auto& e = program.editor.formQuestionEditor.get();
                const Walked paged = walk(std::string("damaged_paged_") + damage.name, [&] {
                    for (int q = 2; q <= program.surveyHeader.questionCount; ++q) {
                        QTest::keyClick(host.widgetOf(e.scrollBarQuestion), Qt::Key_PageDown);
                        QCoreApplication::processEvents();
                    }
                });
                for (const auto& t : paged.titles) std::cout << damage.name << " paging: " << t << std::endl;
                qtui::FormWindow* w = host.windowOf(*m);
                for (forms::Menu* menu : {&m->menuExportQuestions, &m->menuGenerateHTML, &m->menuComplexHTML,
                                          &m->menuGenerateJAVA, &m->menuSkipPatterns, &m->menuSetMatrix}) {
                    const Walked out = walk(std::string("damaged_out_") + damage.name,
                                            [&] { w->actionOf(*menu)->trigger(); }, true);
                    for (const auto& t : out.titles) std::cout << damage.name << " " << menu->name() << ": " << t << std::endl;
                }
                EXPECT_TRUE(w->isVisible());
            }
            host.closeWindows();
        }
    }
}

}  // namespace

namespace {

// The Edit menu's text size and alignment items chosen in the running program: the editor shows
// the question in that look, the header keeps it, the menu checks it, and the next start shows
// the survey in the same look.
TEST(QuillmarkTextLook, SizeAndAlignmentChosenFromTheMenuAreShownStoredAndKept) {
    const std::string folder = freshFolder("qt_quillmark_tests", "text_look");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    const struct {
        forms::Menu quillmark::formMain::*size;
        forms::Menu quillmark::formMain::*align;
        int16_t sizeMode, alignment;
        int pointSize;
    } cases[] = {
        {&quillmark::formMain::menuFontWinLarge, &quillmark::formMain::menuAlignCenter, 2, 2, 14},
        {&quillmark::formMain::menuFontWinSmall, &quillmark::formMain::menuAlignRight, 1, 1, 10},
        {&quillmark::formMain::menuFontWinNormal, &quillmark::formMain::menuAlignLeft, 0, 0, 12},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::to_string(c.sizeMode) + (run ? " after a new start" : " chosen"));
            forms::QtHost host;
            {
                quillmark::DesignProgram program(host);
                auto& m = qt_test::startDesigner(program, host, sdb, folder);
                qtui::FormWindow* w = host.windowOf(m);
                if (run == 0) {
                    w->actionOf(m.*c.size)->trigger();
                    w->actionOf(m.*c.align)->trigger();
                    QCoreApplication::processEvents();
                }
                const auto stored = survey_testing::readSurvey(sdb);   // options 5 and 6: size, alignment
                EXPECT_EQ(stored.header.options[5], c.sizeMode);
                EXPECT_EQ(stored.header.options[6], c.alignment);
                auto& e = program.editor.formQuestionEditor.get();
                for (int i = 0; i <= 2; ++i) {
                    QWidget* box = host.widgetOf(e.textBoxQuestion(i));
                    EXPECT_EQ(box->isVisible(), i == c.alignment) << "box " << i;
                    EXPECT_EQ(box->font().pointSize(), c.pointSize) << "box " << i;
                }
                EXPECT_EQ(e.textBoxQuestion(c.alignment).text(), "Welcome! This short survey asks about your visit to our coffee shop today. It takes about two minutes. Press Next Question to begin.");
                m.menuQuestionText.choose();
                EXPECT_TRUE(w->actionOf(m.*c.size)->isChecked());
                EXPECT_TRUE(w->actionOf(m.*c.align)->isChecked());
                qt_test::saveScreenshot(w, "quillmark_walk_text_look_" + std::to_string(c.sizeMode) + "_" + std::to_string(run));
                host.closeWindows();
            }
        }
    }
}

}  // namespace

namespace {

// The Distribute menu's diskette copies in the running program, onto the folders that stand for
// drives A: and B:: the prompt, the copy with no respondents and a fresh text store, the report.
TEST(QuillmarkDistribution, KioskAndMailCopiesLandOnTheDriveFolders) {
    const std::string folder = freshFolder("qt_quillmark_tests", "distribution");
    const std::string driveA = freshFolder("qt_quillmark_tests", "distribution_drive_a");
    const std::string driveB = freshFolder("qt_quillmark_tests", "distribution_drive_b");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    {
        // Two respondents stored already: the copies start from none.
        std::fstream f(sdb, std::ios::in | std::ios::out | std::ios::binary);
        std::string header(2048, '\0');
        f.read(header.data(), 2048);
        core::SurveyHeader h = core::SurveyHeader::decode(header);
        h.respondentCount = 2;
        f.seekp(0);
        f.write(h.encode().data(), 2048);
        std::ofstream(folder + "/demo.rdb", std::ios::binary) << std::string(2 * (26 + 8 * 9), '\0');
    }
    ::setenv("SURVEY_DRIVE_A", driveA.c_str(), 1);
    ::setenv("SURVEY_DRIVE_B", driveB.c_str(), 1);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        const struct {
            const char* name;
            forms::Menu& menu;
            std::string drive, copy;
            std::vector<std::string> titles;
        } cases[] = {
            {"kiosk_b", m.menuDiskDrive(1), driveB, "/demo",
             {"Distribute Survey | Insert Blank Formatted\nDiskette into Drive  " + driveB + "/",
              "Distribute Survey | Survey successfully transferred\n to the new diskette in Drive " + driveB + "/"}},
            {"mail_a", m.menuMailDrive(0), driveA, "/QUESTION",
             {"Generate Mail Diskette | Insert Blank Formatted\nDiskette into Drive  " + driveA + "/",
              "Mail Diskette",
              "Mail Diskette | Survey successfully transferred\n to the Mail Diskette in Drive " + driveA + "/"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const Walked seen = walk(std::string("distribution_") + c.name, [&] { w->actionOf(c.menu)->trigger(); }, true);
            for (const auto& t : seen.titles) std::cout << c.name << ": " << t << std::endl;
            EXPECT_EQ(seen.titles.size(), c.titles.size());
            for (std::size_t i = 0; i < std::min(seen.titles.size(), c.titles.size()); ++i)
                EXPECT_EQ(seen.titles[i].substr(0, c.titles[i].size()), c.titles[i]);
            const std::string copy = c.drive + c.copy + (c.copy == "/demo" ? ".sdb" : ".SDB");
            ASSERT_TRUE(std::filesystem::exists(copy));
            EXPECT_EQ(core::SurveyHeader::decode(fileBytes(copy).substr(0, 2048)).respondentCount, 0);
            EXPECT_EQ(std::filesystem::file_size(c.drive + c.copy + (c.copy == "/demo" ? ".tdb" : ".TDB")), 160u);
            EXPECT_EQ(survey_testing::readSurvey(sdb).header.respondentCount, 2) << "the survey itself keeps its count";
            EXPECT_TRUE(w->actionOf(m.menuEdit)->isEnabled()) << "menus left off";
        }
        host.closeWindows();
    }
    ::unsetenv("SURVEY_DRIVE_A");
    ::unsetenv("SURVEY_DRIVE_B");
}

// The Network copy in the running program onto a folder whose survey "Poll" has respondents, its
// name typed into the save dialog as it is spelt there: one question (the save dialog asks none of
// its own); No leaves every file of that survey byte for byte, Yes replaces it whole.
TEST(QuillmarkDistribution, NetworkCopyOverASurveyWithRespondentsAsksOnceAndNoKeepsIt) {
    const std::string folder = freshFolder("qt_quillmark_tests", "network");
    const std::string net = freshFolder("qt_quillmark_tests", "network_destination");
    const std::string sdb = qt_test::demoSurveyIn(folder);
    survey_testing::SurveyBuilder poll;
    poll.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    for (int r = 0; r < 3; ++r) poll.addRespondent({});
    const std::vector<std::string> family{"Poll.rdb", "Poll.sdb", "Poll.tdb"};
    survey_testing::writeSpelt(poll, net, {"Poll.sdb", "Poll.rdb", "Poll.tdb"});
    std::vector<std::string> before;
    for (const std::string& name : family) before.push_back(fileBytes(net + "/" + name));
    auto namesInNet = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(net)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, folder);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes ? "Yes" : "No");
            bool typed = false;
            const Walked seen = walk(yes ? "network_yes" : "network_no", [&] { w->actionOf(m.menuNetwork)->trigger(); },
                                     yes, [&](const std::string& title) {
                                         if (title != "Distribute Survey To") return;
                                         auto* name = QApplication::activeModalWidget()->findChild<QLineEdit*>("fileNameEdit");
                                         ASSERT_NE(name, nullptr);
                                         name->selectAll();
                                         QTest::keyClicks(name, QString::fromStdString(net + "/Poll.sdb"));
                                         QTest::keyClick(name, Qt::Key_Return);
                                         typed = true;
                                     });
            EXPECT_TRUE(typed);
            std::vector<std::string> expected{"Distribute Survey To",
                                              "File Information | File Already Exists : Poll.sdb Overwrite it?"};
            if (yes) expected.push_back("Distribute Survey | Survey successfully transferred to\n" + net + "/Poll.sdb");
            EXPECT_EQ(seen.titles, expected);
            EXPECT_EQ(program.sdbOpen, -1);
            EXPECT_TRUE(w->actionOf(m.menuEdit)->isEnabled()) << "menus left off";
            if (!yes) {
                EXPECT_EQ(namesInNet(), family);
                for (std::size_t i = 0; i < family.size(); ++i)
                    EXPECT_EQ(fileBytes(net + "/" + family[i]), before[i]) << family[i];
                continue;
            }
            EXPECT_EQ(namesInNet(), (std::vector<std::string>{"Poll.sdb", "Poll.tdb"}));
            const auto header = core::SurveyHeader::decode(fileBytes(net + "/Poll.sdb").substr(0, 2048));
            EXPECT_EQ(header.respondentCount, 0);
            EXPECT_EQ(header.questionCount, survey_testing::readSurvey(sdb).header.questionCount);
            EXPECT_EQ(fileBytes(net + "/Poll.tdb").size(), 160u);
        }
        host.closeWindows();
    }
}

}  // namespace

namespace {

// New Survey from the File menu of the running program without a survey: the name typed into the
// file-name dialog, the options confirmed, the report; the new survey is open and empty, its files
// on disk as a new survey has them. A name already taken is offered for overwriting.
TEST(QuillmarkNewSurvey, ANameTypedAndTheOptionsConfirmedMakeAndOpenTheSurvey) {
    const std::string folder = freshFolder("qt_quillmark_tests", "new_survey");
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, "", folder);   // no survey named
        qtui::FormWindow* w = host.windowOf(m);
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "over the survey made before" : "a new name");
            if (program.sdbOpen) m.menuCloseSurvey.choose();
            bool typed = false;
            const Walked seen = walk(again ? "new_survey_again" : "new_survey",
                                     [&] { w->actionOf(m.menuCreateSurvey)->trigger(); }, true,
                                     [&](const std::string& title) {
                                         if (title != "Survey Creation") return;
                                         QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                                          QString::fromStdString(folder + "/Fresh"));
                                         typed = true;
                                     });
            EXPECT_TRUE(typed);
            std::vector<std::string> expected{"Survey Creation"};
            if (again) expected.push_back("File Information | File Already Exists : Fresh.sdb Overwrite it?");
            expected.push_back("Survey Options");
            expected.push_back("Survey Created | " + folder + "/Fresh.sdb Successfully Created!");
            EXPECT_EQ(seen.titles, expected);
            EXPECT_EQ(program.sdbOpen, -1);
            EXPECT_EQ(w->windowTitle().toStdString(), "Survey file name> " + folder + "/Fresh.sdb");
            EXPECT_EQ(std::filesystem::file_size(folder + "/Fresh.sdb"), 2048u);
            EXPECT_EQ(fileBytes(folder + "/Fresh.tdb").size(), 160u);
            const auto header = core::SurveyHeader::decode(fileBytes(folder + "/Fresh.sdb"));
            EXPECT_EQ(header.questionCount, 0);
            EXPECT_EQ(header.surveyTitle.substr(0, 35), "Orvaliscope for Windows and the WEB");
            EXPECT_FALSE(std::filesystem::exists(folder + "/Fresh.rdb"));
        }
        host.closeWindows();
    }
}

// New Survey over a survey with responses whose files are spelt in mixed case, typing the name in
// another case: the question names the definition there; Escape in the options leaves every file
// of that survey byte for byte, OK makes it again (the responses gone, a fresh text store).
TEST(QuillmarkNewSurvey, OverAnExistingSurveyCancelKeepsItAndOkMakesItAgain) {
    const std::string folder = freshFolder("qt_quillmark_tests", "new_over_existing");
    survey_testing::SurveyBuilder old;
    old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
    for (int r = 0; r < 2; ++r) old.addRespondent({});
    const std::vector<std::string> family{"Poll.SDB", "poll.rdb", "poll.tdb"};
    survey_testing::writeSpelt(old, folder, family);
    std::vector<std::string> before;
    for (const std::string& name : family) before.push_back(fileBytes(folder + "/" + name));
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, "", folder);
        qtui::FormWindow* w = host.windowOf(m);
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok ? "OK" : "Escape");
            const Walked seen = walk(ok ? "new_over_existing_ok" : "new_over_existing_escape",
                                     [&] { w->actionOf(m.menuCreateSurvey)->trigger(); }, true,
                                     [&](const std::string& title) {
                                         if (title == "Survey Creation")
                                             QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                                              QString::fromStdString(folder + "/POLL"));
                                         if (title == "Survey Options" && !ok)
                                             QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
                                     });
            std::vector<std::string> expected{"Survey Creation",
                                              "File Information | File Already Exists : Poll.SDB Overwrite it?",
                                              "Survey Options"};
            if (ok) expected.push_back("Survey Created | " + folder + "/Poll.SDB Successfully Created!");
            EXPECT_EQ(seen.titles, expected);
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            if (!ok) {
                EXPECT_EQ(program.sdbOpen, 0);
                EXPECT_EQ(names, (std::vector<std::string>{"Poll.SDB", "poll.rdb", "poll.tdb"}));
                for (std::size_t i = 0; i < family.size(); ++i)
                    EXPECT_EQ(fileBytes(folder + "/" + family[i]), before[i]) << family[i];
            } else {
                EXPECT_EQ(program.sdbOpen, -1);
                EXPECT_EQ(names, (std::vector<std::string>{"Poll.SDB", "poll.tdb"}));
                const auto header = core::SurveyHeader::decode(fileBytes(folder + "/Poll.SDB"));
                EXPECT_EQ(header.questionCount, 0);
                EXPECT_EQ(header.respondentCount, 0);
                EXPECT_EQ(fileBytes(folder + "/poll.tdb").size(), 160u);
            }
        }
        host.closeWindows();
    }
}

// New Survey under a name whose making cannot go ahead: another program holds the work definition
// of that name (it is making that survey), or a folder has the name of the change list. After the
// name and the options the message says why (naming the folder), no survey is made, and the
// program goes on without one.
TEST(QuillmarkNewSurvey, ASurveyThatCannotBeMadeSaysWhy) {
    const std::string folder = freshFolder("qt_quillmark_tests", "new_survey_refused");
    const std::string made = folder + "/Made.sdb";
    const core::SurveyChangeFiles work(made);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, "", folder);
        qtui::FormWindow* w = host.windowOf(m);
        for (const bool beingMade : {true, false}) {
            SCOPED_TRACE(beingMade ? "being made elsewhere" : "a folder under the change list's name");
            files::ByteFile other;   // the other program's hold, as a second handle has it
            if (beingMade)
                other.open(work.surveyWork, files::Share::Exclusive);
            else
                std::filesystem::create_directory(work.changeList);
            const Walked seen = walk(beingMade ? "new_survey_being_made" : "new_survey_change_list_folder",
                                     [&] { w->actionOf(m.menuCreateSurvey)->trigger(); }, true,
                                     [&](const std::string& title) {
                                         if (title == "Survey Creation" && program.formCreateSurvey.isLoaded() &&
                                             program.formCreateSurvey->visible())
                                             QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                                              QString::fromStdString(folder + "/Made"));
                                     });
            const std::string why = beingMade ? std::string(core::SurveyBeingMade)
                                              : "The change could not be committed (error 54 (Bad file mode)).\r\n" +
                                                    work.changeList;
            // A box shows each line break as one.
            const auto lines = [](std::string text) {
                text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
                return text;
            };
            std::vector<std::string> titles;
            for (const std::string& t : seen.titles) titles.push_back(lines(t));
            EXPECT_EQ(titles, (std::vector<std::string>{"Survey Creation", "Survey Options",
                                                        lines("Survey Creation | " + why + "\r\nThe survey " + made +
                                                              " was not created.")}));
            EXPECT_EQ(program.sdbOpen, 0);
            EXPECT_FALSE(std::filesystem::exists(made));
            other.close();
            std::filesystem::remove_all(work.surveyWork);
            std::filesystem::remove_all(work.changeList);
        }
        host.closeWindows();
    }
}

}  // namespace

namespace {

// New Survey over "Poll" in the running program, everything confirmed, while another program
// removes that survey as the overwrite question shows, or while a converter that does nothing
// leaves the old survey old. Neither leaves an empty Poll.sdb behind nor asks a question again:
// the removed survey is not there (the options show their defaults), the still-old one is
// reported once; the new survey is made and opened either way.
TEST(QuillmarkNewSurvey, ASurveyRemovedOrLeftOldMeanwhileIsNotAskedAboutAgain) {
    const std::string defaultTitle = "Orvaliscope for Windows and the WEB";
    struct Case {
        std::string name;
        bool oldFormat;   // else removed at the overwrite question
    };
    for (const Case& c : {Case{"new_over_removed", false}, Case{"new_over_still_old", true}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = freshFolder("qt_quillmark_tests", c.name);
        survey_testing::SurveyBuilder old;
        old.header().title = "Old title";
        if (c.oldFormat) old.header().fileMark = 1029;
        old.addQuestion(survey_testing::FixtureQuestion::info("Old", "Old survey"));
        old.addRespondent({});
        old.write(folder, "Poll");
        // The converter stand-in starts and leaves the file as it is.
        {
            std::ofstream converter(folder + "/zentconv");
            converter << "#!/bin/sh\nexit 0\n";
        }
        std::filesystem::permissions(folder + "/zentconv", std::filesystem::perms::owner_all);
        forms::QtHost host;
        {
            quillmark::DesignProgram program(host);
            auto& m = qt_test::startDesigner(program, host, "", folder);
            qtui::FormWindow* w = host.windowOf(m);
            std::string optionsTitle;
            const Walked seen = walk(
                c.name, [&] { w->actionOf(m.menuCreateSurvey)->trigger(); }, true, [&](const std::string& title) {
                    if (title == "Survey Creation")
                        QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                         QString::fromStdString(folder + "/Poll"));
                    if (title == "File Information" && !c.oldFormat)
                        for (const char* name : {"/Poll.sdb", "/Poll.rdb", "/Poll.tdb"})
                            std::filesystem::remove(folder + name);
                    if (title == "Survey Options") optionsTitle = program.formOptions->textBoxSurveyTitle.text();
                });
            std::vector<std::string> expected{"Survey Creation",
                                              "File Information | File Already Exists : Poll.sdb Overwrite it?"};
            if (c.oldFormat) {
                expected.push_back(
                    "Convert File to New Orvaliscope Format? | The existing Orvaliscope file must be\n"
                    "converted to the new format in order\nto retrieve existing survey options.\n\n"
                    "Would you like use existing options?");
                expected.push_back(
                    "Retrieve the Existing Survey Options? | If file conversion process completed\nsuccessfully, you "
                    "can open the file.\n\nSelect Yes to retrieve them now?");
                expected.push_back("File Conversion Error | The file " + folder +
                                   "/Poll.sdb is still not in the current format.\nIts options cannot be retrieved: "
                                   "the new survey starts from the default options.");
            }
            expected.push_back("Survey Options");
            expected.push_back("Survey Created | " + folder + "/Poll.sdb Successfully Created!");
            EXPECT_EQ(seen.titles, expected);
            EXPECT_EQ(optionsTitle, defaultTitle);
            EXPECT_EQ(program.sdbOpen, -1);
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"Poll.sdb", "Poll.tdb", "zentconv"}));
            EXPECT_EQ(std::filesystem::file_size(folder + "/Poll.sdb"), 2048u);
            const auto header = core::SurveyHeader::decode(fileBytes(folder + "/Poll.sdb"));
            EXPECT_EQ(header.questionCount, 0);
            EXPECT_EQ(header.surveyTitle.substr(0, 35), defaultTitle);
            host.closeWindows();
        }
    }
}

}  // namespace

namespace {

// Every file of the folder with its bytes.
std::map<std::string, std::string> bytesIn(const std::string& folder) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        all[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

// The designer started on "Poll.rdb.sdb", the response file of the survey "Poll.sdb.sdb" beside it
// (which the "*.sdb" lists show as any survey): the box says whose file it is and to leave it where
// it is, advises no rename, opens nothing and changes nothing; the window is usable after it.
TEST(QuillmarkMenuWalk, OpeningTheResponseFileOfASurveyBesideItSaysWhoseItIs) {
    const std::string root = freshFolder("qt_quillmark_tests", "open_response_file");
    const qt_test::ScopedHome home(root);
    const std::string folder = root + "/F";
    std::filesystem::create_directories(folder);
    examples::writeDemoSurvey(folder + "/Poll.sdb.sdb", 2);
    ASSERT_TRUE(std::filesystem::exists(folder + "/Poll.rdb.sdb"));
    const auto before = bytesIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        quillmark::formMain* m = nullptr;
        const Walked seen = walk("open_response_file", [&] {
            m = &qt_test::startDesigner(program, host, folder + "/Poll.rdb.sdb", root);
        });
        ASSERT_EQ(seen.titles.size(), 1u);
        EXPECT_EQ(seen.titles[0].rfind("Open File Error | This file is the response file of the survey " + folder +
                                           "/Poll.sdb.sdb beside it, not a survey of its own. Leave it where it is",
                                       0),
                  0u)
            << seen.titles[0];
        EXPECT_EQ(seen.titles[0].find("ename"), std::string::npos) << seen.titles[0];
        EXPECT_EQ(program.sdbOpen, 0);
        qtui::FormWindow* w = host.windowOf(*m);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->actionOf(m->menuOpenSurvey)->isEnabled());
        host.closeWindows();
    }
    EXPECT_EQ(bytesIn(folder), before);
}

// ReOrder chosen from the menu on "Poll.sdb.sdb" (the demo survey, 2 respondents), beside it
// "Poll.002.sdb", the picture name of question 2, holding another survey's definition: questions 2
// and 1 put in the list and the reorder confirmed (its warning of the questions left out answered
// Yes) would move that file to question 1's picture. It is refused in one box that names the file,
// before anything is written: no work file comes into the folder at any moment, the folder is as
// it was, and the survey stays open in a usable window.
TEST(QuillmarkMenuWalk, AReorderThatWouldMoveAnotherSurveyAsAPictureIsRefusedWritingNothing) {
    const std::string root = freshFolder("qt_quillmark_tests", "reorder_picture_refused");
    const qt_test::ScopedHome home(root);
    const std::string folder = root + "/F";
    std::filesystem::create_directories(folder);
    const std::string sdb = folder + "/Poll.sdb.sdb";
    examples::writeDemoSurvey(sdb, 2);
    survey_testing::SurveyBuilder other;
    other.header().title = "Another survey";
    other.addQuestion(survey_testing::FixtureQuestion::info("Other", "Another survey's question"));
    survey_testing::writeFileBytes(folder + "/Poll.002.sdb", other.headerBytes() + other.questionBytes(1));
    ASSERT_TRUE(core::readsAsSurveyDefinition(folder + "/Poll.002.sdb"));
    const auto before = bytesIn(folder);
    forms::QtHost host;
    {
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, sdb, root);
        ASSERT_EQ(program.sdbOpen, -1);
        qtui::FormWindow* w = host.windowOf(m);
        w->activateWindow();
        auto& e = program.editor.formQuestionEditor.get();
        // "Select all questions?" answered No: the list starts empty.
        walk("reorder_picture_list", [&] { w->actionOf(m.menuReOrderQuestions)->trigger(); });
        ASSERT_TRUE(host.widgetOf(m.frameKeywordSelections)->isVisible());
        for (int q : {2, 1}) {
            e.scrollBarQuestion.setValue(q);
            QCoreApplication::processEvents();
            QTest::mouseClick(host.widgetOf(m.buttonAddToList), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(m.listBoxKeywordSelections.listCount(), 2);
        std::set<std::string> created;
        files::beforeEachOperation([&] {
            for (const auto& [name, bytes] : bytesIn(folder))
                if (!before.contains(name)) created.insert(name);
        });
        const Walked seen = walk("reorder_picture_refused", [&] {
            QTest::mouseClick(host.widgetOf(m.buttonDoListboxYes), Qt::LeftButton);
        }, true);
        files::beforeEachOperation({});
        EXPECT_EQ(created, std::set<std::string>{});
        ASSERT_EQ(seen.titles.size(), 2u);
        EXPECT_EQ(seen.titles[0].rfind("Question ReOrder Warning | READ THIS WARNING VERY CAREFULLY!", 0), 0u)
            << seen.titles[0];
        EXPECT_EQ(seen.titles[1].rfind("Question ReOrder Error | The questions were not reordered:\n", 0), 0u)
            << seen.titles[1];
        EXPECT_NE(seen.titles[1].find(folder + "/Poll.002.sdb"), std::string::npos) << seen.titles[1];
        EXPECT_NE(seen.titles[1].find("Nothing was changed."), std::string::npos) << seen.titles[1];
        std::cout << "refusal box: quillmark_walk_reorder_picture_refused_2.png\n";
        EXPECT_EQ(program.sdbOpen, -1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->actionOf(m.menuReOrderQuestions)->isEnabled());
        host.closeWindows();
    }
    EXPECT_EQ(bytesIn(folder), before);
}

}  // namespace
