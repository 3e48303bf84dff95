/*
 * Builds a window's control map from its form definition: the constructor loads the file from the
 * HARBEK_SOURCE tree and walks its object tree once, storing each named control's box in form
 * client coordinates, its skin strip's path under HARBEK_BINARY, and each shown menu item's index.
 * The lookups after that only read these maps and throw runtime_error for a name they lack.
 * SkinFrames reads the strip bitmap and cuts it into pieces of the control's size.
 */
#include "tests/e2e/FormLayout.h"

#include "platform/vcl/FormDefinition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// Returns the first property with that name, or null when there is none.
const TDfmValue* Find(const TDfmObject& object, const char* name) {
    for (const TDfmProperty& p : object.properties)
        if (p.name == name) return &p.value;
    return nullptr;
}

// The fallback also covers a property that is present but not an integer.
int IntegerOr(const TDfmObject& object, const char* name, int fallback) {
    const TDfmValue* v = Find(object, name);
    return v && v->kind == TDfmValue::Integer ? static_cast<int>(v->integer) : fallback;
}

// The size of one frame of a skin control's strip, from the generated bitmap's header.
bool SkinFrameSize(const TDfmObject& object, const std::string& resources, int& width, int& height) {
    // Bitmap.FileName wins over Picture.FileName, as in Collect.
    const TDfmValue* file = Find(object, "Bitmap.FileName");
    if (!file) file = Find(object, "Picture.FileName");
    if (!file || file->kind != TDfmValue::String) return false;
    std::ifstream in(resources + "/" + file->text, std::ios::binary);
    unsigned char header[26] = {};
    // The first 26 bytes hold the width (offset 18) and height (offset 22) as little-endian 32-bit
    // values; the height is negative for top-down rows, so abs is taken.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    const auto word = [&](int at) {
        return static_cast<std::int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                         static_cast<std::uint32_t>(header[at + 3]) << 24);
    };
    width = word(18);
    height = std::abs(word(22));
    // Clamped to 1 so a zero or negative TotalFrames cannot divide by zero; a 64x16 horizontal
    // strip of 4 frames gives 16x16.
    const int frames = std::max(1, IntegerOr(object, "TotalFrames", 1));
    const TDfmValue* direction = Find(object, "Direction");
    if (direction && direction->text.find("Vertical") != std::string::npos)
        height /= frames;
    else
        width /= frames;
    return width > 0 && height > 0;
}

void Collect(const TDfmObject& object, int originX, int originY, const std::string& resources,
             std::map<std::string, Box>& out, std::map<std::string, int>& menuIndex,
             std::map<std::string, std::string>& skins) {
    // The counter is per parent, so a submenu's items are numbered from 0 again.
    int item = 0;
    for (const TDfmObject& child : object.children) {
        if (child.className == "TMenuItem") {
            const TDfmValue* caption = Find(child, "Caption");
            const TDfmValue* visible = Find(child, "Visible");
            // Separator lines and hidden items get no index, yet their children are still walked.
            const bool line = caption && caption->text == "-";
            const bool shown = !visible || visible->text != "False";
            if (!line && shown) menuIndex[child.name] = item++;
            Collect(child, 0, 0, resources, out, menuIndex, skins);
            continue;
        }
        // Left and Top are relative to the parent, so adding the parent's absolute origin makes
        // nested places add up.
        Box box{originX + IntegerOr(child, "Left", 0), originY + IntegerOr(child, "Top", 0),
                IntegerOr(child, "Width", 0), IntegerOr(child, "Height", 0)};
        int w = 0, h = 0;
        if ((box.w == 0 || box.h == 0) && SkinFrameSize(child, resources, w, h)) {
            box.w = box.w ? box.w : w;
            box.h = box.h ? box.h : h;
        }
        // A size still zero after the skin lookup falls back to 16.
        box.w = box.w ? box.w : 16;
        box.h = box.h ? box.h : 16;
        // Unnamed controls get no entry, but their children are still placed relative to them.
        if (!child.name.empty()) out[child.name] = box;
        const TDfmValue* skin = Find(child, "Bitmap.FileName");
        if (!skin) skin = Find(child, "Picture.FileName");
        if (skin && skin->kind == TDfmValue::String && !child.name.empty())
            skins[child.name] = resources + "/" + skin->text;
        Collect(child, box.x, box.y, resources, out, menuIndex, skins);
    }
}

} // namespace

FormLayout::FormLayout(const std::string& file) : file_(file) {
    const char* source = std::getenv("HARBEK_SOURCE");
    const char* binary = std::getenv("HARBEK_BINARY");
    const std::string resources = std::string(binary ? binary : ".") + "/client/resources";
    const TDfmObject form =
        LoadFormDefinition(std::string(source ? source : ".") + "/resources/forms/" + file);
    clientHeight_ = IntegerOr(form, "ClientHeight", 0);
    Collect(form, 0, 0, resources, bounds_, menuIndex_, skins_);
}

Box FormLayout::Bounds(const std::string& control) const {
    const auto it = bounds_.find(control);
    if (it == bounds_.end()) throw std::runtime_error(file_ + " holds no control " + control);
    return it->second;
}

Box FormLayout::BoundsFromBottom(const std::string& control, int clientHeight) const {
    if (clientHeight_ <= 0) throw std::runtime_error(file_ + " gives no client height");
    Box b = Bounds(control);
    // Example: a form ClientHeight of 400, a control at y 350 and a run-time height of 500 give y
    // 450.
    b.y += clientHeight - clientHeight_;
    return b;
}

std::vector<Shot> FormLayout::SkinFrames(const std::string& control) const {
    const auto it = skins_.find(control);
    if (it == skins_.end()) throw std::runtime_error(file_ + " gives " + control + " no skin");
    std::ifstream in(it->second, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const Shot strip = Shot::FromBmp(bytes.str());
    const Box frame = Bounds(control);
    std::vector<Shot> frames;
    // Side by side, or one under the other.
    const bool across = strip.Width() > frame.w;
    for (int k = 0; k < (across ? strip.Width() / frame.w : strip.Height() / frame.h); ++k)
        frames.push_back(
            strip.Part(Box{across ? k * frame.w : 0, across ? 0 : k * frame.h, frame.w, frame.h}));
    return frames;
}

int FormLayout::MenuIndex(const std::string& item) const {
    const auto it = menuIndex_.find(item);
    if (it == menuIndex_.end()) throw std::runtime_error(file_ + " holds no shown menu item " + item);
    return it->second;
}

} // namespace e2e
