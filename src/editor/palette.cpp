/*
 * Defines the fixed list of tile kinds, each with its label and shortcut key, and the Palette
 * widget. The widget has one checkable button per entry, in two columns, grouped in a QButtonGroup
 * whose ids are the tile bytes. A click and a shortcut both go through choose(), which checks the
 * matching button and emits chosenChanged only when the tile really changes.
 */
#include "editor/palette.h"

#include "editor/map_geometry.h"
#include "editor/map_painter.h"
#include "editor/model/translated_text.h"
#include "editor/tile_style.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>

#include <array>

namespace tarvel::editor {

namespace {

// Each entry holds the tile byte, the label and the key. The key can differ from the tile, as the
// booster 'g' on key "S" shows. The order sets the grid place: entry i goes to row i / 2, column i
// % 2.
constexpr std::array<PaletteEntry, 20> kEntries = {{
    {'.', translatable("Lücke"), "0"},
    {'G', translatable("Boden grün"), "G"},
    {'B', translatable("Boden blau"), "B"},
    {'R', translatable("Boden rot"), "R"},
    {'1', "Block 1", "1"},
    {'2', "Block 2", "2"},
    {'3', "Block 3", "3"},
    {'4', "Block 4", "4"},
    {'5', "Block 5", "5"},
    {'6', "Block 6", "6"},
    {'7', "Block 7", "7"},
    {'8', "Block 8", "8"},
    {'9', "Block 9", "9"},
    {'g', translatable("Beschleuniger"), "S"},
    {'b', translatable("Bremse"), "E"},
    {'r', translatable("Tödlich"), "X"},
    {'O', translatable("Eis"), "O"},
    {'T', translatable("Tunnel"), "T"},
    {'<', translatable("Schieber nach links"), "L"},
    {'>', translatable("Schieber nach rechts"), "K"},
}};

// Builds a one-lane Lanes holding the tile at lane 1, row 0. The painter is moved so that this
// cell's rectangle starts at the pixmap's top left, and then only that cell is painted.
QIcon tileIcon(char tile) {
    constexpr int kSize = 28;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(QColor(14, 14, 30));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Lanes one;
    one[1] = std::string(1, tile);
    const MapGeometry g(1, kSize);
    painter.translate(-g.cellRect({1, 0}).topLeft());
    paintTiles(painter, g, one, g.cellRect({1, 0}));
    return QIcon(pixmap);
}

} // namespace

std::span<const PaletteEntry> paletteEntries() {
    return kEntries;
}

Palette::Palette(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    int index = 0;
    for (const PaletteEntry& entry : paletteEntries()) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setIcon(tileIcon(entry.tile));
        button->setIconSize(QSize(28, 28));
        const QString label = qTranslated(entry.label);
        button->setToolTip(qTranslated("%1 (Taste %2)\n%3")
                               .arg(label, QString::fromLatin1(entry.key),
                                    tileName(static_cast<unsigned char>(entry.tile))));
        button->setAccessibleName(label);
        // Named by the tile's code, so 'G' gives "tile_71".
        button->setObjectName(QStringLiteral("tile_%1").arg(int(entry.tile)));
        auto* shortcut = new QAction(button);
        shortcut->setShortcut(QKeySequence(QString::fromLatin1(entry.key)));
        // With the action attached to the button, the key works wherever the focus is in the
        // window.
        shortcut->setShortcutContext(Qt::WindowShortcut);
        connect(shortcut, &QAction::triggered, this, [this, entry] { choose(entry.tile); });
        button->addAction(shortcut);
        // The id is the tile as an unsigned byte, so every char gives an id from 0 to 255, and
        // char(id) in the idClicked handler gives the tile back.
        group_->addButton(button, static_cast<unsigned char>(entry.tile));
        layout->addWidget(button, index / 2, index % 2);
        ++index;
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { choose(char(id)); });
    // A stretching row below the last row of buttons keeps the buttons packed at the top.
    layout->setRowStretch(index / 2 + 1, 1);
    // chosen_ already holds the start tile, so this only checks its button and emits nothing.
    choose(chosen_);
}

// A tile with no button still becomes the chosen one; then no button is checked.
void Palette::choose(char tile) {
    if (QAbstractButton* button = group_->button(static_cast<unsigned char>(tile))) {
        button->setChecked(true);
    }
    if (tile != chosen_) {
        chosen_ = tile;
        emit chosenChanged(tile);
    }
}

} // namespace tarvel::editor
