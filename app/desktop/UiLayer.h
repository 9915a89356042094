#pragma once

namespace patrol {

class UiPainter;

// Something the front-end draws over the scene's canvases that the scene does not hold (the
// ads a network shows). Painted between the painter's Begin and End, after every canvas.
class UiLayer {
public:
    virtual ~UiLayer() = default;
    virtual void Paint(UiPainter& painter) = 0;
};

}  // namespace patrol
