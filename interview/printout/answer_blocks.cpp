// The printed answer block of a question: marks beside the answers (a symbol font's circles and
// squares, or bracket texts without one), rating scales and sliders as one scale line with their
// end labels, and the other answer types in up to five columns filled downwards.
#include <algorithm>

#include "core/respondent_records.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/print_layout.h"
#include "platform/basic/basic.h"
#include "platform/print/printer.h"

namespace vantrel {

namespace {

bool isScale(int16_t type) { return type == core::ratingScale || type == core::scrollBar; }

// The first of the two columns of a dual scale ends at answer n / 2 (halves to even).
int dualScaleSplit(int n) { return basic::cint16(n / 2.0); }

}  // namespace

bool AnswerPrintout::isChosen(int code) { return core::answerIsChosen(session_, q, code) != 0; }

void AnswerPrintout::printMark(bool chosen) {
    // Marks are measured in the text font but drawn in the symbol font when there is one.
    const bool symbol = !settings_.printSymbolFont.empty();
    if (symbol) printer_.setFontName(settings_.printSymbolFont);
    printer_.print(answerMarks[chosen ? 1 : 0]);
    if (symbol) printer_.setFontName(settings_.printFontName);
}

void AnswerPrintout::layoutAnswerBlockLabels() {
    const int16_t type = questionType();
    const int n = answerCount();
    const bool symbol = !settings_.printSymbolFont.empty();
    switch (type) {
    case core::singleChoice:
    case core::ratingScale:
    case core::scrollBar:
    case core::dualScale:
        answerMarks = symbol ? std::array<std::string, 2>{"m", "l"} : std::array<std::string, 2>{"{_}", "{X}"};
        break;
    case core::multipleChoice:
        answerMarks = symbol ? std::array<std::string, 2>{"q", "n"} : std::array<std::string, 2>{"[_]", "[X]"};
        break;
    default:
        answerMarks = {std::string(), std::string()};
        break;
    }

    const std::string v = verbatimText();
    if (type == core::ranking) {
        for (int i = 1; i <= n; ++i) {
            const std::string rank = clean(basic::mid(v, (i - 1) * 2 + 1, 2));
            answerLabels[i] = rank + "-" + answerLabels[i];
        }
    }
    if (type == core::multiField) {
        const long length = std::max<int16_t>(session_.question.questionRecord.fieldLength, 0);
        for (int i = 1; i <= n; ++i) {
            const std::string field = clean(basic::mid(v, (i - 1) * length + 1, length));
            answerLabels[i] = "[" + field + "] " + answerLabels[i];
        }
    }

    hasOtherText = false;
    const bool otherField = session_.question.questionRecord.fieldLength > 0 && !v.empty() && n > 0;
    if ((type == core::singleChoice || type == core::multipleChoice) && otherField) {
        // The Other text belongs to the last answer.
        hasOtherText = true;
        answerLabels[n] = "[" + clean(v) + "] " + answerLabels[n];
    }
    if (type == core::dualScale && otherField) {
        hasOtherText = true;
        if (v.size() > 2) {
            const long p1 = basic::inStr(v, std::string(1, basic::SegmentMark));
            const long p2 = p1 > 0 ? basic::inStr(v, std::string(1, basic::SegmentMark), p1 + 1) : 0;
            const int half = dualScaleSplit(n);
            if (p1 > 1 && half >= 1)
                answerLabels[half] = "[" + clean(basic::mid(v, 1, p1 - 1)) + "] " + answerLabels[half];
            if (p2 - p1 > 1)
                answerLabels[n] = "[" + clean(basic::mid(v, p1 + 1, p2 - p1 - 1)) + "] " + answerLabels[n];
        }
    }
}

void AnswerPrintout::layoutAnswerBlock() {
    // A question without answers has no block at all (neither lines nor an empty line).
    if (answerCount() == 0) return;
    linesNeeded += 1;   // the empty line before the block
    if (isScale(questionType()))
        layoutScale();
    else
        layoutColumns();
}

void AnswerPrintout::layoutScale() {
    const int n = answerCount();
    const std::string& left = answerLabels[n + 1];
    const std::string& right = answerLabels[n + 2];
    const double rightWidth = printer_.textWidth(" " + basic::trim(right));
    fitLevel = 1;
    scaleSpacing = 5;
    scaleRunsOn = false;
    scaleRows.assign(static_cast<std::size_t>(n) + 1, 0);
    scaleRowCount = 1;

    bool restart = true;
    while (restart) {
        restart = false;
        scaleRunsOn = false;
        for (auto& row : answerPositions) row.fill(0);
        for (int i = 1; i <= n; ++i) {
            const std::string cell = basic::trim(answerLabels[i]) + " ";
            if (i == 1 && fitLevel == 1) answerPositions[2][1] = printer_.textWidth(left + " ");
            if (i > 1)
                answerPositions[2][i] = answerPositions[3][i - 1] +
                                        printer_.textWidth(answerMarks[0] + std::string(scaleSpacing, ' '));
            answerPositions[3][i] = answerPositions[2][i] + printer_.textWidth(cell);
            const double extent = answerPositions[3][i] + printer_.textWidth(answerMarks[0]) + rightWidth;
            if (basic::clng32(extent) <= textColumnWidth) continue;
            // Too wide: the end labels move to a line of their own (level 2), the marks go
            // (level 3; a chosen point is then bold and underlined), the spacing shrinks to two
            // blanks (level 4). A scale too wide even then runs on over further lines below.
            if (fitLevel >= 4) {
                scaleRunsOn = true;
                continue;
            }
            ++fitLevel;
            if (fitLevel >= 3) answerMarks = {std::string(), std::string()};
            if (fitLevel >= 4) scaleSpacing = 2;
            restart = true;
            break;
        }
    }
    if (scaleRunsOn) {
        // No spacing fits: the points start at the text column, and a point that would pass
        // its end begins the next line there, so that every point stays on the paper.
        std::vector<double> cells(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 1; i <= n; ++i) cells[static_cast<std::size_t>(i)] = printer_.textWidth(basic::trim(answerLabels[i]) + " ");
        const auto places = runOnScale(cells, printer_.textWidth(answerMarks[0]),
                                       printer_.textWidth(answerMarks[0] + std::string(scaleSpacing, ' ')),
                                       textColumnWidth);
        for (int i = 1; i <= n; ++i) {
            const auto& place = places[static_cast<std::size_t>(i)];
            answerPositions[2][i] = place.start;
            answerPositions[3][i] = place.end;
            scaleRows[static_cast<std::size_t>(i)] = place.row;
        }
        scaleRowCount = places[static_cast<std::size_t>(n)].row + 1;
        answerPositions[1][n] = answerPositions[3][n] + printer_.textWidth(answerMarks[0] + " ");
        linesNeeded += 1;                   // the end labels' own line
        scaleOffset = columnPositions[1];
        linesNeeded += scaleRowCount;       // the scale's lines
        return;
    }
    answerPositions[1][n] = answerPositions[3][n] + printer_.textWidth(answerMarks[0] + " ");
    if (fitLevel > 1) linesNeeded += 1;   // the end labels' own line
    if (fitLevel == 1)
        scaleOffset = columnPositions[1] + (textColumnWidth - answerPositions[1][n] - printer_.textWidth(right)) / 2;
    else
        scaleOffset = columnPositions[1] + (textColumnWidth - answerPositions[1][n]) / 2;
    linesNeeded += 1;   // the scale line
}

void AnswerPrintout::layoutColumns() {
    const int n = answerCount();
    const int16_t type = questionType();
    const double halfColumn = textColumnWidth / 2.0;
    columnWidth = 1;
    if (hasOtherText) {
        if (type == core::dualScale) {
            linesNeeded += 1;
            columnWidth = basic::clng32(halfColumn);
            std::string& first = answerLabels[dualScaleSplit(n)];
            if (printer_.textWidth(first) > halfColumn)
                while (!first.empty() && printer_.textWidth(first) + printer_.textWidth(answerMarks[0]) > halfColumn)
                    first.pop_back();
            std::string& second = answerLabels[n];
            while (!second.empty() && printer_.textWidth(second) > halfColumn) second.pop_back();
        } else {
            std::string& other = answerLabels[n];
            while (!other.empty() && printer_.textWidth(other) > textColumnWidth) other.pop_back();
        }
    }
    for (int i = 1; i <= n; ++i) {
        const double cell = printer_.textWidth(answerMarks[0] + " " + basic::trim(answerLabels[i]) + "  ");
        if (cell > columnWidth) columnWidth = basic::clng32(cell);
    }
    if (type == core::dualScale) {
        columnCount = 2;
        columnWidth = basic::clng32(halfColumn);
    } else {
        const double fit = basic::intFloor(static_cast<double>(textColumnWidth) / columnWidth);
        columnCount = fit < 1 ? 1 : fit > n ? n : static_cast<int>(fit);
        if (columnCount > 5) columnCount = 5;
        if (columnCount >= 2) columnWidth = basic::clng32(static_cast<double>(textColumnWidth) / columnCount);
    }
    for (int k = 1; k <= columnCount; ++k) answerPositions[1][k] = columnPositions[1] + (k - 1) * columnWidth;
    rowCount = (n + columnCount - 1) / columnCount;

    // A label wider than its column (the last column ends with the text column) is wrapped to
    // that width, as the cut Other labels are; its row then takes the lines of its longest label.
    orderColumns();
    const double columnEnd = columnPositions[1] + static_cast<double>(textColumnWidth);
    labelLines.assign(static_cast<std::size_t>(n) + 1, {});
    for (int r = 0; r < rowCount; ++r) {
        std::size_t rowLines = 1;
        for (int c = 1; c <= columnCount; ++c) {
            const int t = r * columnCount + c;
            if (t > n) break;
            const int a = columnOrder[static_cast<std::size_t>(t)];
            const double right = c < columnCount ? answerPositions[1][c + 1] : columnEnd;
            auto& lines = labelLines[static_cast<std::size_t>(a)];
            lines = wrapToWidth(answerLabels[a], right - answerPositions[1][c],
                                [this](std::string_view text) { return printer_.textWidth(text); });
            rowLines = std::max(rowLines, lines.size());
        }
        linesNeeded += static_cast<double>(rowLines);
    }
}

void AnswerPrintout::orderColumns() {
    // The answers run down the columns: place t (counted row by row) holds answer columnOrder(t).
    const int n = answerCount();
    columnOrder.assign(static_cast<std::size_t>(n) + 1, 0);
    int k = 1;
    for (int l = 1; l <= columnCount; ++l)
        for (int m = 1; m <= rowCount; ++m) {
            const int t = (m - 1) * columnCount + l;
            if (k <= n && t <= n) columnOrder[static_cast<std::size_t>(t)] = k++;
        }
}

void AnswerPrintout::printAnswerBlock() {
    if (answerCount() == 0) return;
    printer_.printLine();
    ++lineCount;
    wrapLine.clear();
    if (isScale(questionType()))
        printScale();
    else
        printColumns();
    for (auto& row : answerPositions) row.fill(0);
    printAnswersPageHeader();
}

void AnswerPrintout::printScale() {
    const int n = answerCount();
    const std::string& left = answerLabels[n + 1];
    const std::string& right = answerLabels[n + 2];
    if (fitLevel > 1) {
        printer_.setCurrentX(columnPositions[1]);
        printer_.print(left);
        printer_.setCurrentX(printer_.scaleWidth() - settings_.printRight - printer_.textWidth(right) - 23);
        printer_.printLine(right);
        ++lineCount;
    }
    const bool marks = !answerMarks[0].empty();
    for (int i = 1; i <= n; ++i) {
        const bool chosen = isChosen(i);
        if (scaleRunsOn && i > 1 && scaleRows[static_cast<std::size_t>(i)] != scaleRows[static_cast<std::size_t>(i - 1)]) {
            printer_.printLine();
            ++lineCount;
        }
        if (i == 1 && fitLevel == 1) {
            printer_.setCurrentX(scaleOffset);
            printer_.print(left);
        }
        printer_.setCurrentX(answerPositions[2][i] + scaleOffset + printer_.textWidth(" ") * 3 / 4);
        if (chosen) {
            printer_.setFontBold(true);
            if (!marks) printer_.setFontUnderline(true);
        }
        printer_.print(answerLabels[i]);
        if (chosen) {
            printer_.setFontBold(false);
            if (!marks) printer_.setFontUnderline(false);
        }
        if (fitLevel < 3) {
            printer_.setCurrentX(answerPositions[3][i] + scaleOffset);
            printMark(chosen);
        }
        if (i == n && fitLevel == 1) {
            printer_.setCurrentX(answerPositions[1][n] + scaleOffset);
            printer_.print(right);
        }
    }
    printer_.printLine();
    ++lineCount;
}

void AnswerPrintout::printColumns() {
    const int n = answerCount();
    const int16_t type = questionType();
    const bool marked = type == core::singleChoice || type == core::multipleChoice || type == core::dualScale;

    orderColumns();
    if (type == core::dualScale) {
        printer_.setFontUnderline(true);
        printer_.setCurrentX(answerPositions[1][1]);
        printer_.print(answerLabels[n + 1]);
        printer_.setCurrentX(answerPositions[1][2]);
        printer_.printLine(answerLabels[n + 2]);
        ++lineCount;
        printer_.setFontUnderline(false);
    }

    // Row by row; a row whose labels were wrapped prints their further lines under the labels.
    const double indent = printer_.textWidth(answerMarks[0]) + printer_.textWidth(" ");
    for (int r = 0; r < rowCount; ++r) {
        std::size_t rowLines = 1;
        for (int c = 1; c <= columnCount; ++c) {
            const int t = r * columnCount + c;
            if (t > n) break;
            const int a = columnOrder[static_cast<std::size_t>(t)];
            const auto& lines = labelLines[static_cast<std::size_t>(a)];
            const bool chosen = marked && isChosen(a);
            printer_.setCurrentX(answerPositions[1][c]);
            if (marked) printMark(chosen);
            printer_.print(" " + (lines.empty() ? answerLabels[a] : lines.front()));
            rowLines = std::max(rowLines, lines.size());
        }
        for (std::size_t j = 1; j < rowLines; ++j) {
            printer_.printLine();
            ++lineCount;
            for (int c = 1; c <= columnCount; ++c) {
                const int t = r * columnCount + c;
                if (t > n) break;
                const auto& lines = labelLines[static_cast<std::size_t>(columnOrder[static_cast<std::size_t>(t)])];
                if (j >= lines.size()) continue;
                printer_.setCurrentX(answerPositions[1][c] + indent);
                printer_.print(lines[j]);
            }
        }
        printer_.printLine();
        ++lineCount;
    }
}

}  // namespace vantrel
