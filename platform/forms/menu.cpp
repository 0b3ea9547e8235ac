/*
 * Keeps menus as a tree linked by parent pointers, with children found by scanning the form's
 * controls. Choosing an item runs Click from the top-level menu down to it.
 */
#include "platform/forms/menu.h"

#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace forms {

Menu::Menu(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Menu, std::move(name)) {}

Menu::Menu(Menu& parent, std::string name)
    : ControlWith(parent.form(), nullptr, ControlKind::Menu, std::move(name)), parent_(&parent) {}

std::vector<Menu*> Menu::items() const {
    std::vector<Menu*> v;
    for (Control* c : form().controls())
        if (c->kind() == ControlKind::Menu && static_cast<Menu*>(c)->parent_ == this)
            v.push_back(static_cast<Menu*>(c));
    return v;
}

void Menu::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
}

void Menu::setChecked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    notify(What::Checked);
}

// A hidden or disabled ancestor makes the item unusable; the separator test looks at the item
// alone.
bool Menu::menuUsable() const {
    for (const Menu* m = this; m; m = m->parent_)
        if (!m->visible() || !m->enabled()) return false;
    return !isSeparator();
}

bool Menu::click() {
    if (!host().acceptsInput(form(), this)) return false;
    raise(&Events::onClick);
    return true;
}

bool Menu::choose() {
    std::vector<Menu*> path;
    // Inserting at the front turns the walk upwards into an order from the top-level menu down.
    for (Menu* m = this; m; m = m->parent_) path.insert(path.begin(), m);
    for (Menu* m : path)
        if (!m->click()) return false;   // opening a menu runs its Click, which may change the items
    return true;
}

std::string Menu::mnemonicCaption() const { return parent_ ? std::string() : caption_; }

void Menu::mnemonicAction() { click(); }

}  // namespace forms
