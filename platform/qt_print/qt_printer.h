#pragma once
// The printer object on Qt Print Support: the system's default printer (CUPS) when there is
// one, otherwise a PDF file whose path the caller sets (and shows the user afterwards).
// Positions are twips from the printable area's top left; device units = twips x dpi / 1440.
// The suite's font names ("Arial", "Courier", ...) are offered through an alias table of
// installed families of the same kind; "Wingdings" and "Monotype Sorts" are virtual fonts
// drawing "l", "m", "n", "q" as the marks ●, ○, ■, □ in a sans family.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPageSize>
#include <QString>
#include <QStringList>

#include "platform/print/printer.h"

class QPainter;
class QPrinter;
class QFont;

namespace print {

class QtPrinter : public Printer {
public:
    enum class Destination {
        Automatic,   // the default printer when one is installed, else PDF
        Pdf,         // always a PDF file
    };
    struct Options {
        Destination destination = Destination::Automatic;
        bool symbolFonts = true;   // offer "Wingdings" and "Monotype Sorts"
    };

    QtPrinter();
    explicit QtPrinter(Options options);
    ~QtPrinter() override;

    bool printsToPdf() const { return pdf_; }
    QString printerName() const;                // the system printer's name; empty for PDF
    void setPdfPath(const QString& path);       // where the next document goes (PDF only)
    QString pdfPath() const;
    // PDF only: every document gets a file of its own in the documents folder, named after the
    // printer's document name ("printout" when none is set) and never replacing an earlier
    // file.
    void setAutomaticPdfNames(bool on) { automaticNames_ = on; }
    // PDF only, when set: told the paths of finished files, each file as it is finished, or the
    // files of a batch together when the batch ends.
    std::function<void(const QStringList& paths)> written;
    // Letter by default; another sheet (e.g. A4) may be chosen between documents.
    void setPageSize(const QPageSize& size);

    // The installed family a printer font name draws with (UTF-8), empty when it has none.
    QString familyFor(std::string_view fontName) const;
    static bool isSymbolFont(std::string_view fontName);
    // The text as drawn in the given font: Windows-1252 decoded, marks mapped in symbol fonts.
    static QString drawnText(std::string_view text, bool symbolFont);

protected:
    PageGeometry geometry() const override;
    std::vector<std::string> backendFonts() const override { return fonts_; }
    std::optional<float> realiseSize(const std::string& fontName, float requested) const override;
    double measureWidth(const FontState& font, std::string_view text) override;
    double lineHeight(const FontState& font) override;
    void beginDocument() override;
    void drawText(const TextItem& item) override;
    // Chart shapes: thin outline in the line colour, filled when a fill colour is given. A shape
    // without the points its kind needs, or with a coordinate that is not a number, is skipped.
    void drawShapeItem(const ShapeItem& shape) override;
    void beginNewPage() override;
    void finishDocument() override;
    void discardDocument() noexcept override;
    void batchEnded() override;

private:
    QFont qfont(const FontState& font) const;
    double toDevice(double twips) const;
    double toTwips(double device) const;
    void buildFontList(bool symbolFonts);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    bool pdf_ = false;
    bool automaticNames_ = false;
    QStringList batchFiles_;   // the files of the batch being printed
    std::vector<std::string> fonts_;   // Windows-1252 names, as the printer object lists them
    mutable std::map<std::string, QString> families_;   // font name (folded) -> family
};

// "<documents folder>/<name>.pdf": the user's documents folder, or the home folder when there
// is none. Characters a file name cannot hold become "_"; an empty name becomes "printout".
QString pdfPathFor(const QString& name);
// pdfPathFor(name), or when that file exists the first free "<name> (2).pdf", "(3)", ...
QString newPdfPathFor(const QString& name);

// Makes `printerName` the user's default printer of the print system (the per-user CUPS
// options file, ~/.cups/lpoptions), so that the next start of a program prints there.
// Returns false when the file cannot be written.
bool setUserDefaultPrinter(const QString& printerName);

}  // namespace print
