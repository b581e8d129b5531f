// The screen as the toolkit models it: monitors, a table of native windows (styles, owners, parents,
// z-order, chrome, placements, properties, owning threads), mouse capture, activation, a beep
// counter, message delivery, global input and time. There is one desktop per process. Headless runs
// drive it directly (tests inject input and advance virtual time); a display backend feeds it the
// same way. Nothing here sleeps or starts threads.
//
// Decisions of this implementation:
// - Top-level z-order runs from bottom to top; bringing a window forward also lifts the windows it
//   owns above it, and a new window starts on top.
// - A window with a caption has a 22-pixel title bar and 3-pixel borders; one created with a menu
//   also has a 20-pixel menu bar. Popups and child windows have no chrome.
// - A top-level window that is mouse-transparent, or layered with opacity below 1.0, is skipped when
//   looking for the window under a point, and so is a hidden or mouse-transparent child window.
// - Handles are never reused in a process, even across Reset, so an object that outlives a desktop
//   cannot destroy a window of the next one.
// - Queued calls posted while queued calls run wait for the next turn, so a call that posts itself
//   cannot hang the loop; timers repeat at most once a millisecond.
// - A press in a caption moves the window until the release; a press in a border resizes it; the
//   node manager's user-resize function hears the beginning and the end of either.
// - Timers and delayed calls run in due-time order (install order among equals) as time advances.
#pragma once

#include "host/ui/DirtyRegion.h"
#include "host/ui/Events.h"
#include "host/ui/canvasor/Image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvui::ui {

class OS_Window;
class UI_Node;

enum class ShowState { Normal = 1, Minimized = 2, Maximized = 3 };

// The buttons at the right end of a title bar.
enum class CaptionButton { None = 0, Minimize, Maximize, Close };

// A window's placement: the show command (1 normal, 2 or 6 minimised, 3 maximised), flags (2 restore
// to maximised), minimised and maximised positions and the restored rectangle (left, top, width,
// height, global).
struct WindowPlacement {
    unsigned showCmd = 1;
    unsigned flags = 0;
    PointT minPosition;
    PointT maxPosition;
    RectT normal;
};

// What only some windows have: a top-level window's image, dirty areas and placement, a title that
// follows its contents, a menu bar, names set on it by a host. A record makes them the first time one
// is set, so that the many child windows of a large workspace (a frame's and each panel's) stay
// small: fewer bytes to write when they are made and to read when they are laid out.
struct NativeWindowExtras {
    // A title that follows the window's contents: asked for when the title is next read or drawn,
    // so that many changes in a row cost one title (see Desktop::SetTitleSource).
    std::function<std::u16string()> titleSource;
    bool titleStale = false;
    // Counts every setting of the title or its source, so that a title made while another was set
    // (by the source itself, say) does not overwrite it.
    unsigned long titleGeneration = 0;
    // The titles of the menu bar, left to right (windows made with a menu).
    std::vector<std::u16string> menuTitles;
    // What needs painting when the whole window does not (window coordinates).
    DirtyRegion dirtyRegion;
    // Placement flags: 2 restores a minimised window to maximised.
    unsigned placementFlags = 0;
    PointT minPosition;
    PointT maxPosition;
    // Named values a host keeps with the window. The toolkit object's own entry
    // (OS_Window::PropertyName) is not kept here but read from the record's object, unless set by
    // name.
    std::map<std::string, void*> properties;
    // The window's last painted image, chrome included (top-level windows only).
    canvasor::Image image;
};

struct NativeWindowRecord {
    NativeWindow handle = 0;
    // Shared between windows made with the same title (every frame's and every panel's window has
    // one), and null for none; never changed in place.
    std::shared_ptr<std::u16string const> title;
    std::u16string const& Title() const {
        static std::u16string const none;
        return title ? *title : none;
    }
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    NativeWindow owner = 0;
    NativeWindow parent = 0;
    // The global structure rectangle of a top-level window; for a child window without a toolkit
    // object, its rectangle relative to the parent's client area.
    RectT rect;
    bool shown = false;
    bool enabled = true;
    bool hasMenu = false;
    bool captionActive = false;
    // The whole window needs painting; otherwise the extras' dirtyRegion says what does. Changed
    // only through the desktop's SetDirty, which counts the windows not so marked.
    bool dirty = true;
    float opacity = 1.0f;
    ShowState showState = ShowState::Normal;
    RectT normalRect;
    unsigned long threadId = 0;
    OS_Window* object = nullptr;
    // Bottom to top. A list, with each child knowing its place in it, so that a parent with many
    // child windows (a frame each) loses any one of them in constant time.
    std::list<NativeWindow> children;
    // A child window's place in its parent's children, or among the desktop's unparented windows
    // while it has no parent; the same list node all its life, moved from list to list.
    std::list<NativeWindow>::iterator placeAmongSiblings;
    std::unique_ptr<NativeWindowExtras> extras;

    // The extras to read: a window without any reads those of a window that never had one set.
    NativeWindowExtras const& Extras() const {
        static NativeWindowExtras const none;
        return extras ? *extras : none;
    }
    // The extras to change, made on first use.
    NativeWindowExtras& MakeExtras() {
        if (!extras) {
            extras = std::make_unique<NativeWindowExtras>();
        }
        return *extras;
    }
};

class Desktop {
public:
    // The process's desktop. Inline: every invalidation of a node asks for it.
    static Desktop& Get() { return current_ ? *current_ : Make(); }
    // Starts over with a fresh desktop (one monitor of 1920 × 1080, time 0, no windows); for tests.
    static void Reset();
    // Tells the nodes still holding windows that the windows are gone.
    ~Desktop();

    // --- Monitors ---
    void SetMonitors(std::vector<RectT> monitors);
    std::vector<RectT> const& GetMonitors() const { return monitors_; }
    // Device pixels per logical pixel of the screen (2 on a typical high-density one). Everything on
    // the desktop (windows, monitors, input, nodes) stays in logical pixels; window images and
    // snapshots hold that many device pixels each way, so text and lines are drawn sharp at it.
    // Changing it paints every window again.
    void SetDeviceScale(double scale);
    double GetDeviceScale() const { return scale_; }

    // --- Native windows ---
    // Creates a window owned by the current thread; for the child style, ownerOrParent is the
    // parent. The window starts hidden unless the style has Visible.
    NativeWindow CreateNativeWindow(std::u16string const& title, std::uint32_t style, std::uint32_t exStyle,
                                    NativeWindow ownerOrParent, RectT const& rect,
                                    OS_Window* object = nullptr, bool hasMenu = false);
    // A shown top-level window of another thread, for tests of foreign windows.
    NativeWindow CreateForeignWindow(RectT const& rect, unsigned long threadId);
    void DestroyNativeWindow(NativeWindow w);
    bool IsWindow(NativeWindow w) const { return records_.count(w) != 0; }
    NativeWindowRecord const* Record(NativeWindow w) const;
    void SetObject(NativeWindow w, OS_Window* object);
    OS_Window* GetObject(NativeWindow w) const;
    NativeWindow GetParent(NativeWindow w) const;
    // Moves a child window under another parent window (its node moved in the tree).
    void SetParent(NativeWindow child, NativeWindow parent);
    NativeWindow GetOwner(NativeWindow w) const;
    std::uint32_t GetStyle(NativeWindow w) const;
    std::uint32_t GetExStyle(NativeWindow w) const;
    void SetExStyle(NativeWindow w, std::uint32_t exStyle);
    std::u16string GetTitle(NativeWindow w) const;
    // Renames a window; its title bar is painted again.
    void SetTitle(NativeWindow w, std::u16string const& title);
    // The window's title follows its contents: the source gives it when the title is next read or
    // painted. Call again on every change that may alter it; SetTitle puts a fixed title back.
    void SetTitleSource(NativeWindow w, std::function<std::u16string()> source);
    unsigned long GetWindowThreadId(NativeWindow w) const;
    static unsigned long CurrentThreadId() { return 1; }
    void SetProperty(NativeWindow w, std::string const& name, void* value);
    void* GetProperty(NativeWindow w, std::string const& name) const;

    // The global structure rectangle (chrome included).
    RectT GetWindowRect(NativeWindow w) const;
    // The global client rectangle (chrome excluded).
    RectT GetClientRect(NativeWindow w) const;
    // A point in a window's client coordinates, in global ones.
    PointT ClientToGlobal(NativeWindow w, PointT client) const {
        RectT r = GetClientRect(w);
        return PointT(r.left + client.x, r.top + client.y);
    }
    // Moves and resizes a top-level window (its structure rectangle); its object hears of it.
    void SetWindowRect(NativeWindow w, RectT const& rect);
    void ShowWindow(NativeWindow w, bool show);
    bool IsVisible(NativeWindow w) const;
    void SetOpacity(NativeWindow w, float opacity);
    // Enables or disables; the window is sent the enable message when its state changes. Returns
    // whether it was disabled before.
    bool EnableWindow(NativeWindow w, bool enable);
    bool IsEnabled(NativeWindow w) const;
    // Marks a window's whole top-level window for painting.
    void Invalidate(NativeWindow w);
    // Marks part of w's top-level window for painting, given relative to its client area (rounded
    // outwards); the marks of a window add up.
    void InvalidateClientArea(NativeWindow w, RectF const& local);
    bool IsDirty(NativeWindow w) const;
    // Whether the whole of the window's top-level window is already marked, so that marking a part
    // of it adds nothing.
    bool IsWhollyDirty(NativeWindow w) const;
    // Whether every window is marked to be painted whole (as all through a workspace's rebuild, or
    // a relayout after a resize): then no invalidation of any part can add anything.
    bool AllWindowsMarkedWhole() const { return windowsNotMarkedWhole_ == 0; }
    void ClearDirty(NativeWindow w);
    // Paints a top-level window's image now (its chrome, then its nodes) and clears its mark.
    void PaintWindow(NativeWindow w);
    // Paints what is marked of a top-level window: only the marked area when no more is marked
    // (the window's nodes that meet it, over the background), else the whole window.
    void PaintDirty(NativeWindow w);
    // The same for a window whose top-level window is shown; a hidden one keeps its marks.
    void PaintDirtyIfShown(NativeWindow w);
    // How many pixels the desktop has painted into window images since it was made: the cost of
    // repainting, for benchmarks and for tests that an edit repaints only what it changed.
    std::uint64_t PaintedPixels() const { return paintedPixels_; }
    // Counts changes to which top-level windows cover which (one raised, lowered or destroyed),
    // which mark no window for painting and yet change the screen: a display compares it between
    // pictures.
    std::uint64_t StackingChanges() const { return stackingChanges_; }
    // The window's image, painted first when it is marked.
    canvasor::Image WindowImage(NativeWindow w);
    // The shown windows composited bottom to top, with their opacity, over the area of all the
    // monitors (whose top-left corner is the image's origin).
    canvasor::Image Snapshot();

    // --- Z-order and activation ---
    void BringToFront(NativeWindow w);
    // Top-level windows, topmost first.
    std::vector<NativeWindow> EnumerateWindows() const;
    NativeWindow WindowFromPoint(PointT global) const;
    // Whether a top-level window shows on screen: shown, not minimised, and its owners neither (an
    // owned window goes with a minimised owner, as on the platforms).
    bool IsOnScreen(NativeWindow w) const;
    // Whether the pointer passes through a window to those beneath: a mouse-transparent overlay, or
    // a window below full opacity (one following the pointer during a drag).
    bool PassesPointerThrough(NativeWindow w) const;
    // Brings the window forward and makes it the active one, sending the caption activation message
    // to the windows that lose and gain it (and application activation when the application was not
    // active).
    void Activate(NativeWindow w);
    NativeWindow GetActiveWindow() const { return active_; }
    bool IsApplicationActive() const { return applicationActive_; }
    // Another application comes to the front (false) or this one returns (true).
    void SetApplicationActive(bool active);
    bool IsCaptionActive(NativeWindow w) const;
    // The default handling of the caption activation message draws the caption this way.
    void SetCaptionActive(NativeWindow w, bool active);

    // --- Capture ---
    void SetCapture(NativeWindow w);
    void ReleaseCapture();
    NativeWindow GetCapture() const { return capture_; }

    // --- Placement ---
    WindowPlacement GetPlacement(NativeWindow w) const;
    void SetPlacement(NativeWindow w, WindowPlacement const& placement);
    bool IsZoomed(NativeWindow w) const;
    bool IsIconic(NativeWindow w) const;

    // --- Messages ---
    std::intptr_t SendMessage(NativeWindow w, unsigned message, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0);
    void Beep(unsigned type = 0);
    int GetBeepCount() const { return beeps_; }
    int GetMenuBarMetric() const { return MenuBarHeight; }
    // The titles of a window's menu bar (a window made with a menu); a press on one sends the
    // window MenuBarPressed with its index.
    void SetMenuBar(NativeWindow w, std::vector<std::u16string> titles);
    // The titles' global rectangles in the bar, left to right.
    std::vector<RectT> GetMenuBarItemRects(NativeWindow w) const;
    // A title's global rectangle in the bar; empty when there is no such title.
    RectT GetMenuBarItemRect(NativeWindow w, std::size_t index) const;

    // --- Caption buttons ---
    // The buttons a window's title bar shows, with their global rectangles, rightmost first: close
    // always; maximise (restore while maximised) for a window with a sizing frame; minimise for such
    // a window that no other window owns (an owned window goes and comes with its owner). A button
    // that would crowd the title out is left off.
    std::vector<std::pair<CaptionButton, RectT>> GetCaptionButtons(NativeWindow w) const;
    CaptionButton CaptionButtonAt(NativeWindow w, PointT global) const;
    // What a click on the button does. Close: a window nobody owns (the application's window) asks
    // the application to quit; any other window is sent message::Close. Maximise toggles maximised
    // and normal; minimise minimises.
    void ClickCaptionButton(NativeWindow w, CaptionButton button);
    // The button under the pointer (drawn lit) and the one pressed and not yet released (drawn
    // pressed) in a window; None when there is none.
    CaptionButton GetHotCaptionButton(NativeWindow w) const {
        return hot_.window == w ? hot_.button : CaptionButton::None;
    }
    CaptionButton GetPressedCaptionButton(NativeWindow w) const {
        return pressed_.window == w ? pressed_.button : CaptionButton::None;
    }
    // Maximised becomes normal and anything else maximised, on the monitor the window is on.
    void ToggleMaximized(NativeWindow w);

    // --- Quitting ---
    // Something asked the application to quit (its window's close button, the display's quit); the
    // host's loop reads it and goes, saving on the way as it does on any quit.
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

    // --- Input, in global coordinates ---
    void MouseMove(PointT global);
    void MouseDown(PointT global, int button = 0, int clickCount = 1);
    void MouseUp(PointT global, int button = 0);
    void MouseWheel(PointT global, int delta);
    void KeyDown(unsigned keyCode, char32_t character = 0);
    void KeyUp(unsigned keyCode);
    void SetModifiers(unsigned modifiers) { modifiers_ = modifiers; }
    unsigned GetModifiers() const { return modifiers_; }
    PointT GetMousePosition() const { return mouse_; }
    bool IsMouseButtonDown() const { return buttonDown_; }
    void SetCursor(int cursor) { cursor_ = cursor; }
    int GetCursor() const { return cursor_; }

    // --- Time, timers and queued calls ---
    double Now() const { return calls_->now.load(); }
    // Moves time forward, firing due timers and delayed calls in time order.
    void AdvanceTime(double seconds);
    // Runs the queued calls that are due now (those queued meanwhile included).
    void ProcessPendingWork();
    // Queues a call for the main thread, after a delay; callable from any thread.
    void PostToMainThread(std::function<void()> call, double delaySeconds = 0);
    // The calls queued and not yet run.
    std::size_t GetQueuedCallCount() const;
    // A display backend shows what was just painted outside its loop (a window updated at once,
    // as a flash is) through this function; without a display it does nothing.
    void SetPresentFunction(std::function<void()> present) { present_ = std::move(present); }
    void PresentNow() {
        if (present_) {
            present_();
        }
    }
    void InstallTimer(UI_Node* node, unsigned long id, double seconds, bool repeat);
    void RemoveTimer(UI_Node* node, unsigned long id);
    void RemoveTimers(UI_Node* node);
    bool HasTimer(UI_Node const* node, unsigned long id) const;

    // Forgets a node that is going away (capture of events aimed at it and its timers).
    void ForgetNode(UI_Node* node);

private:
    Desktop();
    struct Timer {
        double due;
        unsigned long sequence;
        UI_Node* node;
        unsigned long id;
        double interval;
        bool repeat;
    };
    // The clock and the calls posted for the main thread, shared with the poster this desktop
    // registers with the core: a thread that posts while the desktop is replaced reaches a queue
    // that is alive (or, once it is gone, none), never a desktop half torn down.
    struct CallQueue {
        std::atomic<double> now{0};
        std::mutex mutex;
        unsigned long sequence = 0;
        // By due time, then in the order posted.
        std::map<std::pair<double, unsigned long>, std::function<void()>> calls;
    };
    enum class Drag { None, Move, Resize };

    NativeWindowRecord* Find(NativeWindow w);
    // Brings a title that follows its window's contents up to date.
    void ResolveTitle(NativeWindow w);
    // A new window's title, shared with the recent windows made with the same one.
    std::shared_ptr<std::u16string const> SharedTitle(std::u16string const& title);
    // A title of one window's own (null for none).
    static std::shared_ptr<std::u16string const> OwnTitle(std::u16string title);
    // Puts a title source (or none) in place; a title made by the one it replaces is not kept.
    static void ReplaceTitleSource(NativeWindowRecord& record, std::function<std::u16string()> source);
    // The active window went (hidden or destroyed): its owner, or the topmost window that shows,
    // takes the keyboard.
    void ActivateAfter(NativeWindow gone, NativeWindow owner);
    // Which sizing borders of a top-level window a point is on (bits: 1 left, 2 top, 4 right,
    // 8 bottom); none for a window that does not size, or inside its client area.
    int SizingEdgesAt(NativeWindowRecord const& record, PointT global) const;
    // Puts a child window on top of its parent's children, or takes it from them to the unparented
    // windows. Either moves its list node: a panel passing from frame to frame (as through a
    // restore) allocates nothing.
    void LinkChild(NativeWindowRecord& child, NativeWindow parent);
    void UnlinkChild(NativeWindowRecord& child);
    // The list that holds a child window's node: its parent's children, or unparented_.
    std::list<NativeWindow>& SiblingsOf(NativeWindowRecord const& child);
    NativeWindowRecord const* Find(NativeWindow w) const;
    NativeWindow TopLevelOf(NativeWindow w) const;
    // The top-level window of w that takes part in stacking and activation; 0 for a child window
    // out of any window.
    NativeWindow StackedWindowOf(NativeWindow w) const;
    NativeWindow DeepestChildAt(NativeWindow w, PointT global) const;
    void LiftOwned(NativeWindow owner);
    void SendCaptionActivation(NativeWindow w, bool active, NativeWindow other);
    void SendToOwnWindows(unsigned message, std::uintptr_t wParam);
    unsigned long NewestCall();
    // Mouse messages to the capturing window or the one under the pointer.
    void SendMouse(unsigned message, PointT global, std::uintptr_t wParam, std::intptr_t extra = 0);
    bool StartChromeDrag(NativeWindow w, PointT global);
    void ContinueChromeDrag(PointT global);
    void EndChromeDrag();
    bool RunNextDue(double until, unsigned long newestCall);

    std::vector<RectT> monitors_;
    double scale_ = 1;
    std::uint64_t paintedPixels_ = 0;
    std::uint64_t stackingChanges_ = 0;
    std::unordered_map<NativeWindow, NativeWindowRecord> records_;
    // How many windows are not marked to be painted whole (see AllWindowsMarkedWhole). Every change
    // of a record's `dirty` goes through SetDirty, which keeps it.
    std::size_t windowsNotMarkedWhole_ = 0;
    void SetDirty(NativeWindowRecord& record, bool dirty) {
        if (record.dirty != dirty) {
            record.dirty = dirty;
            dirty ? --windowsNotMarkedWhole_ : ++windowsNotMarkedWhole_;
        }
    }
    std::vector<NativeWindow> zOrder_; // top-level windows, bottom to top
    // Child windows without a parent, in no order (see NativeWindowRecord::placeAmongSiblings).
    std::list<NativeWindow> unparented_;
    // How many windows each top-level window owns, so that lifting or destroying a window that owns
    // none does not look through every window (a workspace may have a thousand floating ones).
    std::unordered_map<NativeWindow, std::size_t> ownedCount_;
    // The titles windows were last made with, for the next windows made with the same to share.
    std::vector<std::shared_ptr<std::u16string const>> recentTitles_;
    static inline NativeWindow nextHandle_ = 0x100;
    NativeWindow active_ = 0;
    // The window to activate again when the application returns to the front.
    NativeWindow lastActive_ = 0;
    NativeWindow capture_ = 0;
    bool applicationActive_ = false;
    int beeps_ = 0;
    PointT mouse_;
    unsigned modifiers_ = 0;
    bool buttonDown_ = false;
    int cursor_ = 0;
    unsigned long sequence_ = 0;
    std::vector<Timer> timers_;
    std::shared_ptr<CallQueue> calls_ = std::make_shared<CallQueue>();
    std::function<void()> present_;
    Drag drag_ = Drag::None;
    NativeWindow dragWindow_ = 0;
    PointT dragStart_;
    RectT dragStartRect_;
    int dragEdges_ = 0; // bits: 1 left, 2 top, 4 right, 8 bottom
    struct CaptionTarget {
        NativeWindow window = 0;
        CaptionButton button = CaptionButton::None;
        bool operator==(CaptionTarget const& o) const { return window == o.window && button == o.button; }
    };
    // Marks a window's chrome for painting (a caption button lit or unlit).
    void RepaintChrome(NativeWindow w);
    void SetHotCaptionButton(CaptionTarget hot);
    CaptionTarget hot_;
    CaptionTarget pressed_;
    bool quitRequested_ = false;

    static std::unique_ptr<Desktop> instance;
    // The instance's desktop, for Get to read without a call; set before the instance changes, so
    // that code run while the old desktop is destroyed finds the new one, as through the instance.
    static inline Desktop* current_ = nullptr;
    static Desktop& Make();
};

// The toolkit's time for a wait that does not return to the event loop (a colour flashed for a
// moment): seconds of the steady clock. The desktop's own clock (Desktop::Now) moves only as its
// loop turns, so a wait on it outside the loop would never end.
double CurrentTime();
// Lets such a wait pass a moment without keeping a processor busy.
void WaitBriefly();

} // namespace orvui::ui
