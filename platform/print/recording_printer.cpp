/*
 * Records each document as texts, shapes and a page count instead of printing it, so that tests
 * can read back what was printed. The base class's drawing calls add to the last document while it
 * is open; ending or discarding it only changes its state, so it stays available to the queries.
 * Text, page and finish calls share one counter, and an injected failure strikes before the call
 * records anything. Metrics follow fixed rules, which makes positions predictable and lets
 * pageLines() turn them back into lines of text.
 */
#include "recording_printer.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Hundredths of a point make a float usable as an exact lookup key: 8.25 becomes 825, and sizes
// that round to the same hundredth share an entry.
long sizeKey(float size) { return std::lround(static_cast<double>(size) * 100.0); }

// Every character is equally wide, 120 twips at 10 points. measureWidth() and pageLines() must
// both use this, or the rebuilt columns drift from the printed positions.
long charWidth(float size) { return std::lround(static_cast<double>(size) * 12.0); }

// Raises a BasicError, which the base class's guarded() passes on with this text unchanged.
[[noreturn]] void printerError(const char* what) {
    throw basic::BasicError(basic::err::PrinterError, what);
}

}  // namespace

const std::vector<std::string>& RecordingPrinter::defaultFonts() {
    static const std::vector<std::string> fonts = {
        "MS Sans Serif", "Arial",     "Courier",   "Times New Roman",
        "Fixedsys",      "Terminal",  "Wingdings", "Monotype Sorts"};
    return fonts;
}

RecordingPrinter::RecordingPrinter() : RecordingPrinter(PageGeometry{}) {}

RecordingPrinter::RecordingPrinter(PageGeometry geometry)
    : geometry_(geometry), fonts_(defaultFonts()) {
    // Runs in the body because it calls back into realiseSize(), which reads the size tables; they
    // must already exist.
    initialiseFont("Arial", 10.0f);
}

void RecordingPrinter::setSheet(int width, int height) {
    geometry_.sheetWidth = width;
    geometry_.sheetHeight = height;
}

void RecordingPrinter::setBand(int left, int top, int right, int bottom) {
    geometry_.bandLeft = left;
    geometry_.bandTop = top;
    geometry_.bandRight = right;
    geometry_.bandBottom = bottom;
}

// The current font is not chosen again, so it may name a font that is no longer listed until
// setFontName() is called.
void RecordingPrinter::setFonts(std::vector<std::string> names) { fonts_ = std::move(names); }

void RecordingPrinter::removeSymbolFonts() {
    std::erase_if(fonts_, [](const std::string& f) {
        const std::string l = folded(f);
        return l == "wingdings" || l == "monotype sorts";
    });
}

// A second call for the same font and size replaces the first. It takes effect when the size is
// next realised, not on the size already set.
void RecordingPrinter::setReadBack(float requested, float readBack, std::string_view font) {
    readBack_[{folded(font), sizeKey(requested)}] = readBack;
}

void RecordingPrinter::refuseSize(float size, std::string_view font) {
    refused_.insert({folded(font), sizeKey(size)});
}

void RecordingPrinter::refuseAllSizes(std::string_view font) { refuseAll_.insert(folded(font)); }

// Counts from now, with 1 meaning the next counted call. After 5 calls, k = 2 and count = 3 make
// calls 7, 8 and 9 fail. A new window replaces the old one, and a value below 1 clears all
// injected failures.
void RecordingPrinter::failAtCall(int k, int count) {
    if (k < 1 || count < 1) {
        clearFailures();
        return;
    }
    failFrom_ = calls_ + k;
    failTo_ = calls_ + k + count - 1;
}

void RecordingPrinter::clearFailures() {
    // Zero in failFrom_ means no window is set; the call counter itself keeps running.
    failFrom_ = failTo_ = 0;
    failOnBegin_ = false;
}

std::optional<float> RecordingPrinter::realiseSize(const std::string& fontName, float requested) const {
    const std::string f = folded(fontName);
    const long key = sizeKey(requested);
    // Refusals are checked before read-backs, so a size that has both is refused.
    if (refuseAll_.count(f) || refused_.count({f, key}) || refused_.count({"", key})) return std::nullopt;
    // The font's own entry wins over the fallback looked up next; a size with neither is realised
    // exactly as requested.
    if (auto it = readBack_.find({f, key}); it != readBack_.end()) return it->second;
    if (auto it = readBack_.find({"", key}); it != readBack_.end()) return it->second;
    return requested;
}

// Bytes equal characters in Windows-1252, so "Total" at 10 points is 5 * 120 = 600 twips.
double RecordingPrinter::measureWidth(const FontState& font, std::string_view text) {
    return static_cast<double>(text.size()) * static_cast<double>(charWidth(font.size));
}

double RecordingPrinter::lineHeight(const FontState& font) {
    // At 10 points a line is 240 twips high, twice the character width.
    return static_cast<double>(std::lround(static_cast<double>(font.size) * 24.0));
}

void RecordingPrinter::outputCall() {
    // Counted before the check, so a failing call uses up its place in the window and a later
    // retry can succeed.
    ++calls_;
    if (failFrom_ != 0 && calls_ >= failFrom_ && calls_ <= failTo_) printerError("injected printer failure");
}

RecordedDocument& RecordingPrinter::openDocument() {
    if (documents_.empty() || documents_.back().state != RecordedDocument::State::Open)
        documents_.push_back(RecordedDocument{});   // output without a begin: cannot happen
    return documents_.back();
}

void RecordingPrinter::beginDocument() {
    // Raised before the document is added, so a failed start leaves no trace in the list.
    if (failOnBegin_) printerError("the printer cannot start a document");
    documents_.push_back(RecordedDocument{});
    // The name is fixed here; renaming while the document is open does not change the record.
    documents_.back().name = documentName();
}

// Shapes do not pass through outputCall(), so they neither fail nor shift the count for
// failAtCall().
void RecordingPrinter::drawShapeItem(const ShapeItem& shape) { openDocument().shapes.push_back(shape); }

void RecordingPrinter::drawText(const TextItem& item) {
    // Comes before the test for empty text: a bare printLine() counts as a call and can fail,
    // though it records no item.
    outputCall();
    if (item.text.empty()) return;
    PrintedItem p;
    p.page = item.page;
    p.x = item.x;
    p.y = item.y;
    p.fontName = item.font.name;
    p.fontSize = item.font.size;
    p.bold = item.font.bold;
    p.italic = item.font.italic;
    p.underline = item.font.underline;
    p.color = item.color;
    p.text = item.text;
    openDocument().items.push_back(std::move(p));
}

void RecordingPrinter::beginNewPage() {
    // A failure here leaves the page count unchanged, in step with the base class's page number.
    outputCall();
    ++openDocument().pages;
}

void RecordingPrinter::finishDocument() {
    // On failure the document remains open, so a following discard marks it as aborted.
    outputCall();
    openDocument().state = RecordedDocument::State::Ended;
}

// Skips outputCall(), since an injected failure thrown from a noexcept function would end the
// program.
void RecordingPrinter::discardDocument() noexcept {
    if (!documents_.empty() && documents_.back().state == RecordedDocument::State::Open)
        documents_.back().state = RecordedDocument::State::Aborted;
}

// Joins the items in printing order, including those of aborted and still open documents.
std::vector<PrintedItem> RecordingPrinter::items() const {
    std::vector<PrintedItem> all;
    for (const RecordedDocument& d : documents_) all.insert(all.end(), d.items.begin(), d.items.end());
    return all;
}

int RecordingPrinter::endedDocuments() const {
    return static_cast<int>(std::count_if(documents_.begin(), documents_.end(), [](const RecordedDocument& d) {
        return d.state == RecordedDocument::State::Ended;
    }));
}

int RecordingPrinter::abortedDocuments() const {
    return static_cast<int>(std::count_if(documents_.begin(), documents_.end(), [](const RecordedDocument& d) {
        return d.state == RecordedDocument::State::Aborted;
    }));
}

int RecordingPrinter::pagesPrinted() const {
    int pages = 0;
    // Pages of open or aborted documents do not count as printed.
    for (const RecordedDocument& d : documents_)
        if (d.state == RecordedDocument::State::Ended) pages += d.pages;
    return pages;
}

std::vector<std::string> RecordingPrinter::pageLines(int page, int document) const {
    std::vector<std::string> lines;
    if (documents_.empty()) return lines;
    // A negative index selects the latest document, whatever its state.
    const int index = document < 0 ? static_cast<int>(documents_.size()) - 1 : document;
    if (index < 0 || index >= static_cast<int>(documents_.size())) return lines;

    std::vector<PrintedItem> onPage;
    for (const PrintedItem& it : documents_[static_cast<std::size_t>(index)].items)
        if (it.page == page) onPage.push_back(it);
    // Orders by position rather than by time of printing; the stable sort keeps printing order for
    // texts at the same spot.
    std::stable_sort(onPage.begin(), onPage.end(), [](const PrintedItem& a, const PrintedItem& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });

    double lineY = 0;
    double lineEnd = 0;
    for (std::size_t i = 0; i < onPage.size(); ++i) {
        const PrintedItem& it = onPage[i];
        // At least 1, because a very small font size rounds to a width of zero and the gap is
        // divided by this.
        const double cw = static_cast<double>(std::max(1L, charWidth(it.fontSize)));
        // Only an exactly equal y joins a line, and vertical space between lines yields no empty
        // entries.
        if (i == 0 || it.y != lineY) {
            lines.emplace_back();
            lineY = it.y;
            lineEnd = 0;
        }
        std::string& line = lines.back();
        const double gap = it.x - lineEnd;
        // At 10 points, a text ending at 480 followed by one at 960 gets 480 / 120 = 4 blanks. For
        // the first text the gap runs from 0, which keeps the indentation. Smaller or negative
        // gaps add nothing, so the cast never sees a negative number.
        if (gap >= cw) line.append(static_cast<std::size_t>(std::lround(gap / cw)), ' ');
        line += it.text;
        lineEnd = it.x + static_cast<double>(it.text.size()) * cw;
    }
    return lines;
}

void RecordingPrinter::clearTranscript() {
    // An open document stays open (empty), so the job can go on.
    const bool open = !documents_.empty() && documents_.back().state == RecordedDocument::State::Open;
    RecordedDocument current;
    // The base class goes on stamping its own page number, so without this pagesPrinted() would
    // miss the pages already begun once the document ends.
    if (open) current.pages = documents_.back().pages;
    documents_.clear();
    if (open) documents_.push_back(std::move(current));
}

}  // namespace print
