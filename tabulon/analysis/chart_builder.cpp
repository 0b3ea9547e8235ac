/*
 * Turns the counts of a finished analysis into property settings on a chart control. buildChart
 * drives it in a fixed order: reset, titles, style, point and set counts, data, draw. The data
 * step depends on analysisKind, except that the bubble type has its own layout. The control
 * addresses data through a current set and a current point, so the helpers in Builder select these
 * before they write. hotBubbleData goes the other way and turns a bubble's point number back into
 * its three answers, so its arithmetic must match the numbering in sendBubble. Reading labels
 * makes another question current in the survey session.
 */
#include "tabulon/analysis/chart_builder.h"

#include <cmath>

#include "core/formats/text_helpers.h"
#include "core/question_reader.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/analysis_run.h"

namespace tabulon {

namespace prop = chart::prop;

namespace {

// The character is one byte, so the separator adds three to the title lengths that are compared
// with 80.
const std::string Separator = std::string(" ") + static_cast<char>(187) + " ";

// Clamps instead of wrapping: 40000 becomes 32767, not a negative count.
int16_t i16(long long v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

bool keywordSource(const AnalysisState& s) { return s.survey.analysisSource == 2 || s.survey.analysisSource == 3; }

// Question numbers start at 1, and 0 stands for an unused place in the selection. Both 0 and a
// number beyond the table give a count of 0, so loops over the answers simply do not run.
int categoryCountOf(const AnalysisState& s, int question) {
    if (question <= 0 || static_cast<std::size_t>(question) >= s.categoryCounts.size()) return 0;
    return s.categoryCounts[static_cast<std::size_t>(question)];
}

std::string keywordOf(const AnalysisState& s, int question) {
    if (question <= 0 || static_cast<std::size_t>(question) >= s.questionKeywords.size()) return {};
    return basic::trim(s.questionKeywords[static_cast<std::size_t>(question)]);
}

// The answer labels of a question (entries 1..), read as the reports read them: the question made
// current and, for fixed-choice answers with `joinEnds`, its scale end labels joined. In keyword
// analyses the labels are the keywords in list order.
std::vector<std::string> labelsOf(AnalysisState& s, int question, bool joinEnds) {
    // The blank entry 0 lets callers use the answer number as the index.
    std::vector<std::string> labels(1);
    if (keywordSource(s)) {
        // Bounded by the vector as well as by keywordCount, in case the two differ.
        for (int k = 1; k <= s.keywordCount && static_cast<std::size_t>(k) < s.keywords.size(); ++k)
            labels.push_back(s.keywords[static_cast<std::size_t>(k)]);
        return labels;
    }
    // Selecting replaces s.survey.question, which is why the labels are copied out: callers hold
    // the lists of two questions at once. If the question cannot be read, only the blank entry
    // returns and the labels come out empty.
    if (question <= 0 || core::selectQuestion(s.survey, static_cast<int16_t>(question)) != core::ReadStatus::Read)
        return labels;
    // Changes the current question's labels, so it must run before they are copied.
    if (joinEnds) core::joinScaleEndLabels(s.survey.question);
    for (std::size_t a = 1; a < s.survey.question.answerLabels.size(); ++a)
        labels.push_back(s.survey.question.answerLabels[a]);
    return labels;
}

// An index outside the list gives an empty label, so the counts may exceed the number of labels
// read.
std::string labelAt(const std::vector<std::string>& labels, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < labels.size() ? labels[static_cast<std::size_t>(i)] : std::string();
}

// Bundles what the data functions share. It holds references only and must not outlive the
// buildChart call that makes it.
struct Builder {
    AnalysisState& s;
    GraphSettings& g;
    chart::Chart& c;
    int type;
    bool pie;

    void setPoint(int set, int point) {
        c.setInteger(prop::CurrentSet, i16(set));
        c.setInteger(prop::CurrentPoint, i16(point));
    }
    void value(int set, int point, int32_t v) {
        setPoint(set, point);
        c.setValue(prop::Value, v);
    }
    // Moves the current point to the legend entry. A value written afterwards must select its
    // point again, as value() does.
    void legend(int entry, const std::string& text) {
        c.setInteger(prop::CurrentPoint, i16(entry));
        c.setText(prop::LegendText, text);
    }
    // The label of the current point: the x-axis label, or the pie's legend entry.
    void pointLabel(int point, const std::string& text) {
        c.setInteger(prop::CurrentPoint, i16(point));
        c.setText(pie ? prop::LegendText : prop::PointLabel, text);
    }
};

// The limit covers the joined text: a 47-character survey title, the 3-character dash and a
// 30-character title make 80 and are kept, while one character more drops the survey title. The
// title itself is never shortened.
std::string withSurveyPrefix(const std::string& surveyTitle, const std::string& title) {
    const std::string prefixed = surveyTitle + " - " + title;
    return prefixed.size() <= 80 ? prefixed : title;
}

void sendTitles(AnalysisState& s, const GraphSettings& g, bool pie, const std::string& responseLabel,
                chart::Chart& c) {
    const std::string surveyTitle = basic::trim(s.survey.surveyHeader.surveyTitle);
    const int primary = s.questionAt(s.rowQuestionIndex);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    const int tertiary = s.questionAt(s.layerQuestionIndex);
    const std::string k1 = keywordOf(s, primary), k2 = keywordOf(s, secondary), k3 = keywordOf(s, tertiary);
    auto mainTitle = [&](const std::string& t) { c.setText(prop::Title, withSurveyPrefix(surveyTitle, t)); };
    const int kind = s.analysisKind;
    // Covers the cases where one question describes the whole chart; a banner drawn as a pie shows
    // just the primary question's counts.
    if (kind == KindRanking || kind == KindMultiField || secondary == 0 || (kind == KindBanner && pie)) {
        mainTitle(k1);
    } else if (kind == KindBanner) {
        mainTitle(k1 + Separator + k2);
    } else if (kind == KindCrossTable && !pie && g.primaryResponse == 0) {
        // Sets only the x title, so the main title remains the survey title that buildChart put
        // there.
        c.setText(prop::XTitle, k1 + Separator + k2);
    } else if (kind == KindCrossTable && !pie) {
        // With one primary answer chosen, the chart plots the secondary question against the
        // tertiary, and the answer is named in brackets. A text over 80 characters is split
        // between the main title and the x title.
        const std::string full = k1 + "(" + responseLabel + ")" + Separator + k2 + Separator + k3;
        if (full.size() <= 80) {
            c.setText(prop::XTitle, full);
        } else {
            std::string title = k1 + "(" + responseLabel + ") " + static_cast<char>(187);
            // The shortened form adds 48 characters to the keyword, so it fits in 80 with a
            // keyword of up to 32.
            if (title.size() > 80) title = k1 + "(" + basic::left(responseLabel, 41) + "...) " + static_cast<char>(187);
            c.setText(prop::Title, title);
            c.setText(prop::XTitle, k2 + Separator + k3);
        }
    } else if (kind == KindCrossTable && g.primaryResponse == 0) {
        // A pie without a chosen answer shows the primary question's totals, so the other keywords
        // are left out.
        mainTitle(k1);
    } else if (kind == KindCrossTable) {
        std::string title = k1 + "(" + responseLabel + ")" + Separator + k2;
        // Cutting the answer to 8 characters leaves 16 besides the two keywords, which fits in 80
        // while these have at most 64 together.
        if (title.size() > 80) title = k1 + "(" + basic::left(responseLabel, 8) + "...)" + Separator + k2;
        mainTitle(title);
    } else {
        mainTitle(k1);
    }
}

// The flat and 3D forms share one setting for pies, lines and areas; bars have one for each form.
int16_t styleFor(const GraphSettings& g, int type) {
    switch (type) {
        case chart::type::Pie2D: case chart::type::Pie3D: return g.pieStyle;
        case chart::type::Bar2D: return g.bar2DStyle;
        case chart::type::Bar3D: return g.bar3DStyle;
        case chart::type::Line2D: case chart::type::Line3D: return g.lineStyle;
        case chart::type::Area2D: case chart::type::Area3D: return g.areaStyle;
        default: return 0;
    }
}

// A banner: the primary question's counts, with one series for each answer of the secondary.
void sendBannerData(Builder& b, int c1, int c2) {
    AnalysisState& s = b.s;
    chart::Chart& c = b.c;
    const CrossCounts& cc = s.crossCounts;
    const bool crossed = s.crossedAnalysis != 0;
    const int primary = s.questionAt(s.rowQuestionIndex);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    // In a crossed analysis set 1 holds the primary question's totals and the secondary answers
    // move up by one: three answers use sets 2 to 4. buildChart adds the same extra set to
    // SetCount, so the two must change together.
    const int off = crossed ? 1 : 0;
    const std::vector<std::string> pl = labelsOf(s, primary, true);
    const std::vector<std::string> sl = c2 ? labelsOf(s, secondary, true) : std::vector<std::string>{};
    for (int p = 1; p <= c1; ++p) {
        b.setPoint(1, p);
        // Without crossing, set 1 belongs to the first secondary answer, so the total is sent only
        // for a pie or a crossed chart.
        if (b.pie || crossed) c.setValue(prop::Value, cc.at(1, 0, p));
        b.pointLabel(p, labelAt(pl, p));
        if (!b.pie && c2 != 0)
            for (int sa = 1; sa <= c2; ++sa) {
                // In a banner the first index is the secondary question's place in the selection,
                // then come its answer and the primary answer.
                b.value(sa + off, p, cc.at(s.columnQuestionIndex, sa, p));
                b.legend(sa + off, labelAt(sl, sa));
            }
    }
    // Skipped for pies, whose legend entries already hold the answer labels.
    if (crossed && c2 != 0 && !b.pie) {
        c.setInteger(prop::CurrentSet, 1);
        b.legend(1, questionLegendText(s, primary));
    }
}

// A cross table: the primary question against the secondary; with one primary answer chosen,
// the secondary against the tertiary for that answer.
void sendCrossTableData(Builder& b, int c1, int c2, int c3) {
    AnalysisState& s = b.s;
    chart::Chart& c = b.c;
    const CrossCounts& cc = s.crossCounts;
    const int primary = s.questionAt(s.rowQuestionIndex);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    const int tertiary = s.questionAt(s.layerQuestionIndex);
    // The indexes into cc are tertiary, secondary and primary answer, with 0 for the total over
    // that question. With primaryResponse 0 the points are the primary answers, set 1 is their
    // total and secondary answer sa goes to set sa + 1.
    if (b.g.primaryResponse == 0) {
        const std::vector<std::string> pl = labelsOf(s, primary, true);
        const std::vector<std::string> sl = c2 ? labelsOf(s, secondary, true) : std::vector<std::string>{};
        for (int p = 1; p <= c1; ++p) {
            b.value(1, p, cc.at(0, 0, p));
            b.pointLabel(p, labelAt(pl, p));
            if (!b.pie)
                for (int sa = 1; sa <= c2; ++sa) {
                    b.value(sa + 1, p, cc.at(0, sa, p));
                    b.legend(sa + 1, labelAt(sl, sa));
                }
        }
        if (c2 != 0 && !b.pie) {
            c.setInteger(prop::CurrentSet, 1);
            b.legend(1, questionLegendText(s, primary));
        }
        return;
    }
    // The chosen answer r stays fixed as the last index, and the other two questions move up a
    // role: secondary answers become points, tertiary answers become sets. With r = 2, tertiary
    // answer 3 and secondary answer 1, cc.at(3, 1, 2) goes to set 4, point 1.
    const int r = b.g.primaryResponse;
    const std::vector<std::string> sl = labelsOf(s, secondary, true);
    const std::vector<std::string> tl = c3 ? labelsOf(s, tertiary, true) : std::vector<std::string>{};
    for (int sa = 1; sa <= c2; ++sa) {
        b.value(1, sa, cc.at(0, sa, r));
        b.pointLabel(sa, labelAt(sl, sa));
        if (!b.pie)
            for (int z = 1; z <= c3; ++z) {
                b.value(z + 1, sa, cc.at(z, sa, r));
                b.legend(z + 1, labelAt(tl, z));
            }
    }
    // Set 1 is the total over the tertiary answers, so it is named after the secondary question.
    if (c3 != 0 && !b.pie) {
        c.setInteger(prop::CurrentSet, 1);
        b.legend(1, questionLegendText(s, secondary));
    }
}

// A ranking (points are the ranks) or multi-field analysis (points are the value intervals),
// with one series for each answer.
void sendSpreadData(Builder& b, int c1, int c2) {
    AnalysisState& s = b.s;
    const CrossCounts& cc = s.crossCounts;
    const int primary = s.questionAt(s.rowQuestionIndex);
    // A negative index is raised to 0 before the cast, which would otherwise make it a huge
    // number.
    const std::size_t slot = static_cast<std::size_t>(std::max<int>(0, s.rowQuestionIndex));
    const std::vector<std::string> al = c2 ? labelsOf(s, primary, true) : std::vector<std::string>{};
    for (int p = 1; p <= c1; ++p) {
        if (b.pie) {
            b.legend(p, std::to_string(p));
        } else if (s.analysisKind == KindRanking) {
            b.pointLabel(p, std::to_string(p));
        } else {
            // A slot without stored intervals falls back to a start and width of 0 rather than
            // reading past the vectors.
            const float start = slot < s.intervalStarts.size() ? s.intervalStarts[slot] : 0.0f;
            const float width = slot < s.intervalWidths.size() ? s.intervalWidths[slot] : 0.0f;
            b.pointLabel(p, intervalText(p, start, width, c1));
        }
        for (int sa = 1; sa <= c2; ++sa) {
            // There is no totals set here, so answer sa goes to set sa without a shift.
            b.value(sa, p, cc.at(s.rowQuestionIndex, sa, p));
            b.legend(sa, labelAt(al, sa));
        }
    }
}

// The values, labels and legends of every kind but the bubble chart.
void sendData(Builder& b, int c1, int c2, int c3) {
    AnalysisState& s = b.s;
    switch (s.analysisKind) {
        case KindBanner: sendBannerData(b, c1, c2); break;
        case KindCrossTable: sendCrossTableData(b, c1, c2, c3); break;
        case KindFrequency: {
            const std::vector<std::string> pl = labelsOf(s, s.questionAt(s.rowQuestionIndex), true);
            for (int p = 1; p <= c1; ++p) {
                // For a frequency analysis the middle index is the question's place in the
                // selection, not an answer.
                b.value(1, p, s.crossCounts.at(0, s.rowQuestionIndex, p));
                b.pointLabel(p, labelAt(pl, p));
            }
            break;
        }
        case KindRanking:
        case KindMultiField: sendSpreadData(b, c1, c2); break;
        default: break;
    }
}

void sendBubble(Builder& b, int c1, int c2, int c3, ChartBuildResult& result) {
    AnalysisState& s = b.s;
    chart::Chart& c = b.c;
    const int primary = s.questionAt(s.rowQuestionIndex);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    const int tertiary = s.questionAt(s.layerQuestionIndex);
    // Each cell of the primary by secondary grid takes c3 + 1 consecutive points: one for the cell
    // itself, then one for each tertiary answer. With c1 = 3, c2 = 2 and c3 = 4 that makes 30
    // points, and the cell x = 2, y = 1 has points 6 to 10. hotBubbleData relies on this order.
    const long long points = static_cast<long long>(c1) * c2 * (c3 + 1);
    c.setInteger(prop::DataReset, chart::ResetData);
    // Replaces the counts set by buildChart. Set 1 carries the horizontal positions and the bubble
    // values, set 2 the vertical positions.
    c.setInteger(prop::SetCount, 2);
    c.setInteger(prop::PointCount, i16(points));
    c.setInteger(prop::XScaling, 2);
    c.setInteger(prop::YScaling, 2);
    c.setInteger(prop::XMin, 0);
    c.setInteger(prop::YMin, 0);
    // The axes run from 0 to the answer counts with one division for each answer, so every cell is
    // one unit square.
    c.setInteger(prop::XMax, i16(c1));
    c.setInteger(prop::YMax, i16(c2));
    c.setInteger(prop::XDivisions, i16(c1));
    c.setInteger(prop::YDivisions, i16(c2));
    const std::vector<std::string> pl = labelsOf(s, primary, true);
    for (int p = 1; p <= c1; ++p) {
        c.setInteger(prop::CurrentPoint, i16(p));
        c.setText(prop::PointLabel, labelAt(pl, p));
    }
    // Entry 1 names the tertiary question, so its answers start at entry 2.
    b.legend(1, keywordOf(s, tertiary));
    const std::vector<std::string> tl = labelsOf(s, tertiary, true);
    for (int z = 1; z <= c3; ++z) b.legend(z + 1, labelAt(tl, z));
    const std::vector<std::string> sl = labelsOf(s, secondary, true);
    result.bubbleLower = labelAt(sl, 1);
    result.bubbleUpper = labelAt(sl, c2);
    c.setText(prop::YTitle, keywordOf(s, secondary));
    // A question without a keyword is named by its number, so the axis is not left untitled.
    if (c.text(prop::YTitle).empty()) c.setText(prop::YTitle, "Question " + std::to_string(secondary));
    c.setText(prop::XTitle, keywordOf(s, primary));
    // Spreads a cell's bubbles along a diagonal. With c3 = 4 the share is 0.2, so answer 3 in cell
    // x = 2, y = 1 lies at 1.6 across and 0.4 up. Since z * share stays below 1, no bubble's
    // centre leaves its cell.
    const double share = 1.0 / (c3 + 1);
    for (int set = 1; set <= 2; ++set) {
        c.setInteger(prop::CurrentSet, i16(set));
        // Restarts for each set, so that both coordinates of a bubble are stored under the same
        // point number.
        int n = 0;
        for (int y = 1; y <= c2; ++y)
            for (int x = 1; x <= c1; ++x) {
                c.setInteger(prop::CurrentPoint, i16(++n));
                // The cell's own point gets a member number but no position or value.
                if (set == 1) c.setMember(prop::Member, n, 15);
                for (int z = 1; z <= c3; ++z) {
                    c.setInteger(prop::CurrentPoint, i16(++n));
                    // No tertiary answer is given 15, the number used for the cell's own point:
                    // answer 13 gets 14 and answer 16 keeps 16.
                    if (set == 1 && z > 15) c.setMember(prop::Member, n, i16(z));
                    if (set == 1 && z < 14) c.setMember(prop::Member, n, i16(z + 1));
                    c.setReal(prop::Position, set == 1 ? (x - 1) + z * share : y - z * share);
                    if (set == 1) c.setValue(prop::Value, s.crossCounts.at(z, y, x));
                }
            }
    }
    // Clicks are reported for bubble charts only; buildChart turns this off at the start of every
    // build.
    c.setInteger(prop::ClickReporting, 1);
    result.bubble = true;
}

}  // namespace

// Refuses 5, 7 and 9 to 11 as well as everything outside 1 to 14.
bool isChartType(int type) {
    switch (type) {
        case 1: case 2: case 3: case 4: case 6: case 8: case 12: case 13: case 14: return true;
        default: return false;
    }
}

bool isPieType(int type) { return type == chart::type::Pie2D || type == chart::type::Pie3D; }

std::string questionLegendText(const AnalysisState& state, int question) {
    const std::string keyword = keywordOf(state, question);
    if (keyword.empty()) return "Question # " + basic::strLong(question);
    return "Q" + basic::strLong(question) + " " + keyword;
}

// Needs a cross table of exactly three questions and at most 3000 points, counted as in
// sendBubble. 10 by 10 answers with 29 tertiary ones give 3000 and pass; with 30 they give 3100
// and fail. The product is formed in long long so that large counts do not overflow an int.
bool bubbleChartAvailable(const AnalysisState& s) {
    if (s.analysisKind != KindCrossTable || s.selectedCount != 3) return false;
    const long long c1 = categoryCountOf(s, s.questionAt(s.rowQuestionIndex));
    const long long c2 = categoryCountOf(s, s.questionAt(s.columnQuestionIndex));
    const long long c3 = categoryCountOf(s, s.questionAt(s.layerQuestionIndex));
    return c1 * c2 * (c3 + 1) <= 3000;
}

ChartBuildResult buildChart(AnalysisState& s, GraphSettings& g, int type, const std::string& responseLabel,
                            chart::Chart& c) {
    // Stays at its defaults unless sendBubble fills it in.
    ChartBuildResult result;
    const bool pie = isPieType(type);
    // 1. Reset.
    c.setInteger(prop::ClickReporting, 0);
    g.graphType = i16(type);
    c.setInteger(prop::Type, i16(type));
    // The chart keeps its properties between builds, so scaling and titles are reset as well;
    // otherwise a bubble chart's axes would carry over to the next type.
    c.setInteger(prop::DataReset, chart::ResetData);
    c.setInteger(prop::Statistics, g.statisticsLines);
    c.setInteger(prop::XScaling, 0);
    c.setInteger(prop::YScaling, 0);
    // The fallback main title, which remains when sendTitles writes only the x title.
    c.setText(prop::Title, basic::trim(s.survey.surveyHeader.surveyTitle));
    c.setText(prop::XTitle, "");
    c.setText(prop::YTitle, "");
    // 2. Titles.
    sendTitles(s, g, pie, responseLabel, c);
    // 4. Style.
    if (type != chart::type::Bubble) c.setInteger(prop::Style, styleFor(g, type));
    // 5. Points and sets.
    const int primary = s.questionAt(s.rowQuestionIndex);
    // A single-category primary question is counted as two. The change is made in the state
    // itself, so it outlasts this call and also reaches bubbleChartAvailable. It must precede the
    // reading of c1.
    if (primary > 0 && static_cast<std::size_t>(primary) < s.categoryCounts.size() &&
        s.categoryCounts[static_cast<std::size_t>(primary)] == 1)
        s.categoryCounts[static_cast<std::size_t>(primary)] = 2;
    int c1 = categoryCountOf(s, primary);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    const int c2 = secondary ? categoryCountOf(s, secondary) : 0;
    const int c3 = categoryCountOf(s, s.questionAt(s.layerQuestionIndex));
    const bool crossed = s.crossedAnalysis != 0;
    if (s.analysisKind == KindMultiField) {
        const std::size_t slot = static_cast<std::size_t>(std::max<int>(0, s.rowQuestionIndex));
        // The points of a multi-field chart are value intervals, so their number replaces the
        // answer count.
        c1 = slot < s.intervalCounts.size() ? s.intervalCounts[slot] : 0;
    }
    c.setInteger(prop::PointCount, i16(c1));
    c.setInteger(prop::SetCount, 1);
    if (secondary != 0) {
        // One set for each secondary answer, plus the totals set when crossed: 3 answers give 4
        // sets.
        c.setInteger(prop::SetCount, i16(c2));
        if (crossed) c.setInteger(prop::SetCount, i16(c.integer(prop::SetCount) + 1));
    }
    // With one primary answer chosen, the roles move up as in sendCrossTableData, so both counts
    // are set anew.
    if (s.analysisKind == KindCrossTable && g.primaryResponse > 0) {
        c.setInteger(prop::PointCount, i16(c2));
        c.setInteger(prop::SetCount, i16(c3 + (crossed ? 1 : 0)));
    }
    Builder b{s, g, c, type, pie};
    if (type == chart::type::Bubble)
        sendBubble(b, c1, c2, c3, result);   // 7. The bubble chart of a three-question cross table.
    else
        sendData(b, c1, c2, c3);             // 6. Values, labels and legends.
    // 8. Draw.
    c.setInteger(prop::Action, chart::action::Draw);
    return result;
}

// Rounds to one decimal by adding half a tenth of a percent before cutting off: 2 of 3 gives
// 0.66667, then 667.17, then 667, which is 66.7.
std::string bubblePercent(int32_t a, int32_t b) {
    const float d = core::divideOrZero(a, b);
    const double tenths = std::floor((static_cast<double>(d) + 0.0005) * 1000.0);
    return basic::generalDouble(tenths / 10.0);
}

HotBubbleData hotBubbleData(AnalysisState& s, int n) {
    HotBubbleData h;
    const int primary = s.questionAt(s.rowQuestionIndex);
    const int secondary = s.questionAt(s.columnQuestionIndex);
    const int tertiary = s.questionAt(s.layerQuestionIndex);
    // At least 1, because it is part of the divisor below.
    const long long c1 = std::max(1, categoryCountOf(s, primary));
    const long long c3 = categoryCountOf(s, tertiary);
    // Undoes the numbering of sendBubble, starting from a zero-based number. With c1 = 3, c3 = 4
    // and n = 9, m is 8: 8 / 15 gives y = 1, 8 / 5 gives x = 2, and the remainder 3 is z.
    const long long m = n - 1LL;
    h.y = static_cast<int>(m / ((c3 + 1) * c1)) + 1;
    h.x = static_cast<int>((m - (c3 + 1) * c1 * (h.y - 1)) / (c3 + 1)) + 1;
    // A remainder of 0 is the cell's own point. Its label is then blank, and the count below is
    // the cell's total.
    h.z = static_cast<int>(m - (m / (c3 + 1)) * (c3 + 1));
    h.xKeyword = keywordOf(s, primary);
    h.yKeyword = keywordOf(s, secondary);
    h.zKeyword = keywordOf(s, tertiary);
    // Labels are read without joining the scale ends, unlike those on the chart itself.
    h.xLabel = labelAt(labelsOf(s, primary, false), h.x);
    h.yLabel = labelAt(labelsOf(s, secondary, false), h.y);
    h.zLabel = labelAt(labelsOf(s, tertiary, false), h.z);
    const int32_t count = s.crossCounts.at(h.z, h.y, h.x);
    // First index 0 is the total over the tertiary answers, and 0 in all three places is the total
    // of the whole table.
    const int32_t cell = s.crossCounts.at(0, h.y, h.x);
    h.countForAnswer = basic::strLong(count);
    h.percentOfCell = bubblePercent(count, cell) + "%";
    h.countsInCell = std::to_string(cell);
    h.percentOfTotal = bubblePercent(cell, s.crossCounts.at(0, 0, 0)) + "%";
    return h;
}

// Apart from the fixed offset, the label is centred on four fifths of the chart height: a height
// of 5000 and a label of 200 give 4000 - 100 + 1665 = 5565. The upper label has its top edge, not
// its centre, at one fifth.
double bubbleLowerLabelTop(double chartHeight, double labelHeight) { return chartHeight * 4 / 5 - labelHeight / 2 + 1665; }
double bubbleUpperLabelTop(double chartHeight) { return chartHeight / 5 + 1665; }

}  // namespace tabulon
