/*
 * Shows the counts of a finished analysis as a chart and lets the user change its type, questions
 * and style. The constructor places the controls and then connects their events; Form_Load picks
 * the frames that suit the analysis kind and sets off the first build. Handlers that change what
 * is charted write to the shared analysis state or to g_ and then call rebuild(), while style
 * handlers store the value in g_, pass it to the chart and merely redraw. Because setting a
 * control from code raises its event too, fillingControls_ marks the spots where the handlers must
 * stay quiet.
 */
#include "tabulon/analysis/graph_win.h"

#include <algorithm>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/question_reader.h"
#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"
#include "platform/print/printer.h"

namespace tabulon {

namespace prop = chart::prop;

namespace {
// Form_Resize subtracts this from the inner height to find the room left for the chart, and
// layoutChart places the chart by it, so the two must go on using the same value.
constexpr double ChartTop = 1650;       // the chart's top edge in the window
// These are compared with the window's outer width and height, whereas MinChartHeight and
// BubbleLabelRoom are compared with the chart's own height. A window at the least height therefore
// still shows the top band, but no chart.
constexpr double MinWidth = 12000, MinHeight = 2060;
// The least height at which the chart has room for its title, its axes and their labels; in a
// lower window it would show only as a sliver of lines under the top band, so it is hidden.
constexpr double MinChartHeight = 1500;
// The bubble chart's two axis labels show only over a chart higher than this.
constexpr double BubbleLabelRoom = 3000;
}  // namespace

// Controls built with a frame as their parent are positioned from that frame's corner and appear
// or vanish with it, which is why the rest of the code switches whole frames and seldom single
// labels.
GraphWIN::GraphWIN(forms::Host& host, KeywordChartWindows& windows)
    : forms::Form(host, "GraphWIN"),
      frameGraph(*this, "frameGraph"),
      frameGraphType(*this, "frameGraphType"),
      labelPie(frameGraphType, "labelPie"),
      labelBar(frameGraphType, "labelBar"),
      labelArea(frameGraphType, "labelArea"),
      buttonViewQuestion(*this, "buttonViewQuestion"),
      buttonShowGraphMenu(*this, "buttonShowGraphMenu"),
      buttonPrintGraph(*this, "buttonPrintGraph"),
      checkBoxAsColor(*this, "checkBoxAsColor"),
      buttonClose(*this, "buttonClose"),
      frameBar3D(*this, "frameBar3D"),
      frameBar2D(*this, "frameBar2D"),
      frameLines(*this, "frameLines"),
      checkBoxLineMean(frameLines, "checkBoxLineMean"),
      checkBoxLineBFit(frameLines, "checkBoxLineBFit"),
      framePie(*this, "framePie"),
      checkBoxAsPercent(framePie, "checkBoxAsPercent"),
      frameBubbleData(*this, "frameBubbleData"),
      labelBubbleXkeyword(frameBubbleData, "labelBubbleXkeyword"),
      labelBubbleYkeyword(frameBubbleData, "labelBubbleYkeyword"),
      labelBubbleZkeyword(frameBubbleData, "labelBubbleZkeyword"),
      labelBubbleX(frameBubbleData, "labelBubbleX"),
      labelBubbleY(frameBubbleData, "labelBubbleY"),
      labelBubbleZ(frameBubbleData, "labelBubbleZ"),
      labelCountForAnswer(frameBubbleData, "labelCountForAnswer"),
      labelPercentOfCell(frameBubbleData, "labelPercentOfCell"),
      labelCountsInCell(frameBubbleData, "labelCountsInCell"),
      labelPercentOfTotal(frameBubbleData, "labelPercentOfTotal"),
      captionResponses(frameBubbleData, "captionResponses"),
      captionOfCell(frameBubbleData, "captionOfCell"),
      captionCellTotal(frameBubbleData, "captionCellTotal"),
      captionOfTotal(frameBubbleData, "captionOfTotal"),
      frameBanner(*this, "frameBanner"),
      checkBoxGraphPrimary(frameBanner, "checkBoxGraphPrimary"),
      frameCrossTab1(*this, "frameCrossTab1"),
      captionCrossKeywords(frameCrossTab1, "captionCrossKeywords"),
      labelCrossTabQ2Number(frameCrossTab1, "labelCrossTabQ2Number"),
      labelCrossTabQ2Keyword(frameCrossTab1, "labelCrossTabQ2Keyword"),
      labelCrossTabQ3Number(frameCrossTab1, "labelCrossTabQ3Number"),
      labelCrossTabQ3Keyword(frameCrossTab1, "labelCrossTabQ3Keyword"),
      frameFrequency(*this, "frameFrequency"),
      comboBoxFrequencyKeyword(frameFrequency, "comboBoxFrequencyKeyword"),
      captionGraphQuestion(frameFrequency, "captionGraphQuestion"),
      labelCurrentQuestionNumber(frameFrequency, "labelCurrentQuestionNumber"),
      buttonGraphPrevious(frameFrequency, "buttonGraphPrevious"),
      buttonGraphNext(frameFrequency, "buttonGraphNext"),
      frameRanking(*this, "frameRanking"),
      frameKeywords(*this, "frameKeywords"),
      labelBanner1Question(frameKeywords, "labelBanner1Question"),
      labelBanner1Keyword(frameKeywords, "labelBanner1Keyword"),
      labelBanner2Question(frameKeywords, "labelBanner2Question"),
      labelBanner2Keyword(frameKeywords, "labelBanner2Keyword"),
      frameCrossTab2(*this, "frameCrossTab2"),
      buttonNextResponse(frameCrossTab2, "buttonNextResponse"),
      labelNextResponse(frameCrossTab2, "labelNextResponse"),
      captionKW(frameCrossTab2, "captionKW"),
      labelCrossTab2Keyword(frameCrossTab2, "labelCrossTab2Keyword"),
      frameBubbleHelp(*this, "frameBubbleHelp"),
      labelBubbleHelp(frameBubbleHelp, "labelBubbleHelp"),
      Graph(*this, "Graph"),
      labelBubbleLower(*this, "labelBubbleLower"),
      labelBubbleUpper(*this, "labelBubbleUpper"),
      windows_(windows) {
    // The layout methods set starting values on buttons and boxes, and at that time no handler is
    // connected, so none of those settings can start a build or write to the analysis state.
    // connectEvents has to stay last for this reason.
    styleWindow();
    layoutTypeFrame();
    layoutStyleFrames();
    layoutBubbleDataFrame();
    layoutQuestionFrames();
    layoutKeywordFrames();
    layoutChart();
    connectEvents();
}

// The window's caption, border, font, colour and size.
void GraphWIN::styleWindow() {
    setCaption("GraphWIN");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::Sizable);
    setFontName("MS Sans Serif");
    setFontSize(8.25);
    setFontBold(true);
    setBackColor(forms::colors::WindowBackground);
    setClientSize(11880, 8070);
}

// The top band: the chart types (rows "Pie", "Bar", "Area" with 2D and 3D, and a column of the other
// types) and the buttons under them.
void GraphWIN::layoutTypeFrame() {
    frameGraph.move(0, 0, 11880, 1665);
    frameGraphType.move(3255, 60, 2775, 975);
    const double rowTop[3] = {240, 480, 720};
    labelPie.setCaption("Pie");
    labelBar.setCaption("Bar");
    labelArea.setCaption("Area");
    forms::Label* rowLabels[3] = {&labelPie, &labelBar, &labelArea};
    // The index of each button is the chart's own type number, which is why the numbers jump: row
    // 0 holds types 1 and 2, row 2 holds 8 and 14. The clicked index goes unchanged into
    // g_.graphType and on to buildChart.
    const int rows[3][2] = {{1, 2}, {3, 4}, {8, 14}};
    for (int r = 0; r < 3; ++r) {
        rowLabels[r]->move(90, rowTop[r], 480, 225);
        for (int c = 0; c < 2; ++c) {
            auto& b = radioButtonGraphType(rows[r][c]);
            b.setCaption(c == 0 ? "2D" : "3D");
            // Column 0 stands at 600 and column 1 at 1200, to the right of the row label, which
            // ends at 90 + 480 = 570.
            b.move(600 + 600.0 * c, rowTop[r], 570, 225);
        }
    }
    // Here too the index is the type number, listed in the order of the rows on screen: 6, then
    // 13, then 12.
    const int column[3] = {6, 13, 12};
    const char* columnCaptions[3] = {"Line2D", "Line3D", "Bubble"};
    for (int r = 0; r < 3; ++r) {
        radioButtonGraphType(column[r]).setCaption(columnCaptions[r]);
        radioButtonGraphType(column[r]).move(1830, rowTop[r], 900, 225);
    }
    buttonViewQuestion.setCaption("&ViewQuestion");
    buttonViewQuestion.move(3255, 1080, 1335, 255);
    buttonShowGraphMenu.setCaption("&GraphToolBar");
    buttonShowGraphMenu.move(4650, 1080, 1380, 255);
    buttonPrintGraph.setCaption("&Print");
    buttonPrintGraph.move(3255, 1365, 795, 255);
    checkBoxAsColor.setCaption("Color");
    checkBoxAsColor.move(4140, 1365, 810, 255);
    checkBoxAsColor.setValue(1);
    buttonClose.setCaption("&Close");
    buttonClose.setCancel(true);   // Escape presses it
    buttonClose.move(5010, 1365, 1020, 255);
}

// The style frames of the chart types, one at a time in one place.
void GraphWIN::layoutStyleFrames() {
    auto styleFrame = [](forms::Frame& f, const char* caption) {
        f.setCaption(caption);
        // All four style frames share this spot, so no more than one may be visible; onlyFrame in
        // radioButtonGraphType_Click sees to that. The bubble data frame starts at the same corner
        // and needs all four hidden.
        f.move(6090, 60, 1455, 1575);
    };
    styleFrame(frameBar3D, "Bar 3D Style");
    // The index is the chart's style value, while the place in this array gives the row. The third
    // button from the top thus has index 2 and stands at 225 + 2 * 220 = 665. Changing the order
    // here moves buttons but must not renumber them.
    const int bar3D[6] = {0, 6, 2, 4, 3, 5};
    const char* bar3DCaptions[6] = {"X-Clustered", "Z-Clustered", "V-Stacked", "V-Stacked%", "H-Stacked", "H-Stacked%"};
    for (int i = 0; i < 6; ++i) {
        radioButtonBar3DStyle(bar3D[i]).setCaption(bar3DCaptions[i]);
        radioButtonBar3DStyle(bar3D[i]).move(90, 225 + 220.0 * i, 1320, 215);
    }
    // This choice matters beyond the look of the button: heldBar3DStyleForSecondary reads the
    // buttons, so the first time a secondary question is set, style 3 is what it puts into g_.
    radioButtonBar3DStyle(3).setValue(true);
    styleFrame(frameBar2D, "Bar 2D Style");
    const char* bar2DCaptions[6] = {"Vertical", "Horizontal", "V-Stacked", "H-Stacked", "V-Stacked%", "H-Stacked%"};
    for (int i = 0; i <= 5; ++i) {
        radioButtonBar2DStyle(i).setCaption(bar2DCaptions[i]);
        radioButtonBar2DStyle(i).move(90, 225 + 220.0 * i, 1320, 215);
    }
    radioButtonBar2DStyle(0).setValue(true);
    styleFrame(frameLines, "Line 2D Style");
    // Style values again, not row numbers: the third button is index 5, and
    // radioButtonLineStyle_Click hands that 5 straight to the chart.
    const int lineStyles[3] = {0, 1, 5};
    const char* lineCaptions[3] = {"Lines Only", "Symbols Only", "Line+Symbol"};
    for (int i = 0; i < 3; ++i) {
        radioButtonLineStyle(lineStyles[i]).setCaption(lineCaptions[i]);
        radioButtonLineStyle(lineStyles[i]).move(90, 225 + 240.0 * i, 1320, 225);
    }
    radioButtonLineStyle(0).setValue(true);
    checkBoxLineMean.setCaption("Mean");
    checkBoxLineMean.move(90, 1005, 1320, 225);
    checkBoxLineBFit.setCaption("Best Fit");
    checkBoxLineBFit.move(90, 1245, 1320, 225);
    styleFrame(framePie, "Pie/Area Style");
    checkBoxAsPercent.setCaption("Percent");
    checkBoxAsPercent.move(90, 300, 1260, 255);
}

// The hot bubble's keywords, answers, counts and percentages.
void GraphWIN::layoutBubbleDataFrame() {
    frameBubbleData.setCaption("Hot Bubble Data");
    // The frame runs from 6090 to 11820 and so covers both the place of the style frames and that
    // of the question frames, which end at 7620 + 4200 = 11820. Whatever shows it must hide what
    // lies beneath.
    frameBubbleData.move(6090, 60, 5730, 1575);
    forms::Label* keywordLabels[3] = {&labelBubbleXkeyword, &labelBubbleYkeyword, &labelBubbleZkeyword};
    forms::Label* answerLabels[3] = {&labelBubbleX, &labelBubbleY, &labelBubbleZ};
    for (int i = 0; i < 3; ++i) {
        keywordLabels[i]->move(90, 240 + 300.0 * i, 1500, 255);
        answerLabels[i]->move(1650, 240 + 300.0 * i, 2280, 255);
    }
    forms::Label* values[4] = {&labelCountForAnswer, &labelPercentOfCell, &labelCountsInCell, &labelPercentOfTotal};
    forms::Label* captions[4] = {&captionResponses, &captionOfCell, &captionCellTotal, &captionOfTotal};
    const char* captionTexts[4] = {"Responses", "of x-y Cell", "x-y Cell Total", "Cell of Total"};
    for (int i = 0; i < 4; ++i) {
        values[i]->move(4020, 240 + 300.0 * i, 630, 255);
        values[i]->setAlignment(forms::Alignment::Right);
        captions[i]->setCaption(captionTexts[i]);
        captions[i]->move(4710, 240 + 300.0 * i, 960, 255);
    }
}

// The question frames of the analysis kinds, one at a time in one place.
void GraphWIN::layoutQuestionFrames() {
    auto kindFrame = [](forms::Frame& f, const char* caption) {
        f.setCaption(caption);
        // The question frames share this one place, so Form_Load hides them all first and then
        // shows the one that belongs to the analysis kind.
        f.move(7620, 60, 4200, 1575);
    };
    kindFrame(frameBanner, "Question Hierarchy");
    for (int slot = 1; slot <= 5; ++slot) {
        // Five rows fit the frame: slot 1 is at 210 and slot 5 at 210 + 4 * 265 = 1270, whose 255
        // high controls end at 1525 inside a height of 1575.
        const double top = 210 + 265.0 * (slot - 1);
        labelBannerQuestion(slot).move(90, top + 15, 480, 225);
        labelBannerQuestion(slot).setAlignment(forms::Alignment::Right);
        // Slot 1 holds the primary question, which cannot be charted as its own secondary, so its
        // row has no such box; checkBoxGraphPrimary takes the free place. Loops over
        // checkBoxBannerQuestion must therefore begin at 2.
        if (slot >= 2) {
            checkBoxBannerQuestion(slot).setCaption("Graph Question");
            checkBoxBannerQuestion(slot).move(690, top, 1800, 255);
        }
        buttonShowQuestion(slot).setCaption("Show Question");
        buttonShowQuestion(slot).move(2580, top, 1500, 255);
    }
    checkBoxGraphPrimary.setCaption("Graph Primary");
    checkBoxGraphPrimary.move(690, 210, 1800, 255);
    checkBoxGraphPrimary.setValue(1);

    kindFrame(frameCrossTab1, "Cross Table View");
    radioButtonCrossTab(1).setCaption("Question Number  NN x NN");
    radioButtonCrossTab(1).move(90, 240, 4020, 255);
    radioButtonCrossTab(1).setValue(true);
    radioButtonCrossTab(2).setCaption("Question Number NNxNNxNN");
    radioButtonCrossTab(2).move(90, 525, 4020, 255);
    captionCrossKeywords.setCaption("Keywords");
    captionCrossKeywords.move(90, 840, 990, 225);
    labelCrossTabQ2Number.move(1110, 840, 540, 225);
    labelCrossTabQ2Keyword.move(1710, 840, 2400, 225);
    labelCrossTabQ3Number.move(1110, 1125, 540, 225);
    labelCrossTabQ3Keyword.move(1710, 1125, 2400, 225);

    kindFrame(frameFrequency, "Current Question");
    comboBoxFrequencyKeyword.setStyle(forms::ComboStyle::DropDownList);
    comboBoxFrequencyKeyword.move(90, 255, 4020, 315);
    captionGraphQuestion.setCaption("Graph Question #");
    captionGraphQuestion.move(90, 720, 1620, 255);
    labelCurrentQuestionNumber.move(1740, 720, 720, 255);
    buttonGraphPrevious.setCaption("Previous");
    buttonGraphPrevious.move(90, 1125, 1620, 330);
    buttonGraphNext.setCaption("Next");
    buttonGraphNext.move(2490, 1125, 1620, 330);

    kindFrame(frameRanking, "Graph Question Number");
    for (int slot = 1; slot <= 5; ++slot) {
        const double top = 210 + 265.0 * (slot - 1);
        labelRankQuestionNumber(slot).move(90, top + 15, 480, 225);
        labelRankQuestionNumber(slot).setAlignment(forms::Alignment::Right);
        radioButtonGraphQuestion(slot).setCaption("Graph Question");
        radioButtonGraphQuestion(slot).move(690, top, 1800, 255);
        buttonShowRankQuestion(slot).setCaption("Show Question");
        buttonShowRankQuestion(slot).move(2580, top, 1500, 255);
    }
}

// The keyword frames, one at a time in one place.
void GraphWIN::layoutKeywordFrames() {
    auto keywordFrame = [](forms::Frame& f, const char* caption) {
        f.setCaption(caption);
        // These three frames lie on one another at the left of the band. That is why a
        // three-question cross table shows frameCrossTab2 in place of the keyword frame, and why a
        // bubble chart hides frameCrossTab2 before its help text appears.
        f.move(30, 870, 3165, 765);
    };
    keywordFrame(frameKeywords, "Question Keywords");
    labelBanner1Question.move(90, 225, 600, 225);
    labelBanner1Keyword.move(750, 225, 2340, 225);
    labelBanner2Question.move(90, 465, 600, 225);
    labelBanner2Keyword.move(750, 465, 2340, 225);
    keywordFrame(frameCrossTab2, "Primary Question Response");
    buttonNextResponse.setCaption("Next");
    buttonNextResponse.move(90, 210, 720, 255);
    labelNextResponse.move(870, 225, 2220, 225);
    captionKW.setCaption("KW");
    captionKW.move(90, 480, 720, 225);
    labelCrossTab2Keyword.move(870, 480, 2220, 225);
    keywordFrame(frameBubbleHelp, "Using the Hot Bubble Feature");
    labelBubbleHelp.setCaption("Click on a bubble below to update the Hot Bubble Data");
    labelBubbleHelp.move(90, 225, 2985, 480);
}

// The chart and the two bubble-size labels over it.
void GraphWIN::layoutChart() {
    Graph.move(0, ChartTop, 11835, 6375);
    // The chart keeps the host's printer from here on; preparePrintedChart asks the chart for it
    // when a print is wanted.
    Graph.chart().setPrinter(&host().printer());
    for (forms::TextBox* t : {&labelBubbleLower, &labelBubbleUpper}) {
        t->setMultiLine(true);
        t->setBorderStyle(forms::ControlBorder::None);
        t->setBackColor(forms::colors::White);
        // The two labels start at the same place. placeBubbleLabels moves them apart by their tops
        // once a bubble chart has been built, and until then they stay hidden.
        t->move(30, ChartTop + 300, 900, 645);
        t->setVisible(false);
    }
}

// The window's and its controls' events.
void GraphWIN::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    radioButtonGraphType.onClick = [this](int type) { radioButtonGraphType_Click(type); };
    buttonClose.onClick = [this] { unload(); };
    buttonGraphNext.onClick = [this] { buttonGraphNext_Click(); };
    buttonGraphPrevious.onClick = [this] { buttonGraphPrevious_Click(); };
    comboBoxFrequencyKeyword.onClick = [this] { comboBoxFrequencyKeyword_Click(); };
    // The question number's caption doubles as the signal to build: Next, Previous and the keyword
    // list store the new row index and set this caption, and the change event does the rebuild. A
    // handler that sets the caption before the index would chart the old question.
    labelCurrentQuestionNumber.onChange = [this] { labelCurrentQuestionNumber_Change(); };
    buttonNextResponse.onClick = [this] { buttonNextResponse_Click(); };
    radioButtonCrossTab.onClick = [this](int index) { radioButtonCrossTab_Click(index); };
    checkBoxBannerQuestion.onClick = [this](int slot) { checkBoxBannerQuestion_Click(slot); };
    checkBoxGraphPrimary.onClick = [this] { checkBoxGraphPrimary_Click(); };
    radioButtonGraphQuestion.onClick = [this](int slot) { radioButtonGraphQuestion_Click(slot); };
    buttonShowQuestion.onClick = [this](int slot) { showQuestionInSlot(slot); };
    buttonShowRankQuestion.onClick = [this](int slot) { showQuestionInSlot(slot); };
    // The slot is read at the moment of the click, so the button follows whichever question is the
    // row question by then.
    buttonViewQuestion.onClick = [this] { showQuestionInSlot(windows_.analysis.rowQuestionIndex); };
    radioButtonBar2DStyle.onClick = [this](int i) { radioButtonBar2DStyle_Click(i); };
    radioButtonBar3DStyle.onClick = [this](int i) { radioButtonBar3DStyle_Click(i); };
    radioButtonLineStyle.onClick = [this](int i) { radioButtonLineStyle_Click(i); };
    checkBoxAsPercent.onClick = [this] { checkBoxAsPercent_Click(); };
    checkBoxAsColor.onClick = [this] { checkBoxAsColor_Click(); };
    checkBoxLineMean.onClick = [this] { checkBoxLineMean_Click(); };
    checkBoxLineBFit.onClick = [this] { checkBoxLineBFit_Click(); };
    buttonShowGraphMenu.onClick = [this] { buttonShowGraphMenu_Click(); };
    buttonPrintGraph.onClick = [this] { buttonPrintGraph_Click(); };
    Graph.onPointClicked = [this](int point) { Graph_PointClicked(point); };
    Graph.onTypeChosen = [this](int type) { Graph_TypeChosen(type); };
}

// ---- helpers ----------------------------------------------------------------------------------

int16_t GraphWIN::questionInSlot(int slot) const { return windows_.analysis.questionAt(slot); }

std::string GraphWIN::keywordInSlot(int slot) const {
    // An empty slot gives question number 0, and a question may lie beyond the end of the keyword
    // table. Both cases return an empty string, so callers can put the result into a caption
    // without testing it.
    const int q = questionInSlot(slot);
    const auto& k = windows_.analysis.questionKeywords;
    return q > 0 && static_cast<std::size_t>(q) < k.size() ? k[static_cast<std::size_t>(q)] : std::string();
}

// Draws again from the data and properties the chart already has. It is enough after a change of
// style, colour, statistics lines or size; a change of question or response needs rebuild().
void GraphWIN::redraw() { Graph.chart().setInteger(prop::Action, chart::action::Draw); }

void GraphWIN::showQuestionInSlot(int slot) {
    host().setPointer(forms::Pointer::Hourglass);
    // The hook is optional; without one the click has no effect beyond the brief change of
    // pointer.
    if (windows_.hooks.showQuestion) windows_.hooks.showQuestion(questionInSlot(slot));
    host().setPointer(forms::Pointer::Default);
}

void GraphWIN::placeBubbleLabels() {
    // Both tops depend on the chart's present height, so this must run after the height is set, as
    // Form_Resize does. The lower label's top also takes the height of the upper one into account.
    const double h = Graph.height();
    labelBubbleLower.setTop(bubbleLowerLabelTop(h, labelBubbleUpper.height()));
    labelBubbleUpper.setTop(bubbleUpperLabelTop(h));
}

// The stacked Bar 3D styles keep their value while a secondary question is set.
void GraphWIN::heldBar3DStyleForSecondary() {
    // The buttons are read, not g_, because they keep the user's choice while g_ falls back to an
    // unstacked style. With button 3 chosen and no secondary question g_ holds 1; as soon as a
    // secondary is ticked, this puts 3 back.
    if (radioButtonBar3DStyle(2).value()) g_.bar3DStyle = 2;
    if (radioButtonBar3DStyle(3).value()) g_.bar3DStyle = 3;
}

// ---- the build --------------------------------------------------------------------------------

void GraphWIN::radioButtonGraphType_Click(int type) {
    AnalysisState& a = windows_.analysis;
    // The type is the window's before anything below builds the chart again.
    g_.graphType = static_cast<int16_t>(type);
    // All bubble parts go off first and come back at the end if the build really made a bubble
    // chart, so nothing of an earlier bubble chart stays over the new one.
    labelBubbleLower.setVisible(false);
    labelBubbleUpper.setVisible(false);
    frameBubbleData.setVisible(false);
    frameBubbleHelp.setVisible(false);
    // A pie chart disables these boxes, so a change to another type has to enable them again for
    // the slots that hold a question. The pie branch below then disables them once more if needed.
    if (a.analysisKind == KindBanner)
        for (int slot = 2; slot <= 5; ++slot) {
            const bool used = questionInSlot(slot) != 0;
            checkBoxBannerQuestion(slot).setEnabled(used);
            buttonShowQuestion(slot).setEnabled(used);
        }
    forms::Frame* styleFrames[4] = {&frameBar2D, &frameBar3D, &frameLines, &framePie};
    auto onlyFrame = [&](forms::Frame* shown) {
        // Passing nullptr matches none of the frames and so hides all four, which is what Line3D
        // uses, having no style choices here.
        for (forms::Frame* f : styleFrames) f->setVisible(f == shown);
    };
    if (isPieType(type)) {
        onlyFrame(&framePie);
        framePie.setCaption("Pie Chart");
        if (a.analysisKind == KindBanner) {
            // Without the flag, clearing a ticked box would run checkBoxBannerQuestion_Click,
            // which sets columnQuestionIndex to 0 and rebuilds. Kept quiet, the index survives the
            // pie chart: with slot 3 ticked, the box is cleared but the index stays 3, and a later
            // change to a bar chart ticks slot 3 again.
            fillingControls_ = true;
            for (int slot = 2; slot <= 5; ++slot) {
                checkBoxBannerQuestion(slot).setEnabled(false);
                checkBoxBannerQuestion(slot).setValue(0);
            }
            fillingControls_ = false;
        }
    } else if (type != chart::type::Bubble) {
        switch (type) {
            case chart::type::Bar2D: onlyFrame(&frameBar2D); break;
            case chart::type::Bar3D: onlyFrame(&frameBar3D); break;
            case chart::type::Line2D: onlyFrame(&frameLines); break;
            case chart::type::Line3D: onlyFrame(nullptr); break;
            default:
                onlyFrame(&framePie);
                framePie.setCaption("Area Chart");
                break;
        }
        // The secondary question's box is ticked again (its Click makes the chart once more).
        const int secondary = a.columnQuestionIndex;
        // Ranking and multi-field analyses also use columnQuestionIndex, but for the question
        // picked with the radio buttons, so no box may be ticked for them. The range test keeps
        // the index within the boxes that exist, 2 to 5, and a box already ticked is left alone so
        // that it raises no needless build.
        if (a.analysisKind != KindRanking && a.analysisKind != KindMultiField && secondary >= 2 && secondary <= 5 &&
            a.questionAt(secondary) != 0 && checkBoxBannerQuestion(secondary).value() == 0)
            checkBoxBannerQuestion(secondary).setValue(1);
    }
    const bool threeQuestionCross = a.analysisKind == KindCrossTable && a.selectedCount == 3;
    if (type == chart::type::Bubble) {
        // The bubble data and the help text take the places of these two frames. The branch below
        // shows them again when a three-question cross table goes back to another type.
        frameCrossTab1.setVisible(false);
        frameCrossTab2.setVisible(false);
        for (forms::Frame* f : styleFrames) f->setVisible(false);
    } else if (threeQuestionCross) {
        frameCrossTab1.setVisible(true);
        frameCrossTab2.setVisible(true);
    }
    // The caption of labelNextResponse is an input to the build, so handlers that change it must
    // do so before they call rebuild(). The result is kept because Form_Resize needs to know later
    // whether the chart shown is a bubble chart.
    lastBuild_ = buildChart(a, g_, type, labelNextResponse.caption(), Graph.chart());
    // The result of the build is asked here and not the type requested, so the labels and the data
    // frame appear only when there is a bubble chart for them to describe.
    if (lastBuild_.bubble) {
        labelBubbleLower.setText(lastBuild_.bubbleLower);
        labelBubbleUpper.setText(lastBuild_.bubbleUpper);
        placeBubbleLabels();
        // Over a chart too low for them they would be cut off (Resize shows them again).
        const bool room = Graph.visible() && Graph.height() > BubbleLabelRoom;
        labelBubbleLower.setVisible(room);
        labelBubbleUpper.setVisible(room);
        frameBubbleData.setVisible(true);
        frameBubbleHelp.setVisible(true);
    }
}

// ---- loading, resizing, closing ---------------------------------------------------------------

void GraphWIN::Form_Load() {
    AnalysisState& a = windows_.analysis;
    // A close or a reset in one of these passes took the counts with the survey: nothing is
    // built from them, and the window goes unshown.
    host().doEvents();
    if (a.countsGone()) return;
    windows_.setOriginVisible(false);
    host().doEvents();
    if (a.countsGone()) return;

    Graph.chart().setInteger(prop::LoadOption, 6);
    // Graph_TypeChosen tests this same enabled state, so a bubble chart that is not available here
    // cannot be chosen from the chart's toolbar either.
    radioButtonGraphType(chart::type::Bubble).setEnabled(bubbleChartAvailable(a));
    // The settings go back to their defaults before any frame is filled, because filling a frame
    // can already raise clicks that write to g_ and start a build.
    g_ = GraphSettings{};

    for (forms::Frame* f : {&frameBanner, &frameRanking, &frameCrossTab1, &frameCrossTab2, &frameFrequency, &frameKeywords})
        f->setVisible(false);

    const int kind = a.analysisKind;
    // The banner frame comes before the keyword frame: ticking slot 2 makes it the column
    // question, and showKeywordFrame then reads that index for its second pair of labels.
    if (kind == KindBanner && a.selectedCount > 1) showBannerFrame();
    if (kind == KindBanner || (kind == KindCrossTable && a.selectedCount <= 2)) showKeywordFrame();
    if (kind == KindCrossTable && a.selectedCount == 3) showCrossTableFrames();
    if (kind == KindFrequency) showFrequencyFrame();
    if (kind == KindRanking || kind == KindMultiField) {
        // showRankingFrame comes second because its click sets the row and column index to the
        // chosen slot and refreshes the second pair of labels itself. The first pair keeps the row
        // question found on loading.
        showKeywordFrame();
        showRankingFrame();
    }
    setCaptionOfKind();
    // The hook may be absent or may return no window; the graph window then keeps its own
    // position. moveOntoScreen follows in either case, since the main window's corner may leave
    // too little room for this one.
    if (forms::Form* main = windows_.hooks.mainWindow ? windows_.hooks.mainWindow() : nullptr)
        move(main->left(), main->top());
    moveOntoScreen();

    // Setting a button that is already set raises no Click, and there would be no chart. So the
    // handler is called directly in that case, and otherwise the change of value calls it.
    if (radioButtonGraphType(g_.graphType).value())
        radioButtonGraphType_Click(g_.graphType);
    else
        radioButtonGraphType(g_.graphType).setValue(true);

    host().doEvents();
    windows_.setOriginVisible(false);
    host().doEvents();
}

// The banner's questions, each of the others to be charted against the first.
void GraphWIN::showBannerFrame() {
    frameBanner.setVisible(true);
    for (int slot = 1; slot <= 5; ++slot) labelBannerQuestion(slot).setCaption(basic::strLong(questionInSlot(slot)));
    for (int slot = 2; slot <= 5; ++slot) {
        const bool used = questionInSlot(slot) != 0;
        checkBoxBannerQuestion(slot).setEnabled(used);
        buttonShowQuestion(slot).setEnabled(used);
    }
    // The tick runs checkBoxBannerQuestion_Click, which makes slot 2 the column question, so a
    // banner opens with its second question charted against the first.
    if (questionInSlot(2) != 0) checkBoxBannerQuestion(2).setValue(1);
}

// The numbers and keywords of the row and column questions.
void GraphWIN::showKeywordFrame() {
    const AnalysisState& a = windows_.analysis;
    labelBanner1Question.setCaption(basic::strLong(questionInSlot(a.rowQuestionIndex)));
    labelBanner1Keyword.setCaption(keywordInSlot(a.rowQuestionIndex));
    labelBanner2Question.setCaption(basic::strLong(questionInSlot(a.columnQuestionIndex)));
    labelBanner2Keyword.setCaption(keywordInSlot(a.columnQuestionIndex));
    frameKeywords.setVisible(true);
}

// A three-way cross table: the two ways to chart it, and its three questions.
void GraphWIN::showCrossTableFrames() {
    const AnalysisState& a = windows_.analysis;
    auto number = [this](int slot) { return basic::strLong(questionInSlot(slot)); };
    frameCrossTab1.setVisible(true);
    frameCrossTab2.setVisible(true);
    radioButtonCrossTab(1).setCaption("Question " + number(a.rowQuestionIndex) + " x " + number(a.columnQuestionIndex));
    radioButtonCrossTab(2).setCaption("Question " + number(a.rowQuestionIndex) + " x" + number(a.columnQuestionIndex) +
                                      " x" + number(a.layerQuestionIndex));
    // The build reads this caption, so it has to be filled before the first chart is made. In the
    // two-question view it names the pair of questions; in the other view it carries the label of
    // the current response.
    labelNextResponse.setCaption(radioButtonCrossTab(1).caption());
    labelCrossTab2Keyword.setCaption(keywordInSlot(a.rowQuestionIndex));
    labelCrossTabQ2Number.setCaption(number(a.columnQuestionIndex));
    labelCrossTabQ2Keyword.setCaption(keywordInSlot(a.columnQuestionIndex));
    labelCrossTabQ3Number.setCaption(number(a.layerQuestionIndex));
    labelCrossTabQ3Keyword.setCaption(keywordInSlot(a.layerQuestionIndex));
    // The two-question view is the one chosen at the start and has no single response to step
    // through. radioButtonCrossTab_Click enables the button for the other view.
    buttonNextResponse.setEnabled(false);
}

// A frequency: the keyword of every selected question to choose from, the row question chosen.
void GraphWIN::showFrequencyFrame() {
    const AnalysisState& a = windows_.analysis;
    frameFrequency.setVisible(true);
    comboBoxFrequencyKeyword.clear();
    // A slot without a keyword still adds an empty item. The position in the list must match the
    // slot, since comboBoxFrequencyKeyword_Click takes list index + 1 as the row index.
    for (int slot = 1; slot <= a.selectedCount; ++slot) comboBoxFrequencyKeyword.addItem(keywordInSlot(slot));
    labelCurrentQuestionNumber.setCaption(basic::strLong(questionInSlot(a.rowQuestionIndex)));
    // A row index outside the list leaves nothing selected. Otherwise slot 3, for example, selects
    // list index 2, and the click that follows stores 2 + 1 = 3 again.
    if (a.rowQuestionIndex >= 1 && a.rowQuestionIndex <= comboBoxFrequencyKeyword.listCount())
        comboBoxFrequencyKeyword.setListIndex(a.rowQuestionIndex - 1);
}

// A ranking or multi-field analysis: one of its questions charted at a time, the first at first.
void GraphWIN::showRankingFrame() {
    frameRanking.setVisible(true);
    for (int slot = 1; slot <= 5; ++slot) {
        labelRankQuestionNumber(slot).setCaption(basic::strLong(questionInSlot(slot)));
        const bool used = questionInSlot(slot) != 0;
        radioButtonGraphQuestion(slot).setEnabled(used);
        buttonShowRankQuestion(slot).setEnabled(used);
    }
    // As in Form_Load, a button that is already set has to have its handler called by hand.
    if (radioButtonGraphQuestion(1).value())
        radioButtonGraphQuestion_Click(1);
    else
        radioButtonGraphQuestion(1).setValue(true);
}

void GraphWIN::setCaptionOfKind() {
    const AnalysisState& a = windows_.analysis;
    switch (a.analysisKind) {
        case KindBanner: setCaption("Banner Analysis Graph"); break;
        case KindCrossTable: setCaption("Cross Table Analysis Graph"); break;
        case KindFrequency:
            // Source 2 and source 3 have their own titles; any other value counts as a plain
            // frequency analysis.
            setCaption(a.survey.analysisSource == 2   ? "Comment Frequency Analysis Graph"
                       : a.survey.analysisSource == 3 ? "Open Ended Frequency Analysis Graph"
                                                      : "Frequency Analysis Graph");
            break;
        case KindRanking: setCaption("Ranking Analysis Graph"); break;
        case KindMultiField: setCaption("Multi-Field Analysis Graph"); break;
        default: break;
    }
}

void GraphWIN::Form_Resize() {
    // A minimized window has no useful inner area, and applying the minimum sizes below would work
    // against the minimizing.
    if (windowState() == forms::WindowState::Minimized) return;
    if (height() < MinHeight) setHeight(MinHeight);
    // The chart ends at the inner area's bottom edge, so that its lowest labels stay in sight.
    const double chartRoom = scaleHeight() - ChartTop;
    // In a very low window the room can be zero or negative, which is no height for a control; the
    // chart then keeps its last height and is hidden by the next line.
    if (chartRoom > 1) Graph.setHeight(chartRoom);
    Graph.setVisible(chartRoom >= MinChartHeight);
    if (width() < MinWidth) setWidth(MinWidth);
    Graph.setWidth(scaleWidth());
    frameGraph.setWidth(scaleWidth());
    // Both tests are needed: the type may be set to bubble although the last build made no bubble
    // chart, and then the labels would have no text that belongs to it.
    if (g_.graphType == chart::type::Bubble && lastBuild_.bubble) {
        const bool room = Graph.visible() && Graph.height() > BubbleLabelRoom;
        if (room) placeBubbleLabels();
        labelBubbleLower.setVisible(room);
        labelBubbleUpper.setVisible(room);
    }
    redraw();
}

// The cancel argument is left untouched, so closing cannot be refused from here.
void GraphWIN::Form_Unload(bool&) {
    host().doEvents();
    host().doEvents();
    // Kind 0 means there is no analysis to go back to, so neither the output chooser nor the
    // set-up window is brought up.
    if (windows_.analysis.analysisKind == 0) return;
    windows_.setOriginVisible(false);
    if (windows_.hooks.showOutputChooser)
        windows_.hooks.showOutputChooser();
    else
        windows_.setOriginVisible(true);   // without an output chooser the set-up window comes back
}

// ---- navigation -------------------------------------------------------------------------------

void GraphWIN::buttonGraphNext_Click() {
    AnalysisState& a = windows_.analysis;
    a.rowQuestionIndex = static_cast<int16_t>(a.rowQuestionIndex + 1);
    // Steps round in a circle: with 4 selected questions, 4 becomes 5 and then 1. The index is
    // corrected before it is used to look up a question.
    if (a.rowQuestionIndex > a.selectedCount) a.rowQuestionIndex = 1;
    labelCurrentQuestionNumber.setCaption(basic::strLong(questionInSlot(a.rowQuestionIndex)));
    // The list follows the new index. The click this raises stores the same index and the same
    // number again, so the two controls cannot drive each other on.
    if (a.rowQuestionIndex - 1 < comboBoxFrequencyKeyword.listCount())
        comboBoxFrequencyKeyword.setListIndex(a.rowQuestionIndex - 1);
}

void GraphWIN::buttonGraphPrevious_Click() {
    AnalysisState& a = windows_.analysis;
    a.rowQuestionIndex = static_cast<int16_t>(a.rowQuestionIndex - 1);
    // The circle the other way: from slot 1 the index becomes 0 and then the last selected slot.
    if (a.rowQuestionIndex < 1) a.rowQuestionIndex = a.selectedCount;
    labelCurrentQuestionNumber.setCaption(basic::strLong(questionInSlot(a.rowQuestionIndex)));
    if (a.rowQuestionIndex - 1 < comboBoxFrequencyKeyword.listCount())
        comboBoxFrequencyKeyword.setListIndex(a.rowQuestionIndex - 1);
}

void GraphWIN::comboBoxFrequencyKeyword_Click() {
    AnalysisState& a = windows_.analysis;
    const int index = comboBoxFrequencyKeyword.listIndex();
    // A negative index means that nothing is selected in the list; going on would set the row
    // index to 0, which is no slot.
    if (index < 0) return;
    a.rowQuestionIndex = static_cast<int16_t>(index + 1);
    labelCurrentQuestionNumber.setCaption(basic::strLong(questionInSlot(a.rowQuestionIndex)));
}

void GraphWIN::labelCurrentQuestionNumber_Change() { rebuild(); }

void GraphWIN::buttonNextResponse_Click() {
    AnalysisState& a = windows_.analysis;
    const int primary = questionInSlot(a.rowQuestionIndex);
    // A primary question that is missing or lies outside the table counts as having no categories,
    // and the step below then ends at response 1.
    const int c1 = primary > 0 && static_cast<std::size_t>(primary) < a.categoryCounts.size()
                       ? a.categoryCounts[static_cast<std::size_t>(primary)] : 0;
    g_.primaryResponse = static_cast<int16_t>(g_.primaryResponse + 1);
    // Responses count from 1. With 3 categories the button goes 1, 2, 3, and the next press makes
    // 4, which is set back to 1.
    if (g_.primaryResponse > c1) g_.primaryResponse = 1;
    std::string label;
    // selectQuestion loads the question into a.survey.question, so the labels read next belong to
    // the primary question and whatever was loaded there before is replaced. A failed read or a
    // list without this response leaves the label empty.
    if (primary > 0 && core::selectQuestion(a.survey, static_cast<int16_t>(primary)) == core::ReadStatus::Read &&
        static_cast<std::size_t>(g_.primaryResponse) < a.survey.question.answerLabels.size())
        label = a.survey.question.answerLabels[static_cast<std::size_t>(g_.primaryResponse)];
    labelNextResponse.setCaption(label);
    rebuild();
}

void GraphWIN::radioButtonCrossTab_Click(int index) {
    AnalysisState& a = windows_.analysis;
    if (index == 1) {
        buttonNextResponse.setEnabled(false);
        // Response 0 stands for the two-question view, where no single answer of the primary
        // question is picked out; the responses themselves start at 1.
        g_.primaryResponse = 0;
        labelNextResponse.setCaption(radioButtonCrossTab(1).caption());
    } else {
        buttonNextResponse.setEnabled(true);
        // The three-question view opens on the first response, and buttonNextResponse_Click counts
        // on from there.
        g_.primaryResponse = 1;
        std::string label;
        const int primary = questionInSlot(a.rowQuestionIndex);
        if (primary > 0 && core::selectQuestion(a.survey, static_cast<int16_t>(primary)) == core::ReadStatus::Read)
            label = a.survey.question.answerLabels[1];
        labelNextResponse.setCaption(label);
    }
    rebuild();
}

void GraphWIN::checkBoxBannerQuestion_Click(int slot) {
    if (fillingControls_) return;
    AnalysisState& a = windows_.analysis;
    if (checkBoxBannerQuestion(slot).value() == 1) {
        a.columnQuestionIndex = static_cast<int16_t>(slot);
        // At most one secondary question may be ticked. Clearing the others unguarded would enter
        // the branch for an unticked box, which would reset the columnQuestionIndex just stored
        // above to 0.
        fillingControls_ = true;
        for (int other = 2; other <= 5; ++other)
            if (other != slot && checkBoxBannerQuestion(other).value() != 0) checkBoxBannerQuestion(other).setValue(0);
        fillingControls_ = false;
        labelBanner2Question.setCaption(basic::strLong(questionInSlot(slot)));
        labelBanner2Keyword.setCaption(keywordInSlot(slot));
        // Has to come before the rebuild, so that the chart is built with the stacked style the
        // button shows.
        heldBar3DStyleForSecondary();
    } else {
        a.columnQuestionIndex = 0;
        labelBanner2Question.setCaption("");
        labelBanner2Keyword.setCaption("");
        // Stacking needs a second question, so without one style 2 becomes 0 and style 3 becomes
        // 1. Only g_ changes; the button stays where it is, and heldBar3DStyleForSecondary can
        // take the choice back from it.
        if (g_.bar3DStyle == 2) g_.bar3DStyle = 0;
        if (g_.bar3DStyle == 3) g_.bar3DStyle = 1;
    }
    rebuild();
}

void GraphWIN::checkBoxGraphPrimary_Click() {
    // The field follows Basic, where True is -1 and False is 0.
    windows_.analysis.crossedAnalysis = checkBoxGraphPrimary.value() == 1 ? -1 : 0;
    rebuild();
}

void GraphWIN::radioButtonGraphQuestion_Click(int slot) {
    // A button that is being switched off is ignored, so a change of choice builds the chart for
    // the newly chosen slot alone.
    if (fillingControls_ || !radioButtonGraphQuestion(slot).value()) return;
    AnalysisState& a = windows_.analysis;
    // Both indices point to the same slot, because these analyses chart one question at a time and
    // have no separate secondary question.
    a.rowQuestionIndex = static_cast<int16_t>(slot);
    a.columnQuestionIndex = static_cast<int16_t>(slot);
    labelBanner2Question.setCaption(basic::strLong(questionInSlot(slot)));
    labelBanner2Keyword.setCaption(keywordInSlot(slot));
    heldBar3DStyleForSecondary();
    rebuild();
}

// ---- styles and options -----------------------------------------------------------------------

void GraphWIN::radioButtonBar2DStyle_Click(int index) {
    // The value goes to two places: into g_ so that the next build keeps it, and into the chart so
    // that a redraw shows it at once without building the data again.
    g_.bar2DStyle = static_cast<int16_t>(index);
    Graph.chart().setInteger(prop::Style, g_.bar2DStyle);
    redraw();
}

void GraphWIN::radioButtonBar3DStyle_Click(int index) {
    g_.bar3DStyle = static_cast<int16_t>(index);
    // The same replacement as when the secondary box is cleared: with no column question, a click
    // on button 3 stores and draws style 1, while the button goes on showing 3.
    if (windows_.analysis.columnQuestionIndex == 0) {
        if (index == 3) g_.bar3DStyle = 1;
        if (index == 2) g_.bar3DStyle = 0;
    }
    Graph.chart().setInteger(prop::Style, g_.bar3DStyle);
    redraw();
}

void GraphWIN::radioButtonLineStyle_Click(int index) {
    g_.lineStyle = static_cast<int16_t>(index);
    Graph.chart().setInteger(prop::Style, g_.lineStyle);
    redraw();
}

void GraphWIN::checkBoxAsPercent_Click() {
    if (checkBoxAsPercent.value() == 1) {
        // One box serves both pie and area charts, whose percent styles have different numbers.
        // Both are recorded so that the choice lasts through a change of type, but the chart gets
        // just the one for the type on show.
        g_.pieStyle = 4;
        g_.areaStyle = 2;
        Graph.chart().setInteger(prop::Style, isPieType(g_.graphType) ? 4 : 2);
    } else {
        g_.pieStyle = 0;
        g_.areaStyle = 0;
        Graph.chart().setInteger(prop::Style, 0);
    }
    redraw();
}

void GraphWIN::checkBoxAsColor_Click() {
    Graph.chart().setInteger(prop::Colour, checkBoxAsColor.value() == 1 ? 1 : 0);
    redraw();
}

void GraphWIN::checkBoxLineMean_Click() {
    // The lines are bits in one number, 1 for the mean and 8 for the best fit, so each box must
    // change its own bit only. With both ticked the value is 9, and clearing the mean leaves 8.
    if (checkBoxLineMean.value() == 1)
        g_.statisticsLines = static_cast<int16_t>(g_.statisticsLines | 1);
    else
        g_.statisticsLines = static_cast<int16_t>(g_.statisticsLines & ~1);
    Graph.chart().setInteger(prop::Statistics, g_.statisticsLines);
    redraw();
}

void GraphWIN::checkBoxLineBFit_Click() {
    if (checkBoxLineBFit.value() == 1)
        g_.statisticsLines = static_cast<int16_t>(g_.statisticsLines | 8);
    else
        g_.statisticsLines = static_cast<int16_t>(g_.statisticsLines & ~8);
    Graph.chart().setInteger(prop::Statistics, g_.statisticsLines);
    redraw();
}

void GraphWIN::buttonShowGraphMenu_Click() {
    chart::Chart& c = Graph.chart();
    // Any value other than 0 counts as a toolbar on show and is switched to 0; a hidden one is
    // switched to 2.
    c.setInteger(prop::Toolbar, c.integer(prop::Toolbar) == 0 ? 2 : 0);
    rebuild();
}

// The chart's toolbar asks for a type: the window's type buttons follow and the chart is built.
void GraphWIN::Graph_TypeChosen(int type) {
    // The toolbar may name a type this window has no button for, or one that is disabled for this
    // analysis. Such a choice is dropped and the present chart stays. The contains test must come
    // first, since the button is looked up by that index.
    if (!radioButtonGraphType.contains(type) || !radioButtonGraphType(type).enabled()) return;
    if (radioButtonGraphType(type).value())
        radioButtonGraphType_Click(type);
    else
        radioButtonGraphType(type).setValue(true);
}

void GraphWIN::Graph_PointClicked(int point) {
    // The point number has a meaning for hotBubbleData only on a chart that reports clicks, so
    // clicks on other charts leave the labels as they are.
    if (!Graph.chart().model().clickReporting) return;
    // All ten labels are filled from this one result, so the keywords, answers and figures on show
    // belong to the same bubble.
    const HotBubbleData h = hotBubbleData(windows_.analysis, point);
    labelBubbleXkeyword.setCaption(h.xKeyword);
    labelBubbleYkeyword.setCaption(h.yKeyword);
    labelBubbleZkeyword.setCaption(h.zKeyword);
    labelBubbleX.setCaption(h.xLabel);
    labelBubbleY.setCaption(h.yLabel);
    labelBubbleZ.setCaption(h.zLabel);
    labelCountForAnswer.setCaption(h.countForAnswer);
    labelPercentOfCell.setCaption(h.percentOfCell);
    labelCountsInCell.setCaption(h.countsInCell);
    labelPercentOfTotal.setCaption(h.percentOfTotal);
}

// ---- printing and the clipboard ---------------------------------------------------------------

void GraphWIN::buttonPrintGraph_Click() {
    // With no dialog hook set, accepted is false and nothing is printed or copied.
    const bool accepted = windows_.hooks.printGraphDialog && windows_.hooks.printGraphDialog();
    // The window can be unloaded while the dialog is open, and then neither the chart nor its
    // properties may be touched any more.
    if (!isLoaded()) return;
    chart::Chart& c = Graph.chart();
    // The print style is passed on even when the dialog was cancelled; the return for that case
    // comes after this.
    c.setInteger(prop::PrintStyle, windows_.graphPrintStyle);
    if (!accepted) return;
    // Destination 4 is the clipboard and is handled here. The other destinations are handed to the
    // chart as action numbers.
    if (windows_.graphDestination == 4) {
        copyGraphToClipboard();
        return;
    }
    try {
        // The document name and the print area concern the printer alone, so they are set just for
        // that action, and must be set before the action starts the printing.
        if (windows_.graphDestination == chart::action::Print) preparePrintedChart();
        c.setInteger(prop::Action, windows_.graphDestination);
    } catch (const basic::BasicError& e) {
        core::showFileError(host(), e, core::Program::Tabulon);
    }
}

void GraphWIN::preparePrintedChart() {
    chart::Chart& c = Graph.chart();
    print::Printer* printer = c.printer();
    // Without a printer there is no page to measure, so the document name and the print area stay
    // as they were.
    if (!printer) return;
    printer->setDocumentName(core::printoutName(windows_.analysis.survey.files.surveyPath, "chart"));
    // Default settings stand in when no print settings are held yet, so that the margins can be
    // worked out in that case too.
    const vantrel::PrintSettings firstUse;
    const vantrel::MarginArea a =
        vantrel::marginArea(windows_.printSettings ? *windows_.printSettings : firstUse, *printer);
    c.setPrintArea(chart::Rect{a.left, a.top, a.width, a.height});
}

// The picture goes to the clipboard from memory: a raster image other programs paste, and the
// same chart as SVG. No file is written.
void GraphWIN::copyGraphToClipboard() {
    chart::Chart& c = Graph.chart();
    const std::string png = c.pngImage();
    // The SVG takes its size in pixels from the chart's size in twips. The clamp gives a chart
    // narrower than one pixel a width of 1 instead of 0, and holds a very large one at
    // MaxPicturePixels.
    const std::string svg = c.svg(std::clamp(c.width() / chart::PixelTwips, 1, chart::MaxPicturePixels),
                                  std::clamp(c.height() / chart::PixelTwips, 1, chart::MaxPicturePixels));
    // Both pictures are finished before the clipboard is cleared, so an error while drawing them
    // leaves the user's earlier clipboard contents in place.
    host().clipboardClear();
    host().clipboardSetImage(png, svg);
}

}  // namespace tabulon
