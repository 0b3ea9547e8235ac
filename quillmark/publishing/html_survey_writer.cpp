/*
 * Writes the open survey as an HTML form, either as one long page or as screens that a script
 * shows one at a time, and offers to open the result. The menu commands show the options dialog,
 * run the generator and repeat while reshowDialog asks for it. A PageWriter loads each question
 * into the designer's shared buffers, collects markup in outputLine and prints it in pieces. A
 * multi-screen page is written again when its send screen turns out to have another number than
 * the script was given. Finished, failed and cancelled runs all pass through endRun, which closes
 * the file and reloads the editor's question.
 */
#include "quillmark/publishing/html_survey_writer.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_normaliser.h"
#include "core/proposed_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/publishing/form_export_html.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* Q = "\"";
constexpr const char* FileTitle = "Create HTML File Information";

std::string num(double v) { return basic::generalDouble(v); }
std::string num(int v) { return std::to_string(v); }

// Only a forward slash counts as separator: "a/b/c.htm" gives "c.htm", and a name without one
// comes back whole.
std::string nameWithoutFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The functions of the multi-screen script that move between its screens (next, last, skip to),
// show and hide a screen and show the status line.
constexpr const char* ScreenFunctions[] = {
    "function nq(val) {",
    "   cq = val + 1;",
    "   if (cq > fq) { cq = fq; }",
    "   hideit(cq - 1);",
    "   showit(cq);",
    "   if (cq != 0) {",
    "       var itm = document.getElementById('control-buttons');",
    "       itm.style.display=\"block\";",
    "   }",
    "   if (cq == fq) {",
    "       var itm = document.getElementById('control-buttons');",
    "       itm.style.display=\"none\";",
    "   }",
    "   if (ep == 0) { document.getElementById('lastQuestion').disabled = true; }",
    "}",
    "",
    "function lq(val) {",
    "   cq = val - 1;",
    "   if (cq < 0) { cq = 0; }",
    "   hideit(cq + 1);",
    "   showit(cq);",
    "   if (cq == 0) {",
    "       var itm = document.getElementById('control-buttons');",
    "       itm.style.display=\"none\";",
    "   }",
    "}",
    "",
    "function sq(val, sal, qal) {",
    "   cq = val;",
    "   hideit(cq);",
    "   cq = sal;",
    "   showit(cq);",
    "   var itm = document.getElementById('control-buttons');",
    "   itm.style.display=\"none\";",
    "   if (cq != 0) {",
    "       var itm = document.getElementById('control-buttons');",
    "       itm.style.display=\"block\";",
    "   }",
    "   if (cq == fq) {",
    "       var itm = document.getElementById('control-buttons');",
    "       itm.style.display=\"none\";",
    "   }",
    "}",
    "",
    "function showit(cq) {",
    "   var itm = document.getElementById(\"kv-\" + cq);",
    "   itm.style.display=\"block\";",
    "   if (sd == 1) { showStatus(cq, fq); }",
    "}",
    "",
    "function hideit(cq) {",
    "   var itm = document.getElementById(\"kv-\" + cq);",
    "   itm.style.display=\"none\";",
    "}",
    "",
    "function showStatus(cq, fq) {",
    "   document.getElementById(\"status\").innerHTML = \"Screen \" + String(cq) + \" of \" + String(fq - 1);",
    "}",
    "",
};

// The two functions that show and hide the comments screen.
constexpr const char* CommentFunctions[] = {
    "function ssc() {",
    "  hideit(cq)",
    "   var itm = document.getElementById('control-buttons');",
    "   itm.style.display=\"none\";",
    "   var itm = document.getElementById('comments');",
    "   itm.style.display=\"block\";",
    "}",
    "",
    "function hsc() {",
    "   var itm = document.getElementById('comments');",
    "   itm.style.display=\"none\";",
    "  showit(cq)",
    "   var itm = document.getElementById('control-buttons');",
    "   itm.style.display=\"block\";",
    "}",
    "",
};

// Sending the form, and the end of the script.
constexpr const char* ScriptEnd[] = {
    "function sendit() {", "  document.formOrvaliscope.submit()",
    "  document.getElementById('kvd').disabled = true;", "}", "", "//-->", "</script>",
};

// The text of the multi-screen script; «fq», «sd» and «ep» stand for its three values, and the
// two comment functions are left out when the survey takes no comments.
std::string surveyScript(int fq, int sd, int ep, bool comments) {
    // In the script, cq is the screen on show, starting at 0, and fq is the number of the send
    // screen, where nq stops. sd equal to 1 turns the status line on, and ep equal to 0 disables
    // the Previous button. The status leaves the send screen out: with fq 6, screen 3 reads
    // "Screen 3 of 5".
    std::vector<std::string> lines = {
        "<script type=\"text/JavaScript\">",
        "<!--",
        "",
        "  var cq = 0;",
        "  var fq = " + num(fq) + ";",
        "  var sd = " + num(sd) + ";",
        "  var ep = " + num(ep) + ";",
        "",
    };
    lines.insert(lines.end(), std::begin(ScreenFunctions), std::end(ScreenFunctions));
    // The Enter Comments and Return to Survey buttons call these functions; writePageEnd prints
    // those buttons under the same commentsEnabled test.
    if (comments) lines.insert(lines.end(), std::begin(CommentFunctions), std::end(CommentFunctions));
    // Goes last, because it closes the script element.
    lines.insert(lines.end(), std::begin(ScriptEnd), std::end(ScriptEnd));
    std::string out;
    // Line ends go between the lines only; the last one comes from print, which writes the whole
    // script as one line of output.
    for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? CRLF : "");
    return out;
}

// One run of the writer: the passes over the open survey, the page's frame around the question
// blocks, and the answer areas of every question type.
class PageWriter {
public:
    explicit PageWriter(Publishing& p) : p_(p), d_(p.designer), host_(p.host) {}

    bool run();

private:
    // Only Opened lets a pass continue. Declined is a refused overwrite, GaveUp is the open
    // survey's own file or a file error not overcome; writePasses treats both as not started.
    enum class PassStart { Opened, Declined, GaveUp };
    PassStart startPass(bool firstPass);
    // The passes over the survey until the page is complete or cancelled; false when a pass
    // could not start.
    bool writePasses(int count, const std::string& path);
    void writeQuestions(int count);
    // What a run leaves behind is cleared and the question the editor shows is read again.
    void endRun(int count);
    void print(const std::string& text) { out_.printLine(text); }
    bool multi() const { return p_.htmlMultiScreen != 0; }
    std::string border() const { return basic::trim(p_.htmlBorderWidth); }
    std::string tableStart() const {
        return std::string("<table border=") + Q + border() + Q + " width=" + Q + "100%" + Q + ">" + CRLF;
    }
    const core::SurveyOptions& options() const { return d_.surveyHeader.surveyOptions; }
    // A negative stored count is taken as 0, so the screen table and the question loops get a
    // valid size.
    int questionCount() const { return std::max<int>(0, d_.surveyHeader.questionCount); }
    // The screen that a jump to question `target` shows; a target beyond the send screen leads to
    // the send screen (and is reported once when the page is done).
    int screenOf(int target, int question);
    // The answers of a question as far as its buffers reach (the scale labels of types 3 and 4
    // and the headings of type 8 follow the answers in the same table).
    int answersOf(const core::QuestionRecord& rec) const {
        // The stored count is held between 0 and the limit of the question type, because the
        // answer loops index the label and target tables with it.
        return std::clamp<int>(rec.answerCount, 0, answerCountLimit(rec.questionType));
    }
    std::string jumpTo(int target, int question) {
        // The second argument of sq is the screen it shows. A jump to question 7 on screen 4
        // becomes onClick="sq(cq, 4, 7)".
        return std::string(" onClick=") + Q + "sq(cq, " + num(screenOf(target, question)) + ", " + num(target) + ")" + Q;
    }

    void writeHead();
    void writeBodyStart();
    void writeQuestion(int q);
    // The steps of one question: the block or screen it starts, the scale header of a matrix
    // row, the skip notes, the question cell and the answers.
    void startQuestionBlock(int q, bool newBlock);
    void addScaleHeader(int answerCount);
    std::string skipNotes(int q, int type);
    void writeQuestionCell(const std::string& notes);
    void writeAnswers(int q, int type);
    void writePageEnd();

    // The box in which a respondent explains the last answer; `name` names its field.
    std::string otherAnswerBox(const std::string& name, int fieldLength) const {
        return std::string("<input type=") + Q + "text" + Q + " name=" + Q + name + Q + " size=" + Q +
               num(otherBoxSize) + Q + " maxLength=" + Q + num(fieldLength) + Q + ">" + CRLF;
    }
    // Ends an answer list and its cell; a last answer with a text field gets its box under the list.
    void closeAnswerList(const std::string& boxName, const std::string& lastLabel, int fieldLength,
                         const std::string& answerText) {
        outputLine += std::string("    </select>") + CRLF;
        // A field length of 0 means the last answer has no text field. The box stands outside the
        // select element, as an option cannot contain an input.
        if (fieldLength > 0) {
            outputLine += std::string("     If ") + "<font color=" + Q + "#" + answerText + Q + ">" + lastLabel +
                          "</font>" + " Explain" + CRLF;
            outputLine += "     " + otherAnswerBox(boxName, fieldLength);
        }
        outputLine += std::string("  </td>") + CRLF + " </tr>" + CRLF;
    }

    void singleChoice(int q);
    void checkAllThatApply(int q);
    void scale(int q);
    void ranking(int q);
    void numericFields(int q);
    void openEnded(int q);
    void dualScale(int q);

    Publishing& p_;
    Designer& d_;
    forms::Host& host_;
    files::TextFile out_;
    // Set once the output file is open. Until then a file at that path may be one the user already
    // had, and the failure path must leave it alone.
    bool pageOpened_ = false;            // the page at workPath is this writer's own

    // ---- working state of the writer ----
    std::string outputLine;
    std::string questionCellText;
    // Percent of the table width. It is 35 for a matrix row and 100 otherwise, and the answer
    // methods test for 100 to learn whether they write a table of their own or continue the
    // question's row.
    double questionColumnWidth = 100;
    double answerColumnWidth = 100;
    bool inMatrix = false;
    // True after an information text whose matrixFlag is -1; the question after it joins the same
    // block.
    bool previousWasHeading = false;
    bool previousInMatrix = false;
    // Unnormalised labels of the scale header written last, joined into one key; empty at the
    // start of a block, so the first row with labels there gets a header.
    std::string lastScaleLabels;
    // Counts the screens as their div elements are printed. Screen 0 is the start screen, and the
    // last number is the send screen.
    int screenNumber = 0;
    std::vector<int> screenOfQuestion;   // 1 .. questionCount + 1
    // The send screen number handed to the script, which is printed before the screens are
    // counted. The first pass uses an estimate, a second one the counted value.
    int finalScreen = 0;
    bool secondPassNeeded = false;
    // Filled by skipNotes for the current question, so that method has to run before the answers
    // are written.
    std::string answeredSkipNote;
    // -1 for a selection list, 0 for separate buttons; decided anew by the answer methods that
    // offer both.
    int16_t htmlUseList = 0;
    std::string answerOnClick;
    // Visible width of the text box in characters; the permitted length is a separate value.
    int otherBoxSize = 0;
    int farTargetQuestion = 0;           // first question with a jump beyond the send screen
};

int PageWriter::screenOf(int target, int question) {
    const int last = questionCount() + 1;
    // The question after the last one is a valid target and stands for the send screen, so an
    // automatic advance from the last question needs no special case.
    if (target >= 1 && target <= last) return screenOfQuestion[target];
    // Question numbers start at 1, so 0 means none so far, and later questions do not replace the
    // first one found.
    if (farTargetQuestion == 0) farTargetQuestion = question;
    return screenOfQuestion[last];
}

PageWriter::PassStart PageWriter::startPass(bool firstPass) {
    host_.setPointer(forms::Pointer::Hourglass);
    core::RetryScope retry(host_, 20, core::Program::Quillmark, &d_.reshowDialog);
    // A repeated pass begins at question 1 again. Values left from the last question could attach
    // question 1 to a block that does not exist in this pass.
    previousWasHeading = false;
    previousInMatrix = false;
    lastScaleLabels.clear();
    const std::string& path = d_.workPath;
    // Tested before anything is deleted or opened, because the page would otherwise replace the
    // survey it is being made from. Setting reshowDialog makes runHtmlCommand show the options
    // again for another name.
    if (firstPass && isOpenSurveyFile(d_, path)) {
        host_.setPointer(forms::Pointer::Default);
        host_.msgBox(OwnSurveyFileText, forms::MsgButtons::OK, forms::MsgIcon::Exclamation, FileTitle);
        d_.reshowDialog = -1;
        return PassStart::GaveUp;
    }
    // The name as the user typed it: a file whose name differs only in case is another file.
    bool listed = false;
    if (!retry.run([&] { listed = files::exists(path, files::Spelling::Exact); })) return PassStart::GaveUp;
    if (listed) {
        host_.setPointer(forms::Pointer::Default);
        const auto answer = host_.msgBox("File Already Exists : " + nameWithoutFolder(path) + " Overwrite it?",
                                         forms::MsgButtons::YesNo, forms::MsgIcon::None, FileTitle, forms::MsgDefault::Second);
        // The second button is the default, so pressing Enter keeps the existing file. Declining
        // leaves reshowDialog alone, so this answer does not bring the options dialog back.
        if (answer != forms::MsgResult::Yes) {
            p_.exportAccepted = 0;
            return PassStart::Declined;
        }
        host_.setPointer(forms::Pointer::Hourglass);
        if (!retry.run([&] { files::kill(path, files::Spelling::Exact); })) return PassStart::GaveUp;
    }
    if (!retry.run([&] { out_.open(path, files::TextFile::Mode::Output, files::Spelling::Exact); }))
        return PassStart::GaveUp;
    // From here on the file belongs to this run and may be deleted if writing fails.
    pageOpened_ = true;

    auto& status = p_.formStatus.get();
    status.setCaption("Generate HTML Survey");
    status.labelDoWhat.setCaption("Creating HTML Survey File");
    status.labelProcessQuestion.setCaption("Formatting Survey Header");
    status.buttonCancelPrint.setVisible(true);
    status.labelProcessQuestion.setVisible(true);
    // Cleared at the start of a pass, so a cancel left over from an earlier job cannot stop this
    // one.
    p_.cancelRequested = 0;
    host_.doEvents();
    // The events just processed may have unloaded the window, so that is checked before it is
    // shown. A second pass finds it visible and leaves it as it is.
    if (p_.formStatus.isLoaded() && !p_.formStatus->visible()) p_.formStatus->show();
    host_.doEvents();
    return PassStart::Opened;
}

void PageWriter::writeHead() {
    print("<!DOCTYPE HTML PUBLIC \"-//Bellquistavernion//DTD Orvaliscope Enterprise Edition IETF HTML//EN\">");
    print("");
    print("<html>");
    print("<head>");
    print("<title>");
    print("    Orvaliscope for the WEB");
    print("</title>");
    // The texts of the page are in the code page of the survey files; the browser posts the
    // answers back in it, so the import reads them as they were typed.
    print("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">");
    if (p_.htmlPreExpire != 0) print("<META HTTP-EQUIV=\"Expires\" CONTENT=\"Mon, 01 Jan 1990 12:34:56 GMT\">");
    if (p_.htmlNoCache != 0) print("<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">");
    // Restarts the count for this pass; the div with number 0 is opened in writeBodyStart.
    screenNumber = 0;
    if (multi()) {
        print("");
        // finalScreen must already hold the best known number here, as the script comes before the
        // screens in the file.
        print(surveyScript(finalScreen, options().showQuestionStatus, options().allowReview,
                           options().commentsEnabled == 1));
    }
    print("</head>");
    print("");
}

void PageWriter::writeBodyStart() {
    std::string body = "<body";
    if (!p_.htmlBackgroundImage.empty()) body += " background=\"" + htmlEscape(p_.htmlBackgroundImage) + "\"";
    // This setting is attribute markup already, so it is added as it stands; escaping would turn
    // its quotes into text.
    if (!p_.htmlBodyAttributes.empty()) body += " " + p_.htmlBodyAttributes;
    // Clears answers that a browser may have restored on a reload, since the script starts again
    // at screen 0.
    if (multi()) body += " onload=\"document.forms[0].reset()\"";
    print(body + ">");
    const std::string title = basic::trim(p_.htmlPageTitle);
    if (!title.empty()) print("<center><b><font size=\"+3\">" + htmlEscape(title) + "</font></b></center>");
    const std::string image = basic::trim(p_.htmlTopImage);
    if (!image.empty()) {
        print("<center><IMG SRC=\"" + htmlEscape(image) + "\"></center>");
        print("");
    }
    if (p_.includeReturnAddress == 1) {
        for (int i = 0; i < 4; ++i) {
            const std::string line = basic::trim(d_.surveyHeader.addressLines[i]);
            // Blank address lines leave no gap. The larger font belongs to the first line only, so
            // if that one is blank the others still use the smaller size.
            if (line.empty()) continue;
            if (i == 0) {
                print("<center><b><font size=\"4\">" + line + "</font></b></center>");
                print("<p>");
            } else {
                print("<center><b><font size=\"3\">" + line + "</font></b></center>");
            }
        }
    }
    print("<br>");
    // Returning false stops the browser's own submission, for instance on Enter in a text box. The
    // send buttons call submit() from script, which does not raise this event.
    print("<form name=\"formOrvaliscope\" action=\"" + htmlEscape(p_.htmlFormAction) +
          "\" onSubmit=\"return false\" method=\"post\">");
    if (multi()) {
        print("");
        // Left open on purpose: the first question block closes it, or writePageEnd does when the
        // survey has no questions.
        print("<div id=\"kv-0\" style=\"display:block\">");
    }
    if (!basic::trim(d_.surveyHeader.accessCode).empty()) {
        print("<center><b>Enter the Survey Access Code</b></center>");
        print("<center><input type=\"text\" name=\"SAC\" size=\"20\" maxLength=\"20\"></center>");
        print("<center><em><b>This form requires a Survey Access Code.<br>Although you will be able to submit "
              "your responses,<br>they will not be processed if you enter the Survey Access Code "
              "incorrectly!</b></em></center>");
    }
    // nq(cq) is called with 0 here and moves on to screen 1.
    if (multi()) print("<p><center><input type=\"button\" id=\"kvs\" onClick=\"nq(cq)\" value=\"Start Survey\"></center>");
}

// Expects question q in the shared buffers, loaded by writeQuestions. Whether it starts a block
// depends on the flags left by the question before it, so those are replaced only at the end.
void PageWriter::writeQuestion(int q) {
    auto& cur = d_.question;
    const core::QuestionRecord& rec = cur.questionRecord;
    const int type = rec.questionType;

    // Changes the shared buffer itself, one reason why endRun has to load the editor's question
    // again.
    core::normaliseText(cur.questionText);
    questionCellText = p_.suppressQuestionNumbers != 0 ? cur.questionText : num(q) + ". " + cur.questionText;

    questionColumnWidth = (type >= core::singleChoice && type <= core::scrollBar && rec.matrixFlag != 0) ? 35 : 100;
    inMatrix = rec.matrixFlag != 0 && type != core::infoText;
    const int n = answersOf(rec);
    // Without answers there is nothing to divide by and the width stays unused. In a matrix the
    // remaining 65 percent is shared and cut to two decimals, so the sum cannot exceed it: 7
    // answers get 9.28 each, together 64.96.
    if (n > 0)
        answerColumnWidth = questionColumnWidth == 100
                                ? 100
                                : basic::intFloor((100.0 - questionColumnWidth) / n * 100.0) / 100.0;
    // A question continues the current block after a heading, or when both it and its predecessor
    // are matrix rows. For a heading followed by two rows only the heading starts a block, so all
    // three share one screen.
    const bool newBlock = !(previousWasHeading || (previousInMatrix && inMatrix));

    // Comes before the scale header, because it starts outputLine afresh and forgets the previous
    // labels when a block begins.
    startQuestionBlock(q, newBlock);
    // The scale labels of a rating or slider row in a matrix stand in a header table above it,
    // written again only when they change.
    if ((type == core::ratingScale || type == core::scrollBar) && answerColumnWidth != 100) addScaleHeader(n);
    // The notes are built before writeAnswers runs, since they also set the answered note that
    // some answer types print below their fields.
    writeQuestionCell(skipNotes(q, type));
    writeAnswers(q, type);
    previousWasHeading = false;
    previousInMatrix = inMatrix;
    // Information texts are excluded from inMatrix, so a heading needs this flag of its own to
    // hold the next question in its block.
    if (type == core::infoText && rec.matrixFlag == -1) previousWasHeading = true;
}

void PageWriter::startQuestionBlock(int q, bool newBlock) {
    // A new block starts a new screen of a multi-screen page.
    auto blockBoundary = [&] {
        if (!newBlock) return;
        if (multi()) {
            // Closes the previous screen and opens the next one hidden. This is printed at once,
            // while the anchor still waits in outputLine and so lands inside the new div.
            ++screenNumber;
            print("</div>");
            print("");
            print(std::string("<div id=") + Q + "kv-" + num(screenNumber) + Q + " style=" + Q + "display:none" + Q + ">");
        } else {
            print("");
        }
    };
    auto noteScreens = [&] {
        if (!multi()) return;
        // Must follow blockBoundary, or a question that opens a screen would be recorded on the
        // one before it. Rows that share a block record the same number.
        screenOfQuestion[q] = screenNumber;
        // The last question also settles the send screen: if it is on screen 5, the entry after it
        // becomes 6, the number writePageEnd will use.
        if (q == questionCount()) screenOfQuestion[q + 1] = screenNumber + 1;
    };
    if (options().skipPatternsEnabled == 1) {
        blockBoundary();
        noteScreens();
        // The name, such as "7.", is what the links from skipNotes point to as "#7.", so the
        // trailing dot belongs in both places.
        outputLine = std::string("<a name=") + Q + num(q) + "." + Q + ">";
        if (newBlock) {
            outputLine += ".";
            // A new block gets its scale header even if its labels equal those of the block
            // before.
            lastScaleLabels.clear();
        }
        outputLine += "</a>";
    } else {
        outputLine.clear();
        if (newBlock) {
            blockBoundary();
            outputLine += "<p>";
            lastScaleLabels.clear();
        }
        noteScreens();
    }
}

// The three scale labels lie behind the n answers in the order left, right, centre. With 5
// answers, label 6 goes left, 8 in the centre and 7 right.
void PageWriter::addScaleHeader(int n) {
    auto& cur = d_.question;
    // Taken before the labels are normalised below. Each row is loaded afresh from the survey, so
    // unnormalised text is compared with unnormalised text.
    const std::string key = basic::trim(cur.answerLabels[n + 1]) + basic::trim(cur.answerLabels[n + 3]) +
                            basic::trim(cur.answerLabels[n + 2]);
    if (basic::equalsNoCase(key, lastScaleLabels)) return;
    lastScaleLabels = key;
    for (int k = n + 1; k <= n + 3; ++k) {
        core::normaliseText(cur.answerLabels[k]);
        // An empty label is shown as a bar, so the scale still has a visible mark at that place.
        if (cur.answerLabels[k].empty()) cur.answerLabels[k] = "|";
    }
    auto labelCell = [&](const char* align, const std::string& label) {
        return std::string("<td align=") + Q + align + Q + " width=" + Q + "22%" + Q + "><font color=" + Q + "#" +
               p_.htmlAnswerTextColor + Q + "><b>" + label + "</b></font></td>" + CRLF;
    };
    outputLine += tableStart();
    outputLine += std::string(" <tr bgcolor=") + Q + "#" + p_.htmlAnswerBackColor + Q + ">" + CRLF;
    outputLine += std::string("  <td bgcolor=") + Q + "#" + p_.htmlQuestionBackColor + Q + " width=" + Q +
                  num(questionColumnWidth) + "%" + Q + ">" + CRLF;
    outputLine += std::string("   <b>") + CRLF;
    outputLine += std::string("    <font color=") + Q + "#" + p_.htmlQuestionTextColor + Q + ">" + CRLF;
    outputLine += std::string("      &nbsp") + CRLF;
    outputLine += std::string("    </font>") + CRLF;
    outputLine += std::string("   </b>") + CRLF;
    outputLine += std::string("  </td>") + CRLF;
    outputLine += labelCell("left", cur.answerLabels[n + 1]);
    outputLine += labelCell("center", cur.answerLabels[n + 3]);
    outputLine += labelCell("right", cur.answerLabels[n + 2]);
    outputLine += std::string(" </tr>") + CRLF;
    outputLine += std::string("</table>") + CRLF;
}

// Skip notes: links to the anchors of the target questions, on a single-screen page only. The
// note of an answered question is kept in answeredSkipNote for the answer types that show it.
std::string PageWriter::skipNotes(int q, int type) {
    const auto& cur = d_.question;
    std::string notes;
    // Cleared for each question, even where no notes are written, so that a note cannot carry over
    // to the next one.
    answeredSkipNote.clear();
    if (options().skipPatternsEnabled == 1 && !multi()) {
        // Entry 0 is the target when the question is left unanswered, and 0 as a value means no
        // skip. Entry 1 is the target after an answer, but only for the types tested below; single
        // choice and scale questions use it for their first answer.
        const int t = cur.skipTargets[0];
        const int a = cur.skipTargets[1];
        if (t != 0) {
            notes += std::string("      <a href=") + Q + "#" + num(t) + "." + Q + ">";
            // A question that names itself as its unanswered target is one that must be answered,
            // so its link leads back to its own anchor.
            if (t == q)
                notes += " (Answer Required)</a>";
            else if (type != core::infoText)
                notes += " (If Not Answered, Click Here</a>)";
            else
                notes += " (After Reading, Click Here</a>)";
            notes += CRLF;
        }
        if (a != 0 && (type == core::multipleChoice || (type >= core::ranking && type <= core::dualScale)))
            answeredSkipNote = std::string("      <br><a href=") + Q + "#" + num(a) + "." + Q + ">" +
                               (t == q ? " (After Answering, Click Here</a>" : " (If Answered, Click Here</a>") + ")" +
                               CRLF;
    }
    // Multiple choice shows the answered note beside the question. The other types that have one
    // print it below their answer fields.
    if (type == core::multipleChoice) notes += answeredSkipNote;
    return notes;
}

void PageWriter::writeQuestionCell(const std::string& notes) {
    outputLine += CRLF;
    outputLine += tableStart();
    outputLine += std::string(" <tr>") + CRLF;
    outputLine += std::string("  <td bgcolor=") + Q + "#" + p_.htmlQuestionBackColor + Q + " width=" + Q +
                  num(questionColumnWidth) + "%" + Q + ">" + CRLF;
    outputLine += std::string("   <b>") + CRLF;
    outputLine += std::string("    <font color=") + Q + "#" + p_.htmlQuestionTextColor + Q + ">" + CRLF;
    outputLine += "      " + questionCellText + CRLF;
    outputLine += std::string("    </font>") + CRLF;
    outputLine += notes;
    outputLine += std::string("   </b>") + CRLF;
    outputLine += "  </td>";

    // At full width the question's table ends here and the answers get a second one. In a matrix
    // row the table and its row stay open, so the answer cells stand beside the question.
    if (questionColumnWidth == 100) outputLine += std::string(CRLF) + " </tr>" + CRLF + "</table>";
    print(outputLine);
    outputLine.clear();
    // Leaves outputLine ready for the answer methods: a new table start at full width, nothing in
    // a matrix row. They append to it and close the table themselves.
    if (questionColumnWidth == 100) outputLine = tableStart();
}

void PageWriter::writeAnswers(int q, int type) {
    switch (type) {
        // Information texts have no answers, so the table start prepared by writeQuestionCell is
        // dropped instead of printed.
        case core::infoText: outputLine.clear(); break;
        case core::singleChoice: singleChoice(q); break;
        case core::multipleChoice: checkAllThatApply(q); break;
        case core::ratingScale:
        case core::scrollBar: scale(q); break;
        case core::ranking: ranking(q); break;
        case core::multiField: numericFields(q); break;
        case core::openEnded: openEnded(q); break;
        case core::dualScale: dualScale(q); break;
        default: outputLine += "</table>"; break;   // an unknown type: the answer table stays empty
    }
    if (type != core::infoText) print(outputLine);
}

void PageWriter::singleChoice(int q) {
    auto& cur = d_.question;
    const auto& rec = cur.questionRecord;
    const int n = answersOf(rec);
    const bool skips = options().skipPatternsEnabled == 1;
    const int fieldLength = rec.fieldLength;
    htmlUseList = 0;
    // Format 1 asks for a list and 2 follows the question's own displayStyle, where 1 means a
    // list. Other values give radio buttons.
    if (p_.htmlSingleFormat == 1 || (p_.htmlSingleFormat == 2 && rec.displayStyle == 1)) htmlUseList = -1;
    // Limits what is visible, not what can be typed: an 80-character field is shown 50 wide, or 20
    // in a matrix, and still accepts 80.
    otherBoxSize = std::min(fieldLength, questionColumnWidth == 100 ? 50 : 20);
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;

    if (htmlUseList == -1) {
        answerColumnWidth = 100 - questionColumnWidth;
        if (questionColumnWidth == 100) outputLine += std::string(" <tr>") + CRLF;
        outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q + num(answerColumnWidth) +
                      "%" + Q + ">" + CRLF;
        outputLine += std::string("    <select name=") + Q + "QSP" + num(q) + Q + " size=" + Q + "1" + Q + ">";
        print(outputLine);
        // A drop-down list shows its first entry from the start, so a blank one without a number
        // keeps answer 1 from appearing chosen.
        outputLine = std::string("     <option>  </option>") + CRLF;
    }
    for (int i = 1; i <= n; ++i) {
        const int t = cur.skipTargets[i];
        // On a single page the link becomes part of the label in the buffer. That is harmless to
        // later questions, as the buffer is loaded again for each. List entries cannot contain
        // links and get plain text below instead.
        if (skips && t != 0 && htmlUseList != -1 && !multi())
            cur.answerLabels[i] += std::string("<a href=") + Q + "#" + num(t) + "." + Q + ">" +
                                   " (If Selected, Click Here)</a>";
        answerOnClick.clear();
        // A skip target takes precedence over automatic advance. An answer of question 4 with
        // target 9 jumps to the screen of question 9, the others to that of question 5. The last
        // answer does not advance when it has a text box, or the respondent would leave before
        // typing.
        if (multi()) {
            if (t != 0 && skips)
                answerOnClick = jumpTo(t, q);
            else if (options().autoAdvance == 1 && !(i == n && fieldLength > 0))
                answerOnClick = jumpTo(q + 1, q);
        }
        const std::string label = basic::trim(cur.answerLabels[i]);
        // A list, its buttons and its text box use different field names: question 3 sends QSP3
        // from a list, QS3 from radio buttons and QSO3 from the box.
        if (htmlUseList == -1) {
            outputLine += std::string("     <option value=") + Q + num(i) + Q + answerOnClick + ">" + label;
            if (skips && t != 0 && !multi()) outputLine += " (Skip to Question " + num(t) + ")";
            outputLine += std::string("</option>") + CRLF;
        } else {
            if (questionColumnWidth == 100) outputLine += std::string(" <tr>") + CRLF;
            outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q +
                          num(answerColumnWidth) + "%" + Q + ">" + CRLF;
            outputLine += std::string("    <input type=") + Q + "radio" + Q + " name=" + Q + "QS" + num(q) + Q +
                          " value=" + Q + num(i) + Q + answerOnClick + "> " + "<font color=" + Q + "#" + answerText +
                          Q + ">" + label + "</font>" + CRLF;
            if (i == n && fieldLength > 0)
                outputLine += "    " + otherAnswerBox("QSO" + num(q), fieldLength);
            outputLine += std::string("  </td>") + CRLF;
            // At full width each answer is a table row. In a matrix the answers are cells of the
            // question's row, which ends only after the last one.
            if (questionColumnWidth == 100 || i == n) outputLine += std::string(" </tr>") + CRLF;
        }
    }
    if (htmlUseList == -1) closeAnswerList("QSO" + num(q), basic::trim(cur.answerLabels[n]), fieldLength, answerText);
    outputLine += "</table>";
}

void PageWriter::checkAllThatApply(int q) {
    auto& cur = d_.question;
    const auto& rec = cur.questionRecord;
    const int n = answersOf(rec);
    const int fieldLength = rec.fieldLength;
    htmlUseList = 0;
    // Works as in singleChoice, but with the format setting for multiple answers.
    if (p_.htmlMultipleFormat == 1 || (p_.htmlMultipleFormat == 2 && rec.displayStyle == 1)) htmlUseList = -1;
    otherBoxSize = std::min(fieldLength, questionColumnWidth == 100 ? 50 : 20);
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;

    if (htmlUseList == -1) {
        answerColumnWidth = 100 - questionColumnWidth;
        // Up to 16 answers are visible together; with 20 the list shows 16 and scrolls.
        const int size = std::min(n, 16);
        if (questionColumnWidth == 100) outputLine += std::string(" <tr>") + CRLF;
        outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q + num(answerColumnWidth) +
                      "%" + Q + ">Hold down the Ctrl key to select multiple answers.<br>" + CRLF;
        outputLine += std::string("    <select name=") + Q + "QMP" + num(q) + Q + " size=" + Q + num(size) + Q +
                      " Multiple " + ">";
        print(outputLine);
        // No blank entry is needed here, since a multiple selection list can start with nothing
        // selected.
        outputLine.clear();
    }
    // These answers carry no jump in either page form, because ticking one does not finish the
    // question.
    for (int i = 1; i <= n; ++i) {
        const std::string label = basic::trim(cur.answerLabels[i]);
        if (htmlUseList == -1) {
            outputLine += std::string("     <option value=") + Q + num(i) + Q + ">" + label + "</option>" + CRLF;
        } else {
            if (questionColumnWidth == 100) outputLine += std::string(" <tr>") + CRLF;
            outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q +
                          num(answerColumnWidth) + "%" + Q + ">" + CRLF;
            // The boxes share one name, so several can be sent: ticking answers 1 and 3 of
            // question 4 sends QM4=1 and QM4=3.
            outputLine += std::string("    <input type=") + Q + "checkbox" + Q + " name=" + Q + "QM" + num(q) + Q +
                          " value=" + Q + num(i) + Q + "> " + "<font color=" + Q + "#" + answerText + Q + ">" + label +
                          "</font>" + CRLF;
            if (i == n && fieldLength > 0)
                outputLine += "    " + otherAnswerBox("QMO" + num(q), fieldLength);
            outputLine += std::string("  </td>") + CRLF;
            if (questionColumnWidth == 100 || i == n) outputLine += std::string(" </tr>") + CRLF;
        }
    }
    if (htmlUseList == -1) closeAnswerList("QMO" + num(q), basic::trim(cur.answerLabels[n]), fieldLength, answerText);
    outputLine += "</table>";
}

void PageWriter::scale(int q) {
    auto& cur = d_.question;
    const auto& rec = cur.questionRecord;
    const int n = answersOf(rec);
    const bool skips = options().skipPatternsEnabled == 1;
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;
    // Outside a matrix the scale labels are written here; for matrix rows addScaleHeader has taken
    // care of them.
    if (questionColumnWidth == 100) {
        outputLine += std::string(" <tr bgcolor=") + Q + "#" + answerBack + Q + ">" + CRLF;
        for (int k = n + 1; k <= n + 3; ++k) {
            core::normaliseText(cur.answerLabels[k]);
            if (cur.answerLabels[k].empty()) cur.answerLabels[k] = "|";
        }
        auto cell = [&](const char* align, const char* width, const std::string& label) {
            return std::string("  <td align=") + Q + align + Q + " width=" + Q + width + Q + "><font color=" + Q + "#" +
                   answerText + Q + ">" + label + "</font></td>" + CRLF;
        };
        outputLine += cell("left", "33%", cur.answerLabels[n + 1]);
        outputLine += cell("center", "34%", cur.answerLabels[n + 3]);
        outputLine += cell("right", "33%", cur.answerLabels[n + 2]);
        // The buttons go into a table of their own, because the three label columns would
        // otherwise force their widths on the n button columns.
        outputLine += std::string(" </tr>") + CRLF + "</table>" + CRLF + tableStart();
        outputLine += std::string(" <tr bgcolor=") + Q + "#" + answerBack + Q + ">" + CRLF;
    }
    for (int i = 1; i <= n; ++i) {
        const int t = cur.skipTargets[i];
        outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " align=" + Q + "center" + Q + ">" + CRLF;
        answerOnClick.clear();
        // In a matrix the next question may be on the same screen. sq then hides and shows that
        // one screen, so the respondent stays on it until the last row leads further.
        if (multi()) {
            if (t != 0 && skips)
                answerOnClick = jumpTo(t, q);
            else if (options().autoAdvance == 1)
                answerOnClick = jumpTo(q + 1, q);
        }
        // Rating points show their labels, slider points only the button. The copy leaves the
        // shared buffer unchanged.
        const std::string caption =
            rec.questionType == core::ratingScale ? core::normalisedCopy(cur.answerLabels[i]) : std::string();
        outputLine += std::string("    <input type=") + Q + "radio" + Q + " name=" + Q + "QS" + num(q) + Q + " value=" + Q +
                      num(i) + Q + answerOnClick + "> " + "<font color=" + Q + "#" + answerText + Q + ">" + caption +
                      "</font>" + CRLF;
        outputLine += std::string("  </td>") + CRLF;
    }
    // Closes either the button table made above or, in a matrix, the table that writeQuestionCell
    // left open.
    outputLine += std::string(" </tr>") + CRLF + "</table>";
}

// The position headings of a ranking grid: 1st, 2nd, 3rd, then 4th, 5th ... 21th, 22th.
std::string positionHeading(int k) {
    if (k == 1) return "1st";
    if (k == 2) return "2nd";
    if (k == 3) return "3rd";
    return num(k) + "th";
}

void PageWriter::ranking(int q) {
    auto& cur = d_.question;
    const int n = answersOf(cur.questionRecord);
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;
    // The item texts take 35 percent and the positions share the other 65: four items give 16.25
    // each. The test avoids a division by zero for a question without items.
    const std::string r = n > 0 ? num(65.0 / n) : "0";
    outputLine += std::string(" <tr>") + CRLF;
    outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q + "35%" + Q + "><font color=" +
                  Q + "#" + answerText + Q +
                  ">Rank The Following Choices as &gt &gt <br>One answer in each row and column</font></td>" + CRLF;
    for (int k = 1; k <= n; ++k)
        outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q + r + "%" + Q + " align=" +
                      Q + "center" + Q + "><font color=" + Q + "#" + answerText + Q + ">" + positionHeading(k) +
                      "</font></td>" + CRLF;
    outputLine += std::string(" </tr>") + CRLF;
    // The buttons of an item share one name, so a browser keeps one position per row. Choosing 3rd
    // for item 2 of question 5 sends QR5-2=3.
    for (int item = 1; item <= n; ++item) {
        outputLine += std::string(" <tr>") + CRLF;
        outputLine += std::string("  <td bgcolor=") + Q + "#" + p_.htmlQuestionBackColor + Q + " width=" + Q + "35%" + Q +
                      "><font color=" + Q + "#" + p_.htmlQuestionTextColor + Q + ">" +
                      basic::trim(cur.answerLabels[item]) + "</font></td>" + CRLF;
        for (int k = 1; k <= n; ++k)
            outputLine += std::string("  <td bgcolor=") + Q + "#" + answerBack + Q + " width=" + Q + r + "%" + Q +
                          " align=" + Q + "center" + Q + ">" + "<input type=" + Q + "radio" + Q + " name=" + Q + "QR" +
                          num(q) + "-" + num(item) + Q + " value=" + Q + num(k) + Q + ">" + "</td>" + CRLF;
        outputLine += std::string(" </tr>") + CRLF;
    }
    if (multi()) answeredSkipNote.clear();
    if (!answeredSkipNote.empty()) outputLine += answeredSkipNote + CRLF;
    outputLine += "</table>";
}

void PageWriter::numericFields(int q) {
    auto& cur = d_.question;
    const auto& rec = cur.questionRecord;
    const int n = answersOf(rec);
    // Caps the visible width at 35 characters, while maxLength keeps the full length. Names
    // combine question and field, such as QQ7-2.
    const int size = std::min<int>(rec.fieldLength, 35);
    for (int i = 1; i <= n; ++i)
        outputLine += std::string("<tr bgcolor=") + Q + "#" + p_.htmlAnswerBackColor + Q + "><td><input type=" + Q + "text" +
                      Q + " name=" + Q + "QQ" + num(q) + "-" + num(i) + Q + " size=" + Q + num(size) + Q +
                      " maxLength=" + Q + num(rec.fieldLength) + Q + "> " + "<font color=" + Q + "#" +
                      p_.htmlAnswerTextColor + Q + ">" + basic::trim(cur.answerLabels[i]) + "</font>" + "</td></tr>" +
                      CRLF;
    if (multi()) answeredSkipNote.clear();
    if (!answeredSkipNote.empty()) outputLine += answeredSkipNote + CRLF;
    outputLine += "</table>";
}

void PageWriter::openEnded(int q) {
    // For this type the count is the length of the answer in characters, which is why it is read
    // directly and not through answersOf.
    const int n = d_.question.questionRecord.answerCount;
    if (multi()) answeredSkipNote.clear();
    const std::string row = std::string("<tr bgcolor=") + Q + "#" + p_.htmlAnswerBackColor + Q + "><td><center>";
    // This one value selects the five-row text area. Other lengths give a single line, so 80 is
    // shown 50 wide and accepts 80 characters.
    if (n == 115)
        outputLine += row + "<textarea name=" + Q + "QT" + num(q) + Q + " rows=" + Q + "5" + Q + " cols=" + Q + "70" + Q +
                      " wrap=" + Q + "soft" + Q + "></textarea>" + answeredSkipNote;
    else
        outputLine += row + "<input type=" + Q + "text" + Q + " name=" + Q + "QT" + num(q) + Q + " size=" + Q +
                      num(std::min(n, 50)) + Q + " maxLength=" + Q + num(n) + Q + ">" + answeredSkipNote;
    outputLine += std::string("</center></td></tr>") + CRLF + "</table>";
}

void PageWriter::dualScale(int q) {
    auto& cur = d_.question;
    const auto& rec = cur.questionRecord;
    const int n = answersOf(rec);
    // The first half of the labels belongs to the left column, the second to the right. With 10
    // labels, 1 to 5 stand left, 6 to 10 right, and the two headings are labels 11 and 12.
    const int h = n / 2;
    const int fieldLength = rec.fieldLength;
    const int s = std::min(fieldLength, 32);
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;
    auto L = [&](int k) { return basic::trim(cur.answerLabels[k]); };
    auto heading = [&](int k) { return core::normalisedCopy(basic::trim(cur.answerLabels[k])); };
    const std::string font = std::string("<font color=") + Q + "#" + answerText + Q + ">";

    const std::string nbsp = "&nbsp &nbsp &nbsp &nbsp &nbsp &nbsp ";
    outputLine += std::string(" <tr bgcolor=") + Q + "#" + answerBack + Q + ">" + CRLF;
    for (int column = 0; column < 2; ++column) {
        outputLine += std::string("  <td width=") + Q + "50%" + Q + ">" + CRLF;
        outputLine += std::string("   <b>") + CRLF;
        outputLine += "    " + font + CRLF;
        outputLine += "     " + nbsp + heading(n + 1 + column) + CRLF;
        outputLine += std::string("    </font>") + CRLF;
        outputLine += std::string("   </b>") + CRLF;
        outputLine += std::string("  </td>") + (column == 0 ? CRLF : "");
    }
    // The heading row is printed now because both branches below start outputLine from scratch.
    print(outputLine);

    // Unlike the other choice types, this one depends on the page setting alone and ignores the
    // question's displayStyle.
    htmlUseList = p_.htmlDualFormat == 1 ? -1 : 0;
    auto otherBox = [&](const char* column) {
        return std::string("<input type=") + Q + "text" + Q + " name=" + Q + "QDO" + num(q) + column + Q + " size=" + Q +
               num(s) + Q + " maxLength=" + Q + num(fieldLength) + Q + ">";
    };
    // Both columns number their answers from 1: with five rows, row 3 pairs labels 3 and 8 and has
    // the value 3 in either group. The suffix keeps the groups apart, as in QD4-1 and QD4-2.
    auto radio = [&](const char* column, int i, const std::string& label) {
        return std::string("<input type=") + Q + "radio" + Q + " name=" + Q + "QD" + num(q) + column + Q + " value=" + Q +
               num(i) + Q + "> " + font + label + "</font>";
    };
    const std::string rowStart = std::string("<tr bgcolor=") + Q + "#" + answerBack + Q + "><td>";
    if (htmlUseList != -1) {
        outputLine.clear();
        for (int i = 1; i <= h; ++i) {
            // The last row gets a text box on both sides, since one field length serves the two
            // columns.
            if (i == h && fieldLength > 0) {
                outputLine += rowStart + radio("-1", i, L(i)) + CRLF;
                outputLine += otherBox("-1") + "</td>" + CRLF;
                outputLine += "<td>" + radio("-2", i, L(h + i)) + CRLF;
                outputLine += otherBox("-2") + "</td></tr>" + CRLF;
            } else {
                outputLine += rowStart + radio("-1", i, L(i)) + "</td>" + CRLF;
                outputLine += "<td>" + radio("-2", i, L(h + i)) + "</td></tr>" + CRLF;
            }
        }
    } else {
        outputLine = std::string(" <tr bgcolor=") + Q + "#" + answerBack + Q + ">" + CRLF;
        for (int column = 1; column <= 2; ++column) {
            outputLine += std::string("  <td>") + CRLF;
            outputLine += std::string("   <select name=") + Q + "QDP" + num(q) + "-" + num(column) + Q + " size=" + Q +
                          "1" + Q + ">" + CRLF;
            outputLine += std::string("     <option>  </option>") + CRLF;
            for (int i = 1; i <= h; ++i)
                outputLine += std::string("     <option value=") + Q + num(i) + Q + ">" +
                              L(column == 1 ? i : h + i) + "</option>" + CRLF;
            outputLine += std::string("    </select>") + CRLF;
            outputLine += std::string("  </td>") + CRLF;
        }
        outputLine += std::string(" </tr>") + CRLF;
        if (fieldLength > 0) {
            outputLine += std::string(" <tr bgcolor=") + Q + "#" + answerBack + Q + ">" + CRLF;
            for (int column = 1; column <= 2; ++column) {
                outputLine += std::string("  <td>") + CRLF;
                // Names the last answer of the column, as that is the one to be explained: with 10
                // labels, label 5 on the left and label 10 on the right.
                outputLine += "     If " + font + L(column == 1 ? h : n) + "</font>" + " Explain" + "<br>" + CRLF;
                outputLine += "     " + otherBox(column == 1 ? "-1" : "-2") + CRLF;
                outputLine += std::string("  </td>") + CRLF;
            }
        }
    }
    if (multi()) answeredSkipNote.clear();
    if (!answeredSkipNote.empty()) outputLine += answeredSkipNote + CRLF;
    outputLine += "</table>";
}

void PageWriter::writePageEnd() {
    const bool comments = options().commentsEnabled == 1;
    const std::string answerBack = p_.htmlAnswerBackColor, answerText = p_.htmlAnswerTextColor;
    if (comments) {
        // The comments get a div without a kv number, so they are not counted as a screen and are
        // reached only through ssc and hsc.
        if (multi()) {
            print("</div>");
            print("");
            print("<div id=\"comments\" style=\"display:none\">");
        }
        print("<p>");
        print("<table border=\"" + border() + "\" width=\"100%\">");
        print("<tr bgcolor=\"#" + p_.htmlQuestionBackColor + "\"><td><br><center><b><em><font color=\"#" +
              p_.htmlQuestionTextColor + "\">Additional Comments:</font></em></b></center></td></tr>");
        print("<tr bgcolor=\"#" + answerBack +
              "\"><td><center><textarea name=\"Comments\" rows=\"5\" cols=\"70\" wrap=\"soft\"></textarea></center></td></tr>");
        if (multi())
            print("<tr bgcolor=\"#" + answerBack +
                  "\"><td><center><input type=\"button\" onClick=\"hsc()\" value=\"Return to Survey\"></center></td></tr>");
        print("</table>");
    }
    if (multi()) {
        // The send screen takes the next number, matching the entry stored for the question after
        // the last. The closing tag below ends the comments div if there is one, otherwise the
        // last question screen.
        ++screenNumber;
        print("</div>");
        print("");
        print("<div id=\"kv-" + num(screenNumber) + "\" style=\"display:none\">");
        print(" <p><center><input type=\"button\" id=\"kvd\" onClick=\"sendit()\" value=\"Click Here to Send "
              "Information\"></center>");
        print("</div>");
        print("");
        const std::string cell = "  <td align=\"center\" width=\"1%\"><font color=\"#" + answerText + "\">";
        // Stands outside the numbered screens, so one set of buttons serves them all. The script
        // shows it from screen 1 on and hides it on the start and send screens.
        print("<div id=\"control-buttons\" style=\"display:none\">");
        print("<p>");
        print("<table border=\"" + border() + "\" width=\"100%\">");
        print(" <tr bgcolor=\"#" + answerBack + "\">");
        print(cell + "<input type=\"button\" id=\"lastQuestion\" onClick=\"lq(cq)\" value=\"<< Previous "
                     "Question\"></font></td>");
        print(cell + "<input type=\"button\" id=\"nextQuestion\" onClick=\"nq(cq)\" value=\"Next Question "
                     ">>\"></font></td>");
        print("  <td align=\"center\" width=\"99%\"><font color=\"#" + answerText +
              "\"><b><div id=\"status\"></div></b></font></td>");
        if (comments)
            print(cell + "<input type=\"button\" id=\"showComments\" onClick=\"ssc()\" value=\"Enter "
                         "Comments\"></font></td>");
        print(" </tr>");
        print("</table>");
        print("</div>");
        // A question opens at most one screen. If the count equals the first estimate, every
        // question has its own screen and the numbers already used in jumps were right too.
        secondPassNeeded = finalScreen != screenNumber;
    } else {
        print("");
        print("<p><center><input type=\"button\" onClick=\"document.formOrvaliscope.submit()\" value=\"Click Here to "
              "Send Information\"></center>");
        secondPassNeeded = false;
    }
    print("</form>");
    print("");
    // Adds 32 line breaks below the form, so a browser can scroll the anchor of a late question to
    // the top of its window.
    if (!multi() && options().skipPatternsEnabled == 1) {
        for (int i = 0; i < 4; ++i) print("<br><br><br><br><br><br><br><br>");
        print("<hr size=3>");
    }
    print("");
    print("</body>");
    print("</html>");
}

bool PageWriter::run() {
    const int count = questionCount();
    // Two entries more than questions: index 0 is unused and the last stands for the send screen.
    // Three questions give five entries.
    screenOfQuestion.assign(static_cast<std::size_t>(count) + 2, 0);
    // First estimate: question q is on screen q. It holds only when no questions share a block,
    // but forward jumps need some number before their targets have been laid out.
    for (int q = 1; q <= count + 1; ++q) screenOfQuestion[q] = q;
    secondPassNeeded = false;
    finalScreen = count + 1;
    const std::string path = d_.workPath;

    bool started = false;
    try {
        started = writePasses(count, path);
    } catch (const basic::BasicError& e) {
        // A page cut short must not look complete: remove it and say so.
        endRun(count);
        // Runs after endRun has closed the file. Without the pageOpened_ test, an error before the
        // file was opened could delete one the user already had.
        basic::tidyUp([&] {
            if (pageOpened_ && files::exists(path, files::Spelling::Exact)) files::kill(path, files::Spelling::Exact);
        });
        reportWriteFailure(host_, e, path);
        return false;
    }
    if (!started) {
        host_.setPointer(forms::Pointer::Default);
        return false;
    }
    // Noted before endRun, which processes events again, so the decision rests on how the passes
    // ended.
    const bool cancelled = p_.cancelRequested != 0;
    endRun(count);
    if (cancelled) {
        // A cancelled page is incomplete and is removed without a message.
        basic::tidyUp([&] { files::kill(path, files::Spelling::Exact); });
        return false;
    }
    // Asked once the page is complete, so one message covers it however many jumps were
    // redirected. Only multi-screen pages set this, as screenOf is used just for their jumps.
    if (farTargetQuestion != 0)
        host_.msgBox("Question " + num(farTargetQuestion) +
                         " skips to a question this survey does not have.\r\nOn the page it leads to the send screen.",
                     forms::MsgButtons::OK, forms::MsgIcon::Exclamation, FileTitle);
    const auto answer = host_.msgBox("Would like to view the\r\nHTML survey file now?", forms::MsgButtons::YesNo,
                                     forms::MsgIcon::Question, "Launch Internet Browser");
    if (answer == forms::MsgResult::Yes) launchBrowser(p_, path);
    return true;
}

bool PageWriter::writePasses(int count, const std::string& path) {
    bool firstPass = true;
    for (;;) {
        // Later passes skip the own-file test, which the first one has already passed.
        if (startPass(firstPass) != PassStart::Opened) return false;
        firstPass = false;
        // Each pass looks up the targets again, so the report reflects the page that is kept.
        farTargetQuestion = 0;
        writeHead();
        writeBodyStart();
        writeQuestions(count);
        // True also for a cancelled pass: the result only says that the passes could start, and
        // run reads the cancel flag itself.
        if (p_.cancelRequested != 0) return true;
        writePageEnd();
        if (!secondPassNeeded) return true;
        // The send screen has another number than the one the script was given: write the page
        // again, now knowing every question's screen.
        finalScreen = screenNumber;
        // Closed before it is deleted, and deleted so that startPass does not ask about
        // overwriting the writer's own page. With 10 questions of which 3 to 5 share a block, the
        // first script was given 11; 8 question screens put the send screen at 9. The second pass
        // counts 9 again and the loop ends.
        out_.close();
        files::kill(path, files::Spelling::Exact);
    }
}

void PageWriter::writeQuestions(int count) {
    if (p_.formStatus.isLoaded()) p_.formStatus->labelDoWhat.setCaption("Formatting Question");
    for (int q = 1; q <= count; ++q) {
        if (p_.cancelRequested != 0) return;
        // Gives a click on Cancel the chance to arrive. It may also unload the status window,
        // hence the isLoaded tests around its captions.
        host_.doEvents();
        if (p_.formStatus.isLoaded()) p_.formStatus->labelProcessQuestion.setCaption("Number " + num(q));
        host_.doEvents();
        // Overwrites the shared question buffers, so nothing from the previous question survives
        // except what PageWriter keeps in its own members.
        getSurveyRecord(d_, q);
        writeQuestion(q);
    }
}

// Used after complete, cancelled and failed runs alike. It does not delete the page; run decides
// that afterwards, when the file is closed.
void PageWriter::endRun(int count) {
    outputLine.clear();
    questionCellText.clear();
    // These page settings serve one run and are emptied so they do not reach the next page.
    p_.htmlPageTitle.clear();
    p_.htmlTopImage.clear();
    p_.htmlBodyAttributes.clear();
    p_.htmlBackgroundImage.clear();
    host_.setPointer(forms::Pointer::Default);
    screenOfQuestion.resize(1);
    out_.close();
    // The question buffers served the writer; they hold the question the editor shows again.
    if (d_.currentQuestion >= 1 && d_.currentQuestion <= count) getSurveyRecord(d_, d_.currentQuestion);
    // Unloading also enables the main menus again, through the window's unload handler.
    p_.formStatus.unload();
    host_.doEvents();
}

void runHtmlCommand(Publishing& p, int16_t multiScreen, const char* caption) {
    Designer& d = p.designer;
    p.host.setPointer(forms::Pointer::Hourglass);
    // -1 selects the multi-screen page and 0 the single one; PageWriter reads this through
    // multi().
    p.htmlMultiScreen = multiScreen;
    d.workPath = core::proposedPathBeside(d.sdbPath, ".htm", "HTML survey");
    do {
        p.formExportHTML->setCaption(caption);
        p.formExportHTML->showModal();
        p.host.doEvents();
        p.formExportHTML.unload();
        // The choices live in the Publishing state, so they can be read after the dialog is
        // unloaded. Anything but -1 ends the command.
        if (p.exportAccepted != -1) break;
        // Cleared before each attempt, so the loop repeats only if this attempt asks for it, for
        // instance because the chosen name was the open survey's own file.
        d.reshowDialog = 0;
        generateHTMLSurvey(p);
        // Needed although endRun does the same, because a run whose pass could not start returns
        // without endRun.
        p.formStatus.unload();
    } while (d.reshowDialog == -1);
    d.reshowDialog = 0;
}

}  // namespace

// Works character by character, so an ampersand it has just written is not escaped again. Both
// kinds of quote are replaced, which makes the result usable inside attribute values: Tom's "A&B"
// becomes Tom&#39;s &quot;A&amp;B&quot;. Text that is already escaped must not be passed in.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// True only for a complete page that was kept; a declined overwrite, a cancel and a write failure
// give false. The reason, where the caller needs it, is in exportAccepted and reshowDialog.
bool generateHTMLSurvey(Publishing& p) {
    PageWriter writer(p);
    return writer.run();
}

namespace {

std::string fullPath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    try {
        // Purely textual, so the file need not exist: "./s.htm" with the current folder /data
        // becomes /data/s.htm.
        return (std::filesystem::path(files::currentFolder()) / path).lexically_normal().string();
    } catch (const basic::BasicError&) {
        return path;   // the current folder is gone: the name as it stands is all there is
    }
}

}  // namespace

void launchBrowser(Publishing& p, const std::string& path) {
    // The search function is optional. A missing one and one that finds nothing both lead to the
    // same message.
    const std::string browser = p.findBrowser ? p.findBrowser() : std::string();
    if (browser.empty()) {
        p.host.msgBox("Could Not find Web Browser", forms::MsgButtons::OK, forms::MsgIcon::Exclamation,
                      "Browser Not Found");
        return;
    }
    // The page's path is one argument of its own, whatever blanks or signs it holds, and a full
    // one: a browser that is already running resolves a relative name against its own folder.
    p.host.startProgram(browser, {fullPath(path)});
}

void menuGenerateHTML_Click(Publishing& p) { runHtmlCommand(p, 0, "Generate Single Screen HTML Survey"); }

void menuComplexHTML_Click(Publishing& p) { runHtmlCommand(p, -1, "Generate Multi-Screen HTML Survey"); }

}  // namespace quillmark
