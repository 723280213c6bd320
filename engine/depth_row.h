// The depth row and the partners that both stereogram generators build once
// per source row of the depth bitmap and share among the output rows made
// from it.
//
// A column's partner is the column whose colour it repeats, 0 meaning none
// (so a column that would repeat column 0 is made afresh, like one without a
// partner). A column of shift d repeats 2h - d columns to its left in
// parallel viewing and 2h + d in cross viewing, h being half the stereo base;
// a nearer surface keeps a column that a farther one also claims.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/dib.h"
#include "engine/progress.h"

// Columns first .. end - 1, all of one shift.
struct ShiftRun {
    int first, end, shift;
};

// A row's columns in order: n columns without a partner (p 0), or n
// columns whose partners are p to p + n - 1. Two runs without partners
// never follow one another.
struct PartnerRun {
    int x, n, p;
    bool operator==(const PartnerRun&) const = default;
};
struct PartnerRuns {
    std::vector<PartnerRun> slots;  // the runs first
    int count = 0;
    const PartnerRun* begin() const { return slots.data(); }
    const PartnerRun* end() const { return slots.data() + count; }
};

// Columns from begin up to the next stretch's begin whose last claim was
// of one shift (-1: none).
struct Stretch {
    int begin, shift;
};

// The claims of a row's columns as stretches, columns 0 to front - 1 in
// count stretches; each column from front on has none. Two stretches of
// equal shift never follow one another.
struct Stretches {
    explicit Stretches(int width);
    void clear();
    int at(int p) const;
    void append(int begin, int shift);
    void replaceFrom(int p, const std::vector<Stretch>& fresh, int n, int newFront);
    void cut(int k, int p);
    void extend(int begin, int end, int shift);

    static constexpr int kPastEveryColumn = 1 << 29;
    std::vector<Stretch> items;  // then {front, -1} and {kPastEveryColumn, -1}
    int count, front;

  private:
    void closeList();
};

struct PartnerRow {
    // For a picture width columns wide made from source rows of sourceWidth
    // pixels.
    PartnerRow(int width, int sourceWidth);

    int width;
    // Source pixel p shows the columns from (p * width) / sourceWidth up to
    // ((p + 1) * width) / sourceWidth - 1. With no source pixels every
    // column keeps shift 0.
    int sourceWidth;
    std::vector<int> firstColumn;  // of each source pixel, and width at sourceWidth
    std::vector<int> depth;        // shift of each output column
    std::vector<ShiftRun> shifts;  // the same shifts as runs, left to right
    PartnerRuns runs;              // the partners of the row's columns
    // In cross viewing the partners are found column by column first (0:
    // none).
    std::vector<int> partner;
    // Link building: the shift of the claim each column took last as
    // target and as source, and room for the stretches a claim rewrites.
    Stretches targets, sources;
    std::vector<Stretch> freshTargets, freshSources;
};

// True when depth holds hs rows of ws 4-bit pixels after its header and
// colour table, so that every source row can be read.
bool depthBitmapCovers(const PackedDib& depth, int ws, int hs);
// Row s (0 the bottom row) of such a bitmap.
const std::uint8_t* depthBitmapRow(const PackedDib& depth, int ws, int s);

// Spreads one 4-bit source row over the row's width: value v (level
// 15 - v) gives the shift m * (15 - v) to the columns that show it, in
// row.depth and row.shifts.
void spreadDepthRow(PartnerRow& row, const std::uint8_t* source, int m);

// Fills row.runs from row.depth. viewingMethod kViewCross
// means cross viewing, anything else parallel.
void findPartners(PartnerRow& row, int viewingMethod, int stereoBase);

// What the partners of a source row come from.
struct DepthSource {
    const PackedDib* bitmap;  // covers ws x hs 4-bit pixels
    int ws, hs;
    int m;  // depth multiplier, -8 to 10 (depthMultiplier)
    int viewingMethod;
    int stereoBase;
};

// Spreads source row s and finds its partners and their runs (row.depth is
// left as it was: the partners come from row.shifts).
void buildPartners(PartnerRow& row, const DepthSource& source, int s);
// True when source rows a and b hold the same pixels (false for a row -1).
bool sameSourceRows(const DepthSource& source, int a, int b);

// Columns x .. x + n - 1 of row take, one by one from the left, what
// columns from .. from + n - 1 hold, from lying to the left of x. Column
// x + i then repeats the one d = x - from to its left: once a multiple of d
// is copied it all repeats with period d, so each piece may be as long as
// what is copied so far.
template <typename Cell>
void repeatFromTheLeft(Cell* row, int x, int n, int from) {
    for (int done = 0; done < n;) {
        const int piece = std::min(x - from + done, n - done);
        std::copy(row + from, row + from + piece, row + x + done);
        done += piece;
    }
}

// The runs of partner, a row's partners, as a PartnerRow holds them for
// its own.
void findPartnerRuns(const std::vector<int>& partner, PartnerRuns& runs);
// The partner of each of the width columns that runs cover (0: none).
std::vector<int> partnersOfRuns(const PartnerRuns& runs, int width);

// The partners of every column of a picture width columns wide for source
// row s, for checking a finished picture: in it every pixel whose partner
// lies to its left has its partner's colour (the alignment marks aside).
std::vector<int> columnPartners(const DepthSource& source, int s, int width);

// Output row y (0 the bottom row) of a picture h rows high takes its shifts
// from this source row of hs: rows (s * h) / hs up to ((s + 1) * h) / hs - 1
// come from row s.
int firstOutputRow(int s, int h, int hs);
int sourceRowOf(int y, int h, int hs);

// Makes the h output rows bottom up. For each source row that gives output
// rows, builds its partners and calls partnersReady() (unless the row holds
// the same pixels as the one built last, whose partners still stand) and
// then makeRow(y) for each of those rows; after every source row the rows
// made so far are reported to progress.
template <typename PartnersReady, typename MakeRow>
void forEachOutputRow(PartnerRow& row, const DepthSource& source, int h,
                      const GenerationProgress& progress, PartnersReady&& partnersReady,
                      MakeRow&& makeRow) {
    int built = -1;
    for (int s = 0; s < source.hs; ++s) {
        const int first = firstOutputRow(s, h, source.hs),
                  end = firstOutputRow(s + 1, h, source.hs);
        if (first < end && !sameSourceRows(source, built, s)) {
            buildPartners(row, source, s);
            partnersReady();
            built = s;
        }
        for (int y = first; y < end; ++y) makeRow(y);
        reportRowsMade(progress, end, h);
    }
}
