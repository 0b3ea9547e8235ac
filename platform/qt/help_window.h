#pragma once
// The programs' own help window: a read-only view of one help page (plain HTML beside the
// program, "help/<key>.html"), whose links lead between the pages of that folder. Back returns
// to the page shown before, Close and Escape close the window. No browser is ever started: a
// link that leads anywhere but to a page of the help folder does nothing.
#include <string>

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace qtui {

class HelpWindow : public QDialog {
public:
    HelpWindow();

    // Shows the page `file` (the page of `key`); a page that is not there shows a short
    // "Help is not available" text instead.
    void showPage(const std::string& key, const std::string& file, bool exists);

    QTextBrowser* text() const { return text_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* closeButton() const { return close_; }

private:
    void followLink(const QUrl& link);
    void showTitle();

    QTextBrowser* text_;
    QPushButton* back_;
    QPushButton* close_;
    QString key_;
};

}  // namespace qtui
