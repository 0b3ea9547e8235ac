#pragma once
// Menu items: top-level menus of the form's menu bar and their items, with submenus,
// separators (caption "-") and menu arrays. A top-level menu's Click runs when it opens, before
// its drop-down is shown.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

struct MenuEvents {
    Event<> onClick;
};

class Menu : public ControlWith<MenuEvents> {
public:
    Menu(Form& form, std::string name);            // a top-level menu
    Menu(Menu& parent, std::string name);          // an item of `parent`'s drop-down

    Menu* parentMenu() const { return parent_; }
    std::vector<Menu*> items() const;              // direct children in creation order
    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    bool isSeparator() const { return caption_ == "-"; }
    bool checked() const { return checked_; }
    void setChecked(bool on);
    std::string shortcut;                          // shown only (e.g. "Ctrl+O")

    // ---- user input ----
    // Open the path to this item as the user does: each closed ancestor's Click (opening it),
    // then this item's Click. Stops when something on the way is hidden or disabled.
    bool choose();
    bool click() override;                          // this item only (the menu is already open)
    std::string mnemonicCaption() const override;  // top-level menus only
    void mnemonicAction() override;

    bool menuUsable() const;                       // visible and enabled along the whole path

private:
    Menu* parent_ = nullptr;
    std::string caption_;
    bool checked_ = false;
};

}  // namespace forms
