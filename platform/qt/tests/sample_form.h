/*
 * Both forms are built wholly in their constructors, which place the controls, set their captions
 * and attach the event handlers. SampleDialog reports its outcome through okChosen, while
 * SampleForm writes down what its handlers see, in the order the events arrive. The handlers
 * capture this, so a form must stay at the same address for as long as its controls can raise
 * events.
 */
#pragma once
// A small form of every common control kind and a modal dialog, for the adapter's tests.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qt_test {

class SampleDialog : public forms::Form {
public:
    forms::TextBox textBoxValue{*this, "textBoxValue"};
    forms::CommandButton buttonOK{*this, "buttonOK"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};
    forms::Timer timerClose{*this, "timerClose"};
    // Set only by the OK handler and not reset here: if the same dialog object is shown again
    // after an OK, the flag is still true unless the caller clears it.
    bool okChosen = false;

    explicit SampleDialog(forms::Host& host) : Form(host, "SampleDialog") {
        setCaption("Enter a Value");
        setBorderStyle(forms::BorderStyle::FixedDialog);
        move(1000, 1000, 4200, 2400);
        textBoxValue.move(240, 240, 3600, 315);
        buttonOK.move(240, 900, 1500, 420);
        buttonOK.setCaption("OK");
        buttonOK.setDefault(true);
        buttonCancel.move(2340, 900, 1500, 420);
        buttonCancel.setCaption("Cancel");
        buttonOK.onClick = [this] {
            // The flag is set before hide(), so it already holds when the form disappears. OK only
            // hides the form, whereas Cancel and the timer unload it.
            okChosen = true;
            hide();
        };
        buttonCancel.onClick = [this] { unload(); };
        // A tick unloads the dialog (an idle time-out).
        timerClose.onTimer = [this] { unload(); };
    }
};

// A log line is the control's name, an underscore and the event, with a value after a blank where
// there is one: the third size button gives "radioButtonSize_Click 2". textBoxNotes,
// pictureBoxSketch and menuExit have no handler and leave no trace.
class SampleForm : public forms::Form {
public:
    forms::Menu menuFile{*this, "menuFile"};
    // Members are constructed in the order they are declared, so a parent such as menuFile or
    // frameName must stand above the controls that take it as an argument.
    forms::Menu menuOpen{menuFile, "menuOpen"};
    forms::Menu separator1{menuFile, "separator1"};
    forms::Menu menuExit{menuFile, "menuExit"};
    forms::Frame frameName{*this, "frameName"};
    forms::Label labelName{frameName, "labelName"};
    forms::TextBox textBoxName{frameName, "textBoxName"};
    forms::TextBox textBoxNotes{*this, "textBoxNotes"};
    forms::CommandButton buttonGo{*this, "buttonGo"};
    forms::CheckBox checkBoxAgree{*this, "checkBoxAgree"};
    forms::ControlArray<forms::OptionButton> radioButtonSize{*this, "radioButtonSize", 0, 2};
    forms::ListBox listBoxItems{*this, "listBoxItems"};
    forms::HScrollBar scrollBarLevel{*this, "scrollBarLevel"};
    forms::PictureBox pictureBoxSketch{*this, "pictureBoxSketch"};
    forms::Label labelStatus{*this, "labelStatus"};

    std::vector<std::string> log;   // events in order
    // Key codes from textBoxName alone, kept apart from log so that typing adds only its Change
    // lines there.
    std::vector<int> keyDowns;

    explicit SampleForm(forms::Host& host) : Form(host, "SampleForm") {
        setCaption("Sample Form");
        setBorderStyle(forms::BorderStyle::FixedSingle);
        move(0, 0, 7200, 5400);
        menuFile.setCaption("&File");
        menuOpen.setCaption("&Open");
        separator1.setCaption("-");
        menuExit.setCaption("E&xit");
        frameName.move(120, 120, 4000, 1200);
        frameName.setCaption("Name");
        labelName.move(120, 300, 1200, 255);
        labelName.setCaption("&Name:");
        textBoxName.move(1380, 300, 2400, 315);
        textBoxNotes.setMultiLine(true);
        textBoxNotes.setScrollBars(forms::ScrollBars::Vertical);
        textBoxNotes.move(120, 1440, 4000, 900);
        buttonGo.move(4320, 180, 1500, 450);
        buttonGo.setCaption("&Go");
        buttonGo.setDefault(true);
        checkBoxAgree.move(4320, 780, 2200, 300);
        checkBoxAgree.setCaption("&Agree");
        // The bounds match the array's 0 to 2. Rows are 330 apart and 300 high, so the last one (i
        // = 2) starts at 1140 + 660 = 1800.
        for (int i = 0; i <= 2; ++i) {
            radioButtonSize(i).move(4320, 1140 + i * 330, 2200, 300);
            radioButtonSize(i).setCaption(std::string("Size ") + char('A' + i));
        }
        listBoxItems.move(120, 2460, 2400, 1200);
        scrollBarLevel.move(2640, 2460, 2400, 255);
        scrollBarLevel.setMin(1);
        scrollBarLevel.setMax(10);
        // The range and the value are set before onChange is attached further down, so this setup
        // writes nothing to log.
        scrollBarLevel.setValue(1);
        pictureBoxSketch.move(2640, 2820, 2400, 840);
        labelStatus.move(120, 3780, 6000, 255);

        menuOpen.onClick = [this] { log.push_back("menuOpen_Click"); };
        menuFile.onClick = [this] { log.push_back("menuFile_Click"); };
        buttonGo.onClick = [this] { log.push_back("buttonGo_Click"); };
        checkBoxAgree.onClick = [this] { log.push_back("checkBoxAgree_Click " + std::to_string(checkBoxAgree.value())); };
        radioButtonSize.onClick = [this](int i) { log.push_back("radioButtonSize_Click " + std::to_string(i)); };
        textBoxName.onChange = [this] { log.push_back("textBoxName_Change " + textBoxName.text()); };
        textBoxName.onKeyDown = [this](int& code, int) { keyDowns.push_back(code); };
        // The name takes letters only, upper-cased.
        textBoxName.onKeyPress = [](int& ascii) {
            // 'a' (97) becomes 'A' (65) and a digit becomes 0; other codes pass unchanged.
            if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
            else if (ascii >= '0' && ascii <= '9') ascii = 0;
        };
        listBoxItems.onClick = [this] { log.push_back("listBoxItems_Click " + std::to_string(listBoxItems.listIndex())); };
        scrollBarLevel.onChange = [this] { log.push_back("scrollBarLevel_Change " + std::to_string(scrollBarLevel.value())); };
        labelStatus.onClick = [this] { log.push_back("labelStatus_Click"); };
        onLoad = [this] {
            listBoxItems.addItem("Apples");
            listBoxItems.addItem("Pears");
            listBoxItems.addItem("Plums");
        };
    }
};

}  // namespace qt_test
