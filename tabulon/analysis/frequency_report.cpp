/*
 * Prints counted answers question by question: the question's wrapped text on the left, and beside
 * it one row per answer or keyword with count, percentage and label. The counts come ready-made
 * from the analysis state; a run measures the columns for the current font, then for each selected
 * question prints a preceding information text, builds the row labels and sets both sides line by
 * line. The state's line count and page number are shared with the page header routine, so each
 * printed line has to be followed by addLine. Events are processed between steps, and a closed
 * survey, an unreadable question or a runtime error unwinds by exception to run(), which discards
 * the document.
 */
#include "tabulon/analysis/frequency_report.h"

#include <algorithm>
#include <climits>

#include "core/dialogs/event_pacer.h"
#include "core/dialogs/status.h"
#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/table_printout.h"

namespace tabulon {

namespace {

// splitRowLabel cuts at most one time fewer than this, so the fourth line takes whatever is left,
// even if it is wider than the column.
constexpr int LabelLinesPerRow = 4;

// A question could not be read and the user gave up on it (the reader has asked already): the
// report stops without a further message.
struct QuestionUnreadable {};
// The survey whose counts are printed was closed or reset in an event pass of the printing.
struct CountsGone {};

std::string normalised(std::string text) {
    core::normaliseSpaces(text);
    return text;
}

std::string percentText(int32_t count, int32_t base) { return basic::formatPercent(core::divideOrZero(count, base)); }

std::string averageText(float value) { return basic::formatFixed(value, 2, 2); }

// Answers count from 1. An index of 0 or past the end gives 0, so the callers below can add up a
// range without checking it against the table.
int32_t countAt(const std::vector<int32_t>& counts, int i) {
    return i >= 1 && static_cast<std::size_t>(i) < counts.size() ? counts[static_cast<std::size_t>(i)] : 0;
}

// The top two of answers first..last (first and last inclusive): the first two, or the last two
// with choice 2; a range of one or two answers gives what it holds.
int32_t topTwo(const std::vector<int32_t>& counts, int first, int last, int16_t choice) {
    // With answers 4..6, n is 3: choice 2 adds answers 5 and 6, any other choice adds 4 and 5. An
    // empty range, such as a half of a dual scale without answers, gives 0.
    const int n = last - first + 1;
    if (n <= 0) return 0;
    if (n == 1) return countAt(counts, first);
    if (n == 2 || choice != 2) return countAt(counts, first) + countAt(counts, first + 1);
    return countAt(counts, last - 1) + countAt(counts, last);
}

// Weights run from 1 at `first`, whatever its number, so the second column of a dual scale is
// averaged on its own 1..m. Counts 2, 1, 1 with base 4 give (2 + 2 + 3) / 4 = 1.75. The sum is 64
// bits wide because weight times count can pass 32 bits.
float weightedAverage(const std::vector<int32_t>& counts, int first, int last, int32_t base) {
    long long sum = 0;
    for (int i = first; i <= last; ++i) sum += static_cast<long long>(i - first + 1) * countAt(counts, i);
    if (base == 0) return 0;
    return static_cast<float>(static_cast<double>(sum) / base);
}

// One run of the report.
class FrequencyReport {
public:
    FrequencyReport(AnalysisState& state, const vantrel::PrintSettings& settings, print::Printer& printer)
        : state_(state), survey_(state.survey), settings_(settings), printer_(printer), host_(state.survey.host),
          pacer_(host_) {}

    FrequencyReportResult run();

private:
    // The line count stays within 16 bits. Going past 32767 raises a runtime error that run()
    // catches, which ends the report as Failed.
    void addLine() {
        if (state_.lineCount >= INT16_MAX) throw basic::BasicError(6, "Overflow");
        ++state_.lineCount;
    }
    void header() { printAnalysisPageHeader(state_, settings_, printer_); }
    // Gives the header routine the line count run() starts with (500), so the next text begins as
    // at the start of a report. The first selected question is exempt while page 1 is open: if it
    // is too long for one page, a break would only leave an empty page before it. The header is
    // called in both cases.
    void breakPageUnlessFirst(int position) {
        if (!(position == 1 && state_.pageNumber == 1)) state_.lineCount = 500;
        header();
    }
    void printInstruction(int position, int question);
    void printQuestion(int position, int question);
    std::vector<std::string> rowLabels(int16_t type, bool keywords);
    std::string averageFor(int position, int16_t type, int rows) const;
    void printQuestionLines(int position, int question, const std::vector<std::string>& textLines,
                            const std::vector<std::string>& labelLines, const std::vector<bool>& rowStarts);
    void printRowFigures(int position, int row);
    void eventPass();
    bool cancelled();

    AnalysisState& state_;
    core::SurveySession& survey_;
    const vantrel::PrintSettings& settings_;
    print::Printer& printer_;
    forms::Host& host_;
    // Must stay declared after host_: members are initialised in declaration order, and the pacer
    // is built from host_.
    core::EventPacer pacer_;
    // Filled by run() before anything is printed; the other methods rely on it.
    FrequencyColumns cols_;
};

// Processing events can let the user close or reset the survey, so the counts are checked after
// it, and on every call even when no events were due. Code that follows a call may read the count
// tables again.
void FrequencyReport::eventPass() {
    if (pacer_.due()) host_.doEvents();
    if (state_.countsGone()) throw CountsGone{};
}

// Events go first, so that a click on the cancel button still waiting in the queue is seen now.
// Can throw CountsGone. The flag uses -1 for true.
bool FrequencyReport::cancelled() {
    eventPass();
    return state_.progress.cancelRequested == -1;
}

// Prints the information text standing directly before the question, if there is one; only the
// immediate predecessor is looked at. It loads that text into survey_.question, so it has to run
// before printQuestion, which loads the question itself.
void FrequencyReport::printInstruction(int position, int question) {
    if (question <= 1 || question - 1 > survey_.tables.questionCount()) return;
    if (survey_.tables.questionTypes[static_cast<std::size_t>(question - 1)] != core::infoText) return;
    if (core::loadQuestion(survey_, question - 1, true) != core::ReadStatus::Read)
        throw QuestionUnreadable{};
    const std::string text = normalised(survey_.question.questionText);
    // An estimate from the average character width, made before wrapping: 80 characters of width
    // 100 in a column of 5000 give 1.6 + 1 = 2.6 lines. The real number of lines may differ.
    const double estimate = cols_.averageCharacter * static_cast<double>(text.size()) / cols_.instructionWidth + 1;
    if (state_.lineCount + estimate >= settings_.linesPerPage) breakPageUnlessFirst(position);
    printer_.printLine();
    addLine();
    for (const std::string& line : wrapPrintedText(text, cols_.instructionWidth, printer_)) {
        printer_.setCurrentX(cols_.column[1]);
        printer_.printLine(line);
        addLine();
    }
}

// Prints without ending the line, since the label follows in column 4. The percentage is taken of
// all eligible respondents or of those who answered this question, depending on percentOfEligible.
void FrequencyReport::printRowFigures(int position, int row) {
    const int32_t count = state_.crossCounts.at(0, position, row);
    const int32_t base = state_.percentOfEligible != 0 ? state_.crossCounts.at(0, 0, 0)
                                                       : state_.baseCounts.at(position, 0);
    const std::string countText = std::to_string(count);
    // Right-aligns the figure in the room of seven digits; a longer number would reach to the left
    // of the column.
    printer_.setCurrentX(cols_.column[2] + printer_.textWidth("1234567") - printer_.textWidth(countText));
    printer_.print(countText);
    const std::string percent = percentText(count, base);
    printer_.setCurrentX(cols_.column[3] + printer_.textWidth("100.00%") - printer_.textWidth(percent));
    printer_.print(percent);
}

// The rows: the keywords of a keyword report, else the question's answers (element 0 unused).
std::vector<std::string> FrequencyReport::rowLabels(int16_t type, bool keywords) {
    std::vector<std::string> labels(1);
    if (keywords) {
        for (int k = 1; k <= state_.keywordCount && static_cast<std::size_t>(k) < state_.keywords.size(); ++k)
            labels.push_back(state_.keywords[static_cast<std::size_t>(k)]);
        // Replaces the text of the loaded question, so this has to happen after loadQuestion and
        // before printQuestion copies the text for wrapping.
        if (survey_.analysisSource == 2) survey_.question.questionText = "Verbatim Comment Analysis";
        return labels;
    }
    std::vector<std::string> printLabels;
    core::copyAnswerLabelsForPrint(survey_.question, printLabels);
    const int n = std::clamp<int>(survey_.question.questionRecord.answerCount, 0, MaxAnswerNumber);
    for (int a = 1; a <= n; ++a) {
        std::string label = normalised(printLabels[static_cast<std::size_t>(a)]);
        labels.push_back(label.empty() ? " " : label);
    }
    // Rating scales and sliders: the end-point labels beside the first and the last point.
    const bool scale = type == core::ratingScale || type == core::scrollBar;
    // The two end-point labels lie behind the n answer labels, at n + 1 and n + 2, hence the size
    // test. With a single answer both are appended to the same label.
    if (scale && n >= 1 && static_cast<std::size_t>(n) + 2 < printLabels.size()) {
        labels[1] += " " + printLabels[static_cast<std::size_t>(n) + 1];
        labels[static_cast<std::size_t>(n)] += " " + printLabels[static_cast<std::size_t>(n) + 2];
    }
    return labels;
}

// The average line: fixed-choice reports of single choice, rating, slider and dual scale.
std::string FrequencyReport::averageFor(int position, int16_t type, int rows) const {
    // Copies the row counts into a table numbered from 1, as averageLine expects. The base is
    // always the respondents who answered, even when the row percentages are taken of all eligible
    // ones.
    std::vector<int32_t> counts(static_cast<std::size_t>(rows) + 1, 0);
    for (int k = 1; k <= rows; ++k) counts[static_cast<std::size_t>(k)] = state_.crossCounts.at(0, position, k);
    const int16_t choice = type == core::singleChoice ? state_.topTwoSingle
                           : type == core::ratingScale ? state_.topTwoRating
                           : type == core::scrollBar ? state_.topTwoScroll
                                                     : state_.topTwoDual;
    return averageLine(type, counts, state_.baseCounts.at(position, 0), choice);
}

// Loads the question, prepares both sides completely, decides on a page break and only then
// prints, so the break can take the height of the whole question into account.
void FrequencyReport::printQuestion(int position, int question) {
    const bool keywords = survey_.analysisSource == 2 || survey_.analysisSource == 3;
    if (core::loadQuestion(survey_, question, true) != core::ReadStatus::Read)
        throw QuestionUnreadable{};
    const int16_t type = survey_.tables.questionTypes[static_cast<std::size_t>(question)];
    const std::vector<std::string> labels = rowLabels(type, keywords);
    const int rows = static_cast<int>(labels.size()) - 1;

    // Throws if the survey went away, before the count tables are read below. A cancel request
    // noticed here takes effect at the next question.
    eventPass();
    std::string q = normalised(survey_.question.questionText);
    // wrapPrintedText returns no lines for empty text, and the question number is printed with the
    // first text line; the blank keeps that line.
    if (q.empty()) q = " ";

    std::string average;
    const bool topTwoType = type == core::singleChoice || type == core::ratingScale || type == core::scrollBar ||
                            type == core::dualScale;
    if (!keywords && state_.includeTopTwo != 0 && topTwoType)
        average = averageFor(position, type, rows);

    // The label lines, each marked whether it begins a row.
    std::vector<std::string> labelLines;
    std::vector<bool> rowStarts;
    const double labelWidth = 20 * cols_.averageCharacter;
    for (int k = 1; k <= rows; ++k) {
        bool first = true;
        for (std::string& line : splitRowLabel(labels[static_cast<std::size_t>(k)], labelWidth, printer_)) {
            labelLines.push_back(std::move(line));
            rowStarts.push_back(first);
            first = false;
        }
    }
    const int labelCount = static_cast<int>(labelLines.size());

    double questionEstimate = cols_.averageCharacter * static_cast<double>(q.size()) / cols_.questionWidth + 1;
    if (!average.empty()) questionEstimate += 1;
    if (state_.lineCount + questionEstimate >= settings_.linesPerPage ||
        state_.lineCount + labelCount + 1 >= settings_.linesPerPage)
        breakPageUnlessFirst(position);

    std::vector<std::string> textLines = wrapPrintedText(q, cols_.questionWidth, printer_);
    // Wrapped separately, so the average begins on a line of its own below the question text.
    if (!average.empty())
        for (std::string& line : wrapPrintedText(average, cols_.questionWidth, printer_)) textLines.push_back(std::move(line));
    printQuestionLines(position, question, textLines, labelLines, rowStarts);
}

// The question's lines beside its label lines; the first label line of each row carries the
// row's count and percentage, and the question number stands before the first line.
void FrequencyReport::printQuestionLines(int position, int question, const std::vector<std::string>& textLines,
                                         const std::vector<std::string>& labelLines,
                                         const std::vector<bool>& rowStarts) {
    const int labelCount = static_cast<int>(labelLines.size());
    int row = 0;
    int i = 0;
    // Finishes the current line: with the row figures and label if a label line is left, otherwise
    // with a bare line end. `row` advances only on a line that begins a row, which keeps it equal
    // to the answer or keyword number in the count tables even when labels are split.
    const auto labelPart = [&](int lineIndex) {
        if (lineIndex < labelCount) {
            if (rowStarts[static_cast<std::size_t>(lineIndex)]) {
                ++row;
                printRowFigures(position, row);
            }
            printer_.setCurrentX(cols_.column[4]);
            printer_.printLine(basic::trim(labelLines[static_cast<std::size_t>(lineIndex)]));
        } else {
            printer_.printLine();
        }
        addLine();
    };
    for (const std::string& text : textLines) {
        header();
        if (i == 0) {
            printer_.printLine();
            addLine();
            // The blank line may have filled the page, so the header is asked for again before the
            // number is printed.
            header();
            printer_.setCurrentX(settings_.printLeft);
            printer_.printNumber(question);
        }
        printer_.setCurrentX(cols_.column[1]);
        printer_.print(text);
        labelPart(i);
        ++i;
    }
    // `i` carries on from the first loop. With 2 text lines and 5 label lines, that loop prints
    // labels 0 and 1 and this one 2 to 4.
    for (; i < labelCount; ++i) {
        header();
        labelPart(i);
    }
}

// Checks acceptance and the counts first, then the font, and opens the status window last, so the
// early returns have no window or document to clean up.
FrequencyReportResult FrequencyReport::run() {
    if (state_.printDialogAccepted != -1) return FrequencyReportResult::NotAccepted;
    if (state_.countsGone()) return FrequencyReportResult::SurveyGone;
    state_.pageNumber = 0;
    state_.lineCount = 500;
    cols_ = measureFrequencyColumns(settings_, printer_);
    auto& cp = state_.columnPositions;
    if (cp.size() < 117) cp.resize(117, 0.0f);
    for (int c = 1; c <= 4; ++c) cp[static_cast<std::size_t>(c)] = static_cast<float>(cols_.column[c]);
    // Refuses a font that leaves the question column less than a third of the printable width. For
    // a positive printable width this also rules out a zero or negative column, which the line
    // estimates divide by.
    if (settings_.printableWidth / 3 > cols_.questionWidth) {
        host_.msgBox("Select a Smaller Font Size", forms::MsgButtons::OK, forms::MsgIcon::Information,
                     "Font Size Too Large");
        return FrequencyReportResult::FontTooLarge;
    }

    printer_.setDocumentName(core::printoutName(survey_.files.surveyPath, "frequency report"));
    core::Status& status = state_.Status.get();
    status.setCaption("Question Report Status");
    status.labelProcessingStatus.setCaption("Formatting Question");
    status.buttonCancelPrint.setVisible(true);
    status.labelProcessingTopCat.setVisible(false);
    status.labelProcessingSubCat.setVisible(false);
    status.labelProcessingQuestion.setVisible(true);
    status.beginWork();   // clears cancelRequested, takes the menus away until the window goes

    FrequencyReportResult result = FrequencyReportResult::Printed;
    try {
        for (int s = 1; s <= state_.selectedCount; ++s) {
            const int q = state_.questionAt(s);
            // The window may have been closed in an event pass, so its caption is set only while
            // it is loaded.
            if (core::Status* shown = state_.Status.ifLoaded())
                shown->labelProcessingQuestion.setCaption(survey_.analysisSource == 2
                                                              ? std::string("Comment Frequency Analysis")
                                                              : "Question Number : " + basic::strLong(q));
            // Questions outside the chosen range are skipped, but `s` still counts them: it is the
            // selection position under which the counts are stored.
            if (q < state_.fromQuestion || q > state_.toQuestion || q < 1 || q > survey_.tables.questionCount())
                continue;
            printInstruction(s, q);
            // A cancelled report ends its document normally with what has been printed so far,
            // unlike the failures below, which abort it. The break then leads past the second
            // endDoc.
            if (cancelled()) {
                printer_.endDoc();
                result = FrequencyReportResult::Cancelled;
                break;
            }
            // Comes before printQuestion so that its page-fit test works with the line count the
            // header leaves.
            header();
            printQuestion(s, q);
        }
        if (result == FrequencyReportResult::Printed) printer_.endDoc();
    } catch (const CountsGone&) {
        // Pages of counts that no longer belong to an open survey go nowhere.
        printer_.abortDoc();
        state_.Status.unload();
        host_.setPointer(forms::Pointer::Default);
        return FrequencyReportResult::SurveyGone;
    } catch (const QuestionUnreadable&) {
        printer_.abortDoc();
        state_.Status.unload();
        host_.setPointer(forms::Pointer::Default);
        return FrequencyReportResult::Failed;
    } catch (const basic::BasicError& error) {
        // The partly printed document is discarded, so that none of it mixes with the next job.
        printer_.abortDoc();
        // The status window and the pointer are put back before a message box appears. The general
        // message is shown only when showFileError returns that it does not know the error.
        state_.Status.unload();
        host_.setPointer(forms::Pointer::Default);
        if (core::showFileError(host_, error, core::Program::Tabulon) == core::FileErrorUnknown)
            host_.msgBox(core::unexpectedFileErrorMessage(error), forms::MsgButtons::OK, forms::MsgIcon::None,
                         "Error Message");
        return FrequencyReportResult::Failed;
    }
    state_.Status.unload();
    return result;
}

}  // namespace

// Needs the printer set to the font of the report, since all widths are measured with it.
FrequencyColumns measureFrequencyColumns(const vantrel::PrintSettings& settings, print::Printer& printer) {
    FrequencyColumns c;
    c.averageCharacter = printer.textWidth(vantrel::textSample) / 20;
    const double number = printer.textWidth("Number ");
    c.instructionWidth = basic::roundHalfEven(settings.printableWidth - number);
    double w = settings.printableWidth;
    // Rounding after each subtraction can differ from rounding once at the end: 100 - 10.4 gives
    // 90, then 90 - 5.4 gives 85, whereas 100 - 15.8 would give 84.
    w = basic::roundHalfEven(w - 26 * c.averageCharacter);
    w = basic::roundHalfEven(w - number);
    w = basic::roundHalfEven(w - printer.textWidth("1234567  "));
    w = basic::roundHalfEven(w - printer.textWidth("100.00%  "));
    c.questionWidth = w;
    c.column[1] = settings.printLeft + number;
    // The two blanks before the count column are not taken off `w`; they come out of the 26
    // average characters kept for the labels.
    c.column[2] = c.column[1] + w + printer.textWidth("  ");
    c.column[3] = c.column[2] + printer.textWidth("1234567  ");
    c.column[4] = c.column[3] + printer.textWidth("100.00%  ");
    return c;
}

// Collects characters until the line reaches the width, then goes back to just after its last
// blank unless the next character is a blank or the text has ended. At ten characters a line, "one
// two three" first collects "one two th" and is cut to "one two ", leaving "three". A word without
// a blank before it is cut where it stands. Each pass takes at least one character, so the loop
// ends.
std::vector<std::string> wrapPrintedText(const std::string& text, double width, print::Printer& printer) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        std::string line;
        while (end < text.size()) {
            line += text[end];
            ++end;
            if (printer.textWidth(line) >= width) break;
        }
        std::size_t taken = line.size();
        const bool ended = end >= text.size();
        if (!ended && text[end] != ' ') {
            const std::size_t blank = line.rfind(' ');
            if (blank != std::string::npos) taken = blank + 1;
        }
        // Leading blanks are dropped from the printed line only; `taken` still counts them, so the
        // position in the text stays right.
        lines.push_back(basic::ltrim(line.substr(0, taken)));
        pos += taken;
    }
    return lines;
}

// Unlike wrapPrintedText, keeps each cut line within the width where at least one character fits,
// and limits the number of lines. An empty label still gives one line, so each row has a line to
// carry its figures.
std::vector<std::string> splitRowLabel(const std::string& label, double width, print::Printer& printer) {
    std::vector<std::string> lines;
    std::string rest = label;
    int splits = 0;
    while (printer.textWidth(rest) > width && splits < LabelLinesPerRow - 1) {
        // F: the longest prefix that stays within the width (at least one character).
        std::size_t fit = 0;
        while (fit < rest.size() && printer.textWidth(rest.substr(0, fit + 1)) <= width) ++fit;
        // At least one character is taken, or the loop would make no progress in a column narrower
        // than a character.
        if (fit == 0) fit = 1;
        // P: the last blank among those characters and the first one that did not fit.
        std::size_t lastBlank = 0;   // 1-based, 0 = none
        for (std::size_t i = 0; i <= fit && i < rest.size(); ++i)
            if (rest[i] == ' ') lastBlank = i + 1;
        // A blank among the first nine characters is ignored: the word is cut rather than leaving
        // a very short line. With room for 20 characters, "Strongly disagree with this" has its
        // last usable blank at 18, so the line ends there and "with this" remains.
        if (lastBlank < 10) lastBlank = 0;
        if (fit < rest.size() && rest[fit] != ' ' && lastBlank != 0) fit = lastBlank;
        fit = std::min(fit, rest.size());
        lines.push_back(rest.substr(0, fit));
        std::size_t next = fit;
        // When the cut falls just before a blank, that blank is dropped so the next line does not
        // begin with it.
        if (next < rest.size() && rest[next] == ' ') ++next;
        rest = rest.substr(next);
        ++splits;
    }
    lines.push_back(rest);
    return lines;
}

// Element 0 of `counts` is unused, so the number of answers is the size less one. Counts 2, 1, 1
// with base 4 and choice 1 give an average of 1.75 and a satisfaction share of 3 out of 4.
std::string averageLine(int16_t type, const std::vector<int32_t>& counts, int32_t base, int16_t choice) {
    const int n = static_cast<int>(counts.size()) - 1;
    if (type == core::singleChoice || type == core::ratingScale || type == core::scrollBar) {
        const float average = weightedAverage(counts, 1, n, base);
        const int32_t top = topTwo(counts, 1, n, choice);
        return "[Ave = " + averageText(average) + "] [Sat. = " + basic::trim(percentText(top, base)) + "] ";
    }
    if (type == core::dualScale) {
        // The first half of the answers belongs to column 1: of 10 answers, 1..5 and 6..10. Both
        // columns share one base, the respondents who answered the question.
        const int m = n / 2;
        const float average1 = weightedAverage(counts, 1, m, base);
        const float average2 = weightedAverage(counts, m + 1, n, base);
        const int32_t top1 = topTwo(counts, 1, m, choice);
        const int32_t top2 = topTwo(counts, m + 1, n, choice);
        return "[Column 1 Ave= " + averageText(average1) + " Sat.= " + basic::trim(percentText(top1, base)) +
               "] [Column 2 Ave= " + averageText(average2) + " Sat.= " + basic::trim(percentText(top2, base)) + "]";
    }
    return {};
}

// The report object keeps references to all three arguments, so it lives only for this call, and
// each call starts with fresh columns and pacing.
FrequencyReportResult printFrequencyReport(AnalysisState& state, const vantrel::PrintSettings& settings,
                                           print::Printer& printer) {
    FrequencyReport report(state, settings, printer);
    return report.run();
}

}  // namespace tabulon
