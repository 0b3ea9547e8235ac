#pragma once
// What a host adapter (the Qt windows) observes of the model: every stored change of a form or a
// control, after the value is stored and before the program's event handler runs.
namespace forms {

class Form;
class Control;

enum class What {
    Caption, Text, Selection, Value, Range, Geometry, Visible, Enabled, Font, ForeColor,
    BackColor, Appearance, List, ListIndex, Selected, Checked, Default, Picture, Drawing, Timer,
    Path, Focus, Container,
    // form-level
    Shown, Hidden, Unloaded, WindowState, Activated,
};

struct Notification {
    Form& form;
    Control* control;   // nullptr for a change of the form itself
    What what;
};

}  // namespace forms
