/*
 * Implements a list box and a combo box over a shared item store, which keeps entry texts and
 * their numeric data in two parallel vectors. A setter called by the program checks its index,
 * stores the value, notifies the host and then raises the event, so a handler sees the new state.
 * User input first asks whether the control accepts input, takes the focus, asks again and then
 * mostly ends in those same setters. Keys are tried as navigation by key code first and as typed
 * characters afterwards. Rejected arguments leave as a BasicError.
 */
#include "platform/forms/list_controls.h"

#include <algorithm>

#include "platform/basic/basic.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"

namespace forms {

namespace {

// Type-ahead: the first entry after `current` (wrapping round) that starts with the typed
// character, letters matched without regard to case; -1 when there is none.
int nextEntryStartingWith(const std::vector<std::string>& items, int current, int keyAscii) {
    const int n = static_cast<int>(items.size());
    const unsigned char want = basic::upperByte(static_cast<unsigned char>(keyAscii));
    // Starting at 1 and ending at n tries the current entry last: with n = 3 and current = 1 the
    // order is 2, 0, 1. A current of -1 begins at entry 0.
    for (int k = 1; k <= n; ++k) {
        int i = (current + k) % n;
        if (i < 0) i += n;
        const std::string& s = items[static_cast<std::size_t>(i)];
        if (!s.empty() && basic::upperByte(static_cast<unsigned char>(s[0])) == want) return i;
    }
    return -1;
}

// Never returns, so callers can go on to use an index straight after their check. A number without
// its own case gets the general property message.
[[noreturn]] void fail(int number) {
    switch (number) {
    case err::InvalidProcedureCall: throw basic::BasicError(number, "Invalid procedure call or argument");
    case err::InvalidPropertyArrayIndex: throw basic::BasicError(number, "Invalid property array index");
    case err::TextReadOnly: throw basic::BasicError(number, "'Text' property is read-only");
    default: throw basic::BasicError(number, "Invalid property value");
    }
}
// Sorts a list's entries in folded byte order, keeping each entry's item data with it.
void sortEntries(std::vector<std::string>& items, std::vector<long>& data) {
    // Sorts positions instead of the entries, so that one order can rearrange both vectors. Texts
    // {"b", "A"} with data {7, 9} give the order {1, 0}, hence {"A", "b"} and {9, 7}. The stable
    // sort leaves entries that differ only in case in their earlier order.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return basic::compareNoCase(items[a], items[b]) < 0;
    });
    std::vector<std::string> it;
    std::vector<long> d;
    for (std::size_t i : order) {
        it.push_back(items[i]);
        d.push_back(data[i]);
    }
    items = std::move(it);
    data = std::move(d);
}

}  // namespace

// ---- ItemList -----------------------------------------------------------------------------
std::string ItemList::list(int i) const {
    if (i < 0) fail(err::InvalidPropertyArrayIndex);
    return i < listCount() ? items_[static_cast<std::size_t>(i)] : std::string();
}

void ItemList::checkIndex(int i) const {
    if (i < 0 || i >= listCount()) fail(err::InvalidPropertyArrayIndex);
}

long ItemList::itemData(int i) const {
    checkIndex(i);
    return data_[static_cast<std::size_t>(i)];
}

void ItemList::setItemData(int i, long value) {
    checkIndex(i);
    data_[static_cast<std::size_t>(i)] = value;
}

int ItemList::findExact(std::string_view text) const {
    for (int i = 0; i < listCount(); ++i)
        if (basic::equalsNoCase(items_[static_cast<std::size_t>(i)], text)) return i;
    return -1;
}

int ItemList::insertPosition(std::string_view text, int index) const {
    // An explicit index is taken as it is, also when the list is sorted; the search for a sorted
    // place runs for -1 alone. An index equal to the count appends.
    if (index >= 0) {
        if (index > listCount()) fail(err::InvalidProcedureCall);
        return index;
    }
    if (index != -1) fail(err::InvalidProcedureCall);
    if (!sorted_) return listCount();
    // Equal entries are stepped over, so a duplicate lands behind those already there: "b" added
    // to a, B, c gets position 2.
    int pos = 0;
    while (pos < listCount() && basic::compareNoCase(items_[static_cast<std::size_t>(pos)], text) <= 0) ++pos;
    return pos;
}

// ---- ListBox ------------------------------------------------------------------------------
ListBox::ListBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::ListBox, std::move(name)) {}
ListBox::ListBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::ListBox, std::move(name)) {}

// Run after entries are added, removed or cleared. It pulls the top line back into the list: when
// five entries shrink to three, a top index of 4 becomes 2, and an empty list gives 0.
void ListBox::afterListChange() {
    if (topIndex_ >= listCount()) topIndex_ = std::max(0, listCount() - 1);
    notify(What::List);
}

// The position is worked out first because that step can throw, and nothing has been changed by
// then. The marks in selected_ grow along with the entries in multi-select mode; in single mode
// they are not read, and setMultiSelect rebuilds them.
void ListBox::addItem(std::string_view text, int index) {
    const int pos = insertPosition(text, index);
    items_.insert(items_.begin() + pos, std::string(text));
    data_.insert(data_.begin() + pos, 0);
    if (multi_ != MultiSelect::None) selected_.insert(selected_.begin() + pos, 0);
    if (listIndex_ >= pos) ++listIndex_;   // the selection stays on its item
    afterListChange();
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= listCount()) fail(err::InvalidProcedureCall);
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    if (multi_ != MultiSelect::None) selected_.erase(selected_.begin() + index);
    // Removing the current entry leaves nothing current, and removing one before it shifts the
    // index down so that it stays on its entry. Neither raises Click.
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    afterListChange();
}

void ListBox::clear() {
    items_.clear();
    data_.clear();
    selected_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    afterListChange();
}

void ListBox::setList(int index, std::string_view text) {
    checkIndex(index);
    // The comparison is exact, so a change of case alone is still stored and reported.
    if (items_[static_cast<std::size_t>(index)] == text) return;
    items_[static_cast<std::size_t>(index)] = std::string(text);
    notify(What::List);
}

void ListBox::setSorted(bool on) {
    sorted_ = on;
    if (on) {
        // Design time: keep entries and their data together.
        sortEntries(items_, data_);
        // The index and the marks refer to positions, which mean other entries after the sort, so
        // both are reset, without a Click. Switching sorting off leaves the entries in their
        // present order.
        listIndex_ = -1;
        std::fill(selected_.begin(), selected_.end(), 0);
        notify(What::List);
    }
}

void ListBox::setMultiSelect(MultiSelect m) {
    multi_ = m;
    // Makes the marks match the entry count again, which the multi-select code relies on when it
    // indexes them. The current entry carries over as the one marked entry.
    selected_.assign(items_.size(), 0);
    if (m != MultiSelect::None && listIndex_ >= 0) selected_[static_cast<std::size_t>(listIndex_)] = 1;
    notify(What::Appearance);
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= listCount()) fail(err::InvalidPropertyValue);
    // Choosing the current entry again raises nothing. Callers that want a Click in that case
    // raise it themselves, as chooseItem does.
    if (index == listIndex_) return;
    listIndex_ = index;
    notify(What::ListIndex);
    raise(&Events::onClick);
}

bool ListBox::selected(int index) const {
    checkIndex(index);
    // In single mode the answer comes from the index and not from the marks, so there is one
    // source of truth.
    if (multi_ == MultiSelect::None) return index == listIndex_;
    return selected_[static_cast<std::size_t>(index)] != 0;
}

void ListBox::setSelected(int index, bool on) {
    checkIndex(index);
    // In single mode, switching off an entry that is not current has no effect; switching off the
    // current one leaves nothing selected.
    if (multi_ == MultiSelect::None) {
        if (on)
            setListIndex(index);
        else if (index == listIndex_)
            setListIndex(-1);
        return;
    }
    char& s = selected_[static_cast<std::size_t>(index)];
    if ((s != 0) == on) return;
    s = on ? 1 : 0;
    // The index moves to the entry whether its mark was set or cleared, so in multi-select mode it
    // is a caret and does not prove that the entry is selected.
    listIndex_ = index;
    notify(What::Selected);
    raise(&Events::onClick);
}

int ListBox::selCount() const {
    if (multi_ == MultiSelect::None) return listIndex_ >= 0 ? 1 : 0;
    // Counting the value 1 works because marks are stored as 0 or 1 and nothing else.
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

std::string ListBox::text() const {
    return listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)] : std::string();
}

void ListBox::setTopIndex(int index) {
    if (index < 0 || (index >= listCount() && listCount() > 0)) fail(err::InvalidPropertyValue);
    if (index == topIndex_) return;
    topIndex_ = index;
    notify(What::Appearance);
}

int ListBox::visibleRows() const {
    const double row = host().textHeight(font());
    // Guards the division below. With a height of 1000 and a row of 195, (1000 - 60) / 195 = 4.8
    // gives 4 rows.
    if (row <= 0) return 0;
    return static_cast<int>((height() - 60) / row);   // whole rows inside the border
}

bool ListBox::chooseItem(int index) {
    if (!acceptsInput() || index < 0 || index >= listCount()) return false;
    setFocus();
    // Asked again because the control may have stopped accepting input while the focus moved. The
    // click then counts as handled but selects nothing.
    if (!acceptsInput()) return true;
    if (multi_ == MultiSelect::Simple) {
        char& s = selected_[static_cast<std::size_t>(index)];
        s = s ? 0 : 1;
        listIndex_ = index;
        notify(What::Selected);
        raise(&Events::onClick);
    } else if (index == listIndex_) {
        // A click on the line already chosen is still a click: the program may act on it again
        // (choosing the same target for another row, for one).
        raise(&Events::onClick);
    } else {
        setListIndex(index);
    }
    return true;
}

bool ListBox::doubleClickItem(int index) {
    if (!acceptsInput() || index < 0 || index >= listCount()) return false;
    setFocus();
    // In single mode this raises Click only if the line was not yet current. In multi-select mode
    // the caret moves and Click is raised, but the marks stay as they are.
    if (multi_ == MultiSelect::None)
        setListIndex(index);
    else if (listIndex_ != index) {
        listIndex_ = index;
        notify(What::ListIndex);
        raise(&Events::onClick);
    }
    // The Click handler may have disabled the control or opened something over it, so DblClick
    // needs its own test.
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

bool ListBox::doubleClick() {
    if (listIndex_ < 0) return false;
    return doubleClickItem(listIndex_);
}

void ListBox::userMoveTo(int index) {
    // An empty list must leave here: the clamp below would get an upper bound of -1 under its
    // lower bound of 0, which std::clamp does not allow.
    if (listCount() == 0) return;
    index = std::clamp(index, 0, listCount() - 1);
    if (multi_ == MultiSelect::None) {
        setListIndex(index);
    } else if (index != listIndex_) {
        listIndex_ = index;   // the caret moves; Space toggles
        notify(What::ListIndex);
    }
}

void ListBox::keyAction(int keyCode, int, int keyAscii) {
    // At least one row, so that the page keys still move in a box too low to show a whole line.
    const int rows = std::max(1, visibleRows());
    switch (keyCode) {
    // The targets may lie outside the list, since userMoveTo clamps them. With nothing current, Up
    // and Down both go to entry 0, and PageDown counts from entry 0: with 5 rows it goes to 5.
    case key::Up: userMoveTo(listIndex_ < 0 ? 0 : listIndex_ - 1); return;
    case key::Down: userMoveTo(listIndex_ + 1); return;
    case key::PageUp: userMoveTo(listIndex_ - rows); return;
    case key::PageDown: userMoveTo(std::max(0, listIndex_) + rows); return;
    case key::Home: userMoveTo(0); return;
    case key::End: userMoveTo(listCount() - 1); return;
    default: break;
    }
    if (keyAscii == ' ' && multi_ == MultiSelect::Simple && listIndex_ >= 0) {
        char& s = selected_[static_cast<std::size_t>(listIndex_)];
        s = s ? 0 : 1;
        notify(What::Selected);
        raise(&Events::onClick);
        return;
    }
    // Leaves out -1, control characters and the blank. Since the search starts behind the current
    // entry, typing the same letter again walks through the entries that begin with it.
    if (keyAscii > 32) {
        if (const int i = nextEntryStartingWith(items_, listIndex_, keyAscii); i >= 0) userMoveTo(i);
    }
}

// ---- ComboBox -----------------------------------------------------------------------------
ComboBox::ComboBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::ComboBox, std::move(name)) {}
ComboBox::ComboBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::ComboBox, std::move(name)) {}

void ComboBox::setStyle(ComboStyle s) {
    style_ = s;
    notify(What::Appearance);
}

void ComboBox::addItem(std::string_view text, int index) {
    const int pos = insertPosition(text, index);
    items_.insert(items_.begin() + pos, std::string(text));
    data_.insert(data_.begin() + pos, 0);
    // Keeps the index on its entry when a new one goes in at or before it. The text still fits, so
    // it is left alone and no Click is raised.
    if (listIndex_ >= pos) ++listIndex_;
    notify(What::List);
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= listCount()) fail(err::InvalidProcedureCall);
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        // A drop-down list shows the text of its selected entry, so that text goes with the entry.
        // In the editable styles it belongs to the user and stays.
        if (!editable()) text_.clear();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    notify(What::List);
}

void ComboBox::clear() {
    items_.clear();
    data_.clear();
    listIndex_ = -1;
    text_.clear();
    notify(What::List);
}

void ComboBox::setList(int index, std::string_view text) {
    checkIndex(index);
    if (items_[static_cast<std::size_t>(index)] == text) return;
    items_[static_cast<std::size_t>(index)] = std::string(text);
    // Keeps the shown text equal to the selected entry in a drop-down list; an editable combo
    // keeps what was typed.
    if (index == listIndex_ && !editable()) text_ = std::string(text);
    notify(What::List);
}

void ComboBox::setSorted(bool on) {
    sorted_ = on;
    if (on) {
        sortEntries(items_, data_);
        listIndex_ = -1;
        notify(What::List);
    }
}

// Stores index and text together and notifies the host, but raises no event. The index must be -1
// or a valid position, as it is not checked here.
void ComboBox::selectSilently(int index) {
    listIndex_ = index;
    text_ = index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
    notify(What::ListIndex);
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= listCount()) fail(err::InvalidPropertyValue);
    if (index == listIndex_) return;
    selectSilently(index);
    raise(&Events::onClick);
}

void ComboBox::setText(std::string_view text) {
    // A drop-down list takes a text as a choice of entry, so a change raises Click and not Change.
    if (!editable()) {
        if (text.empty()) {
            setListIndex(-1);
            return;
        }
        const int i = findExact(text);
        if (i < 0) fail(err::TextReadOnly);
        setListIndex(i);
        return;
    }
    // This comparison is exact while findExact ignores case: going from "abc" to "ABC" raises
    // Change but can stay on the same entry.
    if (text == text_) return;
    text_ = std::string(text);
    const int i = findExact(text);
    if (i != listIndex_) listIndex_ = i;   // follows an equal entry, without Click
    notify(What::Text);
    raise(&Events::onChange);
}

bool ComboBox::chooseItem(int index) {
    if (!acceptsInput() || index < 0 || index >= listCount()) return false;
    setFocus();
    // Tested again after the focus change, as in the list box; the result is true even if nothing
    // was chosen.
    if (acceptsInput()) setListIndex(index);
    return true;
}

bool ComboBox::dropDown() {
    if (!acceptsInput()) return false;
    setFocus();
    if (acceptsInput()) raise(&Events::onDropDown);
    return true;
}

bool ComboBox::replaceText(std::string_view text) {
    // A drop-down list refuses retyped text here, so the user cannot run into the read-only error
    // of setText.
    if (!acceptsInput() || !editable()) return false;
    setFocus();
    if (acceptsInput()) setText(text);
    return true;
}

void ComboBox::keyAction(int keyCode, int, int keyAscii) {
    // Returns early on an empty list, for which the clamp bounds would be reversed.
    auto moveTo = [&](int i) {
        if (listCount() == 0) return;
        setListIndex(std::clamp(i, 0, listCount() - 1));
    };
    switch (keyCode) {
    case key::Up: moveTo(listIndex_ < 0 ? 0 : listIndex_ - 1); return;
    case key::Down: moveTo(listIndex_ + 1); return;
    // In an editable combo Home and End are consumed without effect, so they neither change the
    // entry nor reach the typing code below.
    case key::Home:
        if (!editable()) moveTo(0);
        return;
    case key::End:
        if (!editable()) moveTo(listCount() - 1);
        return;
    default: break;
    }
    if (keyAscii < 0) return;
    if (editable()) {
        // Edits a copy, because setText compares with text_ to decide whether anything changed;
        // editing text_ in place would suppress Change. Characters are added and removed at the
        // end of the text, and control characters other than Backspace are ignored.
        std::string t = text_;
        if (keyAscii == ascii::Backspace) {
            if (!t.empty()) t.pop_back();
        } else if (keyAscii >= 32) {
            t.push_back(static_cast<char>(keyAscii));
        } else {
            return;
        }
        setText(t);
        return;
    }
    if (keyAscii > 32) {
        // The search begins behind the current entry, and moving to the entry already current
        // raises no Click.
        if (const int i = nextEntryStartingWith(items_, listIndex_, keyAscii); i >= 0) moveTo(i);
    }
}

}  // namespace forms
