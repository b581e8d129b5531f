// The theme colour editor: a tab panel for people who tune the application's colour theme. It
// loads a theme file into the keyframe theme, lets one pick a theme colour index and set it — as a
// grey value or as hue, saturation and brightness, each with an alpha — at the theme's current
// brightness, flashes that colour so that it can be found on screen, and changes the theme's font
// name. Its form is the library's "ThemeColorEditor" resource, a node archive (696 × 186); a host
// may bring its own form under that name, with the same node IDs.
#pragma once

#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"

#include <string>

namespace orvui::controls {
class UI_NumberField;
class UI_RadioGroup;
class UI_StaticText;
class UI_TextButton;
} // namespace orvui::controls
namespace orvui::utility {
class ResourceManager;
}
namespace orvui::ui {
class OS_Window;
}

namespace orvworkspace::sharedui {

class ThemeColorEditorPanel : public orvworkspace::workspace::TabPanel {
public:
    static constexpr double FlashSeconds = 0.2;

    ThemeColorEditorPanel(orvworkspace::workspace::Workspace* workspace,
                          orvworkspace::workspace::WorkspaceFrameBase* frame, std::u16string const& name,
                          OSEventFunction eventHandler);
    ~ThemeColorEditorPanel() override;
    static std::string GetTabType() { return "ORV_ThemeColorEditor"; }

    // Puts the library's form under "ThemeColorEditor" (type "xml") unless the resources hold one.
    static void RegisterFormResource(orvui::utility::ResourceManager& resources);
    // The form's archive text, as the library ships it.
    static std::string FormResourceText();

    std::u16string const& GetThemeFilePath() const { return themeFilePath; }
    // The index being edited: the index field rounded to the nearest whole number.
    long GetColorIndex() const;
    // Which controls are enabled follows whether a file is loaded and the colour type.
    void UpdateControls();
    // What the buttons do, for hosts and scripts that operate the form.
    void LoadButtonPressed();
    void ReloadButtonPressed();
    void FlashButtonPressed();
    void ChangeFontButtonPressed();
    // Writes the colour the fields describe into the theme at its current brightness.
    void WriteCurrentColor();
    // Shows the index in a bright green for FlashSeconds, then puts its track back as it was.
    void FlashColorIndex();

    void UI_Draw(canvasor::Canvasor& c) override;
    void UI_SizeChanged() override;
    bool UI_SupportsCanvasor() const override { return true; }

private:
    template <typename T> T* Find(char const* id) const;

    std::u16string themeFilePath;
    orvui::controls::UI_TextButton* loadButton = nullptr;
    orvui::controls::UI_StaticText* pathText = nullptr;
    orvui::controls::UI_TextButton* reloadButton = nullptr;
    orvui::controls::UI_StaticText* indexLabel = nullptr;
    orvui::controls::UI_NumberField* indexField = nullptr;
    orvui::controls::UI_TextButton* flashButton = nullptr;
    orvui::controls::UI_RadioGroup* colorType = nullptr;
    orvui::controls::UI_StaticText* vLabel = nullptr;
    orvui::controls::UI_NumberField* vField = nullptr;
    orvui::controls::UI_StaticText* hLabel = nullptr;
    orvui::controls::UI_NumberField* hField = nullptr;
    orvui::controls::UI_StaticText* sLabel = nullptr;
    orvui::controls::UI_NumberField* sField = nullptr;
    orvui::controls::UI_StaticText* bLabel = nullptr;
    orvui::controls::UI_NumberField* bField = nullptr;
    orvui::controls::UI_StaticText* aLabel = nullptr;
    orvui::controls::UI_NumberField* aField = nullptr;
    orvui::controls::UI_TextButton* fontButton = nullptr;
};

class ThemeColorEditorPanel_TabCreator : public orvworkspace::workspace::TabCreator {
public:
    ThemeColorEditorPanel_TabCreator()
        : orvworkspace::workspace::TabCreator(ThemeColorEditorPanel::GetTabType()) {}
    boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
    CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                   orvworkspace::workspace::WorkspaceFrameBase* frame) const override;
};

// Asks for a theme file with the toolkit's file dialog ("Load Theme Colors", XML files), starting
// in the folder of the theme file last chosen, else the one SetThemeFileFolder gave, else the
// working folder; the chosen file's full path, or empty.
std::u16string LoadThemeFileFromDialog(orvui::ui::UI_Node* parent);
void SetThemeFileFolder(std::u16string const& folder);
// Reads the theme file into the current theme and repaints every window. A missing or malformed file
// changes nothing and tells the user why in a note over the parent window (the file, and the line of
// the fault); false then.
bool ReloadThemeFile(std::u16string const& path, orvui::ui::OS_Window* parent = nullptr);

} // namespace orvworkspace::sharedui
