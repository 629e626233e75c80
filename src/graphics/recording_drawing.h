#pragma once
// A Drawing that draws nothing and, when asked to, records every call as a readable line
// ("fill Backbuffer 289 464 351 476 0"), for tests and for the level checker.

#include "graphics/drawing.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

class RecordingDrawing : public Drawing {
  public:
    bool recording = true;
    std::vector<std::string> calls;
    int flips = 0;
    // Called at every flip after counting it (tests advance their scripted clock here).
    std::function<void()> onFlip;

    void initsurfaces() override;
    void restoreSurfaces() override;
    void copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect, bool keyed) override;
    void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                 bool keyed) override;
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) override;
    void setTextColor(SurfaceId dst, Rgb color) override;
    void drawText(SurfaceId dst, int x, int y, std::string_view text) override;
    void drawSmallText(SurfaceId dst, int x, int y, std::string_view text) override;
    int textHeight() override { return lineHeight; }
    void roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) override;
    void flip() override;
    void clearDepth() override;
    void beginScene() override;
    void endScene() override;
    void setTexture(int index) override;
    void setMaterial(const Material& material) override;
    void setWorld(const WorldTransform& world) override;
    void draw(Mesh mesh) override;

    int lineHeight = 23;

    // The recorded calls that start with the given text.
    std::vector<std::string> callsStartingWith(std::string_view prefix) const;

  private:
    // Keeps the call's line while recording; the line is only made then.
    void record(const std::function<std::string()>& line);
};

const char* surfaceName(SurfaceId id);

} // namespace tarvel
