#pragma once
// The horizontal and vertical scroll bars: arrows, pages and the thumb go through the model.
#include <memory>

class QScrollBar;
namespace forms { class Control; }

namespace qtui {

class ControlBinding;
class ControlSite;

std::unique_ptr<ControlBinding> makeHScrollBarBinding(ControlSite& site, forms::Control& control);
std::unique_ptr<ControlBinding> makeVScrollBarBinding(ControlSite& site, forms::Control& control);

// Draws `bar` with its thumb darker than its track, so that it reads as the thumb: the default
// style draws a light thumb on a grey track, and the grey rest of the track passes for the thumb
// (at the bottom end while the view stands at the top). Used for the scroll bars of the scroll
// bar controls and of the lists.
void drawThumbDarkerThanTrack(QScrollBar* bar);

}  // namespace qtui
