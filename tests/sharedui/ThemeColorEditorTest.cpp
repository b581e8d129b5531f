// The theme colour editor as a theme tuner meets it: which controls are enabled before and after a
// file is loaded and with each colour type, the colour index rounded and refused, the flash that
// puts the track back exactly, the font dialog, bad theme files refused with a note, and a colour
// typed into the form found on screen where the theme uses it.
#include "workspace/WorkspaceDoubles.h"

#include "host/core/TextConversion.h"
#include "host/ui/KeyframeTheme.h"
#include "host/ui/Modal.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Image.h"
#include "host/ui/controls/Controls.h"
#include "host/ui/controls/FormControls.h"
#include "sharedui/ThemeColorEditorPanel.h"
#include "support/TempDir.h"
#include "support/UserActions.h"

#include <cmath>
#include <fstream>

using namespace orvtest;
using namespace orvworkspace::sharedui;
using orvui::ui::ColorTrack;
using orvui::ui::ScopedModalDriver;
using orvui::ui::Theme;
using orvui::ui::ThemeKeyValue;
using orvui::ui::UI_ModalWindow;
using namespace orvui::controls;

namespace {

// Only brightness is set; the other fields keep ThemeKeyValue's defaults.
ThemeKeyValue Grey(float v) {
    ThemeKeyValue key;
    key.brightness = v;
    return key;
}

class ThemeColorEditor : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Starts from a fresh theme, so tracks set by earlier tests are gone.
        Theme::Terminate();
        workspace->RegisterTabCreator(new ThemeColorEditorPanel_TabCreator);
        // The editor sits first in a horizontal split with an editor tab.
        auto frames = Build("H(ORV_ThemeColorEditor,editor)"); // wide enough for the whole form
        panel = dynamic_cast<ThemeColorEditorPanel*>(frames[0]->GetFrontTabPanel());
        ASSERT_NE(panel, nullptr);
        // A dark theme file: the panels' background (277) and the window background (293) tracked.
        Theme& theme = Theme::Get();
        // Two keys for 277 and one for 293, at the given brightness positions, so the file has two
        // tracks to load.
        theme.SetColorTrack(277, {{0.0f, Grey(0.1f)}, {1.0f, Grey(0.3f)}});
        theme.SetColorTrack(293, {{0.5f, Grey(0.05f)}});
        theme.SetBrightness(0.5f, false);
        // Written from a theme built here, then torn down again, so each test begins with no
        // tracks loaded until it reloads the file.
        orvui::ui::WriteThemeFile(theme, folder.U16("dark.xml"));
        Theme::Terminate();
        // Points the panel's theme file lookup at the temporary folder, so the dialog can find
        // dark.xml.
        SetThemeFileFolder(folder.U16());
    }
    void TearDown() override {
        // Cleared before the temporary folder, a member, is deleted along with the fixture.
        SetThemeFileFolder(u"");
        WorkspaceTest::TearDown();
        // Torn down last so that no edited colours or fonts reach the next test.
        Theme::Terminate();
    }
    template <typename T> T* Control(char const* id) const {
        auto* control = dynamic_cast<T*>(panel->UI_FindNodeByID(id));
        // Records a failure naming the id when no node of type T has it, but still returns null.
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    bool Enabled(char const* id) const { return Control<UI_ControlView>(id)->IsEnabled(); }
    // Presses the load button; the file dialog is answered by a double click on the file's row.
    void LoadWithTheDialog(std::u16string const& file) {
        // The driver answers the dialog that the button's click opens; when the file is not listed
        // it cancels, so the click returns.
        ScopedModalDriver driver([&](UI_ModalWindow& modal) {
            if (!ChooseFileInDialog(modal, file)) {
                ADD_FAILURE() << "no such file in the dialog";
                modal.CancelModal();
            }
        });
        ClickNode(Control<UI_TextButton>("LoadThemeFileButton"));
    }
    // Clicks into a number field, types the value and commits it with Enter.
    void TypeInto(char const* id, std::u16string const& value) {
        // The click gives the field focus, so the typed text and Enter go to it.
        ClickNode(Control<UI_NumberField>(id));
        Type(value);
        PressKey(orvui::ui::key::Enter);
    }

    TempDir folder;
    ThemeColorEditorPanel* panel = nullptr;
};

// The texts a modal window shows (a note's message among them).
std::u16string TextsOf(orvui::ui::UI_Node& node) {
    std::u16string texts;
    if (auto* text = dynamic_cast<UI_StaticText*>(&node)) {
        // Each text ends with a newline, so words from separate texts cannot run together when
        // searched.
        texts += text->GetText() + u"\n";
    }
    // Goes depth-first through every child, so texts nested anywhere in the modal are included.
    for (std::size_t i = 0; i < node.ChildSize(); ++i) {
        texts += TextsOf(*node.ChildGet(i));
    }
    return texts;
}

} // namespace

TEST_F(ThemeColorEditor, OnlyLoadPathAndFontWorkBeforeAFileAndTheColourTypeSwapsTheFields) {
    EXPECT_EQ(panel->GetName(), u"Theme Color Test");
    EXPECT_EQ(panel->GetTabType(), "ORV_ThemeColorEditor");
    // Before any file is chosen, only the load button, the path text and the font button are
    // enabled.
    for (char const* id : {"LoadThemeFileButton", "ThemeFilePathStaticText", "ChangeFontButton"}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (char const* id : {"ReloadThemeFileButton", "TextColorIndexStaticText", "TextColorIndexHotText",
                           "FlashThemeFileButton", "ColorTypeRadioGroup", "GrayscaleRadioButton",
                           "ColorRadioButton", "VStaticText", "VHotText", "HStaticText", "HHotText",
                           "SStaticText", "SHotText", "BStaticText", "BHotText", "AStaticText", "AHotText"}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // Index 0 is the grey type.
    EXPECT_EQ(Control<UI_RadioGroup>("ColorTypeRadioGroup")->GetIndex(), 0);

    LoadWithTheDialog(u"dark.xml");
    EXPECT_EQ(panel->GetThemeFilePath(), folder.U16("dark.xml"));
    EXPECT_EQ(Control<UI_StaticText>("ThemeFilePathStaticText")->GetText(), folder.U16("dark.xml"));
    EXPECT_TRUE(Theme::Get().GetColorTracks().empty()) << "choosing the file does not read it";
    // With grey chosen, V and A are enabled and H, S and B are not.
    for (char const* id : {"ReloadThemeFileButton", "TextColorIndexHotText", "FlashThemeFileButton",
                           "ColorTypeRadioGroup", "VHotText", "VStaticText", "AHotText"}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (char const* id : {"HHotText", "SHotText", "BHotText", "HStaticText"}) {
        EXPECT_FALSE(Enabled(id)) << id << " with the grey type";
    }
    // Choosing the colour type swaps the fields: H, S and B on, V off.
    ClickNode(Control<UI_RadioButton>("ColorRadioButton"));
    EXPECT_EQ(Control<UI_RadioGroup>("ColorTypeRadioGroup")->GetIndex(), 1);
    EXPECT_FALSE(Enabled("VHotText"));
    for (char const* id : {"HHotText", "SHotText", "BHotText", "BStaticText"}) {
        EXPECT_TRUE(Enabled(id)) << id << " with the colour type";
    }
    ClickNode(Control<UI_RadioButton>("GrayscaleRadioButton"));
    EXPECT_TRUE(Enabled("VHotText"));
    EXPECT_TRUE(Enabled("VStaticText"));
    EXPECT_FALSE(Enabled("HHotText")) << "back to grey, back to V alone";
    // The reload button reads the file into the theme.
    ClickNode(Control<UI_TextButton>("ReloadThemeFileButton"));
    EXPECT_EQ(Theme::Get().GetColorTracks().size(), 2u);
}

// The file has to be loaded and reloaded first, because the rounding only matters once there is a
// theme to edit.
TEST_F(ThemeColorEditor, TheIndexIsRoundedAndANegativeOneEditsNothing) {
    LoadWithTheDialog(u"dark.xml");
    ClickNode(Control<UI_TextButton>("ReloadThemeFileButton"));
    auto* index = Control<UI_NumberField>("TextColorIndexHotText");
    // 2.5 is rounded up to 3.
    index->SetValue(2.5);
    EXPECT_EQ(panel->GetColorIndex(), 3);
    // The V field is a percentage, so 40 is written as a brightness of 0.4.
    Control<UI_NumberField>("VHotText")->SetValue(40);
    panel->WriteCurrentColor();
    ASSERT_EQ(Theme::Get().GetColorTrack(3).size(), 1u);
    ThemeKeyValue key = Theme::Get().GetColorTrack(3).begin()->second;
    EXPECT_FLOAT_EQ(key.brightness, 0.4f);
    EXPECT_FLOAT_EQ(key.alpha, 1.0f);
    EXPECT_FALSE(key.color);
    // The single key is placed at the theme's current brightness.
    EXPECT_FLOAT_EQ(Theme::Get().GetColorTrack(3).begin()->first, Theme::Get().GetBrightness());
    auto tracks = Theme::Get().GetColorTracks();
    int announced = 0;
    // Counts the theme's change announcements, so edits to nothing can be told apart from real
    // ones.
    std::size_t listener = orvui::ui::AddThemeChangedListener([&] { ++announced; });
    index->SetValue(-1);
    panel->WriteCurrentColor();
    panel->FlashColorIndex();
    EXPECT_EQ(Theme::Get().GetColorTracks(), tracks) << "a negative index edits nothing";
    EXPECT_EQ(announced, 0) << "and announces nothing";
    // The index field's commit flashes the index it rounds to.
    index->SetValue(0);
    // Field reset to 0 first, so the typed value replaces the earlier one; 292.6 rounds to 293,
    // and the commit flashes it.
    TypeInto("TextColorIndexHotText", u"292.6");
    // A flash announces twice: once when the colour is swapped in and once when the track is put
    // back.
    EXPECT_EQ(announced, 2) << "the flash's two announcements";
    EXPECT_EQ(panel->GetColorIndex(), 293);
    orvui::ui::RemoveThemeChangedListener(listener);
}

TEST_F(ThemeColorEditor, AFlashPutsTheTrackBackExactlyAndDoesNothingWithoutAFile) {
    // SetUp terminated the theme and no file is loaded, so the flash button stays disabled.
    Theme::Get().SetColorTrack(277, {{0.2f, Grey(0.1f)}, {0.9f, Grey(0.6f)}});
    Control<UI_NumberField>("TextColorIndexHotText")->SetValue(277);
    auto before = Theme::Get().GetColorTracks();
    int announced = 0;
    canvasor::ColorRGBA during;
    std::size_t watch = orvui::ui::AddThemeChangedListener([&] {
        // Only the first announcement, the one that starts the flash, stores the colour shown
        // during it.
        if (announced++ == 0) {
            during = Theme::Get().GetColor(277);
        }
    });
    ClickNode(Control<UI_TextButton>("FlashThemeFileButton")); // disabled, and no file: nothing
    panel->FlashButtonPressed();
    EXPECT_EQ(announced, 0);

    // During the flash the index shows bright green; after it, its old track is back.
    LoadWithTheDialog(u"dark.xml");
    std::vector<double> times;
    std::size_t timing =
        orvui::ui::AddThemeChangedListener([&] { times.push_back(orvui::ui::CurrentTime()); });
    panel->FlashButtonPressed();
    orvui::ui::RemoveThemeChangedListener(timing);
    // The flash runs within the call, so both announcements have arrived by the time it returns.
    ASSERT_EQ(times.size(), 2u);
    // At least FlashSeconds pass between them, so the colour stays switched for the whole flash.
    EXPECT_GE(times[1] - times[0], ThemeColorEditorPanel::FlashSeconds) << "green for the whole flash";
    EXPECT_NEAR(during.r, 0.5f, 1e-3);
    EXPECT_NEAR(during.g, 1.0f, 1e-3);
    EXPECT_NEAR(during.b, 0.0f, 1e-3);
    EXPECT_EQ(announced, 2);
    // Every track, including 277's two custom keys, matches the copy taken before the flash.
    EXPECT_EQ(Theme::Get().GetColorTracks(), before);
    // An index without a track shows its built-in colour again after its flash.
    canvasor::ColorRGBA builtIn = Theme::Get().GetColor(orvui::ui::color::FrameBorder);
    Control<UI_NumberField>("TextColorIndexHotText")->SetValue(orvui::ui::color::FrameBorder);
    panel->FlashButtonPressed();
    // Flashing an index that has no track leaves it with no track, so its built-in colour is back.
    EXPECT_TRUE(Theme::Get().GetColorTrack(orvui::ui::color::FrameBorder).empty());
    EXPECT_EQ(Theme::Get().GetColor(orvui::ui::color::FrameBorder), builtIn);
    orvui::ui::RemoveThemeChangedListener(watch);
}

TEST_F(ThemeColorEditor, TheFontDialogChangesTheThreeTextFontsOrNothingWhenCancelled) {
    // The title font is kept aside to show that it is not one of the fonts the dialog changes.
    std::string title = Theme::Get().GetFontName(orvui::ui::FontKind::Title);
    std::vector<std::string> fonts;
    for (auto kind : {orvui::ui::FontKind::Normal, orvui::ui::FontKind::Small, orvui::ui::FontKind::Bold}) {
        fonts.push_back(Theme::Get().GetFontName(kind));
    }
    int announced = 0;
    std::size_t listener = orvui::ui::AddThemeChangedListener([&] { ++announced; });
    // True only when the three fonts are as they were and no change was announced.
    auto unchanged = [&] {
        std::vector<std::string> now;
        for (auto kind :
             {orvui::ui::FontKind::Normal, orvui::ui::FontKind::Small, orvui::ui::FontKind::Bold}) {
            now.push_back(Theme::Get().GetFontName(kind));
        }
        return now == fonts && announced == 0;
    };
    {
        ScopedModalDriver cancel([](UI_ModalWindow& modal) {
            // Typed text in a dialog that is then cancelled must change nothing.
            Type(u"Comic");
            ClickNode(modal.UI_FindNodeByID("Cancel"));
        });
        ClickNode(Control<UI_TextButton>("ChangeFontButton"));
    }
    EXPECT_TRUE(unchanged()) << "cancelled";
    {
        ScopedModalDriver empty([](UI_ModalWindow& modal) {
            // Key code 8 deletes the selected name, so OK is pressed with an empty name.
            PressKey(8); // the selected name deleted
            ClickNode(modal.UI_FindNodeByID("OK"));
        });
        ClickNode(Control<UI_TextButton>("ChangeFontButton"));
    }
    EXPECT_TRUE(unchanged()) << "no name is no font";
    // Removed before the confirmed change, so the announcement it makes is not counted.
    orvui::ui::RemoveThemeChangedListener(listener);
    {
        ScopedModalDriver confirm([](UI_ModalWindow& modal) {
            Type(u"Noto Sans");
            ClickNode(modal.UI_FindNodeByID("OK"));
        });
        ClickNode(Control<UI_TextButton>("ChangeFontButton"));
    }
    for (auto kind : {orvui::ui::FontKind::Normal, orvui::ui::FontKind::Small, orvui::ui::FontKind::Bold}) {
        // All three text fonts take the typed name.
        EXPECT_EQ(Theme::Get().GetFontName(kind), "Noto Sans");
    }
    EXPECT_EQ(Theme::Get().GetFontName(orvui::ui::FontKind::Title), title) << "kinds 0, 1 and 2 only";
}

TEST_F(ThemeColorEditor, ABadThemeFileLeavesTheThemeAndSaysWhichFileAndLine) {
    // The theme has a known track and colour, so any change made by a failed read would show.
    Theme::Get().SetColorTrack(293, {{0.5f, Grey(0.2f)}});
    Theme::Get().Update();
    auto tracks = Theme::Get().GetColorTracks();
    canvasor::ColorRGBA background = Theme::Get().GetColor(293);
    // The file stops inside its elements and never closes them, so reading it must fail part way
    // through.
    std::ofstream(folder.Path() / "broken.xml") << "<Theme version=\"1\" brightness=\"0.5\">\n"
                                                   "<Color index=\"277\">\n<Key at=\"0\" h=\"0\" s=\"0\"/>\n";
    std::u16string note;
    {
        // Keeps the note's texts and closes it with OK, so each failing reload returns.
        ScopedModalDriver driver([&](UI_ModalWindow& modal) {
            note = TextsOf(modal);
            ClickNode(modal.UI_FindNodeByID("OK"));
        });
        EXPECT_FALSE(ReloadThemeFile(folder.U16("broken.xml")));
        EXPECT_NE(note.find(u"broken.xml"), std::u16string::npos) << orvcore::utility::UTF16to8(note);
        // The note names both the file and a line, for the broken file and for the missing one
        // alike.
        EXPECT_NE(note.find(u"line"), std::u16string::npos) << orvcore::utility::UTF16to8(note);
        note.clear();
        EXPECT_FALSE(ReloadThemeFile(folder.U16("missing.xml")));
        EXPECT_NE(note.find(u"missing.xml"), std::u16string::npos) << orvcore::utility::UTF16to8(note);
    }
    // Both failures leave the tracks and the drawn colour as they were before.
    EXPECT_EQ(Theme::Get().GetColorTracks(), tracks);
    EXPECT_EQ(Theme::Get().GetColor(293), background);
    EXPECT_FALSE(ReloadThemeFile(u"")) << "no path, nothing read";
}

TEST_F(ThemeColorEditor, AColourTypedIntoTheFormShowsWhereTheThemeUsesItsIndex) {
    LoadWithTheDialog(u"dark.xml");
    ClickNode(Control<UI_TextButton>("ReloadThemeFileButton"));
    ClickNode(Control<UI_RadioButton>("ColorRadioButton"));
    // The panels' background is index 277: a strong orange, typed field by field.
    TypeInto("TextColorIndexHotText", u"277");
    // Hue 30 of 360 with full saturation and brightness gives red 1, green 30/60 = 0.5 and blue 0,
    // the orange checked below.
    TypeInto("HHotText", u"30");
    TypeInto("SHotText", u"100");
    TypeInto("BHotText", u"100");
    EXPECT_EQ(Control<UI_NumberField>("HHotText")->GetValue(), 30);
    canvasor::ColorRGBA expected(1.0f, 0.5f, 0.0f, 1.0f);
    canvasor::ColorRGBA themed = Theme::Get().GetColor(277);
    EXPECT_NEAR(themed.r, expected.r, 1e-3);
    EXPECT_NEAR(themed.g, expected.g, 1e-3);
    EXPECT_NEAR(themed.b, expected.b, 1e-3);
    // On screen: the panel's own background below its form.
    canvasor::Image screen = Desktop::Get().Snapshot();
    orvui::ui::RectT r = panel->UI_GetGlobalRect();
    // Twenty pixels in from the left and up from the bottom, below the form, where only the
    // panel's background shows.
    canvasor::ColorRGBA pixel = screen.Pixel(r.left + 20, r.top + r.height - 20);
    EXPECT_NEAR(pixel.r, expected.r, 0.01f);
    EXPECT_NEAR(pixel.g, expected.g, 0.01f);
    EXPECT_NEAR(pixel.b, expected.b, 0.01f);
    // Writes the screen as a PNG only when the environment variable names a folder.
    if (char const* out = std::getenv("ORV_TEST_SNAPSHOTS")) {
        std::ofstream(std::string(out) + "/ThemeColorEditor.png", std::ios::binary) << screen.ToPNG();
    }
}
