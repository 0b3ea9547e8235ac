#include "examples/demo_survey.h"

#include "core/formats/program.h"
#include "core/formats/response_file.h"
#include "platform/files/files.h"

namespace examples {

namespace {

core::QuestionRecord question(std::string keyword, core::QuestionType type, const std::string& text,
                              const std::vector<core::BlockAnswer>& answers,
                              const std::vector<std::string>& labels = {}) {
    core::QuestionRecord q;
    q.keyword = std::move(keyword);
    q.questionType = type;
    q.answerCount = static_cast<int16_t>(answers.size());
    q.textBlock = core::packTextBlock(text, 0, answers, labels);
    return q;
}

std::vector<core::BlockAnswer> plain(std::initializer_list<const char*> texts) {
    std::vector<core::BlockAnswer> v;
    for (const char* t : texts) v.push_back({t, 0});
    return v;
}

void removeOld(const std::string& path) {
    if (files::exists(path)) files::kill(path);
}

}  // namespace

core::SurveyHeader demoHeader(int questionCount) {
    core::SurveyHeader h;
    h.questionCount = static_cast<int16_t>(questionCount);
    h.respondentCount = 0;
    h.surveyTitle = "Coffee Shop Visit";
    h.surveyOptions.commentsEnabled = 1;
    h.surveyOptions.skipPatternsEnabled = 1;
    h.surveyOptions.useLetterLabels = 1;
    h.surveyOptions.allowPrintAnswers = 0;
    h.surveyOptions.allowReview = 1;
    h.surveyOptions.showQuestionStatus = 1;
    h.accessCode = core::encodeAccessCode("");
    h.addressLines = {"Bellwether Coffee Company", "12 Harbour Street", "Portland", ""};
    return h;
}

std::vector<DemoQuestion> demoQuestions() {
    std::vector<DemoQuestion> qs;
    auto add = [&](core::QuestionRecord r, std::string text) { qs.push_back({std::move(r), std::move(text)}); };

    std::string t = "Welcome! This short survey asks about your visit to our coffee shop today. "
                    "It takes about two minutes. Press Next Question to begin.";
    add(question("Welcome", core::infoText, t, {}), t);

    t = "How did you first hear about us?";
    {
        auto r = question("Heard", core::singleChoice, t,
                          plain({"From a friend", "An advertisement", "Walking past", "Online review", "Other"}));
        r.fieldLength = 20;   // the last answer takes a written "Other" of up to 20 characters
        add(r, t);
    }

    t = "What did you order today? (Check all that apply)";
    {
        auto r = question("Ordered", core::multipleChoice, t,
                          plain({"Coffee", "Tea", "Pastry", "Sandwich", "Other"}));
        r.fieldLength = 15;
        add(r, t);
    }

    t = "How would you rate the friendliness of our staff?";
    add(question("Service", core::ratingScale, t, plain({"1", "2", "3", "4", "5"}), {"Poor", "Excellent", "Average"}),
        t);

    t = "How busy was the shop when you visited?";
    add(question("Busy", core::scrollBar, t, plain({"1", "2", "3", "4", "5"}), {"Empty", "Packed", "Moderate"}), t);

    t = "Rank these in order of importance to you (1 = most important).";
    {
        auto r = question("Matters", core::ranking, t, plain({"Price", "Taste", "Speed of service", "Atmosphere"}));
        r.fieldLength = 2;
        add(r, t);
    }

    t = "Of your visits, what percentage fall in each part of the day? The total must be 100.";
    {
        auto r = question("DayParts", core::multiField, t, plain({"Morning", "Afternoon", "Evening"}));
        r.fieldLength = 3;
        r.fieldType = 2;
        r.mustEqualTotal = 100;
        r.maxValue = 100;
        r.minValue = 0;
        add(r, t);
    }

    t = "What is the one thing we could do better?";
    {
        // An open-ended answer count of 115 is a long text without a fixed limit.
        core::QuestionRecord r;
        r.keyword = "Better";
        r.questionType = core::openEnded;
        r.answerCount = 115;
        r.textBlock = core::packTextBlock(t, 0, std::vector<core::BlockAnswer>(115), {});
        add(r, t);
    }

    t = "For each scale, how important is a quiet place to sit, and how satisfied were you with it?";
    {
        std::vector<core::BlockAnswer> both = plain({"Low", "Medium", "High"});
        for (const char* s : {"Unhappy", "Content", "Delighted"}) both.push_back({s, 0});
        add(question("Quiet", core::dualScale, t, both, {"Importance", "Satisfaction"}), t);
    }
    return qs;
}

void writeDemoSurvey(const std::string& sdbPath) {
    const std::vector<DemoQuestion> qs = demoQuestions();
    removeOld(sdbPath);
    files::RecordFile sdb;
    sdb.open(sdbPath, core::SurveyRecordLength, files::Share::Exclusive);
    sdb.put(1, demoHeader(static_cast<int>(qs.size())).encode());
    for (std::size_t i = 0; i < qs.size(); ++i) sdb.put(static_cast<long>(i + 2), qs[i].record.encode());
    sdb.close();

    const std::string rdbPath = core::siblingPath(sdbPath, ".rdb");
    const std::string tdbPath = core::siblingPath(sdbPath, ".tdb");
    removeOld(rdbPath);
    removeOld(tdbPath);
    files::ByteFile rdb;
    rdb.open(rdbPath, files::Share::Exclusive);
    rdb.close();
    files::ByteFile tdb;
    tdb.open(tdbPath, files::Share::Exclusive);
    tdb.write(1, core::tdbHeaderText(core::Program::Quillmark));
    tdb.close();
}

}  // namespace examples
