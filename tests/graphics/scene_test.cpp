#include "graphics/scene.h"

#include "graphics/recording_drawing.h"
#include "levels/track_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tarvel {
namespace {

// The material lines the recorder writes, by a short name. A tunnel's roof has the block's
// material.
std::map<std::string, std::string> materialNames() {
    const std::pair<const char*, Material> named[] = {
        {"block", topMaterial('5')},  {"tunnel", topMaterial('T')}, {"r", topMaterial('r')},
        {"R", topMaterial('R')},      {"g", topMaterial('g')},      {"G", topMaterial('G')},
        {"B", topMaterial('B')},      {"b", topMaterial('b')},      {"O", topMaterial('O')},
        {"pusher", topMaterial('>')}, {"floor", topMaterial('x')},  {"side", sideMaterial()},
        {"runner", runnerMaterial()}, {"shadow", shadowMaterial()}, {"mark", markMaterial()},
    };
    std::map<std::string, std::string> names;
    for (const auto& [name, material] : named) {
        RecordingDrawing d;
        d.setMaterial(material);
        names.emplace(d.calls.front(), name);
    }
    return names;
}

// One drawn mesh with the state it was drawn in.
struct Drawn {
    std::string mesh;
    int texture = -1;
    std::string material;
    WorldTransform world;
};

struct Scene : ::testing::Test {
    RecordingDrawing drawing;
    LevelRecord level;
    RunnerState runner;
    RunSettings settings;

    // Lanes 1 to 7; lane 0 is empty space.
    void lanes(const std::vector<std::string>& track) { placeLanes(level, track); }

    // The recorded frame, material lines replaced by their names.
    std::vector<std::string> frame() {
        drawing.calls.clear();
        drawTrack(drawing, level, runner, settings);
        static const auto names = materialNames();
        std::vector<std::string> calls = drawing.calls;
        for (std::string& call : calls) {
            if (const auto it = names.find(call); it != names.end()) {
                call = "material " + it->second;
            }
        }
        return calls;
    }

    std::vector<Drawn> drawn() {
        std::vector<Drawn> result;
        Drawn state;
        for (const std::string& call : frame()) {
            std::istringstream in(call);
            std::string word;
            in >> word;
            if (word == "texture") {
                in >> state.texture;
            } else if (word == "material") {
                in >> state.material;
            } else if (word == "world") {
                WorldTransform& w = state.world;
                in >> w.angleZ >> w.translation.x >> w.translation.y >> w.translation.z;
            } else if (word == "draw") {
                in >> state.mesh;
                result.push_back(state);
            }
        }
        return result;
    }

    static std::vector<Drawn> only(const std::vector<Drawn>& all, const std::string& mesh,
                                   float x) {
        std::vector<Drawn> result;
        for (const Drawn& d : all) {
            if (d.mesh == mesh && d.world.translation.x == x) {
                result.push_back(d);
            }
        }
        return result;
    }
};

TEST_F(Scene, FrameDrawsBoxesThenTopsThenRunnerAndShadow) {
    // One row in view (row 1 at zpos 10): a pusher, two lanes without that row, a "2", a
    // tunnel and two lanes without tiles at all.
    lanes({".>", ".", "", ".2", ".T", "", ""});
    settings.viewdepth = 0;
    const std::vector<std::string> expected = {
        "texture 2",       "material side",     "world 0.5 -6 0 0", "draw SideFaces",
        "world 0 -4 0 0",  "world 0 -2 0 0",    "world 0 0 0 0",    "draw SideFaces",
        "world 0 0 1 0",   "draw SideFaces",    "world 0 0 2 0",    "draw SideFaces",
        "world 0 2 0 0",   "draw SideFaces",    "world 0 4 0 0",    "world 0 6 0 0",
        "material pusher", "texture 3",         "world 0.5 -6 0 0", "draw TopFace",
        "texture 3",       "world 0 -4 0 0",    "texture 3",        "world 0 -2 0 0",
        "material block",  "texture 3",         "world 0 0 2 0",    "draw TopFace",
        "material tunnel", "texture 3",         "world 0 2 0 0",    "draw TopFace",
        "material block",  "world 0 2 1 0",     "draw TopFace",     "texture 3",
        "world 0 4 0 0",   "texture 3",         "world 0 6 0 0",    "texture 0",
        "material runner", "world 0 0 0 3.5",   "draw Billboard",   "texture 4",
        "material shadow", "world 0 0 0.1 2.5", "draw TopFace",     "texture -1",
        "endscene",
    };
    EXPECT_EQ(frame(), expected);
}

TEST_F(Scene, WithoutBoxesOnlyTopsAreDrawn) {
    lanes({"", "", "", "xx3x", "", "", ""});
    settings.showboxes = false;
    const auto all = drawn();
    EXPECT_TRUE(drawing.callsStartingWith("texture 2").empty());
    EXPECT_TRUE(drawing.callsStartingWith("draw SideFaces").empty());
    const auto tops = only(all, "TopFace", 0);
    ASSERT_EQ(tops.size(), 4u);                // rows 1 to 3 and the shadow
    EXPECT_EQ(tops[1].world.translation.y, 3); // the "3" floats at its height
    EXPECT_EQ(tops[1].material, "block");
}

TEST_F(Scene, BlockIsAStackOfBoxesUnderItsTop) {
    lanes({"", "", "", "x3", "", "", ""});
    const auto all = drawn();
    const auto boxes = only(all, "SideFaces", 0);
    ASSERT_EQ(boxes.size(), 4u);
    for (int m = 0; m <= 3; ++m) {
        EXPECT_EQ(boxes[m].world, (WorldTransform{0, Vec3{0, float(m), 0}})) << m;
        EXPECT_EQ(boxes[m].texture, 2);
        EXPECT_EQ(boxes[m].material, "side");
    }
    const auto tops = only(all, "TopFace", 0);
    ASSERT_EQ(tops.size(), 2u); // the block and the shadow
    EXPECT_EQ(tops[0].world, (WorldTransform{0, Vec3{0, 3, 0}}));
    EXPECT_EQ(tops[0].texture, 3);
}

TEST_F(Scene, TunnelShowsFloorAndRoof) {
    lanes({"", "", "", "", "xT", "", ""});
    const auto tops = only(drawn(), "TopFace", 2);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0].material, "tunnel");
    EXPECT_EQ(tops[0].world.translation.y, 0);
    EXPECT_EQ(tops[1].material, "block");
    EXPECT_EQ(tops[1].world.translation.y, 1);
    EXPECT_EQ(tops[1].texture, 3);
    // With boxes on, its slab below the floor is drawn like a flat tile's.
    EXPECT_EQ(only(drawn(), "SideFaces", 2).size(), 1u);
}

TEST_F(Scene, TopMaterialsAndTiltByTile) {
    // Row r of lane 4 holds tile r; row 0 is behind the view.
    const std::string tiles = "-9rRgGBbO><x0+";
    lanes({"", "", "", tiles, "", "", ""});
    const struct {
        const char* material;
        float angle;
    } expected[] = {{"block", 0}, {"r", 0},     {"R", 0},    {"g", 0},         {"G", 0},
                    {"B", 0},     {"b", 0},     {"O", 0},    {"pusher", 0.5f}, {"pusher", -0.5f},
                    {"floor", 0}, {"floor", 0}, {"floor", 0}};
    std::vector<Drawn> tops;
    for (const Drawn& d : only(drawn(), "TopFace", 0)) {
        if (d.material != "shadow") {
            tops.push_back(d);
        }
    }
    ASSERT_EQ(tops.size(), std::size(expected));
    for (std::size_t i = 0; i < tops.size(); ++i) {
        EXPECT_EQ(tops[i].material, expected[i].material) << tiles[i + 1];
        EXPECT_EQ(tops[i].world.angleZ, expected[i].angle) << tiles[i + 1];
    }
    // The pushers' boxes lean with their tops.
    for (const Drawn& box : only(drawn(), "SideFaces", 0)) {
        const float z = box.world.translation.z;
        const float angle = z == 16 ? 0.5f : z == 18 ? -0.5f : 0.0f;
        EXPECT_EQ(box.world.angleZ, angle) << z;
    }
}

TEST_F(Scene, TheColourAidMarksTheFourFloorsOnTheirTopsAndOnlyWhenItIsOn) {
    // Row r of lane 4 holds tile r: the four marked floors between their plain look-alikes, a
    // pusher, a block and a tunnel.
    const std::string tiles = "-rRgGbBO>3T";
    lanes({"", "", "", tiles, "", "", ""});
    // Row r lies at depth 2r - 2 at zpos 10.
    const std::map<float, std::string> expected = {
        {0, "MarkCross"}, {4, "MarkChevron"}, {8, "MarkBar"}, {12, "MarkSlash"}};
    EXPECT_TRUE(only(drawn(), "MarkCross", 0).empty());
    const std::vector<Drawn> off = drawn();

    settings.colourAid = true;
    const std::vector<Drawn> on = drawn();
    std::map<float, std::string> marks;
    std::vector<Drawn> unmarked;
    for (const Drawn& d : on) {
        if (d.mesh.starts_with("Mark")) {
            marks[d.world.translation.z] = d.mesh;
            // Untextured, in the marks' light grey, on the top's own place.
            EXPECT_EQ(d.texture, -1) << d.mesh;
            EXPECT_EQ(d.material, "mark") << d.mesh;
            EXPECT_EQ(d.world, (WorldTransform{0, Vec3{0, 0, d.world.translation.z}})) << d.mesh;
        } else {
            unmarked.push_back(d);
        }
    }
    EXPECT_EQ(marks, expected);
    // Everything else is drawn as without the aid.
    ASSERT_EQ(unmarked.size(), off.size());
    for (std::size_t i = 0; i < off.size(); ++i) {
        EXPECT_EQ(unmarked[i].mesh, off[i].mesh) << i;
        EXPECT_EQ(unmarked[i].material, off[i].material) << i;
        EXPECT_EQ(unmarked[i].world, off[i].world) << i;
    }
}

TEST_F(Scene, EveryMaterialTintsAsTheTableSays) {
    const struct {
        const char* what;
        Material material;
        Color tint;
    } cases[] = {
        {"1 to 9", topMaterial('1'), {0.6f, 0.1f, 0.6f, 1}},
        {"9", topMaterial('9'), {0.6f, 0.1f, 0.6f, 1}},
        {"T", topMaterial('T'), {0.1f, 1, 1, 1}},
        {"roof", tunnelRoofMaterial(), {0.6f, 0.1f, 0.6f, 1}},
        {"r", topMaterial('r'), {1, 0, 0, 1}},
        {"R", topMaterial('R'), {0.6f, 0, 0, 1}},
        {"g", topMaterial('g'), {0, 1, 0, 1}},
        {"G", topMaterial('G'), {0, 0.6f, 0, 1}},
        {"B", topMaterial('B'), {0, 0, 0.6f, 1}},
        {"b", topMaterial('b'), {0, 0, 1, 1}},
        {"O", topMaterial('O'), {0, 0, 0, 1}},
        {">", topMaterial('>'), {1, 0.1f, 1, 1}},
        {"<", topMaterial('<'), {1, 0.1f, 1, 1}},
        {"other", topMaterial('x'), {0.6f, 1, 0.6f, 1}},
        {"0", topMaterial('0'), {0.6f, 1, 0.6f, 1}},
        {"side", sideMaterial(), {0.5f, 0.5f, 0.5f, 1}},
        {"runner", runnerMaterial(), {1, 1, 1, 1}},
        {"shadow", shadowMaterial(), {1, 1, 1, 1}},
        {"mark", markMaterial(), {0.9f, 0.9f, 0.9f, 1}},
    };
    for (const auto& c : cases) {
        const Color t = tint(c.material);
        EXPECT_FLOAT_EQ(t.r, c.tint.r) << c.what;
        EXPECT_FLOAT_EQ(t.g, c.tint.g) << c.what;
        EXPECT_FLOAT_EQ(t.b, c.tint.b) << c.what;
    }
}

TEST_F(Scene, RowsFromTwoBehindTheRunnerToTheViewDepth) {
    lanes({"", "", "", std::string(40, 'x'), "", "", ""});
    const struct {
        float zpos;
        std::int16_t viewdepth;
        std::size_t count;
        float nearest;
    } cases[] = {
        {10, 30, 31, 0},       // rows 1 to 31
        {13, 30, 31, -0.6f},   // the track has moved 0.6 towards the camera
        {19.5f, 30, 31, 0.1f}, // 19.5 goes to 20: row 2 first
        {10, 5, 6, 0},         {10, 0, 1, 0}, {300, 30, 10, 0}, // rows 30 to 39: the lane ends
    };
    for (const auto& c : cases) {
        runner.zpos = c.zpos;
        settings.viewdepth = c.viewdepth;
        std::vector<Drawn> tops;
        for (const Drawn& d : only(drawn(), "TopFace", 0)) {
            if (d.material == "floor") {
                tops.push_back(d);
            }
        }
        ASSERT_EQ(tops.size(), c.count) << c.zpos << " " << c.viewdepth;
        EXPECT_FLOAT_EQ(tops.front().world.translation.z, c.nearest) << c.zpos;
        EXPECT_FLOAT_EQ(tops.back().world.translation.z, c.nearest + 2.0f * (c.count - 1));
    }
}

TEST_F(Scene, ShortLaneStopsAfterItsLastTile) {
    lanes({"", "", std::string(40, 'x'), "xxxxxxxxxx", "", "", ""});
    const auto all = drawn();
    const auto shortLane = only(all, "TopFace", 0);
    // Rows 1 to 9 of the short lane, then only the shadow (at z 2.5).
    ASSERT_EQ(shortLane.size(), 10u);
    EXPECT_EQ(shortLane[8].world.translation.z, 16);
    EXPECT_EQ(shortLane[9].material, "shadow");
    EXPECT_EQ(only(all, "TopFace", -2).size(), 31u);
    EXPECT_EQ(only(all, "SideFaces", 0).size(), 9u);
}

TEST_F(Scene, ExtremeViewDepthsAndPositionsStayBounded) {
    lanes({"", "", "", std::string(100, 'x'), std::string(100, '.'), "", ""});
    const struct {
        float zpos;
        std::int16_t viewdepth;
        std::size_t tiles; // tops and boxes of lane 4
    } cases[] = {
        {10, 32767, 2 * 99},                   // every row from 1 to the end
        {10, -5, 0},                           // no rows at all
        {10, -32768, 0},     {1e9f, 32767, 0}, // far past the end
        {-100, 30, 2 * 21}, // rows -10 to 20: those before the first have no tile
    };
    for (const auto& c : cases) {
        runner.zpos = c.zpos;
        settings.viewdepth = c.viewdepth;
        const auto all = drawn();
        std::size_t tiles = 0;
        for (const Drawn& d : all) {
            tiles += d.mesh != "Billboard" && d.material != "shadow";
        }
        EXPECT_EQ(tiles, c.tiles) << c.zpos << " " << c.viewdepth;
        // Never more transforms than rows that exist, and the frame is always closed.
        EXPECT_LE(drawing.callsStartingWith("world").size(), 2u * 7u * 100u + 2u);
        EXPECT_EQ(drawing.calls.back(), "endscene");
        EXPECT_EQ(drawing.callsStartingWith("draw Billboard").size(), 1u);
    }
}

TEST_F(Scene, ShadowLiesOnTheFloorUnderTheRunner) {
    // The runner's row at zpos 10 is row 3 (the fourth character).
    lanes({"", "", "", "xxxT", "xxx2", "xxx.", ""});
    const struct {
        float xpos;
        float ypos;
        bool crashed;
        bool shadow;
        float sy;
    } cases[] = {
        {0, 0, false, true, 0.1f},    // inside the tunnel
        {0, 1, false, true, 1.1f},    // on its roof
        {0, 0.5f, false, true, 1.1f}, // jumping over it
        {2, 2, false, true, 2.1f},    // on a block
        {4, -3, false, true, -4.9f},  // falling into empty space
        {-6, 0, false, true, 0.1f},   // past the end of its lane
        {0, 0, true, false, 0},       // exploding: no shadow
    };
    for (const auto& c : cases) {
        runner.xpos = c.xpos;
        runner.ypos = c.ypos;
        runner.crashed = c.crashed;
        const auto all = drawn();
        ASSERT_FALSE(all.empty());
        const Drawn& last = all.back();
        // The runner's billboard is drawn in any case, exploding too.
        const auto& billboard = c.shadow ? all[all.size() - 2] : last;
        EXPECT_EQ(billboard.mesh, "Billboard");
        EXPECT_EQ(billboard.world, (WorldTransform{0, Vec3{c.xpos, c.ypos, 3.5f}}));
        EXPECT_EQ(billboard.texture, 0);
        if (c.shadow) {
            EXPECT_EQ(last.material, "shadow");
            EXPECT_EQ(last.texture, 4);
            EXPECT_EQ(last.world, (WorldTransform{0, Vec3{c.xpos, c.sy, 2.5f}}))
                << c.xpos << " " << c.ypos;
        } else {
            EXPECT_EQ(last.mesh, "Billboard");
        }
    }
}

TEST(SceneStart, RunnerFrameDepthAndBackground) {
    const struct {
        int bgimg;
        DisplayMode mode;
        const char* background;
    } cases[] = {
        {1, DisplayMode{800, 600, 32}, "copy Backbuffer 0 0 Background1 0 0 800 600 plain"},
        {2, DisplayMode{640, 480, 16}, "copy Backbuffer 0 0 Background2 0 0 640 480 plain"},
        // No picture: the whole screen black, so that nothing of the last frame stays.
        {0, DisplayMode{640, 480, 16}, "fill Backbuffer 0 0 640 480 0"},
        {3, DisplayMode{800, 600, 32}, "fill Backbuffer 0 0 800 600 0"},
        {7, DisplayMode{640, 480, 16}, "fill Backbuffer 0 0 640 480 0"},
        {255, DisplayMode{640, 480, 16}, "fill Backbuffer 0 0 640 480 0"},
    };
    for (const auto& c : cases) {
        RecordingDrawing drawing;
        sceneStart(drawing, Rect{128, 192, 192, 256}, c.bgimg, c.mode);
        const std::vector<std::string> expected = {"copy Texture0 0 0 Tiles 128 192 192 256 plain",
                                                   "cleardepth", c.background, "beginscene"};
        EXPECT_EQ(drawing.calls, expected) << c.bgimg;
    }
}

TEST(SceneSetup, TextTurnsRed) {
    RecordingDrawing drawing;
    sceneSetup(drawing);
    EXPECT_EQ(drawing.calls, std::vector<std::string>{"textcolor Backbuffer 255 0 0"});
}

} // namespace
} // namespace tarvel
