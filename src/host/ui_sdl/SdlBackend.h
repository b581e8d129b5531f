// The SDL2 backend of the toolkit: the desktop on a real display. Every shown top-level native
// window that is not a mouse-transparent overlay becomes one borderless SDL window at its structure
// rectangle, showing the desktop's composited image of that rectangle, so overlays are blended into
// the windows beneath them by the toolkit and translucency needs no compositing window manager. SDL
// input becomes the desktop's global input, the desktop's monitors are SDL's displays, and its
// clock follows the steady clock. The toolkit's cursor shows as the nearest system cursor (splitter
// bars as resize arrows, dragged tabs as a hand, dragged frames as a move cross). SDL turns SIGINT
// and SIGTERM into a quit request, so a host that saves on the way out also saves when it is asked
// to stop; the application window's close button asks the same (Desktop::IsQuitRequested).
//
// On a high-density screen (ORV_SCALE, or a density of 120 dots per inch or more) the desktop keeps
// logical pixels, its monitors and the pointer are divided by the scale, and its images are drawn at
// the scale: SDL windows are as many device pixels as the scale says, with sharp text and lines.
//
// The window manager has its say too: its moves and resizes of a window (or a script's, such as
// xdotool's) become the desktop window's new structure rectangle, told to the node manager as a
// user resize; its close is the title bar's close button; a minimised window is iconified on the
// display, and restoring it there restores it on the desktop.
#pragma once

#include "host/ui/UITypes.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Cursor;
struct SDL_WindowEvent;
union SDL_Event;

namespace orvui::sdl {

class SdlBackend {
public:
    // Opens the display; null (with the reason in error) when there is none.
    static std::unique_ptr<SdlBackend> Open(std::string& error);
    ~SdlBackend();
    SdlBackend(SdlBackend const&) = delete;
    SdlBackend& operator=(SdlBackend const&) = delete;

    // One turn: waits up to waitMs for input, feeds what came to the desktop, advances its clock,
    // runs its pending work and presents. False once a quit was asked for.
    bool Turn(int waitMs = 16);
    bool QuitRequested() const { return quit_; }
    // Runs turns until a quit is asked for; modal loops meanwhile keep turning too.
    void Run();
    // Shows the desktop's windows as they are now.
    void Present();
    // A host's shortcut keys: called with each typed character before the desktop sees it; true
    // keeps it from the desktop.
    void SetShortcutHook(std::function<bool(char32_t)> hook) { shortcut_ = std::move(hook); }
    // Called after every turn that presented a new picture (a host keeping a description of the
    // screen up to date, say).
    void SetPresentedHook(std::function<void()> hook) { presented_ = std::move(hook); }

private:
    SdlBackend() = default;
    // The screen's device pixels per logical pixel: ORV_SCALE when set, else from its density.
    static double DisplayScale();
    // Display (device) coordinates to the desktop's logical ones, and back.
    static ui::PointT ToLogical(int x, int y, double scale);
    ui::RectT ToDevice(ui::RectT const& r) const;
    void Feed(SDL_Event const& event);
    void FeedWindowEvent(SDL_WindowEvent const& event);
    // The desktop window an SDL window shows; 0 for none.
    ui::NativeWindow NativeOf(unsigned windowId) const;
    // Whether a window event's position (or size), in device pixels, is the echo of one the backend
    // asked for; it and the requests before it are then forgotten.
    bool TakeEcho(ui::NativeWindow w, ui::PointT device, bool position);
    ui::PointT Global(unsigned windowId, int x, int y) const;
    // Whether an SDL window shows a desktop window that follows the pointer (below full opacity, so
    // passed through by the desktop's own hit tests).
    bool FollowsPointer(unsigned windowId) const;
    // Shows the desktop's current cursor as the nearest system cursor.
    void ShowCursor();

    double scale_ = 1;
    std::map<ui::NativeWindow, SDL_Window*> windows_;
    // The positions and sizes (device pixels) the backend gave each window and has not yet seen come
    // back, newest last.
    struct Requests {
        std::deque<ui::PointT> positions;
        std::deque<ui::PointT> sizes;
    };
    std::map<ui::NativeWindow, Requests> requested_;
    ui::NativeWindow raised_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    // The desktop's stacking count at the last picture; a change means the picture is out of date.
    std::uint64_t presentedStacking_ = ~std::uint64_t(0);
    bool quit_ = false;
    std::function<bool(char32_t)> shortcut_;
    std::function<void()> presented_;
    // System cursors by their SDL kind, made on first use; the toolkit's cursor number shown last.
    std::map<int, SDL_Cursor*> cursors_;
    int shownCursor_ = -1;
};

} // namespace orvui::sdl
