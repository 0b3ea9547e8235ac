// The Qt printer writing real PDF files, read back with pdftotext.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/chart/chart.h"
#include "platform/qt_print/qt_printer.h"
#include "platform/testing/error_of.h"

namespace print {
namespace {

using test_support::errorOf;

// Naming the PDF destination keeps the tests independent of the machine: with Automatic, an
// installed default printer would take the documents and no file would appear.
QtPrinter::Options pdfOnly(bool symbolFonts = true) {
    QtPrinter::Options o;
    o.destination = QtPrinter::Destination::Pdf;
    o.symbolFonts = symbolFonts;
    return o;
}

// Text of one page of a PDF; empty when the page does not exist.
QString pageText(const QString& pdf, int page) {
    // Giving the same number to -f and -l limits the output to one page, and the final "-" sends
    // the text to standard output. With -layout, pieces printed side by side stay on one line.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf,
                                          QStringLiteral("-")});
    // waitForFinished is also false when the program could not be started, so a missing tool reads
    // like a missing page. A check that some text is absent therefore means something only beside
    // a check that other text is present.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Reads the "Pages:" line of pdfinfo; mid(6) drops that label and trimmed() the padding behind it.
// A failure gives -1, which no real page count can equal.
int pageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Page `page` of a PDF rendered in grey at `dpi` by pdftoppm; empty when it cannot be rendered.
struct GreyPage {
    // The pixels lie row by row from the top, one byte each. A width of 0 marks a page that could
    // not be rendered.
    int width = 0, height = 0;
    QByteArray pixels;
    // The grey value at a position in twips from the sheet's top left (255 white).
    int at(double xTwips, double yTwips, int dpi) const {
        // An inch is 1440 twips, so at 36 dpi a pixel covers 40 twips: position (3240, 5760) is
        // pixel (81, 144).
        const int x = static_cast<int>(xTwips * dpi / 1440), y = static_cast<int>(yTwips * dpi / 1440);
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        // Plain char may be signed; without the cast white (255) would come back as -1, the value
        // for a position outside the sheet.
        return static_cast<unsigned char>(pixels[y * width + x]);
    }
};

// With no output name pdftoppm writes the picture to standard output, and -gray makes it a PGM
// with one byte per pixel. The header is split into its four fields by hand, and the rest is taken
// as pixels.
GreyPage renderGrey(const QString& pdf, int page, int dpi) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), pdf});
    GreyPage g;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return g;
    const QByteArray out = p.readAllStandardOutput();
    // A binary PGM: "P5", width, height, maximum, one whitespace byte, then the pixels.
    QList<QByteArray> fields;
    qsizetype i = 0;
    // Each round skips white space and takes one field. The size checks end the loop on a cut-off
    // header, and after the fourth field i rests on the single byte that separates header and
    // pixels.
    while (fields.size() < 4 && i < out.size()) {
        while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i]))) ++i;
        const qsizetype start = i;
        while (i < out.size() && !std::isspace(static_cast<unsigned char>(out[i]))) ++i;
        fields << out.mid(start, i - start);
    }
    if (fields.size() < 4 || fields[0] != "P5") return g;
    g.width = fields[1].toInt();
    g.height = fields[2].toInt();
    // Exactly one byte is skipped, never a run of white space: a dark pixel can have the same
    // value as a space or a line break and must not be lost.
    g.pixels = out.mid(i + 1);
    // Too few pixels turn the page into the empty one, so at() need only compare with width and
    // height before it indexes. The cast makes the product a qsizetype rather than an int.
    if (g.pixels.size() < static_cast<qsizetype>(g.width) * g.height) g = GreyPage{};
    return g;
}

// Each test gets a folder of its own, removed with its contents when the fixture is destroyed, so
// tests can reuse file names. The assertion in SetUp keeps the test body from running without a
// folder.
class QtPrinterPdf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(QtPrinterPdf, TwoPagesWithMarksAndCodePageTexts) {
    QtPrinter p(pdfOnly());
    ASSERT_TRUE(p.printsToPdf());
    const QString out = path("answers.pdf");
    p.setPdfPath(out);

    p.setFontName("Arial");
    p.setFontSize(12);
    p.setFontBold(true);
    p.printLine("Customer Survey");
    p.setFontBold(false);
    // 720 twips is half an inch. printLine returns to the left edge, so the indent is set again
    // for each indented line.
    p.setCurrentX(720);
    p.setFontName("Monotype Sorts");
    // print leaves the position behind the marks, so the text that follows in another font
    // continues the same line. The check below expects marks and word together.
    p.print("lmnq");
    p.setFontName("Arial");
    p.printLine(" marks");
    p.setCurrentX(720);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x805"
    // would be one escape. In Windows-1252, E9 is é and 80 is the euro sign.
    p.printLine("Caf\xE9 costs \x80" "5");
    p.newPage();
    p.setFontName("Courier");
    p.printLine("Second page text");
    p.print("Page ");
    p.printNumberLine(2);
    EXPECT_EQ(p.pagesInDocument(), 2);
    p.endDoc();
    EXPECT_FALSE(p.documentOpen());

    ASSERT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(pageCount(out), 2);
    const QString one = pageText(out, 1);
    const QString two = pageText(out, 2);
    EXPECT_TRUE(one.contains(QStringLiteral("Customer Survey"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("\u25CF\u25CB\u25A0\u25A1 marks"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("Caf\u00E9 costs \u20AC5"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Second page")));
    EXPECT_TRUE(two.contains(QStringLiteral("Second page text"))) << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("Page 2"))) << two.toStdString();
    EXPECT_FALSE(two.contains(QStringLiteral("Customer")));
}

// The counterpart of the marks test: the same four letters in the font a new printer starts with.
// The mapping hangs on the selected font, not on the characters.
TEST_F(QtPrinterPdf, LettersInTheTextFontStayLetters) {
    QtPrinter p(pdfOnly());
    const QString out = path("letters.pdf");
    p.setPdfPath(out);
    p.printLine("lmnq plain");
    p.endDoc();
    EXPECT_TRUE(pageText(out, 1).contains(QStringLiteral("lmnq plain")));
}

// Setting a path opens nothing; a document begins with its first output. endDoc without one must
// neither fail nor leave an empty file.
TEST_F(QtPrinterPdf, EndDocWithoutOutputWritesNothing) {
    QtPrinter p(pdfOnly());
    const QString out = path("none.pdf");
    p.setPdfPath(out);
    p.endDoc();
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(QtPrinterPdf, AbortDocRemovesThePartialFile) {
    QtPrinter p(pdfOnly());
    const QString out = path("cut.pdf");
    p.setPdfPath(out);
    p.printLine("half a job");
    // The abort comes on the second page, so a page that is already complete must disappear too.
    p.newPage();
    p.abortDoc();
    EXPECT_FALSE(p.documentOpen());
    EXPECT_FALSE(QFileInfo::exists(out));

    // The path is still set after the abort, so the new job goes to the same file. A count of one
    // page shows that nothing of the aborted job was carried over.
    p.printLine("a new job");   // the printer is usable again
    p.endDoc();
    EXPECT_EQ(pageCount(out), 1);
    EXPECT_TRUE(pageText(out, 1).contains(QStringLiteral("a new job")));
}

TEST_F(QtPrinterPdf, UnwritableOrMissingDestinationRaises482) {
    QtPrinter p(pdfOnly());
    // The error comes from the first output, since that is what starts the document. A failed
    // start must leave no document open.
    EXPECT_EQ(errorOf([&] { p.print("x"); }), 482);   // no path named yet
    EXPECT_FALSE(p.documentOpen());
    p.setPdfPath(path("no/such/folder/x.pdf"));
    EXPECT_EQ(errorOf([&] { p.printLine("x"); }), 482);
    EXPECT_FALSE(p.documentOpen());
    // Aborting with no document open must do no harm, and the same printer must work once it has a
    // usable path.
    p.abortDoc();
    p.setPdfPath(path("ok.pdf"));
    p.printLine("x");
    p.endDoc();
    EXPECT_TRUE(QFileInfo::exists(path("ok.pdf")));
}

TEST_F(QtPrinterPdf, ChartShapesAreDrawnOnTheirPages) {
    QtPrinter p(pdfOnly());
    const QString out = path("chart.pdf");
    p.setPdfPath(out);
    using Kind = ShapeItem::Kind;
    // A fill of -1 stands for no fill, so a shape made without the last argument is only outlined.
    auto shape = [](Kind kind, std::vector<std::pair<double, double>> points, long fill = -1) {
        ShapeItem s;
        s.kind = kind;
        s.points = std::move(points);
        s.fillColor = fill;
        return s;
    };
    // Red is held in the lowest byte. Black is 0, a real fill colour, and must not be confused
    // with the -1 for no fill.
    const long black = 0, red = 0x0000FF;
    // A bar chart: axes, a black bar drawn with its corners in reverse order, a red bar.
    p.print("Chart");
    p.drawShape(shape(Kind::Line, {{1440, 8640}, {10800, 8640}}));
    p.drawShape(shape(Kind::Line, {{1440, 1440}, {1440, 8640}}));
    // The corners run from bottom right to top left, so a plain subtraction would give a negative
    // width and height. The bar covers x 2160 to 4320 and y 2880 to 8640, with its centre at
    // (3240, 5760), the first spot checked below.
    p.drawShape(shape(Kind::Rectangle, {{4320, 8640}, {2160, 2880}}, black));
    p.drawShape(shape(Kind::Rectangle, {{5040, 4320}, {7200, 8640}}, red));
    // Things a chart must never die on: too few points, a coordinate that is no number, angles
    // of many turns.
    p.drawShape(shape(Kind::Polygon, {{0, 0}, {100, 100}}, black));
    p.drawShape(shape(Kind::Line, {{0, 0}}));
    p.drawShape(shape(Kind::Ellipse, {{std::nan(""), 0}, {100, 100}}, black));
    ShapeItem wild = shape(Kind::Pie, {{0, 0}, {720, 720}});
    // QPainter's pie functions take angles as int sixteenths of a degree, and 1e12 degrees is far
    // outside that range.
    wild.startAngle = 1e12;
    wild.spanAngle = -1e12;
    p.drawShape(wild);
    // A pie chart on the second page: a filled quarter, the rest outlined, a polygon and an ellipse.
    p.newPage();
    // The pie's box runs from 1440 to 7200 both ways, so its centre is (4320, 4320) and its radius
    // 2880. Angles count anticlockwise from three o'clock, which puts 0 to 90 degrees at the upper
    // right. The spot (5760, 2880) lies there, and (2880, 5760) is its mirror image in the
    // outlined part.
    ShapeItem quarter = shape(Kind::Pie, {{1440, 1440}, {7200, 7200}}, black);
    quarter.startAngle = 0;
    quarter.spanAngle = 90;
    p.drawShape(quarter);
    ShapeItem rest = shape(Kind::Pie, {{1440, 1440}, {7200, 7200}});
    rest.startAngle = 90;
    rest.spanAngle = 270;
    p.drawShape(rest);
    // The triangle stands on its tip: its base is at y 10080 and its tip at y 12960. The spot is
    // 1080 twips below the middle of the base, where the triangle is still 900 twips wide to
    // either side.
    p.drawShape(shape(Kind::Polygon, {{1440, 10080}, {4320, 10080}, {2880, 12960}}, black));
    p.drawShape(shape(Kind::Ellipse, {{7200, 10080}, {10080, 12960}}, black));
    EXPECT_EQ(errorOf([&] { p.endDoc(); }), 0);
    ASSERT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(pageCount(out), 2);

    // The skip stands after the checks of errors and page count, so those still run on a machine
    // without pdftoppm.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    // A letter page becomes 306 x 396 pixels, enough for spots that lie well inside their shapes,
    // away from the outlines.
    const int dpi = 36;
    struct Spot {
        int page;
        double x, y;
        bool dark;
        const char* what;
    };
    const std::vector<Spot> spots = {
        {1, 3240, 5760, true, "inside the black bar"},
        {1, 6120, 6480, true, "inside the red bar (grey, not white)"},
        {1, 9000, 5760, false, "beside the bars"},
        {2, 5760, 2880, true, "inside the filled quarter (upper right)"},
        {2, 2880, 5760, false, "inside the outlined rest (lower left)"},
        {2, 2880, 11160, true, "inside the triangle"},
        {2, 8640, 11520, true, "inside the ellipse"},
        {2, 11000, 15000, false, "the empty corner"},
    };
    for (int page : {1, 2}) {
        const GreyPage g = renderGrey(out, page, dpi);
        ASSERT_GT(g.width, 0) << "page " << page << " could not be rendered";
        for (const Spot& s : spots) {
            if (s.page != page) continue;
            // Grey values from 200 to 240 satisfy neither check, so a pixel that is only partly
            // covered cannot pass for filled or for empty.
            const int grey = g.at(s.x, s.y, dpi);
            if (s.dark) EXPECT_LT(grey, 200) << s.what;
            else EXPECT_GT(grey, 240) << s.what;
        }
    }
}

// A shape counts as output just as text does: as the first thing sent it must open the document
// and its first page, with no print call before it.
TEST_F(QtPrinterPdf, ShapeWithoutAnOpenDocumentStartsOne) {
    QtPrinter p(pdfOnly());
    const QString out = path("shape-only.pdf");
    p.setPdfPath(out);
    ShapeItem line;
    line.points = {{0, 0}, {1440, 1440}};
    EXPECT_EQ(errorOf([&] { p.drawShape(line); }), 0);
    EXPECT_TRUE(p.documentOpen());
    EXPECT_EQ(errorOf([&] { p.endDoc(); }), 0);
    EXPECT_EQ(pageCount(out), 1);
}

// A letter sheet is 8.5 x 11 inches, or 12240 x 15840 twips. For PDF the printable area equals the
// sheet, which is why the chart test can look up shapes in the rendered page at the positions they
// were drawn with.
TEST(QtPrinterPage, PdfIsALetterSheetWithoutBand) {
    QtPrinter p(pdfOnly());
    EXPECT_EQ(p.width(), 12240);
    EXPECT_EQ(p.height(), 15840);
    EXPECT_EQ(p.scaleWidth(), 12240);
    EXPECT_EQ(p.scaleHeight(), 15840);
    p.setPageSize(QPageSize(QPageSize::A4));
    // A4 is 595 x 842 points, at 20 twips each 11900 x 16840, while the exact sheet is about 11906
    // x 16838. The tolerance covers that rounding.
    EXPECT_NEAR(p.width(), 11906, 10);   // Qt holds A4 in whole points
    EXPECT_NEAR(p.height(), 16838, 10);
}

// Being listed is not enough: each name must also lead to an installed family and be accepted by
// setFontName. Fonts can be queried without a path, since no document is started.
TEST(QtPrinterFonts, SuiteNamesAndSymbolFontsAreOffered) {
    QtPrinter p(pdfOnly());
    const std::vector<std::string> fonts = p.fontList();
    for (const char* name : {"MS Sans Serif", "Arial", "Courier", "Times New Roman", "Fixedsys", "Terminal",
                             "Wingdings", "Monotype Sorts"}) {
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), name), fonts.end()) << name;
        EXPECT_FALSE(p.familyFor(name).isEmpty()) << name;
        EXPECT_NO_THROW(p.setFontName(name)) << name;
    }
    EXPECT_EQ(p.fontCount(), static_cast<int>(fonts.size()));
}

TEST(QtPrinterFonts, AliasesOfTheSameKind) {
    QtPrinter p(pdfOnly());
    for (const char* mono : {"Courier", "Fixedsys", "Terminal"})
        EXPECT_TRUE(QFontDatabase::isFixedPitch(p.familyFor(mono))) << mono;
    EXPECT_FALSE(QFontDatabase::isFixedPitch(p.familyFor("Arial")));
    // The serif name must not fall back to the sans family, while the two sans names share one. An
    // unknown name gives an empty family instead of a substitute.
    EXPECT_NE(p.familyFor("Times New Roman"), p.familyFor("Arial"));
    EXPECT_EQ(p.familyFor("MS Sans Serif"), p.familyFor("Arial"));
    EXPECT_TRUE(p.familyFor("No Such Font").isEmpty());
}

TEST(QtPrinterFonts, SymbolFontsCanBeLeftOut) {
    QtPrinter p(pdfOnly(false));
    const std::vector<std::string> fonts = p.fontList();
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "Wingdings"), fonts.end());
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "Monotype Sorts"), fonts.end());
    // With the symbol fonts off, their names are refused exactly like an unknown font. A refused
    // name leaves the earlier font selected, as the last check shows.
    EXPECT_EQ(errorOf([&] { p.setFontName("Monotype Sorts"); }), 380);
    EXPECT_EQ(errorOf([&] { p.setFontName("No Such Font"); }), 380);
    EXPECT_EQ(p.fontName(), "Arial");
}

TEST(QtPrinterFonts, ScalableFontsReadBackTheRequestedSize) {
    QtPrinter p(pdfOnly());
    p.setFontSize(11);
    EXPECT_FLOAT_EQ(p.fontSize(), 11);
    // Both ends count: 4 to 18 is 15 sizes and 6 to 24 is 19. A size missing here would mean that
    // the printer had refused or merged some.
    EXPECT_EQ(sizeList(p, 4, 18).size(), 15u);
    EXPECT_EQ(sizeList(p, 6, 24).size(), 19u);
}

TEST(QtPrinterMetrics, WidthsAndHeightsInTwipsOnThePrinterDevice) {
    QtPrinter p(pdfOnly());
    p.setFontName("Courier");
    p.setFontSize(10);
    EXPECT_DOUBLE_EQ(p.textWidth(""), 0);
    const double two = p.textWidth("MM");
    // A monospace character at 10 points is 0.6 em or so: 120 twips.
    EXPECT_NEAR(two / 2, 120, 15);
    EXPECT_NEAR(p.textWidth("MMMM"), 2 * two, 1.0);
    // An empty text is still one line high, although its width is 0.
    const double h = p.textHeight("");
    EXPECT_GT(h, 200);   // one em at 10 points is 200 twips; a line is more
    EXPECT_LT(h, 360);
    p.setFontSize(20);
    EXPECT_NEAR(p.textWidth("MM"), 2 * two, 4.0);
    EXPECT_NEAR(p.textHeight(""), 2 * h, 8.0);
}

TEST(QtPrinterMetrics, PrintAdvancesByTheMeasuredWidth) {
    // Declared before the printer, so the folder is removed only after the printer has been
    // destroyed.
    QTemporaryDir dir;
    QtPrinter p(pdfOnly());
    p.setPdfPath(dir.filePath(QStringLiteral("w.pdf")));
    p.setCurrentX(100);
    // The width is taken before the document opens and compared with the move made while it is
    // open. Both must come from the same metrics, and starting the document must keep the position
    // set before it.
    const double w = p.textWidth("Question 1");
    p.print("Question 1");
    EXPECT_DOUBLE_EQ(p.currentX(), 100 + w);
    const double h = p.textHeight("");
    p.printLine();
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), h);
    p.abortDoc();
}

TEST(QtPrinterText, CodePageAndMarks) {
    struct Case { const char* bytes; bool symbol; QString drawn; };
    // Byte 9D has no character in Windows-1252 and passes through as U+009D, so no byte is
    // dropped. In a symbol font only the small letters l, m, n and q become marks: in "Lxl" just
    // the last letter changes.
    const Case cases[] = {
        {"abc", false, QStringLiteral("abc")},
        {"\x80\xE9\x9D", false, QStringLiteral("\u20AC\u00E9\u009D")},
        {"lmnq", false, QStringLiteral("lmnq")},
        {"lmnq", true, QStringLiteral("\u25CF\u25CB\u25A0\u25A1")},
        {"Lxl", true, QStringLiteral("Lx\u25CF")},
    };
    for (const Case& c : cases) EXPECT_EQ(QtPrinter::drawnText(c.bytes, c.symbol), c.drawn) << c.bytes;
    EXPECT_TRUE(QtPrinter::isSymbolFont("wingdings"));
    EXPECT_FALSE(QtPrinter::isSymbolFont("Arial"));
}

TEST(QtPrintPdfPath, NamedInTheDocumentsFolder) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    struct Case { QString name; QString file; };
    // Each forbidden character becomes one "_", and an ending already there in capitals is not
    // doubled. Blanks alone and ".." count as empty names; ".." would otherwise mean the parent
    // folder.
    const Case cases[] = {
        {QStringLiteral("Survey 12 - respondent 3"), QStringLiteral("Survey 12 - respondent 3.pdf")},
        {QStringLiteral("a/b:c"), QStringLiteral("a_b_c.pdf")},
        {QStringLiteral("report.PDF"), QStringLiteral("report.PDF")},
        {QStringLiteral("  "), QStringLiteral("printout.pdf")},
        {QStringLiteral(".."), QStringLiteral("printout.pdf")},
    };
    for (const Case& c : cases) {
        const QString p = pdfPathFor(c.name);
        EXPECT_EQ(QFileInfo(p).fileName(), c.file) << c.name.toStdString();
        // Comparing the folder as well catches a name that leads out of the documents folder.
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(folder).absoluteFilePath()) << p.toStdString();
    }
}

// With automatic names every document is a file of its own, named after what it holds, and the
// path of each finished file is reported, or the paths of a batch's files together at its end.
TEST(QtPrintPdfPath, EachDocumentGetsAFileOfItsOwn) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Both variables are redirected because Qt finds the documents folder through HOME and through
    // the user-dirs.dirs file in the configuration folder. The real folder stays untouched and the
    // expected names are free.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    {
        // The inner block destroys the printer before the environment is put back.
        QtPrinter p(pdfOnly());
        p.setAutomaticPdfNames(true);
        QStringList written;
        p.written = [&](const QStringList& paths) { written << paths; };
        // The repeated name forces the " (2)" form, and the third name shows that numbering
        // applies only to a name already taken.
        for (const char* name : {"Poll respondent 1", "Poll respondent 1", "Poll report"}) {
            p.setDocumentName(name);
            p.printLine(name);
            p.endDoc();
        }
        p.endDoc();   // nothing printed: no file, nothing reported
        const QStringList expected{QDir(documents).filePath(QStringLiteral("Poll respondent 1.pdf")),
                                   QDir(documents).filePath(QStringLiteral("Poll respondent 1 (2).pdf")),
                                   QDir(documents).filePath(QStringLiteral("Poll report.pdf"))};
        EXPECT_EQ(written, expected);
        for (const QString& f : expected) EXPECT_GT(QFileInfo(f).size(), 0) << f.toStdString();

        // The documents of a batch (every respondent) are reported together when it ends.
        std::vector<QStringList> reports;
        // This callback keeps each call apart, where the earlier one joined all paths, so the
        // number of reports can be checked as well as their contents.
        p.written = [&](const QStringList& paths) { reports.push_back(paths); };
        p.beginBatch();
        p.beginBatch();   // nested: only the outermost end reports
        for (const char* name : {"Poll respondent 2", "Poll respondent 3"}) {
            p.setDocumentName(name);
            p.printLine(name);
            p.endDoc();
        }
        p.endBatch();
        // The inner end closes only the nested level. Both files are finished by now, but their
        // paths are held back until the outer end.
        EXPECT_TRUE(reports.empty());
        p.endBatch();
        p.endBatch();   // no batch open: nothing
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (QStringList{QDir(documents).filePath(QStringLiteral("Poll respondent 2.pdf")),
                                           QDir(documents).filePath(QStringLiteral("Poll respondent 3.pdf"))}));
    }
    qputenv("HOME", oldHome);
    // qgetenv gives an empty value for an unset variable too, so an empty one is restored by
    // unsetting it.
    if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldConfig);
    // Confirms that the redirection took effect and the documents above went to the temporary
    // home.
    EXPECT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
}

// The user's default printer lives in the per-user options file under $HOME.
class UserDefaultPrinter : public ::testing::Test {
protected:
    // HOME must point to the temporary folder before setUserDefaultPrinter is called, or the test
    // would change the real user's default printer.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
    }
    void TearDown() override { qputenv("HOME", oldHome); }
    // A missing file reads as an empty string, which the test of refused names relies on.
    QString options() const {
        QFile f(home.filePath(QStringLiteral(".cups/lpoptions")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir home;
    QByteArray oldHome;
};

// The temporary home starts empty, so the .cups folder has to be created along with the file.
TEST_F(UserDefaultPrinter, WrittenWhenThereIsNoFile) {
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("office_laser")));
    EXPECT_EQ(options(), QStringLiteral("Default office_laser\n"));
}

TEST_F(UserDefaultPrinter, MovesTheMarkAndKeepsEveryPrintersOptions) {
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".cups")));
    QFile f(home.filePath(QStringLiteral(".cups/lpoptions")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line holds a keyword, a printer name and that printer's options. Making "new" the
    // default turns the line of "old" into Dest with its sides option kept, turns its own into
    // Default, and leaves "other" and the order of lines alone.
    f.write("Default old sides=two-sided-long-edge\nDest new media=a4\nDest other\n");
    f.close();
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("new")));
    EXPECT_EQ(options(), QStringLiteral("Dest old sides=two-sided-long-edge\nDefault new media=a4\nDest other\n"));
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("other")));
    EXPECT_EQ(options(), QStringLiteral("Dest old sides=two-sided-long-edge\nDest new media=a4\nDefault other\n"));
}

TEST_F(UserDefaultPrinter, RefusesNamesThePrintSystemCannotHold) {
    EXPECT_FALSE(setUserDefaultPrinter(QString()));
    // Blanks separate the name from the options, so "two words" would read back as printer "two"
    // with an option "words". Refused names must not create the file either.
    EXPECT_FALSE(setUserDefaultPrinter(QStringLiteral("two words")));
    EXPECT_TRUE(options().isEmpty());
}

// The printed bar chart of twelve months, 2D and 3D, on a letter page in print areas of several
// widths, in the chart window's proportions: every month's name prints whole (a smaller type is
// taken before a name is cut). Each page is kept as a picture to look at.
TEST_F(QtPrinterPdf, ChartMonthsPrintWholeInTheSmallerType) {
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (const int chartType : {chart::type::Bar2D, chart::type::Bar3D}) {
        for (const int width : {9360, 8640, 7920, 7200, 6480, 5760}) {
            SCOPED_TRACE(std::to_string(chartType) + " " + std::to_string(width));
            // Each round has a fresh printer but the same path, so the PDF of the round before is
            // replaced. Only the pictures are kept for every combination.
            QtPrinter p(pdfOnly());
            const QString out = path("months.pdf");
            p.setPdfPath(out);
            chart::Chart c;
            c.setPrinter(&p);
            c.setWidth(11835);
            c.setHeight(6390);
            c.setInteger(chart::prop::Type, static_cast<std::int16_t>(chartType));
            c.setInteger(chart::prop::DataReset, chart::ResetData);
            c.setInteger(chart::prop::Style, 0);
            c.setText(chart::prop::Title, "Visits by month");
            c.setInteger(chart::prop::SetCount, 1);
            c.setInteger(chart::prop::PointCount, 12);
            for (int m = 1; m <= 12; ++m) {
                // The current set and point select the cell that the value and the label go to, so
                // both must be set before them.
                c.setInteger(chart::prop::CurrentSet, 1);
                c.setInteger(chart::prop::CurrentPoint, static_cast<std::int16_t>(m));
                // The values run from 3 to 7 (January 4, April 7, May 3), so the bars differ in
                // height and none is empty.
                c.setValue(chart::prop::Value, 3 + m % 5);
                c.setText(chart::prop::PointLabel, months[m - 1]);
            }
            // The area starts one inch from the left and the top and leaves an inch at the bottom.
            // The widest, 9360, leaves an inch at the right as well; the narrowest, 5760, gives a
            // month at most 480 twips.
            c.setPrintArea(chart::Rect{1440, 1440, static_cast<double>(width), 15840 - 2 * 1440});
            // Setting the action prints at once and finishes the document: there is no endDoc
            // here, and the file is read straight afterwards.
            c.setInteger(chart::prop::Action, chart::action::Print);
            const QString text = pageText(out, 1);
            for (const char* month : months) EXPECT_TRUE(text.contains(QString::fromLatin1(month))) << month << " in\n" << text.toStdString();
            // Three dots would be the sign of a shortened text, in the title as well as in the
            // month names.
            EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();
            // The page as a picture.
            const QString png = QDir(QString::fromUtf8(SURVEY_BUILD_DIR "/screenshots"))
                                    .filePath(QStringLiteral("chart_months_printed_%1_%2")
                                                  .arg(chartType == chart::type::Bar2D ? QStringLiteral("2d") : QStringLiteral("3d"))
                                                  .arg(width));
            // pdftoppm does not create folders, so the target must exist first.
            QDir().mkpath(QFileInfo(png).path());
            // The exit code is not checked, as the picture does not decide the test. With
            // -singlefile no page number is added, and pdftoppm appends ".png" itself, so the name
            // is given without it.
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                            QStringLiteral("-singlefile"), out, png});
        }
    }
}

}  // namespace
}  // namespace print
