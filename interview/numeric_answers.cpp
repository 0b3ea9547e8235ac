/*
 * Lays out, restores, totals and checks the question type that is answered in up to 24 text
 * fields. registerNumericAnswers hooks it into the display engine: showMultiField places and
 * empties the boxes, then restoreMultiField puts the kept answer back. A typed key passes
 * textBoxFieldQTY_KeyPress, and textBoxFieldQTY_Change then updates the totals and writes the
 * entry into its slot of one fixed-width string per question. Before a numeric question is left,
 * checkFieldRanges and checkFieldTotal decide; the latter reads the balance from the label that
 * computeFieldTotals wrote.
 */
#include "interview/numeric_answers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/formats/survey_definition.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"
#include "platform/forms/pasted_text.h"

namespace vantrel {

namespace {

constexpr forms::Color Blue = forms::rgb(0, 0, 255);
constexpr forms::Color Red = WarningRed;
constexpr int NumericFields = 2;
constexpr double OneColumnLabelWidth = 5490;

// The shown question when it is a numeric-field question whose fields can hold their entries.
struct ShownFields {
    int question = 0;         // 0: not a numeric-field question
    int count = 0;            // fields shown
    int length = 0;           // characters per field
    const core::QuestionRecord* record = nullptr;
};

// Question stays 0, and record null, when the number is out of range or the type is another, so
// callers test question first. The count is clamped to the number of boxes, which keeps loops over
// it in bounds. record points into the current question and must not be kept beyond it.
ShownFields shownFields(Interview& s) {
    ShownFields f;
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return f;
    const core::QuestionRecord& r = s.question().questionRecord;
    if (r.questionType != core::multiField) return f;
    f.question = q;
    f.count = std::clamp<int>(r.answerCount, 0, AnswerButtonCount);
    f.length = std::max<int>(r.fieldLength, 0);
    f.record = &r;
    return f;
}

// Tested after conversion to single, so a total that becomes 0 there, such as 1e-50, counts as
// none.
bool hasRequiredTotal(const core::QuestionRecord& r) {
    return r.fieldType == NumericFields && static_cast<float>(r.mustEqualTotal) != 0.0f;
}

// The kept text of the question, n × fieldLength characters (repaired to that length).
std::string& keptFieldText(Interview& s, const ShownFields& f) {
    std::string& t = s.answers().verbatimTexts[static_cast<std::size_t>(f.question)];
    const std::size_t size = static_cast<std::size_t>(f.count) * static_cast<std::size_t>(f.length);
    if (t.size() != size) t = basic::fixedField(t, size);
    return t;
}

// A limit in single precision; limits beyond its range stay at its ends.
float asSingle(double v) {
    if (std::isnan(v)) return 0;
    // Limited before the cast, because converting a double beyond the float range is undefined in
    // C++.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace

// Drops quotes, apostrophes, commas, $ and % before parsing, so "$1,250" gives 1250 and "45%"
// gives 45, not 0.45. The result is always finite: a value beyond the single range comes back as
// FLT_MAX with its sign, and overflow, if passed, is set.
float numberFromText(const std::string& text, bool* overflow) {
    if (overflow) *overflow = false;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '"' && c != '$' && c != '%' && c != '\'' && c != ',') kept += c;
    double v = 0;
    try {
        v = basic::val(kept);
    } catch (const basic::BasicError&) {
        // Beyond the double range: the sign is the first character that is not skipped.
        const std::size_t first = kept.find_first_not_of(" \t\n");
        v = first != std::string::npos && kept[first] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    if (std::isnan(v)) v = 0;
    if (v > FLT_MAX || v < -FLT_MAX) {
        if (overflow) *overflow = true;
        return v > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(v);
}

// Judges one key against x, the text already in the field, without regard to the caret. In numeric
// fields $ and - need an empty field, so "-5" can be typed but the minus of "$-5" is refused. The
// segment end byte is refused for every field type because it would split the stored text.
bool fieldAcceptsCharacter(int fieldType, const std::string& x, int c) {
    if (c == forms::ascii::Backspace) return true;
    if (c == core::SegmentEndCode) return false;
    switch (fieldType) {
    case 1: return !(c >= '0' && c <= '9');
    case NumericFields:
        if (c >= '0' && c <= '9') return true;
        switch (c) {
        case '$':
        case '-': return x.empty();
        case '%':
        case ',': return true;
        case '\'': return x.find('\'') == std::string::npos;
        case '.': return x.find('.') == std::string::npos;
        default: return false;
        }
    default: return true;
    }
}

// Replays the paste as typing, each accepted character joining x before the next is judged. "1.5"
// passes into an empty field; into "2.0" its point is refused, and the whole paste with it.
// Characters below 32 are turned away first, among them Backspace, which fieldAcceptsCharacter
// would accept.
bool fieldAcceptsPaste(int fieldType, const std::string& fieldText, const std::string& pasted) {
    std::string x = fieldText;
    for (char ch : pasted) {
        // Through unsigned char, so that byte 255 is compared as 255 and not as -1 where char is
        // signed.
        const int c = static_cast<unsigned char>(ch);
        if (c < 32 || !fieldAcceptsCharacter(fieldType, x, c)) return false;
        x += ch;
    }
    return true;
}

// Forgives a balance that is only rounding error, up to half a unit in the seventh significant
// digit of the total. For a total of 100 the unit is 10^(2 - 6) = 0.0001, so 0.00005 is the most
// that passes. With a total of 0 only an exact 0 does, which also keeps 0 away from log10.
bool balanceIsSettled(double balance, double total) {
    if (balance == 0) return true;
    if (!std::isfinite(balance) || !std::isfinite(total) || total == 0) return false;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(total))) - 6);
    return std::fabs(balance) <= unit / 2;
}

// An empty result means the question can be asked. Without a field length the kept text would have
// size 0 and no room for an entry.
std::string unaskableQuestionProblem(const core::QuestionRecord& r, int q) {
    if (r.questionType == core::multiField && r.fieldLength <= 0) {
        const std::string keyword = basic::trim(r.keyword);
        return "Question " + std::to_string(q) + (keyword.empty() ? "" : " (" + keyword + ")") +
               " has answer fields without a field length: its answers could not be stored.\r\n"
               "The survey cannot be used for interviews until the question is corrected.";
    }
    return {};
}

void registerNumericAnswers(Interview& s) {
    AnswerType& t = s.answerTypes[core::multiField];
    t.layout = [&s] { showMultiField(s); };
    t.restore = [&s] { restoreMultiField(s); };
    t.focus = [&s] {
        formMain& m = *s.formMain;
        forms::TextBox& box = m.textBoxFieldQTY(1);
        if (!box.visible()) return false;
        box.setSelStart(static_cast<int>(box.text().size()));
        return box.setFocus();
    };
    t.checkBeforeLeaving = [&s] {
        const core::QuestionRecord& r = s.question().questionRecord;
        if (r.questionType != core::multiField || r.fieldType != NumericFields) return true;
        // A range failure ends the check here, so the respondent gets one message at a time.
        return checkFieldRanges(s) && checkFieldTotal(s);
    };
}

namespace {

// Gives the shown field boxes and the window the fixed font; answers the width of one of its
// digits, measured in the window.
double fixedDigitWidth(Interview& s, int n) {
    // The window takes the fixed font only so that textWidth can measure with it. It is left that
    // way on return, and showMultiField puts the normal font back after placing the boxes.
    formMain& m = *s.formMain;
    for (int i = 1; i <= n; ++i) {
        m.textBoxAnswer(i).setBackColor(forms::colors::ButtonFace);
        m.textBoxAnswer(i).setForeColor(forms::colors::ButtonText);
        forms::TextBox& box = m.textBoxFieldQTY(i);
        forms::tryFont([&] { box.setFontName(s.fixedFont.name); });
        box.setFontBold(s.fixedFont.bold);
        if (s.fixedFont.size > 0) box.setFontSize(s.fixedFont.size);
    }
    forms::tryFont([&] { m.setFontName(s.fixedFont.name); });
    m.setFontBold(s.fixedFont.bold);
    if (s.fixedFont.size > 0) m.setFontSize(s.fixedFont.size);
    return m.textWidth("0123456789") / 10;
}

// Up to 12 fields stand in one centred column, more in two; each answer's label follows its box.
void placeFieldBoxes(formMain& m, int n, double w, int maxLength) {
    const double frameWidth = m.frameAnswers.width();
    double labelWidth = OneColumnLabelWidth;
    if (n <= 12) {
        for (int i = 1; i <= n; ++i) {
            forms::TextBox& box = m.textBoxFieldQTY(i);
            box.setWidth(w);
            box.move((frameWidth - (OneColumnLabelWidth + w)) / 2, 135 + 390.0 * (i - 1));
        }
    } else {
        // Rounded up, so the left column gets the odd field: 13 fields give h = 7, with 1 to 7 on
        // the left and 8 to 13 on the right, field 8 starting again at the top.
        const int h = (n + 1) / 2;
        labelWidth = frameWidth / 2 - 90 - w;
        for (int i = 1; i <= n; ++i) {
            forms::TextBox& box = m.textBoxFieldQTY(i);
            box.setWidth(w);
            if (i <= h)
                box.move(45, 135 + 390.0 * (i - 1));
            else
                box.move(frameWidth / 2 + 15, 135 + 390.0 * (i - h - 1));
        }
    }
    for (int i = 1; i <= n; ++i) {
        forms::TextBox& box = m.textBoxFieldQTY(i);
        box.setMaxLength(maxLength);
        forms::Label& label = m.textBoxAnswer(i);
        label.move(box.left() + w + 30, box.top() - 15, labelWidth, label.height());
    }
}

}  // namespace

void showMultiField(Interview& s) {
    formMain& m = *s.formMain;
    const ShownFields f = shownFields(s);
    if (f.question == 0) return;
    const core::QuestionRecord& r = *f.record;
    const int n = f.count;
    m.labelAnswerInfo.setCaption("Type your answers in the textboxes above.");
    const double d = fixedDigitWidth(s, n);

    // The boxes are as wide as their fields (a field without a length as three digits), at most
    // 30 digits in one column and 15 in two.
    const int c = r.fieldLength == 0 ? 3 : f.length;
    // With digits 120 wide, a 5-character field gets 120 * 5 + 90 = 690. One of 20 characters in
    // two columns is held to 120 * 15 + 90 = 1890, yet still accepts 20 characters, as its maximum
    // length is set from the field.
    double w = d * c + 90;
    if (c > 30 && n <= 12) w = d * 30 + 90;
    if (c > 15 && n > 12) w = d * 15 + 90;
    // Set and read back, so that the layout works with the width the box really took.
    m.textBoxFieldQTY(1).setWidth(w);
    w = m.textBoxFieldQTY(1).width();
    placeFieldBoxes(m, n, w, f.length);
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        // Relies on the fill guard the engine holds during layout. Without it,
        // textBoxFieldQTY_Change would store these blanks over the kept answer before
        // restoreMultiField reads it.
        m.textBoxFieldQTY(i).setText("");
        m.textBoxFieldQTY(i).setVisible(i <= n);
        m.textBoxAnswer(i).setVisible(i <= n);
    }

    forms::tryFont([&] { m.setFontName(s.normalFont.name); });
    m.setFontBold(s.normalFont.bold);
    if (s.normalFont.size > 0) m.setFontSize(s.normalFont.size);
    m.frameAnswers.setVisible(true);

    if (hasRequiredTotal(r)) {
        m.labelMustEqualValue.setCaption(basic::generalDouble(r.mustEqualTotal));
        m.frameSumTotal.setVisible(true);
        m.labelAnswerInfo.setVisible(false);   // the totals stand in its place
    } else {
        m.frameSumTotal.setVisible(false);
    }
}

void restoreMultiField(Interview& s) {
    formMain& m = *s.formMain;
    const ShownFields f = shownFields(s);
    if (f.question == 0) return;
    std::string& kept = s.answers().verbatimTexts[static_cast<std::size_t>(f.question)];
    // On a first visit the text is created as blanks at full length, so that later edits can be
    // written into their slots by position.
    if (kept.empty()) {
        kept = basic::space(static_cast<long>(f.count) * f.length);
    } else {
        const std::string t = keptFieldText(s, f);
        // Positions count from 1: with 5 characters per field, field 3 is characters 11 to 15.
        // Trimming removes the padding, and with it any trailing blanks the respondent typed.
        for (int i = 1; i <= f.count; ++i)
            m.textBoxFieldQTY(i).setText(basic::rtrim(basic::mid(t, static_cast<long>(i - 1) * f.length + 1, f.length)));
    }
    // Needed even if no box changed, or the total and balance labels could still show an earlier
    // question's values.
    computeFieldTotals(s);
}

void computeFieldTotals(Interview& s) {
    const ShownFields f = shownFields(s);
    if (f.question == 0 || !hasRequiredTotal(*f.record)) return;
    formMain& m = *s.formMain;
    float total = 0;
    for (int i = 1; i <= f.count; ++i) {
        // The sum is kept in single precision and picks up rounding: ten entries of 0.1 against a
        // total of 1 leave a balance near -0.0000001, which balanceIsSettled accepts.
        total += numberFromText(m.textBoxFieldQTY(i).text());
        // Saturated entries keep the sum finite.
        if (total > FLT_MAX) total = FLT_MAX;
        if (total < -FLT_MAX) total = -FLT_MAX;
    }
    m.labelTotalValue.setCaption(basic::generalSingle(total));
    m.labelBalanceValue.setCaption(basic::generalDouble(f.record->mustEqualTotal - static_cast<double>(total)));
}

// Goes through all the fields before the one message, so each wrong entry is coloured: blue for
// too low, red for too high. textBoxFieldQTY_Change takes the colour off again when the entry is
// edited.
bool checkFieldRanges(Interview& s) {
    const ShownFields f = shownFields(s);
    if (f.question == 0 || f.record->fieldType != NumericFields) return true;
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = *f.record;
    const float minimum = asSingle(r.minValue);
    const float maximum = asSingle(r.maxValue);
    bool wrong = false;
    for (int i = 1; i <= f.count; ++i) {
        forms::TextBox& box = m.textBoxFieldQTY(i);
        const std::string& text = box.text();
        bool overflow = false;
        const float v = numberFromText(text, &overflow);
        // A blank field reads as 0, so it is excused from the minimum: with a minimum of 1, an
        // empty box is not too low but a typed 0 is.
        const bool filled = !basic::trim(text).empty();
        // Tested first, because an overflowing entry comes back as FLT_MAX and would pass as equal
        // to a maximum that asSingle had cut to FLT_MAX.
        if (overflow) {   // beyond any limit a single can hold
            box.setForeColor(v < 0 ? Blue : Red);
            wrong = true;
        } else if (v < minimum && filled) {
            box.setForeColor(Blue);
            wrong = true;
        } else if (v > maximum) {
            box.setForeColor(Red);
            wrong = true;
        }
    }
    if (!wrong) return true;
    s.host.msgBox("Maximum Value Allowed = " + basic::trim(basic::strDouble(r.maxValue)) + basic::CrLf +
                      "Minimum Value Allowed = " + basic::trim(basic::strDouble(r.minValue)),
                  forms::MsgButtons::OK, forms::MsgIcon::None, "Invalid Entry");
    return false;
}

bool checkFieldTotal(Interview& s) {
    const ShownFields f = shownFields(s);
    if (f.question == 0 || f.record->fieldType != NumericFields || f.record->mustEqualTotal == 0) return true;
    formMain& m = *s.formMain;
    // With every field blank there is no total to check; whether an answer is required is decided
    // in nextQuestion.
    if (m.labelQuestionAnswered.visible()) return true;
    double balance = 0;
    try {
        // Read from the label, not summed again, so computeFieldTotals must have run since the
        // last change. A caption val cannot hold becomes infinity, which balanceIsSettled rejects.
        balance = basic::val(m.labelBalanceValue.caption());
    } catch (const basic::BasicError&) {
        balance = HUGE_VAL;
    }
    if (balanceIsSettled(balance, f.record->mustEqualTotal)) return true;
    s.host.msgBox("Total does NOT add up to " + basic::trim(m.labelMustEqualValue.caption()), forms::MsgButtons::OK,
                  forms::MsgIcon::None, "Invalid Answer");
    forms::TextBox& first = m.textBoxFieldQTY(1);
    first.setSelStart(static_cast<int>(first.text().size()));
    first.setFocus();
    return false;
}

// ---- event handlers of the fields ------------------------------------------------------------

void formMain::textBoxFieldQTY_Change(int k) {
    forms::TextBox& box = textBoxFieldQTY(k);
    // Byte 255 ends the segments of stored texts: a pasted one becomes "?".
    if (box.text().find(core::SegmentEnd) != std::string::npos) {
        // Setting the text raises this handler again with the marks gone, and that call does the
        // storing.
        box.setText(core::withoutSegmentMarks(box.text()));
        return;
    }
    box.setForeColor(forms::colors::WindowText);
    computeFieldTotals(state);
    // Colour and totals follow every change, but text the program itself fills in must not be
    // written back as an answer.
    if (state.fillingControls) return;
    const ShownFields f = shownFields(state);
    if (f.question == 0 || k < 1 || k > f.count) return;
    std::string& t = keptFieldText(state, f);
    const long start = static_cast<long>(k - 1) * f.length + 1;
    // The slot is blanked first because midAssign, like the BASIC Mid statement, replaces only as
    // many characters as it is given: "12" over "98765" would leave "12765".
    basic::midAssign(t, start, basic::space(f.length), f.length);
    basic::midAssign(t, start, box.text(), f.length);
    // nextQuestion takes the visible label to mean that the question is unanswered, so it shows
    // only while all the fields are blank.
    labelQuestionAnswered.setVisible(basic::trim(t).empty());
}

void formMain::textBoxFieldQTY_KeyPress(int k, int& keyAscii) {
    const ShownFields f = shownFields(state);
    const int fieldType = f.question != 0 ? f.record->fieldType : 0;
    const forms::TextBox& box = textBoxFieldQTY(k);
    // Cut only takes text out; a paste is let in when each character the box takes of it (the
    // first line) would be typed.
    if (keyAscii == forms::ascii::CtrlX) return;
    if (keyAscii == forms::ascii::CtrlV) {
        // A paste replaces the selection, so the selected text is left out of the test. With "2.5"
        // fully selected, "3.5" is accepted; otherwise its point would count as a second one.
        std::string rest = box.text();
        rest.erase(static_cast<std::size_t>(box.selStart()), static_cast<std::size_t>(box.selLength()));
        const std::string pasted = host().clipboardText();
        if (!fieldAcceptsPaste(fieldType, rest, std::string(forms::firstLine(pasted)))) keyAscii = 0;
        return;
    }
    if (!fieldAcceptsCharacter(fieldType, box.text(), keyAscii)) keyAscii = 0;
}

}  // namespace vantrel
