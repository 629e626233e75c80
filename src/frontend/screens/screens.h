#pragma once
// The screens between runs: the start screen, the level selection with its carousel, the
// display-mode options and the info picture. Each is a procedure with its own polling loop that
// composes its frame on the composition surface (100-pixel margin), presents it and pumps the
// messages; going back to a screen is returning from its call. Nothing here needs SDL or GL.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/drawing.h"
#include "levels/level_code.h"
#include "platform/platform.h"
#include "platform/stored_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

// What the screens ask of the main form: the message pump, the catalogue and level loading,
// the run, the switch to another display mode, a level's best time and its solution to watch.
class ScreenHost {
  public:
    virtual ~ScreenHost() = default;
    virtual bool dxDoEvents() = 0;
    virtual void loadlevel(const std::string& titl) = 0;
    virtual const std::vector<std::string>& levelnames() const = 0;
    virtual void spiel() = 0;
    // Loads the level of a code under its name and plays it once, as spiel() plays.
    virtual void playCodedLevel(const CodedLevel& level) = 0;
    // Switches to a stored mode the options screen offers; a mode the display cannot show is
    // refused with its message, and the game goes on in the mode it has.
    virtual void SelectMode(const DisplayMode& mode) = 0;
    // The best time of the level of that name as it would load now; asked every frame.
    virtual std::optional<GameTime> bestTime(const std::string& levelName) = 0;
    // Plays the level's solution in the window, if it has one (a built-in level); returns when
    // it ended or the viewer left it with Esc, or at once with false when there is none.
    virtual bool playSolution(const std::string& levelName) = 0;
    // The same with the player's best run of the level (R), if one of its content is kept.
    virtual bool playBest(const std::string& levelName) = 0;
    // One run of the loaded level with its solution as the ghost, played as spiel() plays; at
    // once false when the level has none.
    virtual bool raceSolution() = 0;
    // What the last run left for the player to read (its replay or best time not kept), once;
    // empty when there is nothing.
    virtual std::string takeRunNote() = 0;
};

// A pointer position in whole virtual units (640 x 480 layout space).
struct VirtualPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// The virtual pointer position of a back-buffer pixel: the low 16 bits of each coordinate
// through rex/rey, rounded half to even.
VirtualPoint virtualPoint(const DisplayMode& mode, const MousePosition& pixel);

class Screens {
  public:
    Screens(GameState& state, Platform& platform, Drawing& drawing, SoundEffects& sound,
            DisplayModeSettings displaySettings, ScreenHost& host);
    virtual ~Screens() = default;
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // The start screen; returns when its end entry has stored the mode in force as "Default",
    // or on a quit request (storing nothing).
    void mainscreen();
    // The sub-screens the start screen enters; each returns when it is left.
    virtual void selectlevel();
    virtual void options();
    virtual void infoscreen();

    // The selected catalogue entry; kept across visits and runs.
    std::int16_t levelindex = 0;

    // Virtual units per millisecond the carousel slides by: one unit per 5 ms.
    static constexpr int kSlideMsPerUnit = 5;
    // How far the names lie apart in the carousel.
    static constexpr int kSlideDistance = 440;

  private:
    const DisplayMode& mode() const { return state_.mode; }
    VirtualPoint mouse();
    // The key is down now or was pressed since it was last asked about: a quick tap between
    // two passes acts as a press, and a held key acts on every pass as it did.
    bool pressed(int vk);
    // The left button went down since the previous pass (held now, or tapped in between).
    bool clicked();
    // A quit request arrived: every screen leaves as with Escape, and stores nothing.
    bool quitting();
    // Repeats the message pump and the query of `vk` until the query returns 0 (or a quit
    // request arrives).
    void releaseWait(int vk);

    // 2D pieces shared by the screens, in virtual units.
    Rect screenArea() const;
    Rect virtualRect(int x, int y, int w, int h) const;
    // A full-width band of `height` units at virtual y.
    Rect band(int y, int height) const;
    void background(SurfaceId artwork);
    void pointer(VirtualPoint at);
    // The screen area to the back buffer, then the flip; the caller pumps.
    void show();
    // show() followed by the message pump.
    void present();
    // Text on the composition surface, its top-left corner at the virtual (x, y).
    void text(std::int16_t x, std::int16_t y, const std::string& value);
    // The same in small print.
    void smallText(std::int16_t x, std::int16_t y, const std::string& value);

    // Options: the stored modes from the scroll position on, drawn, the one clicked returned;
    // a click elsewhere: back (true), or the list scrolled.
    std::optional<long> modeList(const std::vector<DisplayModeSettings::Entry>& entries,
                                 long scrollindex, VirtualPoint p);
    bool optionsClick(VirtualPoint p, long& scrollindex);

    // Level selection.
    int levelcount() const { return static_cast<int>(host_.levelnames().size()); }
    void stepPrevious(float& slideoffset);
    void stepNext(float& slideoffset);
    // Plays the selected level (against its solution as the ghost: F2); true when the selection
    // stays open afterwards.
    bool playSelected(bool againstSolution = false);
    // Shows the selected level's solution (F1) or the player's best run of it (R); back in the
    // selection afterwards.
    void watchReplay(int key);
    // The arrows step, Enter plays, F1 shows the solution, F2 races it, R shows the best run;
    // false when the
    // selection is left.
    bool selectionKeys(float& slideoffset);
    // A click: the arrows step, the name plays; false when the selection is left.
    bool selectionClick(VirtualPoint p, float& slideoffset);
    // The selected level's best time under its name, when it has one.
    void bestTimeLine(const std::string& levelName);
    // For a while after F1 found no solution for the selected level (R no best run), or a
    // run's save failed:
    // the line that says so.
    void noteLine();
    // Drops the presses of the selection's keys that came while it was not asking.
    void forgetPresses();
    // Runs the slide down to rest; false when Esc left the screen during it.
    bool slide(float& slideoffset);

    // "Code eingeben" (code_entry.cpp): the player types or pastes a level code; Enter plays
    // its level, a code that is no level shows why, Esc goes back to the selection.
    void codeEntry();
    // The typed characters since the last pass into the entry's text; Ctrl+V pastes.
    void takeCodeTyping();
    // Enter: the level of the code played; false (the reason shown) when it is no level.
    bool playCode();
    void drawCodeEntry(std::string_view reason);

    GameState& state_;
    Platform& platform_;
    Drawing& drawing_;
    SoundEffects& sound_;
    DisplayModeSettings displaySettings_;
    ScreenHost& host_;
    // A note in the selection's small print: its text, the level it belongs to (-1: any) and
    // the clock when it came.
    struct Note {
        std::string text;
        std::int16_t level = -1;
        std::int32_t since = 0;
    };
    std::optional<Note> note_;
    // What the player typed into "Code eingeben", kept for the next visit.
    std::string codeText_;
};

} // namespace tarvel
