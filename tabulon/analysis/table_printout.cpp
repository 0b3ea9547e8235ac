/*
 * Prints the banner, cross table, ranking and multi-field tables of an analysis and drops the job
 * when a runtime error interrupts it. printAnalysisTables() resets the page state and hands over
 * to a TablePrinter method, which takes its numbers from crossCounts and baseCounts and its x
 * positions from state.columnPositions. Multi-field tables lay out those positions themselves; the
 * other kinds need them filled beforehand. state.lineCount is kept by hand beside the printing and
 * decides, in fitBlock() and the page header, when a new page begins. connectReportOutputs() hooks
 * preview and printing into the state.
 */
#include "tabulon/analysis/table_printout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/formats/text_helpers.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/report_preview.h"
#include "tabulon/analysis/report_support.h"

namespace tabulon {

namespace {

const std::string RespondentsAnswered = " Respondents Answered Question # ";

std::string dec(long long value) { return std::to_string(value); }

std::string wholeNumberText(double value) {
    // Below 1e15 the value fits a long long; larger values, infinities and NaN go to
    // generalDouble, because the cast could not hold them all.
    if (std::fabs(value) < 1e15) return dec(static_cast<long long>(value));
    return basic::generalDouble(value);
}

// One printed table report: the printer, the settings of the print dialog and the analysis.
class TablePrinter {
public:
    TablePrinter(AnalysisState& state, const vantrel::PrintSettings& settings, print::Printer& printer)
        : state_(state), settings_(settings), printer_(printer), labels_(state) {}

    void printBanner();
    void printCrossTable();
    void printRanking();
    void printMultiField();
    void finish() { labels_.finish(); }

private:
    float column(int c) const {
        const auto& cp = state_.columnPositions;
        return c >= 0 && static_cast<std::size_t>(c) < cp.size() ? cp[static_cast<std::size_t>(c)] : 0.0f;
    }
    void addLines(int lines) {
        const int value = state_.lineCount + lines;
        // lineCount is 16 bits wide: going beyond 32767 raises the error that
        // printAnalysisTables() catches, instead of wrapping to a negative count.
        if (value > INT16_MAX) throw basic::BasicError(6, "Overflow");
        state_.lineCount = static_cast<int16_t>(value);
    }
    void header() { printAnalysisPageHeader(state_, settings_, printer_); }
    void fitBlock(int rows, int reserve) {
        // Keeps a block together: with 60 lines a page, 40 used, 15 rows and a reserve of 5, the
        // sum reaches 60 and the block starts a new page. 500 stands for a full page so that
        // header() acts. The row loops don't check again, so a block longer than a page isn't
        // divided here.
        if (rows + state_.lineCount + reserve >= settings_.linesPerPage) {
            state_.lineCount = 500;
            header();
        }
        header();
    }
    void line(const std::string& text) {
        printer_.setCurrentX(column(0));
        printer_.printLine(text);
    }
    std::string percentText(int32_t count, int32_t base) {
        return basic::formatPercent(core::divideOrZero(count, base));
    }
    // One count and one percent per column, then the line end.
    void cells(int columns, const std::function<int32_t(int)>& count, const std::function<int32_t(int)>& base,
               double percentShift = 0) {
        const double w7 = printer_.textWidth("100.00%");
        const double w8 = printer_.textWidth(" 100.00%");
        for (int c = 1; c <= columns; ++c) {
            // count is called twice for a column, so it has to give the same result both times and
            // change nothing.
            const std::string countText = dec(count(c));
            // Both figures are right-aligned. With w7 at 700, w8 at 800, no shift and a column at
            // 2000, the count ends at 2700 and the percent at 3600, whatever their lengths.
            printer_.setCurrentX(column(c) + w7 - printer_.textWidth(countText));
            printer_.print(countText);
            const std::string percent = percentText(count(c), base(c));
            printer_.setCurrentX(column(c) + 2 * w8 + percentShift - printer_.textWidth(percent));
            printer_.print(percent);
        }
        printer_.printLine();
    }
    std::string questionName(int q) {
        const std::string keyword = keywordOf(state_, q);
        // layoutMultiFieldPrintColumns() measures this same text for the first column, so the
        // wording has to change in both places.
        return keyword.empty() ? "Question  " + dec(q) + "->" : " " + dec(q) + "  " + keyword;
    }
    // The column heading line with the answer labels of q, each at its column's left edge.
    void labelHeadings(int nameQuestion, int labelQuestion, int columns) {
        printer_.setCurrentX(column(0));
        printer_.print(questionName(nameQuestion));
        for (int c = 1; c <= columns; ++c) {
            printer_.setCurrentX(column(c));
            printer_.print(labels_.label(labelQuestion, c));
        }
        printer_.printLine();
    }
    void rowQuestionLine(int q) { line(dec(q) + "  " + keywordOf(state_, q)); }
    void rowLabel(int q, int row, const std::string& text) {
        printer_.setCurrentX(column(0));
        printer_.print(dec(q) + "-" + dec(row) + "   " + text);
    }
    void missingLabel() {
        printer_.setCurrentX(column(0));
        printer_.print("Missing Cases");
    }
    bool eligible() const { return percentOfEligibleSet(state_); }

    AnalysisState& state_;
    const vantrel::PrintSettings& settings_;
    print::Printer& printer_;
    ReportLabels labels_;
};

void TablePrinter::printBanner() {
    // The indexes of crossCounts are question position, row answer and column answer; row 0 under
    // position 1 holds the totals of the column question. baseCounts goes by position and column,
    // with column 0 for the whole question.
    const CrossCounts& cc = state_.crossCounts;
    const BaseCounts& bc = state_.baseCounts;
    const int q1 = state_.questionAt(state_.rowQuestionIndex);
    const int columns = categoryCountOf(state_, q1);
    header();
    line(dec(cc.at(0, 0, 0)) + " Eligible Respondents");
    line(dec(bc.at(1, 0)) + RespondentsAnswered + dec(q1));
    line("");
    addLines(3);
    for (int s = 2; s <= state_.selectedCount; ++s) {
        const int qs = state_.questionAt(s);
        fitBlock(answerCountOf(state_, qs), 5);
        line("");
        addLines(1);
        line(dec(bc.at(s, 0)) + " Matches of Q# " + dec(q1) + " crossed by Q# " + dec(qs));
        addLines(1);
        labelHeadings(q1, q1, columns);
        cells(columns, [&](int c) { return cc.at(1, 0, c); },
              [&](int) { return eligible() ? cc.at(0, 0, 0) : bc.at(1, 0); });
        rowQuestionLine(qs);
        addLines(2);
        for (int r = 1; r <= categoryCountOf(state_, qs); ++r) {
            rowLabel(qs, r, labels_.label(qs, r));
            // Say 40 respondents chose column c, 30 of them also answered qs and 12 gave answer r.
            // The percent is 12 of 40, or 30%, on the eligible base and 12 of 30, or 40%,
            // otherwise.
            cells(columns, [&](int c) { return cc.at(s, r, c); },
                  [&](int c) { return eligible() ? cc.at(1, 0, c) : bc.at(s, c); });
            addLines(1);
        }
        missingLabel();
        // Those in the column without an answer to qs: 40 - 30 = 10, or 25%, taken of the column
        // total under either setting.
        cells(columns, [&](int c) { return cc.at(1, 0, c) - bc.at(s, c); }, [&](int c) { return cc.at(1, 0, c); });
        addLines(1);
    }
}

void TablePrinter::printCrossTable() {
    // Here the last index is the answer k of q1, after the row of q3 and the column of q2; index 0
    // stands for the total over that question. Each k prints a table of its own.
    const CrossCounts& cc = state_.crossCounts;
    const BaseCounts& bc = state_.baseCounts;
    const int q1 = state_.questionAt(state_.rowQuestionIndex);
    const int q2 = state_.questionAt(state_.columnQuestionIndex);
    const int q3 = state_.questionAt(state_.layerQuestionIndex);
    const int columns = categoryCountOf(state_, q2);
    header();
    line(dec(cc.at(0, 0, 0)) + " Eligible Respondents");
    // baseCounts serves two purposes: its column 0 holds how many answered the first one, two and
    // three questions, while columns from 1 hold the bases for answer k.
    line(dec(bc.at(1, 0)) + RespondentsAnswered + dec(q1));
    line(dec(bc.at(2, 0)) + RespondentsAnswered + dec(q1) + " and " + dec(q2));
    line(dec(bc.at(3, 0)) + RespondentsAnswered + dec(q1) + " and " + dec(q2) + " and " + dec(q3));
    addLines(1);
    for (int k = 1; k <= categoryCountOf(state_, q1); ++k) {
        fitBlock(answerCountOf(state_, q3), 7);
        line("");
        addLines(1);
        line(dec(q1) + "-" + dec(k) + "   " + keywordOf(state_, q1) + "  (" + labels_.label(q1, k) + ")   " +
             dec(cc.at(0, 0, k)) + "   " + percentText(cc.at(0, 0, k), eligible() ? cc.at(0, 0, 0) : bc.at(1, 0)));
        addLines(1);
        line("");
        addLines(1);
        labelHeadings(q2, q2, columns);
        addLines(1);
        cells(columns, [&](int c) { return cc.at(0, c, k); },
              [&](int) { return eligible() ? cc.at(0, 0, k) : bc.at(0, k); });
        rowQuestionLine(q3);
        addLines(2);
        for (int r = 1; r <= categoryCountOf(state_, q3); ++r) {
            rowLabel(q3, r, labels_.label(q3, r));
            cells(columns, [&](int c) { return cc.at(r, c, k); },
                  [&](int c) { return eligible() ? cc.at(0, c, k) : bc.at(c, k); });
            addLines(1);
        }
        missingLabel();
        cells(columns, [&](int c) { return cc.at(0, c, k) - bc.at(c, k); }, [&](int c) { return cc.at(0, c, k); });
        addLines(1);
    }
}

void TablePrinter::printRanking() {
    const CrossCounts& cc = state_.crossCounts;
    const BaseCounts& bc = state_.baseCounts;
    header();
    line(dec(cc.at(0, 0, 0)) + " Eligible Respondents");
    addLines(1);
    const double w1 = printer_.textWidth(" ");
    for (int s = 1; s <= state_.selectedCount; ++s) {
        const int qs = state_.questionAt(s);
        const int ranks = categoryCountOf(state_, qs);
        fitBlock(answerCountOf(state_, qs), 5);
        line("");
        addLines(1);
        line(dec(bc.at(s, 0)) + RespondentsAnswered + dec(qs));
        addLines(1);
        const double w8 = printer_.textWidth(" 100.00%");
        printer_.setCurrentX(column(0));
        printer_.print(questionName(qs));
        for (int c = 1; c <= ranks; ++c) {
            const std::string heading = "Ranked  " + dec(c);
            // Ends where the percents of this column end: cells() gets the same extra blank w1 as
            // its shift, so the two have to change together.
            printer_.setCurrentX(column(c) + 2 * w8 + w1 - printer_.textWidth(heading));
            printer_.print(heading);
        }
        printer_.printLine();
        cells(ranks, [&](int c) { return cc.at(s, 0, c); },
              [&](int c) { return eligible() ? bc.at(s, 0) : bc.at(s, c); }, w1);
        rowQuestionLine(qs);
        addLines(2);
        for (int r = 1; r <= ranks; ++r) {
            rowLabel(qs, r, labels_.label(qs, r));
            // With 50 respondents, 40 of them counted at rank c and 10 of those for item r, the
            // percent is 20% on the eligible base and 25% otherwise.
            cells(ranks, [&](int c) { return cc.at(s, r, c); },
                  [&](int c) { return eligible() ? bc.at(s, 0) : cc.at(s, 0, c); }, w1);
            addLines(1);
        }
        missingLabel();
        cells(ranks, [&](int c) { return bc.at(s, 0) - cc.at(s, 0, c); }, [&](int) { return bc.at(s, 0); }, w1);
        addLines(1);
    }
}

void TablePrinter::printMultiField() {
    // Here the second index is the field and the third the value group, with group 0 for the
    // field's total.
    const CrossCounts& cc = state_.crossCounts;
    const BaseCounts& bc = state_.baseCounts;
    for (int s = 1; s <= std::min<int>(state_.selectedCount, MaxSelectedQuestions); ++s) {
        const auto ps = static_cast<std::size_t>(s);
        const int qs = state_.questionAt(s);
        const int fields = std::min<int>(categoryCountOf(state_, qs), MaxItems);
        const int groups = std::clamp<int>(state_.intervalCounts[ps], 0, MaxValueGroups);
        layoutMultiFieldPrintColumns(state_, s, printer_);
        fitBlock(groups, 5);
        line("");
        addLines(1);
        line(dec(bc.at(s, 0)) + RespondentsAnswered + dec(qs));
        addLines(1);
        labelHeadings(qs, qs, fields);
        cells(fields, [&](int c) { return cc.at(s, c, 0); },
              [&](int c) { return eligible() ? bc.at(s, 0) : bc.at(s, c); });
        line("Grouping Interval");
        addLines(2);
        for (int g = 1; g <= groups; ++g) {
            rowLabel(qs, g, printedIntervalText(g, state_.intervalStarts[ps], state_.intervalWidths[ps], groups));
            cells(fields, [&](int c) { return cc.at(s, c, g); },
                  [&](int c) { return eligible() ? bc.at(s, 0) : cc.at(s, c, 0); });
            addLines(1);
        }
        missingLabel();
        cells(fields, [&](int c) { return bc.at(s, 0) - cc.at(s, c, 0); }, [&](int) { return bc.at(s, 0); });
        addLines(1);
    }
}

}  // namespace

void printAnalysisPageHeader(AnalysisState& state, const vantrel::PrintSettings& settings, print::Printer& printer) {
    // Returns unless the page is full, so it can be called before any block without starting
    // needless pages.
    if (state.lineCount < settings.linesPerPage) return;
    // The first page is already open; newPage() here would put an empty sheet in front of it.
    if (state.pageNumber != 0) printer.newPage();
    printer.setForeColor(0);
    printer.setCurrentY(settings.printTop);
    // Checked before the increment, since the 16-bit page number has no room after 32767.
    if (state.pageNumber == INT16_MAX) throw basic::BasicError(6, "Overflow");
    ++state.pageNumber;
    const double pageWidth = printer.scaleWidth();
    const core::SurveyHeader& survey = state.survey.surveyHeader;

    const std::string title = basic::trim(survey.surveyTitle);
    printer.setCurrentX((pageWidth - printer.textWidth(title)) / 2);
    printer.setFontBold(true);
    printer.setFontUnderline(true);
    // print() leaves the line open so that the page number lands on the title's line.
    printer.print(title);
    printer.setFontBold(false);
    printer.setFontUnderline(false);
    // Placed by the width of "Page :" and the number, printed as "Page" and a number item.
    printer.setCurrentX(pageWidth - settings.printRight -
                        printer.textWidth("Page :" + basic::strLong(state.pageNumber) + " "));
    printer.print("Page ");
    printer.printNumberLine(state.pageNumber);
    printer.printLine();
    state.lineCount = 2;

    if (state.pageNumber == 1) {
        if (settings.includeReturnAddress == 1) {
            for (std::size_t i = 0; i < survey.addressLines.size(); ++i) {
                const std::string text = basic::trim(survey.addressLines[i]);
                // Blank address lines take no room, except the first: "", "A", "" print as an
                // empty line and "A", adding 2 to lineCount.
                if (i > 0 && text.empty()) continue;
                printer.setCurrentX((pageWidth - printer.textWidth(text)) / 2);
                printer.printLine(text);
                ++state.lineCount;
            }
        }
        printer.printLine();
        ++state.lineCount;
    }
    if (state.analysisKind == KindFrequency) {
        const auto& cp = state.columnPositions;
        const float c3 = cp.size() > 3 ? cp[3] : 0.0f;
        const float c4 = cp.size() > 4 ? cp[4] : 0.0f;
        printer.setCurrentX(settings.printLeft);
        printer.setFontBold(true);
        printer.setFontUnderline(true);
        printer.print("Number");
        printer.setCurrentX(c3 + printer.textWidth("100.00%") - printer.textWidth("Frequencies"));
        printer.print("Frequencies");
        printer.setCurrentX(c4);
        printer.printLine("Response Options");
        printer.setFontBold(false);
        printer.setFontUnderline(false);
        ++state.lineCount;
    }
}

TablePrintResult printAnalysisTables(AnalysisState& state, const vantrel::PrintSettings& settings,
                                     print::Printer& printer) {
    state.pageNumber = 0;
    // Marks the page as full, so the first header() call starts page 1 as long as linesPerPage is
    // 500 or less.
    state.lineCount = 500;
    printer.setDocumentName(core::printoutName(state.survey.files.surveyPath, "report"));
    TablePrinter tables(state, settings, printer);
    try {
        switch (state.analysisKind) {
            case KindBanner: tables.printBanner(); break;
            case KindCrossTable: tables.printCrossTable(); break;
            case KindRanking: tables.printRanking(); break;
            case KindMultiField: tables.printMultiField(); break;
            default: break;
        }
        tables.finish();
        printer.endDoc();
        return TablePrintResult::Printed;
    } catch (const basic::BasicError& error) {
        // The partly printed document is discarded so that nothing of it reaches the paper and the
        // next report starts a job of its own; the report ends whatever the user answers.
        printer.abortDoc();
        // Also needed here: labels read before the error may have left another question current.
        tables.finish();
        forms::Host& host = state.survey.host;
        host.setPointer(forms::Pointer::Default);
        if (core::showFileError(host, error, core::Program::Tabulon) == core::FileErrorUnknown)
            host.msgBox(core::unexpectedFileErrorMessage(error), forms::MsgButtons::OK, forms::MsgIcon::None,
                        "Error Message");
        return TablePrintResult::Failed;
    }
}

std::string printedIntervalText(int group, float start, float width, int groupCount) {
    // With start 10 and width 5, group 2 ends 10 above the start, so it runs from 15 up to 20 and
    // prints as "15 to 19", or just "15" when there are more than 20 groups.
    const float groupEnd = static_cast<float>(group) * width;
    const float lowerStart = groupEnd - width + start;
    // Adding 0.9 before floor rounds a start such as 0.5 up to 1, while 15 stays 15.
    const double lower = std::floor(static_cast<double>(lowerStart) + 0.9);
    if (groupCount > 20) return wholeNumberText(lower);
    // The small subtraction keeps an end that falls on a whole number out of the group: 20 becomes
    // 19, which leaves 20 to the next group.
    const double upper = std::floor(static_cast<double>(groupEnd) - 0.0001 + static_cast<double>(start));
    return wholeNumberText(lower) + " to " + wholeNumberText(upper);
}

double layoutMultiFieldPrintColumns(AnalysisState& state, int position, print::Printer& printer) {
    auto& cp = state.columnPositions;
    if (cp.size() < 117) cp.resize(117, 0.0f);
    // Cleared first so that no position of an earlier, wider table remains; a position outside the
    // selection then leaves every column at 0.
    std::fill(cp.begin(), cp.end(), 0.0f);
    if (position < 1 || position > MaxSelectedQuestions) return 0;
    const auto ps = static_cast<std::size_t>(position);
    const int question = state.questionAt(position);
    const int fields = std::min<int>(categoryCountOf(state, question), MaxItems);
    const int groups = std::clamp<int>(state.intervalCounts[ps], 0, MaxValueGroups);
    const double sample = printer.textWidth(vantrel::textSample) / 20;

    double widest = 0;
    for (int g = 1; g <= groups; ++g)
        widest = std::max(widest, printer.textWidth(printedIntervalText(g, state.intervalStarts[ps],
                                                                         state.intervalWidths[ps], groups)));
    const std::string keyword = keywordOf(state, question);
    const std::string name = keyword.empty() ? "Question  " + dec(question) + "->" : " " + dec(question) + "  " + keyword;
    // The row code and gap belong to the interval texts only: 900 + 800 + 100 = 1800, and a
    // question name of 2000 widens the column to 2000.
    cp[1] = static_cast<float>(std::max(widest + printer.textWidth("9999-xx ") + sample, printer.textWidth(name)));

    ReportLabels labels(state);
    const double cellWidth = printer.textWidth("(123456)  99.9%");
    for (int c = 1; c <= fields; ++c) {
        const double labelWidth = printer.textWidth(labels.label(question, c) + "  ");
        cp[static_cast<std::size_t>(c) + 1] =
            cp[static_cast<std::size_t>(c)] + static_cast<float>(std::max(cellWidth, labelWidth) + sample);
    }
    labels.finish();
    const double required = cp[static_cast<std::size_t>(fields) + 1];
    const double available = printer.scaleWidth();
    // Centred only when a single question is selected; several tables all start at 0 and so line
    // up on the left.
    if (state.selectedCount == 1 && required < available) {
        const auto shift = static_cast<float>((available - required) / 2);
        cp[0] = shift;
        for (int c = 1; c <= fields + 1; ++c) cp[static_cast<std::size_t>(c)] += shift;
    }
    return required;
}

void connectReportOutputs(AnalysisState& state, PreviewWindow* window, const vantrel::PrintSettings* settings,
                          print::Printer* printer) {
    // The callbacks keep a reference to state and the raw pointers, so all of them must live as
    // long as the outputs can be called. A null window leaves the preview output as it was.
    if (window) state.outputs.previewAnalysisReport = [&state, window] { previewAnalysisReport(state, *window); };
    // Printing needs both pointers. The result is dropped, as printAnalysisTables() handles a
    // runtime error and its message itself.
    if (settings && printer)
        state.outputs.printAnalysisTables = [&state, settings, printer] {
            printAnalysisTables(state, *settings, *printer);
        };
}

}  // namespace tabulon
