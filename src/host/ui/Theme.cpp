// The theme's defaults and change notification.
#include "host/ui/Theme.h"

#include "host/ui/Desktop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace orvui::ui {

namespace {

// Created lazily by Current and reset in place by Terminate; nothing here destroys it, which is
// what keeps references to the current theme valid.
std::unique_ptr<Theme> current;
std::function<void()> changed;
// Keyed by the id AddThemeChangedListener hands out, so listeners run in the order they were
// added.
std::map<std::size_t, std::function<void()>> listeners;
// Ids start at 1 and are never reused. An empty listener still consumes an id, and that id then
// matches no entry.
std::size_t nextListener = 1;

} // namespace

Theme::Theme() {
    using canvasor::ColorRGBA;
    colors_ = {
        {color::PanelBackground, ColorRGBA::FromBytes(50, 50, 50)},
        {color::ToolTriangle, ColorRGBA::FromBytes(200, 200, 200)},
        {color::ToolTriangleDown, ColorRGBA::FromBytes(110, 110, 110)},
        {color::FrameBorder, ColorRGBA::FromBytes(30, 30, 30)},
        {color::FocusedFrameBorder, ColorRGBA::FromBytes(64, 140, 240)},
        {color::WindowBackground, ColorRGBA::FromBytes(24, 24, 24)},
        {color::GripperTop, ColorRGBA::FromBytes(90, 90, 90)},
        {color::GripperBottom, ColorRGBA::FromBytes(60, 60, 60)},
        {color::TitleBarActive, ColorRGBA::FromBytes(40, 70, 120)},
        {color::TitleBarInactive, ColorRGBA::FromBytes(70, 70, 70)},
        {color::TitleText, ColorRGBA::FromBytes(235, 235, 235)},
        {color::WindowBorder, ColorRGBA::FromBytes(15, 15, 15)},
        {color::MenuBar, ColorRGBA::FromBytes(60, 60, 60)},
        {color::TabBackground, ColorRGBA::FromBytes(60, 60, 60)},
        {color::TabFront, ColorRGBA::FromBytes(85, 85, 85)},
        {color::TabText, ColorRGBA::FromBytes(220, 220, 220)},
        {color::TabWellBackground, ColorRGBA::FromBytes(40, 40, 40)},
        {color::ControlBackground, ColorRGBA::FromBytes(70, 70, 70)},
        {color::ControlText, ColorRGBA::FromBytes(230, 230, 230)},
        {color::ControlHighlight, ColorRGBA::FromBytes(64, 140, 240)},
        {color::DropZone, ColorRGBA(0.25f, 0.55f, 0.95f, 0.35f)},
        {color::DropZoneHighlight, ColorRGBA(0.25f, 0.55f, 0.95f, 0.7f)},
    };
    // The snapshot Update restores an index from once it has no track.
    builtIn_ = colors_;
    fonts_ = {{FontKind::Normal, "DejaVu Sans"},
              {FontKind::Small, "DejaVu Sans"},
              {FontKind::Bold, "DejaVu Sans Bold"},
              {FontKind::Title, "DejaVu Sans"}};
}

Theme& Theme::Current() {
    if (!current) {
        current = std::make_unique<Theme>();
    }
    return *current;
}

// Only an existing theme is reset, and no notification runs. The installed function and the
// listeners live outside the theme, so they survive the reset, while the name, colours, tracks and
// brightness go back to their defaults.
void Theme::Terminate() {
    if (current) {
        *current = Theme(); // in place: references to the current theme stay good
    }
}

void Theme::SetName(std::string name, bool notify) {
    name_ = std::move(name);
    if (notify) {
        NotifyChanged();
    }
}

canvasor::ColorRGBA Theme::GetColor(int number) const {
    auto it = colors_.find(number);
    // The fallback is built here and never stored, so an undefined number stays undefined.
    return it == colors_.end() ? canvasor::ColorRGBA(1, 0, 1, 1) : it->second;
}

void Theme::SetColor(int number, canvasor::ColorRGBA c, bool notify) {
    colors_[number] = c;
    // When the index has a track, the next Update overwrites colors_[number] with the track's
    // colour, so this value shows only while the index has no track.
    builtIn_[number] = c; // what the index shows whenever it has no track
    if (notify) {
        NotifyChanged();
    }
}

void Theme::SetBrightness(float brightness, bool notify) {
    brightness_ = brightness;
    // Recomputed before notifying, so listeners already read the new colours.
    Update();
    if (notify) {
        NotifyChanged();
    }
}

std::string Theme::GetFontName(FontKind kind) const {
    auto it = fonts_.find(kind);
    return it == fonts_.end() ? std::string("DejaVu Sans") : it->second;
}

void Theme::SetFontName(FontKind kind, std::string name) {
    // Font names never notify; callers that need a repaint call NotifyThemeChanged themselves.
    fonts_[kind] = std::move(name);
}

canvasor::ColorRGBA ThemeKeyValue::ToColor() const {
    // A grey is returned when the flag is clear, or when saturation is zero or negative, so hue is
    // ignored in both cases.
    if (!color || saturation <= 0) {
        return canvasor::ColorRGBA(brightness, brightness, brightness, alpha);
    }
    // Brings any hue into 0..360 before splitting it into six 60° sectors. For example, -30
    // becomes fmod(-30, 360) = -30, then 330, so h = 5.5, sector 5 and f = 0.5.
    float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    int sector = int(h);
    float f = h - float(sector);
    float v = brightness, p = v * (1 - saturation), q = v * (1 - saturation * f),
          t = v * (1 - saturation * (1 - f));
    switch (sector % 6) {
    case 0:
        return canvasor::ColorRGBA(v, t, p, alpha);
    case 1:
        return canvasor::ColorRGBA(q, v, p, alpha);
    case 2:
        return canvasor::ColorRGBA(p, v, t, alpha);
    case 3:
        return canvasor::ColorRGBA(p, q, v, alpha);
    case 4:
        return canvasor::ColorRGBA(t, p, v, alpha);
    default:
        return canvasor::ColorRGBA(v, p, q, alpha);
    }
}

ColorTrack Theme::GetColorTrack(int index) const {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? ColorTrack() : it->second;
}

void Theme::ClearColorKeyValue(int index) {
    if (AcceptsIndex(index)) {
        tracks_.erase(index);
    }
}

void Theme::SetColorKeyValue(int index, float brightness, ThemeKeyValue const& key) {
    if (AcceptsIndex(index)) {
        // A position outside 0..1 is clamped, so a key set at 1.5 replaces any key at 1.0. None of
        // these edits calls Update, so displayed colours change only at the next Update, for
        // example through SetBrightness.
        tracks_[index][std::clamp(brightness, 0.0f, 1.0f)] = key;
    }
}

void Theme::SetColorTrack(int index, ColorTrack track) {
    if (!AcceptsIndex(index)) {
        return;
    }
    // An empty track is erased rather than stored, so these editors never leave an empty track in
    // tracks_.
    if (track.empty()) {
        tracks_.erase(index);
    } else {
        tracks_[index] = std::move(track);
    }
}

bool Theme::Interpolate(ColorTrack const& track, float brightness, canvasor::ColorRGBA& out) {
    if (track.empty()) {
        return false;
    }
    // This is the first key at or above the brightness. With keys at 0.2 (A) and 0.6 (B),
    // brightness 0.9 gives B, 0.1 gives A, and 0.5 mixes them with t = (0.5 - 0.2) / 0.4 = 0.75.
    auto above = track.lower_bound(brightness);
    if (above == track.end()) {
        out = std::prev(above)->second.ToColor();
    } else if (above == track.begin() || above->first == brightness) {
        out = above->second.ToColor();
    } else {
        auto below = std::prev(above);
        float t = (brightness - below->first) / (above->first - below->first);
        canvasor::ColorRGBA a = below->second.ToColor(), b = above->second.ToColor();
        out = canvasor::ColorRGBA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                  a.a + (b.a - a.a) * t);
    }
    return true;
}

void Theme::Update() {
    // Because SetColor also writes builtIn_, the only entries dropped here are ones a cleared
    // track had produced with no built-in colour behind them.
    for (auto it = colors_.begin(); it != colors_.end();) {
        // An index that lost its track shows its built-in colour, or none when it has no such.
        if (tracks_.count(it->first) == 0 && builtIn_.count(it->first) == 0) {
            it = colors_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto const& [index, colour] : builtIn_) {
        if (tracks_.count(index) == 0) {
            colors_[index] = colour;
        }
    }
    // This runs last, so a track wins over a built-in colour for the same index.
    for (auto const& [index, track] : tracks_) {
        canvasor::ColorRGBA c;
        if (Interpolate(track, brightness_, c)) {
            colors_[index] = c;
        }
    }
}

void NotifyThemeChanged() {
    Theme::Current().NotifyChanged();
}

void Theme::NotifyChanged() const {
    // Every window draws with the theme: all of them are painted again.
    for (NativeWindow w : Desktop::Get().EnumerateWindows()) {
        Desktop::Get().Invalidate(w);
    }
    if (changed) {
        std::function<void()> function = changed; // it may install another as it runs
        function();
    }
    // A listener removed by an earlier one during this run is skipped by the count check. One
    // added during the run waits for the next notification.
    std::map<std::size_t, std::function<void()>> running = listeners; // one may remove itself
    for (auto const& [id, listener] : running) {
        if (listeners.count(id) != 0) {
            listener();
        }
    }
}

void InstallThemeChangedFunction(std::function<void()> function) {
    changed = std::move(function);
}

std::size_t AddThemeChangedListener(std::function<void()> listener) {
    std::size_t id = nextListener++;
    if (listener) {
        listeners.emplace(id, std::move(listener));
    }
    return id;
}

void RemoveThemeChangedListener(std::size_t id) {
    listeners.erase(id);
}

void Theme::SetIconType(int type, bool notify) {
    // Nothing is recomputed; only listeners see the change.
    iconType_ = type;
    if (notify) {
        NotifyChanged();
    }
}

int GetIconType() {
    return Theme::Current().GetIconType();
}

canvasor::ColorRGBA GetColor(int number) {
    return Theme::Current().GetColor(number);
}

} // namespace orvui::ui
