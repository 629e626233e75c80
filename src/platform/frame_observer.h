#pragma once
// Told when a frame of a run begins. A replay recorder uses it to cut its log of the
// platform's answers into frames; the run asks nothing of it and works the same without one.

namespace tarvel {

class FrameObserver {
  public:
    virtual ~FrameObserver() = default;

    // Called first thing in every frame of a run, before any query of that frame.
    virtual void frameStarts() = 0;
};

} // namespace tarvel
