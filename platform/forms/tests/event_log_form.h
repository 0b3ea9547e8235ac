/*
 * Puts the controls under test on a form and turns the events it hooks into text lines, so a test
 * can compare a whole sequence of events with a list of strings. The constructor first sets
 * geometry, list contents and styles, and attaches the handlers afterwards, so those settings
 * reach no handler. The log belongs to the caller and is held by reference: it must outlive the
 * form. Tests clear it just before the step they measure, and may replace a handler to watch
 * something else.
 */
#pragma once
// A form with one control of every kind, each event writing "control.Event" into a log.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace forms::testing {

struct EventLog {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
};

class formAll : public Form {
public:
    formAll(Host& host, EventLog& log) : Form(host, "formAll"), log_(log) {
        move(0, 0, 9000, 7000);
        frame.move(4000, 100, 3000, 2000);
        optF.move(100, 200, 1200, 255);
        // Three entries give the valid indices 0 to 2; the tests count on 3 being out of range and
        // on "delta" being absent.
        for (const char* s : {"alpha", "beta", "gamma"}) {
            combo.addItem(s);
            comboEdit.addItem(s);
            list.addItem(s);
            multi.addItem(s);
        }
        // combo takes just texts from its list, while comboEdit keeps its default style and
        // accepts free text such as "x".
        combo.setStyle(ComboStyle::DropDownList);
        multi.setMultiSelect(MultiSelect::Simple);
        timer.setEnabled(false);

        label.onChange = [this] { log_.add("label.Change"); };
        label.onClick = [this] { log_.add("label.Click"); };
        text.onChange = [this] { log_.add("text.Change"); };
        text.onClick = [this] { log_.add("text.Click"); };
        text.onKeyDown = [this](int& k, int) { log_.add("text.KeyDown " + std::to_string(k)); };
        text.onKeyPress = [this](int& a) { log_.add("text.KeyPress " + std::to_string(a)); };
        button.onClick = [this] { log_.add("button.Click"); };
        check.onClick = [this] { log_.add("check.Click"); };
        optA.onClick = [this] { log_.add("optA.Click"); };
        optB.onClick = [this] { log_.add("optB.Click"); };
        // One handler serves the whole array and receives the element's index, so element 2 logs
        // "optArr.Click(2)".
        optArr.onClick = [this](int i) { log_.add("optArr.Click(" + std::to_string(i) + ")"); };
        optF.onClick = [this] { log_.add("optF.Click"); };
        combo.onClick = [this] { log_.add("combo.Click"); };
        combo.onChange = [this] { log_.add("combo.Change"); };
        comboEdit.onClick = [this] { log_.add("comboEdit.Click"); };
        comboEdit.onChange = [this] { log_.add("comboEdit.Change"); };
        list.onClick = [this] { log_.add("list.Click"); };
        list.onDblClick = [this] { log_.add("list.DblClick"); };
        multi.onClick = [this] { log_.add("multi.Click"); };
        // The value is read when the event runs, so the line shows what the bar holds by then,
        // after any clamping.
        scroll.onChange = [this] { log_.add("scroll.Change " + std::to_string(scroll.value())); };
        scroll.onScroll = [this] { log_.add("scroll.Scroll " + std::to_string(scroll.value())); };
        vscroll.onChange = [this] { log_.add("vscroll.Change " + std::to_string(vscroll.value())); };
        timer.onTimer = [this] { log_.add("timer.Timer"); };
        menuFile.onClick = [this] { log_.add("menuFile.Click"); };
        menuOpen.onClick = [this] { log_.add("menuOpen.Click"); };
        image.onClick = [this] { log_.add("image.Click"); };
        picture.onPaint = [this] { log_.add("picture.Paint"); };
        onLoad = [this] { log_.add("Load"); };
        onActivate = [this] { log_.add("Activate"); };
        onPaint = [this] { log_.add("Paint"); };
        onResize = [this] { log_.add("Resize"); };
        onUnload = [this](bool&) { log_.add("Unload"); };
    }

    Label label{*this, "label"};
    TextBox text{*this, "text"};
    CommandButton button{*this, "button"};
    CheckBox check{*this, "check"};
    OptionButton optA{*this, "optA"};
    OptionButton optB{*this, "optB"};
    ControlArray<OptionButton> optArr{*this, "optArr", 1, 2};
    // Must stay above optF, which is built with this frame as its container; members are
    // constructed in declaration order.
    Frame frame{*this, "frame"};
    OptionButton optF{frame, "optF"};
    ComboBox combo{*this, "combo"};
    ComboBox comboEdit{*this, "comboEdit"};
    ListBox list{*this, "list"};
    ListBox multi{*this, "multi"};
    HScrollBar scroll{*this, "scroll"};
    VScrollBar vscroll{*this, "vscroll"};
    Timer timer{*this, "timer"};
    // Must stay above menuOpen, which takes it as its parent menu.
    Menu menuFile{*this, "menuFile"};
    Menu menuOpen{menuFile, "menuOpen"};
    Image image{*this, "image"};
    PictureBox picture{*this, "picture"};

private:
    EventLog& log_;
};

}  // namespace forms::testing
