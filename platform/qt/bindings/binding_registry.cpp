/*
 * Ties each control kind to the factory that builds its Qt binding, and creates bindings through
 * that table. makeBinding looks up the kind of the given control, then calls the factory found
 * with the site and the control; the caller owns the result. A null result means either that the
 * kind has no entry or that its entry has no factory, and bindingEntry tells the two apart.
 */
#include "platform/qt/bindings/binding_registry.h"

#include <array>

#include "platform/qt/bindings/chart_binding.h"
#include "platform/qt/bindings/check_box_binding.h"
#include "platform/qt/bindings/combo_box_binding.h"
#include "platform/qt/bindings/command_button_binding.h"
#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/bindings/frame_binding.h"
#include "platform/qt/bindings/image_binding.h"
#include "platform/qt/bindings/label_binding.h"
#include "platform/qt/bindings/list_box_binding.h"
#include "platform/qt/bindings/option_button_binding.h"
#include "platform/qt/bindings/picture_box_binding.h"
#include "platform/qt/bindings/scroll_bar_binding.h"
#include "platform/qt/bindings/text_box_binding.h"

namespace qtui {

using forms::ControlKind;

namespace {

// The array takes its length from the entries, so a new kind needs just one more line. The search
// stops at the first match, so a second entry for the same kind would have no effect.
const std::array BindingTable{
    BindingEntry{ControlKind::Label, makeLabelBinding},
    BindingEntry{ControlKind::TextBox, makeTextBoxBinding},
    BindingEntry{ControlKind::CommandButton, makeCommandButtonBinding},
    BindingEntry{ControlKind::CheckBox, makeCheckBoxBinding},
    BindingEntry{ControlKind::OptionButton, makeOptionButtonBinding},
    BindingEntry{ControlKind::ComboBox, makeComboBoxBinding},
    BindingEntry{ControlKind::DriveListBox, makeDriveListBinding},
    BindingEntry{ControlKind::ListBox, makeListBoxBinding},
    BindingEntry{ControlKind::FileListBox, makeFileListBinding},
    BindingEntry{ControlKind::DirListBox, makeDirListBinding},
    BindingEntry{ControlKind::HScrollBar, makeHScrollBarBinding},
    BindingEntry{ControlKind::VScrollBar, makeVScrollBarBinding},
    BindingEntry{ControlKind::Frame, makeFrameBinding},
    BindingEntry{ControlKind::Image, makeImageBinding},
    BindingEntry{ControlKind::PictureBox, makePictureBoxBinding},
    BindingEntry{ControlKind::Chart, makeChartBinding},
    BindingEntry{ControlKind::Timer, nullptr},
    BindingEntry{ControlKind::Menu, nullptr},
};

}  // namespace

// The pointer refers to the constant table itself, so it must not be deleted.
const BindingEntry* bindingEntry(ControlKind kind) {
    for (const BindingEntry& e : BindingTable)
        if (e.kind == kind) return &e;
    return nullptr;
}

std::unique_ptr<ControlBinding> makeBinding(ControlSite& site, forms::Control& control) {
    const BindingEntry* e = bindingEntry(control.kind());
    // A timer has an entry but no factory, so both the entry and its factory are tested before the
    // call.
    return e && e->make ? e->make(site, control) : nullptr;
}

}  // namespace qtui
