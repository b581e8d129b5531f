// The frames a rebuild of the workspace is about to replace. Restoring a document or installing a
// built description takes every panel out of the windows' frames, one by one as the new frames ask
// for them, and then destroys the old frames. Taken out of an ordinary frame, a panel makes the
// frame bring another tab forward (showing that panel), hand on the keyboard focus and lay out its
// tab row and panels again for the tabs that remain: work thrown away a moment later, and about a
// twentieth of a restore. While a FrameRetirement lives, a frame given to it skips that work; it
// still reports its front tab leaving, as any frame does.
//
// A frame still alive when the retirement ends (one its host keeps, or one a failed rebuild left in
// place) is put back in order then: the tab the usual rule would have brought forward comes to the
// front (unless something else was brought forward meanwhile), its tab row is arranged with the
// front tab in view, and the frame lays out again. Its keyboard focus is not handed on.
//
// Used by the persistence code on the stack of the UI thread. Retirements nest (a host may rebuild
// from inside a rebuild); a frame belongs to the first one given it.
#pragma once

#include <cstdint>
#include <vector>

namespace orvworkspace::workspace {

class WorkspaceFrame;

class FrameRetirement {
public:
    FrameRetirement();
    // Puts back in order the frames still alive, as `End`, but swallowing errors: it runs when a
    // rebuild that failed unwinds.
    ~FrameRetirement();
    FrameRetirement(FrameRetirement const&) = delete;
    FrameRetirement& operator=(FrameRetirement const&) = delete;

    // No effect on a frame already retiring.
    void Add(WorkspaceFrame& frame);
    // Puts back in order the frames still alive; the retirement is over.
    void End();

private:
    friend class WorkspaceFrame;

    struct Entry {
        WorkspaceFrame* frame; // null once the frame is gone
        // The tab the frame would show in front had it passed its front on as usual; Unknown until
        // its first panel leaves.
        long frontPlace;
        // The front tab as the last panel to leave left it: a front that differs at the end was
        // chosen by someone else, and stays.
        long frontLeft;
    };
    static constexpr long Unknown = -2;

    // The entry of a retiring frame; null should it belong to no live retirement.
    static Entry* EntryOf(WorkspaceFrame const& frame);
    // A retiring frame going away.
    static void Forget(WorkspaceFrame const& frame);
    void Reinstate(Entry& entry);
    void Finish(bool swallowErrors);

    std::vector<Entry> entries_;
    FrameRetirement* outer_;
    bool ended_ = false;
    static thread_local FrameRetirement* innermost_;
};

} // namespace orvworkspace::workspace
