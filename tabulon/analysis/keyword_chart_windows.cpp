/*
 * Connects the keyword analysis window and the chart window to the settings they share: each
 * factory builds its window with this object, through which the window reaches the state and
 * hooks.
 */
#include "tabulon/analysis/keyword_chart_windows.h"

#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/graph_win.h"

namespace tabulon {

KeywordChartWindows::KeywordChartWindows(forms::Host& host, AnalysisState& analysis, int16_t& sortKeywords,
                                         int16_t& analysisOrigin, int16_t& graphPrintStyle,
                                         int16_t& graphDestination)
    : host(host),
      analysis(analysis),
      sortKeywords(sortKeywords),
      analysisOrigin(analysisOrigin),
      graphPrintStyle(graphPrintStyle),
      graphDestination(graphDestination),
      AnalOpen([this] { return std::make_unique<tabulon::AnalOpen>(this->host, *this); }),
      GraphWIN([this] { return std::make_unique<tabulon::GraphWIN>(this->host, *this); }) {}

// The body runs before any member is destroyed, so both windows go while the hooks and references
// still exist.
KeywordChartWindows::~KeywordChartWindows() {
    GraphWIN.destroy();
    AnalOpen.destroy();
}

void KeywordChartWindows::setOriginVisible(bool visible) {
    if (analysisOrigin == 1) {
        // Only a window already loaded is touched, so hiding does not create one.
        if (tabulon::AnalOpen* f = AnalOpen.ifLoaded()) visible ? f->show() : f->hide();
    } else if (analysisOrigin == 2) {
        if (hooks.showSetupWindow) hooks.showSetupWindow(visible);
    }
}

}  // namespace tabulon
