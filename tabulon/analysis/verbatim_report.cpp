/*
 * Prints the answers to open-ended questions, or the respondents' comments, as a paged report,
 * optionally split by the answers of a grouping question. run() goes through the selected
 * questions, then the groups, then all respondents; printGroup gets each text from verbatimTextOf
 * and hands it to printText for wrapping. Paging rests on lineCount and pageNumber in the shared
 * AnalysisState: pageHeader does nothing until lineCount reaches linesPerPage, so it can be called
 * before any output, and setting lineCount to 500 forces a new page for budgets up to that size. A
 * cancelled report keeps what was printed, while a BasicError discards the document.
 */
#include "tabulon/analysis/verbatim_report.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/dialogs/event_pacer.h"
#include "core/dialogs/status.h"
#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

// The part of a stored pair "left 255 right 255" before the first mark, or between the first and
// the second; empty for a text of two characters or fewer.
std::string pairPart(const std::string& text, int part) {
    // With | for the mark, "4|7|" gives "4" for part 0 and "7" for part 1. Without the closing
    // mark, as in "4|7", the second part is empty.
    if (text.size() <= 2) return {};
    const std::size_t first = text.find(basic::SegmentMark);
    if (part == 0) return first == std::string::npos ? std::string() : text.substr(0, first);
    if (first == std::string::npos) return {};
    const std::size_t second = text.find(basic::SegmentMark, first + 1);
    if (second == std::string::npos) return {};
    return text.substr(first + 1, second - first - 1);
}

// Serves a single report. It holds references to the state, settings, printer and request, so all
// of them must outlive it.
class VerbatimReport {
public:
    VerbatimReport(AnalysisState& state, const vantrel::PrintSettings& settings, print::Printer& printer,
                   const VerbatimRequest& request)
        : state_(state), survey_(state.survey), settings_(settings), printer_(printer), request_(request),
          host_(state.survey.host), pacer_(host_) {}

    VerbatimReportResult run();

private:
    // Adds in int and stops at 32767. A wrapped, negative count would stay below the page budget
    // and suppress page breaks.
    void addLines(int n) {
        const int value = state_.lineCount + n;
        state_.lineCount = static_cast<int16_t>(std::min(value, int{INT16_MAX}));
    }
    void pageHeader();
    void printText(const std::string& text);
    void showStatus();
    std::vector<std::string> groupLabelsOf(int16_t groupingQuestion, int& groups);
    void printQuestionHeading(int question);
    bool printGroup(int question, int16_t groupingQuestion, int group, const std::string& groupLabel);

    AnalysisState& state_;
    core::SurveySession& survey_;
    const vantrel::PrintSettings& settings_;
    print::Printer& printer_;
    const VerbatimRequest& request_;
    // Must stay declared before pacer_: members are initialised in declaration order, and pacer_
    // is built from host_.
    forms::Host& host_;
    core::EventPacer pacer_;
};

void VerbatimReport::pageHeader() {
    if (state_.lineCount < settings_.linesPerPage) return;
    // Page number 0 means that nothing is printed yet, so the first page needs no feed. The feed
    // has to come before the position is set, because the top margin belongs to the new page.
    if (state_.pageNumber != 0) printer_.newPage();
    printer_.setForeColor(0);
    printer_.setCurrentY(settings_.printTop);
    // The page number is 16 bits wide; going past 32767 ends the report through the error path of
    // run().
    if (state_.pageNumber == INT16_MAX) throw basic::BasicError(basic::err::Overflow, "Overflow");
    ++state_.pageNumber;
    const double pageWidth = printer_.scaleWidth();
    const core::SurveyHeader& h = survey_.surveyHeader;
    const std::string title = basic::trim(h.surveyTitle);
    printer_.setFontBold(true);
    printer_.setFontUnderline(true);
    printer_.setCurrentX((pageWidth - printer_.textWidth(title)) / 2);
    printer_.print(title);
    printer_.setFontBold(false);
    printer_.setFontUnderline(false);
    // Placed by the width of "Page :" and the number, printed as "Page" and a number item.
    printer_.setCurrentX(pageWidth - settings_.printRight -
                         printer_.textWidth("Page :" + basic::strLong(state_.pageNumber) + " "));
    printer_.print("Page ");
    printer_.printNumberLine(state_.pageNumber);
    printer_.printLine();
    // The title and the page number share one line, and the empty line below is the second.
    state_.lineCount = 2;
    if (state_.pageNumber == 1 && settings_.includeReturnAddress == 1) {
        const std::string first = basic::trim(h.addressLines[0]);
        printer_.setCurrentX((pageWidth - printer_.textWidth(first)) / 2);
        printer_.printLine(first);
        // The remaining address lines are joined into a single centred line without the blank
        // ones: "1 Test Road", "" and "Town" become "1 Test Road, Town".
        std::string rest;
        for (std::size_t i = 1; i < h.addressLines.size(); ++i) {
            const std::string line = basic::trim(h.addressLines[i]);
            if (line.empty()) continue;
            if (!rest.empty()) rest += ", ";
            rest += line;
        }
        printer_.setCurrentX((pageWidth - printer_.textWidth(rest)) / 2);
        printer_.printLine(rest);
        printer_.printLine();
        addLines(5);
    }
}

void VerbatimReport::printText(const std::string& text) {
    const double average = printer_.textWidth(vantrel::textSample) / 20;
    const double width = settings_.printableWidth;
    const double estimate = 1 + average * static_cast<double>(basic::rtrim(text).size()) / width;
    if (state_.lineCount + estimate >= settings_.linesPerPage) {
        state_.lineCount = 500;
        pageHeader();
    }
    bool firstLine = true;
    std::size_t consumed = 0;
    while (consumed < text.size()) {
        std::string line;
        std::size_t next = consumed;
        // Collects characters until the line reaches the printable width. Line breaks in the
        // answer become blanks, so its paragraphs run together.
        while (next < text.size()) {
            char c = text[next++];
            if (c == '\r' || c == '\n') c = ' ';
            line += c;
            if (printer_.textWidth(line) >= width) break;
        }
        // When the width cuts a word, the line goes back to its last blank: "red gre" out of "red
        // green" keeps "red " and the next line starts at "green". A word with no blank before it
        // is split at the width. At least one character is kept each time, so the loop always
        // moves on.
        std::size_t kept = line.size();
        const bool ended = next >= text.size();
        const bool blankFollows = !ended && (text[next] == ' ' || text[next] == '\r' || text[next] == '\n');
        if (!ended && !blankFollows && line.back() != ' ') {
            const std::size_t blank = line.rfind(' ');
            if (blank != std::string::npos) kept = blank + 1;
        }
        consumed += kept;
        pageHeader();
        // One empty line separates this text from the one before. It may itself fill the page,
        // hence the second header check before the text is printed.
        if (firstLine) {
            printer_.printLine();
            addLines(1);
            pageHeader();
            firstLine = false;
        }
        printer_.setCurrentX(settings_.printLeft);
        printer_.printLine(basic::trim(line.substr(0, kept)));
        addLines(1);
        pageHeader();
    }
}

// The Cancel button shown here is what printGroup polls for through cancelRequested; run() unloads
// the window when the report ends or fails.
void VerbatimReport::showStatus() {
    core::Status& status = state_.Status.get();
    status.setCaption("Print Verbatim Status");
    status.labelProcessingStatus.setCaption("Processing Categories");
    status.buttonCancelPrint.setVisible(true);
    status.labelProcessingTopCat.setVisible(true);
    status.labelProcessingSubCat.setVisible(true);
    status.labelProcessingQuestion.setVisible(false);
    status.beginWork();
}

// The answers of the grouping question, one group each (element 0 unused); an unreadable
// grouping question leaves no group.
std::vector<std::string> VerbatimReport::groupLabelsOf(int16_t groupingQuestion, int& groups) {
    std::vector<std::string> groupLabels(1);
    // The limit keeps the label lookups below within the permitted answer numbers, whatever count
    // is stored.
    groups = std::clamp<int>(survey_.tables.answerCounts[static_cast<std::size_t>(groupingQuestion)], 0, MaxAnswerNumber);
    survey_.analysisSource = 1;
    // The labels can be read only after the question is selected. With 0 groups, run() prints the
    // question headings but no texts.
    if (core::selectQuestion(survey_, groupingQuestion) != core::ReadStatus::Read) groups = 0;
    for (int a = 1; a <= groups; ++a) groupLabels.push_back(survey_.question.answerLabels[static_cast<std::size_t>(a)]);
    return groupLabels;
}

void VerbatimReport::printQuestionHeading(int question) {
    const core::QuestionTables& tables = survey_.tables;
    // Each question starts on a fresh page, even if the last one is nearly empty.
    state_.lineCount = 500;
    pageHeader();
    printer_.setCurrentX(settings_.printLeft);
    const std::string label = question >= 1 && question <= tables.questionCount()
                                  ? tables.questionLabels[static_cast<std::size_t>(question)]
                                  : std::string();
    printer_.printLine("Responses for Open Ended question # " + label);
    printer_.printLine();
    addLines(2);
}

// The texts of one group of respondents (those who chose answer `group` of the grouping question,
// or everyone without one), under the group's heading. False when the user cancelled.
bool VerbatimReport::printGroup(int question, int16_t groupingQuestion, int group, const std::string& groupLabel) {
    core::WorkingAnswers& answers = survey_.answers;
    if (groupingQuestion != 0) {
        printer_.setFontBold(true);
        printer_.setCurrentX(settings_.printLeft);
        printer_.printLine("Verbatim for > " + survey_.tables.questionLabels[static_cast<std::size_t>(groupingQuestion)] +
                           " > " + groupLabel);
        printer_.setFontBold(false);
        addLines(2);
    }
    // Restarts the reading at the first respondent. Each group is a full pass over the data, and
    // the end flag left by the pass before would keep this loop from starting.
    answers.currentRespondent = 0;
    answers.noMoreRespondents = 0;
    while (answers.noMoreRespondents == 0) {
        if (pacer_.due()) host_.doEvents();
        // Checked before each respondent is read, after waiting events such as a click on Cancel
        // had a chance to run. Ending the document here keeps the pages printed so far.
        if (state_.progress.cancelRequested == -1) {
            printer_.endDoc();
            return false;
        }
        pageHeader();
        const core::ReadStatus read = core::advanceToNextRespondent(survey_);
        if (read == core::ReadStatus::Finished || answers.noMoreRespondents != 0) break;
        // A record that cannot be read is passed over and the report goes on with the next one.
        if (read == core::ReadStatus::Failed || read == core::ReadStatus::GaveUp) continue;
        if (groupingQuestion != 0) {
            const auto gi = static_cast<std::size_t>(groupingQuestion);
            // Respondents without a stored choice for the grouping question belong to no group.
            if (gi >= answers.chosenAnswers.size() || answers.chosenAnswers[gi] != group) continue;
        }
        const std::string text = verbatimTextOf(survey_, request_.comments, question);
        if (basic::trim(text).empty()) continue;
        printText(text);
    }
    return true;
}

VerbatimReportResult VerbatimReport::run() {
    // -1 is the BASIC value for true; other values leave the state and the printer untouched.
    if (state_.printDialogAccepted != -1) return VerbatimReportResult::NotAccepted;
    if (!request_.comments && state_.selectedCount <= 0) {
        host_.msgBox("No valid question numbers have been selected.", forms::MsgButtons::OK,
                     forms::MsgIcon::Information, "Selection Information");
        return VerbatimReportResult::NoQuestions;
    }
    state_.pageNumber = 0;
    state_.lineCount = 500;
    printer_.setDocumentName(
        core::printoutName(survey_.files.surveyPath, request_.comments ? "comments" : "open-ended answers"));
    showStatus();

    core::WorkingAnswers& answers = survey_.answers;
    const int passes = request_.comments ? 1 : state_.selectedCount;
    const int n = survey_.tables.questionCount();

    // Grouping: one heading and one pass over the respondents per answer of the question.
    const int16_t g = request_.groupingQuestion >= 1 && request_.groupingQuestion <= n ? request_.groupingQuestion : 0;
    int groups = 1;
    std::vector<std::string> groupLabels(1);
    VerbatimReportResult result = VerbatimReportResult::Printed;
    try {
        // Inside the try block because reading the question can fail like the printing does.
        if (g != 0) groupLabels = groupLabelsOf(g, groups);
        for (int i = 1; i <= passes && result == VerbatimReportResult::Printed; ++i) {
            const int q = request_.comments ? 0 : state_.questionAt(i);
            if (!request_.comments) printQuestionHeading(q);
            // Starts the first page of a comments report, which has no question heading to do so.
            pageHeader();
            for (int group = 1; group <= groups && result == VerbatimReportResult::Printed; ++group)
                if (!printGroup(q, g, group, g != 0 ? groupLabels[static_cast<std::size_t>(group)] : std::string()))
                    result = VerbatimReportResult::Cancelled;
        }
        // A cancelled report was already ended in printGroup, so it is not ended again here.
        if (result == VerbatimReportResult::Printed) printer_.endDoc();
    } catch (const basic::BasicError& error) {
        // The partly printed document is discarded; the report ends in order whatever the answer.
        printer_.abortDoc();
        // The session and the status window are put in order before a message box waits for the
        // user.
        answers.noMoreRespondents = 0;
        state_.Status.unload();
        host_.setPointer(forms::Pointer::Default);
        // Errors that showFileError does not recognise get a general message instead.
        if (core::showFileError(host_, error, core::Program::Tabulon) == core::FileErrorUnknown)
            host_.msgBox(core::unexpectedFileErrorMessage(error), forms::MsgButtons::OK, forms::MsgIcon::None,
                         "Error Message");
        return VerbatimReportResult::Failed;
    }
    answers.noMoreRespondents = 0;
    state_.Status.unload();
    return result;
}

}  // namespace

std::string verbatimTextOf(const core::SurveySession& survey, bool comments, int question) {
    const core::WorkingAnswers& a = survey.answers;
    if (comments) return basic::trim(a.respondentComment);
    // The question number indexes two tables of independent size, so it is checked against both; a
    // number outside them yields no text, and the respondent is skipped.
    if (question < 1 || static_cast<std::size_t>(question) >= a.verbatimTexts.size() ||
        static_cast<std::size_t>(question) >= survey.tables.questionTypes.size())
        return {};
    const std::string& stored = a.verbatimTexts[static_cast<std::size_t>(question)];
    if (survey.tables.questionTypes[static_cast<std::size_t>(question)] == core::dualScale) {
        // A stored pair of 4 and 7 prints as "[4][7]", and one missing part stays visible as
        // "[4][]". With both parts empty the result is an empty text, so no bare brackets are
        // printed.
        const std::string text = "[" + pairPart(stored, 0) + "][" + pairPart(stored, 1) + "]";
        return text == "[][]" ? std::string() : text;
    }
    return basic::trim(stored);
}

VerbatimReportResult printVerbatimResponses(AnalysisState& state, const vantrel::PrintSettings& settings,
                                            print::Printer& printer, const VerbatimRequest& request) {
    VerbatimReport report(state, settings, printer, request);
    return report.run();
}

}  // namespace tabulon
