#pragma once
// Widgets of their own for the controls Qt has no ready widget for: the picture box (shows the
// model's drawing list in the box's scale) and the image (a BMP picture, sized or stretched);
// and the focus frame of the controls whose widget draws no focus mark of its own.
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace forms { class PictureBox; class Image; class QtHost; }

namespace qtui {

class PictureBoxWidget : public QWidget {
public:
    PictureBoxWidget(forms::QtHost& host, forms::PictureBox& box, QWidget* parent);
    void detach() { box_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    forms::QtHost& host_;
    forms::PictureBox* box_;
};

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QWidget* parent);
    // Decodes the picture's bytes; a picture Qt cannot read shows nothing.
    void setPictureBytes(const std::string* bytes);
    void setStretch(bool on);
    bool hasPicture() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    bool stretch_ = false;
};

// A frame around a widget while it has the focus. A multi-line box and a one-line box without
// a border show only their caret, and a list marks only its current line (an empty list
// nothing): with the frame each shows that it has the focus, as a framed one-line box does. The frame lies over the widget's edge,
// takes no input and shows only while the widget has the focus.
class FocusFrame : public QWidget {
public:
    // Gives `target` its frame (a child of it, gone with it).
    static void attach(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit FocusFrame(QWidget* target);
    void follow();
};

}  // namespace qtui
