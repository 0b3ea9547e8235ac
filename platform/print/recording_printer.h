#pragma once
// A printer with deterministic metrics that records everything printed, for tests.
// Width of a text = byte count x round(size x 12) twips (the same for every font and style);
// line height = round(size x 24) twips. Sheet, band, font list, size read-backs, refused sizes
// and failures (482 at the k-th output call) are configurable.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printer.h"

namespace print {

// One printed text with the font and position it was printed with.
struct PrintedItem {
    int page = 1;
    double x = 0;
    double y = 0;
    std::string fontName;
    float fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    long color = 0;
    std::string text;
};

struct RecordedDocument {
    enum class State { Open, Ended, Aborted };
    State state = State::Open;
    std::string name;                 // the printer's document name when the document began
    int pages = 1;
    std::vector<PrintedItem> items;
    std::vector<ShapeItem> shapes;    // drawn shapes, in order (not output calls)
};

class RecordingPrinter : public Printer {
public:
    static constexpr int LetterWidth = 12240;
    static constexpr int LetterHeight = 15840;

    RecordingPrinter();
    explicit RecordingPrinter(PageGeometry geometry);

    // ---- configuration ----
    void setGeometry(const PageGeometry& g) { geometry_ = g; }
    void setSheet(int width, int height);
    void setBand(int left, int top, int right, int bottom);
    void setBand(int all) { setBand(all, all, all, all); }
    void setFonts(std::vector<std::string> names);   // the current font stays as it is
    void removeSymbolFonts();                         // drops "Wingdings" and "Monotype Sorts"
    // Read-back of a requested size; an empty font name applies to every font.
    void setReadBack(float requested, float readBack, std::string_view font = {});
    void refuseSize(float size, std::string_view font = {});
    void refuseAllSizes(std::string_view font);
    // The k-th output call from now (a printed text, a new page or an end of document; 1 = the
    // next) and the `count` - 1 after it raise 482.
    void failAtCall(int k, int count = 1);
    void failOnBegin(bool on = true) { failOnBegin_ = on; }   // starting a document fails
    void clearFailures();

    // ---- transcript ----
    const std::vector<RecordedDocument>& documents() const { return documents_; }
    std::vector<PrintedItem> items() const;       // every item of every document, in order
    int endedDocuments() const;
    int abortedDocuments() const;
    int pagesPrinted() const;                     // pages of ended documents
    int outputCalls() const { return calls_; }
    // A page of a document as text lines (top to bottom, items on one y joined left to right;
    // a gap wider than the item font's character width becomes blanks). Document -1 = the last.
    std::vector<std::string> pageLines(int page, int document = -1) const;
    void clearTranscript();

    static const std::vector<std::string>& defaultFonts();

protected:
    PageGeometry geometry() const override { return geometry_; }
    std::vector<std::string> backendFonts() const override { return fonts_; }
    std::optional<float> realiseSize(const std::string& fontName, float requested) const override;
    double measureWidth(const FontState& font, std::string_view text) override;
    double lineHeight(const FontState& font) override;
    void beginDocument() override;
    void drawText(const TextItem& item) override;
    void drawShapeItem(const ShapeItem& shape) override;
    void beginNewPage() override;
    void finishDocument() override;
    void discardDocument() noexcept override;

private:
    void outputCall();
    RecordedDocument& openDocument();

    PageGeometry geometry_;
    std::vector<std::string> fonts_;
    std::map<std::pair<std::string, long>, float> readBack_;   // (lower-case font or "", size x 100)
    std::set<std::pair<std::string, long>> refused_;
    std::set<std::string> refuseAll_;
    std::vector<RecordedDocument> documents_;
    int calls_ = 0;
    int failFrom_ = 0;      // 0 = no failure armed
    int failTo_ = 0;
    bool failOnBegin_ = false;
};

}  // namespace print
