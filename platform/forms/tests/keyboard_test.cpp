// Keys: KeyDown → KeyPress → action, consumption, the default button, focus and access keys.
#include <gtest/gtest.h>

#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

using Events = std::vector<std::string>;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.load();
        f.show();
        log.events.clear();
    }
    TestHost host;
    EventLog log;
    formAll f{host, log};
};

TEST_F(KeyboardTest, KeyDownThenKeyPressThenTheAction) {
    f.text.typeText("a");
    EXPECT_EQ(log.events, (Events{"text.KeyDown 65", "text.KeyPress 97", "text.Change"}));
    EXPECT_EQ(f.text.text(), "a");
}

TEST_F(KeyboardTest, KeyCodeZeroEndsTheKey) {
    f.text.onKeyDown = [&](int& k, int) { log.add("KeyDown " + std::to_string(k)); k = 0; };
    f.text.typeText("ab");
    EXPECT_EQ(f.text.text(), "");
    EXPECT_EQ(log.events, (Events{"KeyDown 65", "KeyDown 66"}));

    // A list that consumes every key does not move; a scroll bar that consumes paging keys.
    f.list.onKeyDown = [](int& k, int) { k = 0; };
    f.list.pressKey(key::Down);
    EXPECT_EQ(f.list.listIndex(), -1);
    f.scroll.setMax(100);
    f.scroll.setLargeChange(10);
    f.scroll.onKeyDown = [](int& k, int) { if (k == key::PageUp || k == key::PageDown) k = 0; };
    f.scroll.pressKey(key::PageDown);
    EXPECT_EQ(f.scroll.value(), 0);
    f.scroll.pressKey(key::Right);
    EXPECT_EQ(f.scroll.value(), 1);
}

TEST_F(KeyboardTest, KeypadDigitsHaveTheirOwnCodesButTypeTheSameCharacter) {
    f.text.pressKey(key::Numpad0 + 1);
    f.text.pressKey(key::Digit0 + 1);
    EXPECT_EQ(log.events, (Events{"text.KeyDown 97", "text.KeyPress 49", "text.Change", "text.KeyDown 49",
                                  "text.KeyPress 49", "text.Change"}));
    EXPECT_EQ(f.text.text(), "11");
}

TEST_F(KeyboardTest, KeyAsciiZeroRefusesAndAChangedCharacterIsTyped) {
    f.text.onKeyPress = [](int& a) {
        if (a < '0' || a > '9') a = 0;   // numeric filter, control characters included
    };
    f.text.typeText("1a2.");
    EXPECT_EQ(f.text.text(), "12");
    f.text.onKeyPress = [](int& a) { if (a >= 'a' && a <= 'z') a -= 32; };
    f.text.typeText("x");
    EXPECT_EQ(f.text.text(), "12X");
}

TEST_F(KeyboardTest, RefusingCtrlVBlocksThePasteShortcutButNotTheContextMenu) {
    host.clipboardSetText("pasted");
    f.text.onKeyPress = [](int& a) { if (a < 32) a = 0; };
    f.text.pressKey('V', shift::Ctrl);
    EXPECT_EQ(f.text.text(), "");
    f.text.onKeyPress = nullptr;
    f.text.pressKey('V', shift::Ctrl);
    EXPECT_EQ(f.text.text(), "pasted");
    f.text.setText("");
    f.text.onKeyPress = [](int& a) { a = 0; };   // refuses everything typed...
    f.text.paste("menu");                          // ...but a context-menu paste raises no KeyPress
    EXPECT_EQ(f.text.text(), "menu");
}

TEST_F(KeyboardTest, MaxLengthLimitsTypingAndPasteNotCode) {
    f.text.setMaxLength(3);
    f.text.typeText("abcd");
    EXPECT_EQ(f.text.text(), "abc");
    f.text.setText("");
    f.text.paste("12345");
    EXPECT_EQ(f.text.text(), "123");
    f.text.setText("longer than three");
    EXPECT_EQ(f.text.text(), "longer than three");
}

TEST_F(KeyboardTest, EditingKeys) {
    f.text.typeText("abc");
    f.text.pressKey(key::Backspace);
    f.text.pressKey(key::Home);
    f.text.pressKey(key::Delete);
    EXPECT_EQ(f.text.text(), "b");
    f.text.setText("hello");
    f.text.setSelStart(1);
    f.text.setSelLength(3);
    EXPECT_EQ(f.text.selText(), "ell");
    f.text.typeText("i");
    EXPECT_EQ(f.text.text(), "hio");
    f.text.selectAll();
    f.text.pressKey('C', shift::Ctrl);
    EXPECT_EQ(host.clipboard(), "hio");
}

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonFromAnyControl) {
    f.button.setDefault(true);
    f.text.typeText("x\r");
    EXPECT_EQ(log.events, (Events{"text.KeyDown 88", "text.KeyPress 120", "text.Change", "button.Click"}));
    // A multi-line box too, while a default button exists...
    f.text.setMultiLine(true);
    log.events.clear();
    f.text.pressKey(key::Enter);
    EXPECT_EQ(log.events, (Events{"button.Click"}));
    // ...and a new line once Default is withdrawn.
    f.button.setDefault(false);
    log.events.clear();
    f.text.pressKey(key::Enter);
    EXPECT_EQ(f.text.text(), "x\r\n");
    EXPECT_EQ(log.events, (Events{"text.KeyDown 13", "text.KeyPress 13", "text.Change"}));
    // A single-line box without a default button: the key arrives, nothing is typed.
    f.text.setMultiLine(false);
    f.text.setText("y");
    f.text.pressKey(key::Enter);
    EXPECT_EQ(f.text.text(), "y");
}

TEST_F(KeyboardTest, EnterOnAFocusedButtonPressesThatButton) {
    CommandButton other{f, "other"};
    other.onClick = [&] { log.add("other.Click"); };
    f.button.setDefault(true);
    other.pressKey(key::Enter);
    EXPECT_EQ(log.events, (Events{"other.Click"}));
    // A button that does not take Enter leaves it to the default button; Space still presses it.
    other.setTakesEnter(false);
    log.events.clear();
    other.pressKey(key::Enter);
    EXPECT_EQ(log.events, (Events{"button.Click"}));
    log.events.clear();
    other.pressKey(key::Space);
    EXPECT_EQ(log.events, (Events{"other.Click"}));
    // A disabled default button takes nothing.
    f.button.setEnabled(false);
    log.events.clear();
    f.text.pressKey(key::Enter);
    EXPECT_EQ(log.events, (Events{"text.KeyDown 13", "text.KeyPress 13"}));
}

// Escape presses the cancel button from any control, a focused button and a text box
// included; without a usable cancel button it is an ordinary key of the focused control.
TEST_F(KeyboardTest, EscapePressesTheCancelButtonFromAnyControl) {
    CommandButton cancel{f, "cancel"};
    cancel.onClick = [&] { log.add("cancel.Click"); };
    cancel.setCancel(true);
    f.button.setDefault(true);
    struct Case {
        const char* name;
        Control* from;
    };
    for (const Case& c : {Case{"text box", &f.text}, Case{"default button", &f.button}, Case{"option", &f.optA}}) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        c.from->pressKey(key::Escape);
        EXPECT_EQ(log.events, (Events{"cancel.Click"}));
    }
    // Only one cancel button per form.
    CommandButton other{f, "other"};
    other.setCancel(true);
    EXPECT_FALSE(cancel.isCancel());
    EXPECT_EQ(f.cancelButton(), &other);
    other.setCancel(false);
    cancel.setCancel(true);
    // A disabled or hidden cancel button takes nothing: the key reaches the focused control.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        cancel.setEnabled(hide);
        cancel.setVisible(!hide);
        log.events.clear();
        f.text.pressKey(key::Escape);
        EXPECT_EQ(log.events, (Events{"text.KeyDown 27", "text.KeyPress 27"}));
    }
}

// Ctrl+A and Ctrl+C only select and copy: a typing filter that refuses every character (a
// read-only or full box, a numeric field) does not take them away; it still decides on the
// keys that change the text, Ctrl+X and Ctrl+V.
TEST_F(KeyboardTest, SelectAndCopyPassEveryTypingFilter) {
    f.text.setText("hello");
    f.text.onKeyPress = [&](int& k) {
        log.add("KeyPress " + std::to_string(k));
        k = 0;
    };
    host.clipboardSetText("x");
    log.events.clear();
    f.text.setSelStart(5);
    f.text.pressKey('A', shift::Ctrl);
    EXPECT_EQ(f.text.selText(), "hello");
    f.text.pressKey('C', shift::Ctrl);
    EXPECT_EQ(host.clipboard(), "hello");
    EXPECT_EQ(log.events, (Events{"text.KeyDown 65", "text.KeyDown 67"})) << "no KeyPress for select and copy";
    f.text.pressKey('X', shift::Ctrl);
    f.text.pressKey('V', shift::Ctrl);
    EXPECT_EQ(f.text.text(), "hello");
    EXPECT_EQ(log.events, (Events{"text.KeyDown 65", "text.KeyDown 67", "text.KeyDown 88", "KeyPress 24",
                               "text.KeyDown 86", "KeyPress 22"}));
}

TEST_F(KeyboardTest, OnlyOneDefaultButton) {
    CommandButton other{f, "other"};
    f.button.setDefault(true);
    other.setDefault(true);
    EXPECT_FALSE(f.button.isDefault());
    EXPECT_EQ(f.defaultButton(), &other);
}

TEST_F(KeyboardTest, FocusSkipsHiddenAndDisabledControls) {
    ASSERT_TRUE(f.text.hasFocus());
    f.button.setVisible(false);
    f.check.setEnabled(false);
    f.text.pressKey(key::Tab);
    EXPECT_EQ(f.activeControl(), &f.optA);
    f.optA.pressKey(key::Tab, shift::Shift);
    EXPECT_EQ(f.activeControl(), &f.text);
    EXPECT_FALSE(f.button.setFocus());
    EXPECT_FALSE(f.check.setFocus());
    EXPECT_FALSE(f.label.setFocus());
    f.frame.setVisible(false);
    EXPECT_FALSE(f.optF.setFocus());
    f.frame.setVisible(true);
    EXPECT_TRUE(f.optF.setFocus());
    // Hiding the focused control moves the focus on.
    f.optF.setVisible(false);
    EXPECT_NE(f.activeControl(), &f.optF);
    f.hide();
    EXPECT_FALSE(f.text.setFocus());
}

// A group of option buttons (optA, optB, optArr(1..2) on the form; optF alone in its frame) is
// one tab stop: the focus enters it on the chosen option, whichever way it comes, and Tab leaves
// the group. With none chosen, or the chosen one unusable, it enters on the first usable option.
TEST_F(KeyboardTest, TheFocusEntersAGroupOfOptionsOnItsChosenOption) {
    struct Case {
        const char* name;
        OptionButton* chosen;     // nullptr: none
        OptionButton* disabled;   // nullptr: all usable
        Control* from;
        bool backwards;
        Control* lands;
    };
    const Case cases[] = {
        {"Tab onto the group", &f.optArr(1), nullptr, &f.check, false, &f.optArr(1)},
        {"Shift+Tab onto the group", &f.optB, nullptr, &f.combo, true, &f.optF},
        {"Shift+Tab onto the group from its frame's option", &f.optB, nullptr, &f.optF, true, &f.optB},
        {"Tab out of the group from its chosen option", &f.optA, nullptr, &f.optA, false, &f.optF},
        {"Shift+Tab out of the group from its chosen option", &f.optArr(2), nullptr, &f.optArr(2), true, &f.check},
        {"Tab out of the group from an option not chosen", &f.optArr(2), nullptr, &f.optA, false, &f.optF},
        {"none chosen", nullptr, nullptr, &f.check, false, &f.optA},
        {"the chosen option disabled", &f.optA, &f.optA, &f.check, false, &f.optB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (OptionButton* o : {&f.optA, &f.optB, &f.optArr(1), &f.optArr(2)}) {
            o->setEnabled(true);
            o->setValue(false);
        }
        if (c.chosen) c.chosen->setValue(true);
        if (c.disabled) c.disabled->setEnabled(false);
        ASSERT_TRUE(c.from->setFocus());
        ASSERT_TRUE(c.from->pressKey(key::Tab, c.backwards ? shift::Shift : 0));
        EXPECT_EQ(f.activeControl(), c.lands) << (f.activeControl() ? f.activeControl()->displayName() : "none");
    }
}

// A window whose first control is a group of options opens with the focus on the chosen one.
TEST(FirstFocus, AWindowOpensOnTheChosenOptionOfItsFirstGroup) {
    struct formChoice : Form {
        explicit formChoice(Host& h) : Form(h, "formChoice") {
            onLoad = [this] { kind(3).setValue(true); };
        }
        ControlArray<OptionButton> kind{*this, "kind", 1, 3};
        CommandButton ok{*this, "ok"};
    };
    TestHost host;
    formChoice f{host};
    f.load();
    f.show();
    EXPECT_EQ(f.activeControl(), &f.kind(3));
    EXPECT_EQ(f.kind(3).value(), true);
}

TEST_F(KeyboardTest, GotAndLostFocusFollowTheFocus) {
    f.text.onGotFocus = [&] { log.add("text.GotFocus"); };
    f.text.onLostFocus = [&] { log.add("text.LostFocus"); };
    f.button.setFocus();
    f.text.setFocus();
    f.text.setFocus();
    EXPECT_EQ(log.events, (Events{"text.LostFocus", "text.GotFocus"}));
}

TEST_F(KeyboardTest, AccessKeysClickTheVisibleEnabledControl) {
    f.button.setCaption("&Next");
    f.check.setCaption("&Bold");
    f.label.setCaption("Fish && &Chips");
    log.events.clear();
    EXPECT_TRUE(f.pressKey('N', shift::Alt));
    EXPECT_TRUE(f.accessKey('b'));
    EXPECT_EQ(f.check.value(), 1);
    EXPECT_EQ(log.events, (Events{"button.Click", "check.Click"}));
    // A label passes the focus to the next control in tab order.
    EXPECT_TRUE(f.accessKey('c'));
    EXPECT_EQ(f.activeControl(), &f.text);
    // "&&" is a literal ampersand, not an access key; hidden controls do not take their key.
    f.button.setVisible(false);
    log.events.clear();
    EXPECT_FALSE(f.accessKey('N'));
    EXPECT_TRUE(log.events.empty());
    // Menus of the menu bar open with theirs.
    f.menuFile.setCaption("&File");
    EXPECT_TRUE(f.accessKey('F'));
    EXPECT_EQ(log.events, (Events{"menuFile.Click"}));
}

TEST_F(KeyboardTest, KeysReachTheFormOnlyWhenNoControlHasTheFocus) {
    EventLog formLog;
    class Bare : public Form {
    public:
        Bare(Host& h, EventLog& l) : Form(h, "Bare") {
            onKeyDown = [&l](int& k, int) { l.add("form.KeyDown " + std::to_string(k)); };
        }
        Label caption{*this, "caption"};
    } bare(host, formLog);
    bare.load();
    bare.show();
    EXPECT_TRUE(bare.pressKey(key::F1));
    EXPECT_EQ(formLog.events, (Events{"form.KeyDown 112"}));
    // With a focused control the form's own KeyDown is not raised (no key preview).
    f.text.onKeyDown = [&](int& k, int) { log.add("text.KeyDown " + std::to_string(k)); };
    f.onKeyDown = [&](int&, int) { log.add("form.KeyDown"); };
    f.pressKey(key::F1);
    EXPECT_EQ(log.events, (Events{"text.KeyDown 112"}));
}

TEST_F(KeyboardTest, ListAndComboKeysMoveTheSelection) {
    f.list.pressKey(key::Down);
    f.list.pressKey(key::Down);
    EXPECT_EQ(f.list.listIndex(), 1);
    f.list.pressKey('G', shift::Shift);   // type-ahead
    EXPECT_EQ(f.list.text(), "gamma");
    f.combo.pressKey(key::Down);
    EXPECT_EQ(f.combo.text(), "alpha");
    f.multi.pressKey(key::Down);
    f.multi.pressKey(key::Space);
    EXPECT_TRUE(f.multi.selected(0));
    EXPECT_EQ(log.events, (Events{"list.Click", "list.Click", "list.Click", "combo.Click", "multi.Click"}));
}

}  // namespace
}  // namespace forms::testing
