#pragma once
// The palette: every tile kind the rules know, each with its key; the chosen one is what a
// click on the map paints.

#include <QWidget>

#include <span>

class QButtonGroup;

namespace tarvel::editor {

struct PaletteEntry {
    char tile;
    const char* label; // German, as the game speaks
    const char* key;   // its shortcut
};

// Every kind once: empty space, the three floors, the blocks 1 to 9, booster, brake, deadly,
// ice, tunnel and the two pushers.
std::span<const PaletteEntry> paletteEntries();

class Palette : public QWidget {
    Q_OBJECT
  public:
    explicit Palette(QWidget* parent = nullptr);

    char chosen() const { return chosen_; }
    void choose(char tile);

  signals:
    void chosenChanged(char tile);

  private:
    QButtonGroup* group_;
    char chosen_ = 'G';
};

} // namespace tarvel::editor
