#pragma once
// Where the display-mode dialog gets the modes of the primary display from.

#include <vector>

namespace tarvel {

struct ScreenMode {
    int width = 0;
    int height = 0;
    int bits = 0;
    friend bool operator==(const ScreenMode&, const ScreenMode&) = default;
};

class ModeSource {
  public:
    virtual ~ModeSource() = default;
    // Takes hold of the primary display for the enumeration; the dialog's load does this.
    virtual void open() = 0;
    // The primary display's modes in the order its driver reports them; empty when the display
    // could not be opened.
    virtual std::vector<ScreenMode> modes() = 0;
    // Lets the display go again, before the main window sets up its own; the dialog's unload
    // does this. Closing a source that is not open does nothing.
    virtual void close() = 0;
};

} // namespace tarvel
