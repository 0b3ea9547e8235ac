#pragma once
// F1 in a window that is no form of the program (a message box, a file, colour or printer
// dialog): while it lives, F1 pressed anywhere in that window runs `help` and goes no further.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qtui {

class HelpKey : public QObject {
public:
    // Nothing happens when `help` is empty: F1 is then an ordinary key.
    HelpKey(QWidget* window, std::function<void()> help);
    ~HelpKey() override;
    HelpKey(const HelpKey&) = delete;
    HelpKey& operator=(const HelpKey&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> help_;
};

}  // namespace qtui
