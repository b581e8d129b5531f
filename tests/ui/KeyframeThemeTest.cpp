// The keyframe theme: colours interpolated from their tracks by brightness, tracks edited and
// cleared, theme files written and read back to the same tracks, and bad files refused with their
// line, every colour left as it was.
#include "host/ui/KeyframeTheme.h"
#include "host/core/Error.h"
#include "host/ui/Desktop.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace orvui::ui;
using canvasor::ColorRGBA;

namespace {

// A greyscale key. Only brightness is set and color keeps its default, which the interpolation
// checks below expect to give an opaque grey of that brightness.
ThemeKeyValue Grey(float v) {
    ThemeKeyValue key;
    key.brightness = v;
    return key;
}

// A colour key. Setting color makes hue and saturation count. Hue is in degrees, as the
// conversions at the end of the first test show: 0 gives red and 240 gives blue.
ThemeKeyValue Hsb(float h, float s, float b, float a = 1) {
    ThemeKeyValue key;
    key.hue = h;
    key.saturation = s;
    key.brightness = b;
    key.alpha = a;
    key.color = true;
    return key;
}

// Interpolation and HSB conversion are float arithmetic, so colours are compared per channel
// within 1e-4. Exact equality is used only where both sides come from the same computation.
bool Near(ColorRGBA a, ColorRGBA b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class KeyframeTheme : public ::testing::Test {
protected:
    // Resets the shared current theme, so tracks, brightness and fonts set by one test do not
    // reach the next.
    void TearDown() override { Theme::Terminate(); }
    // Taken once per test. The reference stays valid across Theme::Terminate, which resets the
    // theme object in place.
    Theme& theme = Theme::Current();
};

} // namespace

TEST_F(KeyframeTheme, ColoursFollowTheirTracksAtAndBetweenKeys) {
    ColorTrack track{{0.0f, Grey(0.2f)}, {1.0f, Grey(0.8f)}};
    ColorRGBA c;
    // Halfway between keys at 0 and 1: 0.2 + 0.5 × (0.8 − 0.2) = 0.5 on each channel, with alpha
    // 1.
    ASSERT_TRUE(Theme::Interpolate(track, 0.5f, c));
    EXPECT_TRUE(Near(c, ColorRGBA(0.5f, 0.5f, 0.5f, 1)));
    ASSERT_TRUE(Theme::Interpolate(track, 1.0f, c));
    EXPECT_TRUE(Near(c, ColorRGBA(0.8f, 0.8f, 0.8f, 1))) << "at a key, the key's own colour";
    // A track with one key gives that key at any brightness past it, here 0.9. HSB 120° at full
    // saturation and brightness is pure green, kept at alpha 0.5.
    ColorTrack one{{0.4f, Hsb(120, 1, 1, 0.5f)}};
    ASSERT_TRUE(Theme::Interpolate(one, 0.9f, c));
    EXPECT_TRUE(Near(c, ColorRGBA(0, 1, 0, 0.5f))) << "beyond the last key, the last key";
    // An empty track gives no colour, which is reported through the return value, not through c.
    EXPECT_FALSE(Theme::Interpolate(ColorTrack(), 0.5f, c));
    EXPECT_TRUE(Near(Hsb(0, 1, 1).ToColor(), ColorRGBA(1, 0, 0, 1)));
    // Saturation 0.5 at brightness 0.8 lowers the minimum channel to 0.8 × (1 − 0.5) = 0.4, and
    // hue 240 keeps blue at the maximum.
    EXPECT_TRUE(Near(Hsb(240, 0.5f, 0.8f).ToColor(), ColorRGBA(0.4f, 0.4f, 0.8f, 1)));

    // Edited through the editor, a theme colour follows the brightness; cleared, it is built in again.
    ColorRGBA builtIn = theme.GetColor(color::FrameBorder);
    // The current theme is itself the editor, so edits through this reference change the same
    // colours GetColor returns.
    KeyframeThemeEditor& editor = theme;
    editor.SetColorKeyValue(color::FrameBorder, 0.0f, Grey(0.0f));
    editor.SetColorKeyValue(color::FrameBorder, 1.0f, Grey(1.0f));
    // Setting the brightness recomputes colours from their tracks. That is why 0.25, between greys
    // 0 and 1, is read back here without an Update.
    theme.SetBrightness(0.25f, false);
    EXPECT_TRUE(Near(theme.GetColor(color::FrameBorder), ColorRGBA(0.25f, 0.25f, 0.25f, 1)));
    editor.ClearColorKeyValue(color::FrameBorder);
    // Clearing only drops the track; this Update is what puts the built-in colour back.
    theme.Update();
    EXPECT_EQ(theme.GetColor(color::FrameBorder), builtIn);
    EXPECT_FALSE(editor.AcceptsIndex(-1));
    // The editor refuses index -1, so this set is ignored. The FrameBorder track was cleared
    // above, so no track of any kind remains.
    editor.SetColorKeyValue(-1, 0.5f, Grey(1));
    EXPECT_TRUE(theme.GetColorTracks().empty());
    // An index with no built-in colour has none again once its track goes.
    editor.SetColorKeyValue(3000, 0.5f, Grey(0.5f));
    theme.Update();
    // An index with no built-in colour still takes a track and shows its grey after Update.
    EXPECT_TRUE(Near(theme.GetColor(3000), ColorRGBA(0.5f, 0.5f, 0.5f, 1)));
    editor.ClearColorKeyValue(3000);
    theme.Update();
    EXPECT_EQ(theme.GetColor(3000), ColorRGBA(1, 0, 1, 1)) << "the colour of a number nobody defined";
}

TEST_F(KeyframeTheme, AThemeFileWrittenAndReadBackGivesTheSameTracks) {
    KeyframeThemeEditor& editor = theme;
    // The tracks are compared exactly after reading, so positions such as 0.333333 and fractional
    // hues must survive the written text unchanged.
    editor.SetColorTrack(
        284, {{0.0f, Grey(0.1f)}, {0.333333f, Hsb(210.5f, 0.4f, 0.3f, 0.9f)}, {1.0f, Grey(0.9f)}});
    editor.SetColorTrack(297, {{0.5f, Hsb(30, 1, 0.7f)}});
    // Quotes and an ampersand in a font name must be escaped by the writer and restored by the
    // reader.
    theme.SetFontName(FontKind::Bold, "Noto \"Sans\" & Bold");
    theme.SetBrightness(0.75f, false);
    orvtest::TempDir folder;
    WriteThemeFile(theme, folder.U16("dark.theme"));
    // Saved before Terminate, because Terminate resets this same theme object to its defaults.
    auto tracks = theme.GetColorTracks();
    std::string written = ThemeFileText(theme);

    Theme::Terminate(); // a fresh theme, as at the next start
    Theme& fresh = Theme::Current();
    ReadThemeFile(fresh, folder.U16("dark.theme"));
    EXPECT_EQ(fresh.GetColorTracks(), tracks);
    EXPECT_EQ(fresh.GetBrightness(), 0.75f);
    EXPECT_EQ(fresh.GetFontName(FontKind::Bold), "Noto \"Sans\" & Bold");
    ColorRGBA expected;
    // The expected colour comes from the saved 284 track at the file's brightness 0.75. So reading
    // must apply the brightness and update the colours, not just store the tracks.
    ASSERT_TRUE(Theme::Interpolate(tracks.at(284), 0.75f, expected));
    EXPECT_EQ(fresh.GetColor(284), expected) << "read and updated at the file's brightness";
    // Writing the read theme gives identical text, so a write, read and write cycle is stable.
    EXPECT_EQ(ThemeFileText(fresh), written);
}

TEST_F(KeyframeTheme, ABadThemeFileIsRefusedWithItsLineAndChangesNoColour) {
    KeyframeThemeEditor& editor = theme;
    // A known state before any bad file: a colour set from a track and a built-in one. Every
    // refused file below must leave both as they were.
    editor.SetColorTrack(284, {{0.0f, Grey(0.3f)}});
    theme.Update();
    auto tracks = theme.GetColorTracks();
    ColorRGBA border = theme.GetColor(284), background = theme.GetColor(color::WindowBackground);
    orvtest::TempDir folder;
    // Writes the text, expects ReadThemeFile to throw config::Error with all of that state
    // unchanged, and returns the message. An accepted file returns an empty string, so the find in
    // the caller fails too.
    auto refused = [&](std::string const& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read.
        std::ofstream(folder.Path() / "bad.theme") << text;
        try {
            ReadThemeFile(theme, folder.U16("bad.theme"));
            ADD_FAILURE() << "accepted:\n" << text;
        } catch (orvcore::config::Error const& e) {
            EXPECT_EQ(theme.GetColorTracks(), tracks);
            EXPECT_EQ(theme.GetColor(284), border);
            EXPECT_EQ(theme.GetColor(color::WindowBackground), background);
            return e.Message();
        }
        return std::u16string();
    };
    std::string head = "<Theme version=\"1\" brightness=\"0.5\">\n";
    // The sixth line of this text holds the second Key: head, Color, Key, /Color, Color, Key. The
    // 293 track before it was valid, yet it must not be applied.
    EXPECT_NE(refused(head +
                      "<Color index=\"293\">\n<Key at=\"0\" h=\"0\" s=\"0\" b=\"0.1\" a=\"1\"/>\n"
                      "</Color>\n<Color index=\"277\">\n<Key at=\"2\" h=\"0\" s=\"0\" b=\"0.1\" a=\"1\"/>\n"
                      "</Color></Theme>")
                  .find(u"at line 6: at \"2\" is out of range"),
              std::u16string::npos)
        << "a later bad key takes back nothing read before it";
    // An unclosed Color is reported where the text ends, at </Theme> on the third line.
    EXPECT_NE(refused(head + "<Color index=\"293\">\n</Theme>").find(u"at line 3"), std::u16string::npos);
    // Only version 1 is read.
    EXPECT_NE(refused("<Theme version=\"2\" brightness=\"0.5\"/>").find(u"version 1"), std::u16string::npos);
    // A fractional index is refused.
    EXPECT_NE(refused(head + "<Color index=\"2.7\"/></Theme>").find(u"whole number"), std::u16string::npos);
    // An element name that is not known is named in the message.
    EXPECT_NE(refused(head + "<Colour index=\"1\"/></Theme>").find(u"unexpected <Colour>"),
              std::u16string::npos);
    // A whole good theme with something after it is no theme file: nothing of it is applied.
    EXPECT_NE(refused(head + "<Color index=\"293\"><Key at=\"0\" h=\"0\" s=\"0\" b=\"0.9\" a=\"1\"/></Color>"
                             "</Theme>\n<Extra/>")
                  .find(u"at line 3"),
              std::u16string::npos);
    // A file that cannot be opened throws the same error type and leaves the tracks alone.
    EXPECT_THROW(ReadThemeFile(theme, folder.U16("missing.theme")), orvcore::config::Error);
    EXPECT_EQ(theme.GetColorTracks(), tracks);
}

TEST_F(KeyframeTheme, TheCurrentThemeIsItsOwnEditorAndAnnouncesItsChangesToEveryWindow) {
    // A form over the theme reaches it as an editor, and a reference to it outlives a reset.
    auto* editor = dynamic_cast<KeyframeThemeEditor*>(&Theme::Get());
    // Theme::Get is the object Current returned, and it derives from the editor interface, so a
    // form can edit it through that interface.
    ASSERT_NE(editor, nullptr);
    // A key at the current brightness makes Update yield exactly that key: hue 90 at full
    // saturation gives red 0.5, green 1, blue 0.
    editor->SetColorKeyValue(284, Theme::Get().GetBrightness(), Hsb(90, 1, 1));
    Theme::Get().Update();
    EXPECT_TRUE(Near(theme.GetColor(284), ColorRGBA(0.5f, 1, 0, 1)));
    Theme::Terminate();
    // After Terminate, Get still returns the object the fixture referenced.
    EXPECT_EQ(&Theme::Get(), &theme);
    EXPECT_TRUE(theme.GetColorTracks().empty()) << "back to the defaults, in place";

    // An announced change paints every window again and reaches every listener.
    Desktop::Reset();
    NativeWindow one = Desktop::Get().CreateNativeWindow(u"one", style::Visible, 0, 0, RectT(0, 0, 100, 80));
    NativeWindow two =
        Desktop::Get().CreateNativeWindow(u"two", style::Visible, 0, 0, RectT(200, 0, 100, 80));
    (void)Desktop::Get().WindowImage(one);
    (void)Desktop::Get().WindowImage(two);
    // Both windows have been painted once, so any dirtiness after the announcement comes from the
    // announcement.
    ASSERT_FALSE(Desktop::Get().IsDirty(one));
    int heard = 0, installed = 0;
    // Each listener gets an id, used later to remove just that listener.
    std::size_t first = AddThemeChangedListener([&] { ++heard; });
    std::size_t second = AddThemeChangedListener([&] { heard += 10; });
    // A single installed function, separate from the listeners. It is reset to nullptr at the end
    // so it does not outlive the counter it captures.
    InstallThemeChangedFunction([&] { ++installed; });
    NotifyThemeChanged();
    EXPECT_TRUE(Desktop::Get().IsDirty(one));
    EXPECT_TRUE(Desktop::Get().IsDirty(two));
    // Both listeners ran once: 1 + 10.
    EXPECT_EQ(heard, 11);
    EXPECT_EQ(installed, 1);
    RemoveThemeChangedListener(first);
    NotifyThemeChanged();
    // Only the second listener remains: 11 + 10.
    EXPECT_EQ(heard, 21);
    RemoveThemeChangedListener(second);
    InstallThemeChangedFunction(nullptr);
    // Drops the two windows, so later tests start with an empty desktop.
    Desktop::Reset();
}

TEST_F(KeyframeTheme, AParserHandedToTheXmlParserAppliesTheFileWhenItsThemeEnds) {
    orvtest::TempDir folder;
    std::ofstream(folder.Path() / "light.theme")
        << "<Theme version=\"1\" brightness=\"0.8\">\n<Color index=\"293\">\n"
           "<Key at=\"0\" h=\"0\" s=\"0\" b=\"0.9\" a=\"1\" color=\"0\"/>\n</Color>\n</Theme>\n";
    // The parser is handed to the shared XML parser and applies the file to the theme when the
    // Theme element ends, without a separate call.
    KeyframeThemeParser parser(theme, folder.U16("light.theme"));
    orvcore::xml::GetParser().ParseFile(folder.U16("light.theme"), parser);
    EXPECT_EQ(theme.GetBrightness(), 0.8f);
    // The file's only track has one grey key of 0.9, so that colour is grey 0.9 at any brightness.
    EXPECT_TRUE(Near(theme.GetColor(color::WindowBackground), ColorRGBA(0.9f, 0.9f, 0.9f, 1)));
    parser.Apply(); // once only: a second apply changes nothing
    // Still one track; the extra apply did not add another.
    EXPECT_EQ(theme.GetColorTracks().size(), 1u);
    // A missing file is an error naming it, and changes nothing.
    try {
        // Made without a path; the error still names the file that was passed to ParseFile.
        KeyframeThemeParser other(theme);
        orvcore::xml::GetParser().ParseFile(folder.U16("missing.theme"), other);
        ADD_FAILURE() << "a missing file was read";
    } catch (orvcore::config::Error const& e) {
        EXPECT_NE(e.Message().find(u"missing.theme"), std::u16string::npos);
    }
    // The brightness read earlier is untouched by the failed read.
    EXPECT_EQ(theme.GetBrightness(), 0.8f);
}
