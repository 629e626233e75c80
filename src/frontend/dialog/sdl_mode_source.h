#pragma once
// The display modes of SDL's primary display. Opening and closing take and give back one hold
// on SDL's video subsystem; the program holds one of its own from before the dialog to its end
// (SdlVideo), so closing here never lets go of the display.

#include "frontend/dialog/mode_source.h"

#include <optional>
#include <vector>

namespace tarvel {

// The colour depth a mode is listed with: the bits a pixel takes in memory, so that the common
// 8-bit-per-channel formats with a padding byte read "32 Bit" and 15-bit ones "16 Bit", as
// players know them. Formats of less than a byte per pixel keep their bit count.
int modeDepth(int bitsPerPixel, int bytesPerPixel);

// The modes as the driver lists them, and the desktop's own mode after them when the list
// lacks it (some drivers leave out the desktop's size, a 16:10 panel's 1280x800 among them):
// the mode the player sits in front of is always offered.
std::vector<ScreenMode> withDesktopMode(std::vector<ScreenMode> listed,
                                        const std::optional<ScreenMode>& desktop);

class SdlModeSource final : public ModeSource {
  public:
    SdlModeSource() = default;
    SdlModeSource(const SdlModeSource&) = delete;
    SdlModeSource& operator=(const SdlModeSource&) = delete;
    ~SdlModeSource() override { close(); }

    void open() override;
    std::vector<ScreenMode> modes() override;
    void close() override;

  private:
    bool open_ = false;
};

} // namespace tarvel
