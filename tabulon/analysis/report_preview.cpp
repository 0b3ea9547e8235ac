/*
 * Turns the counts held in the analysis state into the text of the preview window.
 * previewAnalysisReport asks buildPreviewChunk for one part of the report, which picks the builder
 * for the analysis kind; banner, cross table, ranking and multi-field reports are made of blocks,
 * while frequencies are written row by row. Each part has a size limit, and the place where it
 * stopped is kept in the state's previewResume fields, so building a part also moves the report
 * forward. Those fields are not all reset when the report ends, so a new report needs them set
 * back first. Columns line up because counts and percentages pass through the same fixed-width
 * fields.
 */
#include "tabulon/analysis/report_preview.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/formats/text_helpers.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/analysis_run.h"
#include "tabulon/analysis/report_support.h"

namespace tabulon {

namespace {

const std::string CrLf = "\r\n";
const std::string RespondentsAnswered = " Respondents Answered Question # ";

std::string dec(long long value) { return std::to_string(value); }

// Cutting trailing blanks here lets the builders pad every column freely without the padding using
// up the chunk limit.
std::string trimmedLine(const std::string& line) { return basic::rtrim(line) + CrLf; }

// Only lengthens: text already past the column's end is kept whole and pushes what follows to the
// right.
void padTo(std::string& line, std::size_t end) {
    if (line.size() < end) line.append(end - line.size(), ' ');
}

// Normally 14 characters, 6 for the count and 8 for the percentage. Several column widths below
// are worked out from this.
std::string cell(int32_t count, int32_t base) { return countField(count) + percentField(count, base); }

// The heading over a block's row labels, naming question q.
std::string rowLabelHeading(const AnalysisState& state, int q) {
    // Question 5 with the keyword AGE gives " 5 AGE->", and without a keyword "Question  5 -->".
    const std::string keyword = keywordOf(state, q);
    if (!keyword.empty()) return " " + dec(q) + " " + keyword + "->";
    return "Question  " + dec(q) + " -->";
}

// The keyword line of question q; empty when it has no keyword.
std::string keywordLine(const AnalysisState& state, int q) {
    const std::string keyword = keywordOf(state, q);
    return keyword.empty() ? std::string() : " " + dec(q) + " " + keyword + CrLf;
}

// Fills the heading to the label column and answers the column's end.
std::size_t sizeLabelColumn(std::string& heading, int minimum) {
    // A heading longer than the minimum sets the column width itself, so callers must use the
    // returned end and not their own minimum. The max with 0 keeps a negative minimum from turning
    // into a huge unsigned size.
    if (heading.size() < static_cast<std::size_t>(std::max(minimum, 0))) padTo(heading, static_cast<std::size_t>(minimum));
    return heading.size();
}

// Answers the block without its first `lines` lines, or an empty text when it has no more than
// that. It counts lines as linesThatFit does, which is what makes a resume line valid in the
// rebuilt block.
std::string droppedLines(const std::string& block, int32_t lines) {
    std::size_t pos = 0;
    for (int32_t i = 0; i < lines && pos < block.size(); ++i) {
        const std::size_t end = block.find(CrLf, pos);
        pos = end == std::string::npos ? block.size() : end + CrLf.size();
    }
    return block.substr(pos);
}

// The whole lines of `block` that fit into `room` characters: their length and count. A first line
// longer than the room is cut to it, so that every chunk shows something.
std::pair<std::size_t, int32_t> linesThatFit(const std::string& block, std::size_t room) {
    std::size_t taken = 0;
    int32_t lines = 0;
    while (taken < block.size()) {
        const std::size_t end = block.find(CrLf, taken);
        const std::size_t next = end == std::string::npos ? block.size() : end + CrLf.size();
        // The line break counts towards the room: with lines of 10 and 20 characters including
        // their breaks and a room of 25, only the first is taken.
        if (next > room) break;
        taken = next;
        ++lines;
    }
    // The cut line counts as one full line, so the resume point moves on even when no whole line
    // fits.
    if (lines == 0) return {std::min(room, block.size()), 1};
    return {taken, lines};
}

// Appends blocks first..last under the chunk limit. When a block does not fit, the chunk ends
// before it and `resume` names it; a block that does not fit even into an otherwise empty chunk is
// shown in parts of whole lines. Answers whether the report continues.
bool appendBlocks(AnalysisState& state, std::string& report, int first, int last, int16_t& resume,
                  const std::function<std::string(int)>& build) {
    // The skipped lines belong only to the block being resumed. The field is cleared at once so
    // that it does not affect a later block or the next chunk.
    const int32_t skip = std::max<int32_t>(state.previewResumeLine, 0);
    state.previewResumeLine = 0;
    for (int b = first; b <= last; ++b) {
        std::string block = build(b);
        if (b == first && skip > 0) block = droppedLines(block, skip);
        if (report.size() + block.size() <= PreviewChunkLimit) {
            report += block;
            continue;
        }
        // Only the block that opens the chunk is split; a later one moves whole to the next chunk,
        // where it is the opening block. If 40 lines of a long block fit, the resume line becomes
        // 40; the next call drops those 40, and if 40 more fit it becomes 80.
        if (b == first) {
            const auto [length, lines] = linesThatFit(block, PreviewChunkLimit - report.size());
            report += block.substr(0, length);
            state.previewResumeLine = skip + lines;
        }
        // `resume` refers to one of these three fields, so the reset must come before the
        // assignment below, or it would wipe the block number just stored.
        state.previewResumeRow = state.previewResumeQuestion = state.previewResumeBlock = 1;
        resume = static_cast<int16_t>(b);
        return true;
    }
    return false;
}

// ---- banner ----

std::string bannerBlock(AnalysisState& state, ReportLabels& labels, int p) {
    // The banner question supplies the columns and question p the rows. In the cross counts the
    // indexes are question position, row answer and banner answer, with answer 0 for the column's
    // total. The base counts hold for p the respondents who answered both questions, in total at 0
    // and per banner column at r.
    const CrossCounts& cc = state.crossCounts;
    const BaseCounts& bc = state.baseCounts;
    const bool eligible = percentOfEligibleSet(state);
    const int banner = state.questionAt(1);
    const int question = state.questionAt(p);
    const int columns = categoryCountOf(state, banner);

    std::string text = dec(bc.at(p, 0)) + " Matches of Q# " + dec(banner) + " crossed by Q# " + dec(question) + CrLf;
    std::string first = rowLabelHeading(state, banner);
    // The 8 extra characters are the 7 of the answer code and the blank before the label.
    const std::size_t labelEnd = sizeLabelColumn(first, rowLabelWidthOf(state, question) + 8);
    std::string second(labelEnd, ' ');
    std::vector<std::size_t> columnEnd(static_cast<std::size_t>(columns) + 1, 0);
    // A column takes a blank and at least 16 characters of label, 17 in all, which holds a blank
    // and a 14-character cell. A label of 20 characters widens its column to 21, and columnEnd
    // passes that width on to the rows below.
    for (int r = 1; r <= columns; ++r) {
        const std::string& label = labels.label(banner, r);
        first += " " + label;
        if (label.size() < 16) first.append(16 - label.size(), ' ');
        second += " " + cell(cc.at(1, 0, r), eligible ? cc.at(0, 0, 0) : bc.at(1, 0));
        padTo(second, first.size());
        columnEnd[static_cast<std::size_t>(r)] = first.size();
    }
    text += trimmedLine(first) + trimmedLine(second) + keywordLine(state, question);

    const int rows = categoryCountOf(state, question);
    for (int a = 1; a <= rows; ++a) {
        std::string line = answerCodeField(question, a) + " " + labels.label(question, a);
        padTo(line, labelEnd);
        for (int r = 1; r <= columns; ++r) {
            // The percentage is taken down the column: of all respondents in banner column r, or
            // only of those among them who answered question p.
            line += " " + cell(cc.at(p, a, r), eligible ? cc.at(1, 0, r) : bc.at(p, r));
            padTo(line, columnEnd[static_cast<std::size_t>(r)]);
        }
        text += trimmedLine(line);
    }
    std::string missing = "   Missing Cases";
    padTo(missing, labelEnd);
    for (int r = 1; r <= columns; ++r) {
        // Missing cases are the column's respondents without an answer to question p. With 50 in
        // the column and 42 answers, 8 are missing, which is 16 percent of the 50 under either
        // percentage setting.
        missing += " " + cell(cc.at(1, 0, r) - bc.at(p, r), cc.at(1, 0, r));
        padTo(missing, columnEnd[static_cast<std::size_t>(r)]);
    }
    text += trimmedLine(missing) + CrLf;
    return text;
}

bool appendBanner(AnalysisState& state, ReportLabels& labels, std::string& report) {
    // Position 1 is the banner question itself, so blocks start at 2. This also raises the 1 that
    // a reset leaves behind.
    if (state.previewResumeBlock < 2) state.previewResumeBlock = 2;
    report += dec(state.baseCounts.at(1, 0)) + RespondentsAnswered + dec(state.questionAt(1)) + CrLf + CrLf;
    return appendBlocks(state, report, state.previewResumeBlock, state.selectedCount, state.previewResumeBlock,
                        [&](int p) { return bannerBlock(state, labels, p); });
}

// ---- cross table ----

std::string crossTableBlock(AnalysisState& state, ReportLabels& labels, int r, std::size_t width) {
    // One block covers one answer r of the first question, with the second question's answers
    // nested under it and the third's under those. The cross counts are indexed in reverse, third,
    // second, first question, and a 0 stands for the total over that question.
    const CrossCounts& cc = state.crossCounts;
    const BaseCounts& bc = state.baseCounts;
    const bool eligible = percentOfEligibleSet(state);
    const int q1 = state.questionAt(1), q2 = state.questionAt(2), q3 = state.questionAt(3);
    const std::size_t keywordColumn = width + 2;

    // Puts the question's keyword in a common column at the right. For the third question only the
    // first answer row carries it, so that it is not repeated down the list.
    auto keyed = [&](std::string line, int q) {
        padTo(line, keywordColumn);
        return line + keywordOf(state, q) + CrLf;
    };
    std::string text = keyed(" " + answerCodeField(q1, r) + cell(cc.at(0, 0, r), eligible ? cc.at(0, 0, 0) : bc.at(1, 0)) +
                                 "  " + labels.label(q1, r),
                             q1);
    for (int c = 1; c <= categoryCountOf(state, q2); ++c) {
        text += keyed("  " + answerCodeField(q2, c) + cell(cc.at(0, c, r), eligible ? cc.at(0, 0, r) : bc.at(0, r)) +
                          "  " + labels.label(q2, c),
                      q2);
        for (int l = 1; l <= categoryCountOf(state, q3); ++l) {
            // The base is everyone in the combination of r and c, or only those of them who
            // answered the third question.
            const std::string line = "    " + answerCodeField(q3, l) +
                                     cell(cc.at(l, c, r), eligible ? cc.at(0, c, r) : bc.at(c, r)) + "  " +
                                     labels.label(q3, l);
            text += l == 1 ? keyed(line, q3) : trimmedLine(line);
        }
        // The seven blanks take the place of the answer code, so these counts stand under those of
        // the rows above.
        text += "    " + std::string(7, ' ') + cell(cc.at(0, c, r) - bc.at(c, r), cc.at(0, c, r)) + "  Missing Cases" + CrLf;
    }
    return text;
}

bool appendCrossTable(AnalysisState& state, ReportLabels& labels, std::string& report) {
    int widest = 0;
    // The label width plus the position allows for the deeper indent of each further question.
    for (int i = 1; i <= state.selectedCount; ++i)
        widest = std::max(widest, rowLabelWidthOf(state, state.questionAt(i)) + i);
    // The 23 is made up of the answer code (7), the cell (14) and the two blanks before the label.
    // The two columns that crossTableBlock adds leave at least one blank before the keyword, even
    // at the third question's indent of 4.
    const std::size_t width = static_cast<std::size_t>(widest) + 23;
    const int q1 = state.questionAt(1), q2 = state.questionAt(2), q3 = state.questionAt(3);
    // Column 0 of the base counts holds these three totals, each counting respondents who answered
    // one question more than the last. The blocks read columns from 1 up, so the two uses do not
    // clash.
    const BaseCounts& bc = state.baseCounts;
    report += dec(bc.at(1, 0)) + RespondentsAnswered + dec(q1) + CrLf;
    report += dec(bc.at(2, 0)) + RespondentsAnswered + dec(q1) + " and " + dec(q2) + CrLf;
    report += dec(bc.at(3, 0)) + RespondentsAnswered + dec(q1) + " and " + dec(q2) + " and " + dec(q3) + CrLf;
    return appendBlocks(state, report, std::max<int>(state.previewResumeRow, 1), categoryCountOf(state, q1),
                        state.previewResumeRow, [&](int r) { return crossTableBlock(state, labels, r, width); });
}

// ---- frequency and keyword counts ----

bool appendFrequency(AnalysisState& state, ReportLabels& labels, std::string& report) {
    const CrossCounts& cc = state.crossCounts;
    const BaseCounts& bc = state.baseCounts;
    const bool eligible = percentOfEligibleSet(state);
    const bool keywordAnalysis = state.survey.analysisSource != 1;
    const int firstQuestion = std::max<int>(state.previewResumeQuestion, 1);
    const int firstRow = std::max<int>(state.previewResumeRow, 1);
    // Stores where the next chunk starts and answers true, so that callers can return its result
    // directly as "the report continues".
    auto endChunk = [&](int question, int row) {
        state.previewResumeQuestion = static_cast<int16_t>(question);
        state.previewResumeBlock = 1;
        state.previewResumeRow = static_cast<int16_t>(row);
        return true;
    };
    for (int q = firstQuestion; q <= state.selectedCount; ++q) {
        const int question = state.questionAt(q);
        report += dec(bc.at(q, 0)) + (keywordAnalysis ? " Keyword Matches for Question # " : RespondentsAnswered) +
                  dec(question) + CrLf;
        const std::string keyword = keywordOf(state, question);
        if (!keyword.empty()) report += keyword + CrLf;
        // Only the question that was resumed starts part way down; those after it start at their
        // first row.
        const int startRow = q == firstQuestion ? firstRow : 1;
        // A keyword list has a row per keyword (up to the keyword list's limit, far beyond the
        // answer table's), labelled with the keyword itself.
        const int rows = keywordAnalysis ? keywordRowCountOf(state, question) : categoryCountOf(state, question);
        for (int a = startRow; a <= rows; ++a) {
            // Without a keyword for this row, the question's ordinary answer label is used
            // instead.
            const std::string* keyword = keywordAnalysis ? keywordAt(state, a) : nullptr;
            report += trimmedLine(answerCodeField(question, a) +
                                  cell(cc.at(0, q, a), eligible ? cc.at(0, 0, 0) : bc.at(q, 0)) + " " +
                                  (keyword ? *keyword : labels.label(question, a)));
            // Tested after the row is added, so a chunk can run over this limit by a row, unlike
            // the block reports, which test before adding.
            if (report.size() <= FrequencyChunkLimit) continue;
            // The next chunk shows the question again (keyword analyses: from this row on). When
            // this question opened the chunk, that would show the same chunk for ever: it then
            // goes on after this row instead.
            const bool opened = q == firstQuestion;
            // Row a is already in this chunk and normally opens the next one as well. Only when it
            // was the first row of the opening question does the next chunk start at a + 1.
            if (keywordAnalysis) return endChunk(q, opened && a == startRow ? a + 1 : a);
            // If the limit is passed at row 40 of question 3 in a chunk that began with question
            // 1, the next chunk starts at question 3, row 1. If the chunk began with question 3,
            // it goes on at row 41. After the last row that start lies past the end, and the next
            // chunk then shows the question's heading and its missing cases.
            return endChunk(q, opened ? a + 1 : 1);
        }
        if (keywordAnalysis) continue;
        // Missing cases are always a share of all eligible respondents, whichever base the rows
        // use.
        report += std::string(7, ' ') + cell(cc.at(0, 0, 0) - bc.at(q, 0), cc.at(0, 0, 0)) + " Missing Cases" + CrLf +
                  CrLf;
        if (report.size() <= FrequencyChunkLimit) continue;
        // Reached when the question's closing lines pass the limit. A question that did not open
        // the chunk is shown again in full in the next one; one that did is complete, so the next
        // question follows, or the report ends if there is none.
        if (q != firstQuestion) return endChunk(q, 1);
        if (q < state.selectedCount) return endChunk(q + 1, 1);
    }
    return false;
}

// ---- ranking and multi-field ----

std::string rankingBlock(AnalysisState& state, ReportLabels& labels, int p) {
    const CrossCounts& cc = state.crossCounts;
    const BaseCounts& bc = state.baseCounts;
    const bool eligible = percentOfEligibleSet(state);
    const int question = state.questionAt(p);
    // The table is square: the number of answers gives both the rows and the rank columns.
    const int ranks = categoryCountOf(state, question);

    std::string text = dec(bc.at(p, 0)) + RespondentsAnswered + dec(question) + CrLf;
    std::string first = rowLabelHeading(state, question);
    const std::size_t labelEnd = sizeLabelColumn(first, rowLabelWidthOf(state, question) + 8);
    std::string second(labelEnd, ' ');
    std::vector<std::size_t> columnEnd(static_cast<std::size_t>(ranks) + 1, 0);
    for (int k = 1; k <= ranks; ++k) {
        // Four blanks and a field of 10 make 14 characters, the width of a cell, so each heading
        // ends above its figures.
        first += "    " + rightAligned("Ranked  " + dec(k), 10);
        second += cell(cc.at(p, 0, k), eligible ? bc.at(p, 0) : bc.at(p, k));
        columnEnd[static_cast<std::size_t>(k)] = second.size();
    }
    text += trimmedLine(first) + trimmedLine(second) + keywordLine(state, question);
    for (int a = 1; a <= ranks; ++a) {
        std::string line = answerCodeField(question, a) + " " + labels.label(question, a);
        padTo(line, labelEnd);
        for (int k = 1; k <= ranks; ++k) {
            // Of the respondents who gave rank k, the share who gave it to answer a. With the
            // eligible setting the base is everyone who answered the question, the same for all
            // ranks, and not all eligible respondents as in the frequency table.
            line += cell(cc.at(p, a, k), eligible ? bc.at(p, 0) : cc.at(p, 0, k));
            padTo(line, columnEnd[static_cast<std::size_t>(k)]);
        }
        text += trimmedLine(line);
    }
    std::string missing = "Missing Cases";
    padTo(missing, labelEnd);
    for (int k = 1; k <= ranks; ++k) {
        // Those who answered the question but gave no rank k.
        missing += cell(bc.at(p, 0) - cc.at(p, 0, k), bc.at(p, 0));
        padTo(missing, columnEnd[static_cast<std::size_t>(k)]);
    }
    text += trimmedLine(missing) + CrLf;
    return text;
}

std::string multiFieldBlock(AnalysisState& state, ReportLabels& labels, int p) {
    const CrossCounts& cc = state.crossCounts;
    const BaseCounts& bc = state.baseCounts;
    const bool eligible = percentOfEligibleSet(state);
    const int question = state.questionAt(p);
    const int fields = categoryCountOf(state, question);
    const auto ps = static_cast<std::size_t>(p);
    // The interval tables may be shorter than the number of questions. A question beyond their end
    // gets no groups, and its block then consists of the headings and the missing cases. The clamp
    // holds the count within 0 and MaxValueGroups.
    const int groups = ps < state.intervalCounts.size() ? std::clamp<int>(state.intervalCounts[ps], 0, MaxValueGroups) : 0;
    const float start = ps < state.intervalStarts.size() ? state.intervalStarts[ps] : 0.0f;
    const float width = ps < state.intervalWidths.size() ? state.intervalWidths[ps] : 0.0f;

    std::string text = dec(bc.at(p, 0)) + RespondentsAnswered + dec(question) + CrLf;
    std::string first = rowLabelHeading(state, question);
    // Only 2 extra characters are needed here, because the rows start with a blank and an interval
    // text and carry no answer code.
    const std::size_t labelEnd = sizeLabelColumn(first, rowLabelWidthOf(state, question) + 2);
    std::string second(labelEnd, ' ');
    std::vector<std::size_t> columnEnd(static_cast<std::size_t>(fields) + 1, 0);
    for (int f = 1; f <= fields; ++f) {
        const std::string& label = labels.label(question, f);
        first += " " + label;
        if (label.size() < 16) first.append(16 - label.size(), ' ');
        second += " " + cell(cc.at(p, f, 0), eligible ? bc.at(p, 0) : bc.at(p, f));
        // The last column is not padded to its heading, as nothing follows it; its end is simply
        // the end of its cell.
        if (f < fields) padTo(second, first.size());
        columnEnd[static_cast<std::size_t>(f)] = second.size();
    }
    text += trimmedLine(first) + trimmedLine(second) + "Grouping Interval" + CrLf;

    // Shared by the interval rows and the missing cases so that both keep the same columns; the
    // caller supplies only the text of each cell. The line passed in is changed in place.
    auto fieldCells = [&](std::string& line, const std::function<std::string(int)>& cellOf) {
        padTo(line, labelEnd);
        for (int f = 1; f <= fields; ++f) {
            line += " " + cellOf(f);
            if (f < fields) padTo(line, columnEnd[static_cast<std::size_t>(f)]);
        }
        return trimmedLine(line);
    };
    for (int g = 1; g <= groups; ++g) {
        std::string line = " " + intervalText(g, start, width, groups);
        // The share of interval g among those who filled field f, or among all who answered the
        // question when the eligible setting is on.
        text += fieldCells(line, [&](int f) { return cell(cc.at(p, f, g), eligible ? bc.at(p, 0) : cc.at(p, f, 0)); });
    }
    std::string missing = " Missing Cases";
    text += fieldCells(missing, [&](int f) { return cell(bc.at(p, 0) - cc.at(p, f, 0), bc.at(p, 0)); });
    return text + CrLf;
}

}  // namespace

// Text wider than the field is returned whole, so a large number shifts its line to the right but
// loses no digits.
std::string rightAligned(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

std::string countField(int32_t count) { return rightAligned(dec(count), 6); }

// The base can be 0, for example in a banner column that nobody chose, hence divideOrZero instead
// of a plain division.
std::string percentField(int32_t count, int32_t base) {
    return rightAligned(basic::formatPercent(core::divideOrZero(count, base)), 8);
}

// Question 12, answer 3 gives "12-3" with three blanks in front.
std::string answerCodeField(int question, int row) { return rightAligned(dec(question) + "-" + dec(row), 7); }

// Empty lines inside the text are kept, but a line break at the very end does not add one: "A", a
// break, an empty line and "B" give three entries, while "A" with its break gives one. Empty text
// gives no lines.
std::vector<std::string> reportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find(CrLf, pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + CrLf.size();
    }
    return lines;
}

// A kind not listed here leaves the word empty, so the caption then starts with a blank.
std::string previewCaption(const AnalysisState& state) {
    std::string word;
    switch (state.analysisKind) {
        case KindBanner: word = "Banner"; break;
        case KindCrossTable: word = "Cross Table"; break;
        case KindFrequency:
            word = state.survey.analysisSource == 2   ? "Comment Frequency"
                   : state.survey.analysisSource == 3 ? "Open Ended Frequency"
                                                      : "Frequency";
            break;
        case KindRanking: word = "Ranking"; break;
        case KindMultiField: word = "Multi-Field"; break;
        default: break;
    }
    return word + " Analysis Results";
}

// Each call moves the resume position in the state, so calling it again builds the following part,
// not the same one. The count of eligible respondents heads every part.
PreviewChunk buildPreviewChunk(AnalysisState& state) {
    ReportLabels labels(state);
    PreviewChunk chunk;
    std::string& report = chunk.text;
    report = dec(state.crossCounts.at(0, 0, 0)) + " Eligible Respondents" + CrLf;
    switch (state.analysisKind) {
        case KindBanner: chunk.continues = appendBanner(state, labels, report); break;
        case KindCrossTable: chunk.continues = appendCrossTable(state, labels, report); break;
        case KindFrequency: chunk.continues = appendFrequency(state, labels, report); break;
        case KindRanking:
            // The starting block is passed as a value and the same field again as a reference, so
            // appendBlocks can overwrite the field while it still works from the old start.
            chunk.continues = appendBlocks(state, report, std::max<int>(state.previewResumeBlock, 1), state.selectedCount,
                                           state.previewResumeBlock,
                                           [&](int p) { return rankingBlock(state, labels, p); });
            break;
        case KindMultiField:
            chunk.continues = appendBlocks(state, report, std::max<int>(state.previewResumeBlock, 1), state.selectedCount,
                                           state.previewResumeBlock,
                                           [&](int p) { return multiFieldBlock(state, labels, p); });
            break;
        default: break;
    }
    // Comes after the last use of the labels, since the block builders fetch them while the text
    // is being put together.
    labels.finish();
    return chunk;
}

void previewAnalysisReport(AnalysisState& state, PreviewWindow& window) {
    forms::Host& host = state.survey.host;
    if (state.countsGone()) return;
    // The window's load, this pass and the message box each let the user act: after each the
    // counts are looked at again.
    const auto gone = [&] {
        // Besides answering the question it cleans up: the pointer goes back to normal and the
        // window is withdrawn, so callers need only return.
        if (!state.countsGone()) return false;
        host.setPointer(forms::Pointer::Default);
        window.withdraw();
        return true;
    };
    window.setCaption(previewCaption(state));
    // Lets pending events run, which gives the new caption a chance to appear before the long
    // build, but also lets the user act, hence the check that follows.
    host.doEvents();
    if (gone()) return;
    host.setPointer(forms::Pointer::Hourglass);
    const PreviewChunk chunk = buildPreviewChunk(state);
    if (chunk.continues) {
        // The hourglass is taken off before the message box, because the user has to click there.
        host.setPointer(forms::Pointer::Default);
        host.msgBox("Analysis report too large for preview screen.\r\nClick on More... to review next part of report.",
                    forms::MsgButtons::OK, forms::MsgIcon::Information, "Preview Information");
        if (gone()) return;
    }
    // The button and the text are set before the window is shown, so it does not appear with the
    // previous part's contents.
    window.setMoreVisible(chunk.continues);
    window.setReportText(chunk.text);
    host.setPointer(forms::Pointer::Default);
    window.showModeless();
    // The result is not needed, as nothing follows; the call is there to withdraw the window if
    // the counts went away while it was being shown.
    gone();
}

}  // namespace tabulon
