// Blocks of points for the fast kernels. A kernel that takes a block runs
// each of its stages over all points of the block before the next stage:
// the points are independent, so the processor overlaps the long chains of
// one point's stage (a sine, a root, an arc tangent, each waiting for the
// one before) with those of the next points, where a point taken from start
// to end at a time leaves it waiting. Each point's values are computed by
// the same operations in the same order whatever the block holds, so that a
// point gives the same bits alone and in a block of any size.
#ifndef LAGETRANS_PROJECTION_POINT_BLOCK_H
#define LAGETRANS_PROJECTION_POINT_BLOCK_H

// The most points of a block: enough to fill the processor's window of
// instructions in flight, few enough that a stage's values stay in the
// first-level cache.
constexpr int kPointBlock = 16;

#endif
