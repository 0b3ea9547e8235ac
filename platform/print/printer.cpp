/*
 * Keeps the document, page, position and font state of a print job and turns each output request
 * into calls on the backend's virtual functions. Text, shapes and page breaks first make sure a
 * document is open, and the backend gets texts and shapes stamped with the current page. State
 * moves on only after the backend call has returned, so a failed call leaves the position and page
 * number as they were. Output and measuring run through guarded(), which gives callers one kind of
 * error for backend trouble. Ending or discarding a document resets page and position, while font
 * and colour carry over to the next one.
 */
#include "printer.h"

#include <cmath>
#include <exception>

#include "platform/basic/basic.h"

namespace print {

namespace {

// Folds A to Z only, whatever the locale; accented Windows-1252 letters must match byte for byte.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// Raises 380, the number sizeList() relies on to tell a refused size from a real printer failure.
[[noreturn]] void refuse(const std::string& what) {
    throw basic::BasicError(basic::err::InvalidPropertyValue, what);
}

// Largest point size any printer font is asked for; beyond it a size is refused outright.
constexpr float MaxFontSize = 2048.0f;

}  // namespace

// Backend calls: a BasicError passes as it is (a backend raises 482 itself), anything else a
// backend throws becomes 482, so callers see one error for every printer failure.
template <class F>
auto Printer::guarded(F&& f) -> decltype(f()) {
    try {
        // Returning the call directly also works for callables that return void, so drawing and
        // measuring share this wrapper.
        return f();
    } catch (const basic::BasicError&) {
        throw;
    } catch (const std::exception& e) {
        throw basic::BasicError(basic::err::PrinterError, e.what());
    } catch (...) {
        throw basic::BasicError(basic::err::PrinterError, "printer failure");
    }
}

int Printer::width() const { return geometry().sheetWidth; }
int Printer::height() const { return geometry().sheetHeight; }

int Printer::scaleWidth() const {
    // One copy of the geometry serves the whole sum: with the default sheet, 12240 - 300 - 300 =
    // 11640 twips.
    const PageGeometry g = geometry();
    return g.sheetWidth - g.bandLeft - g.bandRight;
}

int Printer::scaleHeight() const {
    const PageGeometry g = geometry();
    return g.sheetHeight - g.bandTop - g.bandBottom;
}

int Printer::fontCount() const { return static_cast<int>(backendFonts().size()); }

std::string Printer::fonts(int index) const {
    // The list is fetched anew on each call, so an index taken from fontCount() holds only while
    // the backend's fonts stay the same.
    const std::vector<std::string> list = backendFonts();
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw basic::BasicError(basic::err::SubscriptOutOfRange, "font index out of range");
    return list[static_cast<std::size_t>(index)];
}

std::vector<std::string> Printer::fontList() const { return backendFonts(); }

// Stores the backend's spelling of the name, not the caller's. Underline is left alone, unlike
// bold and italic. The size is asked for again from requestedSize_: if 10 was read back as 9.75,
// the next font is still asked for 10, so rounding does not pile up from font to font.
void Printer::setFontName(std::string_view name) {
    const std::vector<std::string> list = backendFonts();
    // Points into the local list, which must stay alive and unchanged until the name has been
    // copied.
    const std::string* found = nullptr;
    for (const std::string& f : list)
        if (sameName(f, name)) { found = &f; break; }
    if (!found) refuse("font not available: " + std::string(name));
    font_.name = *found;
    font_.bold = false;
    font_.italic = false;
    // The size asked for last is realised again in the new font; a font that cannot take it
    // keeps the size read back before.
    if (std::optional<float> size = guarded([&] { return realiseSize(font_.name, requestedSize_); }))
        font_.size = *size;
}

void Printer::setFontSize(float size) {
    // NaN needs the isfinite test, because both comparisons are false for it and would let it
    // through.
    if (!std::isfinite(size) || size <= 0.0f || size > MaxFontSize) refuse("font size out of range");
    std::optional<float> realised = guarded([&] { return realiseSize(font_.name, size); });
    if (!realised) refuse("font size not available");
    // Both values change only once the backend has accepted the size, so a refusal leaves the font
    // as it was.
    requestedSize_ = size;
    font_.size = *realised;
}

// Measuring opens no document, so a layout can be worked out before anything is printed.
double Printer::textWidth(std::string_view text) {
    return guarded([&] { return measureWidth(font_, text); });
}

double Printer::textHeight(std::string_view) {
    return guarded([&] { return lineHeight(font_); });
}

void Printer::ensureDocument() {
    if (docOpen_) return;
    guarded([&] { beginDocument(); });
    // Set only after the backend has begun: if beginDocument() throws, the document counts as
    // closed, the next output tries again, and abortDoc() has nothing to discard.
    docOpen_ = true;
    page_ = 1;
}

void Printer::emitText(std::string_view text) {
    ensureDocument();
    TextItem item;
    item.page = page_;
    item.x = x_;
    item.y = y_;
    item.font = font_;
    item.color = foreColor_;
    item.text = std::string(text);
    // The width is taken before drawing, so a failed measurement leaves nothing drawn. Empty text
    // skips the measuring but still reaches drawText().
    const double w = text.empty() ? 0.0 : guarded([&] { return measureWidth(font_, text); });
    guarded([&] { drawText(item); });
    x_ += w;
}

void Printer::print(std::string_view text) { emitText(text); }

void Printer::drawShape(const ShapeItem& shape) {
    ensureDocument();
    // Copied because the caller's page number is overwritten with the current one. The current
    // position is neither used nor moved.
    ShapeItem item = shape;
    item.page = page_;
    guarded([&] { drawShapeItem(item); });
}

// Even an empty text opens the document, so a blank line can be the first output. The step down
// uses the font current at the end of the line, not the tallest one printed on it.
void Printer::printLine(std::string_view text) {
    emitText(text);
    const double h = guarded([&] { return lineHeight(font_); });
    x_ = 0;
    y_ += h;
}

std::string familyWithoutFoundry(std::string_view listed) {
    if (listed.empty() || listed.back() != ']') return std::string(listed);
    // The last bracket counts, so earlier ones stay in the name: "Nimbus Sans [UKWN]" is cut at 12
    // and trimmed to "Nimbus Sans". A name that is nothing but a bracketed part is returned whole,
    // never empty.
    const std::size_t open = listed.rfind('[');
    if (open == std::string_view::npos) return std::string(listed);
    std::string family = basic::rtrim(listed.substr(0, open));
    return family.empty() ? std::string(listed) : family;
}

// Names in the first list are taken as they stand, brackets included. Since the first spelling
// wins, two families that differ only in their foundry become one entry.
std::vector<std::string> fontListOf(const std::vector<std::string>& first, const std::vector<std::string>& families) {
    std::vector<std::string> list;
    auto add = [&](std::string name) {
        if (name.empty()) return;
        for (const std::string& f : list)
            if (basic::equalsNoCase(f, name)) return;
        list.push_back(std::move(name));
    };
    for (const std::string& name : first) add(name);
    for (const std::string& family : families) add(familyWithoutFoundry(family));
    return list;
}

std::string numberItem(long long value) {
    std::string s = value < 0 ? "-" : " ";
    // Magnitude without overflow for the most negative value.
    unsigned long long m = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    std::string digits;
    // Runs at least once, so 0 gives " 0 ". For -305 the digits grow from the right as "5", "05",
    // "305", and the result is "-305 ".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + m % 10));
        m /= 10;
    } while (m != 0);
    return s + digits + " ";
}

void Printer::printNumber(long long value) { print(numberItem(value)); }
void Printer::printNumberLine(long long value) { printLine(numberItem(value)); }
void Printer::printReal(double value, bool single) { print(basic::printItem(value, single)); }
void Printer::printRealLine(double value, bool single) { printLine(basic::printItem(value, single)); }

void Printer::newPage() {
    // With no document open this starts one and then leaves its first page at once, so the next
    // output lands on page 2.
    ensureDocument();
    guarded([&] { beginNewPage(); });
    ++page_;
    x_ = 0;
    y_ = 0;
}

// The name belonged to the document that has ended: a later document that is not named again
// never takes it.
void Printer::endDoc() {
    if (!docOpen_) return;
    // If this throws, the document stays open and keeps its name, so the caller can still discard
    // it with abortDoc().
    guarded([&] { finishDocument(); });
    documentName_.clear();
    resetJob();
}

void Printer::abortDoc() noexcept {
    // A name set for a document that has not begun survives, but the position returns to zero
    // either way.
    if (docOpen_) {
        discardDocument();
        documentName_.clear();
    }
    resetJob();
}

void Printer::endBatch() {
    // An end without a begin is ignored, so the depth never goes below zero. With two nested
    // batches, the first end takes it from 2 to 1 silently and the second reports.
    if (batchDepth_ == 0) return;
    if (--batchDepth_ == 0) batchEnded();
}

void Printer::resetJob() {
    docOpen_ = false;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

// Calls the backend's virtual functions, so it must run from the derived constructor, once the
// members they read are set up. With no match the first font is taken; with an empty list the name
// stays empty.
void Printer::initialiseFont(std::string_view preferredName, float preferredSize) {
    const std::vector<std::string> list = backendFonts();
    font_ = FontState{};
    for (const std::string& f : list)
        if (sameName(f, preferredName)) { font_.name = f; break; }
    if (font_.name.empty() && !list.empty()) font_.name = list.front();
    requestedSize_ = preferredSize;
    if (std::optional<float> size = realiseSize(font_.name, preferredSize)) font_.size = *size;
    else font_.size = preferredSize;
}

std::vector<int> sizeList(Printer& printer, int from, int to) {
    std::vector<int> sizes;
    // Saved as plain values, because going back through setFontSize() would ask the backend again
    // and would lose the size originally requested.
    const float savedRequest = printer.requestedSize_;
    const float savedSize = printer.font_.size;
    float last = 0;
    for (int n = from; n <= to; ++n) {
        try {
            printer.setFontSize(static_cast<float>(n));
        } catch (const basic::BasicError& e) {
            if (e.number() != basic::err::InvalidPropertyValue) throw;
            continue;   // a refused size is not listed
        }
        const float read = printer.fontSize();
        // Compares with the previous read-back only. If 8, 9 and 10 read back as 8.25, 8.25 and
        // 9.75, the list is 8, 10.
        if (read != last) {
            sizes.push_back(static_cast<int>(std::floor(read + 0.5f)));
            last = read;
        }
    }
    // The font state the caller had comes back exactly: the sizes were only asked for.
    printer.requestedSize_ = savedRequest;
    printer.font_.size = savedSize;
    return sizes;
}

}  // namespace print
