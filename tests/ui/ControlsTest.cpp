// Controls and dialogs operated through the desktop's input; modal dialogs answered by drivers that
// click and type, and cancelled when nobody answers.
#include "UiDoubles.h"

#include "host/ui/Dialogs.h"
#include "host/ui/Menu.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/Controls.h"
#include "host/ui/controls/FormControls.h"
#include "host/ui/controls/Popup.h"
#include "support/SnapshotOnFailure.h"
#include "support/TempDir.h"
#include "support/UserActions.h"

#include <locale>

using namespace orvtest;
using namespace orvui::controls;
using orvui::ui::ModalDriver;
using orvui::ui::ScopedModalDriver;
using orvui::ui::UI_ModalWindow;

namespace {

// Builds an opaque colour (alpha 1) so snapshot pixels can be compared against it.
canvasor::ColorRGBA ColorRGBAOf(float r, float g, float b) {
    return canvasor::ColorRGBA(r, g, b, 1);
}

// Wraps orvtest::Steps for UI_ModalWindow. The two-step tests below type on one turn of the modal
// loop and answer on the next.
ModalDriver Steps(std::vector<std::function<void(UI_ModalWindow&)>> steps) {
    return orvtest::Steps<UI_ModalWindow>(std::move(steps));
}

// Every test works in one caption window. CloseWindows deletes the window's children before
// dropping the window itself.
class ControlsTest : public DesktopScenario {
protected:
    void SetUp() override {
        DesktopScenario::SetUp();
        window = MakeCaptionWindow(u"controls", RectT(100, 100, 506, 428));
    }
    void CloseWindows() override {
        window->DeleteChildren();
        window.reset();
    }
    // Takes ownership of the raw pointer, attaches the control, then sets its rect in window
    // coordinates.
    template <typename T> boost::intrusive_ptr<T> Add(T* control, RectF rect) {
        boost::intrusive_ptr<T> p(control);
        window->ChildPushBack(p);
        p->UI_SetRect(rect);
        return p;
    }
    boost::intrusive_ptr<RecordingWindow> window;
};

} // namespace

TEST_F(ControlsTest, ButtonsClickOnReleaseInsideAndOnEnter) {
    int clicks = 0;
    auto button = Add(new UI_Button(u"&Apply"), RectF(10, 10, 80, 24));
    button->SetClickFunction([&] { ++clicks; });
    ClickNode(button.get());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->UI_HasKeyboardFocus(false));
    // The press lands inside the 80×24 button, but the release at local (200, 200) falls outside
    // it, so no click is sent.
    Desktop::Get().MouseDown(button->UI_LocalToGlobal(PointT(5, 5)));
    Desktop::Get().MouseUp(button->UI_LocalToGlobal(PointT(200, 200))); // released elsewhere
    EXPECT_EQ(clicks, 1);
    // Enter clicks the button because the earlier click left keyboard focus on it.
    PressKey(key::Enter);
    EXPECT_EQ(clicks, 2);
    button->SetEnabled(false);
    ClickNode(button.get());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TextEditTypesSelectsAllAndCommits) {
    auto edit = Add(new UI_TextEdit, RectF(10, 40, 200, 22));
    std::u16string committed;
    edit->SetCommitFunction([&](std::u16string const& t) { committed = t; });
    ClickNode(edit.get());
    Type(u"Colour Grade");
    EXPECT_EQ(edit->GetText(), u"Colour Grade");
    // 8 is the backspace character code, so the last character is removed.
    Desktop::Get().KeyDown(8);
    EXPECT_EQ(edit->GetText(), u"Colour Grad");
    // Ctrl+A selects all. The modifiers are reset so that the following Type is plain typing that
    // replaces the selection.
    Desktop::Get().SetModifiers(modifier::Control);
    Desktop::Get().KeyDown('A');
    Desktop::Get().SetModifiers(0);
    EXPECT_TRUE(edit->IsAllSelected());
    Type(u"Edit");
    EXPECT_EQ(edit->GetText(), u"Edit");
    PressKey(key::Enter);
    EXPECT_EQ(committed, u"Edit");
    // The limit is set after "Edit" is already there. Of "ing", only the "i" fits: 4 + 1 = 5
    // characters.
    edit->SetMaxLength(5);
    Type(u"ing");
    EXPECT_EQ(edit->GetText(), u"Editi"); // typing stops at the limit
}

TEST_F(ControlsTest, CheckboxesListsSlidersAndSearch) {
    auto check = Add(new UI_Checkbox(u"Snap"), RectF(10, 70, 100, 20));
    std::vector<long> changes;
    check->NotifyWhenChanged([&](UI_ControlChangedMessage* m) { changes.push_back(m->value); });
    ClickNode(check.get());
    ClickNode(check.get());
    // The first click checks the box (value 1) and the second clears it (value 0).
    EXPECT_EQ(changes, (std::vector<long>{1, 0}));

    auto list = Add(new UI_ListBox, RectF(10, 100, 200, 100));
    list->SetItems({UI_ListBoxItem(u"one"), UI_ListBoxItem(u"two"), UI_ListBoxItem(u"three")});
    long activated = -1;
    list->SetActivateFunction([&](long i) { activated = i; });
    RectT row = list->GetRowGlobalRect(1);
    // The point 5 px inside row 1's top-left corner selects "two".
    Click(PointT(row.left + 5, row.top + 5));
    EXPECT_EQ(list->GetSelection(), 1);
    PressKey(key::Down);
    EXPECT_EQ(list->GetSelection(), 2);
    // The same row, clicked with the extra arguments 0 and 2, is activated with index 1, even
    // though Down had moved the selection to 2.
    Click(PointT(row.left + 5, row.top + 5), 0, 2);
    EXPECT_EQ(activated, 1);

    auto slider = Add(new UI_Slider, RectF(10, 210, 108, 20));
    slider->SetRange(0, 100);
    // Local x 54 is the middle of the 108-wide slider, so the value lands near 50 of 0..100. The
    // tolerance of 1 allows for rounding.
    Click(slider->UI_LocalToGlobal(PointT(54, 10)));
    EXPECT_NEAR(slider->GetValue(), 50, 1);

    auto search = Add(new UI_SearchBox, RectF(10, 240, 150, 22));
    std::vector<std::u16string> searched;
    search->SetSearchFunction([&](std::u16string const& t) { searched.push_back(t); });
    ClickNode(search.get());
    Type(u"ab");
    // The search function runs on each keystroke and receives the text typed so far.
    EXPECT_EQ(searched, (std::vector<std::u16string>{u"a", u"ab"}));
}

TEST_F(ControlsTest, PopupChoiceByClickSendsTheChangeAndSetsTheValue) {
    auto popup = Add(new UI_Popup, RectF(10, 10, 200, 22));
    popup->SetItemCheckStyle(true);
    // Item 1 has a short shown text and a long form; GetValueString returns the long form. The
    // empty item is shown as a separator, as the menu check below confirms.
    popup->SetItems({PopupItem(u"Editing"), PopupItem(u"Colo\u2026ading", u"Colour Grading"), PopupItem(u""),
                     PopupItem(u"New Workspace...")});
    popup->CheckItem(0, true);
    popup->SetValue(0);
    popup->DisableItem(3, true);
    EXPECT_EQ(popup->FindStringExact(u"Colo\u2026ading"), 1);
    EXPECT_EQ(popup->FindStringExact(u"Colour Grading"), -1); // the shown text is what is searched
    std::vector<long> changes;
    popup->NotifyWhenChanged([&](UI_ControlChangedMessage* m) { changes.push_back(m->value); });
    {
        // Clicking the popup runs its MenuWindow as a modal. The driver checks the check mark and
        // the separator, then picks item 1.
        ScopedModalDriver driver(Steps({[](UI_ModalWindow& m) {
            auto& menu = dynamic_cast<orvui::utility::MenuWindow&>(m);
            EXPECT_TRUE(menu.GetMenu().GetItem(0).checked);
            EXPECT_TRUE(menu.GetMenu().GetItem(2).separator);
            ClickItem(menu, 1);
        }}));
        ClickNode(popup.get());
    }
    EXPECT_EQ(popup->GetValue(), 1);
    EXPECT_EQ(popup->GetValueString(), u"Colour Grading");
    EXPECT_EQ(changes, std::vector<long>{1});
    {
        // Clicking disabled item 3 leaves the menu open, so the second step's Escape has a menu to
        // close. The value and the recorded changes stay as they were.
        ScopedModalDriver driver(Steps({[](UI_ModalWindow& m) {
                                            auto& menu = dynamic_cast<orvui::utility::MenuWindow&>(m);
                                            ClickItem(menu, 3); // disabled
                                        },
                                        [](UI_ModalWindow&) { PressKey(key::Escape); }}));
        ClickNode(popup.get());
    }
    EXPECT_EQ(popup->GetValue(), 1);
    EXPECT_EQ(changes.size(), 1u);
    // After the unknown state, a value of -1 gives an empty value string.
    popup->SetValueUnknown();
    EXPECT_TRUE(popup->IsValueUnknown());
    popup->SetValue(-1);
    EXPECT_EQ(popup->GetValueString(), u"");
}

TEST_F(ControlsTest, InputBoxAnsweredByTypingAndCancelled) {
    std::u16string name = u"Untitled Workspace";
    {
        ScopedModalDriver driver(Steps({[](UI_ModalWindow& m) {
                                            EXPECT_EQ(Desktop::Get().GetTitle(m.GetPlatformWindow()),
                                                      u"New Workspace");
                                            Type(u"Grading"); // the proposal was selected: typing replaces it
                                        },
                                        [](UI_ModalWindow& m) { ClickNode(m.UI_FindNodeByID("OK")); }}));
        // Returns true once OK is clicked, writing the typed text into name.
        EXPECT_TRUE(orvui::ui::SimpleInputBox(nullptr, u"New Workspace", u"Name:", name, true, window.get()));
    }
    EXPECT_EQ(name, u"Grading");
    {
        // Cancelling with Escape returns false and leaves name untouched, even though "zzz" was
        // typed.
        ScopedModalDriver driver(
            Steps({[](UI_ModalWindow&) { Type(u"zzz"); }, [](UI_ModalWindow&) { PressKey(key::Escape); }}));
        EXPECT_FALSE(
            orvui::ui::SimpleInputBox(nullptr, u"New Workspace", u"Name:", name, true, window.get()));
    }
    EXPECT_EQ(name, u"Grading");
    {
        // With false as the fifth argument the typed text lands after the proposal, giving
        // "Grading 2"; with true, as above, typing replaced it.
        ScopedModalDriver driver(Steps({[](UI_ModalWindow&) {
            Type(u" 2");
            PressKey(key::Enter); // Enter in the edit confirms
        }}));
        EXPECT_TRUE(orvui::ui::SimpleInputBox(nullptr, u"New", u"Name:", name, false, window.get()));
    }
    EXPECT_EQ(name, u"Grading 2");
    // With no driver the box is cancelled and returns false. The owning window is enabled again
    // afterwards.
    EXPECT_FALSE(
        orvui::ui::SimpleInputBox(nullptr, u"New", u"Name:", name, true, window.get())); // nobody answers
    EXPECT_TRUE(Desktop::Get().IsEnabled(window->GetPlatformWindow()));
}

TEST_F(ControlsTest, ConfirmationWithCustomLabelsAndNotes) {
    {
        // The custom labels go onto the buttons with IDs "OK" and "Cancel", and the message is
        // shown by the node "Message".
        ScopedModalDriver driver(Steps({[](UI_ModalWindow& m) {
            auto* yes = dynamic_cast<UI_Button*>(m.UI_FindNodeByID("OK"));
            ASSERT_NE(yes, nullptr);
            EXPECT_EQ(yes->GetLabel(), u"&Yes");
            auto* text = dynamic_cast<UI_StaticText*>(m.UI_FindNodeByID("Message"));
            EXPECT_EQ(text->GetText(), u"Are you sure?");
            ClickNode(yes);
        }}));
        EXPECT_TRUE(orvui::ui::SimpleConfirmationBox(nullptr, u"Reset Workspace", u"Are you sure?",
                                                     window.get(), u"&Yes", u"&No"));
    }
    {
        ScopedModalDriver driver(Steps({[](UI_ModalWindow& m) { ClickNode(m.UI_FindNodeByID("Cancel")); }}));
        EXPECT_FALSE(orvui::ui::SimpleConfirmationBox(nullptr, u"Reset", u"Sure?", window.get()));
    }
    // No driver is in scope here, so the box is cancelled.
    EXPECT_FALSE(orvui::ui::SimpleConfirmationBox(nullptr, u"Reset", u"Sure?", window.get()));
    int turns = 0;
    {
        // A plain function driver is called on every turn. A count of 1 shows the note has no
        // Cancel button and closed on its first OK.
        ScopedModalDriver driver([&](UI_ModalWindow& m) {
            ++turns;
            EXPECT_EQ(m.UI_FindNodeByID("Cancel"), nullptr);
            ClickNode(m.UI_FindNodeByID("OK"));
        });
        orvui::ui::messagebox::ShowNote(nullptr, u"Error", u"No User workspaces Defined", window.get());
    }
    EXPECT_EQ(turns, 1);
}

TEST_F(ControlsTest, AMessageBoxHoldsACallersPopup) {
    boost::intrusive_ptr<orvui::ui::UI_MessageBox> box(new orvui::ui::UI_MessageBox(
        nullptr, u"Delete Workspace", u"Name:", orvui::ui::ButtonOK | orvui::ui::ButtonCancel,
        orvui::ui::ButtonCancel, 0, window.get()));
    boost::intrusive_ptr<UI_Popup> popup(new UI_Popup);
    popup->UI_SetNodeID("Workspaces Popup");
    popup->SetItems({PopupItem(u"Audio"), PopupItem(u"Editing")});
    popup->SetValue(0);
    popup->UI_SetRect(RectF(0, 0, 200, 22));
    box->GetPreButtonLayoutDecorator()->ChildPushBack(popup);
    // The menu runs as a modal nested inside the message box, so the driver tells the turns apart.
    // On the menu it picks "Editing"; while the value is still 0 it opens the popup; once the
    // value has changed it clicks OK.
    ScopedModalDriver driver([&](UI_ModalWindow& m) {
        if (auto* menu = dynamic_cast<orvui::utility::MenuWindow*>(&m)) {
            ClickItem(*menu, 1);
        } else if (popup->GetValue() == 0) {
            ClickNode(m.UI_FindNodeByID("Workspaces Popup")); // opens the popup's own menu
        } else {
            ClickNode(m.UI_FindNodeByID("OK"));
        }
    });
    // Run returns the flag of the button that ended it.
    EXPECT_EQ(box->Run(), int(orvui::ui::ButtonOK));
    EXPECT_EQ(popup->GetValueString(), u"Editing");
    RectF area = box->GetPreButtonLayoutDecorator()->UI_GetRect();
    RectF ok = box->UI_FindNodeByID("OK")->UI_GetRect();
    EXPECT_LT(area.Bottom(), ok.top); // the caller's control sits above the buttons
}

TEST_F(ControlsTest, FileOpenDialogListsMatchingFilesAndReturnsTheChoice) {
    TempDir folder;
    // Two of the files match the xml filter, including the upper-case one, so extension matching
    // ignores case. The expected order puts 'C' before 'b', which is code-unit order.
    folder.Write("b-theme.xml", "");
    folder.Write("a-notes.txt", "");
    folder.Write("C-THEME.XML", "");
    boost::intrusive_ptr<orvui::ui::OS_FileOpenDialog> dialog(
        new orvui::ui::OS_FileOpenDialog(window.get(), u"Load Theme Colors"));
    dialog->AddFilter(u"XML Files (*.xml)", u"xml");
    dialog->SetFolder(folder.U16());
    ScopedModalDriver driver(Steps({[&](UI_ModalWindow&) {
        auto const& items = dialog->GetFileList()->GetItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].text, u"C-THEME.XML");
        EXPECT_EQ(items[1].text, u"b-theme.xml");
        RectT row = dialog->GetFileList()->GetRowGlobalRect(1);
        // Using the same click form that activates list rows, this chooses "b-theme.xml" and ends
        // the dialog.
        Click(PointT(row.left + 5, row.top + 5), 0, 2);
    }}));
    ASSERT_TRUE(dialog->RunModal());
    EXPECT_EQ(dialog->GetFullPath(), folder.U16("b-theme.xml"));
    // A null driver declared after the first one takes over for the rest of the test. The
    // unanswered dialog then returns false and clears its path.
    ScopedModalDriver none(nullptr);
    EXPECT_FALSE(dialog->RunModal());
    EXPECT_TRUE(dialog->GetFullPath().empty());
}

TEST_F(ControlsTest, PictureButtonsAskForTheirPicturePerState) {
    std::vector<unsigned long> asked;
    auto button = Add(new UI_PictureButton, RectF(10, 10, 20, 20));
    // The supply is asked for a picture per state. States with bit 2 set are drawn green, all
    // others blue.
    button->SetPictureSupply([&](unsigned long state) {
        asked.push_back(state);
        canvasor::Image picture(8, 8);
        canvasor::Canvasor c(picture);
        c.FillRect(RectF(0, 0, 8, 8), state & (1UL << 2) ? ColorRGBAOf(0, 1, 0) : ColorRGBAOf(0, 0, 1));
        return picture;
    });
    int clicks = 0;
    button->SetClickFunction([&] { ++clicks; });
    PointT middle = button->UI_LocalToGlobal(PointT(10, 10));
    Desktop::Get().MouseDown(middle);
    canvasor::Image pressed = Desktop::Get().Snapshot();
    Desktop::Get().MouseUp(middle);
    canvasor::Image released = Desktop::Get().Snapshot();
    EXPECT_EQ(clicks, 1);
    // The pressed state has bit 2 set and the released state does not, as the pixel under the
    // pointer shows.
    EXPECT_EQ(pressed.Pixel(middle.x, middle.y), ColorRGBAOf(0, 1, 0));
    EXPECT_EQ(released.Pixel(middle.x, middle.y), ColorRGBAOf(0, 0, 1));
    button->SetEnabled(false);
    // When disabled, the state is exactly bit 4.
    EXPECT_EQ(button->GetState(), 1UL << 4);
    ASSERT_FALSE(asked.empty());

    auto image = Add(new UI_StaticImage, RectF(100, 10, 8, 8));
    canvasor::Image red(8, 8);
    {
        canvasor::Canvasor c(red);
        c.FillRect(RectF(0, 0, 8, 8), ColorRGBAOf(1, 0, 0));
    }
    image->SetImage(red);
    PointT at = image->UI_LocalToGlobal(PointT(4, 4));
    EXPECT_EQ(Desktop::Get().Snapshot().Pixel(at.x, at.y), ColorRGBAOf(1, 0, 0));
}

TEST_F(ControlsTest, OnlyABoundedDriverHasItsModalsCutShort) {
    // A driver that answers only after a long wait, as a person at a display may.
    auto slow = [](int& turns) {
        return [&turns](UI_ModalWindow& m) {
            // This driver ends the box with OK only on turn 12000, and counts turns in a counter
            // the caller owns.
            if (++turns == 12000) {
                m.EndModal(int(orvui::ui::ButtonOK));
            }
        };
    };
    int turns = 0;
    {
        // The default driver is bounded. The box is cut short and cancelled before turn 12000.
        ScopedModalDriver driver(slow(turns)); // bounded: a script that never answers
        EXPECT_FALSE(orvui::ui::SimpleConfirmationBox(nullptr, u"Reset", u"Sure?", window.get()));
    }
    EXPECT_LT(turns, 12000);
    turns = 0;
    {
        // With false as the second argument the driver is unbounded, so the box waits until turn
        // 12000 and returns true.
        ScopedModalDriver driver(slow(turns), false);
        EXPECT_FALSE(orvui::ui::IsModalDriverBounded());
        EXPECT_TRUE(orvui::ui::SimpleConfirmationBox(nullptr, u"Reset", u"Sure?", window.get()));
    }
    EXPECT_EQ(turns, 12000);
    EXPECT_TRUE(orvui::ui::IsModalDriverBounded()); // the scope gave back what it found
}

TEST_F(ControlsTest, FormControlsReportTheirChangesThroughRealInput) {
    using orvui::controls::UI_NumberField;
    using orvui::controls::UI_RadioButton;
    using orvui::controls::UI_RadioGroup;
    using orvui::controls::UI_TextButton;
    std::vector<long> changes;
    auto record = [&](orvui::controls::UI_ControlChangedMessage* m) { changes.push_back(m->value); };

    // A click on the text button reports one change with value 1.
    auto button = Add(new UI_TextButton(u"Load Theme File"), RectF(10, 10, 120, 24));
    button->NotifyWhenChanged(record);
    Click(Middle(button->UI_GetGlobalRect()));
    EXPECT_EQ(changes, std::vector<long>{1});

    changes.clear();
    auto group = Add(new UI_RadioGroup, RectF(10, 40, 200, 40));
    boost::intrusive_ptr<UI_RadioButton> grey(new UI_RadioButton(u"Grayscale")),
        colour(new UI_RadioButton(u"Color"));
    group->ChildPushBack(grey);
    group->ChildPushBack(colour);
    grey->UI_SetRect(RectF(0, 0, 200, 20));
    colour->UI_SetRect(RectF(0, 20, 200, 20));
    group->NotifyWhenChanged(record);
    // SetIndex chooses a button without notifying the listener.
    group->SetIndex(0);
    EXPECT_TRUE(grey->IsChosen());
    EXPECT_TRUE(changes.empty()) << "the host setting it up is not told";
    Click(Middle(colour->UI_GetGlobalRect()));
    EXPECT_EQ(group->GetIndex(), 1);
    EXPECT_TRUE(colour->IsChosen());
    EXPECT_FALSE(grey->IsChosen());
    // Clicking the already chosen button sends nothing, so only the earlier change to 1 is
    // recorded.
    Click(Middle(colour->UI_GetGlobalRect()));
    EXPECT_EQ(changes, std::vector<long>{1}) << "choosing the chosen one again says nothing";

    changes.clear();
    auto field = Add(new UI_NumberField, RectF(10, 90, 80, 20));
    field->SetRange(0, 100);
    field->SetUnit(u"%");
    // The listener is attached after the value is set, so setting up the field is not heard.
    field->SetValue(50);
    field->NotifyWhenChanged(record);
    std::vector<std::pair<long, double>> interactive;
    field->NotifyWhenInteractivelyChanged([&](UI_ControlChangedMessage* m) {
        EXPECT_EQ(m->control, field.get());
        interactive.emplace_back(m->value, field->GetValue());
    });
    EXPECT_EQ(field->GetShownText(), u"50%");
    PointT at = Middle(field->UI_GetGlobalRect());
    // Dragging right adds one per pixel from the starting 50: +5 gives 55 and +12 gives 62. Scrub
    // messages go out during the drag and one commit is sent on release.
    Desktop::Get().MouseDown(at);
    Desktop::Get().MouseMove(PointT(at.x + 5, at.y));
    Desktop::Get().MouseMove(PointT(at.x + 12, at.y));
    Desktop::Get().MouseUp(PointT(at.x + 12, at.y));
    EXPECT_EQ(interactive, (std::vector<std::pair<long, double>>{{UI_NumberField::ScrubMessage, 55},
                                                                 {UI_NumberField::ScrubMessage, 62},
                                                                 {UI_NumberField::CommitMessage, 62}}));
    EXPECT_EQ(field->GetValue(), 62);
    EXPECT_EQ(changes, std::vector<long>{1}) << "the drag commits once, on release";

    // A click types a new value; Enter commits, held in the range.
    Click(at);
    ASSERT_TRUE(field->IsTyping());
    Type(u"75");
    PressKey(orvui::ui::key::Enter);
    EXPECT_EQ(field->GetValue(), 75);
    EXPECT_EQ(field->GetShownText(), u"75%");
    Click(at);
    // 500 is above the range, so committing it holds the value at 100.
    Type(u"500");
    PressKey(orvui::ui::key::Enter);
    EXPECT_EQ(field->GetValue(), 100);
    Click(at);
    Type(u"3");
    PressKey(orvui::ui::key::Escape);
    EXPECT_EQ(field->GetValue(), 100) << "Escape gives the typing up";
    // The three commits are the drag, 75, and the held 100. Their 2 scrub plus 3 commit messages
    // make the 5 interactive ones.
    EXPECT_EQ(changes, (std::vector<long>{1, 1, 1}));
    EXPECT_EQ(interactive.size(), 5u) << "each commit is heard on the interactive channel too";
    EXPECT_EQ(interactive.back(), std::make_pair(UI_NumberField::CommitMessage, 100.0));
    // Whatever locale the host set, the field writes and reads a point.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The host locale is swapped for one whose decimal point is a comma. It is restored before the
    // checks so later code sees the old locale.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // With one digit, 2.5 is kept and shown rather than rounded to a whole number.
    field->SetDigits(1);
    Click(at);
    Type(u"2.5");
    PressKey(orvui::ui::key::Enter);
    std::locale::global(before);
    EXPECT_EQ(field->GetValue(), 2.5);
    EXPECT_EQ(field->GetShownText(), u"2.5%");
}
