#pragma once

namespace patrol {

// What the player may change about the picture. Plain values the renderer reads at the start
// of every frame, so a change shows on the next frame with nothing to rebuild.
struct RenderKnobs {
    bool shadowMap = true;            // sun shadows near the camera; off: soft blobs only
    float rainDensity = 1.f;          // 0 to 1: the share of the rain's drops drawn
    bool colourBlindPalette = false;  // zones, lights and markers in tones told apart by all
    float textScale = 1.f;            // 1 to 1.5: the UI's text drawn this much larger
    // The world's edges smoothed after it is drawn. Off unless asked for: on a software
    // rasteriser with 4 threads the pass costs 3 to 7 ms a frame at 1280x720.
    bool antiAlias = false;
};

}  // namespace patrol
