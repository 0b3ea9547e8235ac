#pragma once
// Helpers shared by the tests of the answer types, the keyboard, the idle time-out, comments and
// pictures: a plain survey station (no access code, no print offer), saving the response and
// reading it back from the files.
#include <string>

#include "interview/numeric_answers.h"
#include "interview_fixture.h"

namespace vantrel_testing {

class AnswersTest : public InterviewTest {
protected:
    // A builder with no access code, no print offer and no skip patterns.
    static SurveyBuilder plainSurvey() {
        SurveyBuilder b;
        b.header().title = "Answers";
        b.header().options.allowPrintAnswers = 0;
        b.header().options.skipPatternsEnabled = 0;
        return b;
    }
    // The survey of every question type, made plain.
    static SurveyBuilder plainAllTypes() {
        SurveyBuilder b = SurveyBuilder::allTypes();
        b.header().accessCode.clear();
        b.header().options.allowPrintAnswers = 0;
        b.header().options.skipPatternsEnabled = 0;
        return b;
    }
    // Writes the survey and starts an interview on its first question.
    vantrel::Interview& start(const SurveyBuilder& b) {
        path = write(b, "Poll" + std::to_string(++surveys));
        return launch(path);
    }
    // Moves to question q by Next (no checks in the way).
    void goTo(int q) {
        while (shownQuestion() < q) ASSERT_TRUE(main().buttonNextQuestion.click());
    }
    // Finish with Save; the survey read back from its files.
    survey_testing::StoredSurvey saveAndRead() {
        closeThankYouAlways();
        finishWith(vantrel::endSave);
        return survey_testing::readSurvey(path);
    }
    const std::string& kept(int q) { return state->answers().verbatimTexts[static_cast<std::size_t>(q)]; }

    std::string path;
    int surveys = 0;
};

inline const char FF = static_cast<char>(255);

}  // namespace vantrel_testing
