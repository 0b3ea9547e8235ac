#include "platform/qt/bindings/list_box_binding.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <string>
#include <vector>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/bindings/scroll_bar_binding.h"
#include "platform/qt/control_widgets.h"
#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

// A list line as shown: every TAB moves on to the next stop of eight characters.
QString expandTabs(std::string_view line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t') {
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += ch;
        }
    }
    return toQt(out);
}

// The folders from the root down to `path` ("/", "/home", "/home/ann").
std::vector<std::string> ancestorsDown(const std::string& path) {
    std::vector<std::string> v{"/"};
    std::string cur;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) {
            cur += "/" + path.substr(i, j - i);
            v.push_back(cur);
        }
        i = j + 1;
    }
    return v;
}

std::string lastComponent(const std::string& path) {
    std::size_t s = path.find_last_of('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}

// What every list of lines shares: the widget shows the model's selection (the model decides
// what a click selects), a click or double click on a line goes to the model, and the colours
// are an entry field's.
template <class Model>
class LinesBinding : public TypedBinding<Model, QListWidget> {
    using Base = TypedBinding<Model, QListWidget>;

public:
    using Base::Base;
    bool hasList() const override { return true; }

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override {
        QListWidget* view = this->view();
        if (receiver != view->viewport()) return false;
        const auto type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return type == QEvent::MouseButtonRelease;
        if (e->button() != Qt::LeftButton) return true;
        const int row = view->indexAt(e->position().toPoint()).row();
        if (row < 0) return true;
        const int index = indexOfRow(row);
        const bool dbl = type == QEvent::MouseButtonDblClick;
        Model& m = this->model();
        const bool still = this->userAction([&] { dbl ? m.doubleClickItem(index) : m.chooseItem(index); });
        if (still && !this->site().listPending(nullptr)) this->syncValue();
        return true;
    }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::MultiSelection);   // shows what the model selects
        l->setUniformItemSizes(true);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        drawThumbDarkerThanTrack(l->verticalScrollBar());
        FocusFrame::attach(l);   // the style marks only the current line, an empty list nothing
        return l;
    }

    bool setColors(QPalette& pal, const QColor& fore, const QColor& back) const override {
        ControlBinding::setFieldColors(pal, fore, back);
        return true;
    }

    // The model's index of a line of the widget.
    virtual int indexOfRow(int row) const { return row; }
};

class ListBoxBinding : public LinesBinding<forms::ListBox> {
public:
    using LinesBinding::LinesBinding;

protected:
    void fillList() override {
        QListWidget* q = view();
        q->clear();
        for (const std::string& item : model().items()) q->addItem(expandTabs(item));
        // A list filled again starts at the model's top entry (the first after Clear), not where
        // the last user scrolled the old entries to.
        const int top = model().topIndex();
        if (top > 0 && top < q->count())
            q->scrollToItem(q->item(top), QAbstractItemView::PositionAtTop);
        else
            q->verticalScrollBar()->setValue(0);
    }

    void showValue() override {
        const forms::ListBox& l = model();
        QListWidget* q = view();
        for (int i = 0; i < q->count() && i < l.listCount(); ++i) {
            const bool on = l.multiSelect() == forms::MultiSelect::Simple ? l.selected(i) : i == l.listIndex();
            q->item(i)->setSelected(on);
        }
        if (l.listIndex() >= 0 && l.listIndex() < q->count()) {
            q->setCurrentRow(l.listIndex(), QItemSelectionModel::NoUpdate);
            q->scrollToItem(q->item(l.listIndex()));
        }
    }
};

class FileListBinding : public LinesBinding<forms::FileListBox> {
public:
    using LinesBinding::LinesBinding;

protected:
    void fillList() override {
        view()->clear();
        for (int i = 0; i < model().listCount(); ++i) view()->addItem(toQt(model().list(i)));
    }

    void showValue() override {
        const int chosen = model().listIndex();
        QListWidget* q = view();
        for (int i = 0; i < q->count(); ++i) q->item(i)->setSelected(i == chosen);
        if (chosen >= 0 && chosen < q->count()) q->scrollToItem(q->item(chosen));
    }
};

// The folder list shows the folders from the root down to the current one, each indented one
// step further, then the current folder's subfolders: the model's lines are these last ones.
class DirListBinding : public LinesBinding<forms::DirListBox> {
public:
    using LinesBinding::LinesBinding;

protected:
    int indexOfRow(int row) const override { return row - static_cast<int>(ancestorsDown(model().path()).size()); }

    void fillList() override {
        const forms::DirListBox& l = model();
        QListWidget* q = view();
        q->clear();
        const std::vector<std::string> up = ancestorsDown(l.path());
        for (std::size_t i = 0; i < up.size(); ++i)
            q->addItem(QString(static_cast<qsizetype>(i * 2), u' ') +
                       toQt(i == 0 ? std::string("/") : lastComponent(up[i])));
        for (int i = 0; i < l.listCount(); ++i)
            q->addItem(QString(static_cast<qsizetype>(up.size() * 2), u' ') + toQt(lastComponent(l.list(i))));
    }

    void showValue() override {
        const forms::DirListBox& l = model();
        QListWidget* q = view();
        const int row = l.listIndex() + static_cast<int>(ancestorsDown(l.path()).size());
        for (int i = 0; i < q->count(); ++i) q->item(i)->setSelected(i == row);
    }
};

}  // namespace

std::unique_ptr<ControlBinding> makeListBoxBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ListBoxBinding>(site, control);
}

std::unique_ptr<ControlBinding> makeFileListBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<FileListBinding>(site, control);
}

std::unique_ptr<ControlBinding> makeDirListBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<DirListBinding>(site, control);
}

}  // namespace qtui
