#pragma once
// A survey written to a temporary folder and opened as a program opens it, a headless host with
// its recording printer, and the print settings a program keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/response_file.h"
#include "core/question_reader.h"
#include "core/respondent_records.h"
#include "core/survey_session.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/print_settings.h"
#include "platform/print/recording_printer.h"
#include "platform/testing/test_host.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace printout_test {

using survey_testing::FixtureAnswer;
using survey_testing::FixtureQuestion;

using TempFolder = survey_testing::TempFolder;

inline std::vector<FixtureAnswer> answers(std::initializer_list<const char*> texts) {
    std::vector<FixtureAnswer> v;
    for (const char* t : texts) v.push_back({t, 0});
    return v;
}

class PrintoutTest : public ::testing::Test {
protected:
    PrintoutTest() {
        builder.header().title = "Customer Survey";
        builder.header().options.commentsEnabled = 0;
    }

    print::RecordingPrinter& printer() { return host.recordingPrinter(); }

    // Writes the survey and opens it: the three files, the header, the question tables and the
    // working answers sized for its questions.
    void open(core::Program program = core::Program::Vantrel, bool soundQuestions = true) {
        const std::string path = builder.write(folder.path(), "Poll");
        session = std::make_unique<core::SurveySession>(host, program);
        core::openSurveyFiles(session->files, path);
        ASSERT_EQ(core::loadQuestion(*session, 0, true), core::ReadStatus::Read);
        session->prepareForQuestions();
        const core::ReadStatus tables = core::loadQuestionTables(*session);
        if (soundQuestions) {
            ASSERT_EQ(tables, core::ReadStatus::Read);
        }
    }

    // The settings the dialog would leave on a letter page with the first-use margins, accepted.
    void prepare() {
        vantrel::preparePrintSettings(settings, printer(), session->surveyHeader.questionCount);
        settings.printDialogAccepted = -1;
    }

    core::WorkingAnswers& working() { return session->answers; }
    void choose(int q, int32_t value) { working().responseRecord.answerValues[static_cast<std::size_t>(q)] = value; }
    void choose(int q, const std::vector<int>& chosen) {
        working().choiceLists[static_cast<std::size_t>(q)] = core::buildChoiceString(chosen);
    }
    void typed(int q, std::string text) { working().verbatimTexts[static_cast<std::size_t>(q)] = std::move(text); }

    bool print() { return vantrel::printRespondentAnswers(*session, settings, printer()); }

    // The lines of a page of the last document, top to bottom from `top` (the page's first line;
    // settings.printTop when not given): the texts printed on one line joined by "|" in printing
    // order. A line with nothing printed on it reads ""; empty lines after the last text of the
    // page leave no trace and are not listed.
    std::vector<std::string> lines(int p, double top = -1) {
        if (top < 0) top = settings.printTop;
        std::vector<std::string> out;
        for (const auto& it : itemsOnPage(p)) {
            const double height = std::lround(it.fontSize * 24);
            const long row = std::lround((it.y - top) / height);
            if (row < 0) {
                ADD_FAILURE() << "item \"" << it.text << "\" above the first line";
                continue;
            }
            if (out.size() <= static_cast<std::size_t>(row)) out.resize(static_cast<std::size_t>(row) + 1);
            std::string& line = out[static_cast<std::size_t>(row)];
            if (!line.empty()) line += "|";
            line += it.text;
        }
        return out;
    }

    // The first item of the last document with this text.
    print::PrintedItem item(const std::string& text) {
        for (const auto& it : printer().documents().back().items)
            if (it.text == text) return it;
        ADD_FAILURE() << "no item \"" << text << "\"";
        return {};
    }

    // The items of the last document on one page, in printing order.
    std::vector<print::PrintedItem> itemsOnPage(int p) {
        std::vector<print::PrintedItem> out;
        if (printer().documents().empty()) return out;
        for (const auto& it : printer().documents().back().items)
            if (it.page == p) out.push_back(it);
        return out;
    }

    forms::TestHost host;
    TempFolder folder;
    survey_testing::SurveyBuilder builder;
    std::unique_ptr<core::SurveySession> session;
    vantrel::PrintSettings settings;
};

}  // namespace printout_test
