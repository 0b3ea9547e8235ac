#include "platform/qt/bindings/text_box_binding.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QTextEdit>

#include <algorithm>

#include "platform/forms/keys.h"
#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/control_widgets.h"
#include "platform/qt/key_mapping.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

// Keys that only move the caret or change the selection of a text box.
bool isCaretKey(const MappedKey& k) {
    if (k.shiftMask & forms::shift::Alt) return false;
    switch (k.keyCode) {
    case forms::key::Left:
    case forms::key::Right:
    case forms::key::Home:
    case forms::key::End:
        return true;
    case forms::key::A:
        return k.shiftMask == forms::shift::Ctrl;   // select all
    default:
        return false;
    }
}

// The style of a box whose every character shows as the box's password character: Qt draws
// the platform's dot unless the style names another.
class PasswordCharStyle : public QProxyStyle {
public:
    PasswordCharStyle(QChar mask, QWidget* owner) : QProxyStyle(QApplication::style()->name()), mask_(mask) {
        setParent(owner);   // goes with its box
    }
    QChar mask() const { return mask_; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_;
};

// Shows `mask` (a Windows-1252 character) for every character of the line.
void showPasswordChar(QLineEdit* line, char mask) {
    auto* current = dynamic_cast<PasswordCharStyle*>(line->style());
    const QString shown = toQt(std::string(1, mask));
    if (current && current->mask() == shown.at(0)) return;
    line->setStyle(new PasswordCharStyle(shown.at(0), line));
    if (current) current->deleteLater();
}

Qt::Alignment horizontalAlignment(forms::Alignment a) {
    return a == forms::Alignment::Right ? Qt::AlignRight : a == forms::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

class TextBoxBinding : public TypedBinding<forms::TextBox, QWidget> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject*, QMouseEvent* e) override;

    KeyRole keyRole(const MappedKey& k) const override {
        // Moving by lines and pages in a multi-line box is the widget's own business (the model
        // keeps no line layout).
        if (model().multiLine() && (k.shiftMask & (forms::shift::Ctrl | forms::shift::Alt)) == 0 &&
            (k.keyCode == forms::key::Up || k.keyCode == forms::key::Down || k.keyCode == forms::key::PageUp ||
             k.keyCode == forms::key::PageDown))
            return KeyRole::Widget;
        // The caret and selection keys (with Shift they select, with Ctrl by words; Ctrl+A selects
        // all) are the platform's once the model's handlers leave the key.
        return isCaretKey(k) ? KeyRole::Editing : KeyRole::Model;
    }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        QWidget* w = nullptr;
        if (model().multiLine()) {
            auto* e = new QTextEdit(parent);
            e->setAcceptRichText(false);
            e->setTabChangesFocus(true);
            e->viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
            FocusFrame::attach(e);   // the style shows only the caret
            w = e;
        } else {
            w = new QLineEdit(parent);
            FocusFrame::attach(w);   // shows while the box has no border of its own
        }
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        w->setAcceptDrops(false);
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        return w;
    }

    void connectWidget() override {
        QWidget* w = widget();
        connect(w, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { contextMenu(at); });
        auto textChanged = [this] {
            if (attached() && !site().syncing) syncText();   // only the model edits the text
        };
        auto selectionMoved = [this] { selectionToModel(); };
        if (auto* line = lineEdit()) {
            connect(line, &QLineEdit::selectionChanged, this, selectionMoved);
            connect(line, &QLineEdit::cursorPositionChanged, this, selectionMoved);
            connect(line, &QLineEdit::textChanged, this, textChanged);
        } else if (auto* edit = textEdit()) {
            connect(edit, &QTextEdit::cursorPositionChanged, this, selectionMoved);
            connect(edit, &QTextEdit::selectionChanged, this, selectionMoved);
            connect(edit, &QTextEdit::textChanged, this, textChanged);
        }
    }

    void showAppearance() override;

    void showText() override {
        const QString text = shown(model().text());
        if (auto* line = lineEdit()) {
            if (line->text() != text) line->setText(text);
        } else if (auto* edit = textEdit()) {
            if (edit->toPlainText() != text) edit->setPlainText(text);
        }
        showSelection();
    }

    void showSelection() override;

    bool setColors(QPalette& pal, const QColor& fore, const QColor& back) const override {
        setFieldColors(pal, fore, back);
        // A locked box that is also disabled only shows a text to read: it keeps its fore colour.
        if (model().locked()) {
            pal.setColor(QPalette::Disabled, QPalette::Text, fore);
            pal.setColor(QPalette::Disabled, QPalette::WindowText, fore);
        }
        return true;
    }
    bool fillsBackground() const override { return false; }

    // A box that became multi-line (or single-line) needs the other widget.
    void appearanceChanged() override {
        if (model().multiLine() != (textEdit() != nullptr))
            remake();
        else
            syncAll();
    }

private:
    QLineEdit* lineEdit() const { return qobject_cast<QLineEdit*>(widget()); }
    QTextEdit* textEdit() const { return qobject_cast<QTextEdit*>(widget()); }
    void contextMenu(const QPoint& at);
    void selectionToModel();

    bool selectionFromWidget_ = false;   // the model takes the selection from the widget
};

void TextBoxBinding::showAppearance() {
    const forms::TextBox& t = model();
    const Qt::Alignment h = horizontalAlignment(t.alignment());
    const bool framed = t.borderStyle() == forms::ControlBorder::FixedSingle;
    if (auto* line = lineEdit()) {
        line->setAlignment(h | Qt::AlignVCenter);
        line->setFrame(framed);
        if (t.passwordChar()) showPasswordChar(line, t.passwordChar());
        line->setEchoMode(t.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
        line->setReadOnly(t.locked());
    } else if (auto* edit = textEdit()) {
        QTextOption opt = edit->document()->defaultTextOption();
        opt.setAlignment(h);
        edit->document()->setDefaultTextOption(opt);
        const bool vbar = t.scrollBars() == forms::ScrollBars::Vertical || t.scrollBars() == forms::ScrollBars::Both;
        const bool hbar = t.scrollBars() == forms::ScrollBars::Horizontal || t.scrollBars() == forms::ScrollBars::Both;
        edit->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(hbar ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        edit->setFrameStyle(framed ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
        edit->setReadOnly(t.locked());
        edit->setTextInteractionFlags(Qt::TextEditorInteraction);
    }
}

void TextBoxBinding::showSelection() {
    if (!widget() || selectionFromWidget_) return;
    SyncScope s(site(), widget());
    const forms::TextBox& t = model();
    const int start = widgetOffset(t.text(), t.selStart());
    const int end = widgetOffset(t.text(), t.selStart() + t.selLength());
    if (auto* line = lineEdit()) {
        if (end > start)
            line->setSelection(start, end - start);
        else
            line->setCursorPosition(start);
    } else if (auto* edit = textEdit()) {
        QTextCursor cur = edit->textCursor();
        cur.setPosition(start);
        if (end > start) cur.setPosition(end, QTextCursor::KeepAnchor);
        edit->setTextCursor(cur);
    }
}

// The user moved the caret or selected with the mouse or the navigation keys: the model learns
// the selection (no event is raised by that).
void TextBoxBinding::selectionToModel() {
    if (!attached() || site().syncing) return;
    int anchor = 0, pos = 0;
    if (auto* line = lineEdit()) {
        if (line->hasSelectedText()) {
            anchor = line->selectionStart();
            pos = line->selectionEnd();
        } else {
            anchor = pos = line->cursorPosition();
        }
    } else if (auto* edit = textEdit()) {
        QTextCursor cur = edit->textCursor();
        anchor = cur.selectionStart();
        pos = cur.selectionEnd();
    } else {
        return;
    }
    forms::TextBox& t = model();
    const int start = modelOffset(t.text(), std::min(anchor, pos));
    const int end = modelOffset(t.text(), std::max(anchor, pos));
    if (start == t.selStart() && end - start == t.selLength()) return;
    ++site().syncing;
    selectionFromWidget_ = true;   // the widget keeps its own caret end of the selection
    t.setSelStart(start);
    t.setSelLength(end - start);
    selectionFromWidget_ = false;
    --site().syncing;
}

// The platform's edit menu, working through the model (a locked or secret box offers less).
void TextBoxBinding::contextMenu(const QPoint& at) {
    forms::TextBox& t = model();
    if (!attached() || !t.acceptsInput()) return;
    QPointer<TextBoxBinding> self(this);
    QMenu m;
    const bool secret = t.passwordChar() != '\0';
    QAction* cut = m.addAction(QStringLiteral("Cu&t"));
    QAction* copy = m.addAction(QStringLiteral("&Copy"));
    QAction* paste = m.addAction(QStringLiteral("&Paste"));
    m.addSeparator();
    QAction* all = m.addAction(QStringLiteral("Select &All"));
    forms::QtHost& host = this->host();
    cut->setEnabled(t.selLength() > 0 && !secret && !t.locked());
    copy->setEnabled(t.selLength() > 0 && !secret);
    paste->setEnabled(!t.locked() && !host.clipboardText().empty());
    QAction* chosen = m.exec(widget()->mapToGlobal(at));
    if (!self || !attached() || !chosen) return;   // the form may have gone meanwhile
    if (chosen == cut)
        userAction([&] {
            host.clipboardSetText(t.selText());
            t.setSelText("");
        });
    else if (chosen == copy)
        userAction([&] { host.clipboardSetText(t.selText()); });
    else if (chosen == paste)
        userAction([&] { t.paste(host.clipboardText()); });
    else if (chosen == all)
        userAction([&] { t.selectAll(); });
}

bool TextBoxBinding::mouseEvent(QObject*, QMouseEvent* e) {
    forms::TextBox& t = model();
    const auto type = e->type();
    if (e->button() == Qt::MiddleButton) {   // the selection paste goes through the model
        if (type == QEvent::MouseButtonPress) userAction([&] { t.paste(host().clipboardText()); });
        return true;
    }
    if (e->button() != Qt::LeftButton) return false;
    // The press placed the caret already; the click follows at once, as the user's next key must
    // find the focus where the click put it. When the form went meanwhile, the event ends here.
    if (type == QEvent::MouseButtonRelease && widget()->rect().contains(e->position().toPoint()))
        return !userAction([&] { t.click(); });
    if (type == QEvent::MouseButtonDblClick) return !userAction([&] { t.doubleClick(); });
    return false;
}

}  // namespace

std::unique_ptr<ControlBinding> makeTextBoxBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<TextBoxBinding>(site, control);
}

}  // namespace qtui
