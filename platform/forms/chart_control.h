#pragma once
// The chart control on a form: the numbered-property chart of platform/chart placed like any
// other control. Its Width and Height are the chart's own; the host draws the chart at that size
// and hands clicks back through clickAt, which raises event 9 for a clicked data point (while 48
// is 1) or TypeChosen for a type button of the chart's toolbar (the form decides what follows).
#include <string>

#include "platform/chart/chart.h"
#include "platform/forms/control.h"

namespace forms {

struct ChartEvents {
    Event<int> onPointClicked;   // event 9: the number of the clicked point
    Event<int> onTypeChosen;     // a toolbar type button: the chart type asked for
};

class ChartControl : public ControlWith<ChartEvents> {
public:
    ChartControl(Form& form, std::string name);
    ChartControl(Frame& frame, std::string name);
    ~ChartControl() override;

    chart::Chart& chart() { return chart_; }
    const chart::Chart& chart() const { return chart_; }


    // A click at (x, y) twips inside the control, hit-tested on the chart as it is laid out at
    // the control's size. False when the input does not get through.
    bool clickAt(double x, double y);
    // A click on data point `point` found by the host's own hit test of what it drew.
    bool clickPoint(int point);
    // A click on the toolbar's button of chart type `type`.
    bool chooseType(int type);

protected:
    void geometryChanged() override;

private:
    void connect();
    chart::Chart chart_;
};

}  // namespace forms
