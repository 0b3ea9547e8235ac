#pragma once
// ListBox and ComboBox. ListIndex −1 means nothing is selected. Setting ListIndex or
// Selected(i) in code raises Click when it changes, as the user's choice does.
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

// The item list both kinds share: AddItem (append, sorted insertion, or before an index),
// RemoveItem, Clear, List(i), ItemData(i).
class ItemList {
public:
    int listCount() const { return static_cast<int>(items_.size()); }
    // List(i): "" for an index past the end; an index < 0 → 381.
    std::string list(int i) const;
    const std::vector<std::string>& items() const { return items_; }
    long itemData(int i) const;            // out of range → 381
    void setItemData(int i, long value);
    bool sorted() const { return sorted_; }
    int findExact(std::string_view text) const;   // first equal entry (ignoring case), or −1

protected:
    int insertPosition(std::string_view text, int index) const;   // index −1 = append / sorted
    void checkIndex(int i) const;                                 // 0..count-1 else 381
    std::vector<std::string> items_;
    std::vector<long> data_;
    bool sorted_ = false;
};

// ---------------------------------------------------------------------------------------------
enum class MultiSelect { None = 0, Simple = 1 };

struct ListBoxEvents : KeyEvents {
    Event<> onClick;
    Event<> onDblClick;
};

class ListBox : public ControlWith<ListBoxEvents>, public ItemList {
public:
    ListBox(Form& form, std::string name);
    ListBox(Frame& frame, std::string name);

    void addItem(std::string_view text, int index = -1);   // index 0..count, else 5
    void removeItem(int index);                              // out of range → 5
    void clear();
    void setList(int index, std::string_view text);         // out of range → 381
    void setSorted(bool on);                                 // design

    int listIndex() const { return listIndex_; }
    void setListIndex(int index);    // −1 .. count−1 (else 380); Click when it changes
    bool selected(int index) const;  // out of range → 381
    void setSelected(int index, bool on);   // Click when it changes
    int selCount() const;
    std::string text() const;        // the selected (current) item, "" when none
    MultiSelect multiSelect() const { return multi_; }
    void setMultiSelect(MultiSelect m);     // design
    int topIndex() const { return topIndex_; }
    void setTopIndex(int index);
    int visibleRows() const;         // whole rows that fit the height

    // ---- user input ----
    bool chooseItem(int index);      // a click on a line (toggles it in a simple multi-select)
    bool doubleClickItem(int index);
    bool doubleClick() override;     // on the current line
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    void userMoveTo(int index);
    void afterListChange();
    int listIndex_ = -1;
    int topIndex_ = 0;
    MultiSelect multi_ = MultiSelect::None;
    std::vector<char> selected_;     // simple multi-select only
};

// ---------------------------------------------------------------------------------------------
enum class ComboStyle { DropDownCombo = 0, SimpleCombo = 1, DropDownList = 2 };

struct ComboBoxEvents : KeyEvents {
    Event<> onClick;
    Event<> onChange;     // editable styles: the edit text changed
    Event<> onDropDown;
};

class ComboBox : public ControlWith<ComboBoxEvents>, public ItemList {
public:
    ComboBox(Form& form, std::string name);
    ComboBox(Frame& frame, std::string name);

    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle s);                             // design
    bool editable() const { return style_ != ComboStyle::DropDownList; }

    void addItem(std::string_view text, int index = -1);
    void removeItem(int index);
    void clear();                                            // items, selection and text; no event
    void setList(int index, std::string_view text);
    void setSorted(bool on);

    int listIndex() const { return listIndex_; }
    void setListIndex(int index);    // −1 .. count−1 (else 380); Click when it changes
    const std::string& text() const { return text_; }
    // Editable: Change when it differs. Drop-down list: selects the equal entry ("" selects
    // nothing); any other text → 383.
    void setText(std::string_view text);

    // ---- user input ----
    bool chooseItem(int index);      // pick an entry from the drop-down
    bool dropDown();                 // open the list (DropDown event)
    bool replaceText(std::string_view text);   // editable: the user retypes the edit text
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    void selectSilently(int index);
    std::string text_;
    int listIndex_ = -1;
    ComboStyle style_ = ComboStyle::DropDownCombo;
};

}  // namespace forms
