#pragma once
// The on-screen analysis report: the count tables of the current analysis written as one
// fixed-width text (lines ended by CR LF) and shown in the report window in chunks that the text
// box can hold. Each chunk starts with the eligible-respondents line; an over-long report shows
// More... and continues at the resume indexes of AnalysisState.
//
//   state.startNewPreview();
//   previewAnalysisReport(state, window);        // first chunk
//   previewAnalysisReport(state, window);        // each More...
#include <cstdint>
#include <string>
#include <vector>

#include "tabulon/analysis/analysis_state.h"

namespace tabulon {

// The most characters one chunk may hold (the text box's limit), and the length after which a
// frequency report ends its chunk.
inline constexpr std::size_t PreviewChunkLimit = 32767;
inline constexpr std::size_t FrequencyChunkLimit = 32000;

// The report window as the preview uses it (DispFreq: caption, textBoxReportAnalysis,
// buttonMoreData, shown modeless).
class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setReportText(const std::string& text) = 0;
    virtual void setMoreVisible(bool visible) = 0;
    virtual void showModeless() = 0;
    // The window goes unshown: the survey of its report went while it was being filled.
    virtual void withdraw() = 0;
};

// One chunk of the report: its text, and whether the report goes on (the resume indexes of the
// state then name the first block of the next chunk).
struct PreviewChunk {
    std::string text;
    bool continues = false;
};

// The window caption: "<kind word> Analysis Results".
std::string previewCaption(const AnalysisState& state);

// Builds the chunk that begins at the resume indexes and moves them on when the report continues.
// Labels are read with selectQuestion; the question last used stays the current one.
PreviewChunk buildPreviewChunk(AnalysisState& state);

// The whole preview call: caption, one chunk into the window, the continuation message and More...
// Nothing shows once the survey counted was closed or reset, in whichever event pass that ran.
void previewAnalysisReport(AnalysisState& state, PreviewWindow& window);

// The report's field texts (right-aligned in their width; a longer text is kept whole so that no
// figure is ever cut).
std::string rightAligned(const std::string& text, std::size_t width);
std::string countField(int32_t count);                  // width 6
std::string percentField(int32_t count, int32_t base);  // width 8, "0.00%" of divideOrZero
std::string answerCodeField(int question, int row);     // width 7, "<question>-<row>"

// A chunk split into its lines (CR LF removed), for tests and tools.
std::vector<std::string> reportLines(const std::string& text);

}  // namespace tabulon
