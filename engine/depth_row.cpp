#include "engine/depth_row.h"

#include <algorithm>
#include <cstring>

#include "engine/generation_parameters.h"
#include "engine/pixel_rows.h"

PartnerRow::PartnerRow(int width, int sourceWidth)
    : width(width),
      firstColumn(sourceWidth + 1),
      depth(width),
      partner(width),
      targetDepth(width),
      sourceDepth(width),
      link(width) {
    if (sourceWidth <= 0) return;  // no source row: every column keeps shift 0
    for (int p = 0; p <= sourceWidth; ++p) firstColumn[p] = p * width / sourceWidth;
}

bool depthBitmapCovers(const PackedDib& depth, int ws, int hs) {
    if (ws <= 0 || hs <= 0 || dibHeaderSize(depth) < kCoreHeaderSize) return false;
    const std::uint64_t rows = static_cast<std::uint64_t>(dibRowBytes(ws, 4)) * hs;
    return dibBitsOffset(depth) + rows <= depth.size();
}

const std::uint8_t* depthBitmapRow(const PackedDib& depth, int ws, int s) {
    return dibBits(depth) + static_cast<std::size_t>(s) * dibRowBytes(ws, 4);
}

void spreadDepthRow(PartnerRow& row, const std::uint8_t* source, int m) {
    int shiftOfValue[16];
    for (int v = 0; v < 16; ++v) shiftOfValue[v] = m * (15 - v);
    const int sourceWidth = static_cast<int>(row.firstColumn.size()) - 1;
    int* depth = row.depth.data();
    for (int p = 0; p < sourceWidth; ++p) {
        std::fill(depth + row.firstColumn[p], depth + row.firstColumn[p + 1],
                  shiftOfValue[nibbleAt(source, p)]);
    }
}

namespace {

// The arrays of one row, held apart from the row so that storing into one
// is not taken for a change of the width or of another array.
struct LinkArrays {
    explicit LinkArrays(PartnerRow& row)
        : width(row.width),
          depth(row.depth.data()),
          partner(row.partner.data()),
          targetDepth(row.targetDepth.data()),
          sourceDepth(row.sourceDepth.data()),
          link(row.link.data()) {}

    const int width;
    const int* const depth;
    int* const partner;
    int* const targetDepth;
    int* const sourceDepth;
    int* const link;
};

// Column t is to repeat column f. The link is stored at the target and is
// its partner (a link to column 0 counting as none): the first claim on a
// target holds unless a nearer one comes, and a claim from before column 0
// takes the target without one.
void findParallelPartners(const LinkArrays& a, int h) {
    for (int x = 0; x < a.width; ++x) {
        const int d = a.depth[x];
        const int t = x - (d - d / 2) + h, f = x + d / 2 - h;
        if (t < 0 || t >= a.width) continue;
        if (f < 0) {
            a.partner[t] = 0;
            a.targetDepth[t] = d;
        } else if (f < a.width && a.sourceDepth[f] < d && a.targetDepth[t] < d) {
            a.partner[t] = f;
            a.sourceDepth[f] = d;
            a.targetDepth[t] = d;
        }
    }
}

// Here the link is stored at the source: a later claim on the same source
// replaces an earlier one, and a target linked from several sources takes
// the rightmost.
void findCrossPartners(const LinkArrays& a, int h) {
    std::fill(a.link, a.link + a.width, 0);
    for (int x = 0; x < a.width; ++x) {
        const int d = a.depth[x];
        const int t = x + (d - d / 2) + h, f = x - d / 2 - h;
        if (t < 0 || t >= a.width) continue;
        if (f < 0) {
            a.targetDepth[t] = d;
        } else if (f < a.width && a.sourceDepth[f] < d && a.targetDepth[t] < d) {
            a.link[f] = t;
            a.sourceDepth[f] = d;
            a.targetDepth[t] = d;
        }
    }
    for (int c = 0; c < a.width; ++c) {
        if (a.link[c] > 0) a.partner[a.link[c]] = c;
    }
}

}  // namespace

void findPartners(PartnerRow& row, int viewingMethod, int stereoBase) {
    const LinkArrays arrays(row);
    std::fill(arrays.targetDepth, arrays.targetDepth + row.width, -1);
    std::fill(arrays.sourceDepth, arrays.sourceDepth + row.width, -1);
    std::fill(arrays.partner, arrays.partner + row.width, 0);
    const int h = stereoBase / 2;
    if (viewingMethod == kViewCross) {
        findCrossPartners(arrays, h);
    } else {
        findParallelPartners(arrays, h);
    }
}

void buildPartners(PartnerRow& row, const DepthSource& source, int s) {
    spreadDepthRow(row, depthBitmapRow(*source.bitmap, source.ws, s), source.m);
    findPartners(row, source.viewingMethod, source.stereoBase);
}

bool sameSourceRows(const DepthSource& source, int a, int b) {
    if (a < 0 || b < 0) return false;
    return std::memcmp(depthBitmapRow(*source.bitmap, source.ws, a),
                       depthBitmapRow(*source.bitmap, source.ws, b),
                       static_cast<std::size_t>(dibRowBytes(source.ws, 4))) == 0;
}

std::vector<int> columnPartners(const DepthSource& source, int s, int width) {
    PartnerRow row(width, source.ws);
    buildPartners(row, source, s);
    return row.partner;
}

int firstOutputRow(int s, int h, int hs) {
    return s * h / hs;
}

int sourceRowOf(int y, int h, int hs) {
    return ((y + 1) * hs + h - 1) / h - 1;
}
