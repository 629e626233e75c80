#pragma once
// How the map draws a tile byte: a colour from the tile table's look, a mark for what the tile
// does (pusher arrows, a block's height, the tunnel's arch) and the words the tooltip shows.

#include <QColor>
#include <QString>

namespace tarvel::editor {

enum class TileMark {
    None,
    Empty,     // empty space: nothing drawn
    NoTile,    // past the end of a lane: plain floor for the rules, nothing in the game
    Height,    // a block: its height as a number
    Boost,     // an arrow forward
    Brake,     // a bar across
    Deadly,    // a cross
    Ice,       // a sheen
    PushRight, // chevrons to the right
    PushLeft,  // chevrons to the left
    Tunnel,    // an arch
};

struct TileStyle {
    QColor fill;
    TileMark mark = TileMark::None;
    int height = 0; // a block's height, 1 to 9
};

// tile: a tile byte (0 to 255) or kNoTile.
TileStyle tileStyle(int tile);

// The tile table's name, a block with its height ("block of height 3").
QString tileName(int tile);

} // namespace tarvel::editor
