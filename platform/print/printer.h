#pragma once
// The printer object: one document at a time on sheets measured in twips. The public side holds
// the semantics every printing feature relies on (font state with the size read back, the
// current position from the printable area's top left, print with or without ending the line,
// new page, end and abort of the document, page counting); a backend (recording for tests, Qt
// for real printers and PDF files) supplies geometry, fonts, metrics and the drawing.
//
// Texts are Windows-1252 byte strings; backends convert them only when they draw.
// Failures: a refused font name or size raises basic::BasicError 380; any backend failure raises
// basic::BasicError 482. After a 482 the caller discards the job with abortDoc().
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/basic/basic_error.h"

namespace print {

// Sheet and printable area, twips. The band is the unprintable border on each side.
struct PageGeometry {
    int sheetWidth = 12240;
    int sheetHeight = 15840;
    int bandLeft = 300;
    int bandTop = 300;
    int bandRight = 300;
    int bandBottom = 300;
};

// The font a text is measured and drawn in.
struct FontState {
    std::string name;
    float size = 0;        // the size as the printer realised it
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One printed text handed to the backend: position in twips from the printable area's top left.
struct TextItem {
    int page = 1;
    double x = 0;
    double y = 0;
    FontState font;
    long color = 0;
    std::string text;      // Windows-1252
};

// One drawn shape (charts), twips from the printable area's top left. Line: two points;
// Rectangle, Ellipse, Pie: the bounding box as two corners; Polygon: the corners in order.
// Pie angles in degrees, counter-clockwise from three o'clock. Colours as ForeColor values;
// a fill colour of -1 leaves the shape unfilled.
struct ShapeItem {
    enum class Kind { Line, Rectangle, Polygon, Ellipse, Pie };
    Kind kind = Kind::Line;
    int page = 1;
    std::vector<std::pair<double, double>> points;
    double startAngle = 0;
    double spanAngle = 0;
    long lineColor = 0;
    long fillColor = -1;
};

class Printer {
public:
    virtual ~Printer() = default;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // ---- page (twips) ----
    int width() const;          // the sheet
    int height() const;
    int scaleWidth() const;     // the printable area
    int scaleHeight() const;

    // ---- fonts ----
    int fontCount() const;
    std::string fonts(int index) const;          // 0 .. fontCount()-1; otherwise error 9
    std::vector<std::string> fontList() const;
    void setFontName(std::string_view name);     // unknown → 380; clears bold and italic
    const std::string& fontName() const { return font_.name; }
    void setFontSize(float size);                // refused → 380
    float fontSize() const { return font_.size; }    // as the printer rounded it
    void setFontBold(bool on) { font_.bold = on; }
    bool fontBold() const { return font_.bold; }
    void setFontItalic(bool on) { font_.italic = on; }
    bool fontItalic() const { return font_.italic; }
    void setFontUnderline(bool on) { font_.underline = on; }
    bool fontUnderline() const { return font_.underline; }
    void setForeColor(long color) { foreColor_ = color; }
    long foreColor() const { return foreColor_; }
    const FontState& font() const { return font_; }

    // ---- metrics (twips, current font) ----
    double textWidth(std::string_view text);
    double textHeight(std::string_view text = {});   // the line height, whatever the text

    // ---- position (twips from the printable area's top left) ----
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // ---- output; the first output starts the document ----
    void print(std::string_view text);          // stay on the line: CurrentX += width
    void printLine(std::string_view text = {});  // end the line: CurrentX := 0, CurrentY += line height
    void printNumber(long long value);           // a number item (" 3 ", "-3 "), staying on the line
    void printNumberLine(long long value);       // a number item, then the line ends
    void printReal(double value, bool single = false);      // " .75 ", "-2.5 " (Str-form + blank)
    void printRealLine(double value, bool single = false);
    void drawShape(const ShapeItem& shape);      // starts the document; page set here
    void newPage();                              // CurrentX, CurrentY := 0, page + 1
    void endDoc();                               // ends and prints; nothing printed → nothing happens
    void abortDoc() noexcept;                    // discards the open document, if any

    // ---- job ----
    // What the next document holds, as a short name (for example "Poll respondent 3",
    // Windows-1252): the job's name, and the file's name where printouts become files. Kept
    // until that document ends or is discarded; every printout names its own document.
    void setDocumentName(std::string_view name) { documentName_ = std::string(name); }
    const std::string& documentName() const { return documentName_; }
    bool documentOpen() const { return docOpen_; }
    // Documents printed between beginBatch() and endBatch() are one printout for the user (every
    // respondent of a survey, each a document of its own): a backend that writes files says
    // where they went once, when the batch ends, not after each document. Batches nest; the
    // outermost end reports.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }
    int page() const { return page_; }           // current page number, 1 when no document is open
    int pagesInDocument() const { return docOpen_ ? page_ : 0; }

protected:
    Printer() = default;

    // Call at the end of the backend's constructor: picks the first font of the list and the
    // default size (10 points, or the nearest the backend accepts).
    void initialiseFont(std::string_view preferredName = {}, float preferredSize = 10.0f);

    // ---- backend ----
    virtual PageGeometry geometry() const = 0;
    virtual std::vector<std::string> backendFonts() const = 0;
    // The size the backend realises for a request, or nothing when it refuses it.
    virtual std::optional<float> realiseSize(const std::string& fontName, float requested) const = 0;
    virtual double measureWidth(const FontState& font, std::string_view text) = 0;
    virtual double lineHeight(const FontState& font) = 0;
    virtual void beginDocument() = 0;
    virtual void drawText(const TextItem& item) = 0;
    virtual void drawShapeItem(const ShapeItem&) {}   // a backend without shapes prints texts only
    virtual void beginNewPage() = 0;
    virtual void finishDocument() = 0;
    virtual void discardDocument() noexcept = 0;
    virtual void batchEnded() {}   // the outermost batch has ended

private:
    friend std::vector<int> sizeList(Printer& printer, int from, int to);
    template <class F> auto guarded(F&& f) -> decltype(f());
    void ensureDocument();
    void resetJob();
    void emitText(std::string_view text);

    FontState font_;
    float requestedSize_ = 10.0f;
    long foreColor_ = 0;
    double x_ = 0;
    double y_ = 0;
    bool docOpen_ = false;
    int page_ = 1;
    std::string documentName_;
    int batchDepth_ = 0;
};

// The point sizes a font offers for from..to: set each size, read it back, and add
// Int(read-back + 0.5) whenever the read-back differs from the previous one (start 0).
// Refused sizes are skipped; the printer keeps the size it had before.
std::vector<int> sizeList(Printer& printer, int from, int to);

// A family name as a font database lists it, without the foundry it may carry in brackets at its
// end ("Nimbus Sans [UKWN]" when several foundries make a family of that name): the name a user
// knows the font by.
std::string familyWithoutFoundry(std::string_view listed);
// A font list: the names of `first`, then each of `families` by its name without the foundry;
// every name once (letter case aside), in that order.
std::vector<std::string> fontListOf(const std::vector<std::string>& first, const std::vector<std::string>& families);

// The print-item form of an integer: one blank (or the minus sign) before, one blank after.
std::string numberItem(long long value);

}  // namespace print
