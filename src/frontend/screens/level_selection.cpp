// The level selection: the carousel of level names, its keys and clicks, the slide between two
// names, the best time and the notes in small print under the name.

#include "common/language.h"
#include "frontend/screens/screen_parts.h"

#include "frontend/screens/screens.h"

#include "common/numeric.h"
#include "platform/key_codes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace tarvel {

namespace {

// The non-negative remainder: the carousel wraps at both ends, whatever the step.
int wrapIndex(int value, int count) {
    return ((value % count) + count) % count;
}

int sign(float value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

constexpr Rgb kRed{255, 0, 0};
// The best time: small print under the name, below the help text, where the picture is calm;
// pale gold.
constexpr Rgb kBestTimeText{240, 210, 120};
constexpr std::int16_t kBestTimeX = 105;
constexpr std::int16_t kBestTimeY = 350;
// A note stands under it for a while: F1 or F2 on a level without a solution (a level of the
// player's own), or a run whose replay or best time could not be kept.
constexpr Rgb kNoteText{200, 205, 225};
constexpr std::int16_t kNoteY = 372;
constexpr std::int32_t kNoteMs = 3000;
constexpr const char* kNoSolution = translatable("Zu diesem Level gibt es keine Lösung.");
constexpr const char* kNoBestRun = translatable("Zu diesem Level ist keine Bestfahrt gespeichert.");
// "Code eingeben": its line in small print near the foot, where a click opens it as C does.
constexpr const char* kCodeEntryLine = translatable("C oder Klick hier: Code eingeben");
constexpr std::int16_t kCodeLineY = 400;
constexpr int kCodeLineHeight = 20;

// Every key the selection reads: a press of one while the selection was not asking (in a run,
// on the start screen) is not meant for it.
constexpr int kSelectionKeys[] = {vk::Left, vk::Right, vk::Enter,  vk::F1,    vk::F2,
                                  vk::R,    vk::C,     vk::Escape, vk::Shift, vk::Control};

} // namespace

void Screens::stepPrevious(float& slideoffset) {
    levelindex = static_cast<std::int16_t>(wrapIndex(levelindex - 1, levelcount()));
    slideoffset = -kSlideDistance;
}

void Screens::stepNext(float& slideoffset) {
    levelindex = static_cast<std::int16_t>(wrapIndex(levelindex + 1, levelcount()));
    slideoffset = kSlideDistance;
}

bool Screens::playSelected(bool againstSolution) {
    const std::string name = host_.levelnames()[static_cast<std::size_t>(levelindex)];
    host_.loadlevel(name);
    if (againstSolution && !host_.raceSolution()) {
        note_ = Note{translated(kNoSolution), levelindex, platform_.msclock()};
        // One press, one request.
        releaseWait(vk::F2);
        forgetPresses();
        return true;
    }
    if (!againstSolution) {
        host_.spiel();
    }
    forgetPresses();
    if (std::string note = host_.takeRunNote(); !note.empty()) {
        note_ = Note{std::move(note), -1, platform_.msclock()};
    }
    const int step = state_.settings.levelstep;
    const int count = levelcount();
    if (step != 0) {
        // Any step, however large or negative, leaves the index inside the catalogue.
        levelindex = static_cast<std::int16_t>(wrapIndex(levelindex + step, count));
    }
    return step != 0 && std::abs(step) < count;
}

void Screens::watchReplay(int key) {
    const std::string& name = host_.levelnames()[static_cast<std::size_t>(levelindex)];
    const bool solution = key == vk::F1;
    if (solution ? host_.playSolution(name) : host_.playBest(name)) {
        // The Esc that ended the playback must not act here as well.
        releaseWait(vk::Escape);
    } else {
        note_ =
            Note{translated(solution ? kNoSolution : kNoBestRun), levelindex, platform_.msclock()};
    }
    // Nor the key still held: one press, one request.
    releaseWait(key);
    forgetPresses();
}

bool Screens::slide(float& slideoffset) {
    const auto nameBand = band(200, 50);
    const auto overlay = Rect{0, 480, 640, 530};
    const auto& names = host_.levelnames();
    const int count = levelcount();
    std::int32_t t0 = platform_.msclock();
    for (;;) {
        const int s = sign(slideoffset);
        const std::int32_t moved = s * clockDiff(platform_.msclock(), t0);
        slideoffset = single(slideoffset - moved / static_cast<double>(kSlideMsPerUnit));
        if (sign(slideoffset) != s) {
            slideoffset = 0;
            return true;
        }
        t0 = platform_.msclock();

        drawing_.stretch(SurfaceId::Worksurf, nameBand, SurfaceId::Select, Rect{0, 200, 640, 250},
                         true);
        const auto at = [slideoffset](int offset) {
            return roundToInt16(static_cast<double>(slideoffset) + offset);
        };
        text(at(105), 210, names[static_cast<std::size_t>(levelindex)]);
        text(at(105 - kSlideDistance), 210,
             names[static_cast<std::size_t>(wrapIndex(levelindex + count - 1, count))]);
        text(at(105 + kSlideDistance), 210,
             names[static_cast<std::size_t>(wrapIndex(levelindex + 1, count))]);
        drawing_.stretch(SurfaceId::Worksurf, nameBand, SurfaceId::Select, overlay, true);
        show();
        if (pressed(vk::Escape) || quitting()) {
            return false;
        }
        host_.dxDoEvents();
    }
}

void Screens::bestTimeLine(const std::string& levelName) {
    if (const std::optional<GameTime> best = host_.bestTime(levelName)) {
        drawing_.setTextColor(SurfaceId::Worksurf, kBestTimeText);
        smallText(kBestTimeX, kBestTimeY, formatBestTime(*best));
        drawing_.setTextColor(SurfaceId::Worksurf, kRed);
    }
}

void Screens::noteLine() {
    if (!note_ || (note_->level >= 0 && note_->level != levelindex)) {
        return;
    }
    if (clockDiff(platform_.msclock(), note_->since) >= kNoteMs) {
        note_.reset();
        return;
    }
    drawing_.setTextColor(SurfaceId::Worksurf, kNoteText);
    smallText(kBestTimeX, kNoteY, note_->text);
    drawing_.setTextColor(SurfaceId::Worksurf, kRed);
}

bool Screens::selectionClick(VirtualPoint p, float& slideoffset) {
    sound_.playsound(sound::Click);
    if (between(p.y, 200, 250)) {
        if (p.x < 100) {
            stepPrevious(slideoffset);
        } else if (p.x > 540) {
            stepNext(slideoffset);
        } else if (between(p.x, 100, 540) && !playSelected()) {
            return false;
        }
    } else if (between(p.y, kCodeLineY - 4, kCodeLineY + kCodeLineHeight)) {
        codeEntry();
    }
    releaseWait(vk::LeftButton);
    return true;
}

void Screens::forgetPresses() {
    for (const int key : kSelectionKeys) {
        platform_.keyState(key);
    }
}

bool Screens::selectionKeys(float& slideoffset) {
    if (pressed(vk::Left)) {
        stepPrevious(slideoffset);
    }
    if (pressed(vk::Right)) {
        stepNext(slideoffset);
    }
    if (pressed(vk::Enter) && !playSelected()) {
        return false;
    }
    for (const int key : {vk::F1, vk::R}) {
        if (pressed(key)) {
            watchReplay(key);
        }
    }
    if (pressed(vk::F2) && !playSelected(true)) {
        return false;
    }
    if (pressed(vk::C)) {
        codeEntry();
    }
    return true;
}

void Screens::selectlevel() {
    host_.loadlevel("");
    releaseWait(vk::LeftButton);
    forgetPresses();
    drawing_.setTextColor(SurfaceId::Worksurf, kRed);
    float slideoffset = 0;

    if (levelcount() == 0) {
        return;
    }
    // The catalogue may have shrunk since the last visit.
    levelindex = static_cast<std::int16_t>(std::clamp<int>(levelindex, 0, levelcount() - 1));

    while (!quitting()) {
        const VirtualPoint p = mouse();
        background(SurfaceId::Select);
        if (!selectionKeys(slideoffset)) {
            return;
        }
        if (clicked() && !selectionClick(p, slideoffset)) {
            return;
        }

        if (slideoffset == 0) {
            const std::string& name = host_.levelnames()[static_cast<std::size_t>(levelindex)];
            text(105, 210, name);
            drawing_.stretch(SurfaceId::Worksurf, band(200, 50), SurfaceId::Select,
                             Rect{0, 480, 640, 530}, true);
            bestTimeLine(name);
            noteLine();
            drawing_.setTextColor(SurfaceId::Worksurf, kNoteText);
            smallText(kBestTimeX, kCodeLineY, translated(kCodeEntryLine));
            drawing_.setTextColor(SurfaceId::Worksurf, kRed);
            pointer(p);
            show();
            if (pressed(vk::Escape)) {
                releaseWait(vk::Escape);
                return;
            }
            host_.dxDoEvents();
            continue;
        }
        // Both keys are asked, as the pressed-since-query bits of both are spent: Shift and
        // Control together end the slide at once.
        const bool shift = pressed(vk::Shift);
        const bool control = pressed(vk::Control);
        if (shift && control) {
            slideoffset = 0;
            continue;
        }
        if (!slide(slideoffset)) {
            return;
        }
    }
}

} // namespace tarvel
