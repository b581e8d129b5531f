// The look of the interface: numbered colours, a brightness, font names per kind, and the colour
// tracks of the keyframe theme. One theme is current per process; installing a theme-changed
// function lets the workspace repaint its windows when it changes. Every colour number the library
// uses has a default, so an unconfigured theme draws sensibly.
#pragma once

#include "host/ui/canvasor/Color.h"

#include <functional>
#include <map>
#include <string>

namespace orvui::ui {

// Colour numbers the library uses.
namespace color {
inline constexpr int PanelBackground = 277;
inline constexpr int ToolTriangle = 282;
inline constexpr int ToolTriangleDown = 283;
inline constexpr int FrameBorder = 284;
inline constexpr int FocusedFrameBorder = 290;
inline constexpr int WindowBackground = 293;
inline constexpr int GripperTop = 297;
inline constexpr int GripperBottom = 298;
// The toolkit's own.
inline constexpr int TitleBarActive = 1;
inline constexpr int TitleBarInactive = 2;
inline constexpr int TitleText = 3;
inline constexpr int WindowBorder = 4;
inline constexpr int MenuBar = 5;
inline constexpr int TabBackground = 10;
inline constexpr int TabFront = 11;
inline constexpr int TabText = 12;
inline constexpr int TabWellBackground = 13;
inline constexpr int ControlBackground = 20;
inline constexpr int ControlText = 21;
inline constexpr int ControlHighlight = 22;
inline constexpr int DropZone = 30;
inline constexpr int DropZoneHighlight = 31;
} // namespace color

enum class FontKind { Normal, Small, Bold, Title };

// One key of a colour track: a colour by hue (degrees), saturation, brightness and alpha (0..1), or
// with the colour flag clear a grey of that brightness.
struct ThemeKeyValue {
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    float alpha = 1;
    bool color = false;
    canvasor::ColorRGBA ToColor() const;
    bool operator==(ThemeKeyValue const& o) const {
        return hue == o.hue && saturation == o.saturation && brightness == o.brightness && alpha == o.alpha &&
               color == o.color;
    }
};
// A colour index's keys by brightness position, 0.0 (darkest) to 1.0 (lightest).
using ColorTrack = std::map<float, ThemeKeyValue>;

// Edits the keyframe theme's colour tracks by colour index. The current theme is one
// (`dynamic_cast<KeyframeThemeEditor*>(&Theme::Get())`); an index it does not accept is left alone.
class KeyframeThemeEditor {
public:
    static constexpr int MaxIndex = 4095;

    virtual ~KeyframeThemeEditor() = default;
    virtual bool AcceptsIndex(int index) const = 0;
    // Forgets the index's keys (it shows its built-in colour after the next Update).
    virtual void ClearColorKeyValue(int index) = 0;
    // Sets the index's key at a brightness position (0..1), keeping its other keys.
    virtual void SetColorKeyValue(int index, float brightness, ThemeKeyValue const& key) = 0;
    virtual ColorTrack GetColorTrack(int index) const = 0;
    virtual void SetColorTrack(int index, ColorTrack track) = 0;
};

class Theme : public KeyframeThemeEditor {
public:
    Theme();

    // The process's current theme (Get is the same). It stays where it is for the process's life,
    // so a reference to it never dangles.
    static Theme& Current();
    static Theme& Get() { return Current(); }
    // Back to the defaults (the workspace does this as it goes).
    static void Terminate();

    std::string const& GetName() const { return name_; }
    // Renames the theme; with notify, the theme-changed function runs.
    void SetName(std::string name, bool notify);
    // A colour by number; opaque magenta for a number nobody defined, so a missing one shows.
    canvasor::ColorRGBA GetColor(int number) const;
    void SetColor(int number, canvasor::ColorRGBA color, bool notify = true);
    float GetBrightness() const { return brightness_; }
    // Sets the brightness and recomputes the colours of the tracks (Update).
    void SetBrightness(float brightness, bool notify = true);
    std::string GetFontName(FontKind kind) const;
    void SetFontName(FontKind kind, std::string name);
    // The keyframe theme's colour tracks, by colour index (KeyframeThemeEditor edits them). An index
    // with a track takes its colour from it at the theme's brightness, interpolated between the
    // nearest keys; one without keeps its built-in colour.
    bool AcceptsIndex(int index) const override { return index >= 0 && index <= MaxIndex; }
    void ClearColorKeyValue(int index) override;
    void SetColorKeyValue(int index, float brightness, ThemeKeyValue const& key) override;
    ColorTrack GetColorTrack(int index) const override;
    void SetColorTrack(int index, ColorTrack track) override;
    std::map<int, ColorTrack> const& GetColorTracks() const { return tracks_; }
    // The colour of a track at a brightness: a key's own colour there, else the mix of the keys on
    // either side in proportion (the nearest key beyond the ends). None for an empty track.
    static bool Interpolate(ColorTrack const& track, float brightness, canvasor::ColorRGBA& out);
    // Recomputes every tracked colour at the current brightness (untracked ones go back to their
    // built-in colours).
    void Update();
    // Which icon set the theme draws tools with: IconTypeNormal, or IconTypeDisabled for the
    // greyed set (icons named with "_D").
    int GetIconType() const { return iconType_; }
    void SetIconType(int type, bool notify = true);

    void NotifyChanged() const;

private:
    std::string name_ = "Default";
    std::map<int, canvasor::ColorRGBA> colors_;
    float brightness_ = 0.5f;
    std::map<FontKind, std::string> fonts_;
    std::map<int, ColorTrack> tracks_;
    std::map<int, canvasor::ColorRGBA> builtIn_;
    int iconType_ = 1;
};

inline constexpr int IconTypeNormal = 1;
inline constexpr int IconTypeDisabled = 2;
// The current theme's icon set.
int GetIconType();

// Installs the function run whenever the current theme changes (one at a time; empty removes it).
void InstallThemeChangedFunction(std::function<void()> function);
// Adds a function run whenever the current theme changes, beside the installed one and any other
// added; returns its number for RemoveThemeChangedListener.
std::size_t AddThemeChangedListener(std::function<void()> listener);
void RemoveThemeChangedListener(std::size_t id);
// The current theme's colour.
canvasor::ColorRGBA GetColor(int number);
// Tells the theme's clients that the current theme changed: every window is painted again, and
// the installed function and the listeners run.
void NotifyThemeChanged();

// A node that owns a theme for itself and the nodes below it (the workspace).
class ThemeOwner {
public:
    virtual ~ThemeOwner() = default;
    virtual void SetThemeName(std::string const& name, bool notify) {
        Theme::Current().SetName(name, notify);
    }
    virtual Theme& GetTheme() const { return Theme::Current(); }
};

// A node that draws with the theme of its owner.
class ThemeClient {
public:
    virtual ~ThemeClient() = default;
    Theme& GetTheme() const { return Theme::Current(); }
    canvasor::ColorRGBA GetColor(int number) const { return GetTheme().GetColor(number); }
};

} // namespace orvui::ui
