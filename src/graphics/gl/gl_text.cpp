#include "graphics/gl/gl_text.h"

#include "common/utf8.h"
#include "graphics/gl/gl_surfaces.h"
#include "graphics/gl/screen_font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tarvel {

namespace {

// The start of a text up to the character at pixel column `columns`, and a few characters
// more, so that the glyphs at that column are whole.
std::string textStart(TTF_Font* font, const std::string& text, int columns) {
    int extent = 0;
    int count = 0;
    if (TTF_MeasureUTF8(font, text.c_str(), columns, &extent, &count) != 0) {
        return text;
    }
    std::size_t end = 0;
    for (int n = 0; n < count + 3 && end < text.size(); ++n) {
        end += utf8::next(text, end, utf8::Broken::WholeSequence).length;
    }
    return text.substr(0, end);
}

// What of a text of this width, drawn at x, shows on a target targetWidth wide.
TextColumns visibleColumns(int x, int targetWidth, int width) {
    return TextColumns{std::max(0, -x), std::clamp(targetWidth - x, 0, width)};
}

} // namespace

void TextCache::open(int pointSize, int maxTexture) {
    maxTexture_ = maxTexture;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "tarvel: no font engine: %s\n", TTF_GetError());
        return;
    }
    font_.reset();
    forgetAll();
    pointSize_ = pointSize;
    const auto data = screenFontData();
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // Point sizes at the usual 96 pixels per inch of a desktop.
    font_.reset(TTF_OpenFontDPIRW(rw, 1, pointSize_ > 0 ? pointSize_ : 1, 96, 96));
    if (!font_) {
        std::fprintf(stderr, "tarvel: no screen font: %s\n", TTF_GetError());
    }
}

int TextCache::lineHeight() const {
    return font_ ? TTF_FontHeight(font_.get()) : 0;
}

void TextCache::forget(TextList::iterator entry) {
    texels_ -= static_cast<std::size_t>(entry->w) * static_cast<std::size_t>(entry->h);
    byText_.erase(entry->text);
    lru_.erase(entry);
}

void TextCache::forgetAll() {
    byText_.clear();
    lru_.clear();
    texels_ = 0;
}

const CachedText* TextCache::render(std::string_view text, int x, int targetWidth) {
    if (const auto it = byText_.find(text); it != byText_.end()) {
        const TextList::iterator entry = it->second;
        if (!entry->cut || entry->kept == visibleColumns(x, targetWidth, entry->fullWidth)) {
            lru_.splice(lru_.begin(), lru_, entry);
            return &*entry;
        }
        forget(entry);
    }
    if (!font_) {
        return nullptr;
    }
    CachedText cached;
    cached.text = std::string(text);
    if (!renderNew(cached, x, targetWidth)) {
        return nullptr;
    }
    const std::size_t texels =
        static_cast<std::size_t>(cached.w) * static_cast<std::size_t>(cached.h);
    while (!lru_.empty() && (lru_.size() >= kEntries || texels_ + texels > kTexels)) {
        forget(std::prev(lru_.end()));
    }
    lru_.push_front(std::move(cached));
    texels_ += texels;
    byText_.emplace(lru_.front().text, lru_.begin());
    return &lru_.front();
}

bool TextCache::renderNew(CachedText& cached, int x, int targetWidth) {
    TTF_Font* font = font_.get();
    int height = 0;
    if (TTF_SizeUTF8(font, cached.text.c_str(), &cached.fullWidth, &height) != 0) {
        return false;
    }
    // Beyond the largest texture only what shows on the target is rendered and kept.
    cached.cut = cached.fullWidth > maxTexture_;
    if (cached.cut) {
        cached.kept = visibleColumns(x, targetWidth, cached.fullWidth);
        if (cached.kept.to <= cached.kept.from) {
            return false;
        }
    }
    std::string glyphs = cached.cut ? textStart(font, cached.text, cached.kept.to) : cached.text;
    int startHeight = 0;
    if (cached.cut &&
        (TTF_SizeUTF8(font, glyphs.c_str(), nullptr, &startHeight) != 0 || startHeight != height)) {
        // A taller glyph further on moves the whole line: only the full text looks the same.
        glyphs = cached.text;
    }
    // White glyphs: the colour is applied when the text is drawn.
    const ImageHandle rendered(
        TTF_RenderUTF8_Blended(font, glyphs.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) {
        return false;
    }
    const ImageHandle rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return false;
    }
    if (!cached.cut) {
        cached.kept = TextColumns{0, rgba->w};
    }
    const int right = std::min(cached.kept.to, rgba->w);
    if (right <= cached.kept.from) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    cached.texture = uploadTexture(rgba.get(), cached.kept.from, right - cached.kept.from);
    cached.w = right - cached.kept.from;
    cached.h = rgba->h;
    return glGetError() == GL_NO_ERROR;
}

} // namespace tarvel
