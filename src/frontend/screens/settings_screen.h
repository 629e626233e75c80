#pragma once
// The player's settings: the volumes, the ghost, the scale, the timer, the colour aid, the
// language, the way to the display modes, and the keys and pad buttons. Worked with the
// keyboard (arrows choose and change, Enter acts, Esc goes back), the mouse (a click acts where
// it lands) and the pad (its pointer and A, the d-pad's left and right change, B goes back).
// Every choice is stored at once and takes effect at once; the language at the next screen.

#include "frontend/screens/screens.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

class SettingsScreen {
  public:
    enum class RowKind : std::uint8_t {
        Music,
        Effects,
        Ghost,
        Scale,
        Timer,
        ColourAid,
        Language,
        DisplayModes,
        Key,
        PadButton,
        Standard,
        Back,
    };
    struct Row {
        RowKind kind;
        std::size_t action = 0; // of a Key or PadButton row
        int x = 0;              // virtual top-left corner of its label
        int y = 0;
    };

    explicit SettingsScreen(Screens& screens);

    // Until Esc, B or "Zurück" leaves it (or a quit request); then the language chosen.
    void run();

    // Every row in the order the arrow keys walk through them.
    static const std::vector<Row>& rows();
    // The row whose box holds the point; none between them.
    static std::optional<std::size_t> rowAt(VirtualPoint p);
    // The volume a click at virtual x on a volume bar chooses; none beside the bar.
    static std::optional<int> volumeAt(const Row& row, int x);

  private:
    struct Prompt {
        bool pad = false;
        std::size_t action = 0;
    };

    // One pass of the keys, the click and the arrows; false when the screen is left.
    bool pass(VirtualPoint p);
    // Enter or a click on the row: false when it leaves the screen.
    bool activate(std::size_t row, std::optional<VirtualPoint> click);
    // The arrows' left (-1) and right (+1) on the row.
    void change(std::size_t row, int direction);
    void setVolume(RowKind kind, int percent);
    void startPrompt(const Row& row);
    // The prompt's pass: the next key or pad button pressed, Esc, B or Back cancel.
    void promptPass();
    void bindKey(std::size_t action, int vk);
    void bindPadButton(std::size_t action, int button);
    void keysChanged(const KeyBindings& keys);
    // Pressed since the previous ask (a held key acts once).
    bool newPress(int vk);
    void forgetPresses();
    void applyLanguage();

    void draw(VirtualPoint p);
    void drawRow(std::size_t index);
    void drawValue(const Row& row, int x, int y);
    std::string rowLabel(const Row& row) const;
    std::string rowValue(const Row& row) const;

    Screens& screens_;
    KeyBindings keys_;
    std::size_t selected_ = 0;
    std::optional<VirtualPoint> lastPointer_;
    std::optional<Prompt> prompt_;
    std::string message_;
};

} // namespace tarvel
