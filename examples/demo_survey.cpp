/*
 * Builds a small survey in memory and writes it out as three files that refer to each other. The
 * question list drives everything: its order fixes the record numbers in the definition and the
 * answer slots in each response record. For each respondent number, fixed arithmetic yields a
 * response record and the texts that go with it, and the record holds the positions those texts
 * will have in the text store. The texts must therefore be appended in the order in which they
 * were made, before the next respondent is worked out.
 */
#include "examples/demo_survey.h"

#include <iterator>

#include "core/formats/program.h"
#include "core/formats/response_file.h"
#include "platform/files/files.h"

namespace examples {

namespace {

// The answer count is taken from the list that is packed into the block, so the two agree. Field
// lengths, types and limits are left to the caller.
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

// The count includes the instruction text, since it takes a record like any question. The
// respondent count of 0 is replaced by writeDemoSurvey.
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

// demoRespondent picks its answers by question type and draws on lists made for these answers, so
// a changed number of answers here needs a look at the patterns and texts there.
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
        // Room for the written "Other"; the longest one used, "Hot chocolate", has 13 characters.
        r.fieldLength = 15;
        add(r, t);
    }

    t = "How would you rate the friendliness of our staff?";
    // The labels are given as low end, high end, middle, not in the order of the scale.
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
        // demoRespondent computes its three shares so that they meet this total and stay within
        // the limits below.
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
        // Both scales share one list, the first scale in the first half and the second in the
        // other, so the answer count is 6 and the halves must be equally long. The labels name the
        // scales here, not their ends.
        std::vector<core::BlockAnswer> both = plain({"Low", "Medium", "High"});
        for (const char* s : {"Unhappy", "Content", "Delighted"}) both.push_back({s, 0});
        add(question("Quiet", core::dualScale, t, both, {"Importance", "Satisfaction"}), t);
    }
    return qs;
}

namespace {

// The answers of made-up respondent r (1-based): spread over every answer of every question by
// small fixed steps, so that each run writes the same files.
struct DemoAnswers {
    core::ResponseRecord record;
    std::string texts;   // what this respondent adds to the text store, in stored (swapped) form
};

// Answer numbers in the order respondents give them: some answers are more common than others.
const int HeardPattern[] = {1, 3, 1, 2, 3, 1, 4, 3, 1, 5, 2, 1, 3};
// The three patterns have 13, 16 and 11 entries, lengths without a common factor, so the same
// three entries meet again only after 2288 respondents. Entries are answer numbers from 1 to 5.
const int ServicePattern[] = {4, 5, 4, 3, 5, 4, 2, 5, 4, 1, 3, 5, 4, 4, 5, 3};
const int BusyPattern[] = {3, 4, 2, 5, 3, 1, 4, 3, 2, 5, 4};

// The parameter stays a reference to the array so that std::size knows its length. Respondent 13
// wraps round to entry 0 of a pattern of 13.
int pick(const auto& pattern, int r) { return pattern[static_cast<std::size_t>(r) % std::size(pattern)]; }

// Both "Other" lists are indexed with r % 3, so they need at least three entries; the two lists
// after them are indexed by their own size.
const char* const OtherHeard[] = {"Radio", "Farmers market", "Work colleague"};
const char* const OtherOrdered[] = {"Hot chocolate", "Smoothie", "Soup"};
const char* const BetterTexts[] = {
    "Lower the price of the large coffee.",
    "More seats near the window, it is always full.",
    "Open earlier in the morning, before seven.",
    "The music is too loud to talk.",
    "Faster service at the counter when it is busy.",
    "Offer oat milk at no extra price.",
    "Keep the pastries fresh until the evening.",
    "A quiet corner for reading and working.",
};
const char* const Comments[] = {
    "Friendly staff and great coffee.",
    "The price went up again this month.",
    "Lovely atmosphere, but the music was loud.",
    "Service was slow at lunch time, the coffee was good.",
    "Best croissant in town, fair price.",
    "Too busy in the morning to find a seat.",
};

// storeEnd is the position, counted from 1, at which this respondent's first text will stand in
// the finished store.
DemoAnswers demoRespondent(int r, const std::vector<DemoQuestion>& qs, int32_t storeEnd) {
    DemoAnswers a;
    a.record = core::ResponseRecord(static_cast<int>(qs.size()));
    struct Stamp {
        // Days stop at 28, so they exist in every month; for respondents 1 to 40 the month runs
        // from 3 to 5.
        int year, month, day, hour, minute, second;
    } const when{2026, 3 + r / 15, 1 + r % 28, 7 + r % 12, (r * 7) % 60, (r * 13) % 60};
    core::writeStamp(a.record.stamp, when);
    // The position is taken before the text is appended: with storeEnd 200 and 12 bytes already
    // collected, the next text starts at 212.
    auto store = [&](const std::string& plain) {
        const int32_t position = storeEnd + static_cast<int32_t>(a.texts.size());
        a.texts += core::swappedCopy(plain);
        return position;
    };
    // Choice strings and written "Other" texts end with this mark; ranks, number fields, open
    // answers and comments have their length stored instead.
    const std::string mark(1, core::SegmentEnd);
    for (std::size_t i = 0; i < qs.size(); ++i) {
        const core::QuestionRecord& q = qs[i].record;
        // Slot numbers start at 1, so question i goes into slot i + 1. A case that assigns nothing
        // leaves the slot as the new record had it.
        int32_t& value = a.record.answerValues[i + 1];
        int32_t& ref = a.record.answerTextRefs[i + 1];
        switch (q.questionType) {
        case core::singleChoice: {
            // The value is the answer number itself; only a written "Other" goes to the store.
            // Respondent 9 gets answer 5 and the text "Radio".
            value = pick(HeardPattern, r);
            if (value == q.answerCount) ref = store(OtherHeard[r % 3] + mark);
            break;
        }
        case core::multipleChoice: {
            // The second condition always picks answer 1 or 2, so the list is never empty and
            // back() is valid. Respondent 1 gets 2 and 5, respondent 2 gets 1 and 4.
            std::vector<int> chosen;
            for (int k = 1; k <= q.answerCount; ++k)
                if ((r + k) % 3 == 0 || k == 1 + r % 2) chosen.push_back(k);
            value = store(core::buildChoiceString(chosen) + mark);
            if (chosen.back() == q.answerCount) ref = store(OtherOrdered[r % 3] + mark);
            break;
        }
        case core::ratingScale: value = pick(ServicePattern, r); break;
        case core::scrollBar:
            // A few respondents left the slider alone: the question stays unanswered.
            if (r % 9 != 4) value = pick(BusyPattern, r);
            break;
        case core::ranking: {
            // Each respondent ranks all items: a rotation of 1..n, its start moving on by respondent.
            std::string ranks;
            for (int k = 0; k < q.answerCount; ++k) {
                std::string cell = std::to_string(1 + (k + r) % q.answerCount);
                cell.resize(static_cast<std::size_t>(q.fieldLength), ' ');
                ranks += cell;
            }
            // Respondent 1 stores "2 3 4 1 ", four cells of two characters, and the reference
            // holds the length 8.
            value = store(ranks);
            ref = static_cast<int32_t>(ranks.size());
            break;
        }
        case core::multiField: {
            // Shares of the day that add up to the question's total.
            const int morning = 20 + (r * 10) % 60;
            // The extra 0, 5 or 10 never uses up the evening: the tightest case is morning 70,
            // afternoon 25, evening 5.
            const int afternoon = (100 - morning) / 2 + (r % 3) * 5;
            const int parts[] = {morning, afternoon, 100 - morning - afternoon};
            std::string fields;
            for (int k = 0; k < q.answerCount; ++k) {
                std::string cell = std::to_string(parts[k % 3]);
                cell.resize(static_cast<std::size_t>(q.fieldLength), ' ');
                fields += cell;
            }
            value = store(fields);
            ref = static_cast<int32_t>(fields.size());
            break;
        }
        case core::openEnded:
            if (r % 5 != 0) {
                // Steps of 3 through eight texts reach all of them, as 3 and 8 share no factor:
                // respondents 1, 2 and 3 get entries 3, 6 and 1.
                const std::string text = BetterTexts[(r * 3) % std::size(BetterTexts)];
                value = store(text);
                ref = static_cast<int32_t>(text.size());
            }
            break;
        case core::dualScale: {
            const int columnSize = q.answerCount / 2;
            // The second scale's answers are numbered on from the first's. With three per scale,
            // respondent 5 gets 3 ("High") and 6 ("Delighted").
            value = core::packDualScale(1 + r % columnSize, columnSize + 1 + (r / 2) % columnSize);
            break;
        }
        default: break;
        }
    }
    if (r % 3 == 1) {
        // Only respondents 1, 4, 7 and so on comment, so r / 3 counts them 0, 1, 2 and takes the
        // comments in turn.
        const std::string comment = Comments[(r / 3) % std::size(Comments)];
        a.record.commentPosition = store(comment);
        a.record.commentLength = static_cast<int16_t>(comment.size());
    }
    return a;
}

}  // namespace

void writeDemoSurvey(const std::string& sdbPath, int respondents) {
    const std::vector<DemoQuestion> qs = demoQuestions();
    const std::string rdbPath = core::siblingPath(sdbPath, ".rdb");
    const std::string tdbPath = core::siblingPath(sdbPath, ".tdb");
    // The old definition goes first and the new one comes last, so a run that stops in between
    // leaves no old definition beside new answers.
    removeOld(sdbPath);
    removeOld(rdbPath);
    removeOld(tdbPath);

    std::string store = core::tdbHeaderText(core::Program::Quillmark);
    std::string records;
    for (int r = 1; r <= respondents; ++r) {
        // The store already begins with its header text, and file positions start at 1, hence the
        // size plus one.
        DemoAnswers a = demoRespondent(r, qs, static_cast<int32_t>(store.size()) + 1);
        store += a.texts;
        records += a.record.encode();
    }
    files::ByteFile tdb;
    tdb.open(tdbPath, files::Share::Exclusive);
    tdb.write(1, store);
    tdb.close();
    files::ByteFile rdb;
    rdb.open(rdbPath, files::Share::Exclusive);
    // Without respondents nothing is written, and the response file stays empty.
    if (!records.empty()) rdb.write(1, records);
    rdb.close();

    core::SurveyHeader header = demoHeader(static_cast<int>(qs.size()));
    header.respondentCount = respondents;
    files::RecordFile sdb;
    sdb.open(sdbPath, core::SurveyRecordLength, files::Share::Exclusive);
    sdb.put(1, header.encode());
    // Record 1 is the header, so the question at index 0 goes into record 2 and the ninth into
    // record 10.
    for (std::size_t i = 0; i < qs.size(); ++i) sdb.put(static_cast<long>(i + 2), qs[i].record.encode());
    sdb.close();
}

}  // namespace examples
