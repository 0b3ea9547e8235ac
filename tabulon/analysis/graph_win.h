/*
 * Declares a form that keeps its controls as public members, its chart choices in the private
 * GraphSettings g_ and its reactions to events as public methods. Handlers that belong to control
 * arrays take a number, so one method serves a whole group of controls. Code inside and outside
 * the class works on the same settings, the outside through settings(). A rebuild has no path of
 * its own: it replays the chart type handler with the type held in g_, so a click and an internal
 * refresh run the same code.
 */
#pragma once
// The chart window: shows the current analysis as a chart in the chart control `Graph` and
// offers the chart types and styles, the choice of the question or crossing to chart, printing,
// copying to the clipboard and a look at the question texts. The chart itself comes from the
// chart builder; this window holds its settings and the controls around it.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"
#include "tabulon/analysis/chart_builder.h"
#include "tabulon/analysis/keyword_chart_windows.h"

namespace tabulon {

class GraphWIN : public forms::Form {
public:
    GraphWIN(forms::Host& host, KeywordChartWindows& windows);

    forms::Frame frameGraph;
    forms::Frame frameGraphType;
    forms::Label labelPie, labelBar, labelArea;
    // The array is given frameGraphType while the window is being constructed. Members are
    // constructed in declaration order, so the frame must stay declared above its array; the same
    // holds for the other arrays and frames below. The listed numbers have gaps (4 is followed by
    // 6), so a plain loop from 1 to 14 would also ask for numbers that are not listed.
    forms::ControlArray<forms::OptionButton> radioButtonGraphType{frameGraphType, "radioButtonGraphType",
                                                                  {1, 2, 3, 4, 6, 8, 12, 13, 14}};
    forms::CommandButton buttonViewQuestion;
    forms::CommandButton buttonShowGraphMenu;
    forms::CommandButton buttonPrintGraph;
    forms::CheckBox checkBoxAsColor;
    forms::CommandButton buttonClose;

    forms::Frame frameBar3D;
    // Position and number differ here: the second entry is 6, and 1 does not occur at all. Keep
    // the two apart when adding or looking up a style.
    forms::ControlArray<forms::OptionButton> radioButtonBar3DStyle{frameBar3D, "radioButtonBar3DStyle", {0, 6, 2, 4, 3, 5}};
    forms::Frame frameBar2D;
    forms::ControlArray<forms::OptionButton> radioButtonBar2DStyle{frameBar2D, "radioButtonBar2DStyle", 0, 5};
    forms::Frame frameLines;
    forms::ControlArray<forms::OptionButton> radioButtonLineStyle{frameLines, "radioButtonLineStyle", {0, 1, 5}};
    forms::CheckBox checkBoxLineMean;
    forms::CheckBox checkBoxLineBFit;
    forms::Frame framePie;
    forms::CheckBox checkBoxAsPercent;

    forms::Frame frameBubbleData;
    forms::Label labelBubbleXkeyword, labelBubbleYkeyword, labelBubbleZkeyword;
    forms::Label labelBubbleX, labelBubbleY, labelBubbleZ;
    forms::Label labelCountForAnswer, labelPercentOfCell, labelCountsInCell, labelPercentOfTotal;
    forms::Label captionResponses, captionOfCell, captionCellTotal, captionOfTotal;

    forms::Frame frameBanner;
    forms::ControlArray<forms::Label> labelBannerQuestion{frameBanner, "labelBannerQuestion", 1, 5};
    // The first banner question has this separate check box, while the array below starts at 2.
    // Code that walks the banner slots has to treat slot 1 on its own, as the handlers do:
    // checkBoxGraphPrimary_Click takes no slot.
    forms::CheckBox checkBoxGraphPrimary;
    forms::ControlArray<forms::CheckBox> checkBoxBannerQuestion{frameBanner, "checkBoxBannerQuestion", 2, 5};
    forms::ControlArray<forms::CommandButton> buttonShowQuestion{frameBanner, "buttonShowQuestion", 1, 5};

    forms::Frame frameCrossTab1;
    forms::ControlArray<forms::OptionButton> radioButtonCrossTab{frameCrossTab1, "radioButtonCrossTab", 1, 2};
    forms::Label captionCrossKeywords;
    forms::Label labelCrossTabQ2Number, labelCrossTabQ2Keyword, labelCrossTabQ3Number, labelCrossTabQ3Keyword;

    forms::Frame frameFrequency;
    forms::ComboBox comboBoxFrequencyKeyword;
    forms::Label captionGraphQuestion;
    forms::Label labelCurrentQuestionNumber;
    forms::CommandButton buttonGraphPrevious;
    forms::CommandButton buttonGraphNext;

    forms::Frame frameRanking;
    forms::ControlArray<forms::Label> labelRankQuestionNumber{frameRanking, "labelRankQuestionNumber", 1, 5};
    forms::ControlArray<forms::OptionButton> radioButtonGraphQuestion{frameRanking, "radioButtonGraphQuestion", 1, 5};
    forms::ControlArray<forms::CommandButton> buttonShowRankQuestion{frameRanking, "buttonShowRankQuestion", 1, 5};

    forms::Frame frameKeywords;
    forms::Label labelBanner1Question, labelBanner1Keyword, labelBanner2Question, labelBanner2Keyword;
    forms::Frame frameCrossTab2;
    forms::CommandButton buttonNextResponse;
    forms::Label labelNextResponse;
    forms::Label captionKW;
    forms::Label labelCrossTab2Keyword;
    forms::Frame frameBubbleHelp;
    forms::Label labelBubbleHelp;

    forms::ChartControl Graph;
    // Despite the prefix, this member and the next are text boxes, not labels.
    forms::TextBox labelBubbleLower;
    forms::TextBox labelBubbleUpper;

    // Hands out the window's own settings, not a copy. Writing through the reference changes g_ at
    // once but draws nothing by itself, and the reference is valid only while the window exists.
    GraphSettings& settings() { return g_; }

    // ---- events ----
    void Form_Load();
    void Form_Resize();
    // The flag is passed by reference, so a value written here reaches the caller.
    void Form_Unload(bool& cancel);
    void radioButtonGraphType_Click(int type);
    void buttonGraphNext_Click();
    void buttonGraphPrevious_Click();
    void comboBoxFrequencyKeyword_Click();
    void labelCurrentQuestionNumber_Change();
    void buttonNextResponse_Click();
    void radioButtonCrossTab_Click(int index);
    void checkBoxBannerQuestion_Click(int slot);
    void checkBoxGraphPrimary_Click();
    void radioButtonGraphQuestion_Click(int slot);
    void radioButtonBar2DStyle_Click(int index);
    void radioButtonBar3DStyle_Click(int index);
    void radioButtonLineStyle_Click(int index);
    void checkBoxAsPercent_Click();
    void checkBoxAsColor_Click();
    void checkBoxLineMean_Click();
    void checkBoxLineBFit_Click();
    void buttonShowGraphMenu_Click();
    void buttonPrintGraph_Click();
    void Graph_PointClicked(int point);
    void Graph_TypeChosen(int type);
    void copyGraphToClipboard();
    // Names the printed chart after the survey and places it inside the program's margins.
    void preparePrintedChart();

private:
    // Because this is an ordinary call of the click handler, any change to that handler also
    // changes every rebuild. The handler must not call rebuild() unconditionally, or the two would
    // call each other without end.
    void rebuild() { radioButtonGraphType_Click(g_.graphType); }
    void redraw();
    void showQuestionInSlot(int slot);
    int16_t questionInSlot(int slot) const;
    void showBannerFrame();
    void showKeywordFrame();
    void showCrossTableFrames();
    void showFrequencyFrame();
    void showRankingFrame();
    void setCaptionOfKind();
    std::string keywordInSlot(int slot) const;
    void placeBubbleLabels();
    void heldBar3DStyleForSecondary();

    // A reference, not owned: the object given to the constructor must outlive this window.
    KeywordChartWindows& windows_;
    // Declared after the controls, so it is constructed after them and destroyed before them.
    // Nothing that runs while the control members are being constructed may use it.
    GraphSettings g_;
    bool fillingControls_ = false;
    ChartBuildResult lastBuild_;

    // The steps of building the window.
    void styleWindow();
    void layoutTypeFrame();
    void layoutStyleFrames();
    void layoutBubbleDataFrame();
    void layoutQuestionFrames();
    void layoutKeywordFrames();
    void layoutChart();
    void connectEvents();
};

}  // namespace tabulon
