/*
 * Turns each Drawing call into one text line and appends it to calls while recording is set. Each
 * line is a command word, then surface names and numbers separated by single spaces. Every method
 * hands record a lambda that builds the line, so no string is formed while recording is off.
 * Capturing by reference holds because record calls the lambda before returning. flip also counts
 * flips and calls onFlip whether or not it records, and callsStartingWith reads the recorded lines
 * back by prefix.
 */
#include "graphics/recording_drawing.h"

#include <charconv>

namespace tarvel {

namespace {

// Shortest text that reads back as the same float ("0.5", "-4", "1.8").
void appendNumber(std::string& line, float value) {
    char buffer[32];
    // 32 bytes hold any float in this shortest form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.push_back(' ');
    line.append(buffer, result.ptr);
}

// Callers cast an int to long long first: a plain int matches this and the float overload equally
// well and would not compile.
void appendNumber(std::string& line, long long value) {
    line.push_back(' ');
    line += std::to_string(value);
}

// Order is left, top, right, bottom, so Rect{0, 64, 64, 128} writes " 0 64 64 128".
void appendRect(std::string& line, const Rect& rect) {
    appendNumber(line, static_cast<long long>(rect.left));
    appendNumber(line, static_cast<long long>(rect.top));
    appendNumber(line, static_cast<long long>(rect.right));
    appendNumber(line, static_cast<long long>(rect.bottom));
}

// The label goes first, then r, g, b and a, for example " ambient 1 1 1 1".
void appendColor(std::string& line, const char* label, const Color& color) {
    line.push_back(' ');
    line += label;
    appendNumber(line, color.r);
    appendNumber(line, color.g);
    appendNumber(line, color.b);
    appendNumber(line, color.a);
}

const char* meshName(Mesh mesh) {
    switch (mesh) {
    case Mesh::TopFace:
        return "TopFace";
    case Mesh::SideFaces:
        return "SideFaces";
    case Mesh::Billboard:
        return "Billboard";
    case Mesh::MarkCross:
        return "MarkCross";
    case Mesh::MarkChevron:
        return "MarkChevron";
    case Mesh::MarkBar:
        return "MarkBar";
    case Mesh::MarkSlash:
        return "MarkSlash";
    }
    // Reached only for a value that no case names.
    return "?";
}

} // namespace

const char* surfaceName(SurfaceId id) {
    switch (id) {
    case SurfaceId::Backbuffer:
        return "Backbuffer";
    case SurfaceId::Worksurf:
        return "Worksurf";
    case SurfaceId::Tiles:
        return "Tiles";
    case SurfaceId::Select:
        return "Select";
    case SurfaceId::Start:
        return "Start";
    case SurfaceId::Options:
        return "Options";
    case SurfaceId::Info:
        return "Info";
    case SurfaceId::Background1:
        return "Background1";
    case SurfaceId::Background2:
        return "Background2";
    case SurfaceId::Texture0:
        return "Texture0";
    case SurfaceId::Texture1:
        return "Texture1";
    case SurfaceId::Texture2:
        return "Texture2";
    case SurfaceId::Texture3:
        return "Texture3";
    case SurfaceId::Texture4:
        return "Texture4";
    }
    // Likewise "?" for a value no case names.
    return "?";
}

// The line is built only when recording is set; a call made with recording off leaves calls
// unchanged.
void RecordingDrawing::record(const std::function<std::string()>& line) {
    if (recording) {
        calls.push_back(line());
    }
}

void RecordingDrawing::initsurfaces() {
    record([] { return "initsurfaces"; });
}

void RecordingDrawing::restoreSurfaces() {
    record([] { return "restoresurfaces"; });
}

void RecordingDrawing::copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect,
                            bool keyed) {
    // Example line: "copy Backbuffer 10 20 Tiles 0 64 64 128 keyed".
    record([&] {
        std::string line = "copy ";
        line += surfaceName(dst);
        appendNumber(line, static_cast<long long>(x));
        appendNumber(line, static_cast<long long>(y));
        line.push_back(' ');
        line += surfaceName(src);
        appendRect(line, srcRect);
        line += keyed ? " keyed" : " plain";
        return line;
    });
}

void RecordingDrawing::stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src,
                               const Rect& srcRect, bool keyed) {
    record([&] {
        std::string line = "stretch ";
        line += surfaceName(dst);
        appendRect(line, dstRect);
        line.push_back(' ');
        line += surfaceName(src);
        appendRect(line, srcRect);
        line += keyed ? " keyed" : " plain";
        return line;
    });
}

void RecordingDrawing::fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) {
    record([&] {
        std::string line = "fill ";
        line += surfaceName(dst);
        appendRect(line, rect);
        // The 32-bit pixel goes through long long, so it prints unsigned: 0xFFFFFFFF writes
        // 4294967295.
        appendNumber(line, static_cast<long long>(pixel));
        return line;
    });
}

void RecordingDrawing::setTextColor(SurfaceId dst, Rgb color) {
    record([&] {
        std::string line = "textcolor ";
        line += surfaceName(dst);
        // Components print as integers, for example "textcolor Backbuffer 0 230 0".
        appendNumber(line, static_cast<long long>(color.r));
        appendNumber(line, static_cast<long long>(color.g));
        appendNumber(line, static_cast<long long>(color.b));
        return line;
    });
}

namespace {

std::string textLine(std::string_view kind, SurfaceId dst, int x, int y, std::string_view text) {
    std::string line(kind);
    line += surfaceName(dst);
    appendNumber(line, static_cast<long long>(x));
    appendNumber(line, static_cast<long long>(y));
    line.push_back(' ');
    // The text follows one space unchanged and runs to the end of the line: "text Backbuffer 2 2
    // *** CHEAT MODE ENABLED ***".
    line += text;
    return line;
}

} // namespace

void RecordingDrawing::drawText(SurfaceId dst, int x, int y, std::string_view text) {
    record([&] { return textLine("text ", dst, x, y, text); });
}

void RecordingDrawing::drawSmallText(SurfaceId dst, int x, int y, std::string_view text) {
    record([&] { return textLine("smalltext ", dst, x, y, text); });
}

void RecordingDrawing::roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) {
    record([&] {
        std::string line = "outline ";
        line += surfaceName(dst);
        appendRect(line, rect);
        appendNumber(line, static_cast<long long>(radiusX));
        appendNumber(line, static_cast<long long>(radiusY));
        return line;
    });
}

void RecordingDrawing::flip() {
    record([] { return "flip"; });
    // Counted and passed to onFlip even while recording is off.
    ++flips;
    if (onFlip) {
        onFlip();
    }
}

void RecordingDrawing::clearDepth() {
    record([] { return "cleardepth"; });
}

void RecordingDrawing::beginScene() {
    record([] { return "beginscene"; });
}

void RecordingDrawing::endScene() {
    record([] { return "endscene"; });
}

void RecordingDrawing::setTexture(int index) {
    // Captured by value, the index gives lines such as "texture 3".
    record([index] { return "texture " + std::to_string(index); });
}

void RecordingDrawing::setMaterial(const Material& material) {
    record([&] {
        std::string line = "material";
        appendColor(line, "ambient", material.ambient);
        appendColor(line, "diffuse", material.diffuse);
        appendColor(line, "emissive", material.emissive);
        appendColor(line, "specular", material.specular);
        // The power follows its word as a float, for example "... power 8".
        line += " power";
        appendNumber(line, material.power);
        return line;
    });
}

void RecordingDrawing::setWorld(const WorldTransform& world) {
    record([&] {
        std::string line = "world";
        // The angle comes first, then translation x, y and z: "world 0.5 -4 1.8 0".
        appendNumber(line, world.angleZ);
        appendNumber(line, world.translation.x);
        appendNumber(line, world.translation.y);
        appendNumber(line, world.translation.z);
        return line;
    });
}

void RecordingDrawing::draw(Mesh mesh) {
    record([mesh] { return std::string("draw ") + meshName(mesh); });
}

std::vector<std::string> RecordingDrawing::callsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // A prefix matches any line that begins with it. "text" also finds "textcolor" lines,
        // while "text " with its space finds only drawText lines.
        if (call.starts_with(prefix)) {
            found.push_back(call);
        }
    }
    return found;
}

} // namespace tarvel
