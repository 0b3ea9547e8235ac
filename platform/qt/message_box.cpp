/*
 * Builds a message box, runs it until it is answered and translates the clicked button into a
 * result. showMessageBox takes the buttons from buttonsOf and asks closeAnswer what closing the
 * box stands for. Where closing stands for nothing, it locks the box through ProgramMessageBox,
 * which then refuses Escape and the close request.
 */
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/help_key.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_title.h"

namespace qtui {

namespace {

constexpr int TitleBarDecorations = 140;   // pixels: the frame's icon, buttons and margins

class ProgramMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set to false before the box runs when only a button may end it; both handlers below read it.
    bool closable = true;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!closable && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // A close that follows a button click must still go through, so only a close without a
        // clicked button is refused.
        if (!closable && !clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

struct ButtonSpec {
    const char* caption;
    forms::MsgResult result;
    QMessageBox::ButtonRole role;
};

// The order matters: showMessageBox picks the default button by its index in this list. The roles,
// not the order, guide where the platform's style places each button.
std::vector<ButtonSpec> buttonsOf(forms::MsgButtons b) {
    using R = forms::MsgResult;
    switch (b) {
    case forms::MsgButtons::OK: return {{"OK", R::OK, QMessageBox::AcceptRole}};
    case forms::MsgButtons::OKCancel:
        return {{"OK", R::OK, QMessageBox::AcceptRole}, {"Cancel", R::Cancel, QMessageBox::RejectRole}};
    case forms::MsgButtons::YesNo:
        return {{"&Yes", R::Yes, QMessageBox::YesRole}, {"&No", R::No, QMessageBox::NoRole}};
    case forms::MsgButtons::RetryCancel:
        return {{"&Retry", R::Retry, QMessageBox::AcceptRole}, {"Cancel", R::Cancel, QMessageBox::RejectRole}};
    }
    // A value outside the enumeration still gets one button, so the list is never empty and its
    // first entry can be used unchecked.
    return {{"OK", R::OK, QMessageBox::AcceptRole}};
}

}  // namespace

// A title 300 pixels wide asks for 300 + 140 = 440. The cap is four fifths of the available screen
// width, so 819 on a screen 1024 wide; without a screen there is no cap.
int messageBoxTitleRoom(const QString& title) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    int room = QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarDecorations;
    if (const QScreen* s = QGuiApplication::primaryScreen()) room = std::min(room, s->availableGeometry().width() * 4 / 5);
    return room;
}

namespace {

// The box is made wide enough for its whole title in a desktop's title bar, whose font is
// commonly larger and bold, beside the frame's icon and buttons.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    // QMessageBox derives its size from its layout, so the width is forced from inside: a spacer
    // of no height in a new last row, across all columns. The layout owns the spacer.
    grid->addItem(new QSpacerItem(messageBoxTitleRoom(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// When this returns false, `answer` is left as the caller set it.
bool closeAnswer(forms::MsgButtons buttons, forms::MsgResult& answer) {
    switch (buttons) {
    case forms::MsgButtons::OK: answer = forms::MsgResult::OK; return true;
    case forms::MsgButtons::OKCancel:
    case forms::MsgButtons::RetryCancel: answer = forms::MsgResult::Cancel; return true;
    case forms::MsgButtons::YesNo: return false;
    }
    return false;
}

forms::MsgResult showMessageBox(QWidget* parent, const std::string& text, forms::MsgButtons buttons,
                                forms::MsgIcon icon, const std::string& title, forms::MsgDefault defaultButton,
                                std::function<void()> help) {
    ProgramMessageBox box(parent);
    box.setObjectName(QStringLiteral("programMessageBox"));
    box.setWindowTitle(toQt(title));
    keepEmptyTitleEmpty(&box);
    box.setText(toQt(text));
    // Otherwise Qt guesses the format, and a text that contains tags could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case forms::MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case forms::MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case forms::MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case forms::MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case forms::MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // Pairs each button with its result, since the click is later looked up by pointer. The box
    // owns the buttons.
    std::vector<std::pair<QPushButton*, forms::MsgResult>> made;
    for (const ButtonSpec& s : buttonsOf(buttons)) {
        QPushButton* b = box.addButton(QString::fromLatin1(s.caption), s.role);
        made.emplace_back(b, s.result);
    }
    // The chosen button takes Enter and the focus (a box of one button has only the first).
    const std::size_t enter = defaultButton == forms::MsgDefault::Second && made.size() > 1 ? 1 : 0;
    box.setDefaultButton(made[enter].first);
    // Stays Cancel for a Yes/No box, and is what the function returns if the box ends with no
    // button recorded.
    forms::MsgResult closed = forms::MsgResult::Cancel;
    if (closeAnswer(buttons, closed)) {
        // Escape and the close box then count as a click on this button, so the lookup after exec
        // finds it.
        for (auto& [b, r] : made)
            if (r == closed) box.setEscapeButton(b);
    } else {
        // Qt picks an escape button by itself when none is set, and a single button with the No
        // role qualifies: without this flag Escape would answer No.
        box.closable = false;
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    // Has to follow setWindowTitle, because the width is measured from the title the box has now.
    keepTitleWhole(box);
    box.setWindowModality(Qt::ApplicationModal);
    // Declared after the box, so it is destroyed first and its event filter is gone before the box
    // is.
    HelpKey helpKey(&box, std::move(help));
    box.exec();
    for (auto& [b, r] : made)
        if (box.clickedButton() == b) return r;
    return closed;
}

}  // namespace qtui
