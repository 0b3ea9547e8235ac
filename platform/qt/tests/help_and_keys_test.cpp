// Help and keys of the three programs in real windows: the help pages installed beside each
// program, F1 from the shared file-open dialog, the help window (links between the pages, Back,
// Close, Escape, never a browser), every menu and key a help page names, Escape on every dialog
// with a Cancel or Close button, and the editing keys in the text boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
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
#include <QWindow>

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
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_need_more.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/interview.h"
#include "interview/printout/form_print_answers.h"
#include "platform/basic/basic.h"
#include "platform/qt/form_window.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/await_window.h"
#include "platform/qt/tests/chart_run_support.h"
#include "platform/qt/tests/message_box_steps.h"
#include "platform/qt/tests/qt_test_support.h"
#include "platform/qt/tests/three_programs_fixture.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_matrix.h"
#include "quillmark/editor/form_print_survey.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/form_open_what.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_export_java.h"
#include "quillmark/publishing/form_export_ques.h"
#include "quillmark/publishing/form_mail_disk.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/form_address.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon/export_data.h"
#include "tabulon/form_main.h"
#include "tabulon/form_post.h"
#include "tabulon/print_respondents.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/form_download.h"
#include "tabulon/respondent-data/form_jdb2sdb.h"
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

public:
    void closeHelpWindow() { closeHelp(); }

};

template <class T>
forms::Form* shown(forms::FormRef<T>& ref) {
    T& f = ref.get();
    if (!f.visible()) f.show();
    settle();
    return &f;
}

// ---- help ----------------------------------------------------------------------------------

// Each program's folder holds the pages of all three programs: the pages link to one another.
TEST(HelpPages, AllThreePagesAreInstalledBesideEachProgram) {
    for (const char* program : {"interview", "tabulon", "quillmark"})
        for (const std::string file : {"Vantrel.html", "Tabulon.html", "Quillmark.html", "help.css"}) {
            const fs::path p = fs::path(SURVEY_BUILD_DIR) / program / "help" / file;
            EXPECT_TRUE(fs::is_regular_file(p)) << p;
        }
}

// F1 in the file-open dialog of each program shows that program's page from every control, and
// the page says what the program's "Select a Survey" does.
TEST_F(HelpAndKeys, F1InTheFileOpenDialogShowsThePageOfItsProgram) {
    startTabulon();
    struct Case {
        const char* program;
        std::function<core::formOpenfile&()> dialog;
        QString title;
        QString caption;   // of the dialog its File > Open (or Select Survey) shows
    };
    const std::vector<Case> cases = {
        {"vantrel", [&]() -> core::formOpenfile& { return interview->formOpenfile.get(); }, QStringLiteral("Vantrel Help"),
         QStringLiteral("Select a Survey")},
        {"tabulon", [&]() -> core::formOpenfile& { return session->formOpenfile.get(); }, QStringLiteral("Tabulon Help"),
         QStringLiteral("Select a Survey")},
        {"quillmark", [&]() -> core::formOpenfile& { return design->formOpenfile.get(); }, QStringLiteral("Quillmark Help"),
         QStringLiteral("Select a Survey to Open")},
    };
    for (const Case& c : cases) {
        core::formOpenfile& d = c.dialog();
        d.setCaption(c.caption.toStdString());
        d.show();
        settle();
        qt_test::saveScreenshot(host.windowOf(d), std::string("select_a_survey_") + c.program);
        const std::vector<forms::Control*> controls = {&d.DirsBox, &d.TextBox, &d.FileListBox, &d.DriveDropDown,
                                                       &d.DlgButton(0), &d.DlgButton(1)};
        for (forms::Control* control : controls) {
            SCOPED_TRACE(std::string(c.program) + " " + control->displayName());
            control->setFocus();
            QTest::keyClick(widget(*control), Qt::Key_F1);
            settle();
            qtui::HelpWindow* h = shownHelp();
            ASSERT_NE(h, nullptr) << "no help window";
            EXPECT_EQ(h->windowTitle(), c.title);
            const QString page = h->text()->toPlainText();
            EXPECT_FALSE(page.contains(QStringLiteral("not available")));
            EXPECT_TRUE(page.contains(QLatin1Char('"') + c.caption + QLatin1Char('"'))) << "the page does not name the dialog";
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
    b.addQuestion(survey_testing::FixtureQuestion::ranking("Order", "Rank these.", {"Tea", "Coffee", "Juice"}));   // 5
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
    // A ranking question: its screen opens on the first ranking button, Tab moves to the next
    // one, Space gives that answer the next rank and takes it back.
    auto ranksByKeys = [&] {
        goTo(4);   // onto the question afresh
        goTo(5);
        EXPECT_TRUE(m.button(1).hasFocus());
        pressIn(m, Qt::Key_Tab);
        ASSERT_TRUE(m.button(2).hasFocus());
        pressIn(m, Qt::Key_Space);
        EXPECT_EQ(m.button(2).caption(), "1");
        pressIn(m, Qt::Key_Space);
        EXPECT_EQ(m.button(2).caption(), "");
        EXPECT_EQ(at(), 5);
    };
    v["Tab"] = ranksByKeys;
    v["Space"] = ranksByKeys;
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
    // The review's ranking question (the sixth): Tab reaches a ranking button, Space ranks it,
    // Enter there goes on.
    auto reviewRanksByKeys = [&] {
        // The rank given and taken back leaves the respondent as it was: the question whether to
        // store it (on entering the review again) is answered No.
        QTimer unchanged;
        QObject::connect(&unchanged, &QTimer::timeout, [] {
            if (QMessageBox* box = qt_test::boxTitled("Respondent Record Information")) qt_test::clickBoxButton(box, "No");
        });
        unchanged.start(5);
        if (!session->review.Answers.isLoaded() || !session->review.Answers->visible()) {
            ASSERT_TRUE(session->formMain->menuEditResponses.choose());
            settle();
        }
        bool ran = false;
        qt_test::when(
            [&] { return session->review.Questions.isLoaded() && session->review.Questions->visible(); },
            [&] {
                tabulon::Questions& q = *session->review.Questions;
                q.comboBoxQuestion.chooseItem(5);
                settle();
                EXPECT_EQ(session->review.currentQuestion, 6);
                for (int guard = 0; guard < 60 && !q.button(2).hasFocus(); ++guard) pressIn(q, Qt::Key_Tab);
                EXPECT_TRUE(q.button(2).hasFocus()) << "Tab never reached the second ranking button";
                if (q.button(2).hasFocus()) {
                    const std::string before = q.button(2).caption();
                    pressIn(q, Qt::Key_Space);
                    EXPECT_NE(q.button(2).caption(), before) << "Space changed no rank";
                    pressIn(q, Qt::Key_Space);
                    EXPECT_EQ(q.button(2).caption(), before);
                    pressIn(q, Qt::Key_Return);   // Next Question's, as in the interview
                    EXPECT_EQ(session->review.currentQuestion, 7) << "Enter stayed on the ranking button";
                }
                ran = true;
                QTest::mouseClick(widget(q.buttonClose), Qt::LeftButton);
            },
            5000);
        QTest::mouseClick(widget(session->review.Answers->buttonReviewAnswers), Qt::LeftButton);
        settle();
        EXPECT_TRUE(ran);
    };
    t["Tab"] = reviewRanksByKeys;
    t["Space"] = reviewRanksByKeys;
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
    // The page tells how the interview answers a ranking question.
    q["Tab"] = ranksByKeys;
    q["Space"] = ranksByKeys;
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
        // A form Escape unloaded may already be destroyed while its window waits for its own
        // deletion: only a window still shown tells that the form is there to unload.
        if (window && window->isVisible()) f->unload();
        settle();
    }
}

// ---- F1 in every window -----------------------------------------------------------------------

// The window shows with a control holding the focus, and F1 shows the program's page from that
// control and from every other control that can take the focus.
void expectHelpEverywhere(HelpAndKeys& t, forms::QtHost& host, forms::Form& f, const QString& title, bool dialog = true) {
    settle();
    bool anyFocusable = false;
    for (forms::Control* c : f.controls()) anyFocusable = anyFocusable || c->canTakeFocus();
    if (!anyFocusable) {   // a window with nothing to work (a progress window): F1 on the window
        QTest::keyClick(host.windowOf(f), Qt::Key_F1);
        settle();
        qtui::HelpWindow* h = shownHelp();
        ASSERT_NE(h, nullptr) << "F1 showed nothing";
        EXPECT_EQ(h->windowTitle(), title);
        t.closeHelpWindow();
        return;
    }
    // A dialog opens with a control holding the focus (a main window keeps it in its child form).
    forms::Control* first = f.activeControl();
    if (dialog) {
        ASSERT_NE(first, nullptr) << "the window opens with no control holding the focus";
        EXPECT_NE(first->kind(), forms::ControlKind::PictureBox) << "the focus opens on a picture";
        QWidget* focused = host.widgetOf(*first);
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), focused) << "the window's focus is not on " << first->displayName();
    }
    std::vector<forms::Control*> controls;
    if (first) controls.push_back(first);
    for (forms::Control* c : f.controls())
        if (c != first && c->canTakeFocus()) controls.push_back(c);
    for (forms::Control* c : controls) {
        SCOPED_TRACE(c->displayName());
        if (!f.isLoaded() || !f.visible()) return;
        c->setFocus();
        settle();
        QWidget* w = host.widgetOf(*c);
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_F1);
        settle();
        qtui::HelpWindow* h = shownHelp();
        ASSERT_NE(h, nullptr) << "F1 showed nothing";
        EXPECT_EQ(h->windowTitle(), title);
        t.closeHelpWindow();
    }
}

// Every window of the three programs, each as its program loads it; the dialogs that commands
// show modal (the print dialogs) are tried inside their modal loops, as they open.
TEST_F(HelpAndKeys, EveryWindowOpensOnAControlAndShowsItsPageOnF1) {
    startTabulon();
    startQuillmark();
    const QString vantrelHelp = QStringLiteral("Vantrel Help"), tabulonHelp = QStringLiteral("Tabulon Help"),
                  quillmarkHelp = QStringLiteral("Quillmark Help");
    struct Case {
        const char* name;
        std::function<forms::Form*()> open;
        QString title;
        bool unloadAfter = true;   // false: a main window, which stays
    };
    const std::vector<Case> cases = {
        {"vantrel formMain", [&] { return shown(interview->formMain); }, vantrelHelp, false},
        {"vantrel formConfirm", [&] { return shown(interview->formConfirm); }, vantrelHelp},
        {"vantrel formRespID", [&] { return shown(interview->formRespID); }, vantrelHelp},
        {"vantrel formThankyou", [&] { return shown(interview->formThankyou); }, vantrelHelp},
        {"vantrel formComments", [&] { return shown(interview->formComments); }, vantrelHelp},
        {"vantrel formNeedMore", [&] { return shown(interview->formNeedMore); }, vantrelHelp},
        {"vantrel formPrintAnswers", [&] { return shown(interview->formPrintAnswers); }, vantrelHelp},
        {"vantrel formOpenfile", [&] { return shown(interview->formOpenfile); }, vantrelHelp},
        {"tabulon formMain", [&] { return &session->formMain.get(); }, tabulonHelp, false},
        {"tabulon Status", [&] { return shown(session->Status); }, tabulonHelp},
        {"tabulon PrintSurvey", [&] { return shown(session->PrintSurvey); }, tabulonHelp},
        {"tabulon ExportData", [&] { return shown(session->ExportData); }, tabulonHelp},
        {"tabulon formPost", [&] { return shown(session->formPost); }, tabulonHelp},
        {"tabulon formJDB2SDB", [&] { return shown(session->formJDB2SDB); }, tabulonHelp},
        {"tabulon formOpenfile", [&] { return shown(session->formOpenfile); }, tabulonHelp},
        {"tabulon Analysis", [&] { return shown(session->analysisWindows.Analysis); }, tabulonHelp},
        {"tabulon DispAnal", [&] { return shown(session->analysisWindows.DispAnal); }, tabulonHelp},
        {"tabulon DispFreq", [&] { return shown(session->analysisWindows.DispFreq); }, tabulonHelp},
        {"tabulon PrintTables", [&] { return shown(session->analysisWindows.PrintTables); }, tabulonHelp},
        {"tabulon AnalOpen", [&] { return shown(session->keywordChart.AnalOpen); }, tabulonHelp},
        {"tabulon MergeData", [&] { return shown(session->MergeData); }, tabulonHelp},
        {"tabulon formDownload", [&] { return shown(session->formDownload); }, tabulonHelp},
        {"tabulon GraphWIN",
         [&] {
             qt_test::addChartRespondents(*session);
             EXPECT_EQ(qt_test::runChartAnalysis(*session, tabulon::KindFrequency, {2, 4}), tabulon::RunResult::Completed);
             settle();
             return &session->keywordChart.GraphWIN.get();
         },
         tabulonHelp},
        {"tabulon Answers",
         [&] {
             tabulon::openAnswersWindow(session->review);
             settle();
             return &session->review.Answers.get();
         },
         tabulonHelp},
        {"quillmark formMain", [&] { return &design->formMain.get(); }, quillmarkHelp, false},
        {"quillmark formQuestionEditor", [&] { return &design->editor.formQuestionEditor.get(); }, quillmarkHelp, false},
        {"quillmark formOpenWhat", [&] { return shown(design->formOpenWhat); }, quillmarkHelp},
        {"quillmark formCreateSurvey", [&] { return shown(design->formCreateSurvey); }, quillmarkHelp},
        {"quillmark formOptions", [&] { return shown(design->formOptions); }, quillmarkHelp},
        {"quillmark formAddress", [&] { return shown(design->formAddress); }, quillmarkHelp},
        {"quillmark formExportQues", [&] { return shown(design->publishing.formExportQues); }, quillmarkHelp},
        {"quillmark formStatus", [&] { return shown(design->publishing.formStatus); }, quillmarkHelp},
        {"quillmark formExportJAVA", [&] { return shown(design->publishing.formExportJAVA); }, quillmarkHelp},
        {"quillmark formExportHTML", [&] { return shown(design->publishing.formExportHTML); }, quillmarkHelp},
        {"quillmark formMailDisk", [&] { return shown(design->publishing.formMailDisk); }, quillmarkHelp},
        {"quillmark formSkipPatterns", [&] { return shown(design->editor.formSkipPatterns); }, quillmarkHelp},
        {"quillmark formMatrix", [&] { return shown(design->editor.formMatrix); }, quillmarkHelp},
        {"quillmark formSearch", [&] { return shown(design->editor.formSearch); }, quillmarkHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form* f = c.open();
        ASSERT_NE(f, nullptr);
        expectHelpEverywhere(*this, host, *f, c.title, c.unloadAfter);
        if (c.unloadAfter && f->isLoaded()) f->unload();
        settle();
    }

    struct ModalCase {
        const char* caption;
        std::function<void()> command;
        QString title;
    };
    auto& w = session->analysisWindows;
    const std::vector<ModalCase> modalCases = {
        {"Print Frequency",
         [&] {
             tabulon::FrequencyPrintSetup setup;
             setup.caption = "Print Frequency";
             w.showFrequencyPrintDialog(setup);
         },
         tabulonHelp},
        {"Graph Print Options", [&] { w.showPrintGraph(nullptr); }, tabulonHelp},
        {"Print Respondents", [&] { tabulon::printAllRespondents(*session); }, tabulonHelp},
        {"Print Comments Responses",
         [&] {
             session->verbatimComments = -1;
             w.printVerbatim();
         },
         tabulonHelp},
        {"Print Options", [&] { design->printQuestions(); }, quillmarkHelp},
    };
    for (const ModalCase& c : modalCases) {
        SCOPED_TRACE(c.caption);
        bool ran = false;
        qt_test::when(
            [&] {
                auto* m = dynamic_cast<qtui::FormWindow*>(QApplication::activeModalWidget());
                return m && m->form() && m->windowTitle() == QString::fromUtf8(c.caption);
            },
            [&] {
                auto* m = dynamic_cast<qtui::FormWindow*>(QApplication::activeModalWidget());
                forms::Form& f = *m->form();
                qt_test::saveScreenshot(m, "f1_opens_" + QString::fromUtf8(c.caption).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString());
                expectHelpEverywhere(*this, host, f, c.title);
                ran = true;
                if (forms::CommandButton* cancel = f.cancelButton())
                    QTest::mouseClick(host.widgetOf(*cancel), Qt::LeftButton);
            },
            10000);
        c.command();
        settle();
        EXPECT_TRUE(ran);
    }
}

// ---- F1 in message boxes and common dialogs ---------------------------------------------------

// F1 in a message box or in the save dialog shows the page of the program it belongs to, over
// it; once the help window is closed the box or dialog still waits for its answer.
TEST_F(HelpAndKeys, F1InMessageBoxesAndTheSaveDialogShowsTheProgramsPage) {
    watchdog->stop();   // the boxes stay open while the help shows over them
    startTabulon();
    startQuillmark();
    struct Case {
        const char* title;                  // of the box or dialog
        QString page;                       // the help window's title
        std::function<void()> command;      // shows it, as the user's command does
        const char* leave;                  // the box's button that changes nothing; nullptr: a dialog
    };
    const std::vector<Case> cases = {
        {"Details about this survey", QStringLiteral("Quillmark Help"),
         [&] { host.windowOf(*design->formMain)->actionOf(design->formMain->menuSurveyDetails)->trigger(); }, "OK"},
        {"Reset Survey", QStringLiteral("Tabulon Help"), [&] { host.windowOf(*session->formMain)->actionOf(session->formMain->menuResetSurvey)->trigger(); },
         "Cancel"},
        {"Confirm Discard", QStringLiteral("Vantrel Help"),
         [&] {
             shown(interview->formConfirm);
             QTest::mouseClick(widget(interview->formConfirm->buttonDiscardAnswers), Qt::LeftButton);
         },
         "No"},
        {"Distribute Survey To", QStringLiteral("Quillmark Help"), [&] { host.windowOf(*design->formMain)->actionOf(design->formMain->menuNetwork)->trigger(); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        bool ran = false;
        qt_test::when(
            [&] {
                QWidget* m = QApplication::activeModalWidget();
                return m && m->windowTitle() == QString::fromLatin1(c.title);
            },
            [&] {
                QPointer<QWidget> shownWindow = QApplication::activeModalWidget();
                qt_test::saveScreenshot(shownWindow, std::string("f1_in_") + QString::fromLatin1(c.title).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString());
                QWidget* target = shownWindow->focusWidget() ? shownWindow->focusWidget() : shownWindow.data();
                QTest::keyClick(target, Qt::Key_F1);
                qtui::HelpWindow* h = shownHelp();
                ran = true;
                EXPECT_NE(h, nullptr) << "F1 showed nothing";
                if (h) {
                    EXPECT_EQ(h->windowTitle(), c.page);
                    closeHelp();
                }
                ASSERT_TRUE(shownWindow && shownWindow->isVisible()) << "F1 closed the window";
                if (c.leave)
                    qt_test::clickBoxButton(qobject_cast<QMessageBox*>(shownWindow.data()), c.leave);
                else
                    static_cast<QDialog*>(shownWindow.data())->reject();
            },
            10000);
        c.command();
        settle();
        EXPECT_TRUE(ran);
        if (interview->formConfirm.isLoaded()) interview->formConfirm.unload();
        settle();
    }
    EXPECT_TRUE(session->files.sdb.isOpen()) << "the survey was reset or closed";
}

// ---- Escape where one button is the way out -------------------------------------------------

// Escape in a dialog whose one way out is a single button presses that button.
TEST_F(HelpAndKeys, EscapePressesTheOneWayOutOfADialog) {
    startTabulon();
    startQuillmark();
    struct Case {
        const char* name;
        std::function<forms::Form*()> open;
        std::function<bool()> pressed;   // what the button does, besides closing the window
    };
    const std::vector<Case> cases = {
        {"vantrel Comments (Return to Survey)", [&] { return shown(interview->formComments); }, [] { return true; }},
        {"vantrel End of Survey Options (Return to Survey)",
         [&] {
             interview->endChoice = vantrel::endSave;
             return shown(interview->formConfirm);
         },
         [&] { return interview->endChoice == vantrel::endReturn; }},
        {"vantrel Thank You (OK)", [&] { return shown(interview->formThankyou); },
         [&] { return !interview->formThankyou.isLoaded(); }},
        {"quillmark Question Skip Patterns (Done)", [&] { return shown(design->editor.formSkipPatterns); }, [] { return true; }},
        {"tabulon For This Analysis (Finished)",
         [&] {
             session->analysis.analysisActive = 1;
             return shown(session->analysisWindows.DispAnal);
         },
         [&] { return session->analysis.analysisActive == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form* f = c.open();
        ASSERT_NE(f, nullptr);
        settle();
        qt_test::saveScreenshot(host.windowOf(*f), std::string("escape_") + f->name());
        QPointer<QWidget> window = host.windowOf(*f);
        pressIn(*f, Qt::Key_Escape);
        EXPECT_FALSE(window && window->isVisible()) << "Escape left the dialog open";
        EXPECT_TRUE(c.pressed()) << "Escape did not do what the button does";
        if (window) f->unload();
        settle();
    }
}

// ---- Enter where one button confirms ----------------------------------------------------------

// Enter in a dialog whose one confirming button destroys nothing presses that button from the
// control the dialog opens on (a scroll bar, a list or a text box), as its click does.
TEST_F(HelpAndKeys, EnterPressesTheConfirmingButtonFromTheFirstFocus) {
    startTabulon();
    startQuillmark();
    struct Case {
        const char* name;
        std::function<forms::Form*()> open;
        std::function<bool()> pressed;   // what the button does, besides closing the window
    };
    const std::vector<Case> cases = {
        {"quillmark Mail Diskette (OK)", [&] { return shown(design->publishing.formMailDisk); }, [] { return true; }},
        {"quillmark Company Address Information (OK)",
         [&] {
             design->addressAccepted = 0;
             return shown(design->formAddress);
         },
         [&] { return design->addressAccepted == -1; }},
        {"tabulon Posting File Duplicate Submission Processsing Options (OK)",
         [&] {
             session->postOptionsAccepted = 0;
             return shown(session->formPost);
         },
         [&] { return session->postOptionsAccepted == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form* f = c.open();
        ASSERT_NE(f, nullptr);
        settle();
        QPointer<QWidget> window = host.windowOf(*f);
        forms::Control* first = f->activeControl();
        ASSERT_NE(first, nullptr) << "the window opens with no control holding the focus";
        EXPECT_NE(first->kind(), forms::ControlKind::CommandButton) << first->displayName();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, widget(*first)) << "the window's focus is not on " << first->displayName();
        qt_test::saveScreenshot(window, std::string("enter_") + f->name());
        QTest::keyClick(focused, Qt::Key_Return);
        settle();
        EXPECT_FALSE(window && window->isVisible()) << "Enter left the dialog open";
        EXPECT_TRUE(c.pressed()) << "Enter did not do what the button does";
        if (window && f->isLoaded()) f->unload();
        settle();
    }
}

// In the keyword window Escape during the file-name step of Save Keywords ends that step only,
// also when a Build ran before the save or while the step showed: the window and the keywords
// it holds stay.
TEST_F(HelpAndKeys, EscapeInTheKeywordFileNameStepEndsOnlyThatStep) {
    startTabulon();
    qt_test::addChartRespondents(*session);   // comments to build keywords from
    struct Order {
        const char* name;
        bool buildDuringTheStep;
    };
    for (const Order& o : {Order{"build, save", false}, Order{"build, save, build", true}}) {
        SCOPED_TRACE(o.name);
        session->formMain->menuAnalysisComments_Click();
        settle();
        ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
        tabulon::AnalOpen& k = *session->keywordChart.AnalOpen;
        QPointer<QWidget> window = host.windowOf(k);
        auto click = [&](forms::CommandButton& b) {
            QTest::mouseClick(widget(b), Qt::LeftButton);
            settle();
        };
        click(k.buttonBuildKeywords);
        ASSERT_FALSE(k.keywordList().empty()) << "no keywords built";
        click(k.buttonSaveKeywords);
        if (o.buildDuringTheStep) click(k.buttonBuildKeywords);
        ASSERT_TRUE(k.buttonCancelSaveFile.visible()) << "no file-name step";
        qt_test::saveScreenshot(window, std::string("keyword_name_step_") + (o.buildDuringTheStep ? "build_during" : "build_before"));
        const std::vector<std::string> keywords = k.keywordList();
        QTest::keyClick(widget(k.textBoxFileName), Qt::Key_Escape);
        settle();
        ASSERT_TRUE(window && window->isVisible()) << "Escape closed the keyword window";
        EXPECT_FALSE(k.buttonCancelSaveFile.visible()) << "the file-name step still shows";
        EXPECT_FALSE(k.buttonOkSaveFile.visible());
        EXPECT_EQ(k.keywordList(), keywords);
        // Now Escape closes the window, as before the save.
        QTest::keyClick(widget(*k.activeControl()), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(window && window->isVisible()) << "Escape after the step left the window open";
        session->keywordChart.AnalOpen.unload();
        settle();
    }
}

// ---- the windows a window belongs to --------------------------------------------------------

QWindow* ownerOf(QWidget* w) { return w && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; }

// The help window belongs to the window F1 was pressed in; over a modal dialog it belongs to the
// dialog and is modal, so that it stays above it.
TEST_F(HelpAndKeys, TheHelpWindowBelongsToTheWindowItWasOpenedFrom) {
    startTabulon();
    tabulon::formMain& m = session->formMain.get();
    pressIn(m, Qt::Key_F1);
    ASSERT_NE(shownHelp(), nullptr);
    EXPECT_EQ(ownerOf(shownHelp()), host.windowOf(m)->windowHandle());
    closeHelp();

    bool ran = false;
    qt_test::when(
        [&] { return session->analysisWindows.PrintTables.isLoaded() && session->analysisWindows.PrintTables->visible(); },
        [&] {
            tabulon::PrintTables& dialog = *session->analysisWindows.PrintTables;
            settle();
            pressIn(dialog, Qt::Key_F1);
            qtui::HelpWindow* h = shownHelp();
            EXPECT_NE(h, nullptr);
            if (h) {
                EXPECT_EQ(ownerOf(h), host.windowOf(dialog)->windowHandle());
                EXPECT_EQ(h->windowModality(), Qt::ApplicationModal);
                EXPECT_EQ(QApplication::activeModalWidget(), h);
                qt_test::saveScreenshot(h, "help_over_print_analysis");
            }
            closeHelp();
            ran = true;
            QTest::mouseClick(widget(dialog.buttonPrintCancel), Qt::LeftButton);
        },
        10000);
    session->analysisWindows.showTablePrintDialog();
    settle();
    EXPECT_TRUE(ran);
}

// The output chooser, shown as the preview closes, does not stay with the closed preview: it
// belongs to the window active before it, or to none when no other window shows.
TEST_F(HelpAndKeys, TheOutputChooserDoesNotBelongToTheClosedPreview) {
    startTabulon();
    qt_test::addChartRespondents(*session);
    tabulon::formMain& m = session->formMain.get();
    auto& w = session->analysisWindows;
    host.windowOf(m)->actionOf(m.menuAnalysisFrequency)->trigger();
    settle();
    ASSERT_TRUE(w.Analysis.isLoaded());
    QTest::mouseClick(widget(w.Analysis->buttonDoAnalysis(0)), Qt::LeftButton);
    settle();
    ASSERT_TRUE(w.DispFreq.isLoaded());
    QWindow* preview = host.windowOf(*w.DispFreq)->windowHandle();
    QTest::mouseClick(widget(w.DispFreq->buttonDismiss), Qt::LeftButton);
    settle();
    ASSERT_TRUE(w.DispAnal.isLoaded());
    QWidget* chooser = host.windowOf(*w.DispAnal);
    ASSERT_TRUE(chooser->isVisible());
    QWindow* owner = ownerOf(chooser);
    EXPECT_NE(owner, preview) << "the chooser belongs to the closed preview";
    if (owner) {
        EXPECT_TRUE(owner->isVisible()) << "the chooser belongs to a hidden window";
    }
    qt_test::saveScreenshot(chooser, "output_chooser_after_preview");
    QTest::mouseClick(widget(w.DispAnal->buttonCancel), Qt::LeftButton);
    settle();
    QTest::mouseClick(widget(w.Analysis->buttonClose), Qt::LeftButton);
    settle();
}

// The owner a window had as it showed: the window system takes it then and keeps it, whatever
// owner the window is given later.
class OwnerAtShow : public QObject {
public:
    explicit OwnerAtShow(std::string formName) : formName_(std::move(formName)) { qApp->installEventFilter(this); }
    ~OwnerAtShow() override { qApp->removeEventFilter(this); }
    bool shown = false;
    bool hadOwner = false;
    QPointer<QWindow> owner;   // null again once that window is gone
    QString ownerTitle;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show) return false;
        auto* w = dynamic_cast<qtui::FormWindow*>(o);
        if (!w || !w->form() || w->form()->name() != formName_ || !w->windowHandle()) return false;
        shown = true;
        owner = w->windowHandle()->transientParent();
        hadOwner = owner != nullptr;
        ownerTitle = owner ? owner->title() : QString();
        return false;
    }

private:
    std::string formName_;
};

// The output chooser "For This Analysis" shows as the preview or chart window closes: from the
// first it belongs to a window that stays open (the main window where that one shows), never to
// the closing output window, so that a click on the main window leaves it in front.
TEST_F(HelpAndKeys, TheOutputChooserBelongsToAWindowThatStaysOpen) {
    startTabulon();
    qt_test::addChartRespondents(*session);
    tabulon::formMain& m = session->formMain.get();
    auto& w = session->analysisWindows;
    auto& k = session->keywordChart;
    const auto fromSetup = [&](int output) {
        host.windowOf(m)->actionOf(m.menuAnalysisFrequency)->trigger();
        settle();
        ASSERT_TRUE(w.Analysis.isLoaded());
        QTest::mouseClick(widget(w.Analysis->buttonDoAnalysis(output)), Qt::LeftButton);
        settle();
    };
    const auto fromKeywords = [&](int output) {
        m.menuAnalysisComments_Click();
        settle();
        ASSERT_TRUE(k.AnalOpen.isLoaded());
        QTest::mouseClick(widget(k.AnalOpen->buttonBuildKeywords), Qt::LeftButton);
        settle();
        QTest::mouseClick(widget(k.AnalOpen->buttonDoAnalysis(output)), Qt::LeftButton);
        settle();
    };
    const auto closeSetup = [&] {
        if (w.Analysis.isLoaded()) QTest::mouseClick(widget(w.Analysis->buttonClose), Qt::LeftButton);
        if (k.AnalOpen.isLoaded()) QTest::mouseClick(widget(k.AnalOpen->buttonClose), Qt::LeftButton);
        settle();
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<forms::Form*()> output;
        std::function<const forms::Control&()> close;
        bool mainShows;
    };
    const auto preview = [&]() -> forms::Form* { return w.DispFreq.ifLoaded(); };
    const auto chart = [&]() -> forms::Form* { return k.GraphWIN.ifLoaded(); };
    const auto dismiss = [&]() -> const forms::Control& { return w.DispFreq->buttonDismiss; };
    const auto closeChart = [&]() -> const forms::Control& { return k.GraphWIN->buttonClose; };
    const std::vector<Case> cases = {
        {"preview of the analysis set-up", [&] { fromSetup(0); }, preview, dismiss, false},
        {"chart of the analysis set-up", [&] { fromSetup(1); }, chart, closeChart, false},
        {"preview of the keyword window", [&] { fromKeywords(0); }, preview, dismiss, true},
        {"chart of the keyword window", [&] { fromKeywords(1); }, chart, closeChart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        forms::Form* output = c.output();
        ASSERT_NE(output, nullptr);
        const QString outputTitle = host.windowOf(*output)->windowTitle();
        OwnerAtShow chooserShown("DispAnal");
        QTest::mouseClick(widget(c.close()), Qt::LeftButton);
        settle();
        ASSERT_TRUE(w.DispAnal.isLoaded());
        QWidget* chooser = host.windowOf(*w.DispAnal);
        ASSERT_TRUE(chooser->isVisible());
        ASSERT_TRUE(chooserShown.shown);
        EXPECT_NE(chooserShown.ownerTitle.toStdString(), outputTitle.toStdString())
            << "the chooser showed as a window of the closing output window";
        if (chooserShown.hadOwner) {
            EXPECT_TRUE(chooserShown.owner && chooserShown.owner->isVisible())
                << "the chooser belongs to " << chooserShown.ownerTitle.toStdString() << ", which is gone";
        }
        EXPECT_EQ(ownerOf(chooser), chooserShown.owner.data()) << "the owner changed after the chooser showed";
        QWidget* mainWindow = host.windowOf(m);
        EXPECT_EQ(mainWindow->isVisible(), c.mainShows);
        if (c.mainShows) {
            EXPECT_EQ(chooserShown.owner.data(), mainWindow->windowHandle());
            // A click on the main window raises it; the chooser, its own window, stays in front.
            mainWindow->raise();
            mainWindow->activateWindow();
            settle();
            EXPECT_TRUE(chooser->isVisible());
            EXPECT_EQ(ownerOf(chooser), mainWindow->windowHandle());
            qt_test::saveScreenshot(chooser, "output_chooser_over_main_window");
        }
        QTest::mouseClick(widget(w.DispAnal->buttonCancel), Qt::LeftButton);
        settle();
        closeSetup();
        EXPECT_TRUE(host.windowOf(m)->isVisible());
    }
}

// ---- help opened anew ------------------------------------------------------------------------

// Help opened again with F1 starts with no history: Back is off, whatever pages the last visit
// went through.
TEST_F(HelpAndKeys, HelpOpenedAnewStartsWithNoHistory) {
    vantrel::formMain& m = interview->formMain.get();
    m.show();
    settle();
    pressIn(m, Qt::Key_F1);
    qtui::HelpWindow* h = shownHelp();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(clickLink(h->text(), QStringLiteral("Tabulon.html")));
    ASSERT_TRUE(clickLink(h->text(), QStringLiteral("Quillmark.html")));
    EXPECT_TRUE(h->backButton()->isEnabled());
    closeHelp();
    pressIn(m, Qt::Key_F1);
    h = shownHelp();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Vantrel Help"));
    EXPECT_FALSE(h->backButton()->isEnabled()) << "Back leads into the last visit";
    QTest::mouseClick(h->backButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(h->windowTitle(), QStringLiteral("Vantrel Help"));
    qt_test::saveScreenshot(h, "help_opened_anew");
    closeHelp();
}

}  // namespace
