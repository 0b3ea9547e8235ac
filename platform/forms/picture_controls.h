#pragma once
// Image (a BMP picture, sized to it) and PictureBox (a persistent drawing surface whose drawing
// is kept as a list: lines, XOR lines, printed text; Cls empties it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

// A loaded picture: its pixel size and the file's bytes (the adapter decodes them).
struct Picture {
    std::string path;
    int widthPx = 0;
    int heightPx = 0;
    std::shared_ptr<const std::string> bytes;
    bool empty() const { return widthPx == 0; }
};

// Reads a BMP file. Missing → BasicError 53; not a BMP or damaged → BasicError 481.
Picture loadBmpPicture(const std::string& path);
// The same check on bytes already read (path is only recorded).
Picture decodeBmpPicture(std::string bytes, const std::string& path = {});

struct ImageEvents {
    Event<> onClick;
    Event<> onDblClick;
};

class Image : public ControlWith<ImageEvents> {
public:
    Image(Form& form, std::string name);
    Image(Frame& frame, std::string name);

    // Loads the picture; unless Stretch, the control takes its size (pixels × the host's twips
    // per pixel). Errors as loadBmpPicture; the control keeps its old picture then.
    void loadPicture(const std::string& path);
    void setPicture(const Picture& p);
    void clearPicture();
    const Picture& picture() const { return picture_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    bool click() override;
    bool doubleClick() override;

private:
    Picture picture_;
    bool stretch_ = false;
};

// ---------------------------------------------------------------------------------------------
enum class DrawMode { CopyPen = 13, Invert = 6, XorPen = 7 };

struct DrawItem {
    enum class Kind { Line, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // scale units; text at (x1, y1)
    Color color = 0;
    DrawMode mode = DrawMode::CopyPen;
    int width = 1;
    std::string text;
    Font font;
    bool operator==(const DrawItem&) const = default;
};

struct PictureBoxEvents : KeyEvents {
    Event<> onPaint;
    Event<> onClick;
    Event<> onDblClick;
};

class PictureBox : public ControlWith<PictureBoxEvents> {
public:
    PictureBox(Form& form, std::string name);
    PictureBox(Frame& frame, std::string name);

    // ---- drawing (persistent: kept in the list and redrawn by the host) ----
    void cls();                                              // empties the list; CurrentX/Y 0
    void line(double x1, double y1, double x2, double y2);   // in ForeColor and DrawMode
    void line(double x1, double y1, double x2, double y2, Color color);
    void print(std::string_view text);                       // then the next line
    void printNoNewline(std::string_view text);              // CurrentX moves on
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode m) { drawMode_ = m; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    double textWidth(std::string_view text) const;          // scale units, the box's font
    double textHeight(std::string_view text = {}) const;
    const std::vector<DrawItem>& drawing() const { return drawing_; }
    // What shows: copy lines and text as drawn, XOR lines drawn an odd number of times.
    std::vector<DrawItem> visibleDrawing() const;

    // ---- scale (default: twips of the inner area) ----
    void setScale(double left, double top, double width, double height);
    void resetScale();
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const;
    double scaleHeight() const;
    ControlBorder borderStyle() const { return border_; }
    void setBorderStyle(ControlBorder b);
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }

    // ---- host ----
    void paint();                    // the host repaints: Paint event
    bool click() override;
    bool doubleClick() override;

private:
    double unitsPerTwipX() const;
    double unitsPerTwipY() const;
    std::vector<DrawItem> drawing_;
    double currentX_ = 0, currentY_ = 0;
    DrawMode drawMode_ = DrawMode::CopyPen;
    int drawWidth_ = 1;
    bool customScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleW_ = 0, scaleH_ = 0;
    ControlBorder border_ = ControlBorder::FixedSingle;
    bool autoRedraw_ = true;
};

}  // namespace forms
