#pragma once
// The screen font and the texts rendered with it, kept as textures: the frame-rate text and
// every keystroke in the console make new ones, so the least recently drawn go first once
// either bound is reached.

#include "graphics/gl/gl_handles.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvel {

// Pixel columns of a rendered text, from its left edge.
struct TextColumns {
    int from = 0;
    int to = 0;
    friend bool operator==(const TextColumns&, const TextColumns&) = default;
};

// A text as a texture of white glyphs on transparent texels.
struct CachedText {
    std::string text;
    GlTexture texture;
    int w = 0;
    int h = 0;
    // A text wider than the largest texture keeps only the columns that showed on its
    // surface; drawn elsewhere it is rendered anew.
    bool cut = false;
    TextColumns kept;
    int fullWidth = 0;
};

class TextCache {
  public:
    static constexpr std::size_t kEntries = 512;
    static constexpr std::size_t kTexels = std::size_t{8} << 20; // 32 MB
    struct Use {
        std::size_t entries = 0;
        std::size_t texels = 0;
    };

    // The screen font at the size in points; the texts rendered so far are forgotten.
    // maxTexture is the largest texture's width.
    void open(int pointSize, int maxTexture);
    int pointSize() const { return pointSize_; }
    int lineHeight() const;
    Use use() const { return {lru_.size(), texels_}; }

    // The text as a texture, drawn at x on a surface targetWidth wide; null if nothing shows.
    const CachedText* render(std::string_view text, int x, int targetWidth);

  private:
    using TextList = std::list<CachedText>;

    void forget(TextList::iterator entry);
    void forgetAll();
    // Renders and uploads the entry's text, cut to what shows where it is too wide; false
    // where nothing shows or it cannot be rendered.
    bool renderNew(CachedText& cached, int x, int targetWidth);

    FontHandle font_;
    int pointSize_ = 0;
    int maxTexture_ = 0;
    // Most recently drawn first; the map's keys view the entries' own texts.
    TextList lru_;
    std::unordered_map<std::string_view, TextList::iterator> byText_;
    std::size_t texels_ = 0;
};

} // namespace tarvel
