#pragma once
// The chart control of the analysis program: driven by numbered properties (whole numbers as
// 16-bit integers, values as 32-bit integers, positions as reals, texts as strings); every
// property reads back the last value set or its default. A chart type or style that does not
// exist is refused (error 380) and the old one kept. Action 21 draws (2), prints on the
// printer object (5) or writes the picture file named by 51 (6: SVG when 21 read 2 before,
// otherwise PNG through the host's picture writer). Event 9 reports a clicked data point while
// 48 is 1. The control knows no toolkit: the screen and PNG files come from the host.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/chart/canvas.h"
#include "platform/chart/chart_model.h"

namespace print {
class Printer;
}

namespace chart {

namespace prop {
inline constexpr int XTitle = 8, DataReset = 20, Action = 21, Colour = 22, Value = 41, Style = 42,
                     Title = 43, Type = 44, ClickReporting = 48, PictureFile = 51, PointLabel = 56,
                     YTitle = 57, LegendText = 62, Statistics = 63, PointCount = 66, SetCount = 67,
                     LoadOption = 79, PrintStyle = 84, CurrentPoint = 101, CurrentSet = 102,
                     Toolbar = 105, XMax = 111, XMin = 112, XScaling = 115, XDivisions = 116,
                     Position = 117, YMax = 118, YMin = 119, YScaling = 122, YDivisions = 123,
                     Member = 157;
}
namespace action {
inline constexpr int Draw = 2, Print = 5, WritePicture = 6;
}
inline constexpr int ResetData = 9;            // 20 := 9 clears the data
inline constexpr int EventPointClicked = 9;
inline constexpr int PixelTwips = 15;          // twips per pixel of pictures and the screen

class Chart {
public:
    using EventHandler = std::function<void(int event, int point)>;
    // Writes the chart as a PNG file of width x height pixels; throws basic::BasicError on failure.
    using PictureWriter = std::function<void(const Chart&, const std::string& path, int width, int height)>;

    Chart();

    // ---- numbered properties ----
    void setInteger(int number, std::int16_t value);
    void setValue(int number, std::int32_t value);
    void setReal(int number, double value);
    void setText(int number, std::string_view text);
    void setMember(int number, int index, std::int16_t value);   // 157, indexed by point
    std::int16_t integer(int number) const;     // saturated to 16 bits
    std::int32_t value(int number) const;
    double real(int number) const;
    std::string text(int number) const;         // a number reads as its digits
    std::int16_t member(int number, int index) const;

    // ---- geometry of the control, twips ----
    void setLeft(int v) { left_ = v; }
    void setTop(int v) { top_ = v; }
    void setWidth(int v) { width_ = v < 0 ? 0 : v; }
    void setHeight(int v) { height_ = v < 0 ? 0 : v; }
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }

    const ChartModel& model() const { return model_; }

    // ---- host connections ----
    void setEventHandler(EventHandler h) { onEvent_ = std::move(h); }
    void setRedrawHandler(std::function<void()> h) { onRedraw_ = std::move(h); }
    void setPrinter(print::Printer* printer) { printer_ = printer; }
    print::Printer* printer() const { return printer_; }
    // Where action 5 prints, twips from the top left of the printer's printable area: the chart
    // fills the area's width in the control's proportions, at most its height. An empty area
    // (the default) is the whole printable area.
    void setPrintArea(const Rect& area) { printArea_ = area; }
    void setPictureWriter(PictureWriter w) { pictureWriter_ = std::move(w); }
    // Who decides on a toolbar type button: the window that owns the chart (its type buttons and
    // its builder follow). Without one the button sets the type and redraws.
    void setTypeRequestHandler(std::function<void(int type)> h) { onTypeRequest_ = std::move(h); }
    // Renders the chart as a raster picture (PNG bytes) of width x height pixels; the host
    // supplies it. Empty when none is set.
    using ImageRenderer = std::function<std::string(const Chart&, int width, int height)>;
    void setImageRenderer(ImageRenderer r) { imageRenderer_ = std::move(r); }
    // The chart as a PNG picture at the control's size (empty without a renderer).
    std::string pngImage() const;

    // ---- clicks ----
    // A click on point `point` (found by the host's hit test of what it drew): event 9 while 48 is 1.
    void clickPoint(int point);
    // A click at (x, y) twips inside the control, hit-tested on the control's own layout; a click on
    // a toolbar button switches the chart type and redraws.
    void click(double x, double y);
    // A toolbar type button was pressed.
    void requestType(int type);

    // The SVG picture of the chart at width x height pixels.
    std::string svg(int width, int height) const;

private:
    struct Stored {
        double number = 0;
        std::string text;
        bool isText = false;
    };
    void store(int number, Stored s);
    void apply(int number);
    void runAction(int action, int previous);
    void printChart();
    void writePicture(bool metafile);
    int pixelWidth() const;
    int pixelHeight() const;

    std::map<int, Stored> props_;
    ChartModel model_;
    int left_ = 0, top_ = 0, width_ = 11835, height_ = 6375;
    EventHandler onEvent_;
    std::function<void()> onRedraw_;
    print::Printer* printer_ = nullptr;
    Rect printArea_;
    PictureWriter pictureWriter_;
    std::function<void(int)> onTypeRequest_;
    ImageRenderer imageRenderer_;
};

// The chart types the control draws, and whether `style` is one of the type's styles.
bool knownType(int type);
bool knownStyle(int type, int style);

// The largest picture the control makes, in pixels per side.
inline constexpr int MaxPicturePixels = 4000;

// A new, empty file for the chart picture in the temporary folder ($TEMP, else $TMPDIR, else
// /tmp) named "TempGraf" + a unique part + `extension`, so that two running programs never share
// it. The caller removes it. Throws basic::BasicError 75 when no file can be created.
std::string createTemporaryPictureFile(std::string_view extension);

}  // namespace chart
