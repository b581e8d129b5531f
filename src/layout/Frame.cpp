// A frame's size wishes: constraint, snap sizes and whether it may be a snap partner.
#include "layout/Frame.h"

#include <algorithm>
#include <cstdlib>

namespace orvworkspace::workspace {

// Snapshots the constraint size and both stretchy flags, runs compute, and calls NoteChanged only
// when one of the three differs afterwards, so recomputing to the same values leaves the frame
// unmarked.
template <typename Compute> void Frame::ChangeConstraint(Compute compute) {
    PointT size = constraintSize_;
    bool width = stretchyWidth_, height = stretchyHeight_;
    compute();
    if (size != constraintSize_ || width != stretchyWidth_ || height != stretchyHeight_) {
        NoteChanged();
    }
}

void Frame::Place(FrameZones const& zones) {
    // The rectangle is read before placing, so a move or resize that keeps the same zones is still
    // reported; placedZones_ is stored only when something changed.
    RectT before = GetFrameLocalRect();
    SetSizeAndPos(zones);
    if (zones != placedZones_ || GetFrameLocalRect() != before) {
        placedZones_ = zones;
        NoteChanged();
    }
}

void Frame::SetConstraintSize(bool nearest) {
    ChangeConstraint([&] { ComputeConstraintSize(nearest); });
}

void Frame::ClearConstraintSize() {
    ChangeConstraint([&] { ForgetConstraintSize(); });
}

void Frame::ComputeConstraintSize(bool nearest) {
    // Starting from the forgotten state means a hidden frame ends with no constraint and stretchy
    // both ways.
    ForgetConstraintSize();
    if (!IsFrameShown()) {
        return;
    }
    PointT minimum = GetMinimumSize();
    if (nearest) {
        GetNearestSnapSize(constraintSize_);
    } else {
        GetGreatestSnapSize(constraintSize_);
    }
    // An axis with no nonzero snap size falls back to the minimum, and an axis is stretchy exactly
    // when its constraint equals the minimum. Example: minimum {100,50}, snap sizes {300,0},
    // greatest gives {300,0}, so y becomes 50; stretchyHeight is true, stretchyWidth false.
    if (constraintSize_.x == 0) {
        constraintSize_.x = minimum.x;
    }
    if (constraintSize_.y == 0) {
        constraintSize_.y = minimum.y;
    }
    stretchyWidth_ = constraintSize_.x == minimum.x;
    stretchyHeight_ = constraintSize_.y == minimum.y;
}

void Frame::ForgetConstraintSize() {
    constraintSize_ = PointT();
    stretchyWidth_ = true;
    stretchyHeight_ = true;
}

void Frame::GetGreatestSnapSize(PointT& out) const {
    // Each axis takes its own maximum, so x and y may come from different entries.
    out = PointT();
    std::vector<PointT> sizes;
    GetSnapSizes(sizes);
    for (PointT const& s : sizes) {
        out.x = std::max(out.x, s.x);
        out.y = std::max(out.y, s.y);
    }
}

void Frame::GetNearestSnapSize(PointT& out) const {
    out = PointT();
    std::vector<PointT> sizes;
    GetSnapSizes(sizes);
    if (sizes.empty()) {
        return;
    }
    RectT current = GetFrameLocalRect();
    // A candidate wins when nothing is chosen yet or it is strictly nearer the extent, so ties
    // keep the earlier entry: with width 250, entries 200 then 300 keep 200. The long casts keep
    // the differences from overflowing.
    auto closer = [](std::int32_t chosen, std::int32_t candidate, std::int32_t extent) {
        return chosen == 0 || std::labs(long(chosen) - extent) > std::labs(long(candidate) - extent);
    };
    for (PointT const& s : sizes) {
        if (s.x != 0 && closer(out.x, s.x, current.width)) {
            out.x = s.x;
        }
        if (s.y != 0 && closer(out.y, s.y, current.height)) {
            out.y = s.y;
        }
    }
}

bool Frame::AllowSnapping(bool inHeight, Frame* dragged) const {
    // The dragged frame always allows itself; otherwise a stretchy axis refuses, and a fixed one
    // allows only while its extent equals its minimum or its constraint.
    if (dragged == this) {
        return true;
    }
    if (IsStretchy(inHeight)) {
        return false;
    }
    PointT minimum = GetMinimumSize();
    RectT current = GetFrameLocalRect();
    std::int32_t extent = inHeight ? current.height : current.width;
    if (extent == (inHeight ? minimum.y : minimum.x)) {
        return true;
    }
    return extent == (inHeight ? constraintSize_.y : constraintSize_.x);
}

} // namespace orvworkspace::workspace
