// The HTML survey page: the pieces each question type writes, the page's frame (head, script,
// screens, address, access code, comments, send button), skips and jumps, the second pass of a
// grouped multi-screen page, and the command's file handling (overwrite, Cancel, refused names,
// failed writes, the browser offer).
#include "quillmark/publishing/html_survey_writer.h"

#include <functional>

#include "platform/basic/basic_error.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/record_layer.h"
#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using survey_testing::FixtureQuestion;
using survey_testing::readFileBytes;
using survey_testing::SurveyBuilder;
using survey_testing::writeFileBytes;

const std::string Q = "\"";
const std::string CRLF = "\r\n";
// The exact title and text of the offer made once a page is written. Tests register the box with
// the host before they run the command, because the command asks while it runs. The line break
// inside the text is part of what is matched.
constexpr const char* BrowserTitle = "Launch Internet Browser";
constexpr const char* BrowserText = "Would like to view the\r\nHTML survey file now?";

// A design program's publishing state on a scripted host, with a survey folder of its own.
struct HtmlStation {
    // The order of these members matters. Designer is built on the host and Publishing on the
    // designer, and members are constructed in the order of declaration and destroyed in reverse,
    // so each one outlives those that refer to it.
    forms::TestHost host;
    Designer designer{host};
    Publishing publishing{designer};
    publishing_test::TempDir dir;

    // Replaces the two settings that would depend on the machine. The browser lookup returns a
    // fixed path and the form posts to a fixed address, so page text and started programs can be
    // compared exactly. A test that needs other values sets them afterwards.
    HtmlStation() {
        designer.programFolder = dir.folder("program");
        publishing.findBrowser = [] { return std::string("/usr/bin/test-browser"); };
        publishing.htmlFormAction = "http://post.example/cgi-bin/p.pl";
    }
    // Injected failures are set through free functions of the files namespace, not through this
    // object. They are dropped here so that one left unconsumed does not hit the next test in the
    // same process.
    ~HtmlStation() { files::clearInjectedFailures(); }
    // Writes the survey's files and opens them the way the editor does. The path has to be in
    // sdbPath before the open call, which gets nothing but the designer. An open survey shows as
    // -1. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    std::string open(const SurveyBuilder& b, const std::string& folder, const std::string& base) {
        const std::string path = b.write(folder, base);
        designer.sdbPath = path;
        quillmark::openSurveyForEditing(designer);
        EXPECT_EQ(designer.sdbOpen, -1);
        return path;
    }
    // The usual place, base name Poll in the folder named survey. Overwrite tests rely on this
    // name, since the question they expect names Poll.htm.
    std::string open(const SurveyBuilder& b) { return open(b, dir.folder("survey"), "Poll"); }
    // Writes the page of the survey (the browser offer declined) and returns it.
    std::string page(const SurveyBuilder& b, bool multiScreen = false) {
        // The survey is opened first because the page path is derived from sdbPath. For Poll.sdb
        // the page becomes Poll.htm in the same folder.
        open(b);
        // Screen mode is set here on each call, so a value a test put into htmlMultiScreen before
        // calling this is overwritten. Pass the argument instead.
        publishing.htmlMultiScreen = multiScreen ? -1 : 0;
        designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
        // Has to come before the generate call, which ends by asking this. The answer No keeps the
        // host from starting a program.
        host.expectMsgBox(BrowserTitle, BrowserText, forms::MsgResult::No);
        EXPECT_TRUE(generateHTMLSurvey(publishing));
        return readFileBytes(designer.workPath);
    }
};

// Joins the station to the test fixture so that a test body can use host, designer and publishing
// directly. Each test gets a new object, with its own temporary folder and default settings.
struct HtmlWriterTest : ::testing::Test, HtmlStation {};

// Builds a survey from questions in the order given. That order is the numbering the page uses,
// from 1, and it is also what skip targets in the answers refer to. With skips at 0, targets
// stored in the answers stay in the survey but are not followed.
SurveyBuilder survey(std::vector<FixtureQuestion> questions, int skips = 0, int comments = 0) {
    SurveyBuilder b;
    b.header().options.skipPatternsEnabled = static_cast<int16_t>(skips);
    b.header().options.commentsEnabled = static_cast<int16_t>(comments);
    for (auto& q : questions) b.addQuestion(std::move(q));
    return b;
}

// Marks a question as part of a matrix run. It takes a copy and returns it, so it can wrap a
// factory call inside a list. A neighbour without the flag ends the run, except when it directly
// follows a flagged heading.
FixtureQuestion matrix(FixtureQuestion q) {
    q.matrixFlag = -1;
    return q;
}

// One survey, settings and the pieces its page must and must not hold.
struct PageCase {
    // Shown as the trace when a piece is missing, so it should say what the case proves.
    std::string name;
    // A function rather than a finished survey, so the fixture is built when its case runs and can
    // be adjusted with a few statements first.
    std::function<SurveyBuilder()> build;
    // Runs on a fresh station before the survey is opened. It cannot choose the screen mode, which
    // comes from the next field.
    std::function<void(Publishing&)> settings;
    bool multiScreen;
    // Each piece is searched for as exact text anywhere in the page, line ends and indentation
    // included. Pieces are independent of each other, so their order in the page is not checked;
    // where adjacency matters it has to be inside one string.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Runs one table of small surveys through the whole command and compares fragments of the HTML.
// Question numbers are part of the field names: question 1 posts as QS1, QM1, QT1 and so on, with
// a P before the number for lists and an O for the Other text box.
TEST_F(HtmlWriterTest, PiecesOfEveryQuestionType) {
    // For cases that run with the settings the station starts with.
    auto none = [](Publishing&) {};
    const std::vector<PageCase> cases = {
        {"single choice, radio buttons, Other box of 80 in a full-width table",
         [] { return survey({FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 0}, {" Blue ", 0}}, 80)}); }, none,
         false,
         {"<table border=\"0\" width=\"100%\">\r\n <tr>\r\n  <td bgcolor=\"#FFFFCC\" width=\"100%\">\r\n"
          "    <input type=\"radio\" name=\"QS1\" value=\"1\"> <font color=\"#000000\">Red</font>\r\n  </td>\r\n </tr>\r\n",
          "<input type=\"radio\" name=\"QS1\" value=\"2\"> <font color=\"#000000\">Blue</font>\r\n"
          "    <input type=\"text\" name=\"QSO1\" size=\"50\" maxLength=\"80\">\r\n  </td>\r\n </tr>\r\n</table>",
          "      1. Colour?\r\n"},
         {" onClick=\"sq", "QSP1"}},
        {"single choice as a drop-down list by the question's style",
         [] {
             auto q = FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 0}, {"Other", 0}}, 10);
             // Style 1 turns the question into a list without any program setting. The list starts
             // with a blank entry that has no value attribute, and because an Other box exists the
             // label Other is repeated outside the list beside its text input.
             q.displayStyle = 1;
             return survey({q});
         },
         none, false,
         {" <tr>\r\n  <td bgcolor=\"#FFFFCC\" width=\"0%\">\r\n    <select name=\"QSP1\" size=\"1\">\r\n"
          "     <option>  </option>\r\n     <option value=\"1\">Red</option>\r\n     <option value=\"2\">Other</option>\r\n"
          "    </select>\r\n     If <font color=\"#000000\">Other</font> Explain\r\n"
          "     <input type=\"text\" name=\"QSO1\" size=\"10\" maxLength=\"10\">\r\n  </td>\r\n </tr>\r\n</table>"},
         {"type=\"radio\""}},
        {"display style 2 gives radio buttons; a list is only for style 1",
         [] {
             auto q = FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 0}});
             // The style is compared with 1, not merely tested for being set, so 2 falls through
             // to radio buttons.
             q.displayStyle = 2;
             return survey({q});
         },
         none, false, {"name=\"QS1\" value=\"1\""}, {"<select"}},
        {"a matrix of three single-choice rows: one block, narrow question cells, answer cells side by side",
         [] {
             // Two flagged rows of three answers each, followed by an unflagged question. The
             // question cell takes 35 percent, leaving 65 for the answers: 65 / 3 = 21.666...,
             // written as 21.66, so the width is cut to two decimals and not rounded. The rows
             // follow each other without a paragraph between them, and the unflagged question
             // starts a new block at full width.
             return survey({matrix(FixtureQuestion::singleChoice("A", "One", {{"x", 0}, {"y", 0}, {"z", 0}})),
                            matrix(FixtureQuestion::singleChoice("B", "Two", {{"x", 0}, {"y", 0}, {"z", 0}})),
                            FixtureQuestion::info("I", "After")});
         },
         none, false,
         {"\r\n<p>\r\n<table border=\"0\" width=\"100%\">\r\n <tr>\r\n  <td bgcolor=\"#CCCCCC\" width=\"35%\">\r\n",
          "  </td>\r\n  <td bgcolor=\"#FFFFCC\" width=\"21.66%\">\r\n    <input type=\"radio\" name=\"QS1\" value=\"1\">",
          "<font color=\"#000000\">z</font>\r\n  </td>\r\n </tr>\r\n</table>\r\n\r\n<table border=\"0\" width=\"100%\">\r\n"
          " <tr>\r\n  <td bgcolor=\"#CCCCCC\" width=\"35%\">\r\n   <b>\r\n    <font color=\"#FFFFFF\">\r\n      2. Two",
          "</table>\r\n\r\n<p>\r\n<table border=\"0\" width=\"100%\">\r\n <tr>\r\n  <td bgcolor=\"#CCCCCC\" width=\"100%\">"
          "\r\n   <b>\r\n    <font color=\"#FFFFFF\">\r\n      3. After"},
         {}},
        {"115 answers in a matrix row: cells written without the zero before the point",
         [] {
             // 65 percent shared by 115 cells is 0.565..., cut to two decimals and written as .56
             // with no leading zero. The large count is there to push the share below 1.
             std::vector<survey_testing::FixtureAnswer> many(115, {"a", 0});
             return survey({matrix(FixtureQuestion::singleChoice("A", "Many", many))});
         },
         none, false, {"width=\".56%\""}, {}},
        {"check all that apply: one name for every box, the Other box in the last cell",
         [] { return survey({FixtureQuestion::multipleChoice("F", "Fruit?", {{"Apple", 0}, {"Other", 0}}, 15)}); },
         none, false,
         {"    <input type=\"checkbox\" name=\"QM1\" value=\"1\"> <font color=\"#000000\">Apple</font>\r\n",
          "<input type=\"checkbox\" name=\"QM1\" value=\"2\"> <font color=\"#000000\">Other</font>\r\n"
          "    <input type=\"text\" name=\"QMO1\" size=\"15\" maxLength=\"15\">\r\n  </td>\r\n </tr>\r\n</table>"},
         {" onClick=\"sq"}},
        {"check all that apply as a list box of at most 16 lines",
         [] {
             // Twenty answers against a list height limited to 16. All twenty options are still
             // written, which the piece with value 20 confirms; the rest are reached by scrolling.
             std::vector<survey_testing::FixtureAnswer> many(20, {"f", 0});
             return survey({FixtureQuestion::multipleChoice("F", "Fruit?", many)});
         },
         [](Publishing& p) { p.htmlMultipleFormat = 1; }, false,
         {"  <td bgcolor=\"#FFFFCC\" width=\"0%\">Hold down the Ctrl key to select multiple answers.<br>\r\n"
          "    <select name=\"QMP1\" size=\"16\" Multiple >\r\n     <option value=\"1\">f</option>\r\n",
          "<option value=\"20\">f</option>\r\n    </select>\r\n  </td>\r\n </tr>\r\n</table>"},
         {"If <font"}},
        {"rating scale in a full-width table: a label table, then a row of buttons with their captions",
         [] {
             // The labels stand in their own table above the buttons, with widths 33 + 34 + 33 =
             // 100. The last label is empty, and the centre cell then shows a vertical bar instead
             // of staying blank.
             return survey({FixtureQuestion::rating("R", "Rate", {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}},
                                                    "Poor", "Good", "")});
         },
         none, false,
         {" <tr bgcolor=\"#FFFFCC\">\r\n  <td align=\"left\" width=\"33%\"><font color=\"#000000\">Poor</font></td>\r\n"
          "  <td align=\"center\" width=\"34%\"><font color=\"#000000\">|</font></td>\r\n"
          "  <td align=\"right\" width=\"33%\"><font color=\"#000000\">Good</font></td>\r\n </tr>\r\n</table>\r\n"
          "<table border=\"0\" width=\"100%\">\r\n <tr bgcolor=\"#FFFFCC\">\r\n"
          "  <td bgcolor=\"#FFFFCC\" align=\"center\">\r\n    <input type=\"radio\" name=\"QS1\" value=\"1\"> "
          "<font color=\"#000000\">1</font>\r\n  </td>\r\n",
          "value=\"5\"> <font color=\"#000000\">5</font>\r\n  </td>\r\n </tr>\r\n</table>"},
         {}},
        {"rating rows in a matrix: one header while the labels stay the same, ignoring case",
         [] {
             // The second row has the same labels in capitals. Since they count as equal, no
             // second header is written, and the absent piece POOR proves it. The header of a
             // matrix uses bold labels and narrower columns, so the 33 percent label table of a
             // single rating must not appear.
             return survey({matrix(FixtureQuestion::rating("R", "Rate", {{"1", 0}, {"2", 0}}, "Poor", "Good", "")),
                            matrix(FixtureQuestion::rating("S", "Again", {{"1", 0}, {"2", 0}}, "POOR", "GOOD", ""))});
         },
         none, false,
         {"<p><table border=\"0\" width=\"100%\">\r\n <tr bgcolor=\"#FFFFCC\">\r\n  <td bgcolor=\"#CCCCCC\" width=\"35%\">\r\n"
          "   <b>\r\n    <font color=\"#FFFFFF\">\r\n      &nbsp\r\n    </font>\r\n   </b>\r\n  </td>\r\n"
          "<td align=\"left\" width=\"22%\"><font color=\"#000000\"><b>Poor</b></font></td>\r\n"
          "<td align=\"center\" width=\"22%\"><font color=\"#000000\"><b>|</b></font></td>\r\n",
          "  </td>\r\n  <td bgcolor=\"#FFFFCC\" align=\"center\">\r\n    <input type=\"radio\" name=\"QS2\" value=\"1\">"},
         {"<b>POOR</b>", "width=\"33%\""}},
        {"slider: buttons without captions",
         [] {
             // The captions 1 to 3 are in the survey but the font element stays empty. The posted
             // value still identifies the position.
             return survey({FixtureQuestion::slider("S", "Loud?", {{"1", 0}, {"2", 0}, {"3", 0}}, "Low", "High", "")});
         },
         none, false, {"<input type=\"radio\" name=\"QS1\" value=\"3\"> <font color=\"#000000\"></font>\r\n"}, {}},
        {"ranking of four items: position headings and one radio group per item",
         [] { return survey({FixtureQuestion::ranking("K", "Rank", {"Tea", "Coffee", "Juice", "Milk"})}); }, none,
         false,
         {"  <td bgcolor=\"#FFFFCC\" width=\"35%\"><font color=\"#000000\">Rank The Following Choices as &gt &gt <br>"
          "One answer in each row and column</font></td>\r\n"
          "  <td bgcolor=\"#FFFFCC\" width=\"16.25%\" align=\"center\"><font color=\"#000000\">1st</font></td>\r\n",
          "<font color=\"#000000\">3rd</font>", "<font color=\"#000000\">4th</font>",
          "  <td bgcolor=\"#CCCCCC\" width=\"35%\"><font color=\"#FFFFFF\">Coffee</font></td>\r\n"
          "  <td bgcolor=\"#FFFFCC\" width=\"16.25%\" align=\"center\"><input type=\"radio\" name=\"QR1-2\" value=\"1\"></td>",
          "name=\"QR1-4\" value=\"4\"></td>\r\n </tr>\r\n</table>"},
         {" onClick=\"sq"}},
        {"ranking of three: column widths to fifteen digits",
         [] { return survey({FixtureQuestion::ranking("K", "Rank", {"a", "b", "c"})}); }, none, false,
         {"width=\"21.6666666666667%\""}, {}},
        {"numeric fields: visible size at most 35, full length",
         [] { return survey({FixtureQuestion::multiField("N", "Split", {"Work", "Play"}, 100)}); }, none, false,
         {"<tr bgcolor=\"#FFFFCC\"><td><input type=\"text\" name=\"QQ1-2\" size=\"35\" maxLength=\"100\"> "
          "<font color=\"#000000\">Play</font></td></tr>\r\n</table>"},
         {}},
        {"open-ended: a text input of the answer length, a text area for a long text",
         [] {
             // The three lengths surround the limit. 20 gives an input of visible size 20; 114 is
             // still an input, with its visible size held at 50 while maxLength keeps the full
             // 114; 115 is the first length that becomes a text area, which has no maxLength.
             return survey({FixtureQuestion::openEnded("T", "Say", 20), FixtureQuestion::openEnded("L", "More", 115),
                            FixtureQuestion::openEnded("M", "Mid", 114)});
         },
         none, false,
         {"<tr bgcolor=\"#FFFFCC\"><td><center><input type=\"text\" name=\"QT1\" size=\"20\" maxLength=\"20\">"
          "</center></td></tr>\r\n</table>",
          "<td><center><textarea name=\"QT2\" rows=\"5\" cols=\"70\" wrap=\"soft\"></textarea></center></td></tr>",
          "name=\"QT3\" size=\"50\" maxLength=\"114\">"},
         {}},
        {"dual scale, radio buttons: both columns post the row number, the Other boxes in the last row",
         [] {
             // The first heading contains a line break, which becomes one space on the page; the
             // second is empty and still gets its cell and indent, so the two columns stay
             // aligned. Choosing High and More posts 2 in both QD1-1 and QD1-2. The Other boxes
             // accept 80 characters but show 32.
             return survey({FixtureQuestion::dualScale("D", "Now and then", {"Low", "High"}, {"Less", "More"},
                                                       "Now\r\nplease", "", 80)});
         },
         none, false,
         {" <tr bgcolor=\"#FFFFCC\">\r\n  <td width=\"50%\">\r\n   <b>\r\n    <font color=\"#000000\">\r\n"
          "     &nbsp &nbsp &nbsp &nbsp &nbsp &nbsp Now please\r\n",
          "     &nbsp &nbsp &nbsp &nbsp &nbsp &nbsp \r\n    </font>\r\n   </b>\r\n  </td>\r\n"
          "<tr bgcolor=\"#FFFFCC\"><td><input type=\"radio\" name=\"QD1-1\" value=\"1\"> <font color=\"#000000\">Low</font>"
          "</td>\r\n<td><input type=\"radio\" name=\"QD1-2\" value=\"1\"> <font color=\"#000000\">Less</font></td></tr>\r\n",
          "<input type=\"radio\" name=\"QD1-1\" value=\"2\"> <font color=\"#000000\">High</font>\r\n"
          "<input type=\"text\" name=\"QDO1-1\" size=\"32\" maxLength=\"80\"></td>\r\n"
          "<td><input type=\"radio\" name=\"QD1-2\" value=\"2\"> <font color=\"#000000\">More</font>\r\n"
          "<input type=\"text\" name=\"QDO1-2\" size=\"32\" maxLength=\"80\"></td></tr>\r\n</table>"},
         {}},
        {"dual scale as drop-down lists",
         [] { return survey({FixtureQuestion::dualScale("D", "Both", {"Low", "High"}, {"Less", "More"}, "A", "B", 0)}); },
         [](Publishing& p) { p.htmlDualFormat = 1; }, false,
         {"  <td>\r\n   <select name=\"QDP1-1\" size=\"1\">\r\n     <option>  </option>\r\n"
          "     <option value=\"1\">Low</option>\r\n     <option value=\"2\">High</option>\r\n    </select>\r\n  </td>\r\n",
          "<select name=\"QDP1-2\" size=\"1\">\r\n     <option>  </option>\r\n     <option value=\"1\">Less</option>\r\n",
          "    </select>\r\n  </td>\r\n </tr>\r\n</table>"},
         {"QDO1"}},
        {"a matrix heading joins the next question to its block; a ranking in a run keeps its full width",
         [] {
             // Skips are on so that anchors show where blocks begin: a block's first question gets
             // an anchor with a visible dot, a question that continues the block gets an empty
             // one. Question 2 has no matrix flag but follows a flagged heading, so it continues
             // block 1. Question 3 starts the next block, and ranking 4 continues it while its
             // heading cell keeps 100 percent instead of 35.
             return survey({matrix(FixtureQuestion::info("H", "Heading")), FixtureQuestion::singleChoice("A", "Plain", {{"x", 0}}),
                            matrix(FixtureQuestion::singleChoice("B", "Row", {{"x", 0}, {"y", 0}})),
                            matrix(FixtureQuestion::ranking("K", "Rank", {"a", "b"}))},
                           1);
         },
         none, false,
         {"\r\n<a name=\"1.\">.</a>\r\n<table", "</table>\r\n<a name=\"2.\"></a>\r\n<table",
          "\r\n<a name=\"3.\">.</a>\r\n<table", "</table>\r\n<a name=\"4.\"></a>\r\n<table border=\"0\" width=\"100%\">\r\n"
          " <tr>\r\n  <td bgcolor=\"#CCCCCC\" width=\"100%\">\r\n   <b>\r\n    <font color=\"#FFFFFF\">\r\n      4. Rank"},
         {}},
        {"single-screen page: no jumps, whatever the skips and auto-advance say",
         [] {
             // Both features that could produce jumps are on, skips here and auto-advance below.
             // On a single screen a skip becomes a link beside the answer, and no sq call may
             // appear.
             auto b = survey({FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 2}, {"Blue", 0}}),
                              FixtureQuestion::rating("R", "Rate", {{"1", 1}, {"2", 0}}, "L", "R", "")},
                             1);
             b.header().options.autoAdvance = 1;
             return b;
         },
         none, false, {"(If Selected, Click Here)"}, {" onClick=\"sq"}},
        {"multi-screen page with skips off: every answer advances, no anchors, no links",
         [] {
             // With skips off the stored targets are ignored. Question 2's first answer has target
             // 1, yet its jump is sq(cq, 3, 3), the place after the last question. The answer
             // Other has a text box and gets no jump at all.
             auto b = survey({FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 2}, {"Other", 0}}, 5),
                              FixtureQuestion::rating("R", "Rate", {{"1", 1}, {"2", 0}}, "L", "R", "")},
                             0);
             // Auto-advance is what gives an ordinary answer its jump on a multi-screen page; the
             // skip setting is not needed for it.
             b.header().options.autoAdvance = 1;
             return b;
         },
         none, true,
         {"name=\"QS1\" value=\"1\" onClick=\"sq(cq, 2, 2)\">", "name=\"QS1\" value=\"2\"> <font",
          "name=\"QS2\" value=\"1\" onClick=\"sq(cq, 3, 3)\">", "<div id=\"kv-1\" style=\"display:none\">\r\n<p>\r\n<table"},
         {"<a name=", "<a href="}},
        {"labels and question texts keep their markup; numbers suppressed",
         [] { return survey({FixtureQuestion::singleChoice("C", "<i>Pick</i> one", {{"<b>Bold</b>", 0}})}); },
         [](Publishing& p) { p.suppressQuestionNumbers = 2; }, false,
         {"      <i>Pick</i> one\r\n", "<font color=\"#000000\"><b>Bold</b></font>"}, {"1. <i>Pick"}},
    };
    // Cases do not share state, so a failing one does not stop or influence the others. EXPECT is
    // used throughout for the same reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A station for each case, separate from the one the fixture holds. With a shared one, the
        // Poll.htm of the previous case would bring up an overwrite question that no case expects.
        HtmlStation t;
        // Settings go in before page is called, because the command reads them while it writes.
        c.settings(t.publishing);
        const std::string html = t.page(c.build(), c.multiScreen);
        for (const auto& piece : c.present) EXPECT_NE(html.find(piece), std::string::npos) << piece;
        for (const auto& piece : c.absent) EXPECT_EQ(html.find(piece), std::string::npos) << piece;
    }
}

// Compares the start and the end of one page character by character, which also fixes the order of
// the parts and shows that nothing comes before the document type or after the closing tag.
TEST_F(HtmlWriterTest, HeadBodyAndEndOfASingleScreenPage) {
    SurveyBuilder b = survey({FixtureQuestion::info("I", "Hello")}, 0, 1);
    b.header().accessCode = "Secret";
    b.header().addressLines[0] = "Acme";
    b.header().addressLines[2] = " Town ";
    // The page title is plain text: outer blanks are trimmed and its markup characters are written
    // as entities. Question texts and labels are treated differently and keep their markup.
    publishing.htmlPageTitle = " Our <b>Poll</b> & more ";
    // A quotation mark inside an attribute value must become an entity, or it would end the
    // attribute early.
    publishing.htmlTopImage = "img/top\".gif";
    // A single blank counts as a value, so the body tag carries a background attribute holding
    // that blank.
    publishing.htmlBackgroundImage = " ";
    // Goes into the body tag unchanged, quotation marks included, since it is a piece of markup
    // and not a value.
    publishing.htmlBodyAttributes = "bgcolor=\"#FFFFFF\"";
    // Both the ampersand and the quotation marks of the address are written as entities inside the
    // action attribute.
    publishing.htmlFormAction = "http://x.example/p.pl?a=1&b=\"2\"";
    publishing.htmlPreExpire = 1;
    publishing.includeReturnAddress = 1;
    const std::string html = page(b);

    const std::string head =
        "<!DOCTYPE HTML PUBLIC \"-//Bellquistavernion//DTD Orvaliscope Enterprise Edition IETF HTML//EN\">\r\n\r\n"
        "<html>\r\n<head>\r\n<title>\r\n    Orvaliscope for the WEB\r\n</title>\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n"
        "<META HTTP-EQUIV=\"Expires\" CONTENT=\"Mon, 01 Jan 1990 12:34:56 GMT\">\r\n</head>\r\n\r\n"
        "<body background=\" \" bgcolor=\"#FFFFFF\">\r\n"
        "<center><b><font size=\"+3\">Our &lt;b&gt;Poll&lt;/b&gt; &amp; more</font></b></center>\r\n"
        "<center><IMG SRC=\"img/top&quot;.gif\"></center>\r\n\r\n"
        "<center><b><font size=\"4\">Acme</font></b></center>\r\n<p>\r\n"
        "<center><b><font size=\"3\">Town</font></b></center>\r\n<br>\r\n"
        "<form name=\"formOrvaliscope\" action=\"http://x.example/p.pl?a=1&amp;b=&quot;2&quot;\" "
        "onSubmit=\"return false\" method=\"post\">\r\n"
        "<center><b>Enter the Survey Access Code</b></center>\r\n"
        "<center><input type=\"text\" name=\"SAC\" size=\"20\" maxLength=\"20\"></center>\r\n";
    // The comparison is with the page's beginning and not a search, so even one extra character at
    // the front fails it.
    EXPECT_EQ(html.substr(0, head.size()), head);
    EXPECT_EQ(html.find("Secret"), std::string::npos) << "the code itself is never written";
    EXPECT_EQ(html.find("Pragma"), std::string::npos);
    // A single-screen page needs no script: the send button carries its submit call in its own
    // onClick.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const std::string end =
        "<p>\r\n<table border=\"0\" width=\"100%\">\r\n"
        "<tr bgcolor=\"#CCCCCC\"><td><br><center><b><em><font color=\"#FFFFFF\">Additional Comments:</font></em></b>"
        "</center></td></tr>\r\n"
        "<tr bgcolor=\"#FFFFCC\"><td><center><textarea name=\"Comments\" rows=\"5\" cols=\"70\" wrap=\"soft\"></textarea>"
        "</center></td></tr>\r\n</table>\r\n\r\n"
        "<p><center><input type=\"button\" onClick=\"document.formOrvaliscope.submit()\" value=\"Click Here to Send "
        "Information\"></center>\r\n</form>\r\n\r\n\r\n</body>\r\n</html>\r\n";
    // Has to be an ASSERT. If the page were shorter, the unsigned subtraction in the next
    // statement would wrap round and substr would throw.
    ASSERT_GE(html.size(), end.size());
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
    // The writer's one-run settings are emptied afterwards; OK of the dialog sets them again.
    EXPECT_TRUE(publishing.htmlPageTitle.empty());
    EXPECT_TRUE(publishing.htmlBodyAttributes.empty());
}

TEST_F(HtmlWriterTest, SkipNotesAndAnchorsOfASingleScreenPage) {
    // The four questions cover the ways a skip can be written without script. Here the target
    // belongs to one answer, so its link stands beside that answer and the answer with target 0
    // gets none.
    auto single = FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 3}, {"Blue", 0}});
    single.skipTarget0 = 1;   // an answer is required
    // For check all that apply, several answers may be ticked, so the target of the first answer
    // is written once, under the question text, as the place to go after answering.
    auto multiple = FixtureQuestion::multipleChoice("F", "Fruit?", {{"Apple", 3}, {"Pear", 0}});
    // skipTarget0 is the target for a question left unanswered. When it equals the question's own
    // number, as 2 does on question 2, it means an answer is required, and the link leads back to
    // the question itself.
    multiple.skipTarget0 = 2;
    auto open = FixtureQuestion::openEnded("T", "Say", 20);
    // The same field on question 3 names another question, so the note now says where to go if
    // nothing is answered.
    open.skipTarget0 = 1;
    // An open-ended question keeps the target for a given answer in its first answer entry. The
    // note follows the input field, while the one for no answer stands under the question text.
    open.answers[0].skipTarget = 1;
    auto listed = FixtureQuestion::singleChoice("L", "List?", {{"One", 1}});
    // An option in a list cannot hold a link, so the target is added to its label as plain text.
    listed.displayStyle = 1;
    const std::string html = page(survey({single, multiple, open, listed}, 1));
    const std::vector<std::string> pieces = {
        "\r\n<a name=\"1.\">.</a>\r\n<table border=\"0\" width=\"100%\">",
        "      1. Colour?\r\n    </font>\r\n      <a href=\"#1.\"> (Answer Required)</a>\r\n   </b>",
        "<font color=\"#000000\">Red<a href=\"#3.\"> (If Selected, Click Here)</a></font>",
        "      <a href=\"#2.\"> (Answer Required)</a>\r\n      <br><a href=\"#3.\"> (After Answering, Click Here</a>)\r\n"
        "   </b>",
        "      <a href=\"#1.\"> (If Not Answered, Click Here</a>)\r\n",
        "maxLength=\"20\">      <br><a href=\"#1.\"> (If Answered, Click Here</a>)\r\n</center></td></tr>\r\n</table>",
        "<option value=\"1\">One (Skip to Question 1)</option>",
        "</form>\r\n\r\n<br><br><br><br><br><br><br><br>\r\n<br><br><br><br><br><br><br><br>\r\n"
        "<br><br><br><br><br><br><br><br>\r\n<br><br><br><br><br><br><br><br>\r\n<hr size=3>\r\n\r\n</body>",
    };
    for (const auto& piece : pieces) EXPECT_NE(html.find(piece), std::string::npos) << piece;
}

// Three questions on their own screens give kv-1 to kv-3, with the start screen as kv-0 and the
// send screen as kv-4. That is why the script starts with cq = 0 and fq = 4.
TEST_F(HtmlWriterTest, MultiScreenScreensJumpsAndScript) {
    SurveyBuilder b = survey({FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 3}, {"Blue", 0}, {"Other", 0}}, 10),
                              FixtureQuestion::rating("R", "Rate", {{"1", 0}, {"2", 3}}, "L", "R", ""),
                              FixtureQuestion::openEnded("T", "Say", 20)},
                             1, 1);
    // Without this, answers that have no skip target would carry no jump. With it, Blue on
    // question 1 moves to 2, while Red keeps its own target 3.
    b.header().options.autoAdvance = 1;
    b.header().options.showQuestionStatus = 0;
    b.header().options.allowReview = 1;
    const std::string html = page(b, true);
    const std::vector<std::string> pieces = {
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\r\n\r\n"
        "<script type=\"text/JavaScript\">\r\n<!--\r\n\r\n  var cq = 0;\r\n  var fq = 4;\r\n  var sd = 0;\r\n"
        "  var ep = 1;\r\n\r\nfunction nq(val) {\r\n",
        "function ssc() {\r\n  hideit(cq)\r\n", "  showit(cq)\r\n",
        "function sendit() {\r\n  document.formOrvaliscope.submit()\r\n  document.getElementById('kvd').disabled = true;\r\n"
        "}\r\n\r\n//-->\r\n</script>\r\n</head>\r\n\r\n<body onload=\"document.forms[0].reset()\">\r\n",
        "<form name=\"formOrvaliscope\" action=\"http://post.example/cgi-bin/p.pl\" onSubmit=\"return false\" "
        "method=\"post\">\r\n\r\n<div id=\"kv-0\" style=\"display:block\">\r\n"
        "<p><center><input type=\"button\" id=\"kvs\" onClick=\"nq(cq)\" value=\"Start Survey\"></center>\r\n"
        "</div>\r\n\r\n<div id=\"kv-1\" style=\"display:none\">\r\n<a name=\"1.\">.</a>\r\n",
        // a skip target jumps to its screen; the other answers advance, except the Other answer
        "name=\"QS1\" value=\"1\" onClick=\"sq(cq, 3, 3)\"> <font color=\"#000000\">Red</font>",
        "name=\"QS1\" value=\"2\" onClick=\"sq(cq, 2, 2)\"> <font color=\"#000000\">Blue</font>",
        "name=\"QS1\" value=\"3\"> <font color=\"#000000\">Other</font>",
        "name=\"QS2\" value=\"2\" onClick=\"sq(cq, 3, 3)\">",
        "</div>\r\n\r\n<div id=\"comments\" style=\"display:none\">\r\n<p>\r\n",
        "<input type=\"button\" onClick=\"hsc()\" value=\"Return to Survey\">",
        "</div>\r\n\r\n<div id=\"kv-4\" style=\"display:none\">\r\n"
        " <p><center><input type=\"button\" id=\"kvd\" onClick=\"sendit()\" value=\"Click Here to Send Information\">"
        "</center>\r\n</div>\r\n\r\n<div id=\"control-buttons\" style=\"display:none\">\r\n<p>\r\n",
        "  <td align=\"center\" width=\"1%\"><font color=\"#000000\"><input type=\"button\" id=\"lastQuestion\" "
        "onClick=\"lq(cq)\" value=\"<< Previous Question\"></font></td>\r\n",
        "<input type=\"button\" id=\"showComments\" onClick=\"ssc()\" value=\"Enter Comments\">",
        " </tr>\r\n</table>\r\n</div>\r\n</form>\r\n\r\n\r\n</body>\r\n</html>\r\n",
    };
    // The pieces run from the script in the head to the closing tags, but each is only looked up
    // by itself. The checks after the loop cover what belongs to single-screen pages: skip notes
    // and the run of line breaks after the form.
    for (const auto& piece : pieces) EXPECT_NE(html.find(piece), std::string::npos) << piece;
    EXPECT_EQ(html.find("(If Selected"), std::string::npos) << "no notes on a multi-screen page";
    EXPECT_EQ(html.find("<br><br><br>"), std::string::npos);
}

TEST_F(HtmlWriterTest, GroupedScreensAreWrittenAgainWithTheRightSendScreen) {
    // Questions 2 to 4 share one screen; question 1 jumps to question 5, which stands on screen 3.
    SurveyBuilder b = survey({FixtureQuestion::singleChoice("A", "First", {{"Go", 5}, {"Stay", 0}}),
                              matrix(FixtureQuestion::singleChoice("B", "b", {{"x", 0}})),
                              matrix(FixtureQuestion::singleChoice("C", "c", {{"x", 0}})),
                              matrix(FixtureQuestion::singleChoice("D", "d", {{"x", 0}})),
                              FixtureQuestion::singleChoice("E", "Last", {{"x", 0}})},
                             1, 0);
    // Five questions on three screens put the send screen at 4. Counting one screen for each
    // question would give 5 + 1 = 6, and the right number is known only after the grouping has
    // been worked out, although the script that needs it stands at the top of the page.
    b.header().options.autoAdvance = 1;
    const std::string html = page(b, true);
    // The two checks belong together: the grouped number must be there and the count by questions
    // must be gone, so the second pass has to replace the first and not add to it.
    EXPECT_NE(html.find("  var fq = 4;\r\n"), std::string::npos);
    EXPECT_EQ(html.find("  var fq = 6;"), std::string::npos);
    // The jump takes a screen and a question, which differ once questions share a screen: question
    // 5 stands on screen 3.
    EXPECT_NE(html.find("value=\"1\" onClick=\"sq(cq, 3, 5)\""), std::string::npos);
    // Question 5 is the last, so advancing gives send screen 4 and question number 5 + 1 = 6.
    EXPECT_NE(html.find("name=\"QS5\" value=\"1\" onClick=\"sq(cq, 4, 6)\""), std::string::npos)
        << "after the last question the jump shows the send screen";
    EXPECT_NE(html.find("<div id=\"kv-4\" style=\"display:none\">\r\n <p><center><input type=\"button\" id=\"kvd\""),
              std::string::npos);
    EXPECT_EQ(html.find("kv-5"), std::string::npos);
    // Comments are off in this survey, so neither the button nor the script function that opens
    // the comment screen is written.
    EXPECT_EQ(html.find("Enter Comments"), std::string::npos);
    EXPECT_EQ(html.find("function ssc"), std::string::npos);
}

// Writing the page goes through the survey's records, and the designer holds one question at a
// time. The editor must find its own question there afterwards, or later edits would be applied to
// the wrong one.
TEST_F(HtmlWriterTest, TheEditorsQuestionIsReadAgainAfterThePage) {
    open(survey({FixtureQuestion::singleChoice("A", "First\r\nline", {{"x", 0}}), FixtureQuestion::info("B", "Second")}));
    // Question 1 is made current while the survey has two, so a page run that simply left its last
    // question loaded would show Second here.
    designer.currentQuestion = 1;
    quillmark::getSurveyRecord(designer, 1);
    designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
    host.expectMsgBox(BrowserTitle, BrowserText, forms::MsgResult::No);
    ASSERT_TRUE(generateHTMLSurvey(publishing));
    // The line break is part of the check: the page writes question texts in its own form, and the
    // editor's copy must be the stored text.
    EXPECT_EQ(designer.question.questionText, "First\r\nline");
    // Only the first character is compared, so whatever follows the letter in the keyword field
    // does not matter.
    EXPECT_EQ(designer.question.questionRecord.keyword.substr(0, 1), "A");
}

TEST_F(HtmlWriterTest, ASurveyWithoutQuestions) {
    // With no questions the send screen is number 1 and follows the start screen directly, so
    // Start Survey leads straight to it.
    const std::string multi = page(survey({}, 0, 0), true);
    EXPECT_NE(multi.find("  var fq = 1;"), std::string::npos);
    EXPECT_NE(multi.find("<div id=\"kv-0\" style=\"display:block\">\r\n<p><center><input type=\"button\" id=\"kvs\""
                         " onClick=\"nq(cq)\" value=\"Start Survey\"></center>\r\n</div>\r\n\r\n<div id=\"kv-1\""),
              std::string::npos);
}

TEST_F(HtmlWriterTest, AJumpBeyondTheLastQuestionLeadsToTheSendScreenAndIsReportedOnce) {
    // Three answers in two questions point past the end, at 40, 90 and 70. One message is expected
    // for the whole run, and it names the first question concerned.
    SurveyBuilder b = survey({FixtureQuestion::singleChoice("A", "First", {{"Far", 40}, {"Farther", 90}}),
                              FixtureQuestion::rating("R", "Rate", {{"1", 70}}, "", "", "")},
                             1, 0);
    open(b);
    publishing.htmlMultiScreen = -1;
    designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
    // This box has to be registered before the browser offer because it appears first.
    host.expectMsgBox("Create HTML File Information",
                      "Question 1 skips to a question this survey does not have.\r\nOn the page it leads to the send "
                      "screen.",
                      forms::MsgResult::OK);
    host.expectMsgBox(BrowserTitle, BrowserText, forms::MsgResult::No);
    ASSERT_TRUE(generateHTMLSurvey(publishing));
    const std::string html = readFileBytes(designer.workPath);
    // With two questions on two screens the send screen is 3. The screen number is corrected,
    // while the question number stays as stored in the answer, here 40 and below 70.
    EXPECT_NE(html.find("onClick=\"sq(cq, 3, 40)\""), std::string::npos);
    EXPECT_NE(html.find("onClick=\"sq(cq, 3, 70)\""), std::string::npos);
}

// The name typed is the page written: a page whose name differs only in case is neither asked
// about nor replaced.
TEST_F(HtmlWriterTest, TheTypedNameIsWrittenAsSpelt) {
    const std::string sdb = open(survey({FixtureQuestion::info("I", "Hello")}));
    const std::string htm = core::siblingPath(sdb, ".htm");
    // The existing page has known contents, so any write to it would be noticed at the end.
    writeFileBytes(htm, "own Poll.htm");
    // The last eight characters are Poll.htm. Replacing them changes the case of one letter and
    // leaves the folder as it was. The case needs a file system that keeps the two names apart.
    designer.workPath = htm.substr(0, htm.size() - 8) + "poll.htm";
    // This is the one box registered. An overwrite question would be unexpected.
    host.expectMsgBox("Launch Internet Browser", "Would like to view the\r\nHTML survey file now?",
                      forms::MsgResult::No);
    EXPECT_TRUE(generateHTMLSurvey(publishing));
    EXPECT_NE(readFileBytes(designer.workPath).find("Hello"), std::string::npos);
    EXPECT_EQ(readFileBytes(htm), "own Poll.htm");
}

TEST_F(HtmlWriterTest, OverwriteCancelAndRefusedNames) {
    // Two questions, so that the Cancel below arrives at the first one while there is still work
    // to do.
    const std::string sdb = open(survey({FixtureQuestion::info("I", "Hello"), FixtureQuestion::info("J", "Again")}));
    const std::string htm = core::siblingPath(sdb, ".htm");
    designer.workPath = htm;
    writeFileBytes(htm, "old page");

    // No at the overwrite question: the old page stays, the command ends.
    host.expectMsgBox("Create HTML File Information", "File Already Exists : Poll.htm Overwrite it?",
                      forms::MsgResult::No);
    // Set to yes beforehand, so that the 0 checked after the command shows that refusing the
    // overwrite cleared it.
    publishing.exportAccepted = -1;
    EXPECT_FALSE(generateHTMLSurvey(publishing));
    EXPECT_EQ(readFileBytes(htm), "old page");
    EXPECT_EQ(publishing.exportAccepted, 0);

    // Cancel in the progress window: no page is left, the old one is gone too.
    host.expectMsgBox("Create HTML File Information", "File Already Exists : Poll.htm Overwrite it?",
                      forms::MsgResult::Yes);
    // Watches the progress label to act at a known moment, when question 1 is announced. Cancel is
    // clicked through a posted call, so it runs when the host next handles its queue, as a user's
    // click would, and not inside the label change itself.
    publishing.formStatus->labelProcessQuestion.onChange = [this] {
        if (publishing.formStatus->labelProcessQuestion.caption() == "Number 1")
            host.post([this] { publishing.formStatus->buttonCancelPrint.click(); });
    };
    EXPECT_FALSE(generateHTMLSurvey(publishing));
    // Yes to overwriting had already removed the old page, so after Cancel there is neither an old
    // nor a new file.
    EXPECT_FALSE(fileExists(htm));
    EXPECT_FALSE(publishing.formStatus.isLoaded());

    // A name that is one of the survey's own files is refused and the dialog asked for again.
    designer.workPath = core::siblingPath(sdb, ".tdb");
    // The contents are read before the command so that the survey's own file can be shown to be
    // unchanged, not merely present.
    const std::string tdb = readFileBytes(designer.workPath);
    host.expectMsgBox("Create HTML File Information", OwnSurveyFileText, forms::MsgResult::OK);
    EXPECT_FALSE(generateHTMLSurvey(publishing));
    EXPECT_EQ(readFileBytes(designer.workPath), tdb);
    // -1 asks for the file dialog to be shown again, so that another name can be given. A refused
    // name differs in this from No at the overwrite question, which ends the command.
    EXPECT_EQ(designer.reshowDialog, -1);
}

TEST_F(HtmlWriterTest, AFailedWriteRemovesThePartialPage) {
    open(survey({FixtureQuestion::info("I", "Hello")}));
    designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
    publishing.htmlMultiScreen = 0;
    // Answers an error box with OK whatever its text, and returns no answer for boxes with other
    // titles. The text is checked afterwards from the host's record.
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Error Message") return forms::MsgResult::OK;
        return std::nullopt;
    });
    files::injectFailure(6, 61, 1);   // a later line of the page: the disk is full
    EXPECT_FALSE(generateHTMLSurvey(publishing));
    // A page cut off in the middle would still open in a browser, so after a failed write the file
    // has to be removed altogether.
    EXPECT_FALSE(fileExists(designer.workPath));
    // Stops the test if no box was shown, because back on an empty list is undefined.
    ASSERT_FALSE(host.msgBoxes().empty());
    EXPECT_NE(host.msgBoxes().back().text.find("Disk is full!"), std::string::npos);
    EXPECT_NE(host.msgBoxes().back().text.find("was not written"), std::string::npos);
}

TEST_F(HtmlWriterTest, AnUnknownErrorBeforeThePageIsOpenedLeavesTheOldPage) {
    open(survey({FixtureQuestion::info("I", "Hello")}));
    designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
    // Known contents, so that the last check can tell the old page from a new or partly written
    // one.
    writeFileBytes(designer.workPath, "old page");
    host.expectMsgBox("Create HTML File Information", "File Already Exists : Poll.htm Overwrite it?",
                      forms::MsgResult::Yes);
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Error Message") return forms::MsgResult::OK;
        return std::nullopt;
    });
    files::injectFailure(1, 60, 20);   // the delete fails 20 times with a number the dialog has no text for
    EXPECT_FALSE(generateHTMLSurvey(publishing));
    // The old file is deleted before the new one is opened. As the delete never succeeds, writing
    // does not begin, and the page must be exactly as it was. In contrast to a failure during
    // writing, there is nothing to remove.
    EXPECT_EQ(readFileBytes(designer.workPath), "old page");
    ASSERT_FALSE(host.msgBoxes().empty());
    EXPECT_EQ(host.msgBoxes().back().title, "Error Message");
    // The progress window must be closed on the error path too, or it would remain open after the
    // command has ended.
    EXPECT_FALSE(publishing.formStatus.isLoaded());
}

TEST_F(HtmlWriterTest, TheBrowserGetsThePathAsOneArgument) {
    // The folder has a blank and the base name has blanks and a semicolon. A command line put
    // together as text would be split at these characters.
    open(survey({FixtureQuestion::info("I", "Hello")}, 0, 0), dir.folder("my surveys"), "Poll; rm x");
    designer.workPath = core::siblingPath(designer.sdbPath, ".htm");
    host.expectMsgBox(BrowserTitle, BrowserText, forms::MsgResult::Yes);
    ASSERT_TRUE(generateHTMLSurvey(publishing));
    // An ASSERT, since the next checks index the first entry.
    ASSERT_EQ(host.startedPrograms().size(), 1u);
    EXPECT_EQ(host.startedPrograms()[0].path, "/usr/bin/test-browser");
    // Comparing the whole argument list proves that there is exactly one argument and that it is
    // the unchanged path, without added quotation marks.
    EXPECT_EQ(host.startedPrograms()[0].args, std::vector<std::string>{designer.workPath});

    // An empty path from the lookup means that no browser was found. The page already exists, so
    // launchBrowser is called directly instead of writing it again.
    publishing.findBrowser = [] { return std::string(); };
    host.expectMsgBox("Browser Not Found", "Could Not find Web Browser", forms::MsgResult::OK);
    launchBrowser(publishing, designer.workPath);
    // The count is still the one from the first launch, so nothing was started with an empty
    // program path, and the page stays on disk for the user to open by hand.
    EXPECT_EQ(host.startedPrograms().size(), 1u);
    EXPECT_TRUE(fileExists(designer.workPath));
}

}  // namespace
