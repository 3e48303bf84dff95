/*
 * Decodes screenshots, either binary PPM with maxval 255 or uncompressed 24-bit BMP, into a Shot,
 * a row-major grid of Rgb pixels, and answers questions about rectangles of it. Each query first
 * passes its Box through Clip, so a box partly or wholly off the picture shrinks or empties
 * instead of reading out of range. Tint picks pixels by fixed colour thresholds and feeds Count,
 * Share and Groups. Changed compares two shots, Ink counts pixels far from the box's commonest
 * brightness, and EmptyGlyphBoxes looks for small hollow upright outlines.
 */
#include "tests/e2e/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace e2e {

namespace {

int Luma(Rgb p) {
    // Integer brightness 0..255 with weights summing to 1000; e.g. 255,0,0 gives 76 and white
    // gives 255.
    return (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
}

// True only when every channel differs by at most tolerance.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The next token of a PPM header (comments skipped).
std::string Token(const std::string& bytes, std::size_t& pos) {
    // Whitespace and # comments running to the end of the line are skipped in turn until neither
    // is left; at the end of the input the token comes back with no characters.
    for (;;) {
        while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos])))
            ++pos;
        if (pos < bytes.size() && bytes[pos] == '#') {
            while (pos < bytes.size() && bytes[pos] != '\n')
                ++pos;
            continue;
        }
        break;
    }
    const std::size_t start = pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos])))
        ++pos;
    return bytes.substr(start, pos - start);
}

} // namespace

bool Tint::Matches(Rgb p) const {
    // The fixed thresholds make, e.g., 200,80,90 Red and 200,200,90 Yellow; a kind outside the
    // switch matches nothing.
    const int hi = std::max({p.r, p.g, p.b});
    switch (kind) {
    case Red:
        return p.r > 150 && p.g < 110 && p.b < 110;
    case Green:
        return p.g > 120 && p.r < 110 && p.b < 110;
    case Blue:
        return p.b > 150 && p.r < 110 && p.g < 110;
    case Yellow:
        return p.r > 150 && p.g > 150 && p.b < 110;
    case Dark:
        // Dark looks only at the largest channel, so 39,39,39 matches while 40,0,0 does not.
        return hi < 40;
    }
    return false;
}

Box Clip(Box box, int width, int height) {
    // Both corners are clamped into the picture, and the size is kept non-negative, so a box
    // wholly outside comes back with no area.
    const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
    const int x1 = std::clamp(box.Right(), 0, width), y1 = std::clamp(box.Bottom(), 0, height);
    return Box{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Shot Shot::FromPpm(const std::string& bytes) {
    std::size_t pos = 0;
    if (Token(bytes, pos) != "P6") throw std::runtime_error("not a binary PPM picture");
    // atoi gives 0 for a token that is not a number, which the size check below then rejects.
    const int w = std::atoi(Token(bytes, pos).c_str());
    const int h = std::atoi(Token(bytes, pos).c_str());
    const int maxval = std::atoi(Token(bytes, pos).c_str());
    // Skips the single whitespace byte after maxval, on which Token stopped.
    ++pos; // the one blank after the header
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || maxval != 255)
        throw std::runtime_error("unexpected PPM header");
    const std::size_t need = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    // A position past the end is caught before the subtraction could wrap.
    if (pos > bytes.size() || bytes.size() - pos < need) throw std::runtime_error("PPM picture cut short");
    Shot shot;
    shot.width_ = w;
    shot.height_ = h;
    shot.pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Pixels are copied in file order, three bytes red, green, blue each, row by row from the top.
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + pos);
    for (Rgb& px : shot.pixels_) {
        px = Rgb{p[0], p[1], p[2]};
        p += 3;
    }
    return shot;
}

Shot Shot::FromBmp(const std::string& bytes) {
    const auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    // Fields are little-endian; word assembles four bytes into a signed 32-bit value, so a
    // negative height keeps its sign.
    const auto word = [&](std::size_t at) {
        return static_cast<std::int32_t>(u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 |
                                         static_cast<std::uint32_t>(u8(at + 3)) << 24);
    };
    // 54 bytes cover the 14-byte file header and the 40-byte info header whose fields are read
    // below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        throw std::runtime_error("not a BMP picture");
    const std::int32_t offset = word(10), w = word(18), h = word(22);
    // The compression field must be 0 and the bits per pixel 24.
    if (word(30) != 0 || (u8(28) | u8(29) << 8) != 24)
        throw std::runtime_error("not an uncompressed 24-bit BMP");
    if (w <= 0 || w > 16384 || h == 0 || std::abs(h) > 16384 || offset < 54 ||
        static_cast<std::size_t>(offset) > bytes.size())
        throw std::runtime_error("unexpected BMP header");
    // Rows are padded to a multiple of 4 bytes; e.g. width 10 has 30 bytes of pixels and a stride
    // of 32.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4, rows = std::abs(h);
    // The length check divides instead of forming stride times rows.
    if ((bytes.size() - static_cast<std::size_t>(offset)) / stride < rows)
        throw std::runtime_error("BMP picture cut short");
    Shot shot;
    shot.width_ = w;
    shot.height_ = static_cast<int>(rows);
    shot.pixels_.resize(static_cast<std::size_t>(w) * rows);
    for (std::size_t y = 0; y < rows; ++y) {
        // Bottom row first, unless the height says otherwise.
        const std::size_t row = h > 0 ? rows - 1 - y : y;
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x) {
            const std::size_t at = static_cast<std::size_t>(offset) + row * stride + x * 3;
            // BMP stores each pixel as blue, green, red, so the bytes are reordered.
            shot.pixels_[y * static_cast<std::size_t>(w) + x] = Rgb{u8(at + 2), u8(at + 1), u8(at)};
        }
    }
    return shot;
}

Rgb Shot::At(int x, int y) const {
    // Outside the picture it returns a value-initialized Rgb.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb{};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

Shot Shot::Part(Box box) const {
    // The new Shot has the clipped box's size, so an off-picture box gives a smaller or empty
    // shot.
    box = Clip(box, width_, height_);
    Shot part;
    part.width_ = box.w;
    part.height_ = box.h;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            part.pixels_.push_back(At(x, y));
    return part;
}

int Shot::Count(Box box, Tint tint) const {
    box = Clip(box, width_, height_);
    int n = 0;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            n += tint.Matches(At(x, y)) ? 1 : 0;
    return n;
}

double Shot::Share(Box box, Tint tint) const {
    box = Clip(box, width_, height_);
    // An empty box gives 0 rather than a division by zero.
    if (box.Empty()) return 0;
    return static_cast<double>(Count(box, tint)) / (static_cast<double>(box.w) * box.h);
}

double Shot::Changed(const Shot& other, Box box, int otherX, int otherY) const {
    // otherX and otherY are where the box's top-left corner lies in other, and dx, dy carry every
    // point across; e.g. box at 10,10 against other at 0,0 gives dx = dy = -10.
    const int dx = otherX - box.x, dy = otherY - box.y;
    // The part of the box that lies in both pictures.
    box = Clip(box, width_, height_);
    // Clipping to this picture, shifting and clipping to other, and shifting back leaves only
    // points present in both.
    box = Clip(Box{box.x + dx, box.y + dy, box.w, box.h}, other.width_, other.height_);
    box.x -= dx;
    box.y -= dy;
    if (box.Empty()) return 0;
    int n = 0;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            n += Near(At(x, y), other.At(x + dx, y + dy), 24) ? 0 : 1;
    return static_cast<double>(n) / (static_cast<double>(box.w) * box.h);
}

// Flood-fills matching pixels, each linking to any matching pixel within gap+1 in both directions,
// so gap 1 bridges one unmatched pixel between two.
std::vector<Box> Shot::Groups(Box box, Tint tint, int gap, int minPixels) const {
    box = Clip(box, width_, height_);
    // label holds each clipped pixel's group id, -1 while unvisited.
    std::vector<int> label(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(std::max(box.h, 0)),
                           -1);
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y - box.y) * static_cast<std::size_t>(box.w) +
               static_cast<std::size_t>(x - box.x);
    };
    struct Group {
        Box bounds;
        int pixels;
    };
    std::vector<Group> groups;
    std::vector<std::pair<int, int>> stack;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x) {
            // Each unlabelled matching pixel starts a new group; pixels are labelled when pushed,
            // so none is pushed twice.
            if (label[index(x, y)] >= 0 || !tint.Matches(At(x, y))) continue;
            const int id = static_cast<int>(groups.size());
            Group g{Box{x, y, 1, 1}, 0};
            int x0 = x, y0 = y, x1 = x, y1 = y;
            stack.assign(1, {x, y});
            label[index(x, y)] = id;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++g.pixels;
                x0 = std::min(x0, cx);
                y0 = std::min(y0, cy);
                x1 = std::max(x1, cx);
                y1 = std::max(y1, cy);
                for (int dy = -gap - 1; dy <= gap + 1; ++dy)
                    for (int dx = -gap - 1; dx <= gap + 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < box.x || ny < box.y || nx >= box.Right() || ny >= box.Bottom()) continue;
                        if (label[index(nx, ny)] >= 0 || !tint.Matches(At(nx, ny))) continue;
                        label[index(nx, ny)] = id;
                        stack.emplace_back(nx, ny);
                    }
            }
            // The bounds span the extreme pixels reached, both ends included.
            g.bounds = Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
            groups.push_back(g);
        }
    // Largest groups come first by pixel count; std::sort is not stable, so equal-sized groups may
    // come in any order, and minPixels is applied after sorting.
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.pixels > b.pixels; });
    std::vector<Box> out;
    for (const Group& g : groups)
        if (g.pixels >= minPixels) out.push_back(g.bounds);
    return out;
}

int Shot::Ink(Box box) const {
    box = Clip(box, width_, height_);
    if (box.Empty()) return 0;
    int histogram[256] = {};
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            ++histogram[Luma(At(x, y))];
    // The commonest brightness is taken as the background, a tie going to the darkest because
    // max_element returns the first maximum.
    const int background =
        static_cast<int>(std::max_element(std::begin(histogram), std::end(histogram)) - histogram);
    int n = 0;
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            n += std::abs(Luma(At(x, y)) - background) > 50 ? 1 : 0;
    return n;
}

std::vector<Box> Shot::EmptyGlyphBoxes(Box box) const {
    box = Clip(box, width_, height_);
    // Outlines 5..14 wide and 8..24 tall count, and scanning starts one pixel in so that x-1 and
    // y-1 stay inside the box.
    constexpr int kMinWidth = 5, kMaxWidth = 14, kMinHeight = 8, kMaxHeight = 24;
    // The outline stands out from the background (its sides fainter than its top where they fall
    // between pixels, spilling a little into the next column); inside, the background goes on.
    constexpr int kEdge = 25, kPlain = 12;
    const auto luma = [&](int x, int y) { return Luma(At(x, y)); };
    std::vector<Box> found;
    for (int y = box.y + 1; y + kMinHeight < box.Bottom(); ++y)
        for (int x = box.x + 1; x + kMinWidth < box.Right(); ++x) {
            // The background is read just left of the outline, one row below the corner.
            const int background = luma(x - 1, y + 1);
            const auto edge = [&](int px, int py) { return std::abs(luma(px, py) - background) >= kEdge; };
            const auto plain = [&](int px, int py) { return std::abs(luma(px, py) - background) <= kPlain; };
            // A top left corner, nothing drawn left of or above it.
            if (!edge(x, y) || edge(x - 1, y) || edge(x, y - 1)) continue;
            int w = 1;
            // The runs of edge pixels along the top and left side may go one past the maximum, so
            // that overlong runs are rejected below.
            while (x + w < box.Right() && w <= kMaxWidth && edge(x + w, y))
                ++w;
            int h = 1;
            while (y + h < box.Bottom() && h <= kMaxHeight && edge(x, y + h))
                ++h;
            if (w < kMinWidth || w > kMaxWidth || h < kMinHeight || h > kMaxHeight) continue;
            // Upright: letters' empty boxes are taller than wide; squares are left to real glyphs.
            if (h * 10 < w * 13) continue;
            bool outline = true;
            for (int k = 0; k < h && outline; ++k)
                outline = edge(x + w - 1, y + k);
            for (int k = 0; k < w && outline; ++k)
                outline = edge(x + k, y + h - 1);
            if (!outline) continue;
            bool empty = true;
            // The interior leaves out two pixels next to each side, allowing for outlines that
            // spill into the next column.
            for (int iy = y + 2; iy < y + h - 2 && empty; ++iy)
                for (int ix = x + 2; ix < x + w - 2 && empty; ++ix)
                    empty = plain(ix, iy);
            // Beyond the outline the background goes on: not the frame of something bigger.
            const bool alone = !edge(x + w, y + h / 2) && !edge(x + w / 2, y + h);
            if (empty && alone) found.push_back(Box{x, y, w, h});
        }
    return found;
}

} // namespace e2e
