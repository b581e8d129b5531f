// The SDL2 backend: opening the display, turning SDL events into desktop input, and presenting the
// desktop's composited windows.
#include "host/ui_sdl/SdlBackend.h"

#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/Modal.h"
#include "host/ui/NodeManager.h"
#include "host/ui/OS_Window.h"
#include "host/ui/canvasor/Image.h"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace orvui::sdl {

using ui::Desktop;
using ui::NativeWindow;
using ui::PointT;
using ui::RectT;

std::unique_ptr<SdlBackend> SdlBackend::Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    double scale = DisplayScale();
    std::vector<RectT> monitors;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) {
            PointT topLeft = ToLogical(r.x, r.y, scale), bottomRight = ToLogical(r.x + r.w, r.y + r.h, scale);
            monitors.push_back(RectT::FromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
        }
    }
    if (monitors.empty()) {
        error = "the display has no monitors";
        SDL_Quit();
        return nullptr;
    }
    Desktop::Get().SetMonitors(monitors);
    Desktop::Get().SetDeviceScale(scale);
    SDL_StartTextInput();
    std::unique_ptr<SdlBackend> backend(new SdlBackend);
    backend->scale_ = scale;
    SdlBackend* shown = backend.get();
    Desktop::Get().SetPresentFunction([shown] { shown->Present(); });
    return backend;
}

SdlBackend::~SdlBackend() {
    Desktop::Get().SetPresentFunction(nullptr);
    for (auto& entry : windows_) {
        SDL_DestroyWindow(entry.second);
    }
    for (auto& entry : cursors_) {
        SDL_FreeCursor(entry.second);
    }
    SDL_Quit();
}

void SdlBackend::ShowCursor() {
    int cursor = Desktop::Get().GetCursor();
    if (cursor == shownCursor_) {
        return;
    }
    shownCursor_ = cursor;
    SDL_SystemCursor system = SDL_SYSTEM_CURSOR_ARROW;
    switch (cursor) {
    case 10: // a vertical bar, dragged sideways
        system = SDL_SYSTEM_CURSOR_SIZEWE;
        break;
    case 11: // a horizontal bar, dragged up and down
        system = SDL_SYSTEM_CURSOR_SIZENS;
        break;
    case 12: // where bars cross
    case 20: // a whole frame being dragged
        system = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
    case 13: // a window's top-left or bottom-right corner
        system = SDL_SYSTEM_CURSOR_SIZENWSE;
        break;
    case 14: // a window's top-right or bottom-left corner
        system = SDL_SYSTEM_CURSOR_SIZENESW;
        break;
    case 19: // one tab being dragged
        system = SDL_SYSTEM_CURSOR_HAND;
        break;
    default:
        break;
    }
    SDL_Cursor*& made = cursors_[int(system)];
    if (!made) {
        made = SDL_CreateSystemCursor(system);
    }
    if (made) {
        SDL_SetCursor(made);
    }
}

double SdlBackend::DisplayScale() {
    // Asked for (ORV_SCALE=2, say), or read from the first display's density: a screen of 120 dots
    // per inch or more is scaled by its density over the usual 96, in quarter steps.
    if (char const* asked = std::getenv("ORV_SCALE"); asked && *asked) {
        double scale = std::atof(asked);
        return scale >= 1 && scale <= 4 ? scale : 1;
    }
    float horizontal = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0 && horizontal >= 120) {
        return std::clamp(std::round(double(horizontal) / 96 * 4) / 4, 1.0, 4.0);
    }
    return 1;
}

PointT SdlBackend::ToLogical(int x, int y, double scale) {
    return PointT(int(std::floor(x / scale)), int(std::floor(y / scale)));
}

RectT SdlBackend::ToDevice(RectT const& r) const {
    auto device = [&](int v) { return int(std::lround(v * scale_)); };
    return RectT::FromEdges(device(r.left), device(r.top), device(r.Right()), device(r.Bottom()));
}

bool SdlBackend::FollowsPointer(unsigned windowId) const {
    return Desktop::Get().PassesPointerThrough(NativeOf(windowId));
}

PointT SdlBackend::Global(unsigned windowId, int x, int y) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int wx = 0, wy = 0;
    if (window) {
        SDL_GetWindowPosition(window, &wx, &wy);
    }
    return ToLogical(wx + x, wy + y, scale_);
}

namespace {

unsigned KeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_TAB:
        return ui::key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ui::key::Enter;
    case SDLK_ESCAPE:
        return ui::key::Escape;
    case SDLK_LEFT:
        return ui::key::Left;
    case SDLK_RIGHT:
        return ui::key::Right;
    case SDLK_UP:
        return ui::key::Up;
    case SDLK_DOWN:
        return ui::key::Down;
    default:
        break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return unsigned('A' + (key - SDLK_a));
    }
    return key < 128 ? unsigned(key) : 0;
}

unsigned Modifiers() {
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? ui::modifier::Shift : 0) | ((mod & KMOD_CTRL) ? ui::modifier::Control : 0) |
           ((mod & KMOD_ALT) ? ui::modifier::Alt : 0);
}

int Button(Uint8 button) {
    return button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : 0;
}

} // namespace

NativeWindow SdlBackend::NativeOf(unsigned windowId) const {
    for (auto const& [native, window] : windows_) {
        if (SDL_GetWindowID(window) == windowId) {
            return native;
        }
    }
    return 0;
}

bool SdlBackend::TakeEcho(NativeWindow w, PointT device, bool position) {
    // Positions and sizes asked for are kept apart (a request may change one and not the other, and
    // each comes back as an event of its own). An event equal to one of them is its echo: that
    // request and the older ones are answered, so a later move of the person's own to the same
    // place is taken for what it is.
    auto found = requested_.find(w);
    if (found == requested_.end()) {
        return false;
    }
    std::deque<PointT>& asked = position ? found->second.positions : found->second.sizes;
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (*it == device) {
            asked.erase(asked.begin(), it.base());
            return true;
        }
    }
    return false;
}

void SdlBackend::FeedWindowEvent(SDL_WindowEvent const& event) {
    Desktop& desktop = Desktop::Get();
    NativeWindow w = NativeOf(event.windowID);
    ui::NativeWindowRecord const* record = w ? desktop.Record(w) : nullptr;
    if (!record) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The window manager's close is the title bar's close button.
        desktop.ClickCaptionButton(w, ui::CaptionButton::Close);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (record->showState != ui::ShowState::Minimized) {
            desktop.ClickCaptionButton(w, ui::CaptionButton::Minimize);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (record->showState == ui::ShowState::Minimized) {
            ui::WindowPlacement placement = desktop.GetPlacement(w);
            placement.showCmd = (placement.flags & 2) ? 3 : 1;
            desktop.SetPlacement(w, placement);
            desktop.Activate(w);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A move or resize from outside (the window manager, a script): the desktop's window
        // follows, with the user-resize notices a drag of its chrome gives. The backend's own
        // placements come back as events too; those are recognised and ignored.
        bool moved = event.event == SDL_WINDOWEVENT_MOVED;
        if (TakeEcho(w, PointT(event.data1, event.data2), moved)) {
            break;
        }
        // Device to logical by rounding, the inverse of ToDevice, so that no window drifts at a
        // fractional scale.
        auto logical = [&](int v) { return int(std::lround(v / scale_)); };
        RectT r = record->rect;
        RectT wanted = moved ? RectT(logical(event.data1), logical(event.data2), r.width, r.height)
                             : RectT(r.left, r.top, logical(event.data1), logical(event.data2));
        if (wanted == r || record->showState != ui::ShowState::Normal || wanted.width <= 0 ||
            wanted.height <= 0) {
            break;
        }
        ui::OS_Window* object = record->object;
        if (object) {
            ui::UI_NodeManager::Get()->NotifyUserResize(true, object, !moved);
        }
        desktop.SetWindowRect(w, wanted);
        if ((object = desktop.GetObject(w))) {
            ui::UI_NodeManager::Get()->NotifyUserResize(false, object, !moved);
        }
        break;
    }
    default:
        break;
    }
}

void SdlBackend::Feed(SDL_Event const& event) {
    Desktop& desktop = Desktop::Get();
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        FeedWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
        // Event coordinates are relative to the window they came through. A window that follows
        // the pointer (a torn-off tab on its way) is moved between events, so its coordinates may
        // be measured from a place it has left: its moves are not taken (the pointer's moves come
        // through the window that holds the press), and a release through it happens where the
        // pointer last moved.
        if (!FollowsPointer(event.motion.windowID)) {
            desktop.MouseMove(Global(event.motion.windowID, event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // While a button is down the pointer belongs to the application, off its windows too: a tab
        // dragged onto the bare desktop must still be followed there to be torn off. (Capturing needs
        // one of the application's windows to have the keyboard focus; see Turn.)
        SDL_CaptureMouse(SDL_TRUE);
        desktop.SetModifiers(Modifiers());
        desktop.MouseDown(Global(event.button.windowID, event.button.x, event.button.y),
                          Button(event.button.button), event.button.clicks);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!(SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(event.button.button))) {
            SDL_CaptureMouse(SDL_FALSE);
        }
        desktop.SetModifiers(Modifiers());
        desktop.MouseUp(FollowsPointer(event.button.windowID)
                            ? desktop.GetMousePosition()
                            : Global(event.button.windowID, event.button.x, event.button.y),
                        Button(event.button.button));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        desktop.MouseWheel(ToLogical(x, y, scale_), event.wheel.y * 120);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        desktop.SetModifiers(Modifiers());
        unsigned code = KeyCode(event.key.keysym.sym);
        // Printable keys arrive with their character as text input; the rest come from here.
        bool printable = event.key.keysym.sym >= 32 && event.key.keysym.sym < 127 &&
                         !(Modifiers() & (ui::modifier::Control | ui::modifier::Alt));
        if (code && event.type == SDL_KEYUP) {
            desktop.KeyUp(code);
        } else if (code && !printable) {
            desktop.KeyDown(code);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        std::u16string text = orvcore::utility::UTF8to16(event.text.text);
        for (char16_t ch : text) {
            if (shortcut_ && shortcut_(ch)) {
                continue;
            }
            unsigned code = (ch >= u'a' && ch <= u'z') ? unsigned(ch - u'a' + u'A') : unsigned(ch);
            desktop.KeyDown(code, ch);
        }
        break;
    }
    default:
        break;
    }
}

bool SdlBackend::Turn(int waitMs) {
    SDL_Event event;
    bool fed = false;
    if (SDL_WaitEventTimeout(&event, waitMs)) {
        Feed(event);
        while (SDL_PollEvent(&event)) {
            Feed(event);
        }
        fed = true;
    }
    auto now = std::chrono::steady_clock::now();
    Desktop& desktop = Desktop::Get();
    desktop.AdvanceTime(std::chrono::duration<double>(now - last_).count());
    last_ = now;
    desktop.ProcessPendingWork();
    if (desktop.IsQuitRequested()) {
        quit_ = true; // the application window's close button
    }
    ShowCursor();
    // An idle display is not composited again: only input, a window marked for painting (a
    // timer's work, say) or a change in which window covers which brings a new picture.
    bool dirty = fed || desktop.StackingChanges() != presentedStacking_;
    for (NativeWindow w : desktop.EnumerateWindows()) {
        dirty = dirty || desktop.IsDirty(w);
    }
    if (dirty) {
        Present();
        if (presented_) {
            presented_();
        }
    }
    // The window the desktop made active (another one closing, a click) gets the display's keyboard
    // focus too, so that keys keep arriving.
    NativeWindow active = desktop.GetActiveWindow();
    if (active != raised_ && !desktop.PassesPointerThrough(active)) {
        if (auto shown = windows_.find(active); shown != windows_.end()) {
            // Raised and given the keyboard focus outright: without a window manager nobody else
            // would give it, and a focus left on a window that has gone leaves the keys and the
            // pointer capture with no window at all.
            SDL_RaiseWindow(shown->second);
            SDL_SetWindowInputFocus(shown->second);
            raised_ = active;
        }
    }
    return !quit_;
}

void SdlBackend::Run() {
    // A modal window (a menu, a dialog) runs its own loop; it keeps the display alive by turning,
    // for as long as the person takes, and a quit asked for meanwhile cancels it.
    ui::ScopedModalDriver driver(
        [this](ui::UI_ModalWindow& modal) {
            if (!Turn()) {
                modal.CancelModal();
            }
        },
        false);
    while (Turn()) {
    }
}

void SdlBackend::Present() {
    Desktop& desktop = Desktop::Get();
    presentedStacking_ = desktop.StackingChanges();
    canvasor::Image screen = desktop.Snapshot();
    cairo_surface_t* surface = screen.Surface();
    cairo_surface_flush(surface);
    unsigned char const* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    RectT area = desktop.GetMonitors().front();
    for (RectT const& m : desktop.GetMonitors()) {
        area = area.Union(m);
    }
    // The snapshot holds device pixels; SDL windows are placed in them too.
    RectT deviceArea = ToDevice(area);
    int imageWidth = screen.PixelWidth(), imageHeight = screen.PixelHeight();
    std::set<NativeWindow> shown;
    for (NativeWindow w : desktop.EnumerateWindows()) {
        ui::NativeWindowRecord const* record = desktop.Record(w);
        if (!record || !record->shown || record->parent || (record->exStyle & ui::style::MouseTransparent)) {
            continue;
        }
        if (record->showState == ui::ShowState::Minimized) {
            // Iconified on the display, so that the person can bring it back from there.
            if (auto made = windows_.find(w); made != windows_.end()) {
                shown.insert(w);
                if (!(SDL_GetWindowFlags(made->second) & SDL_WINDOW_MINIMIZED)) {
                    SDL_MinimizeWindow(made->second);
                }
            }
            continue;
        }
        if (!desktop.IsOnScreen(w)) {
            continue; // owned by a minimised window
        }
        RectT r = record->rect.Intersection(area);
        if (r.IsEmpty()) {
            continue;
        }
        shown.insert(w);
        RectT d = ToDevice(r);
        SDL_Window*& window = windows_[w];
        if (!window) {
            window = SDL_CreateWindow(orvcore::utility::UTF16to8(desktop.GetTitle(w)).c_str(), d.left, d.top,
                                      d.width, d.height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
            if (!window) {
                windows_.erase(w);
                continue;
            }
        }
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
            SDL_RestoreWindow(window);
        }
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        // What is asked for is remembered, so that the window manager's echo of it is not taken
        // for a move of its own.
        auto remember = [](std::deque<PointT>& asked, PointT value) {
            asked.push_back(value);
            if (asked.size() > 16) {
                asked.pop_front();
            }
        };
        if (x != d.left || y != d.top) {
            remember(requested_[w].positions, PointT(d.left, d.top));
            SDL_SetWindowPosition(window, d.left, d.top);
        }
        if (width != d.width || height != d.height) {
            remember(requested_[w].sizes, PointT(d.width, d.height));
            SDL_SetWindowSize(window, d.width, d.height);
        }
        int fromX = d.left - deviceArea.left, fromY = d.top - deviceArea.top;
        if (SDL_Surface* target = SDL_GetWindowSurface(window);
            target && fromX >= 0 && fromY >= 0 && fromX < imageWidth && fromY < imageHeight) {
            unsigned char const* from = pixels + fromY * stride + fromX * 4;
            SDL_ConvertPixels(std::min({d.width, target->w, imageWidth - fromX}),
                              std::min({d.height, target->h, imageHeight - fromY}), SDL_PIXELFORMAT_ARGB8888,
                              from, stride, target->format->format, target->pixels, target->pitch);
            SDL_UpdateWindowSurface(window);
        }
    }
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (!shown.count(it->first)) {
            SDL_DestroyWindow(it->second);
            requested_.erase(it->first);
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace orvui::sdl
