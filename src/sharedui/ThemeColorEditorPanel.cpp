// The theme colour editor's form, its enabling rules and its handlers.
#include "sharedui/ThemeColorEditorPanel.h"

#include "frames/WorkspaceFrameBase.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/core/XmlParser.h"
#include "host/ui/Desktop.h"
#include "host/ui/Dialogs.h"
#include "host/ui/KeyframeTheme.h"
#include "host/ui/NodeBuilder.h"
#include "host/ui/NodeManager.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/Theme.h"
#include "host/ui/UI_Container.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/canvasor/SupplierInterface.h"
#include "host/ui/controls/Controls.h"
#include "host/ui/controls/FormControls.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <cmath>
#include <filesystem>

namespace orvworkspace::sharedui {

using namespace orvui::controls;
using orvui::ui::KeyframeThemeEditor;
using orvui::ui::RectF;
using orvui::ui::Theme;
using orvui::ui::ThemeKeyValue;

namespace {

// The resource name under "xml" that the form's text is registered under and loaded from; it is
// also the name given with the MalformedPropList error that Find raises.
constexpr char const* FormName = "ThemeColorEditor";

// A function-local static, so the folder exists on first use. It stays empty until
// SetThemeFileFolder or a successful load dialog sets it.
std::u16string& ThemeFolder() {
    static std::u16string folder;
    return folder;
}

// The new node goes into an intrusive pointer before anything else is done with it. It is then
// named and sized, and appended to parent. The pointer is returned so that a caller can add
// children to it, as the radio group does.
template <typename T>
boost::intrusive_ptr<T> Place(orvui::ui::UI_Node& parent, T* node, char const* id, RectF rect) {
    boost::intrusive_ptr<T> kept(node);
    kept->UI_SetNodeID(id);
    kept->UI_SetRect(rect);
    parent.ChildPushBack(kept);
    return kept;
}

// Digits and unit are set first, and the range is set before the starting value.
boost::intrusive_ptr<UI_NumberField> Field(orvui::ui::UI_Node& parent, char const* id, RectF rect, double low,
                                           double high, double value, int digits, std::u16string unit) {
    auto field = Place(parent, new UI_NumberField, id, rect);
    field->SetDigits(digits);
    field->SetUnit(std::move(unit));
    field->SetRange(low, high);
    field->SetValue(value);
    return field;
}

// The theme editing the panel does, or null when the current theme takes no keyframe edits.
KeyframeThemeEditor* Editor() {
    return dynamic_cast<KeyframeThemeEditor*>(&Theme::Get());
}

} // namespace

// --- The form ---

std::string ThemeColorEditorPanel::FormResourceText() {
    // Built from the toolkit's own controls and archived, so that the resource always reads back
    // into the same form.
    boost::intrusive_ptr<orvui::ui::UI_SubView> form(new orvui::ui::UI_SubView);
    form->UI_SetNodeID("ThemeColorEditorForm");
    form->UI_SetRect(RectF(0, 0, 696, 186));
    Place(*form, new UI_TextButton(u"Load Theme File"), "LoadThemeFileButton", RectF(10, 10, 130, 22));
    Place(*form, new UI_StaticText(u""), "ThemeFilePathStaticText", RectF(150, 14, 400, 18));
    Place(*form, new UI_TextButton(u"Reload Theme File"), "ReloadThemeFileButton", RectF(560, 10, 126, 22));
    Place(*form, new UI_StaticText(u"Text Color Index:"), "TextColorIndexStaticText", RectF(10, 50, 110, 18));
    // The index field runs from -1 to MaxIndex and starts at 0. WriteCurrentColor and
    // FlashColorIndex do nothing at -1.
    Field(*form, "TextColorIndexHotText", RectF(124, 48, 70, 20), -1, KeyframeThemeEditor::MaxIndex, 0, 1,
          u"");
    Place(*form, new UI_TextButton(u"Flash Current Color"), "FlashThemeFileButton", RectF(206, 46, 140, 22));
    auto group = Place(*form, new UI_RadioGroup, "ColorTypeRadioGroup", RectF(366, 46, 200, 22));
    Place(*group, new UI_RadioButton(u"Grayscale"), "GrayscaleRadioButton", RectF(0, 0, 96, 22));
    Place(*group, new UI_RadioButton(u"Color"), "ColorRadioButton", RectF(100, 0, 96, 22));
    // The form starts on Grayscale. The constructor sets the same index again before
    // UpdateControls.
    group->SetIndex(0);
    struct Entry {
        char const* label;
        char const* labelID;
        char const* fieldID;
        double high;
        std::u16string unit;
    };
    // Each entry is a label and a number field. Hue runs to 360 in degrees; the other four run to
    // 100 in percent, which is scaled by 0.01 when written.
    Entry const entries[] = {{"V:", "VStaticText", "VHotText", 100, u"%"},
                             {"H:", "HStaticText", "HHotText", 360, u"\u00b0"},
                             {"S:", "SStaticText", "SHotText", 100, u"%"},
                             {"B:", "BStaticText", "BHotText", 100, u"%"},
                             {"A:", "AStaticText", "AHotText", 100, u"%"}};
    // Each column steps 120 to the right. The labels land at x 10, 130, 250, 370 and 490, and each
    // field sits 22 to the right of its label, 80 wide.
    float x = 10;
    for (Entry const& e : entries) {
        Place(*form, new UI_StaticText(orvcore::utility::UTF8to16(e.label)), e.labelID, RectF(x, 92, 20, 18));
        // Alpha starts at 100, which becomes 1.0 after WriteCurrentColor's 0.01 scale; every other
        // field starts at 0.
        Field(*form, e.fieldID, RectF(x + 22, 90, 80, 20), 0, e.high,
              std::string(e.fieldID) == "AHotText" ? 100 : 0, 1, e.unit);
        x += 120;
    }
    Place(*form, new UI_TextButton(u"Change Font..."), "ChangeFontButton", RectF(10, 150, 130, 22));
    // The form is archived into a property list and written out as document text. The constructor
    // reads it back with LoadViewFromXML.
    orvcore::proplist::PropList archive;
    orvui::ui::UI_NodeBuilder::ArchiveView(*form, archive);
    return orvcore::proplist::utils::DocumentText(archive);
}

void ThemeColorEditorPanel::RegisterFormResource(orvui::utility::ResourceManager& resources) {
    // An "xml" resource already present under this name is kept whatever its content. Find then
    // checks that it holds every control the panel needs.
    if (!resources.HasResource("xml", FormName)) {
        resources.AddResource("xml", FormName, FormResourceText());
    }
}

// The lookup searches the panel's own subtree; the const_cast lets this const method call the
// non-const lookup. A missing node, or one of another type, raises MalformedPropList with the
// form's name and the id. A constructor that gets through every Find therefore holds no null
// control pointers.
template <typename T> T* ThemeColorEditorPanel::Find(char const* id) const {
    auto* node = dynamic_cast<T*>(const_cast<ThemeColorEditorPanel*>(this)->UI_FindNodeByID(id));
    if (!node) {
        orvcore::config::ThrowError(orvcore::config::errors::MalformedPropList, FormName,
                                    std::string("the form has no ") + id);
    }
    return node;
}

// --- The panel ---

boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
ThemeColorEditorPanel_TabCreator::CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                                                 orvworkspace::workspace::WorkspaceFrameBase* frame) const {
    // The panel's name is fixed text here, not a localized string.
    return new ThemeColorEditorPanel(workspace, frame, u"Theme Color Test", nullptr);
}

ThemeColorEditorPanel::ThemeColorEditorPanel(orvworkspace::workspace::Workspace* workspace,
                                             orvworkspace::workspace::WorkspaceFrameBase* frame,
                                             std::u16string const& name, OSEventFunction eventHandler)
    : TabPanel(workspace, frame, false, GetTabType(), name, eventHandler) {
    // Without a workspace, the node manager's resource manager supplies and keeps the form.
    orvui::utility::ResourceManager* resources =
        workspace ? workspace->GetResourceManager() : orvui::ui::UI_NodeManager::Get()->GetResourceManager();
    RegisterFormResource(*resources);
    boost::intrusive_ptr<orvui::ui::UI_Node> form = orvui::ui::UI_NodeBuilder::LoadViewFromXML(
        resources->GetResource("xml", FormName), orvcore::utility::UTF8to16(FormName));
    // The form must be a child before the lookups below, because Find searches only the panel's
    // subtree.
    ChildPushBack(form);
    loadButton = Find<UI_TextButton>("LoadThemeFileButton");
    pathText = Find<UI_StaticText>("ThemeFilePathStaticText");
    reloadButton = Find<UI_TextButton>("ReloadThemeFileButton");
    indexLabel = Find<UI_StaticText>("TextColorIndexStaticText");
    indexField = Find<UI_NumberField>("TextColorIndexHotText");
    flashButton = Find<UI_TextButton>("FlashThemeFileButton");
    colorType = Find<UI_RadioGroup>("ColorTypeRadioGroup");
    // The two radio buttons are only checked to exist and are not kept. UpdateControls reaches
    // them as the group's children.
    Find<UI_RadioButton>("GrayscaleRadioButton");
    Find<UI_RadioButton>("ColorRadioButton");
    vLabel = Find<UI_StaticText>("VStaticText");
    vField = Find<UI_NumberField>("VHotText");
    hLabel = Find<UI_StaticText>("HStaticText");
    hField = Find<UI_NumberField>("HHotText");
    sLabel = Find<UI_StaticText>("SStaticText");
    sField = Find<UI_NumberField>("SHotText");
    bLabel = Find<UI_StaticText>("BStaticText");
    bField = Find<UI_NumberField>("BHotText");
    aLabel = Find<UI_StaticText>("AStaticText");
    aField = Find<UI_NumberField>("AHotText");
    fontButton = Find<UI_TextButton>("ChangeFontButton");

    // The handlers capture the raw panel pointer; they are registered on controls in the panel's
    // own form.
    loadButton->NotifyWhenChanged([this](UI_ControlChangedMessage*) { LoadButtonPressed(); });
    reloadButton->NotifyWhenChanged([this](UI_ControlChangedMessage*) { ReloadButtonPressed(); });
    flashButton->NotifyWhenChanged([this](UI_ControlChangedMessage*) { FlashButtonPressed(); });
    fontButton->NotifyWhenChanged([this](UI_ControlChangedMessage*) { ChangeFontButtonPressed(); });
    colorType->NotifyWhenChanged([this](UI_ControlChangedMessage*) { UpdateControls(); });
    // The number fields act on a commit (message 1), not on every value while scrubbing.
    indexField->NotifyWhenInteractivelyChanged([this](UI_ControlChangedMessage* m) {
        if (m->value == UI_NumberField::CommitMessage) {
            FlashColorIndex();
        }
    });
    // Every value field commits the whole key, reading all the fields, not only the one that
    // changed.
    for (UI_NumberField* field : {vField, hField, sField, bField, aField}) {
        field->NotifyWhenInteractivelyChanged([this](UI_ControlChangedMessage* m) {
            if (m->value == UI_NumberField::CommitMessage) {
                WriteCurrentColor();
            }
        });
    }
    // No file is chosen yet, so UpdateControls leaves only the load and font buttons enabled among
    // the controls it sets.
    colorType->SetIndex(0);
    UpdateControls();
}

ThemeColorEditorPanel::~ThemeColorEditorPanel() = default;

long ThemeColorEditorPanel::GetColorIndex() const {
    // std::lround rounds halves away from zero, so 2.5 becomes 3 and -0.5 becomes -1; the writers
    // refuse -1.
    return std::lround(indexField->GetValue());
}

void ThemeColorEditorPanel::UpdateControls() {
    // "Loaded" means only that a path was chosen; whether the file read without error is not
    // tracked.
    bool loaded = !themeFilePath.empty();
    bool grey = colorType->GetIndex() == 0;
    for (UI_ControlView* control : std::initializer_list<UI_ControlView*>{
             reloadButton, flashButton, indexLabel, indexField, colorType, aLabel, aField}) {
        control->SetEnabled(loaded);
    }
    // Each radio button is enabled on its own as well as the group.
    for (std::size_t i = 0; i < colorType->ChildSize(); ++i) {
        if (auto* button = dynamic_cast<UI_ControlView*>(colorType->ChildGet(i))) {
            button->SetEnabled(loaded);
        }
    }
    // Grayscale edits V alone, Color edits H, S and B, and A stays enabled in both while a path is
    // set.
    vLabel->SetEnabled(loaded && grey);
    vField->SetEnabled(loaded && grey);
    for (UI_ControlView* control :
         std::initializer_list<UI_ControlView*>{hLabel, hField, sLabel, sField, bLabel, bField}) {
        control->SetEnabled(loaded && !grey);
    }
}

void ThemeColorEditorPanel::LoadButtonPressed() {
    // A dialog runs its own loop, in which the panel may be closed: it stays until this returns.
    boost::intrusive_ptr<orvui::ui::UI_Node> keep(IsReferenced() ? this : nullptr);
    std::u16string path = LoadThemeFileFromDialog(
        GetFrame() ? static_cast<orvui::ui::UI_Node*>(GetFrame()->GetTopLevelWindow()) : this);
    // A cancelled dialog returns an empty path, and the previous path and its text stay.
    if (!path.empty()) {
        themeFilePath = path;
        pathText->SetText(path);
    }
    UpdateControls();
}

void ThemeColorEditorPanel::ReloadButtonPressed() {
    boost::intrusive_ptr<orvui::ui::UI_Node> keep(IsReferenced() ? this : nullptr); // a note may show
    if (!themeFilePath.empty()) {
        // ReloadThemeFile reports a failed parse itself, so its result is not needed here;
        // UpdateControls runs either way.
        ReloadThemeFile(themeFilePath, UI_GetContainingWindow());
    }
    UpdateControls();
}

void ThemeColorEditorPanel::FlashButtonPressed() {
    // This needs a chosen path, as the flash button's enabling does.
    if (!themeFilePath.empty()) {
        FlashColorIndex();
    }
}

void ThemeColorEditorPanel::WriteCurrentColor() {
    long index = GetColorIndex();
    KeyframeThemeEditor* editor = Editor();
    // Nothing is written for an index below 0, a theme that is not a keyframe editor, or an index
    // the editor refuses.
    if (index < 0 || !editor || !editor->AcceptsIndex(int(index))) {
        return;
    }
    ThemeKeyValue key;
    // Grayscale sets only brightness and leaves key.color at its default. The percent fields are
    // scaled, so a V of 50 gives 0.5, while hue passes through in degrees.
    if (colorType->GetIndex() == 0) {
        key.brightness = float(vField->GetValue() * 0.01);
    } else {
        key.color = true;
        key.hue = float(hField->GetValue());
        key.saturation = float(sField->GetValue() * 0.01);
        key.brightness = float(bField->GetValue() * 0.01);
    }
    key.alpha = float(aField->GetValue() * 0.01);
    // The index's keys are cleared first, then the new key is set at the theme's current
    // brightness. Update and the notification make the change show.
    editor->ClearColorKeyValue(int(index));
    editor->SetColorKeyValue(int(index), Theme::Get().GetBrightness(), key);
    Theme::Get().Update();
    orvui::ui::NotifyThemeChanged();
}

void ThemeColorEditorPanel::FlashColorIndex() {
    long index = GetColorIndex();
    KeyframeThemeEditor* editor = Editor();
    if (index < 0 || !editor || !editor->AcceptsIndex(int(index))) {
        return;
    }
    Theme& theme = Theme::Get();
    // showNow redraws every top-level window at once, because the hold below never yields to the
    // event loop to redraw them.
    auto showNow = [&] {
        theme.SetBrightness(theme.GetBrightness(), false); // recomputes every tracked colour
        orvui::ui::NotifyThemeChanged();
        if (GetWorkspace()) {
            GetWorkspace()->UpdateNowTopLevelWindows(orvcore::utility::Flags<unsigned long>(0));
        }
    };
    // The track is copied before it is cleared. PutBack holds a reference to this local, which
    // stays valid because PutBack is declared after it and so is destroyed first.
    orvui::ui::ColorTrack saved = editor->GetColorTrack(int(index));
    // Whatever happens while the flash shows (a listener that throws), the track goes back.
    struct PutBack {
        KeyframeThemeEditor* editor;
        int index;
        orvui::ui::ColorTrack const& track;
        bool done = false;
        ~PutBack() {
            if (!done) {
                editor->ClearColorKeyValue(index);
                editor->SetColorTrack(index, track);
                Theme::Get().Update();
            }
        }
    } putBack{editor, int(index), saved};
    editor->ClearColorKeyValue(int(index));
    // The flash colour has hue 90 and full saturation, brightness and alpha, and is keyed at the
    // theme's current brightness.
    ThemeKeyValue flash;
    flash.hue = 90;
    flash.saturation = 1;
    flash.brightness = 1;
    flash.alpha = 1;
    flash.color = true;
    editor->SetColorKeyValue(int(index), theme.GetBrightness(), flash);
    showNow();
    // Held on screen without going back to the event loop, on the toolkit's own time.
    double start = orvui::ui::CurrentTime();
    // This is a busy wait of FlashSeconds on the toolkit's clock, with WaitBriefly between checks.
    while (orvui::ui::CurrentTime() - start <= FlashSeconds) {
        orvui::ui::WaitBriefly();
    }
    // On the normal path the track is put back here, and done is set so that PutBack's destructor
    // does not restore it a second time. showNow then draws the restored colour.
    editor->ClearColorKeyValue(int(index));
    editor->SetColorTrack(int(index), saved);
    putBack.done = true;
    showNow();
}

void ThemeColorEditorPanel::ChangeFontButtonPressed() {
    boost::intrusive_ptr<orvui::ui::UI_Node> keep(IsReferenced() ? this : nullptr);
    Theme& theme = Theme::Get();
    std::u16string name = orvcore::utility::UTF8to16(theme.GetFontName(orvui::ui::FontKind::Normal));
    canvasor::SupplierInterface* supplier = UI_GetDrawSupplier();
    orvui::ui::OS_Window* parent = UI_GetContainingWindow();
    // The box edits name in place and returns false when cancelled.
    if (!orvui::ui::SimpleInputBox(supplier, u"Change Font Name", u"Font Name", name, true, parent, false, 0,
                                   0, 1, 2048) ||
        name.empty()) {
        return; // cancelled, or no name: a theme without a font name would not read back
    }
    std::string family = orvcore::utility::UTF16to8(name);
    if (supplier) {
        (void)supplier->MakeFont(family, 11, false); // made once, as the theme will, then let go
    }
    // All three font kinds get the same family.
    for (orvui::ui::FontKind kind :
         {orvui::ui::FontKind::Normal, orvui::ui::FontKind::Small, orvui::ui::FontKind::Bold}) {
        theme.SetFontName(kind, family);
    }
    // Only the notification is sent here, with no Theme::Update as the colour edits do.
    orvui::ui::NotifyThemeChanged();
}

void ThemeColorEditorPanel::UI_Draw(canvasor::Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), orvui::ui::GetColor(orvui::ui::color::PanelBackground));
}

void ThemeColorEditorPanel::UI_SizeChanged() {
    // The form is child 0. Taking the max with 0 keeps a negative bounds from giving it a negative
    // width or height.
    if (ChildSize() > 0) {
        RectF r = UI_GetLocalBounds();
        // The form fills the panel; its controls keep their places at its top left.
        ChildGet(0)->UI_SetRect(RectF(r.left, r.top, std::max(r.width, 0.0f), std::max(r.height, 0.0f)));
    }
    TabPanel::UI_SizeChanged();
}

// --- Theme files ---

void SetThemeFileFolder(std::u16string const& folder) {
    // This sets where the next dialog starts; each successful pick overwrites it with the picked
    // file's folder.
    ThemeFolder() = folder;
}

std::u16string LoadThemeFileFromDialog(orvui::ui::UI_Node* parent) {
    orvui::ui::OS_Window* window = parent ? parent->UI_GetContainingWindow() : nullptr;
    boost::intrusive_ptr<orvui::ui::OS_FileOpenDialog> dialog(
        new orvui::ui::OS_FileOpenDialog(window, u"Load Theme Colors"));
    dialog->AddFilter(u"XML Files (*.xml)", u"xml");
    // Where the last theme came from, else where the host said, else the working folder.
    std::u16string folder = ThemeFolder();
    // The error_code overload returns an empty path instead of throwing on failure, which leaves
    // the folder empty.
    if (folder.empty()) {
        std::error_code error;
        folder = orvcore::utility::UTF8to16(std::filesystem::current_path(error).string());
    }
    dialog->SetFolder(folder);
    if (!dialog->RunModal()) {
        return {};
    }
    std::u16string path = dialog->GetFullPath();
    // Only '/' is searched for; a path without one leaves the remembered folder unchanged.
    std::size_t slash = path.find_last_of(u'/');
    if (slash != std::u16string::npos) {
        ThemeFolder() = path.substr(0, slash); // the next dialog starts where this one ended
    }
    return path;
}

bool ReloadThemeFile(std::u16string const& path, orvui::ui::OS_Window* parent) {
    // An empty path returns false without touching the theme.
    if (path.empty()) {
        return false;
    }
    try {
        // The parser writes into the current theme as it reads; an Error from the file or the
        // parser is caught below.
        orvui::ui::KeyframeThemeParser parser(Theme::Get(), path);
        orvcore::xml::GetParser().ParseFile(path, parser);
    } catch (orvcore::config::Error const& error) {
        // The theme is as it was; the user learns which file and what in it.
        orvui::ui::messagebox::ShowNote(nullptr, u"Theme File", error.Message(), parent);
        return false;
    }
    // Update and the notification run only after a parse that raised no error.
    Theme::Get().Update();
    orvui::ui::NotifyThemeChanged();
    return true;
}

} // namespace orvworkspace::sharedui
