#include "platform/qt/bindings/combo_box_binding.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

// The list that drops down is as wide as its longest entry (and never narrower than the box), so
// that no entry is cut, whatever names it holds (the installed fonts, for one).
void fitListToEntries(QComboBox* box) {
    QAbstractItemView* list = box->view();
    // The widest line as the list draws it, the list's frame and a scroll bar beside it.
    const int widest = box->count() == 0 ? 0 : list->sizeHintForColumn(box->modelColumn());
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(widest <= 0 ? 0 : widest + 2 * list->frameWidth() + scrollBar);
}

// What every drop-down list shares: a choice from the list goes to the model, the list's
// lines take the control's font, and the colours are an entry field's.
template <class Model>
class DropDownBinding : public TypedBinding<Model, QComboBox> {
    using Base = TypedBinding<Model, QComboBox>;

public:
    using Base::Base;
    bool hasList() const override { return true; }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* b = new QComboBox(parent);
        b->setInsertPolicy(QComboBox::NoInsert);
        return b;
    }

    void connectWidget() override {
        QObject::connect(this->view(), &QComboBox::activated, this, [this](int index) {
            if (!this->attached()) return;
            if (this->userAction([&] { this->model().chooseItem(index); })) this->syncAll();
        });
    }

    void showFont(const QFont& font) override {
        Base::showFont(font);
        this->view()->view()->setFont(font);
        fitListToEntries(this->view());
    }

    bool setColors(QPalette& pal, const QColor& fore, const QColor& back) const override {
        ControlBinding::setFieldColors(pal, fore, back);
        return true;
    }

    QWidget* focusWidget() const override {
        QComboBox* box = this->view();
        return box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
    }
};

class ComboBoxBinding : public DropDownBinding<forms::ComboBox> {
public:
    using DropDownBinding::DropDownBinding;

    bool mouseEvent(QObject*, QMouseEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
            userAction([this] { model().dropDown(); });
        return false;
    }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* box = static_cast<QComboBox*>(DropDownBinding::makeWidget(parent));
        if (model().editable()) {
            box->setEditable(true);
            box->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
            box->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        }
        return box;
    }

    void connectWidget() override {
        DropDownBinding::connectWidget();
        if (QLineEdit* edit = view()->lineEdit())
            connect(edit, &QLineEdit::textChanged, this, [this] {
                if (attached() && !site().syncing) syncText();   // only the model edits the text
            });
    }

    // A text the program puts into the box shows from its start, as a chosen entry does; while the
    // user types into the box the caret stays at the end of what was typed.
    void showText() override {
        QLineEdit* edit = view()->lineEdit();
        if (!edit) return;
        const QString text = toQt(model().text());
        if (edit->text() == text) return;
        edit->setText(text);
        if (!edit->hasFocus()) edit->setCursorPosition(0);
    }

    void showValue() override {
        view()->setCurrentIndex(model().listIndex());
        if (QLineEdit* edit = view()->lineEdit()) {
            edit->setText(toQt(model().text()));
            edit->setCursorPosition(0);
        }
    }

    void fillList() override {
        view()->clear();
        for (const std::string& item : model().items()) view()->addItem(toQt(item));
        fitListToEntries(view());
    }
};

class DriveListBinding : public DropDownBinding<forms::DriveListBox> {
public:
    using DropDownBinding::DropDownBinding;

protected:
    void showValue() override { view()->setCurrentIndex(model().listIndex()); }

    void fillList() override {
        view()->clear();
        for (int i = 0; i < model().listCount(); ++i) view()->addItem(toQt(model().list(i)));
        fitListToEntries(view());
    }
};

}  // namespace

std::unique_ptr<ControlBinding> makeComboBoxBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<ComboBoxBinding>(site, control);
}

std::unique_ptr<ControlBinding> makeDriveListBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<DriveListBinding>(site, control);
}

}  // namespace qtui
