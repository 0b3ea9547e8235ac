// Property sets in code and user input raise the same events, only on real changes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/forms/tests/event_log_form.h"
#include "platform/testing/test_host.h"

namespace forms::testing {
namespace {

using Events = std::vector<std::string>;

// One row of a table: act is the step measured, and expected is the exact log it must leave, order
// and repeats included. An empty list means that no hooked event may be raised.
struct EventCase {
    const char* what;
    // May be null when the case needs no starting state; act is called without such a test and
    // must be set.
    std::function<void(formAll&)> before;   // runs before the log is cleared
    std::function<void(formAll&)> act;
    Events expected;
};

// Gives each case its own host, log and form, so no value or replaced handler leaks into the next.
// The log is cleared after load, the optional show and before, which leaves just the events of
// act. EXPECT_EQ does not stop the loop, so one run reports every failing row, named by the trace.
void runCases(const std::vector<EventCase>& cases, bool shown) {
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The form keeps references to the host and the log, so both are declared before it and
        // destroyed after it.
        TestHost host;
        EventLog log;
        formAll f(host, log);
        f.load();
        if (shown) f.show();
        if (c.before) c.before(f);
        log.events.clear();
        c.act(f);
        EXPECT_EQ(log.events, c.expected);
    }
}

// Each "equal" row sets a value in before and sets the same value again in act: the first set is
// cleared from the log, and the second must add nothing.
TEST(EventRules, PropertySetInCodeRaisesTheUsersEventOnlyOnChange) {
    // Less obvious rows: SelText "X" over one character at position 1 turns "abc" into "aXc".
    // "GAMMA" selects "gamma", so the list-only combo raises Click and not Change. Turning an
    // option off is silent, but it makes the next on a real change, hence one Click. For the
    // scroll bar with Max 20 and value 10, Min 30 makes the range 20 to 30 and moves the value to
    // 20; Max 0 then widens it to 0 to 30, where 20 stays, so there is one Change.
    const std::vector<EventCase> cases = {
        {"Label caption new", nullptr, [](formAll& f) { f.label.setCaption("3"); }, {"label.Change"}},
        {"Label caption equal", [](formAll& f) { f.label.setCaption("3"); },
         [](formAll& f) { f.label.setCaption("3"); }, {}},
        {"TextBox text new", nullptr, [](formAll& f) { f.text.setText("abc"); }, {"text.Change"}},
        {"TextBox text equal", [](formAll& f) { f.text.setText("abc"); },
         [](formAll& f) { f.text.setText("abc"); }, {}},
        {"TextBox SelText replaces", [](formAll& f) { f.text.setText("abc"); f.text.setSelStart(1); f.text.setSelLength(1); },
         [](formAll& f) { f.text.setSelText("X"); }, {"text.Change"}},
        {"TextBox empty SelText at caret", [](formAll& f) { f.text.setText("abc"); },
         [](formAll& f) { f.text.setSelText(""); }, {}},
        {"CheckBox 0 to 1", nullptr, [](formAll& f) { f.check.setValue(1); }, {"check.Click"}},
        {"CheckBox 1 to 2 (grey)", [](formAll& f) { f.check.setValue(1); },
         [](formAll& f) { f.check.setValue(2); }, {"check.Click"}},
        {"CheckBox equal", [](formAll& f) { f.check.setValue(1); }, [](formAll& f) { f.check.setValue(1); }, {}},
        {"CheckBox 1 to 0", [](formAll& f) { f.check.setValue(1); }, [](formAll& f) { f.check.setValue(0); },
         {"check.Click"}},
        {"OptionButton on", nullptr, [](formAll& f) { f.optA.setValue(true); }, {"optA.Click"}},
        {"OptionButton on again", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optA.setValue(true); }, {}},
        {"OptionButton off raises nothing", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optA.setValue(false); }, {}},
        {"OptionButton sibling clears silently", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optB.setValue(true); }, {"optB.Click"}},
        {"OptionButton sibling in another array", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optArr(2).setValue(true); }, {"optArr.Click(2)"}},
        {"OptionButton off and on forces Click", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optA.setValue(false); f.optA.setValue(true); }, {"optA.Click"}},
        {"ComboBox ListIndex new", nullptr, [](formAll& f) { f.combo.setListIndex(1); }, {"combo.Click"}},
        {"ComboBox ListIndex equal", [](formAll& f) { f.combo.setListIndex(1); },
         [](formAll& f) { f.combo.setListIndex(1); }, {}},
        {"ComboBox ListIndex to -1", [](formAll& f) { f.combo.setListIndex(1); },
         [](formAll& f) { f.combo.setListIndex(-1); }, {"combo.Click"}},
        {"ComboBox list Text selects", nullptr, [](formAll& f) { f.combo.setText("GAMMA"); }, {"combo.Click"}},
        {"ComboBox clear raises nothing", [](formAll& f) { f.combo.setListIndex(1); },
         [](formAll& f) { f.combo.clear(); }, {}},
        {"Editable combo text", nullptr, [](formAll& f) { f.comboEdit.setText("x"); }, {"comboEdit.Change"}},
        {"Editable combo text equal", [](formAll& f) { f.comboEdit.setText("x"); },
         [](formAll& f) { f.comboEdit.setText("x"); }, {}},
        {"Editable combo ListIndex", nullptr, [](formAll& f) { f.comboEdit.setListIndex(0); }, {"comboEdit.Click"}},
        {"ListBox ListIndex", nullptr, [](formAll& f) { f.list.setListIndex(2); }, {"list.Click"}},
        {"ListBox Selected of the selected", [](formAll& f) { f.list.setListIndex(2); },
         [](formAll& f) { f.list.setSelected(2, true); }, {}},
        {"ListBox Selected other", [](formAll& f) { f.list.setListIndex(2); },
         [](formAll& f) { f.list.setSelected(1, true); }, {"list.Click"}},
        {"ListBox unselect the selected", [](formAll& f) { f.list.setListIndex(2); },
         [](formAll& f) { f.list.setSelected(2, false); }, {"list.Click"}},
        {"ListBox unselect another", [](formAll& f) { f.list.setListIndex(2); },
         [](formAll& f) { f.list.setSelected(0, false); }, {}},
        {"Multi-select Selected on", nullptr, [](formAll& f) { f.multi.setSelected(0, true); }, {"multi.Click"}},
        {"Multi-select Selected equal", [](formAll& f) { f.multi.setSelected(0, true); },
         [](formAll& f) { f.multi.setSelected(0, true); }, {}},
        {"Multi-select Selected off", [](formAll& f) { f.multi.setSelected(0, true); },
         [](formAll& f) { f.multi.setSelected(0, false); }, {"multi.Click"}},
        {"ScrollBar value", nullptr, [](formAll& f) { f.scroll.setValue(5); }, {"scroll.Change 5"}},
        {"ScrollBar value equal", [](formAll& f) { f.scroll.setValue(5); }, [](formAll& f) { f.scroll.setValue(5); }, {}},
        {"ScrollBar Max clamps the value", [](formAll& f) { f.scroll.setValue(5); },
         [](formAll& f) { f.scroll.setMax(3); }, {"scroll.Change 3"}},
        {"ScrollBar Max without clamping", [](formAll& f) { f.scroll.setValue(5); },
         [](formAll& f) { f.scroll.setMax(100); }, {}},
        {"ScrollBar Min clamps the value", nullptr, [](formAll& f) { f.scroll.setMin(10); }, {"scroll.Change 10"}},
        {"ScrollBar Min above Max keeps an inside value",
         [](formAll& f) { f.scroll.setMax(20); f.scroll.setValue(10); },
         [](formAll& f) { f.scroll.setMin(30); f.scroll.setMax(0); }, {"scroll.Change 20"}},
        {"CommandButton Value True clicks", nullptr, [](formAll& f) { f.button.setValue(true); }, {"button.Click"}},
        {"CommandButton Value False does nothing", nullptr, [](formAll& f) { f.button.setValue(false); }, {}},
        {"Timer, menu, geometry and colours raise nothing", nullptr,
         [](formAll& f) {
             // Several setters run in a single row, so one unexpected line from any of them fails
             // it.
             f.timer.setInterval(100);
             f.menuOpen.setChecked(true);
             f.text.move(10, 10, 100, 100);
             f.label.setForeColor(rgb(255, 0, 0));
             f.text.setVisible(false);
         },
         {}},
    };
    // The form is loaded but not shown: these property sets must raise their events without a
    // visible window.
    runCases(cases, false);
}

// User actions go through click, chooseItem, arrow, page and dragThumb instead of the property
// setters. They differ in one place: choosing the list line already chosen raises Click again,
// while setListIndex with the same index stays silent. Checks inside act cover results that the
// log cannot show, such as the value left behind.
TEST(EventRules, UserInputRaisesTheSameEvents) {
    // Scroll rows traced: with Max 10 and LargeChange 4, the steps go 0, 1, 5, 9, then 13 is cut
    // to 10, and one arrow back gives 9. With Min 10 and Max 0 the bar starts at 10; an arrow
    // toward Max gives 9, one back gives 10, and the next is already at the Min end and raises
    // nothing. A drag raises Scroll for each move, and the release raises Change if the value
    // differs from the one before the drag: 0 to 40 does, 0 to 30 and back to 0 does not.
    const std::vector<EventCase> cases = {
        {"click a check box", nullptr, [](formAll& f) { f.check.click(); }, {"check.Click"}},
        {"click a grey check box checks it", [](formAll& f) { f.check.setValue(2); },
         [](formAll& f) { f.check.click(); EXPECT_EQ(f.check.value(), 1); }, {"check.Click"}},
        {"click the selected option", [](formAll& f) { f.optA.setValue(true); }, [](formAll& f) { f.optA.click(); }, {}},
        {"click a sibling option", [](formAll& f) { f.optA.setValue(true); },
         [](formAll& f) { f.optArr(1).click(); EXPECT_FALSE(f.optA.value()); }, {"optArr.Click(1)"}},
        {"choose a list line", nullptr, [](formAll& f) { f.list.chooseItem(1); }, {"list.Click"}},
        {"choose the chosen list line again", [](formAll& f) { f.list.setListIndex(1); },
         [](formAll& f) { f.list.chooseItem(1); EXPECT_EQ(f.list.listIndex(), 1); }, {"list.Click"}},
        {"the chosen line set again by code", [](formAll& f) { f.list.setListIndex(1); },
         [](formAll& f) { f.list.setListIndex(1); }, {}},
        {"double click a list line", nullptr, [](formAll& f) { f.list.doubleClickItem(1); },
         {"list.Click", "list.DblClick"}},
        {"simple multi-select click toggles", nullptr,
         [](formAll& f) { f.multi.chooseItem(1); f.multi.chooseItem(1); EXPECT_FALSE(f.multi.selected(1)); },
         {"multi.Click", "multi.Click"}},
        {"choose a combo entry", nullptr, [](formAll& f) { f.combo.chooseItem(2); EXPECT_EQ(f.combo.text(), "gamma"); },
         {"combo.Click"}},
        {"scroll arrows and paging", [](formAll& f) { f.scroll.setMax(10); f.scroll.setLargeChange(4); },
         [](formAll& f) { f.scroll.arrow(+1); f.scroll.page(+1); f.scroll.page(+1); f.scroll.page(+1); f.scroll.arrow(-1); },
         {"scroll.Change 1", "scroll.Change 5", "scroll.Change 9", "scroll.Change 10", "scroll.Change 9"}},
        {"scroll arrow at the end raises nothing", [](formAll& f) { f.scroll.setMax(0); }, [](formAll& f) { f.scroll.arrow(+1); }, {}},
        {"inverted bar: toward Max counts down", [](formAll& f) { f.scroll.setMin(10); f.scroll.setMax(0); },
         [](formAll& f) { f.scroll.arrow(+1); f.scroll.arrow(-1); f.scroll.arrow(-1); },
         {"scroll.Change 9", "scroll.Change 10"}},
        {"thumb drag raises Scroll, release Change", [](formAll& f) { f.scroll.setMax(100); },
         [](formAll& f) { f.scroll.dragThumb(30); f.scroll.dragThumb(40); f.scroll.releaseThumb(); },
         {"scroll.Scroll 30", "scroll.Scroll 40", "scroll.Change 40"}},
        {"thumb dragged back raises no Change", [](formAll& f) { f.scroll.setMax(100); },
         [](formAll& f) { f.scroll.dragThumb(30); f.scroll.dragThumb(0); f.scroll.releaseThumb(); },
         {"scroll.Scroll 30", "scroll.Scroll 0"}},
        {"menu item: its menu opens first", nullptr, [](formAll& f) { f.menuOpen.choose(); },
         {"menuFile.Click", "menuOpen.Click"}},
        {"menu disabled by its opening Click", [](formAll& f) { f.menuFile.onClick = [&f] { f.menuOpen.setEnabled(false); }; },
         [](formAll& f) { EXPECT_FALSE(f.menuOpen.choose()); }, {}},
        {"hidden and disabled controls get no input", [](formAll& f) { f.check.setVisible(false); f.list.setEnabled(false); },
         [](formAll& f) { EXPECT_FALSE(f.check.click()); EXPECT_FALSE(f.list.chooseItem(1)); }, {}},
        {"a disabled frame disables its options", [](formAll& f) { f.frame.setEnabled(false); },
         [](formAll& f) { EXPECT_FALSE(f.optF.click()); }, {}},
    };
    // Here the form is shown first. In the row where the opening Click disables menuOpen, before
    // replaces the logging handler of menuFile, so the expected log is empty even though that
    // handler runs; choose must test the item's state after its menu has opened, and return false.
    runCases(cases, true);
}

// An option's group is its container, not its array: optA and the optArr elements sit on the form
// and exclude one another, while optF in the frame is independent.
TEST(EventRules, OptionGroupsFollowTheContainer) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    f.optA.setValue(true);
    f.optF.setValue(true);   // in the frame: another group
    EXPECT_TRUE(f.optA.value());
    EXPECT_TRUE(f.optF.value());
    // Turns optA off without an event: the expected log has no second optA line.
    f.optArr(1).setValue(true);
    EXPECT_FALSE(f.optA.value());
    EXPECT_TRUE(f.optF.value());
    EXPECT_EQ(log.events, (Events{"optA.Click", "optF.Click", "optArr.Click(1)"}));
}

// Events run inside the setter that causes them, so a handler that sets its own control gets a
// complete inner event before its outer call goes on.
TEST(EventRules, HandlersSettingTheirOwnControlNestInsideTheOuterEvent) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    // A range box that puts "1" back when emptied.
    f.text.onChange = [&] {
        log.add("Change '" + f.text.text() + "'");
        // The inner call ends the chain, because the text is "1" by then and no longer empty.
        if (f.text.text().empty()) f.text.setText("1");
        log.add("end '" + f.text.text() + "'");
    };
    f.text.setText("5");
    f.text.setText("");
    EXPECT_EQ(f.text.text(), "1");
    // Emptying the box logs "Change ''", then the inner set logs "Change '1'" and "end '1'", and
    // the outer handler resumes with "end '1'", because it reads the current text and not the one
    // it was called for.
    EXPECT_EQ(log.events, (Events{"Change '5'", "end '5'", "Change ''", "Change '1'", "end '1'", "end '1'"}));

    // A slider that springs back to its middle.
    f.scroll.setMax(4);
    // The log still holds the lines of the text box part.
    log.events.clear();
    f.scroll.onChange = [&] {
        log.add("Change " + std::to_string(f.scroll.value()));
        // Setting 2 raises one inner Change, whose own setValue(2) changes nothing; that is what
        // stops the recursion. For 4 the log is therefore "Change 4", "Change 2".
        f.scroll.setValue(2);
    };
    f.scroll.setValue(4);
    EXPECT_EQ(f.scroll.value(), 2);
    EXPECT_EQ(log.events, (Events{"Change 4", "Change 2"}));
}

TEST(EventRules, RunawayRecursionIsCaughtAsAProgrammingError) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    // Each run appends another "x", so each set is a real change and the equal-value rule never
    // ends the chain; it takes the nesting guard to stop it.
    f.text.onChange = [&] { f.text.setText(f.text.text() + "x"); };
    // The exception has to travel out through all the nested handlers to this outermost set.
    EXPECT_THROW(f.text.setText("a"), std::logic_error);
    // The guard unwinds cleanly: the next event works again.
    f.text.onChange = [&] { log.add("ok"); };
    // "b" differs from whatever text the broken-off chain left, so a Change is due; it arrives
    // only if the nesting count went back down while the exception unwound.
    log.events.clear();
    f.text.setText("b");
    EXPECT_EQ(log.events, (Events{"ok"}));
}

TEST(EventRules, DesignTimeSettingsRaiseNothingAndLoadRunsOnce) {
    TestHost host;
    EventLog log;
    formAll f(host, log);   // the constructor filled lists and set values
    // Holds because the constructor attaches its handlers after the settings; moving a handler
    // above them could put lines in the log here.
    EXPECT_TRUE(log.events.empty());
    f.load();
    f.load();
    // The second load is a no-op, and loading without showing raises no Activate, Paint or Resize.
    EXPECT_EQ(log.events, (Events{"Load"}));
}

// A refused value raises its error number and no event; the log is checked once at the end for the
// whole series.
TEST(EventRules, InvalidValuesRaiseTheirErrors) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    // Returns the BasicError number that fn raises, or 0 if it raises nothing. Another type of
    // exception is not caught and fails the test.
    auto number = [](auto&& fn) {
        try {
            fn();
        } catch (const basic::BasicError& e) {
            // Both returns must have the same type for the lambda's return type to be deduced,
            // hence the cast to int.
            return static_cast<int>(e.number());
        }
        return 0;
    };
    EXPECT_EQ(number([&] { f.check.setValue(3); }), 380);
    EXPECT_EQ(number([&] { f.scroll.setMax(40000); }), 380);
    // setMax(10) is accepted and the value stays 0. Setting 11 is then an error and not a clamp;
    // clamping happens when a limit moves past the stored value.
    EXPECT_EQ(number([&] { f.scroll.setMax(10); f.scroll.setValue(11); }), 380);
    EXPECT_EQ(number([&] { f.scroll.setSmallChange(0); }), 380);
    // With three items the accepted indices are -1, for no selection, to 2, so 3 and -2 are the
    // first values outside on either side.
    EXPECT_EQ(number([&] { f.list.setListIndex(3); }), 380);
    EXPECT_EQ(number([&] { f.list.setListIndex(-2); }), 380);
    // The number depends on the member: a bad position in removeItem or addItem gives 5, a bad
    // index in selected gives 381, and a bad ListIndex gives 380.
    EXPECT_EQ(number([&] { f.list.removeItem(7); }), 5);
    EXPECT_EQ(number([&] { f.list.addItem("x", 9); }), 5);
    EXPECT_EQ(number([&] { f.list.selected(5); }), 381);
    // combo has a list-only style, so a text without a matching entry is an error; an editable
    // combo would take it.
    EXPECT_EQ(number([&] { f.combo.setText("delta"); }), 383);
    // The array has elements 1 and 2, and asking for a missing one raises the error at the lookup
    // itself.
    EXPECT_EQ(number([&] { f.optArr(3); }), 340);
    EXPECT_EQ(number([&] { f.timer.setInterval(-1); }), 380);
    EXPECT_EQ(f.list.list(10), "");   // past the end reads empty
    EXPECT_TRUE(log.events.empty());
}

// The selection belongs to the item and not to the position, so edits above it shift ListIndex
// without a Click.
TEST(EventRules, ListEditingKeepsTheSelectionOnItsItem) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    f.list.setListIndex(1);   // beta
    // Inserting at 0 pushes beta from 1 to 2; removing that line brings it back to 1.
    f.list.addItem("first", 0);
    EXPECT_EQ(f.list.listIndex(), 2);
    EXPECT_EQ(f.list.text(), "beta");
    f.list.removeItem(0);
    EXPECT_EQ(f.list.listIndex(), 1);
    // Taking away the selected item leaves no selection (-1), again without a Click.
    f.list.removeItem(1);   // the selected one
    EXPECT_EQ(f.list.listIndex(), -1);
    f.list.clear();
    EXPECT_EQ(f.list.listCount(), 0);
    EXPECT_EQ(log.events, (Events{"list.Click"}));   // only the first ListIndex

    ListBox& sorted = f.multi;
    // Emptied first, so that the result holds just the four entries added below.
    sorted.clear();
    sorted.setSorted(true);
    // Each entry goes to its sorted place as it is added, whatever the order of the calls; "Apple"
    // and "apple" remain two entries.
    for (const char* s : {"pear", "Apple", "fig", "apple"}) sorted.addItem(s);
    EXPECT_EQ(sorted.items(), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
}

// An element's own onClick takes the place of the array's handler for that element: setting
// optArr(2) logs "own handler" and no "optArr.Click(2)", while element 1 still reaches the shared
// handler.
TEST(EventRules, ArrayHandlersGetTheIndexAndAnElementHandlerWins) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    f.optArr(2).onClick = [&] { log.add("own handler"); };
    f.optArr(1).setValue(true);
    f.optArr(2).setValue(true);
    EXPECT_EQ(log.events, (Events{"optArr.Click(1)", "own handler"}));
    EXPECT_EQ(f.optArr.indices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.optArr(2).displayName(), "optArr(2)");

    // Built from a list of indices with a gap at 4. The bounds are the lowest and highest index,
    // so count is 5 although the range 1 to 6 spans six numbers; code that loops from lbound to
    // ubound must ask contains first.
    ControlArray<Label> sparse{f, "sparse", {1, 2, 3, 5, 6}};
    EXPECT_EQ(sparse.count(), 5u);
    EXPECT_EQ(sparse.lbound(), 1);
    EXPECT_EQ(sparse.ubound(), 6);
    EXPECT_FALSE(sparse.contains(4));
    int n = 0;
    // Iteration visits existing elements and skips the gap: 1 + 2 + 3 + 5 + 6 = 17.
    for (Label& l : sparse) n += l.index();
    EXPECT_EQ(n, 17);
}

// Fixes the order within one set: the value is stored, subscribers are told, then the control's
// handler runs.
TEST(EventRules, ObserversSeeTheStoredValueBeforeTheHandlerRuns) {
    TestHost host;
    EventLog log;
    formAll f(host, log);
    f.load();
    log.events.clear();
    std::vector<std::string> seen;
    int token = f.subscribe([&](const Notification& n) {
        // Reads the text back from the control, so "text=q" proves that the new value was in place
        // when the notification came.
        if (n.control == &f.text && n.what == What::Text) seen.push_back("text=" + f.text.text());
        if (n.control == &f.list && n.what == What::List) seen.push_back("list");
    });
    f.text.onChange = [&] { seen.push_back("handler"); };
    f.text.setText("q");
    f.list.addItem("delta");
    // The callback refers to seen, which is destroyed before the form, so it should not stay
    // registered past this test. After this call setText("r") adds no entry.
    f.unsubscribe(token);
    // An event without a handler is allowed; raising it does nothing.
    f.text.onChange = nullptr;
    f.text.setText("r");
    EXPECT_EQ(seen, (std::vector<std::string>{"text=q", "handler", "list"}));
}

}  // namespace
}  // namespace forms::testing
