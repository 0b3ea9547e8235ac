/*
 * Prints text and shapes through Qt, on the system's default printer or into a PDF file,
 * converting positions from twips to device dots. An open document is one with painter_ set:
 * beginDocument() sets it once painting has started, drawing and page changes throw without it,
 * and finishDocument() or discardDocument() clears it. Font names go through familyFor(), whose
 * cached answer serves measuring and drawing alike, so the two agree. The free functions at the
 * end find an unused PDF path, which beginDocument() takes for automatic names, and change the
 * user's default printer.
 */
#include "qt_printer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QBrush>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>

#include "platform/basic/basic.h"

namespace print {

namespace {

[[noreturn]] void printerError(const std::string& what) {
    throw basic::BasicError(basic::err::PrinterError, what);
}

// The kind selects the candidate list in familyOfKind() and the style hint that is used when none
// of those families is installed.
enum class Kind { Sans, Serif, Mono };

struct Alias {
    const char* name;
    Kind kind;
};

// The font names the suite's programs ask for, and the kind of family that stands behind each.
constexpr Alias SuiteFonts[] = {
    {"MS Sans Serif", Kind::Sans}, {"Arial", Kind::Sans},   {"Courier", Kind::Mono},
    {"Times New Roman", Kind::Serif}, {"Fixedsys", Kind::Mono}, {"Terminal", Kind::Mono},
    {"Helvetica", Kind::Sans},     {"Courier New", Kind::Mono}, {"MS Serif", Kind::Serif},
    {"System", Kind::Sans},
};
// Ties the font list to the order of SuiteFonts: an alias inserted among the first six pushes
// another out of the list, while one added at the end serves only familyFor().
constexpr std::size_t ListedSuiteFonts = 6;   // the first six are offered in the font list

// Each of the three lists is tried from the front and the first installed family wins, so the
// order is the preference. Liberation and its sisters Arimo, Tinos and Cousine lead because they
// have the letter widths of Arial, Times New Roman and Courier New, which keeps text laid out for
// those in place.
const char* const SansFamilies[] = {"Liberation Sans", "Arimo", "Arial", "Helvetica", "Nimbus Sans",
                                    "DejaVu Sans", "Noto Sans", "FreeSans"};
const char* const SerifFamilies[] = {"Liberation Serif", "Tinos", "Times New Roman", "Nimbus Roman",
                                     "DejaVu Serif", "Noto Serif", "FreeSerif"};
const char* const MonoFamilies[] = {"Liberation Mono", "Cousine", "Courier New", "Nimbus Mono PS",
                                    "DejaVu Sans Mono", "Noto Sans Mono", "FreeMono"};

// These need not be installed: familyFor() answers them with a sans family, and drawnText() swaps
// four of their letters for marks with code points of their own.
const char* const SymbolFonts[] = {"Wingdings", "Monotype Sorts"};

bool sameName(std::string_view a, std::string_view b) { return basic::equalsNoCase(a, b); }

// The installed family of that name; a family the database lists with its foundry
// ("Nimbus Sans [UKWN]") is found by its name alone, as the font list shows it.
QString installedFamily(const QString& name) {
    // Keeps the first match without foundry while the loop goes on, since a later family may match
    // the full name and then wins.
    QString byName;
    for (const QString& f : QFontDatabase::families()) {
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
        if (byName.isEmpty() && QString::fromStdString(familyWithoutFoundry(f.toStdString()))
                                        .compare(name, Qt::CaseInsensitive) == 0)
            byName = f;
    }
    return byName;
}

QString familyOfKind(Kind kind) {
    auto first = [](const auto& candidates) -> QString {
        for (const char* c : candidates)
            if (QString f = installedFamily(QString::fromLatin1(c)); !f.isEmpty()) return f;
        return {};
    };
    QString found;
    QFont::StyleHint hint = QFont::SansSerif;
    switch (kind) {
    case Kind::Sans: found = first(SansFamilies); hint = QFont::SansSerif; break;
    case Kind::Serif: found = first(SerifFamilies); hint = QFont::Serif; break;
    case Kind::Mono: found = first(MonoFamilies); hint = QFont::Monospace; break;
    }
    if (!found.isEmpty()) return found;
    // None of the usual families: whatever the font matcher picks for the kind.
    QFont f;
    f.setStyleHint(hint);
    // The pitch is requested besides the hint, so that the matcher favours a family with letters
    // of equal width.
    if (kind == Kind::Mono) f.setFixedPitch(true);
    // QFontInfo tells the family really matched; f.family() would only repeat the request.
    return QFontInfo(f).family();
}

QString fromCp1252(std::string_view s) { return QString::fromStdString(basic::toUtf8(s)); }

}  // namespace

QtPrinter::QtPrinter() : QtPrinter(Options{}) {}

QtPrinter::QtPrinter(Options options) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    // Automatic without a default printer takes the PDF branch too, so printing still works on a
    // machine that has none.
    if (options.destination == Destination::Automatic && !system.isNull()) {
        printer_->setPrinterName(system.printerName());
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setFullPage(false);   // the paint rectangle is the printer's printable area
        pdf_ = false;
    } else {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::Letter));
        printer_->setFullPage(true);    // a PDF page has no unprintable band
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        pdf_ = true;
    }
    buildFontList(options.symbolFonts);
    initialiseFont("Arial", 10.0f);
}

QtPrinter::~QtPrinter() {
    // A document still open when the program ends is discarded, never half written.
    if (painter_) discardDocument();
}

QString QtPrinter::printerName() const { return pdf_ ? QString() : printer_->printerName(); }

void QtPrinter::setPdfPath(const QString& path) { printer_->setOutputFileName(path); }

QString QtPrinter::pdfPath() const { return printer_->outputFileName(); }

void QtPrinter::setPageSize(const QPageSize& size) {
    // Ignored while a document is open, so its pages are not resized halfway through.
    if (!painter_) printer_->setPageSize(size);
}

void QtPrinter::buildFontList(bool symbolFonts) {
    std::vector<std::string> first, families;
    for (std::size_t i = 0; i < ListedSuiteFonts; ++i) first.emplace_back(SuiteFonts[i].name);
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        const std::string utf8 = family.toStdString();
        // Names are offered as code page bytes and come back to familyFor() that way. One changed
        // by the round trip to UTF-8 could not be found again.
        const std::string bytes = basic::fromUtf8(utf8);
        if (basic::toUtf8(bytes) != utf8) continue;   // a name the code page cannot hold
        families.push_back(bytes);
    }
    if (symbolFonts)
        for (const char* s : SymbolFonts) families.emplace_back(s);
    fonts_ = fontListOf(first, families);
}

bool QtPrinter::isSymbolFont(std::string_view fontName) {
    return std::any_of(std::begin(SymbolFonts), std::end(SymbolFonts),
                       [&](const char* s) { return sameName(s, fontName); });
}

QString QtPrinter::familyFor(std::string_view fontName) const {
    if (fontName.empty()) return {};
    // The key ignores case, as the comparisons below do: "Arial" and "ARIAL" share one entry.
    const std::string key = basic::lowerCase(fontName);
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    QString family;
    // Symbol names are settled before installed families are searched. drawnText() replaces their
    // letters by name alone, so the family must be one for ordinary text even where a real
    // Wingdings is installed.
    if (isSymbolFont(fontName)) {
        family = familyOfKind(Kind::Sans);
    } else if (QString f = installedFamily(fromCp1252(fontName)); !f.isEmpty()) {
        family = f;
    } else {
        // Aliases count only when no installed family bears the name: "Fixedsys" then becomes the
        // first family found from MonoFamilies.
        for (const Alias& a : SuiteFonts)
            if (sameName(a.name, fontName)) family = familyOfKind(a.kind);
    }
    // An unknown name is stored as well, with an empty family, so repeated requests for it cost
    // one search. Stored answers are not compared with the installed fonts again.
    families_[key] = family;
    return family;
}

QString QtPrinter::drawnText(std::string_view text, bool symbolFont) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        char32_t cp = basic::decodeByte(static_cast<unsigned char>(c));
        // In a symbol font the four letters below stand for marks, so "ln" comes out as "●■".
        // Other characters keep their code page meaning.
        if (symbolFont) {
            switch (c) {
            case 'l': cp = U'\u25CF'; break;   // ● chosen
            case 'm': cp = U'\u25CB'; break;   // ○ not chosen
            case 'n': cp = U'\u25A0'; break;   // ■ chosen box
            case 'q': cp = U'\u25A1'; break;   // □ empty box
            default: break;
            }
        }
        out += QChar(static_cast<char16_t>(cp));   // the code page lies in the basic plane
    }
    return out;
}

PageGeometry QtPrinter::geometry() const {
    const QRectF paper = printer_->paperRect(QPrinter::Point);
    const QRectF page = printer_->pageRect(QPrinter::Point);
    // A point is 20 twips: a Letter sheet of 612 by 792 points gives 12240 by 15840.
    auto tw = [](double points) { return static_cast<int>(std::lround(points * 20.0)); };
    PageGeometry g;
    g.sheetWidth = tw(paper.width());
    g.sheetHeight = tw(paper.height());
    // A band is the strip of paper outside the page rectangle: 18 points at the left give 360. In
    // full page mode the two rectangles coincide and the bands are 0; the clamp keeps a band from
    // going negative.
    g.bandLeft = std::max(0, tw(page.left() - paper.left()));
    g.bandTop = std::max(0, tw(page.top() - paper.top()));
    g.bandRight = std::max(0, tw(paper.right() - page.right()));
    g.bandBottom = std::max(0, tw(paper.bottom() - page.bottom()));
    return g;
}

std::optional<float> QtPrinter::realiseSize(const std::string& fontName, float requested) const {
    const QString family = familyFor(fontName);
    // No family means the name is unknown, which the caller learns from the empty result rather
    // than from an error.
    if (family.isEmpty()) return std::nullopt;
    if (QFontDatabase::isScalable(family)) return requested;
    // A bitmap family: the nearest size it has.
    const QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty()) return requested;
    // On a tie the size listed first stays, because only a strictly smaller distance replaces it:
    // with 8, 10 and 12 available, a request for 9 gives 8.
    int best = sizes.front();
    for (int s : sizes)
        if (std::fabs(s - requested) < std::fabs(best - requested)) best = s;
    return static_cast<float>(best);
}

QFont QtPrinter::qfont(const FontState& font) const {
    QFont f(familyFor(font.name));
    // Qt does not accept a point size of zero or less, so such a font gets 10 points.
    f.setPointSizeF(font.size > 0 ? font.size : 10.0);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// An inch has 1440 twips: at 1200 dots per inch, 720 twips become 600 dots, and toTwips() turns
// 600 dots back into 720.
double QtPrinter::toDevice(double twips) const { return twips * printer_->resolution() / 1440.0; }
double QtPrinter::toTwips(double device) const { return device * 1440.0 / printer_->resolution(); }

double QtPrinter::measureWidth(const FontState& font, std::string_view text) {
    // The metrics are taken for the printer, not the screen, because toTwips() divides by the
    // printer's resolution. Metrics of another device would give widths in the wrong scale.
    const QFontMetricsF fm(qfont(font), printer_.get());
    // Measured after the symbol letters are replaced, since the marks differ in width from the
    // letters.
    return toTwips(fm.horizontalAdvance(drawnText(text, isSymbolFont(font.name))));
}

double QtPrinter::lineHeight(const FontState& font) {
    const QFontMetricsF fm(qfont(font), printer_.get());
    return toTwips(fm.lineSpacing());
}

void QtPrinter::beginDocument() {
    const QString name = drawnText(documentName(), false).trimmed();
    printer_->setDocName(name.isEmpty() ? QStringLiteral("printout") : name);
    // With automatic names each document gets a path not yet in use, so a second printout does not
    // replace the first. Otherwise the path must have been set beforehand, which the next line
    // checks.
    if (pdf_ && automaticNames_) setPdfPath(newPdfPathFor(name));
    if (pdf_ && printer_->outputFileName().isEmpty()) printerError("no file was named for the PDF printout");
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get())) printerError("the printer cannot start a document");
    // Stored only after begin() has succeeded, so a failed start does not count as an open
    // document.
    painter_ = std::move(painter);
}

void QtPrinter::drawText(const TextItem& item) {
    if (!painter_) printerError("no document is open");
    if (item.text.empty()) return;
    const QFont f = qfont(item.font);
    painter_->setFont(f);
    // Red is the lowest byte, the reverse of the usual RRGGBB notation: 0xFF0000 is blue here.
    const long c = item.color;
    painter_->setPen(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                            static_cast<int>((c >> 16) & 0xFF)));
    // The position is the top of the text cell; Qt draws on the baseline.
    const QFontMetricsF fm(painter_->font(), printer_.get());
    painter_->drawText(QPointF(toDevice(item.x), toDevice(item.y) + fm.ascent()),
                       drawnText(item.text, isSymbolFont(item.font.name)));
    if (printer_->printerState() == QPrinter::Error) printerError("the printer reported an error");
}

namespace {

// A ForeColor value (red in the low byte, then green and blue).
QColor colorOf(long c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

void QtPrinter::drawShapeItem(const ShapeItem& shape) {
    if (!painter_) printerError("no document is open");
    const auto& pts = shape.points;
    // One infinite or NaN coordinate drops the whole shape silently, before the painter is
    // touched.
    for (const auto& [x, y] : pts)
        if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Two points are the least for any kind, because the box below reads pts[0] and pts[1] even
    // for a line or polygon.
    const std::size_t needed = shape.kind == ShapeItem::Kind::Polygon ? 3 : 2;
    if (pts.size() < needed) return;

    QPen pen(colorOf(shape.lineColor));
    // 15 twips are 12.5 dots at 1200 dots per inch; at 72 they would be 0.75, which the lower
    // bound raises to 1.
    pen.setWidthF(std::max(1.0, toDevice(15)));   // one screen pixel wide
    // Pairs with restore() after the switch, so pen, brush and antialiasing do not leak into later
    // text. A case must leave by break, not return.
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setPen(pen);
    // A negative fill colour means outline only.
    painter_->setBrush(shape.fillColor < 0 ? QBrush(Qt::NoBrush) : QBrush(colorOf(shape.fillColor)));
    auto at = [this](const std::pair<double, double>& p) { return QPointF(toDevice(p.first), toDevice(p.second)); };
    // The bounding box of two corners given in any order.
    const QRectF box = QRectF(at(pts[0]), at(pts[1])).normalized();
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, as here.
    auto sixteenths = [](double degrees) {
        // 90 degrees become 1440. The remainder is taken over four turns, not one, so a full span
        // of 360 stays 5760 instead of collapsing to 0, while huge angles still fit an int.
        const double v = std::fmod(degrees, 360.0 * 4) * 16.0;
        return static_cast<int>(std::lround(v));
    };
    switch (shape.kind) {
        case ShapeItem::Kind::Line: painter_->drawLine(at(pts[0]), at(pts[1])); break;
        case ShapeItem::Kind::Rectangle: painter_->drawRect(box); break;
        case ShapeItem::Kind::Ellipse: painter_->drawEllipse(box); break;
        case ShapeItem::Kind::Pie: {
            if (!std::isfinite(shape.startAngle) || !std::isfinite(shape.spanAngle)) break;
            // More than one turn adds nothing to a pie. The sign is kept, as a negative span runs
            // clockwise.
            const double span = std::clamp(shape.spanAngle, -360.0, 360.0);
            painter_->drawPie(box, sixteenths(shape.startAngle), sixteenths(span));
            break;
        }
        case ShapeItem::Kind::Polygon: {
            QPolygonF polygon;
            for (const auto& p : pts) polygon << at(p);
            painter_->drawPolygon(polygon);
            break;
        }
    }
    painter_->restore();
    if (printer_->printerState() == QPrinter::Error) printerError("the printer reported an error");
}

void QtPrinter::beginNewPage() {
    if (!painter_) printerError("no document is open");
    if (!printer_->newPage()) printerError("the printer cannot start a new page");
}

void QtPrinter::finishDocument() {
    if (!painter_) printerError("no document is open");
    const bool ended = painter_->end();
    // Cleared before the checks that may throw, so a failed finish leaves no document open and the
    // next one can begin.
    painter_.reset();
    if (!ended || printer_->printerState() == QPrinter::Error) printerError("the document could not be printed");
    if (pdf_) {
        const QFileInfo file(printer_->outputFileName());
        // For a PDF the file on disk is the final proof: a missing or empty one counts as a failed
        // printout.
        if (!file.exists() || file.size() == 0) printerError("the PDF file could not be written");
        // Within a batch the path is only collected, and batchEnded() reports all of them in one
        // call; outside a batch the file is reported at once.
        if (inBatch()) batchFiles_ << file.absoluteFilePath();
        else if (written) written({file.absoluteFilePath()});
    }
}

void QtPrinter::batchEnded() {
    QStringList files;
    // The list is emptied before the callback runs, so files printed from inside it start a new
    // list and none is reported twice.
    files.swap(batchFiles_);
    if (!files.isEmpty() && written) written(files);
}

// Runs when a printout is given up, mostly while an error is being reported: nothing may escape
// from here.
void QtPrinter::discardDocument() noexcept {
    try {
        if (painter_) {
            // The run is aborted while the painter is still active, because end() alone would
            // complete it as a normal printout.
            printer_->abort();
            painter_->end();
            painter_.reset();
        }
        // A PDF cut short is no printout: it is removed.
        if (pdf_ && !printer_->outputFileName().isEmpty()) QFile::remove(printer_->outputFileName());
    } catch (...) {
        // Harmless: the document is given up either way. What failed while closing it (memory
        // running out) adds nothing to the error the user is told of; the painter goes, so the
        // next printout starts afresh.
        painter_.reset();
    }
}

QString pdfPathFor(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A missing documents folder is created; the home folder serves when there is none or it
    // cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    QString file;
    for (QChar ch : name.trimmed()) {
        // Control characters and those that separate paths or are reserved in file names turn into
        // underscores: "Plan 3/4: new" becomes "Plan 3_4_ new".
        const bool bad = ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch);
        file += bad ? QChar(u'_') : ch;
    }
    // An empty name gives no file, and "." and ".." would name folders.
    if (file.isEmpty() || file == QStringLiteral(".") || file == QStringLiteral("..")) file = QStringLiteral("printout");
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    return QDir(folder).filePath(file);
}

QString newPdfPathFor(const QString& name) {
    const QString first = pdfPathFor(name);
    if (!QFileInfo::exists(first)) return first;
    // pdfPathFor() makes sure of the ending in upper or lower case, so four characters can go from
    // "Plan.PDF" as well.
    const QString stem = first.left(first.size() - 4);   // without ".pdf"
    // Counting starts at 2, the unnumbered file being the first: after "Plan.pdf" comes "Plan
    // (2).pdf", then "Plan (3).pdf".
    for (int n = 2;; ++n) {
        const QString next = QStringLiteral("%1 (%2).pdf").arg(stem).arg(n);
        if (!QFileInfo::exists(next)) return next;
    }
}

bool setUserDefaultPrinter(const QString& printerName) {
    const QString name = printerName.trimmed();
    // Blanks separate the fields of a line and a newline ends it, so a name containing either
    // would be read back as something else.
    if (name.isEmpty() || name.contains(QChar(u' ')) || name.contains(QChar(u'\n'))) return false;
    const QString dir = QDir::homePath() + QStringLiteral("/.cups");
    if (!QDir().mkpath(dir)) return false;
    const QString path = dir + QStringLiteral("/lpoptions");

    // Keep every printer's saved options; only the "Default" mark moves.
    QStringList lines;
    bool found = false;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream ts(&in);
        while (!ts.atEnd()) {
            QString line = ts.readLine();
            QStringList parts = line.split(QChar(u' '), Qt::SkipEmptyParts);
            if (parts.size() >= 2 && (parts[0].compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0 ||
                                      parts[0].compare(QStringLiteral("Dest"), Qt::CaseInsensitive) == 0)) {
                const bool target = parts[1] == name;
                found = found || target;
                if (!target && parts.size() == 2 && parts[0].compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0)
                    continue;   // the old default without options: nothing to keep
                // With B chosen, "Default A sides=two" and "Dest B" become "Dest A sides=two" and
                // "Default B": the options stay with their printer.
                parts[0] = target ? QStringLiteral("Default") : QStringLiteral("Dest");
                line = parts.join(QChar(u' '));
            }
            // Lines of other forms are passed on unchanged.
            lines << line;
        }
    }
    // A printer without a line of its own gets one at the end.
    if (!found) lines << QStringLiteral("Default ") + name;

    // QSaveFile writes to a temporary file and replaces the old one only in commit(), so the early
    // returns below leave the existing options untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QByteArray data = (lines.join(QChar(u'\n')) + QChar(u'\n')).toUtf8();
    if (out.write(data) != data.size()) return false;
    return out.commit();
}

}  // namespace print
