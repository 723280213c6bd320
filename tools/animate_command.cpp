#include "tools/animate_command.h"

#include <cerrno>
#include <cstring>

#include "engine/gif_file.h"
#include "engine/replacement_file.h"
#include "settings/palettes.h"

namespace {

// The speed the program's speed bar starts at, taken by a filter that does
// not animate by itself.
constexpr int kStartSpeed = 100;

}  // namespace

std::string writeAnimation(const RenderOptions& o, const PackedDib& stereogram,
                           int animationSpeed) {
    const std::vector<PALETTEENTRY> table = logicalPaletteEntries(stereogram, 0);
    PaletteAnimation animation;
    animation.speed = animationSpeed != 0 ? animationSpeed : kStartSpeed;
    // As the program's painting of the stereogram leaves colorCount.
    animation.colorCount = static_cast<int>(table.size());
    ReplacementFile out;
    if (!(o.outPath == "-" ? out.openStandardOutput() : out.open(o.outPath)))
        return "cannot write " + o.outPath + ": " + std::strerror(errno);
    if (!writePaletteAnimationGif(out, stereogram, table, animation, o.frames.value_or(0)))
        return "cannot write " + o.outPath;
    return {};
}
