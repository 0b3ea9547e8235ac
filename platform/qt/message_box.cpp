#include "platform/qt/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "platform/qt/qt_text.h"

namespace qtui {

namespace {

class ProgramMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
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
    return {{"OK", R::OK, QMessageBox::AcceptRole}};
}

}  // namespace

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
                                forms::MsgIcon icon, const std::string& title) {
    ProgramMessageBox box(parent);
    box.setObjectName(QStringLiteral("programMessageBox"));
    box.setWindowTitle(toQt(title));
    box.setText(toQt(text));
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case forms::MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case forms::MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case forms::MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case forms::MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case forms::MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    std::vector<std::pair<QPushButton*, forms::MsgResult>> made;
    for (const ButtonSpec& s : buttonsOf(buttons)) {
        QPushButton* b = box.addButton(QString::fromLatin1(s.caption), s.role);
        made.emplace_back(b, s.result);
    }
    box.setDefaultButton(made.front().first);   // the first button takes Enter
    forms::MsgResult closed = forms::MsgResult::Cancel;
    if (closeAnswer(buttons, closed)) {
        for (auto& [b, r] : made)
            if (r == closed) box.setEscapeButton(b);
    } else {
        box.closable = false;
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    for (auto& [b, r] : made)
        if (box.clickedButton() == b) return r;
    return closed;
}

}  // namespace qtui
