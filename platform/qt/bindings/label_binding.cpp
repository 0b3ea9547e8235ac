/*
 * Shows a label model on a QLabel and passes its clicks and double clicks to the model. Alignment
 * and border are set as appearance, and the caption is converted according to the font.
 */
#include "platform/qt/bindings/label_binding.h"

#include <QLabel>

#include "platform/qt/bindings/control_binding.h"
#include "platform/qt/qt_text.h"
#include "platform/qt_print/qt_printer.h"

namespace qtui {

namespace {

class LabelBinding : public TypedBinding<forms::Label, QLabel> {
public:
    using TypedBinding::TypedBinding;

    bool mouseEvent(QObject* receiver, QMouseEvent* e) override { return clicksAndDoubleClicks(receiver, e); }

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* l = new QLabel(parent);
        // Left to detect the format itself, QLabel would render a caption such as <b>x</b> as bold
        // markup instead of showing its characters.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    }

    void showAppearance() override {
        const forms::Label& l = model();
        // Any alignment other than Right or Center falls back to left.
        const Qt::Alignment h = l.alignment() == forms::Alignment::Right    ? Qt::AlignRight
                                : l.alignment() == forms::Alignment::Center ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft;
        view()->setAlignment(h | Qt::AlignTop);
        view()->setFrameStyle(l.borderStyle() == forms::ControlBorder::FixedSingle ? (QFrame::Panel | QFrame::Sunken)
                                                                                   : QFrame::NoFrame);
    }

    void showText() override {
        const std::string& caption = model().caption();
        // The font decides how the caption is converted, which is why the base class shows the
        // text again after a font change.
        const bool symbol = print::QtPrinter::isSymbolFont(model().fontName());
        view()->setText(symbol ? symbolText(caption) : withoutMnemonics(caption));
    }

    // A transparent label leaves its background unfilled, so what its parent paints shows behind
    // the text.
    bool fillsBackground() const override { return !model().backStyleTransparent(); }
};

}  // namespace

std::unique_ptr<ControlBinding> makeLabelBinding(ControlSite& site, forms::Control& control) {
    return std::make_unique<LabelBinding>(site, control);
}

}  // namespace qtui
