#include "levelgen/stretches.h"

#include <algorithm>

namespace tarvel::levelgen {

namespace {

constexpr char kGap = '.';
constexpr char kRed = 'r';
constexpr char kIce = 'O';
constexpr char kTunnel = 'T';
constexpr char kWall = '9';

std::string rowOf(char tile) {
    return std::string(kTrackWidth, tile);
}

// A row of `outside` with the lanes first .. first + width - 1 (0-based) made `inside`.
std::string laneRow(char outside, int first, int width, char inside) {
    std::string row = rowOf(outside);
    for (int lane = std::max(0, first); lane < std::min(kTrackWidth, first + width); ++lane) {
        row[static_cast<std::size_t>(lane)] = inside;
    }
    return row;
}

void add(Rows& rows, int n, const std::string& row) {
    rows.insert(rows.end(), static_cast<std::size_t>(std::max(0, n)), row);
}

// The first lane of a way `width` lanes wide moved by up to `shift` lanes from `first`, kept on
// the track; it moves by at least one lane where it can.
int movedWay(int first, int width, int shift, GenRng& rng) {
    const int last = kTrackWidth - width;
    const int low = std::max(0, first - shift);
    const int high = std::min(last, first + shift);
    int moved = rng.between(low, high);
    if (moved == first && high > low) {
        moved = moved == high ? moved - 1 : moved + 1;
    }
    return moved;
}

// Gaps that grow with the intensity, to about two thirds of the longest jump, between landings
// that get shorter and, from the middle intensities on, narrower and shifted.
Rows jumpCourse(int k, const Physics& physics, char floor, int budget, GenRng& rng) {
    Rows rows;
    const int longest = std::max(2, physics.jumpRows * (40 + 3 * k) / 100);
    int width = kTrackWidth;
    int first = 0;
    for (int hop = 0; hop == 0 || static_cast<int>(rows.size()) < budget; ++hop) {
        const int gap = 2 + (longest - 2) * k / kMaxIntensity;
        add(rows, rng.between(std::max(2, gap - 1), gap), rowOf(kGap));
        if (k >= 4) {
            width = std::max(3, kTrackWidth - (k - 2) / 2);
            first = hop == 0 ? rng.between(0, kTrackWidth - width)
                             : movedWay(first, width, 1 + k / 7, rng);
        }
        const int landing = std::max(3, 7 - k / 2 + rng.below(2));
        add(rows, landing, laneRow(kGap, first, width, floor));
    }
    return rows;
}

// A way that winds between red tiles: narrower, bending sooner and, from the middle
// intensities on, by two lanes at once as the intensity grows. Where it bends both ways are open
// for a row.
Rows slalom(int k, char floor, int budget, GenRng& rng) {
    Rows rows;
    const int width = std::max(1, 5 - k / 2);
    const int spacing = std::max(2, 6 - k / 2);
    int first = rng.between(0, kTrackWidth - width);
    add(rows, 2, rowOf(floor));
    while (static_cast<int>(rows.size()) + spacing + 1 <= std::max(budget, 8)) {
        add(rows, spacing, laneRow(kRed, first, width, floor));
        const int next = movedWay(first, width, k >= 6 ? 2 : 1, rng);
        const int low = std::min(first, next);
        add(rows, 1, laneRow(kRed, low, std::max(first, next) + width - low, floor));
        first = next;
    }
    return rows;
}

// A way between gaps: pushers that shove the runner toward an edge, then ice, where it cannot
// steer; the way narrows and the sections grow with the intensity.
Rows iceAndPushers(int k, char floor, int budget, GenRng& rng) {
    Rows rows;
    const int width = std::max(1, 4 - k / 2);
    int first = rng.between(0, kTrackWidth - width);
    add(rows, 2, laneRow(kGap, first, width, floor));
    while (static_cast<int>(rows.size()) < budget) {
        const char pusher = rng.chance(50) ? '<' : '>';
        add(rows, 4 + k / 2 + rng.below(2), laneRow(kGap, first, width, pusher));
        add(rows, 1, laneRow(kGap, first, width, floor));
        add(rows, 3 + k / 3, laneRow(kGap, first, width, kIce));
        if (k >= 3) {
            // A gap to jump from the ice: the runner steers only in the air, and from the
            // higher intensities on the way goes on a lane aside.
            add(rows, 2 + k / 4, rowOf(kGap));
            if (k >= 6) {
                first = movedWay(first, width, 1, rng);
            }
            add(rows, 2 + rng.below(2), laneRow(kGap, first, width, kIce));
        }
        add(rows, 2, laneRow(kGap, first, width, floor));
    }
    return rows;
}

// Steps of blocks to jump onto and drop from; from the middle intensities on, high walls on one
// side of a step narrow the way.
Rows blocks(int k, const Physics& physics, char floor, int budget, GenRng& rng) {
    Rows rows;
    const int maxRise = k < 4 ? 1 : std::min(physics.climbHeight, 1 + k / 4);
    // Steps as long as a jump at first, so that no landing misses them; half as long at the end.
    const int stepRows = std::max(3, physics.jumpRows * (100 - 6 * k) / 100);
    int height = 0;
    for (int step = 0; step == 0 || static_cast<int>(rows.size()) < budget; ++step) {
        if (height > 0 && rng.chance(35)) {
            height = rng.between(0, height - 1);
        } else {
            height = std::min(8, height + rng.between(1, maxRise));
        }
        std::string row = rowOf(height == 0 ? floor : static_cast<char>('0' + height));
        if (k >= 5) {
            const int wall = rng.between(1, std::min(3, (k - 3) / 2));
            const bool left = rng.chance(50);
            for (int i = 0; i < wall; ++i) {
                row[static_cast<std::size_t>(left ? i : kTrackWidth - 1 - i)] = kWall;
            }
        }
        add(rows, stepRows + rng.below(2), row);
    }
    return rows;
}

// A tunnel between high walls, entered from the front at floor height; it narrows, bends more
// often and further as the intensity grows. Where it bends both ways are open for two rows, so
// the runner can move across inside it.
Rows tunnel(int k, int budget, GenRng& rng) {
    Rows rows;
    const int width = k < 2 ? 3 : (k < 8 ? 2 : 1);
    const int segmentRows = 3 + (k > 5 ? 0 : 2);
    int first = rng.between(0, kTrackWidth - width);
    for (;;) {
        add(rows, segmentRows + rng.below(3), laneRow(kWall, first, width, kTunnel));
        if (static_cast<int>(rows.size()) + segmentRows + 2 < budget) {
            const int next = movedWay(first, width, 1 + k / 4, rng);
            const int low = std::min(first, next);
            const int high = std::max(first, next) + width;
            add(rows, 2, laneRow(kWall, low, high - low, kTunnel));
            first = next;
        } else {
            break;
        }
    }
    return rows;
}

} // namespace

Physics physicsOf(int gravHundredths) {
    const int g = std::max(1, gravHundredths);
    // A jump leaves at 0.5 per tenth of a second and is in the air 1 / grav tenths: 60 / g rows
    // at top speed, 12.5 / g high at its top.
    return Physics{.gravHundredths = g,
                   .jumpRows = 60 / g,
                   .climbHeight = std::clamp((125 / g - 5) / 10, 0, 8)};
}

const char* themeName(Theme theme) {
    switch (theme) {
    case Theme::Sprungparcours:
        return "Sprungparcours";
    case Theme::Slalom:
        return "Slalom";
    case Theme::EisUndSchieber:
        return "Eis und Schieber";
    case Theme::Bloecke:
        return "Blöcke";
    case Theme::Tunnel:
        return "Tunnel";
    }
    return "";
}

Rows makeStretch(Theme theme, int intensity, const Physics& physics, char floor, int budget,
                 GenRng& rng) {
    const int k = std::clamp(intensity, 0, kMaxIntensity);
    switch (theme) {
    case Theme::Sprungparcours:
        return jumpCourse(k, physics, floor, budget, rng);
    case Theme::Slalom:
        return slalom(k, floor, budget, rng);
    case Theme::EisUndSchieber:
        return iceAndPushers(k, floor, budget, rng);
    case Theme::Bloecke:
        return blocks(k, physics, floor, budget, rng);
    case Theme::Tunnel:
        return tunnel(k, budget, rng);
    }
    return {};
}

Rows plainRows(int n, char floor) {
    Rows rows;
    add(rows, n, rowOf(floor));
    return rows;
}

} // namespace tarvel::levelgen
