#pragma once
// A Drawing that passes every call on to another one: the base of drawings that watch or
// leave out a few calls (the frame benchmark's phases, the tests' frame captures, the replay
// viewer's bar).

#include "graphics/drawing.h"

namespace tarvel {

class ForwardingDrawing : public Drawing {
  public:
    explicit ForwardingDrawing(Drawing& inner) : inner_(&inner) {}

    void initsurfaces() override { inner_->initsurfaces(); }
    void restoreSurfaces() override { inner_->restoreSurfaces(); }
    void copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect,
              bool keyed) override {
        inner_->copy(dst, x, y, src, srcRect, keyed);
    }
    void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                 bool keyed) override {
        inner_->stretch(dst, dstRect, src, srcRect, keyed);
    }
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) override {
        inner_->fill(dst, rect, pixel);
    }
    void setTextColor(SurfaceId dst, Rgb color) override { inner_->setTextColor(dst, color); }
    void drawText(SurfaceId dst, int x, int y, std::string_view text) override {
        inner_->drawText(dst, x, y, text);
    }
    void drawSmallText(SurfaceId dst, int x, int y, std::string_view text) override {
        inner_->drawSmallText(dst, x, y, text);
    }
    int textHeight() override { return inner_->textHeight(); }
    void roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) override {
        inner_->roundedOutline(dst, rect, radiusX, radiusY);
    }
    void flip() override { inner_->flip(); }
    void clearDepth() override { inner_->clearDepth(); }
    void beginScene() override { inner_->beginScene(); }
    void endScene() override { inner_->endScene(); }
    void setTexture(int index) override { inner_->setTexture(index); }
    void setMaterial(const Material& material) override { inner_->setMaterial(material); }
    void setWorld(const WorldTransform& world) override { inner_->setWorld(world); }
    void draw(Mesh mesh) override { inner_->draw(mesh); }

  protected:
    // Every call from now on goes to `inner` (a replay viewer playing ahead draws nothing).
    void forwardTo(Drawing& inner) { inner_ = &inner; }

  private:
    Drawing* inner_;
};

} // namespace tarvel
