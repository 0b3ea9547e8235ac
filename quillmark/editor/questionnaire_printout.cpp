// The printed blank questionnaire: page frame, word wrap and the answer blocks by question type.
#include "quillmark/editor/questionnaire_printout.h"

#include <algorithm>
#include <cmath>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_normaliser.h"
#include "interview/printout/print_layout.h"
#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"
#include "platform/print/printer.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

namespace {

// Used for measuring only: the page header prints the same wording in pieces, so that each mark
// can be set in the symbol font.
constexpr const char* InstructionSample = "{_} - select ONLY ONE Choice  [_] - select ALL that apply.";

std::string trimmed(const std::string& s) { return basic::trim(s); }

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
long long roundWhole(double v) { return static_cast<long long>(basic::roundHalfEven(v)); }

// A number as a caption shows it: one leading blank for a positive number, no trailing one.
std::string numberText(long long v) { return (v < 0 ? "" : " ") + std::to_string(v); }

}  // namespace

// Designer, settings and printer are held by reference, and progress by pointer, so they must
// outlive this object.
QuestionnairePrintout::QuestionnairePrintout(Designer& designer, QuestionnairePrintSettings& settings,
                                             print::Printer& printer, PrintProgress* progress)
    : designer_(designer), settings_(settings), printer_(printer), progress_(progress) {}

// The window's Cancel can set cancelRequested while these events run, and they may also replace
// the record buffers, which is why a question is printed from its own copy.
void QuestionnairePrintout::runEvents() {
    if (progress_)
        progress_->doEvents();
    else
        designer_.host.doEvents();
}

int QuestionnairePrintout::questionType() const {
    const int t = current.questionRecord.questionType;
    return t >= 0 && t <= 8 ? t : 0;   // an unknown type prints like an instruction text
}

int QuestionnairePrintout::answerCount() const {
    // The line table holds the answers and, behind them, the labels of scales and dual scales.
    int limit = PrintAnswerLineCount - 1;
    // The line table ends at index 115. A scale keeps three places behind its answers, so at most
    // 112 answers leave n + 3 = 115; a dual scale keeps two, so 113 answers leave n + 2 = 115.
    if (questionType() == core::ratingScale || questionType() == core::scrollBar) limit -= 3;
    if (questionType() == core::dualScale) limit -= 2;
    return std::clamp<int>(current.questionRecord.answerCount, 0, limit);
}

bool QuestionnairePrintout::hasAnswerBlock() const {
    const int t = questionType();
    return t != 0 && t != 7 && answerCount() > 0;
}

// ---------------------------------------------------------------------------------------------
// The printout

QuestionnairePrintout::Outcome QuestionnairePrintout::printBlankQuestionnaire() {
    if (settings_.paper.printDialogAccepted != -1) return Outcome::NotAccepted;
    printAnswerLines.assign(PrintAnswerLineCount, std::string());
    pageNumber = 0;
    // Together with pageNumber 0 this makes the first header call start page 1 without asking the
    // printer for a new page.
    lineCount = 500;
    cancelRequested = false;
    skipPatterns_ = designer_.surveyHeader.surveyOptions.skipPatternsEnabled == 1;
    printer_.setDocumentName(core::printoutName(designer_.sdbPath, "blank questionnaire"));
    if (progress_) progress_->showProgress();
    try {
        // Must precede the questions: wrapping, column layout and write-in lines all use the
        // widths set here.
        computeGeometry();
        printer_.setFontName(settings_.paper.printFontName);
        // Only questions that exist are read, whatever the range kept from an earlier survey says.
        const int32_t first = std::max<int32_t>(settings_.paper.fromQuestion, 1);
        const int32_t last = std::min<int32_t>(settings_.paper.toQuestion, designer_.surveyHeader.questionCount);
        for (int32_t q = first; q <= last; ++q) {
            runEvents();
            // Tested straight after the events, so a Cancel takes effect between two questions and
            // never inside one. This exit bypasses printEnd, so no comments heading is printed and
            // the progress window has to be closed here.
            if (cancelRequested) {
                printer_.endDoc();   // the pages printed so far are printed
                if (progress_) progress_->closeProgress();
                return Outcome::Cancelled;
            }
            printQuestion(q);
        }
        printEnd();
    } catch (const basic::BasicError& error) {
        reportFailure(error);
        return Outcome::Failed;
    }
    return Outcome::Printed;
}

void QuestionnairePrintout::computeGeometry() {
    // Room for a question number of up to four digits and a blank. Answer blocks begin behind it
    // even when numbers are suppressed; only the question text then moves out to the margin and
    // gains that width.
    const double w = printer_.textWidth("1234 ");
    const double printableWidth = settings_.paper.printableWidth;
    columnPositions[1] = static_cast<float>(w + settings_.paper.printLeft);
    textColumnWidth = static_cast<int32_t>(roundWhole(printableWidth - w));
    if (settings_.suppressQuestionNumbers != 0) {
        questionTextLeft = settings_.paper.printLeft;
        questionTextWidth = static_cast<int32_t>(roundWhole(printableWidth));
    } else {
        questionTextLeft = w + settings_.paper.printLeft;
        questionTextWidth = textColumnWidth;
    }
    // A text line lower than a quarter inch is too tight for handwriting, so write-in lines get
    // double spacing: a height of 240 gives 0.17 inch and spacing 2, a height of 400 gives 0.28
    // inch and spacing 1.
    writeLineSpacing = printer_.textHeight("1") / 1440 < 0.25 ? 2 : 1;
}

// The order matters: prepareAnswerLines builds the texts, layoutAnswerBlock measures them and adds
// to questionLinesNeeded, and only then can the page decision be made, before anything of the
// question is printed.
void QuestionnairePrintout::printQuestion(int32_t q) {
    printQuestionnairePageHeader();
    getSurveyRecord(designer_, q);
    // Printed from a copy: window events below may read another question into the buffers.
    current = designer_.question;
    if (progress_) progress_->setProgressLabel("Question Number : " + numberText(q));
    runEvents();
    prepareAnswerLines();
    wrapText = current.questionText;
    core::normaliseText(wrapText);
    if (wrapText.empty()) wrapText = " ";
    const double averageWidth = printer_.textWidth(vantrel::textSample) / 20;
    // An estimate from the average character width, with 2 lines added: 250 characters of width
    // 100 in a text width of 9000 give 25000 / 9000 + 2, about 4.8 lines. The lower bound of 1
    // keeps the divisor positive on very narrow paper.
    questionLinesNeeded = averageWidth * static_cast<double>(wrapText.size()) / std::max(1, questionTextWidth) + 2;
    layoutAnswerBlock();
    // Moves the whole question to a new page when it would not fit: with 58 lines per page, 50
    // used and 8.5 needed, 58.5 is too many. The answer block asks for no page break between its
    // own rows, so it relies on this test.
    if (lineCount + questionLinesNeeded > settings_.paper.linesPerPage) {
        lineCount = 500;
        printQuestionnairePageHeader();
    }
    printQuestionText(q);
    printAnswerBlock();
}

// Takes characters until the line reaches the text width, then goes back to the last blank if it
// stopped inside a word. Each pass appends at least one character before measuring, so the loop
// advances even when a single character is wider than the line.
void QuestionnairePrintout::printQuestionText(int32_t q) {
    const std::size_t n = wrapText.size();
    std::size_t p = 0;
    int i = 1;
    while (true) {
        wrapLine.clear();
        std::size_t next = p;
        while (next < n) {
            wrapLine += wrapText[next++];
            if (printer_.textWidth(wrapLine) >= questionTextWidth) break;
        }
        // Stopping at "Which colour d" with "o" next, the last blank is at index 12, so 13
        // characters are kept and the next line starts with "do". A word without any blank before
        // it is split where the width ran out.
        if (next < n && wrapText[next] != ' ') {
            const std::size_t blank = wrapLine.rfind(' ');
            if (blank != std::string::npos) wrapLine.erase(blank + 1);
        }
        // Counted before the leading blanks are trimmed; otherwise the trimmed characters would be
        // read again on the next line.
        p += wrapLine.size();
        wrapLine = basic::ltrim(wrapLine);
        // Called for each line, so a text longer than the rest of the page continues on the next
        // one.
        printQuestionnairePageHeader();
        if (i == 1) {
            printer_.printLine();
            ++lineCount;
            // The number is printed without ending the line; the first text line then goes beside
            // it at questionTextLeft.
            printer_.setCurrentX(settings_.paper.printLeft);
            if (settings_.suppressQuestionNumbers == 0) printer_.printNumber(q);
        }
        printer_.setCurrentX(questionTextLeft);
        printer_.printLine(wrapLine);
        ++i;
        ++lineCount;
        if (p >= n) break;
    }
}

void QuestionnairePrintout::printQuestionnairePageHeader() {
    // Callers may call this freely before printing: it does nothing until lineCount reaches the
    // page limit. Setting lineCount to 500 is how other methods request a new page.
    if (lineCount < settings_.paper.linesPerPage) return;
    // The document already opens on its first page, so only later pages need this call.
    if (pageNumber != 0) printer_.newPage();
    printer_.setForeColor(0);
    printer_.setCurrentY(settings_.paper.printTop);
    ++pageNumber;
    const double width = printer_.scaleWidth();
    const std::string title = trimmed(designer_.surveyHeader.surveyTitle);
    printer_.setCurrentX((width - printer_.textWidth(title)) / 2);
    printer_.setFontBold(true);
    printer_.setFontUnderline(true);
    printer_.print(title);
    printer_.setFontBold(false);
    printer_.setFontUnderline(false);
    printer_.setCurrentX(width - settings_.paper.printRight -
                         printer_.textWidth("Page :" + numberText(pageNumber) + " "));
    printer_.print("Page ");
    printer_.printNumberLine(pageNumber);
    // Restarts the count for the new page. On page 1 the frame adds to it: with four printed
    // address lines it reaches 2 + 4 + 1 + 2 + 1 = 10 before the first question.
    lineCount = 2;
    if (pageNumber != 1) return;

    if (settings_.paper.includeReturnAddress == 1) {
        const auto& lines = designer_.surveyHeader.addressLines;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string line = trimmed(lines[k]);
            if (k > 0 && line.empty()) continue;   // the first line is printed even when blank
            printer_.setCurrentX((width - printer_.textWidth(line)) / 2);
            printer_.printLine(line);
            ++lineCount;
        }
    }
    printer_.printLine();
    ++lineCount;
    // Measured with the bracketed marks even when symbols are printed. Both instruction lines
    // start at this x, so the heading stands flush with the text below it.
    const double x0 = (width - printer_.textWidth(InstructionSample)) / 2;
    printer_.setCurrentX(x0);
    printer_.printLine("Instructions:");
    printer_.setCurrentX(x0);
    const bool symbol = !settings_.paper.printSymbolFont.empty();
    printMark(symbol ? "m" : "{_}", symbol);
    printer_.print(" - select ONLY ONE Choice  ");
    printMark(symbol ? "q" : "[_]", symbol);
    printer_.printLine(" - select ALL that apply.");
    lineCount += 2;
    printer_.printLine();
    ++lineCount;
}

// Restores the text font after a symbol, because all later text and every width measurement depend
// on the printer's current font.
void QuestionnairePrintout::printMark(const std::string& mark, bool symbol) {
    if (!symbol) {
        printer_.print(mark);
        return;
    }
    printer_.setFontName(settings_.paper.printSymbolFont);
    printer_.print(mark);
    printer_.setFontName(settings_.paper.printFontName);
}

void QuestionnairePrintout::printEnd() {
    if (designer_.surveyHeader.surveyOptions.commentsEnabled == 1) {
        // Less than an inch (1440 units) left on the page sends the comments heading to a new one;
        // otherwise the header call below prints nothing unless the page is already full by line
        // count.
        if (printer_.scaleHeight() - printer_.currentY() < 1440) lineCount = 500;
        printQuestionnairePageHeader();
        printer_.setFontBold(true);
        printer_.printLine();
        printer_.setCurrentX(settings_.paper.printLeft);
        printer_.printLine("Additional Comments:");
        printer_.setFontBold(false);
    }
    printer_.endDoc();
    wrapLine.clear();
    wrapText.clear();
    // Shrinks the table to a single entry; prepareAnswerLines brings it back to full size if it is
    // used again.
    printAnswerLines.assign(1, std::string());
    if (progress_) progress_->closeProgress();
}

void QuestionnairePrintout::reportFailure(const basic::BasicError& error) {
    // A half-printed document is discarded, so that nothing of it lands in a later job.
    printer_.abortDoc();
    wrapLine.clear();
    wrapText.clear();
    const int16_t answer = core::showFileError(designer_.host, error, core::Program::Quillmark);
    // Only this answer brings up the second message. The progress window is closed after both
    // boxes have been answered.
    if (answer == 3)
        designer_.host.msgBox(core::unexpectedFileErrorMessage(error), forms::MsgButtons::OK,
                              forms::MsgIcon::Critical, "Error Message");
    if (progress_) progress_->closeProgress();
}

// ---------------------------------------------------------------------------------------------
// Answer blocks

void QuestionnairePrintout::prepareAnswerLines() {
    // Every index up to 115 must exist before the loops below write by answer number.
    if (printAnswerLines.size() < PrintAnswerLineCount) printAnswerLines.resize(PrintAnswerLineCount);
    const int type = questionType();
    const int n = answerCount();
    // Besides the answers, the captions behind them are loaded: n + 1 and n + 2 are the left and
    // right end captions of a scale, or the two column headings of a dual scale.
    int last = n;
    if (current.answerKind == 2 && (type == core::ratingScale || type == core::scrollBar)) last = n + 3;
    if (current.answerKind == 4 && type == core::dualScale) last = n + 2;
    for (int i = 1; i <= last; ++i) {
        // A copy, because normaliseText changes its argument and the question record should keep
        // its own text. An empty label becomes one blank.
        std::string label = current.answerLabels[static_cast<std::size_t>(i)];
        printAnswerLines[static_cast<std::size_t>(i)] = label.empty() ? " " : core::normaliseText(label);
    }
    // Added before the layout, so the skip note counts in the measured widths. A target of 12
    // appends " (Skip_to_#_12)"; 0 stands for no skip.
    if (skipPatterns_ && (type == core::singleChoice || type == core::ratingScale || type == core::scrollBar)) {
        for (int i = 1; i <= n; ++i) {
            const int target = current.skipTargets[static_cast<std::size_t>(i)];
            if (target != 0)
                printAnswerLines[static_cast<std::size_t>(i)] += " (Skip_to_#_" + std::to_string(target) + ")";
        }
    }
    const bool symbol = !settings_.paper.printSymbolFont.empty();
    // Set afresh for each question, since layoutScale may clear the mark to save room.
    switch (type) {
        case core::singleChoice:
        case core::ratingScale:
        case core::scrollBar:
        case core::dualScale: answerMark = symbol ? "m" : "{_}"; break;
        case core::multipleChoice: answerMark = symbol ? "q" : "[_]"; break;
        case core::ranking: case core::multiField: answerMark = "___"; break;
        default: answerMark.clear();
    }
    const int fieldLength = current.questionRecord.fieldLength;
    // The mark already supplies three underscores, so a field length of 7 puts four more in front
    // of each label.
    if (type == core::multiField && fieldLength > 3) {
        for (int i = 1; i <= n; ++i)
            printAnswerLines[static_cast<std::size_t>(i)].insert(0, std::string(static_cast<std::size_t>(fieldLength - 3), '_'));
    }
    hasOtherLine = false;
    otherLineLength = 0;
    const bool otherLine = type == core::singleChoice || type == core::multipleChoice || type == core::dualScale;
    if (otherLine && fieldLength >= 1 && n > 0) {
        hasOtherLine = true;
        // The write-in space after the last answer is kept between 4 and 80 underscores: a length
        // of 1 gives 4, a length of 100 gives 80.
        otherLineLength = std::clamp(fieldLength, 4, 80);
        const std::string other = " " + std::string(static_cast<std::size_t>(otherLineLength), '_');
        printAnswerLines[static_cast<std::size_t>(n)] += other;
        // In a dual scale the answers fill two columns, so the left one gets its own line too:
        // with 10 answers, 5 ends the left column and 10 the right.
        if (type == core::dualScale && n / 2 >= 1) printAnswerLines[static_cast<std::size_t>(n / 2)] += other;
    }
}

void QuestionnairePrintout::layoutAnswerBlock() {
    const int type = questionType();
    // Handled ahead of the test below, because for a write-in question answerCount is a length and
    // not a number of answers.
    if (type == core::openEnded) {
        layoutWriteIn();
        return;
    }
    if (!hasAnswerBlock()) return;   // instruction texts, and questions without answers
    // Accounts for the blank line that printAnswerBlock puts above the answers.
    questionLinesNeeded += 1;
    if (type == core::ratingScale || type == core::scrollBar)
        layoutScale();
    else
        layoutColumns();
}

void QuestionnairePrintout::layoutColumns() {
    const int type = questionType();
    const int n = answerCount();
    // Starting at 1 keeps the division by widest valid.
    double widest = 1;
    // Removes characters from the end, which here is the run of underscores, so the label itself
    // is touched last.
    auto cutTo = [&](std::string& line, double limit) {
        while (!line.empty() && printer_.textWidth(line) > limit) line.pop_back();
    };
    if (hasOtherLine) {
        if (type == core::dualScale) {
            questionLinesNeeded += 1;
            std::string& left = printAnswerLines[static_cast<std::size_t>(n / 2)];
            if (n / 2 >= 1 && printer_.textWidth(left) > textColumnWidth / 2.0)
                cutTo(left, textColumnWidth / 2.0 - printer_.textWidth("___"));
            cutTo(printAnswerLines[static_cast<std::size_t>(n)], textColumnWidth / 2.0);
        } else {
            cutTo(printAnswerLines[static_cast<std::size_t>(n)], textColumnWidth);
        }
    }
    for (int k = 1; k <= n; ++k) {
        // Measures mark, blank and text plus two blanks that keep neighbouring columns apart.
        const double w = printer_.textWidth(answerMark + " " + trimmed(printAnswerLines[static_cast<std::size_t>(k)]) + "  ");
        if (w > widest) widest = static_cast<double>(roundWhole(w));
    }
    if (type == core::dualScale) {
        columnCount = 2;
        columnPitch = static_cast<int32_t>(roundWhole(textColumnWidth / 2.0));
    } else {
        // As many columns as the widest answer allows, from 1 to 5 and no more than there are
        // answers. A width of 9000 with a widest answer of 2000 gives 4 columns; with only 3
        // answers it is 3, and each gets a pitch of 9000 / 3 = 3000. An answer wider than the
        // whole area yields 0, which is raised to 1.
        columnCount = static_cast<int>(std::clamp<double>(std::floor(textColumnWidth / widest), 1, 5));
        columnCount = std::min(columnCount, n);
        if (columnCount == 1) {
            columnPitch = static_cast<int32_t>(widest);
        } else if (static_cast<double>(textColumnWidth) / columnCount > widest) {
            columnPitch = static_cast<int32_t>(roundWhole(static_cast<double>(textColumnWidth) / columnCount));
        } else if (widest / (columnCount - 1) + columnCount * widest < textColumnWidth) {
            columnPitch = static_cast<int32_t>(roundWhole(widest + widest / (columnCount - 1)));
        } else {
            columnPitch = static_cast<int32_t>(widest);
        }
    }
    columnLeft.assign(static_cast<std::size_t>(columnCount) + 1, 0);
    for (int c = 1; c <= columnCount; ++c)
        columnLeft[static_cast<std::size_t>(c)] = columnPositions[1] + static_cast<double>(columnPitch) * (c - 1);
    // Rounded up, so an incomplete last row counts: 7 answers in 3 columns take (7 + 2) / 3 = 3
    // rows.
    rowCount = (n + columnCount - 1) / columnCount;

    // An answer wider than its column (the last column ends with the answer area) is wrapped to
    // that width, as the cut Other lines are; its row then takes the lines of its longest answer.
    orderColumns();
    const double areaEnd = columnPositions[1] + static_cast<double>(textColumnWidth);
    labelLines.assign(static_cast<std::size_t>(n) + 1, {});
    // Goes row by row because the answers side by side share a height: wrapped to 1, 3 and 2
    // lines, they take 3 lines of the page.
    for (int r = 0; r < rowCount; ++r) {
        std::size_t rowLines = 1;
        for (int c = 1; c <= columnCount; ++c) {
            const int p = r * columnCount + c;
            if (p > n) break;
            const auto a = static_cast<std::size_t>(columnOrder[static_cast<std::size_t>(p)]);
            const double right = c < columnCount ? columnLeft[static_cast<std::size_t>(c) + 1] : areaEnd;
            labelLines[a] = vantrel::wrapToWidth(printAnswerLines[a], right - columnLeft[static_cast<std::size_t>(c)],
                                                 [this](std::string_view text) { return printer_.textWidth(text); });
            rowLines = std::max(rowLines, labelLines[a].size());
        }
        questionLinesNeeded += static_cast<double>(rowLines);
    }
}

void QuestionnairePrintout::orderColumns() {
    // The answers run down the first column, then down the next: print position p (counted row
    // by row) holds answer columnOrder(p).
    const int n = answerCount();
    columnOrder.assign(static_cast<std::size_t>(n) + 1, 0);
    int next = 0;
    // With 5 answers in 2 columns and 3 rows, column 1 owns positions 1, 3 and 5 and takes answers
    // 1, 2 and 3; column 2 takes answers 4 and 5 at positions 2 and 4. Position 6 lies past the
    // end and is passed over. columnCount and rowCount must be set before the call.
    for (int c = 1; c <= columnCount; ++c)
        for (int r = 1; r <= rowCount; ++r) {
            const int position = (r - 1) * columnCount + c;
            if (position <= n) columnOrder[static_cast<std::size_t>(position)] = ++next;
        }
}

// Tries ever tighter arrangements until the points fit on one line. Attempt 1 has the end captions
// on the same line, attempt 2 moves them to a line above, attempt 3 drops the marks and attempt 4
// narrows the gap from 5 blanks to 2. At least one answer is required, which layoutAnswerBlock has
// checked.
void QuestionnairePrintout::layoutScale() {
    const int n = answerCount();
    const std::string left = printAnswerLines[static_cast<std::size_t>(n + 1)];
    const std::string right = printAnswerLines[static_cast<std::size_t>(n + 2)];
    const double rightWidth = printer_.textWidth(" " + trimmed(right));
    scaleAttempt = 1;
    scaleGap = 5;
    scaleRunsOn = false;
    bool fitted = false;
    // Each attempt measures again from the first point, because a change of captions, mark or gap
    // shifts all the points behind it.
    while (!fitted) {
        pointStart.assign(static_cast<std::size_t>(n) + 1, 0);
        pointEnd.assign(static_cast<std::size_t>(n) + 1, 0);
        scaleLineWidth = 0;
        fitted = true;
        for (int k = 1; k <= n; ++k) {
            const auto K = static_cast<std::size_t>(k);
            if (k == 1)
                pointStart[1] = scaleAttempt == 1 ? printer_.textWidth(left + " ") : 0;
            else
                pointStart[K] = pointEnd[K - 1] + printer_.textWidth(answerMark + std::string(static_cast<std::size_t>(scaleGap), ' '));
            // A point is its label and a blank, with the mark printed at pointEnd. If that takes
            // 180 and mark plus gap take 600, attempt 2 places the points at 0 to 180, 780 to 960
            // and 1560 to 1740.
            pointEnd[K] = pointStart[K] + printer_.textWidth(trimmed(printAnswerLines[K]) + " ");
            const double needed = pointEnd[K] + printer_.textWidth(answerMark) + rightWidth;
            if (roundWhole(needed) <= textColumnWidth) continue;
            if (scaleAttempt == 4) {
                // Nothing fits: the last attempt's spacing is kept and the points run on over
                // further lines (below), so that none is printed over another or off the paper.
                scaleRunsOn = true;
                continue;
            }
            ++scaleAttempt;
            // printScale leaves out the marks from this attempt on; the empty mark also removes
            // their width from the sums.
            if (scaleAttempt >= 3) answerMark.clear();
            if (scaleAttempt >= 4) scaleGap = 2;
            fitted = false;
            break;
        }
    }
    pointRow.assign(static_cast<std::size_t>(n) + 1, 0);
    scaleRowCount = 1;
    if (scaleRunsOn) {
        // The points start at the answer area's left edge; a point that would pass its end
        // begins the next line there.
        std::vector<double> cells(static_cast<std::size_t>(n) + 1, 0);
        for (int k = 1; k <= n; ++k)
            cells[static_cast<std::size_t>(k)] = printer_.textWidth(trimmed(printAnswerLines[static_cast<std::size_t>(k)]) + " ");
        const auto places = vantrel::runOnScale(
            cells, printer_.textWidth(answerMark),
            printer_.textWidth(answerMark + std::string(static_cast<std::size_t>(scaleGap), ' ')), textColumnWidth);
        for (int k = 1; k <= n; ++k) {
            const auto K = static_cast<std::size_t>(k);
            pointStart[K] = places[K].start;
            pointEnd[K] = places[K].end;
            pointRow[K] = places[K].row;
        }
        // Rows count from 0, so the last point's row plus one is the number of lines.
        scaleRowCount = places[static_cast<std::size_t>(n)].row + 1;
    }
    // Also the offset at which attempt 1 prints the right caption, one blank behind the last mark.
    scaleLineWidth = pointEnd[static_cast<std::size_t>(n)] + printer_.textWidth(answerMark + " ");
    if (scaleAttempt > 1) questionLinesNeeded += 1;
    questionLinesNeeded += scaleRowCount;
    if (scaleRunsOn) {
        scaleLeft = columnPositions[1];
        return;
    }
    // Centres the scale in the answer area. On one line the right caption counts too: 9000 - 6000
    // - 600 leaves 2400, so the scale starts 1200 in. With captions above, 9000 - 6000 gives 1500.
    if (scaleAttempt == 1)
        scaleLeft = columnPositions[1] + (textColumnWidth - scaleLineWidth - printer_.textWidth(right)) / 2;
    else
        scaleLeft = columnPositions[1] + (textColumnWidth - scaleLineWidth) / 2;
}

void QuestionnairePrintout::layoutWriteIn() {
    const int n = std::clamp<int>(current.questionRecord.answerCount, 0, 115);
    // The answer length in characters becomes inches: 25 gives 30 / 6 = 5 inches, and the maximum
    // of 115 gives 20.
    writeInLength = (n + 5) / 6.0;
    writeInLine.clear();
    if (textColumnWidth / 1440.0 >= writeInLength) {
        // Zero is the signal to printWriteIn that writeInLine holds the finished line.
        writeInLineCount = 0;   // one line of its own length
        const double underscore = printer_.textWidth("_");
        double width = 0;
        // Adds underscores while one more still fits the length. The test for a positive width
        // ends the loop on a font that reports no width, where it would otherwise run forever.
        while ((underscore + width) / 1440 <= writeInLength && underscore > 0) {
            writeInLine.insert(0, "_");
            width = static_cast<double>(roundWhole(printer_.textWidth(writeInLine)));
        }
        if (writeLineSpacing == 2) questionLinesNeeded += 1;
        questionLinesNeeded += 1;
    } else {
        // Rounded to the nearest number of full-width lines: 10 inches on a 6.5 inch column is
        // 1.54, so 2 lines. The longest length gets 4 lines whatever the width.
        writeInLineCount = static_cast<int>(std::floor(writeInLength / (textColumnWidth / 1440.0) + 0.5));
        if (n == 115) writeInLineCount = 4;
        writeInLineCount = std::clamp(writeInLineCount, 1, 4);
        questionLinesNeeded += writeInLineCount * writeLineSpacing - 1;
    }
}

void QuestionnairePrintout::printAnswerBlock() {
    const int type = questionType();
    if (type == core::infoText) {
        printer_.printLine();
        return;
    }
    if (type == core::openEnded) {
        printWriteIn();
        return;
    }
    if (!hasAnswerBlock()) return;   // a question without answers prints no block
    printer_.printLine();
    ++lineCount;
    if (type == core::ratingScale || type == core::scrollBar)
        printScale();
    else
        printColumns();
    // Starts the next page at once if the block has filled this one.
    printQuestionnairePageHeader();
}

// Uses the positions and scaleAttempt left by layoutScale, so that must have run for this same
// question. Each piece is placed by an absolute x, not by where the previous print ended.
void QuestionnairePrintout::printScale() {
    const int n = answerCount();
    const std::string left = printAnswerLines[static_cast<std::size_t>(n + 1)];
    const std::string right = printAnswerLines[static_cast<std::size_t>(n + 2)];
    const bool symbol = !settings_.paper.printSymbolFont.empty();
    if (scaleAttempt > 1) {
        printer_.setCurrentX(columnPositions[1]);
        printer_.print(left);
        printer_.setCurrentX(printer_.scaleWidth() - settings_.paper.printRight - printer_.textWidth(right) - 23);
        printer_.printLine(right);
        ++lineCount;
    }
    // Moves each label right within its cell, which ends in one blank; a quarter blank then
    // remains between the label and its mark.
    const double quarterBlank = printer_.textWidth(" ") * 3 / 4;
    for (int k = 1; k <= n; ++k) {
        const auto K = static_cast<std::size_t>(k);
        // The points are stored in order, so a change of row between neighbours means that the
        // current line is complete.
        if (scaleRunsOn && k > 1 && pointRow[K] != pointRow[K - 1]) {
            printer_.printLine();
            ++lineCount;
        }
        if (scaleAttempt == 1 && k == 1) {
            printer_.setCurrentX(scaleLeft);
            printer_.print(left);
        }
        printer_.setCurrentX(scaleLeft + pointStart[K] + quarterBlank);
        printer_.print(printAnswerLines[K]);
        if (scaleAttempt < 3) {
            printer_.setCurrentX(scaleLeft + pointEnd[K]);
            printMark(answerMark, symbol);
        }
        if (scaleAttempt == 1 && k == n) {
            printer_.setCurrentX(scaleLeft + scaleLineWidth);
            printer_.print(right);
        }
    }
    printer_.printLine();
    ++lineCount;
}

void QuestionnairePrintout::printColumns() {
    const int type = questionType();
    const int n = answerCount();
    // Depends on the column and row counts from layoutColumns, which also filled labelLines and
    // columnLeft.
    orderColumns();
    if (type == core::dualScale) {
        printer_.setFontUnderline(true);
        // Safe to index column 2 here, since a dual scale is laid out in two columns whatever its
        // number of answers.
        printer_.setCurrentX(columnLeft[1]);
        printer_.print(printAnswerLines[static_cast<std::size_t>(n + 1)]);
        printer_.setCurrentX(columnLeft[2]);
        printer_.printLine(printAnswerLines[static_cast<std::size_t>(n + 2)]);
        printer_.setFontUnderline(false);
    }
    // The marks of ranking and number fields are underscores, which stay in the text font even
    // when a symbol font is set.
    const bool symbol = !settings_.paper.printSymbolFont.empty() && type != core::ranking && type != core::multiField;
    // Row by row; a row with wrapped answers prints their further lines under the first ones.
    const double indent = printer_.textWidth(answerMark) + printer_.textWidth(" ");
    for (int r = 0; r < rowCount; ++r) {
        std::size_t rowLines = 1;
        for (int c = 1; c <= columnCount; ++c) {
            const int p = r * columnCount + c;
            if (p > n) break;
            const auto a = static_cast<std::size_t>(columnOrder[static_cast<std::size_t>(p)]);
            const auto& lines = labelLines[a];
            printer_.setCurrentX(columnLeft[static_cast<std::size_t>(c)]);
            printMark(answerMark, symbol);
            printer_.print(" " + (lines.empty() ? printAnswerLines[a] : lines.front()));
            rowLines = std::max(rowLines, lines.size());
        }
        // The first pass ends the line already printed, then each pass fills the next one. A row
        // of 3 lines adds 2 to lineCount here and 1 after the loop.
        for (std::size_t j = 1; j < rowLines; ++j) {
            ++lineCount;
            printer_.printLine();
            for (int c = 1; c <= columnCount; ++c) {
                const int p = r * columnCount + c;
                if (p > n) break;
                const auto& lines = labelLines[static_cast<std::size_t>(columnOrder[static_cast<std::size_t>(p)])];
                // Skips only this answer: one in a later column may still have lines left.
                if (j >= lines.size()) continue;
                printer_.setCurrentX(columnLeft[static_cast<std::size_t>(c)] + indent);
                printer_.print(lines[j]);
            }
        }
        printer_.printLine();
        ++lineCount;
    }
}

void QuestionnairePrintout::printWriteIn() {
    if (writeInLineCount == 0) {
        if (writeLineSpacing == 2) {
            printer_.printLine();
            ++lineCount;
        }
        printer_.setCurrentX(columnPositions[1]);
        printer_.printLine(writeInLine);
        ++lineCount;
        return;
    }
    printer_.printLine();
    ++lineCount;
    const double underscore = printer_.textWidth("_");
    // Fills the answer width: 9000 with an underscore of 120 gives 75. A font without width gives
    // an empty line, and the cap of 10000 bounds the string.
    const long long count = underscore > 0 ? std::max(0LL, roundWhole(textColumnWidth / underscore)) : 0;
    const std::string line(static_cast<std::size_t>(std::min(count, 10000LL)), '_');
    for (int i = 1; i <= writeInLineCount; ++i) {
        // No extra line before the first one, as the blank line above already gives it room to
        // write.
        if (i > 1 && writeLineSpacing == 2) printer_.printLine();
        printer_.setCurrentX(columnPositions[1]);
        printer_.printLine(line);
    }
    lineCount += writeInLineCount * writeLineSpacing - 1;
}

}  // namespace quillmark
