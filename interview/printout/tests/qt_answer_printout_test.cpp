// A respondent's answers printed on the Qt printer into a PDF, read back with pdftotext.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "core/survey_session.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/print_settings.h"
#include "platform/qt_print/qt_printer.h"
#include "platform/testing/test_host.h"
#include "testing/survey_builder.h"

namespace {

using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;

// Returns the text of one page as pdftotext sees it. The first and last page arguments are the
// same number, -layout keeps what was printed side by side on one text line, and the final "-"
// sends the result to standard output. A failure gives an empty string, which no pattern below
// matches, so a check that something is absent needs a passing positive check on the same text.
QString pageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf,
                                          QStringLiteral("-")});
    // False when the tool could not be started as well as when it runs past 30 seconds, so the
    // exit code is read only for a process that has ended.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from the report of pdfinfo. The failure value -1 can never equal a real
// count, so a missing tool or PDF fails the comparison in the test.
int pageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    // The label "Pages:" is six characters long; mid(6) cuts it off and trimmed() drops the
    // padding, so "Pages:   4" gives 4.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

std::vector<survey_testing::FixtureAnswer> answers(std::initializer_list<const char*> texts) {
    std::vector<survey_testing::FixtureAnswer> v;
    for (const char* t : texts) v.push_back({t, 0});
    return v;
}

TEST(QtAnswerPrintout, FixtureRespondentOnNumberedPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    survey_testing::SurveyBuilder builder;
    builder.header().title = "Customer Survey";
    builder.header().options.commentsEnabled = 1;
    builder.addQuestion(FixtureQuestion::info("INTRO", "Welcome to the survey."));
    builder.addQuestion(FixtureQuestion::singleChoice("COLOUR", "Favourite colour?",
                                                      answers({"Red", "Green", "Blue", "Other"}), 20));
    builder.addQuestion(FixtureQuestion::multipleChoice("PETS", "Which pets?", answers({"Cat", "Dog", "Fish"})));
    builder.addQuestion(FixtureQuestion::rating("SATISFIED", "How content are you?", answers({"1", "2", "3", "4", "5"}),
                                                "Poor", "Good", "Fair"));
    builder.addQuestion(FixtureQuestion::openEnded("REMARKS", "Any remarks?", 100));
    builder.addQuestion(FixtureQuestion::multiField("PEOPLE", "How many?", {"Adults", "Children"}, 4));
    // Answers are keyed by question number counted from 1. INTRO is question 1 and asks nothing,
    // so the entries start at 2.
    survey_testing::FixtureRespondent r;
    r.answers[2] = FixtureAnswerValue{};
    // Choices count from 1 as well: 4 is "Other", the answer that the typed text belongs to.
    r.answers[2].choice = 4;
    r.answers[2].otherText = "Teal";
    r.answers[3] = FixtureAnswerValue{};
    // Cat and Fish, leaving Dog as the empty mark between two filled ones.
    r.answers[3].chosen = {1, 3};
    r.answers[4] = FixtureAnswerValue{};
    r.answers[4].choice = 4;
    r.answers[5] = FixtureAnswerValue{};
    r.answers[5].text = "Great service";
    r.answers[6] = FixtureAnswerValue{};
    // Values pair with the field labels by position: 2 for Adults, 1 for Children.
    r.answers[6].fields = {"2", "1"};
    r.comment = "Thank you";
    builder.addRespondent(r);
    const std::string sdb = builder.write(dir.path().toStdString(), "Poll");

    forms::TestHost host;
    core::SurveySession session(host, core::Program::Vantrel);
    core::openSurveyFiles(session.files, sdb);
    // Question 0 stands for the survey header; it is loaded before the question tables and the
    // respondent, and each ASSERT stops the test before a later step works on data that was not
    // read.
    ASSERT_EQ(core::loadQuestion(session, 0, true), core::ReadStatus::Read);
    session.prepareForQuestions();
    ASSERT_EQ(core::loadQuestionTables(session), core::ReadStatus::Read);
    ASSERT_EQ(core::readRespondentRecord(session, session.files.rdb, 1), core::ReadStatus::Read);
    ASSERT_EQ(core::loadRespondentAnswers(session), core::ReadStatus::Read);

    print::QtPrinter::Options options;
    options.destination = print::QtPrinter::Destination::Pdf;
    print::QtPrinter printer(options);
    const QString pdf = dir.filePath(QStringLiteral("answers.pdf"));
    printer.setPdfPath(pdf);
    printer.setFontName("Arial");
    printer.setFontSize(11);

    vantrel::PrintSettings settings;
    vantrel::preparePrintSettings(settings, printer, session.surveyHeader.questionCount);
    // A printer without a known symbol font leaves this name empty. Stopping here keeps that apart
    // from a wrong mark on page 2.
    ASSERT_EQ(settings.printSymbolFont, "Monotype Sorts");
    // Set after preparePrintSettings, so nothing it computes can replace these values.
    settings.includeReturnAddress = 0;
    settings.printDialogAccepted = -1;
    // Twelve lines a page: two short questions fit under each head, the comment goes on its own.
    settings.linesPerPage = 12;

    ASSERT_TRUE(vantrel::printRespondentAnswers(session, settings, printer));
    // Questions 1 and 2, 3 and 4, 5 and 6, then the comment. The page numbers used below rest on
    // this split.
    ASSERT_EQ(pageCount(pdf), 4);

    // Searches anywhere in the page. In these patterns \s+ also matches line breaks, while a dot
    // does not.
    const auto has = [](const QString& text, const QString& pattern) {
        return text.contains(QRegularExpression(pattern));
    };
    const QString page1 = pageText(pdf, 1);
    EXPECT_TRUE(has(page1, QStringLiteral("Customer Survey"))) << page1.toStdString();
    EXPECT_TRUE(has(page1, QStringLiteral("Page\\s+1"))) << page1.toStdString();
    EXPECT_TRUE(has(page1, QStringLiteral("1\\s+Welcome to the survey\\.")));
    EXPECT_TRUE(has(page1, QStringLiteral("2\\s+Favourite colour\\?")));
    EXPECT_TRUE(has(page1, QStringLiteral("\\[Teal\\] Other")));
    // Question 3 must have moved to the next page whole, with its text not left at the foot of
    // this one.
    EXPECT_FALSE(has(page1, QStringLiteral("Which pets")));

    const QString page2 = pageText(pdf, 2);
    EXPECT_TRUE(has(page2, QStringLiteral("Page\\s+2"))) << page2.toStdString();
    EXPECT_TRUE(has(page2, QStringLiteral("3\\s+Which pets\\?")));
    EXPECT_TRUE(has(page2, QStringLiteral("Fish")));
    EXPECT_TRUE(has(page2, QStringLiteral("4\\s+How content are you\\?")));
    // The marks in the symbol font: filled for the respondent's choices.
    EXPECT_TRUE(has(page2, QStringLiteral("\u25A0 Cat\\s+\u25A1 Dog\\s+\u25A0 Fish")));
    // On the rating scale the mark follows its number, unlike the squares above, which precede
    // their labels. Choice 4 fills the circle after 4 and leaves the one after 3 empty.
    EXPECT_TRUE(has(page2, QStringLiteral("3\u25CB\\s+4\u25CF")));
    // Both end labels must stand on one text line, since the dot stops at a line break; the middle
    // label may lie between them.
    EXPECT_TRUE(has(page2, QStringLiteral("Poor.*Good")));

    const QString page3 = pageText(pdf, 3);
    EXPECT_TRUE(has(page3, QStringLiteral("5\\s+Any remarks\\?"))) << page3.toStdString();
    EXPECT_TRUE(has(page3, QStringLiteral("\\[Great service\\]")));
    EXPECT_TRUE(has(page3, QStringLiteral("6\\s+How many\\?")));
    EXPECT_TRUE(has(page3, QStringLiteral("\\[2\\] Adults")));
    EXPECT_TRUE(has(page3, QStringLiteral("\\[1\\] Children")));

    const QString page4 = pageText(pdf, 4);
    EXPECT_TRUE(has(page4, QStringLiteral("Page\\s+4"))) << page4.toStdString();
    EXPECT_TRUE(has(page4, QStringLiteral("Additional Comments:")));
    EXPECT_TRUE(has(page4, QStringLiteral("Thank you")));
}

}  // namespace
