#include "editor/tile_style.h"

#include "editor/model/translated_text.h"
#include "levels/tile.h"

#include <array>

namespace tarvel::editor {

namespace {

// The map's colour of each TileLook, near the scene's tops seen from above.
constexpr std::array<QRgb, kTileLooks> kLookColours = {
    0xff8fb89a, // floor
    0xffa05aa8, // block
    0xff3fb7c4, // tunnel floor
    0xffe8322e, // bright red
    0xff7a2020, // dark red
    0xff3ee04a, // bright green
    0xff2a7a30, // dark green
    0xff3a64f0, // bright blue
    0xff283e86, // dark blue
    0xff101418, // black (ice)
    0xffd050e0, // pusher
};

TileMark markOf(int tile, const TileKind& kind) {
    if (tile == kNoTile) {
        return TileMark::NoTile;
    }
    if (!kind.drawn || isGap(tile)) {
        return TileMark::Empty;
    }
    if (kind.tunnel) {
        return TileMark::Tunnel;
    }
    if (kind.slippery) {
        return TileMark::Ice;
    }
    switch (kind.effect) {
    case TileEffect::Crash:
        return TileMark::Deadly;
    case TileEffect::Boost:
        return TileMark::Boost;
    case TileEffect::Brake:
        return TileMark::Brake;
    case TileEffect::PushRight:
        return TileMark::PushRight;
    case TileEffect::PushLeft:
        return TileMark::PushLeft;
    case TileEffect::None:
        break;
    }
    return kind.look == TileLook::Block ? TileMark::Height : TileMark::None;
}

} // namespace

TileStyle tileStyle(int tile) {
    const TileKind& kind = tileKind(tile);
    TileStyle style;
    style.mark = markOf(tile, kind);
    style.fill = QColor::fromRgba(kLookColours[static_cast<std::size_t>(kind.look)]);
    if (style.mark == TileMark::Height) {
        style.height = kind.stack;
        // Higher blocks are lighter, as their tops come nearer the camera.
        style.fill = style.fill.darker(190 - 10 * style.height);
    }
    return style;
}

QString tileName(int tile) {
    const TileKind& kind = tileKind(tile);
    QString name = qTranslated(kind.germanName);
    if (tile != kNoTile && kind.look == TileLook::Block) {
        name += QStringLiteral(" %1").arg(kind.stack);
    } else if (tile == kNoTile) {
        name = qTranslated("kein Feld (ebener Boden)");
    }
    return name;
}

} // namespace tarvel::editor
