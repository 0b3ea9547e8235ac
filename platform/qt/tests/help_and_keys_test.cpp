// Help and keys of the three programs in real windows: the help pages installed beside each
// program, F1 from the shared file-open dialog, the help window (links between the pages, Back,
// Close, Escape, never a browser), every menu and key a help page names, Escape on every dialog
// with a Cancel or Close button, and the editing keys in the text boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "examples/demo_survey.h"
#include "interview/form_main.h"
#include "interview/interview.h"
#include "interview/printout/form_print_answers.h"
#include "platform/basic/basic.h"
#include "platform/qt/form_window.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/qt/tests/three_programs_fixture.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/form_main.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/form_post.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/merge_data.h"
#include "tabulon/respondent-data/questions.h"
#include "tabulon/respondent-data/review_state.h"
#include "tabulon/session.h"
#include "tabulon/tests/qt_window_support.h"
#include "testing/survey_builder.h"

namespace {

namespace fs = std::filesystem;

const char* const Pages[] = {"Vantrel", "Tabulon", "Quillmark"};

// The help window on show, if any.
qtui::HelpWindow* shownHelp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = dynamic_cast<qtui::HelpWindow*>(w); h && h->isVisible()) return h;
    return nullptr;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A click on the link to `href` in the help text, where a user clicks it.
bool clickLink(QTextBrowser* text, const QString& href) {
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href) continue;
            QTextCursor c(text->document());
            c.setPosition(f.position() + f.length() / 2);
            text->setTextCursor(c);
            text->ensureCursorVisible();
            QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(c).center());
            settle();
            return true;
        }
    return false;
}

// The texts of the elements of `cls` in the page (entities decoded).
std::vector<std::string> marked(const std::string& html, const std::string& cls) {
    std::vector<std::string> found;
    const QRegularExpression span(QStringLiteral("<span class=\"%1\">(.*?)</span>").arg(QString::fromStdString(cls)),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (auto it = span.globalMatch(QString::fromStdString(html)); it.hasNext();) {
        QString t = it.next().captured(1).simplified();
        t.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        t.replace(QStringLiteral("&#39;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        found.push_back(t.toStdString());
    }
    return found;
}

std::string installedPage(const char* key) {
    std::ifstream in(fs::path(SURVEY_BUILD_DIR) / "platform" / "qt" / "help" / (std::string(key) + ".html"));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A menu caption as shown, without its access-key marks.
std::string plainCaption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.toStdString();
}

// Whether the menu bar holds the path "Top > Entry > ...".
bool hasMenuPath(QMenuBar* bar, const std::string& path) {
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t sep = path.find(" > ", at);
        parts.push_back(path.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
        if (sep == std::string::npos) break;
        at = sep + 3;
    }
    QList<QAction*> level = bar ? bar->actions() : QList<QAction*>();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : level)
            if (plainCaption(a->text()) == parts[i]) found = a;
        if (!found) return false;
        if (i + 1 < parts.size()) {
            if (!found->menu()) return false;
            level = found->menu()->actions();
        }
    }
    return true;
}

class HelpAndKeys : public qt_test::ThreeProgramsFixture {
protected:
    HelpAndKeys() : ThreeProgramsFixture("qt_help_keys") {}
    void startTabulon() {
        tabulon::start(*session);
        settle();
    }
    void startQuillmark() {
        design->formMain->show();
        design->placeEditor();
        settle();
    }
    QWidget* widget(const forms::Control& c) { return host.widgetOf(c); }
    // A key pressed where the user's focus is in the window of `form`.
    void pressIn(forms::Form& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = nullptr;
        if (forms::Control* c = form.activeControl()) target = widget(*c);
        if (!target) target = host.windowOf(form);
        QTest::keyClick(target, key, mods);
        settle();
    }
    void closeHelp() {
        if (qtui::HelpWindow* h = shownHelp()) {
            QTest::mouseClick(h->closeButton(), Qt::LeftButton);
            settle();
        }
    }

};

template <class T>
forms::Form* shown(forms::FormRef<T>& ref) {
    T& f = ref.get();
    if (!f.visible()) f.show();
    settle();
    return &f;
}

// ---- help ----------------------------------------------------------------------------------

// Each program's folder holds the pages of all three programs: the shared file-open dialog asks
// for the Vantrel and Quillmark pages in every program, and the pages link to one another.
TEST(HelpPages, AllThreePagesAreInstalledBesideEachProgram) {
    for (const char* program : {"interview", "tabulon", "quillmark"})
        for (const std::string file : {"Vantrel.html", "Tabulon.html", "Quillmark.html", "help.css"}) {
            const fs::path p = fs::path(SURVEY_BUILD_DIR) / program / "help" / file;
            EXPECT_TRUE(fs::is_regular_file(p)) << p;
        }
}

// F1 in the file-open dialog of each program: the folder list opens the Vantrel page, the other
// controls the Quillmark page, each in the help window.
TEST_F(HelpAndKeys, F1InTheFileOpenDialogShowsItsPagesInEveryProgram) {
    startTabulon();
    struct Case {
        const char* program;
        std::function<core::formOpenfile&()> dialog;
    };
    const std::vector<Case> cases = {
        {"vantrel", [&]() -> core::formOpenfile& { return interview->formOpenfile.get(); }},
        {"tabulon", [&]() -> core::formOpenfile& { return session->formOpenfile.get(); }},
        {"quillmark", [&]() -> core::formOpenfile& { return design->formOpenfile.get(); }},
    };
    for (const Case& c : cases) {
        core::formOpenfile& d = c.dialog();
        d.show();
        settle();
        const std::vector<std::pair<forms::Control*, QString>> controls = {
            {&d.DirsBox, QStringLiteral("Vantrel Help")}, {&d.TextBox, QStringLiteral("Quillmark Help")},
            {&d.FileListBox, QStringLiteral("Quillmark Help")}, {&d.DlgButton(0), QStringLiteral("Quillmark Help")}};
        for (const auto& [control, title] : controls) {
            SCOPED_TRACE(std::string(c.program) + " " + control->displayName());
            control->setFocus();
            QTest::keyClick(widget(*control), Qt::Key_F1);
            settle();
            qtui::HelpWindow* h = shownHelp();
            ASSERT_NE(h, nullptr) << "no help window";
            EXPECT_EQ(h->windowTitle(), title);
            EXPECT_FALSE(h->text()->toPlainText().contains(QStringLiteral("not available")));
            closeHelp();
        }
        d.unload();
        settle();
    }
}

// The help window leads between the three pages and back, and closes by Close and by Escape;
// no browser is started, even where the desktop's opener is there (here one that only leaves a
// mark that it ran).
TEST_F(HelpAndKeys, TheHelpWindowLeadsBetweenThePagesWithoutABrowser) {
    const std::string bin = folder + "/bin";
    fs::create_directories(bin);
    const std::string mark = folder + "/browser_started";
    {
        std::ofstream opener(bin + "/xdg-open");
        opener << "#!/bin/sh\ntouch '" << mark << "'\n";
    }
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

    vantrel::formMain& m = interview->formMain.get();
    m.show();
    settle();
    pressIn(m, Qt::Key_F1);
    qtui::HelpWindow* h = shownHelp();
    ASSERT_NE(h, nullptr) << "F1 showed nothing";
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Vantrel Help"));
    EXPECT_FALSE(h->backButton()->isEnabled());
    qt_test::saveScreenshot(h, "help_window_vantrel");

    struct Step {
        QString link;
        QString title;
    };
    for (const Step& s : {Step{"Tabulon.html", "Tabulon Help"}, Step{"Quillmark.html", "Quillmark Help"},
                          Step{"Vantrel.html", "Vantrel Help"}}) {
        SCOPED_TRACE(s.link.toStdString());
        ASSERT_TRUE(clickLink(h->text(), s.link)) << "no link";
        EXPECT_EQ(h->windowTitle(), s.title);
        EXPECT_TRUE(h->backButton()->isEnabled());
        h->text()->find(QStringLiteral("Escape"));   // the page's table of keys
        qt_test::saveScreenshot(h, "help_window_keys_" + s.title.section(QLatin1Char(' '), 0, 0).toStdString());
    }
    qt_test::saveScreenshot(h, "help_window_after_links");
    for (const QString& back : {QStringLiteral("Quillmark Help"), QStringLiteral("Tabulon Help"), QStringLiteral("Vantrel Help")}) {
        QTest::mouseClick(h->backButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(h->windowTitle(), back);
    }
    EXPECT_FALSE(h->backButton()->isEnabled());

    QTest::keyClick(h->text(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(shownHelp(), nullptr) << "Escape left the help window open";
    pressIn(m, Qt::Key_F1);
    ASSERT_NE(shownHelp(), nullptr);
    QTest::mouseClick(shownHelp()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownHelp(), nullptr) << "Close left the help window open";

    QTest::qWait(300);
    EXPECT_FALSE(fs::exists(mark)) << "a browser was started";
    setenv("PATH", savedPath.c_str(), 1);
}

// Every menu entry a help page names ("Edit > Skip Patterns") is in that program's menus.
TEST_F(HelpAndKeys, EveryMenuAPageNamesIsInItsProgramsMenus) {
    startTabulon();
    startQuillmark();
    const std::map<std::string, QMenuBar*> bars = {
        {"Vantrel", nullptr},
        {"Tabulon", host.windowOf(session->formMain.get())->menuBar()},
        {"Quillmark", host.windowOf(design->formMain.get())->menuBar()},
    };
    for (const char* key : Pages) {
        const std::string html = installedPage(key);
        ASSERT_FALSE(html.empty()) << key;
        for (const std::string& path : marked(html, "menu"))
            EXPECT_TRUE(hasMenuPath(bars.at(key), path)) << key << " names the menu \"" << path << "\", which is not there";
    }
}

// ---- keys ----------------------------------------------------------------------------------

// A survey for the interviewing keys: 24 answers as buttons, 25 in a list, a rating of 10
// points, two numeric fields.
std::string keySurvey(const std::string& folder) {
    survey_testing::SurveyBuilder b;
    b.header().title = "Keys";
    std::vector<survey_testing::FixtureAnswer> a24, a25, points;
    for (int i = 1; i <= 25; ++i) (i <= 24 ? a24 : a25).push_back({"Answer " + std::to_string(i), 0});
    a25.insert(a25.begin(), a24.begin(), a24.end());
    for (int i = 1; i <= 10; ++i) points.push_back({std::to_string(i), 0});
    b.addQuestion(survey_testing::FixtureQuestion::multipleChoice("Many", "Which of 24?", a24));        // 1
    b.addQuestion(survey_testing::FixtureQuestion::multipleChoice("More", "Which of 25?", a25));        // 2
    b.addQuestion(survey_testing::FixtureQuestion::rating("Rate", "How good?", points, "Bad", "Good", "So so"));   // 3
    survey_testing::FixtureQuestion count = survey_testing::FixtureQuestion::multiField("Count", "How many?", {"Cups", "Plates"}, 6);
    count.mustEqualTotal = 0;   // no required total: the test moves on from the question
    count.maxValue = 1000000;
    b.addQuestion(count);   // 4
    return b.write(folder, "Keys");
}

// The editing keys in one box that holds "12": each does what the pages say.
void expectEditingKey(QWidget* box, const std::string& keyName) {
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* edit = qobject_cast<QTextEdit*>(box);
    ASSERT_TRUE(line || edit) << "no text box";
    auto text = [&] { return line ? line->text() : edit->toPlainText(); };
    auto selected = [&] { return line ? line->selectedText() : edit->textCursor().selectedText(); };
    auto caret = [&] { return line ? line->cursorPosition() : edit->textCursor().position(); };
    const QString whole = text();
    ASSERT_FALSE(whole.isEmpty());
    box->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("7"));
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(box, k, mods);
        settle();
    };
    if (keyName == "Home" || keyName == "End") {
        key(keyName == "Home" ? Qt::Key_End : Qt::Key_Home);
        key(keyName == "Home" ? Qt::Key_Home : Qt::Key_End);
        EXPECT_EQ(caret(), keyName == "Home" ? 0 : whole.size());
    } else if (keyName == "Ctrl+A") {
        key(Qt::Key_Home);
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(selected(), whole);
        EXPECT_EQ(text(), whole);
    } else if (keyName == "Ctrl+C") {
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), whole);
        EXPECT_EQ(text(), whole);
    } else if (keyName == "Ctrl+X") {
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), whole);
        EXPECT_EQ(text(), QString());
        QApplication::clipboard()->setText(whole);
        key(Qt::Key_V, Qt::ControlModifier);
    } else if (keyName == "Ctrl+V") {
        key(Qt::Key_End);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(), whole + QStringLiteral("7"));
        key(Qt::Key_Backspace);
    } else {
        ADD_FAILURE() << "no editing key " << keyName;
    }
    EXPECT_EQ(text(), whole) << keyName << " left the box changed";
}

const std::set<std::string> EditingKeys = {"Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V", "Home", "End"};

// Each key a help page names does what the page says, through the program's windows. A key
// named on a page without a line here fails: the page says something nobody checked.
TEST_F(HelpAndKeys, EveryKeyAPageNamesDoesWhatItSays) {
    // The analysis program on a survey with a respondent, for its review window.
    survey_testing::SurveyBuilder reviewed = survey_testing::SurveyBuilder::allTypes();
    reviewed.addRespondent(survey_testing::SurveyBuilder::allTypesRespondent(1));
    session->commandLine = reviewed.write(folder + "/tabulon", "Review");
    interview->commandLine = keySurvey(folder + "/vantrel");
    vantrel::formMain& m = interview->formMain.get();
    m.show();
    settle();
    ASSERT_TRUE(m.buttonFinishSurvey.visible());
    auto at = [&] { return interview->currentQuestion; };
    auto goTo = [&](int q) {
        for (int guard = 0; guard < 10 && at() != q; ++guard) {
            QTest::mouseClick(widget(at() < q ? m.buttonNextQuestion : m.buttonPreviousQuestion), Qt::LeftButton);
            settle();
        }
        ASSERT_EQ(at(), q);
    };
    auto chosen = [&](int q) { return interview->answers().choiceLists.at(static_cast<std::size_t>(q)); };
    auto moves = [&](forms::Form& f, Qt::Key k, int from, int to) {
        goTo(from);
        pressIn(f, k);
        EXPECT_EQ(at(), to);
    };
    auto helpTitled = [&](forms::Form& f, const QString& title) {
        pressIn(f, Qt::Key_F1);
        qtui::HelpWindow* h = shownHelp();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->windowTitle(), title);
        closeHelp();
    };
    // Escape closes the file-open dialog ("Select a Survey" in Vantrel).
    auto escapeCloses = [&](core::formOpenfile& d) {
        d.show();
        settle();
        d.TextBox.setFocus();
        QPointer<QWidget> window = host.windowOf(d);
        QTest::keyClick(widget(d.TextBox), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(window && window->isVisible()) << "Escape left the dialog open";
        if (window) d.unload();
    };
    // The editing keys in a numeric field of the interview.
    auto editsNumericField = [&](const std::string& keyName) {
        goTo(4);
        m.textBoxFieldQTY(1).setText("12");
        expectEditingKey(widget(m.textBoxFieldQTY(1)), keyName);
    };

    using Check = std::function<void()>;
    std::map<std::string, std::map<std::string, Check>> checks;
    auto& v = checks["Vantrel"];
    v["F8"] = [&] { moves(m, Qt::Key_F8, 1, 2); };
    v["Page Down"] = [&] { moves(m, Qt::Key_PageDown, 1, 2); };
    v["Enter"] = [&] { moves(m, Qt::Key_Return, 1, 2); };
    v["F7"] = [&] { moves(m, Qt::Key_F7, 2, 1); };
    v["Page Up"] = [&] { moves(m, Qt::Key_PageUp, 2, 1); };
    v["A"] = [&] {
        goTo(1);
        pressIn(m, Qt::Key_A);
        EXPECT_EQ(chosen(1), survey_testing::threeChars(1) + survey_testing::threeChars(1));
        pressIn(m, Qt::Key_A);   // chosen again: cleared
        // 25 answers stand in a list, which takes no letters.
        goTo(2);
        pressIn(m, Qt::Key_A);
        const std::string listed = basic::trim(chosen(2));
        EXPECT_TRUE(listed.empty() || listed == "0") << "a letter chose from the list: " << listed;
        EXPECT_TRUE(qobject_cast<QListWidget*>(widget(m.listBoxAnswers))->selectedItems().isEmpty());
    };
    v["X"] = [&] {
        goTo(1);
        pressIn(m, Qt::Key_X);
        EXPECT_EQ(chosen(1), survey_testing::threeChars(1) + survey_testing::threeChars(24));
        pressIn(m, Qt::Key_X);
    };
    auto rates = [&](Qt::Key k, int point) {
        goTo(3);
        pressIn(m, k);
        EXPECT_EQ(interview->answers().chosenAnswers.at(3), point);
    };
    v["1"] = [&] { rates(Qt::Key_1, 1); };
    v["9"] = [&] { rates(Qt::Key_9, 9); };
    v["0"] = [&] { rates(Qt::Key_0, 10); };
    v["F1"] = [&] { helpTitled(m, QStringLiteral("Vantrel Help")); };
    v["Escape"] = [&] { escapeCloses(interview->formOpenfile.get()); };
    for (const std::string& k : EditingKeys) v[k] = [&, k] { editsNumericField(k); };

    startTabulon();
    startQuillmark();
    auto& t = checks["Tabulon"];
    t["F1"] = [&] { helpTitled(session->formMain.get(), QStringLiteral("Tabulon Help")); };
    t["Escape"] = [&] { escapeCloses(session->formOpenfile.get()); };
    for (const std::string& k : EditingKeys)
        t[k] = [&, k] {
            tabulon::ExportData& e = session->ExportData.get();
            e.show();
            settle();
            forms::TextBox* box = nullptr;
            for (forms::Control* c : e.controls())
                if (c->kind() == forms::ControlKind::TextBox && c->isUsable()) box = static_cast<forms::TextBox*>(c);
            ASSERT_NE(box, nullptr);
            box->setText("12");
            expectEditingKey(widget(*box), k);
            e.unload();
            settle();
        };
    // The review's question keys, in the review of a respondent who answered every question.
    auto reviewMoves = [&](Qt::Key k, int from, int to) {
        if (!session->review.Answers.isLoaded() || !session->review.Answers->visible()) {
            ASSERT_TRUE(session->formMain->menuEditResponses.choose());
            settle();
        }
        bool ran = false;
        qt_test::when(
            [&] { return session->review.Questions.isLoaded() && session->review.Questions->visible(); },
            [&] {
                tabulon::Questions& q = *session->review.Questions;
                for (int guard = 0; guard < 10 && session->review.currentQuestion < from; ++guard) {
                    QTest::mouseClick(widget(q.buttonNextQuestion), Qt::LeftButton);
                    settle();
                }
                EXPECT_EQ(session->review.currentQuestion, from);
                pressIn(q, k);
                EXPECT_EQ(session->review.currentQuestion, to);
                ran = true;
                QTest::mouseClick(widget(q.buttonClose), Qt::LeftButton);
            },
            5000);
        QTest::mouseClick(widget(session->review.Answers->buttonReviewAnswers), Qt::LeftButton);
        settle();
        EXPECT_TRUE(ran);
    };
    t["F8"] = [&] { reviewMoves(Qt::Key_F8, 2, 3); };
    t["Page Down"] = [&] { reviewMoves(Qt::Key_PageDown, 2, 3); };
    t["F7"] = [&] { reviewMoves(Qt::Key_F7, 3, 2); };
    t["Page Up"] = [&] { reviewMoves(Qt::Key_PageUp, 3, 2); };

    auto& q = checks["Quillmark"];
    quillmark::formQuestionEditor& editor = design->editor.formQuestionEditor.get();
    auto shownNumber = [&] { return editor.labelQNumberShow.caption(); };
    auto editorMoves = [&](Qt::Key k, bool forward) {
        editor.buttonAddQuestion.setFocus();
        const std::string before = shownNumber();
        pressIn(editor, forward ? Qt::Key_F8 : Qt::Key_F7);   // away from the first or last question
        pressIn(editor, forward ? Qt::Key_F7 : Qt::Key_F8);
        EXPECT_EQ(shownNumber(), before);
        pressIn(editor, k);
        EXPECT_NE(shownNumber(), before);
        pressIn(editor, forward ? Qt::Key_F7 : Qt::Key_F8);
        EXPECT_EQ(shownNumber(), before);
    };
    q["F8"] = [&] { editorMoves(Qt::Key_F8, true); };
    q["Page Down"] = [&] { editorMoves(Qt::Key_PageDown, true); };
    q["F7"] = [&] {
        editor.buttonAddQuestion.setFocus();
        pressIn(editor, Qt::Key_F8);
        editorMoves(Qt::Key_F7, false);
    };
    q["Page Up"] = [&] {
        editor.buttonAddQuestion.setFocus();
        pressIn(editor, Qt::Key_F8);
        editorMoves(Qt::Key_PageUp, false);
    };
    q["F1"] = [&] {
        editor.buttonAddQuestion.setFocus();
        helpTitled(editor, QStringLiteral("Quillmark Help"));
    };
    q["Escape"] = [&] { escapeCloses(design->formOpenfile.get()); };
    for (const std::string& k : EditingKeys)
        q[k] = [&, k] {
            quillmark::formOptions& o = design->formOptions.get();
            o.show();
            settle();
            o.textBoxSurveyTitle.setText("12");
            expectEditingKey(widget(o.textBoxSurveyTitle), k);
            o.unload();
            settle();
        };

    for (const char* key : Pages) {
        const std::string html = installedPage(key);
        ASSERT_FALSE(html.empty()) << key;
        std::set<std::string> named;
        for (const std::string& k : marked(html, "key")) named.insert(k);
        EXPECT_FALSE(named.empty()) << key;
        for (const std::string& k : named) {
            SCOPED_TRACE(std::string(key) + " page, key " + k);
            auto it = checks[key].find(k);
            if (it == checks[key].end()) {
                ADD_FAILURE() << "the page names a key that no check covers";
                continue;
            }
            it->second();
        }
    }
}

// ---- Escape and the text boxes of every dialog ------------------------------------------------

// Escape on every dialog of the three programs that has a Cancel or Close button does what that
// button does: the dialog goes (the design program's progress window only raises its cancel flag:
// the job it shows closes it). Each dialog is shown as its program loads it; the key is pressed
// in its first text box, or on the window where it has none.
TEST_F(HelpAndKeys, EscapeClosesEveryDialogWithACancelOrCloseButton) {
    startTabulon();
    startQuillmark();
    struct Case {
        const char* name;
        std::function<forms::Form*()> open;
        std::function<bool()> cancelled = nullptr;   // the button's effect, when not the dialog gone
    };
    const std::vector<Case> cases = {
        {"vantrel Select a Survey", [&] { return shown(interview->formOpenfile); }},
        {"vantrel formPrintAnswers", [&] { return shown(interview->formPrintAnswers); }},
        {"tabulon formOpenfile", [&] { return shown(session->formOpenfile); }},
        {"tabulon Status", [&] { return shown(session->Status); }},
        {"tabulon ExportData", [&] { return shown(session->ExportData); }},
        {"tabulon formPost", [&] { return shown(session->formPost); }},
        {"tabulon MergeData", [&] { return shown(session->MergeData); }},
        {"tabulon formDownload", [&] { return shown(session->formDownload); }},
        {"tabulon Analysis", [&] { return shown(session->analysisWindows.Analysis); }},
        {"tabulon DispFreq", [&] { return shown(session->analysisWindows.DispFreq); }},
        {"tabulon PrintTables", [&] { return shown(session->analysisWindows.PrintTables); }},
        {"tabulon PrintGraph", [&] { return shown(session->analysisWindows.PrintGraph); }},
        {"tabulon AnalOpen", [&] { return shown(session->keywordChart.AnalOpen); }},
        {"tabulon Answers",
         [&] {
             tabulon::openAnswersWindow(session->review);
             settle();
             return &session->review.Answers.get();
         }},
        {"quillmark formOpenfile", [&] { return shown(design->formOpenfile); }},
        {"quillmark formCreateSurvey", [&] { return shown(design->formCreateSurvey); }},
        {"quillmark formOptions", [&] { return shown(design->formOptions); }},
        {"quillmark formAddress", [&] { return shown(design->formAddress); }},
        {"quillmark formExportQues", [&] { return shown(design->publishing.formExportQues); }},
        {"quillmark formStatus", [&] { return shown(design->publishing.formStatus); },
         [&] { return design->publishing.cancelRequested == -1; }},
        {"quillmark formExportHTML", [&] { return shown(design->publishing.formExportHTML); }},
        {"quillmark formMatrix", [&] { return shown(design->editor.formMatrix); }},
        {"quillmark formSearch", [&] { return shown(design->editor.formSearch); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form* f = c.open();
        ASSERT_NE(f, nullptr);
        // The dialog has a Cancel or Close button; it is the one Escape presses.
        forms::CommandButton* cancel = nullptr;
        for (forms::Control* ctl : f->controls())
            if (ctl->kind() == forms::ControlKind::CommandButton) {
                const std::string caption = plainCaption(QString::fromStdString(static_cast<forms::CommandButton*>(ctl)->caption()));
                if (caption == "Cancel" || caption == "Close") cancel = static_cast<forms::CommandButton*>(ctl);
            }
        ASSERT_NE(cancel, nullptr) << "no Cancel or Close button";
        // The keys that select and copy in each of its text boxes, whatever its typing filter.
        for (forms::Control* ctl : f->controls()) {
            if (ctl->kind() != forms::ControlKind::TextBox || !ctl->isUsable() || !ctl->setFocus()) continue;
            SCOPED_TRACE(ctl->displayName());
            static_cast<forms::TextBox*>(ctl)->setText("12");
            settle();
            auto* line = qobject_cast<QLineEdit*>(widget(*ctl));
            for (const char* k : {"Ctrl+A", "Home", "End", "Ctrl+C"})
                if (std::string(k) != "Ctrl+C" || !line || line->echoMode() == QLineEdit::Normal)
                    expectEditingKey(widget(*ctl), k);
        }
        QWidget* target = host.windowOf(*f);
        for (forms::Control* ctl : f->controls())
            if (ctl->kind() == forms::ControlKind::TextBox && ctl->isUsable() && ctl->setFocus()) {
                target = widget(*ctl);
                break;
            }
        if (target == host.windowOf(*f))
            if (forms::Control* a = f->activeControl()) target = widget(*a);
        // The form object goes with its window when Escape unloads it: only the window is asked.
        QPointer<QWidget> window = host.windowOf(*f);
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        const bool open = window && window->isVisible();
        if (c.cancelled)
            EXPECT_TRUE(c.cancelled()) << "Escape did not press the button";
        else
            EXPECT_FALSE(open) << "Escape left the dialog open";
        if (window) f->unload();
        settle();
    }
}

}  // namespace
