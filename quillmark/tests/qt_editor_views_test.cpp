// The question editor and its dialogs as a designer walks them in real windows: what the editor
// shows while stepping through questions of every type, the buttons kept off while the reorder or
// clone list is open, skip targets chosen in Skip Patterns, the focus mark in a new survey, and
// the typing area of many answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/form_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/tests/qt_test_support.h"
#include "quillmark/design_program.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/form_skip_patterns.h"
#include "quillmark/form_main.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/form_options.h"
#include "core/dialogs/form_openfile.h"
#include "quillmark/tests/qt_design_program.h"
#include "testing/survey_builder.h"

namespace {

using qt_test::freshFolder;
using qt_test::walk;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;
using Editor = quillmark::formQuestionEditor;

struct Designer : qt_test::DesignerWindows {
    using DesignerWindows::DesignerWindows;
    void click(const forms::Control& c) {
        QTest::mouseClick(widget(c), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // One step of the question scroll bar with its lower (or upper) arrow, as a mouse click.
    void stepQuestion(bool down = true) {
        auto* bar = qobject_cast<QScrollBar*>(widget(editor().scrollBarQuestion));
        ASSERT_NE(bar, nullptr);
        const QRect arrow = qt_test::scrollBarParts(bar)(down ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
        QCoreApplication::processEvents();
    }
};

// A click on line `row` of a list, where the user would click.
void clickLine(QWidget* list, int row) {
    auto* l = qobject_cast<QListWidget*>(list);
    ASSERT_NE(l, nullptr);
    ASSERT_LT(row, l->count());
    l->scrollToItem(l->item(row));
    QCoreApplication::processEvents();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    QCoreApplication::processEvents();
}

// ---- what the editor shows --------------------------------------------------------------------

// Everything a control of the editor shows, one line per control: place, visibility, use, texts,
// ticks, choices, values and colours. The number and keyword of the shown question and the scroll
// bar that moves between questions are left out: they tell where the question stands.
std::string editorState(QWidget* editorWindow) {
    static const std::vector<QString> navigation{"labelQNumberShow", "scrollBarQuestion", "comboBoxKeyword"};
    std::map<std::string, std::string> lines;
    for (QWidget* w : editorWindow->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_")) continue;
        bool skip = false;
        for (const QString& n : navigation) skip = skip || name == n;
        if (skip) continue;
        std::ostringstream o;
        const bool shown = w->isVisibleTo(editorWindow);
        o << (shown ? "shown" : "hidden");
        if (!shown) {
            lines[name.toStdString()] = o.str();
            continue;
        }
        const QRect g = w->geometry();
        o << " @" << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << (w->isEnabled() ? " on" : " off");
        const QPalette p = w->palette();
        o << " colours " << p.color(QPalette::Base).name().toStdString() << "/"
          << p.color(QPalette::Text).name().toStdString() << "/" << p.color(QPalette::Window).name().toStdString()
          << "/" << p.color(QPalette::WindowText).name().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) o << " text[" << e->text().toStdString() << "]" << (e->isReadOnly() ? " ro" : "");
        if (auto* e = qobject_cast<QTextEdit*>(w))
            o << " text[" << e->toPlainText().toStdString() << "]" << (e->isReadOnly() ? " ro" : "");
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            o << " caption[" << b->text().toStdString() << "]" << (b->isChecked() ? " ticked" : "")
              << " bold " << b->font().bold();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            o << " current[" << c->currentText().toStdString() << "] of";
            for (int i = 0; i < c->count(); ++i) o << " [" << c->itemText(i).toStdString() << "]";
        }
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i)
                o << " [" << l->item(i)->text().toStdString() << (l->item(i)->isSelected() ? "*" : "") << "]";
        if (auto* l = qobject_cast<QLabel*>(w)) o << " caption[" << l->text().toStdString() << "]";
        if (auto* s = qobject_cast<QAbstractSlider*>(w))
            o << " value " << s->value() << " in " << s->minimum() << ".." << s->maximum();
        lines[name.toStdString()] = o.str();
    }
    std::string all;
    for (const auto& [name, line] : lines) all += name + ": " + line + "\n";
    return all;
}

// The lines of two states that differ, each with its control.
std::string differences(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb, out;
    while (std::getline(a, la) && std::getline(b, lb))
        if (la != lb) out += "  fresh: " + la + "\n  shown: " + lb + "\n";
    return out;
}

// A question of each type (0 .. 8), the same whatever its place: the Other answers of single,
// multiple and dual-scale questions, the labels of the scales, the fields and lengths. The steps of
// the slider are numbered, as the editor writes them.
FixtureQuestion questionOfType(int type) {
    FixtureQuestion q = SurveyBuilder::allTypes().questions().at(static_cast<std::size_t>(type));
    if (type == 4)
        for (std::size_t i = 0; i < q.answers.size(); ++i) q.answers[i].text = std::to_string(i + 1);
    return q;
}

// Every ordered pair of two types (also a type after itself) once as neighbours: a sequence of
// 82 types in which type b follows type a somewhere, for every a and b.
std::vector<int> everyOrderOfTwo() {
    const int k = 9;
    std::vector<int> a(static_cast<std::size_t>(2 * k), 0), seq;
    std::function<void(int, int)> db = [&](int t, int p) {
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j) seq.push_back(a[static_cast<std::size_t>(j)]);
        } else {
            a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
            db(t + 1, p);
            for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < k; ++j) {
                a[static_cast<std::size_t>(t)] = j;
                db(t + 1, t);
            }
        }
    };
    db(1, 1);
    seq.push_back(seq.front());   // the sequence read as a cycle, closed
    return seq;
}

// Every control of the editor shows the question in view, whatever question was viewed before it:
// over every ordered pair of the nine types, stepping with the scroll bar's arrow, the editor shows
// what it shows for the same question viewed first, after Modify too, and a Modify confirmed
// without a change stores the question's bytes as they were.
TEST(QuillmarkEditorViews, EveryControlShowsTheQuestionInViewWhateverWasViewedBefore) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_views");
    const std::vector<int> order = everyOrderOfTwo();
    {
        std::set<std::pair<int, int>> pairs;
        for (std::size_t i = 1; i < order.size(); ++i) pairs.insert({order[i - 1], order[i]});
        ASSERT_EQ(pairs.size(), 81u);
    }
    // The editor as it shows each type's question in a survey opened on it, and after Modify.
    std::map<int, std::string> fresh, freshModify;
    for (int type = 0; type <= 8; ++type) {
        SurveyBuilder one;
        one.addQuestion(questionOfType(type));
        Designer d(one.write(folder, "Type" + std::to_string(type)), folder);
        QWidget* w = d.host.windowOf(d.editor());
        fresh[type] = editorState(w);
        qt_test::saveScreenshot(d.window(), "quillmark_editor_views_type_" + std::to_string(type));
        d.click(d.editor().buttonModifyQuestion);
        freshModify[type] = editorState(w);
        d.click(d.editor().buttonActionCancel);
    }
    SurveyBuilder all;
    for (int type : order) all.addQuestion(questionOfType(type));
    const std::string sdb = all.write(folder, "Walk");
    const std::string before = survey_testing::readFileBytes(sdb);
    Designer d(sdb, folder);
    Editor& e = d.editor();
    QWidget* w = d.host.windowOf(e);
    for (bool modify : {false, true}) {
        if (modify) {
            e.scrollBarQuestion.setValue(1);
            QCoreApplication::processEvents();
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0) d.stepQuestion();
            const int q = static_cast<int>(i) + 1;
            ASSERT_EQ(e.labelQNumberShow.caption(), std::to_string(q));
            SCOPED_TRACE("question " + std::to_string(q) + " of type " + std::to_string(order[i]) +
                         (i > 0 ? " after type " + std::to_string(order[i - 1]) : std::string(" first")) +
                         (modify ? ", Modify" : ""));
            // The Other tick and the marked answers belong to the question in view: only a choice
            // or dual-scale question with an Other length has them (its last answer of each column).
            const FixtureQuestion fq = questionOfType(order[i]);
            const bool other = (fq.type == 1 || fq.type == 2 || fq.type == 8) && fq.fieldLength > 0;
            auto* tick = qobject_cast<QAbstractButton*>(d.widget(e.checkBoxOther));
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->isChecked(), other);
            EXPECT_EQ(e.checkBoxOther.value(), other ? 1 : 0);
            for (int k = 1; k <= 24; ++k) {
                QWidget* box = d.widget(e.textBoxAnswer(k));
                if (!box->isVisibleTo(w)) continue;
                const int n = fq.answerCount;
                const bool last = k == n || (fq.type == 8 && k == (n + 1) / 2);
                EXPECT_EQ(e.textBoxAnswer(k).backColor() != forms::colors::WindowBackground, other && last)
                    << "answer " << k << " marked as the Other answer";
            }
            if (!modify) {
                const std::string shown = editorState(w);
                EXPECT_EQ(shown, fresh[order[i]]) << differences(fresh[order[i]], shown);
                continue;
            }
            d.click(e.buttonModifyQuestion);
            const std::string shown = editorState(w);
            EXPECT_EQ(shown, freshModify[order[i]]) << differences(freshModify[order[i]], shown);
            walk("editor_views_modify", [&] { d.click(e.buttonActionOK); }, true);
            EXPECT_FALSE(d.widget(e.buttonActionOK)->isVisible());
            const std::string now = survey_testing::readFileBytes(sdb);
            EXPECT_EQ(now.substr(2048 * static_cast<std::size_t>(q), 2048),
                      before.substr(2048 * static_cast<std::size_t>(q), 2048))
                << "a Modify without changes stores the question as it was";
        }
    }
    EXPECT_EQ(survey_testing::readFileBytes(sdb), before);
    qt_test::saveScreenshot(d.window(), "quillmark_editor_views_last");
}

// ---- the reorder and clone list ---------------------------------------------------------------

// While the reorder or the clone list is open, Add, Insert, Duplicate, Modify, Clear and Delete
// stay off whatever the user does meanwhile (stepping through the questions with the scroll bar,
// choosing a keyword, adding to the list); closing the list brings them back.
TEST(QuillmarkEditorViews, TheOpenReorderOrCloneListKeepsTheEditingButtonsOff) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_list_open");
    SurveyBuilder b;
    for (int q = 1; q <= 4; ++q)
        b.addQuestion(FixtureQuestion::singleChoice("K" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", 0}, {"No", 0}}));
    const std::string sdb = b.write(folder);
    const std::string before = survey_testing::readFileBytes(sdb);
    Designer d(sdb, folder);
    Editor& e = d.editor();
    quillmark::formMain& m = *d.main;
    const std::vector<forms::CommandButton*> six{&e.buttonAddQuestion,    &e.buttonInsertQuestion,
                                                 &e.buttonDuplicateQuestion, &e.buttonModifyQuestion,
                                                 &e.buttonClearQuestion,  &e.buttonDeleteQuestion};
    auto anyOn = [&] {
        std::string on;
        for (forms::CommandButton* b : six)
            if (d.widget(*b)->isEnabled()) on += b->caption() + " ";
        return on;
    };
    for (forms::Menu* command : {&m.menuReOrderQuestions, &m.menuCloneToSurvey}) {
        SCOPED_TRACE(command->caption());
        e.scrollBarQuestion.setValue(1);
        QCoreApplication::processEvents();
        // "Select all questions?" answered No: the list starts empty.
        walk("editor_list_open", [&] { d.host.windowOf(m)->actionOf(*command)->trigger(); });
        ASSERT_TRUE(d.widget(m.frameKeywordSelections)->isVisible());
        EXPECT_EQ(anyOn(), "");
        const struct {
            const char* what;
            std::function<void()> act;
        } steps[] = {
            {"arrow down", [&] { d.stepQuestion(); }},
            {"arrow down again", [&] { d.stepQuestion(); }},
            {"arrow up", [&] { d.stepQuestion(false); }},
            {"add to the list", [&] { d.click(m.buttonAddToList); }},
            {"keyword chosen", [&] { e.comboBoxKeyword.chooseItem(3); QCoreApplication::processEvents(); }},
            {"page down", [&] {
                 QTest::keyClick(d.widget(e.scrollBarQuestion), Qt::Key_PageDown);
                 QCoreApplication::processEvents();
             }},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(anyOn(), "");
            EXPECT_TRUE(d.widget(m.frameKeywordSelections)->isVisible()) << "the list stays open";
        }
        qt_test::saveScreenshot(d.window(), std::string("quillmark_editor_list_open_") + command->name());
        d.click(m.buttonDoListboxCancel);
        EXPECT_FALSE(d.widget(m.frameKeywordSelections)->isVisible());
        EXPECT_EQ(anyOn(), "Add Question Insert Question Duplicate Question Modify Question Clear Question Delete Question ") << "closing the list brings them back";
    }
    EXPECT_EQ(survey_testing::readFileBytes(sdb), before);
}

// ---- skip patterns ----------------------------------------------------------------------------

// A click on any line of To Question sets the target of the chosen row, also on the line already
// highlighted by the row chosen before: a question points its "If Not Answered" row at itself (the
// way to make it required) after one of its answers was pointed at it.
TEST(QuillmarkEditorViews, EveryClickOnToQuestionSetsTheTargetAlsoOnTheHighlightedLine) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_skip_targets");
    SurveyBuilder b;
    for (int q = 1; q <= 3; ++q)
        b.addQuestion(FixtureQuestion::singleChoice("K" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", 0}, {"No", 0}}));
    const std::string sdb = b.write(folder);
    Designer d(sdb, folder);
    quillmark::DesignProgram& p = d.program;
    std::vector<std::string> seen;
    walk("editor_skip_targets", [&] { d.host.windowOf(*d.main)->actionOf(d.main->menuSkipPatterns)->trigger(); }, false,
         [&](const std::string& title) {
             if (title != "Question Skip Patterns") return;
             quillmark::formSkipPatterns& f = p.editor.formSkipPatterns.get();
             clickLine(d.widget(f.listBoxFromQuestion), 1);   // question 2
             const struct {
                 int row, target;   // the row of From Answer, the line of To Question
             } clicks[] = {{1, 2}, {0, 2}, {2, 2}, {2, 0}, {0, 0}, {0, 2}};
             for (const auto& c : clicks) {
                 clickLine(d.widget(f.listBoxFromAnswer), c.row);
                 clickLine(d.widget(f.listBoxToQuestion), c.target);
                 std::string labels;
                 for (int i = 0; i <= 2; ++i) labels += "[" + f.skipArray(i).caption() + "]";
                 seen.push_back(labels);
             }
             qt_test::saveScreenshot(d.host.windowOf(f), "quillmark_editor_skip_targets");
         });
    // Lines 3 and 1 of To Question are questions 3 and 1; the second and fifth clicks are on the
    // line highlighted already.
    EXPECT_EQ(seen, (std::vector<std::string>{"[][3][]", "[3][3][]", "[3][3][3]", "[3][3][1]", "[1][3][1]",
                                              "[3][3][1]"}));
    const auto s = survey_testing::readSurvey(sdb);
    EXPECT_EQ(s.questions[2].segments.at(0).substr(0, 3), "3  ") << "question 2 points its unanswered row at itself";
    EXPECT_EQ(s.questions[2].segments.at(1).substr(0, 3), "3  ");
    EXPECT_EQ(s.questions[2].segments.at(2).substr(0, 3), "1  ");
}

// ---- the focus mark ---------------------------------------------------------------------------

// What the screen shows of the widget now, against what the widget draws when asked afresh.
bool screenShowsWhatTheWidgetDraws(QWidget* widget) {
    QCoreApplication::processEvents();
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    const QImage screen = QApplication::primaryScreen()
                              ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    // The window drawn afresh, where the widget lies (with what shows around its rounded corners).
    const QImage drawn = top->grab(QRect(at, widget->size())).toImage().convertToFormat(QImage::Format_RGB32);
    return !screen.isNull() && screen == drawn;
}

// In a new, empty survey the keyboard starts on Add Question, which shows its focus mark at once;
// Tab leaves the keyboard there, the only control it can reach, and the mark is drawn on the
// screen all the same, as in a survey with questions: also after a question was started there
// (with Space or the mouse) and cancelled.
TEST(QuillmarkEditorViews, TabInANewSurveyDrawsTheFocusMarkOnAddQuestion) {
    for (const bool bySpace : {false, true}) {
        SCOPED_TRACE(bySpace ? "started with Space" : "started with the mouse");
        const std::string folder = freshFolder("qt_quillmark_tests", "editor_focus_mark");
        forms::QtHost host;
        quillmark::DesignProgram program(host);
        auto& m = qt_test::startDesigner(program, host, "", folder);
        QWidget* w = host.windowOf(m);
        walk("editor_focus_mark", [&] { host.windowOf(m)->actionOf(m.menuCreateSurvey)->trigger(); }, true,
             [&](const std::string& title) {
                 if (title == "Survey Creation")
                     QTest::keyClicks(host.widgetOf(program.formCreateSurvey->textBoxFilename),
                                      QString::fromStdString(folder + "/Fresh"));
             });
        ASSERT_EQ(program.sdbOpen, -1);
        w->activateWindow();
        QCoreApplication::processEvents();
        Editor& e = program.editor.formQuestionEditor.get();
        QWidget* add = host.widgetOf(e.buttonAddQuestion);
        ASSERT_EQ(QApplication::focusWidget(), add);
        // The button as it draws without the focus, taken away for a moment.
        add->clearFocus();
        QCoreApplication::processEvents();
        const QImage unmarked = add->grab().toImage();
        add->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), add);
        EXPECT_NE(add->grab().toImage(), unmarked) << "the button shows its focus mark before any Tab";
        if (bySpace) QTest::keyClick(add, Qt::Key_Space);
        else QTest::mouseClick(add, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(host.widgetOf(e.buttonActionOK)->isVisible());
        QTest::mouseClick(host.widgetOf(e.buttonActionCancel), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), add);
        EXPECT_TRUE(screenShowsWhatTheWidgetDraws(add));
        QTest::keyClick(add, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), add);
        EXPECT_NE(add->grab().toImage(), unmarked) << "the button draws its focus mark";
        EXPECT_TRUE(screenShowsWhatTheWidgetDraws(add)) << "the mark is on the screen";
        qt_test::saveScreenshot(w, std::string("quillmark_editor_focus_mark_") + (bySpace ? "space" : "mouse"));
        host.closeWindows();
    }
}

// ---- typing many answers ----------------------------------------------------------------------

// Thirty answers typed into the answer area run past its lower edge: its scroll bar brings the
// last of them into sight.
TEST(QuillmarkEditorViews, TheAnswerTypingAreaScrollsToItsLastLine) {
    const std::string folder = freshFolder("qt_quillmark_tests", "editor_answer_area");
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("K1", "Question 1", {{"Yes", 0}, {"No", 0}}));
    Designer d(b.write(folder), folder);
    Editor& e = d.editor();
    d.click(e.buttonAddQuestion);
    auto* area = qobject_cast<QTextEdit*>(d.widget(e.textBoxAnswers));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->isVisible());
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    for (int i = 1; i <= 30; ++i) {
        QTest::keyClicks(area, QString("Answer %1").arg(i));
        if (i < 30) QTest::keyClick(area, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the area shows a scroll bar";
    EXPECT_GT(bar->maximum(), 0);
    const QRect inArea(bar->mapTo(area, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(area->rect().contains(inArea));
    // The bar taken to its top and back to its end with the mouse: the first and the last line show.
    const auto parts = qt_test::scrollBarParts(bar);
    auto lineShows = [&](int block) {
        QTextCursor c(area->document()->findBlockByNumber(block));
        return area->viewport()->rect().contains(area->cursorRect(c));
    };
    for (int i = 0; i < 60 && bar->value() > bar->minimum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, parts(QStyle::SC_ScrollBarSubLine).center());
    EXPECT_TRUE(lineShows(0));
    EXPECT_FALSE(lineShows(29));
    for (int i = 0; i < 60 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, qt_test::scrollBarParts(bar)(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(lineShows(29)) << "the last answer comes into sight";
    qt_test::saveScreenshot(d.window(), "quillmark_editor_answer_area");
    d.click(e.buttonActionCancel);
}

// ---- frames in Survey Options ----------------------------------------------------------------

// Where the border of a bordered frame is covered by what lies inside it, as the frame draws now
// with its controls: every pixel of its four sides (but where its caption stands on the top side)
// differs from the frame's background. Answers the covered places.
std::vector<std::string> coveredBorder(QGroupBox* frame) {
    QCoreApplication::processEvents();
    const QImage image = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = frame->palette().color(frame->backgroundRole());
    const int w = image.width(), h = image.height();
    // The top side: the first row, from the top, that the left side reaches.
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
        if (image.pixelColor(0, y) != background) top = y;
    if (top < 0) return {"no border drawn"};
    // The caption stands on the top side, from the left.
    const QFontMetrics fm(frame->font());
    const int captionEnd = frame->title().isEmpty() ? 0 : 7 + fm.horizontalAdvance(frame->title().remove('&')) + 4;
    std::vector<std::string> covered;
    auto check = [&](int x, int y, const char* side) {
        if (image.pixelColor(x, y) == background)
            covered.push_back(std::string(side) + " at " + std::to_string(x) + "," + std::to_string(y));
    };
    for (int x = std::max(captionEnd, 2); x < w - 2; ++x) check(x, top, "top");
    for (int x = 2; x < w - 2; ++x) check(x, h - 1, "bottom");
    for (int y = top + 2; y < h - 2; ++y) {
        check(0, y, "left");
        check(w - 1, y, "right");
    }
    return covered;
}

// In Survey Options the frames' borders show whole around the check boxes, the duration's bar and
// labels and the comments' text inside them: nothing inside a frame covers its border.
TEST(QuillmarkEditorViews, SurveyOptionsFramesShowTheirBordersAroundTheirControls) {
    const std::string folder = freshFolder("qt_quillmark_tests", "options_frames");
    Designer d(qt_test::demoSurveyIn(folder), folder);
    int checked = 0;
    walk("options_frames", [&] { d.host.windowOf(*d.main)->actionOf(d.main->menuSurveyOptions)->trigger(); }, false,
         [&](const std::string& title) {
             if (title != "Survey Options") return;
             quillmark::formOptions& f = d.program.formOptions.get();
             for (forms::Frame* frame : {&f.frameTitle, &f.frameSkip, &f.frameAuto, &f.frameTimer, &f.frameComments}) {
                 SCOPED_TRACE(frame->name());
                 auto* g = qobject_cast<QGroupBox*>(d.widget(*frame));
                 ASSERT_NE(g, nullptr);
                 const std::vector<std::string> covered = coveredBorder(g);
                 EXPECT_TRUE(covered.empty()) << covered.size() << " pixels, first " << covered.front();
                 ++checked;
             }
             qt_test::saveScreenshot(d.host.windowOf(f), "quillmark_options_frames");
         });
    EXPECT_EQ(checked, 5);
}

// ---- merging another survey's questions ------------------------------------------------------

// Questions merged behind the 30 of the open survey keep pointing at their own questions: a
// required question of the source (its unanswered row naming itself) names its new number, an
// answer's target the new number of the source question it named, one that named no question of
// the source nothing.
TEST(QuillmarkEditorViews, MergedQuestionsKeepTheirSkipTargetsToTheirOwnQuestions) {
    const std::string folder = freshFolder("qt_quillmark_tests", "merge_targets");
    SurveyBuilder open;
    for (int q = 1; q <= 30; ++q)
        open.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", 0}}));
    const std::string sdb = open.write(folder, "Open");
    SurveyBuilder source;
    auto required = FixtureQuestion::singleChoice("Own", "Required", {{"On", 2}, {"Off", 7}});
    required.skipTarget0 = 1;
    source.addQuestion(required);
    source.addQuestion(FixtureQuestion::info("End", "Thanks"));
    source.write(folder, "Source");
    Designer d(sdb, folder);
    walk("merge_targets", [&] { d.host.windowOf(*d.main)->actionOf(d.main->menuMergeSurvey)->trigger(); }, true,
         [&](const std::string& title) {
             if (title != "Merge a Survey") return;
             QWidget* name = d.widget(d.program.formOpenfile->TextBox);
             QTest::mouseClick(name, Qt::LeftButton);
             QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(name, QString::fromStdString(folder + "/*.sdb"));
             QTest::keyClick(name, Qt::Key_Return);   // into the folder
             QCoreApplication::processEvents();
             QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(name, QStringLiteral("Source.sdb"));
         });
    const auto s = survey_testing::readSurvey(sdb);
    ASSERT_EQ(s.header.questionCount, 32);
    const auto& merged = s.questions[31];
    EXPECT_EQ(merged.keyword.substr(0, 3), "Own");
    EXPECT_EQ(merged.segments.at(0).substr(0, 3), "31 ") << "required: names itself";
    EXPECT_EQ(merged.segments.at(1).substr(0, 3), "32 ") << "source question 2";
    EXPECT_EQ(merged.segments.at(2).substr(0, 3), "0  ") << "no question 7 in the source";
    qt_test::saveScreenshot(d.window(), "quillmark_merge_targets");
}

}  // namespace
