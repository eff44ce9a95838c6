#pragma once
// The window (or the offscreen surface of a headless run) as the HUD and the camera see it.
// The render system keeps it current; it starts at a landscape phone's 16:9.

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  ///< Pixels, origin at the top left.
};

struct Screen {
    int width = 1280;  ///< Drawable pixels.
    int height = 720;
    /// The part of the screen free of notches and rounded corners, where controls must stay.
    ScreenRect safeArea{0, 0, 1280, 720};

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
