// The Qt printer writing real PDF files, read back with pdftotext.
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/qt_print/qt_printer.h"

namespace print {
namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const basic::BasicError& e) {
        return e.number();
    }
    return 0;
}

QtPrinter::Options pdfOnly(bool symbolFonts = true) {
    QtPrinter::Options o;
    o.destination = QtPrinter::Destination::Pdf;
    o.symbolFonts = symbolFonts;
    return o;
}

// Text of one page of a PDF; empty when the page does not exist.
QString pageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int pageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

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
    p.setCurrentX(720);
    p.setFontName("Monotype Sorts");
    p.print("lmnq");
    p.setFontName("Arial");
    p.printLine(" marks");
    p.setCurrentX(720);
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

TEST_F(QtPrinterPdf, LettersInTheTextFontStayLetters) {
    QtPrinter p(pdfOnly());
    const QString out = path("letters.pdf");
    p.setPdfPath(out);
    p.printLine("lmnq plain");
    p.endDoc();
    EXPECT_TRUE(pageText(out, 1).contains(QStringLiteral("lmnq plain")));
}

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
    p.newPage();
    p.abortDoc();
    EXPECT_FALSE(p.documentOpen());
    EXPECT_FALSE(QFileInfo::exists(out));

    p.printLine("a new job");   // the printer is usable again
    p.endDoc();
    EXPECT_EQ(pageCount(out), 1);
    EXPECT_TRUE(pageText(out, 1).contains(QStringLiteral("a new job")));
}

TEST_F(QtPrinterPdf, UnwritableOrMissingDestinationRaises482) {
    QtPrinter p(pdfOnly());
    EXPECT_EQ(errorOf([&] { p.print("x"); }), 482);   // no path named yet
    EXPECT_FALSE(p.documentOpen());
    p.setPdfPath(path("no/such/folder/x.pdf"));
    EXPECT_EQ(errorOf([&] { p.printLine("x"); }), 482);
    EXPECT_FALSE(p.documentOpen());
    p.abortDoc();
    p.setPdfPath(path("ok.pdf"));
    p.printLine("x");
    p.endDoc();
    EXPECT_TRUE(QFileInfo::exists(path("ok.pdf")));
}

TEST(QtPrinterPage, PdfIsALetterSheetWithoutBand) {
    QtPrinter p(pdfOnly());
    EXPECT_EQ(p.width(), 12240);
    EXPECT_EQ(p.height(), 15840);
    EXPECT_EQ(p.scaleWidth(), 12240);
    EXPECT_EQ(p.scaleHeight(), 15840);
    p.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_NEAR(p.width(), 11906, 10);   // Qt holds A4 in whole points
    EXPECT_NEAR(p.height(), 16838, 10);
}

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
    EXPECT_NE(p.familyFor("Times New Roman"), p.familyFor("Arial"));
    EXPECT_EQ(p.familyFor("MS Sans Serif"), p.familyFor("Arial"));
    EXPECT_TRUE(p.familyFor("No Such Font").isEmpty());
}

TEST(QtPrinterFonts, SymbolFontsCanBeLeftOut) {
    QtPrinter p(pdfOnly(false));
    const std::vector<std::string> fonts = p.fontList();
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "Wingdings"), fonts.end());
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "Monotype Sorts"), fonts.end());
    EXPECT_EQ(errorOf([&] { p.setFontName("Monotype Sorts"); }), 380);
    EXPECT_EQ(errorOf([&] { p.setFontName("No Such Font"); }), 380);
    EXPECT_EQ(p.fontName(), "Arial");
}

TEST(QtPrinterFonts, ScalableFontsReadBackTheRequestedSize) {
    QtPrinter p(pdfOnly());
    p.setFontSize(11);
    EXPECT_FLOAT_EQ(p.fontSize(), 11);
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
    const double h = p.textHeight("");
    EXPECT_GT(h, 200);   // one em at 10 points is 200 twips; a line is more
    EXPECT_LT(h, 360);
    p.setFontSize(20);
    EXPECT_NEAR(p.textWidth("MM"), 2 * two, 4.0);
    EXPECT_NEAR(p.textHeight(""), 2 * h, 8.0);
}

TEST(QtPrinterMetrics, PrintAdvancesByTheMeasuredWidth) {
    QTemporaryDir dir;
    QtPrinter p(pdfOnly());
    p.setPdfPath(dir.filePath(QStringLiteral("w.pdf")));
    p.setCurrentX(100);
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
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(folder).absoluteFilePath()) << p.toStdString();
    }
}

// The user's default printer lives in the per-user options file under $HOME.
class UserDefaultPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
    }
    void TearDown() override { qputenv("HOME", oldHome); }
    QString options() const {
        QFile f(home.filePath(QStringLiteral(".cups/lpoptions")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir home;
    QByteArray oldHome;
};

TEST_F(UserDefaultPrinter, WrittenWhenThereIsNoFile) {
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("office_laser")));
    EXPECT_EQ(options(), QStringLiteral("Default office_laser\n"));
}

TEST_F(UserDefaultPrinter, MovesTheMarkAndKeepsEveryPrintersOptions) {
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".cups")));
    QFile f(home.filePath(QStringLiteral(".cups/lpoptions")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Default old sides=two-sided-long-edge\nDest new media=a4\nDest other\n");
    f.close();
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("new")));
    EXPECT_EQ(options(), QStringLiteral("Dest old sides=two-sided-long-edge\nDefault new media=a4\nDest other\n"));
    EXPECT_TRUE(setUserDefaultPrinter(QStringLiteral("other")));
    EXPECT_EQ(options(), QStringLiteral("Dest old sides=two-sided-long-edge\nDest new media=a4\nDefault other\n"));
}

TEST_F(UserDefaultPrinter, RefusesNamesThePrintSystemCannotHold) {
    EXPECT_FALSE(setUserDefaultPrinter(QString()));
    EXPECT_FALSE(setUserDefaultPrinter(QStringLiteral("two words")));
    EXPECT_TRUE(options().isEmpty());
}

}  // namespace
}  // namespace print
