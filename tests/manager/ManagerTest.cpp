// The workspace manager's stories on a temporary preferences folder: first start with and without
// built-in workspaces, the settings cache, switching, creating, saving, deleting, resetting.
#include "manager/ManagerStories.h"

#include "host/core/Dir.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/FileUtils.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/ui/Menu.h"
#include "host/ui/Modal.h"
#include "manager/Manager.h"
#include "manager/PlatformMenuHelperBase.h"
#include "manager/WorkspaceDirs.h"
#include "persistence/WorkspaceBuilder.h"
#include "persistence/WorkspaceDocument.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "workspace/WorkspaceUtils.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace orvtest;
using orvcore::proplist::PropList;
using orvcore::utility::FileUtils;

namespace {

// Whether the step raises the library error of the table entry (any other outcome is false). With
// a size limit, the step runs as on a disk that holds no file larger than that.
bool Raises(orvcore::config::ErrorEntry const& expected, std::function<void()> const& step,
            std::size_t fileSizeLimit = 0) {
    bool raised = false;
    auto run = [&] {
        try {
            step();
        } catch (orvcore::config::Error const& e) {
            raised = e.Facility() == expected.facility && e.Code() == expected.code;
        }
    };
    if (fileSizeLimit == 0) {
        run();
    } else {
        EXPECT_TRUE(WithFileSizeLimit(fileSizeLimit, run)) << "the file size limit could not be set";
    }
    return raised;
}

} // namespace

TEST_F(ManagerStories, TheFoldersLiveInThePreferencesFolder) {
    EXPECT_TRUE(FileUtils::DirectoryExists(saved));
    EXPECT_TRUE(FileUtils::DirectoryExists(archived));
    EXPECT_EQ(saved, prefs.U16("SavedWorkspaces"));
    EXPECT_EQ(archived, prefs.U16("ArchivedWorkspaces"));
    EXPECT_EQ(settings, prefs.U16("WSMgrCfg"));
    EXPECT_FALSE(FileUtils::FileExists(settings));
}

TEST_F(ManagerStories, AFirstStartListsTheBuiltInsAndWritesTheSettings) {
    BuiltIns builtIns;
    Start(&builtIns);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Editing"), nullptr); // placeholders
    ASSERT_TRUE(FileUtils::FileExists(settings));
    PropList doc;
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    std::vector<std::u16string> listed;
    doc.GetValue("BuiltIns", listed);
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    EXPECT_FALSE(doc.HasKey("WorkspaceConfigVersion")); // records come with a flush only

    // Without a provider nothing is listed and nothing written; a flush without a document writes none.
    std::filesystem::remove(prefs.Path() / "WSMgrCfg");
    Restart(nullptr);
    EXPECT_TRUE(Names().empty());
    manager->FlushManagerSettings();
    EXPECT_FALSE(FileUtils::FileExists(settings));
    EXPECT_THROW(manager->Initialize(), orvcore::config::Error);
}

TEST_F(ManagerStories, SelectingABuiltInWritesAUserFileThatTheNextSelectionLoads) {
    BuiltIns builtIns;
    Start(&builtIns);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_EQ(builtIns.builds, 1);
    EXPECT_EQ(FrameTypes(), (std::vector<std::string>{"editor", "browser"}));
    ASSERT_NE(manager->GetWorkspaceTable().at(u"Editing"), nullptr);
    EXPECT_EQ(FilesIn(saved), std::vector<std::u16string>{prefs.U16("SavedWorkspaces/UserWorkspace1.xml")});
    EXPECT_TRUE(manager->SetCurrentWorkspace(u"Editing")); // already current
    main->GetFrame(0)->AddTab("mixer", true);              // the user changes it

    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mixing"));
    EXPECT_EQ(FrameTypes(), std::vector<std::string>{"mixer"});
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing")); // loaded from its file, with the change
    // The builder is asked for again only to read its panel types (a release may have added some);
    // the arrangement is the file's, with the user's change.
    EXPECT_EQ(builtIns.builds, 3);
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 2);
    EXPECT_FALSE(manager->SetCurrentWorkspace(u"Nobody"));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Editing");
}

TEST_F(ManagerStories, TheSettingsCacheSparesReadingFilesThatDidNotChange) {
    BuiltIns builtIns;
    Start(&builtIns);
    manager->CreateUserWorkspace(u"Mine");
    manager->CreateUserWorkspace(u"Other");
    manager->FlushManagerSettings();
    Restart(&builtIns);
    EXPECT_EQ(manager->GetFilesRead(), 0u);
    EXPECT_EQ(manager->GetKnownFiles().size(), 4u); // two user files, two archives
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mine", u"Mixing", u"Other"}));

    // A file changed after the flush is read again; a deleted one is dropped.
    std::u16string mine = manager->GetWorkspaceTable().at(u"Mine")->GetFilePath();
    std::u16string other = manager->GetWorkspaceTable().at(u"Other")->GetFilePath();
    std::filesystem::last_write_time(std::filesystem::path(orvcore::filesupport::ToPath(mine)),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    std::filesystem::remove(orvcore::filesupport::ToPath(other));
    Restart(&builtIns);
    EXPECT_EQ(manager->GetFilesRead(), 1u);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mine", u"Mixing"}));

    // Records of another version, or lists of unequal length, are no records: every file is read.
    PropList doc;
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    doc.SetValue("WorkspaceConfigVersion", std::string("1.0"));
    orvcore::proplist::utils::SavePropList(settings, doc);
    Restart(&builtIns);
    EXPECT_EQ(manager->GetFilesRead(), 3u); // Mine, and both archives
    manager->FlushManagerSettings();
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    doc.SetValue("UserNames", std::vector<std::u16string>{u"Mine"});
    orvcore::proplist::utils::SavePropList(settings, doc);
    Restart(&builtIns);
    EXPECT_EQ(manager->GetFilesRead(), 3u);
}

TEST_F(ManagerStories, TwoFilesOfOneNameGiveOneWorkspaceAndForeignFilesAreSkipped) {
    Start(nullptr);
    manager->CreateUserWorkspace(u"Twin");
    std::u16string first = manager->GetWorkspaceTable().at(u"Twin")->GetFilePath();
    FileUtils::Copy(first, prefs.U16("SavedWorkspaces/Copy.xml"));
    prefs.Write("SavedWorkspaces/broken.xml", "<prop.list><key>");
    prefs.Write("SavedWorkspaces/notes.txt", "hello");
    prefs.Write("SavedWorkspaces/empty.xml", "");
    // A name that is only the extension is a hidden file without one; an upper-case extension is
    // another extension.
    manager->CreateUserWorkspace(u"Hidden");
    std::u16string hidden = manager->GetWorkspaceTable().at(u"Hidden")->GetFilePath();
    FileUtils::Copy(hidden, prefs.U16("SavedWorkspaces/Upper.XML"));
    std::filesystem::rename(orvcore::filesupport::ToPath(hidden), prefs.Path() / "SavedWorkspaces" / ".xml");
    Restart(nullptr);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Twin"});
    // The last file read under a name wins (files are read in name order).
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Twin")->GetFilePath(), first);
}

TEST_F(ManagerStories, DeletingABuiltInLastsUntilTheManagerIsReset) {
    BuiltIns builtIns;
    Start(&builtIns);
    manager->SetCurrentWorkspace(u"Mixing");
    manager->DeleteUserWorkspace(u"Editing"); // never selected: a placeholder
    manager->DeleteUserWorkspace(u"Mixing");  // the current one, with its file
    EXPECT_FALSE(manager->HasCurrentWorkspace());
    EXPECT_TRUE(FilesIn(saved).empty());
    EXPECT_THROW(manager->DeleteUserWorkspace(u"Nobody"), orvcore::config::Error);
    Restart(&builtIns);
    EXPECT_TRUE(Names().empty());
    manager->ResetWorkspaceMgr();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
}

TEST_F(ManagerStories, ACreatedWorkspaceRevertsToItsFirstLayout) {
    BuildTwoFrames();
    Start(nullptr);
    manager->CreateUserWorkspace(u"Mine");
    EXPECT_EQ(FilesIn(archived).size(), 1u);
    EXPECT_THROW(manager->CreateUserWorkspace(u"Mine"), orvcore::config::Error);
    left->AddTab("mixer", true);
    manager->SaveWorkspace(u"Mine");
    manager->RevertWorkspace(u"Mine");
    EXPECT_EQ(FrameTypes(), (std::vector<std::string>{"editor", "browser"}));
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 1);
    EXPECT_NO_THROW(manager->SaveWorkspace(u"Nobody")); // no file to write

    // Adding under an existing name without replacing changes nothing.
    PropList document;
    SaveWorkspace(*workspace, document, u"");
    EXPECT_FALSE(manager->AddWorkspace(u"Mine", document, false));
    EXPECT_TRUE(manager->AddWorkspace(u"Project", document, false));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Project");
}

TEST_F(ManagerStories, NamesSortForAMenuFilledFromTheTop) {
    Start(nullptr);
    for (char16_t const* name : {u"beta", u"Alpha", u"alpha2"}) {
        manager->CreateUserWorkspace(name);
    }
    std::vector<std::u16string> sorted;
    manager->GetUISortedWorkspaceNames(sorted);
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"beta", u"alpha2", u"Alpha"}));
}

TEST_F(ManagerStories, AFailedWriteKeepsThePreviousFileWholeAndIsReported) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    std::u16string path = manager->GetWorkspaceTable().at(u"Mine")->GetFilePath();
    std::string before = FileUtils::ReadWholeFile(path, 1 << 20);
    ASSERT_GT(before.size(), 200u);
    left->AddTab("mixer", true);
    // As on a disk that is full: no file may grow past 200 bytes.
    EXPECT_TRUE(Raises(
        orvcore::config::errors::CannotWriteFile, [&] { manager->SaveWorkspace(u"Mine"); }, 200));
    EXPECT_EQ(FileUtils::ReadWholeFile(path, 1 << 20), before);
    // A switch away then a switch back loads the last layout that was written.
    manager->CreateUserWorkspace(u"Other");
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 2); // saved on the way out, now that the disk has room
}

TEST_F(ManagerStories, ASwitchWhoseSaveFailsIsRefusedAndLosesNoEdit) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Other");
    manager->CreateUserWorkspace(u"Mine");
    std::u16string path = manager->GetWorkspaceTable().at(u"Mine")->GetFilePath();
    std::string before = FileUtils::ReadWholeFile(path, 1 << 20);
    left->AddTab("mixer", true); // the user's edit, not saved yet
    std::string edited = WorkspaceUtils::LayoutString(*main);
    // A full disk: the outgoing workspace cannot be saved, so the switch must not happen.
    EXPECT_TRUE(Raises(
        orvcore::config::errors::CannotWriteFile, [&] { manager->SetCurrentWorkspace(u"Other"); }, 200))
        << "the switch went ahead, or failed with another error";
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), edited);
    EXPECT_EQ(FileUtils::ReadWholeFile(path, 1 << 20), before);
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    // With room again the same switch saves the edit on its way out.
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Other"));
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), edited);
}

// A switch that a host's code breaks off half way through the other workspace puts back the one it
// left, so that it never shows (nor saves over its own file) half of the other.
TEST_F(ManagerStories, ASwitchAHostBreaksOffPutsBackTheWorkspaceItLeft) {
    Start(nullptr);
    workspace->RegisterTabCreator(new FailingCreator);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Scopes");
    manager->CreateUserWorkspace(u"Mine");
    // The other workspace names a panel whose plug-in fails.
    std::u16string scopes = manager->GetWorkspaceTable().at(u"Scopes")->GetFilePath();
    PropList document;
    orvcore::proplist::utils::LoadPropList(scopes, document, true);
    FrameRecordNaming(document, "editor")->SetValue("TabIDs", std::vector<std::string>{"editor", "scope"});
    orvcore::proplist::utils::SavePropList(scopes, document);
    left->AddTab("mixer", true); // the user's edit, saved on the way out
    std::string edited = WorkspaceUtils::LayoutString(*main);

    EXPECT_THROW(manager->SetCurrentWorkspace(u"Scopes"), std::runtime_error);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), edited);
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    // What the next switch saves is the user's own arrangement.
    std::unique_ptr<TabCreator> failing(workspace->FindCreator("scope"));
    workspace->UnregisterTabCreator("scope"); // the creator is the caller's again
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Scopes"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), edited);
}

namespace {

// A plug-in that fails while the test says so.
class FlakyCreator : public TabCreator {
public:
    FlakyCreator(std::string const& type, bool const& failing)
        : TabCreator(type)
        , failing_(failing) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        if (failing_) {
            throw std::runtime_error("the " + GetTabType() + " plug-in failed");
        }
        return new PaintedPanel(ws, frame, GetTabType(), MixerPaint, nullptr);
    }

private:
    bool const& failing_;
};

} // namespace

// A document the restore refuses changes nothing, so nothing is put back; a switch whose putting
// back breaks off too leaves no workspace current, so none is saved over with what the screen shows.
TEST_F(ManagerStories, ASwitchThatCannotPutBackLeavesNoWorkspaceCurrent) {
    bool failing = false;
    Start(nullptr);
    workspace->RegisterTabCreator(new FlakyCreator("scope", failing));
    workspace->RegisterTabCreator(new FailingCreator("broken"));
    BuildTwoFrames("V(editor,browser+scope)");
    manager->CreateUserWorkspace(u"Other");
    manager->CreateUserWorkspace(u"Mine");
    std::string mine = WorkspaceUtils::LayoutString(*main);
    std::u16string other = manager->GetWorkspaceTable().at(u"Other")->GetFilePath();
    PropList document;
    orvcore::proplist::utils::LoadPropList(other, document, true);

    PropList refused = document;
    refused.RemoveValue("SerCfgMax");
    orvcore::proplist::utils::SavePropList(other, refused);
    boost::intrusive_ptr<WorkspaceFrame> shown(main->GetFrame(0));
    workspace->log.clear();
    EXPECT_TRUE(
        Raises(orvcore::config::errors::InvalidWorkspace, [&] { manager->SetCurrentWorkspace(u"Other"); }));
    EXPECT_EQ(shown->UI_GetParentNode(), main); // the very frames stay
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");

    FrameRecordNaming(document, "editor")->SetValue("TabIDs", std::vector<std::string>{"editor", "broken"});
    orvcore::proplist::utils::SavePropList(other, document);
    failing = true; // Mine's scope cannot be made again either
    EXPECT_THROW(manager->SetCurrentWorkspace(u"Other"), std::runtime_error);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    failing = false;
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), mine);
}

// A built-in laid out for the first time that a host's code breaks off puts back what was shown,
// and stays a placeholder.
TEST_F(ManagerStories, ABuiltInAHostBreaksOffPutsBackWhatWasShown) {
    BuiltIns builtIns;
    Start(&builtIns);
    std::unique_ptr<TabCreator> mixers(workspace->FindCreator("mixer"));
    workspace->UnregisterTabCreator("mixer");
    workspace->RegisterTabCreator(new FailingCreator("mixer"));
    BuildTwoFrames("V(editor,browser)");
    manager->CreateUserWorkspace(u"Mine");
    manager->DefaultingToProjectWorkspace(); // what is shown now is in no workspace's file
    left->AddTab("browser", true);
    std::string shown = WorkspaceUtils::LayoutString(*main);
    EXPECT_THROW(manager->SetCurrentWorkspace(u"Mixing"), std::runtime_error);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Mixing"), nullptr);
}

// Reverting, and replacing a workspace with a document, that a host's code breaks off put back what
// was shown, edits not saved included.
TEST_F(ManagerStories, ARevertOrReplacementAHostBreaksOffPutsBackWhatWasShown) {
    Start(nullptr);
    workspace->RegisterTabCreator(new FailingCreator);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    PropList broken;
    manager->GetCurrentWorkspace(broken);
    FrameRecordNaming(broken, "editor")->SetValue("TabIDs", std::vector<std::string>{"editor", "scope"});
    orvcore::proplist::utils::SavePropList(manager->GetArchiveTable().at(u"Mine")->GetFilePath(), broken);
    left->AddTab("mixer", true); // not saved
    std::string shown = WorkspaceUtils::LayoutString(*main);
    EXPECT_THROW(manager->RevertWorkspace(u"Mine"), std::runtime_error);
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");

    manager->CreateUserWorkspace(u"Other");
    manager->DefaultingToProjectWorkspace();
    main->GetFrame(1)->AddTab("mixer", true); // the frames are new since the put-back
    shown = WorkspaceUtils::LayoutString(*main);
    EXPECT_THROW(manager->AddWorkspace(u"Other", broken, true), std::runtime_error);
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
}

TEST_F(ManagerStories, AMenuSwitchTheManagerRefusesTellsTheUserAndRaisesNothing) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Other");
    manager->CreateUserWorkspace(u"Mine");
    auto helper = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, {500, 10}, false);
    manager->AddMenuHelper(helper.get());
    unsigned long other = 0;
    ASSERT_TRUE(helper->WorkspaceCmdForName(u"Other", other));
    left->AddTab("mixer", true);
    int notes = 0;
    {
        orvui::ui::ScopedModalDriver driver([&](orvui::ui::UI_ModalWindow& modal) {
            ++notes;
            modal.EndModal(0);
        });
        bool handled = false;
        ASSERT_TRUE(WithFileSizeLimit(200, [&] { EXPECT_NO_THROW(handled = helper->HandleCommand(other)); }));
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(notes, 1) << "the user was not told why the workspace did not change";
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
    manager->RemoveMenuHelper(helper.get());
}

TEST_F(ManagerStories, ANewOrAddedWorkspaceThatCannotBeWrittenIsNotListedAndLeavesNoFile) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    PropList document; // editor | browser, to be added under a new name
    manager->GetCurrentWorkspace(document);
    // No current workspace, so nothing needs saving first and the new file is the one that fails.
    manager->DefaultingToProjectWorkspace();
    left->AddTab("mixer", true);
    std::string shown = WorkspaceUtils::LayoutString(*main);
    std::vector<std::u16string> savedBefore = FilesIn(saved), archivedBefore = FilesIn(archived);
    auto expectCannotCreate = [&](std::function<void()> const& step) {
        EXPECT_TRUE(Raises(orvcore::config::errors::CannotCreateWorkspace, step, 200))
            << "no CannotCreateWorkspace reached the caller";
        EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mine"});
        EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
        EXPECT_EQ(FilesIn(saved), savedBefore);
        EXPECT_EQ(FilesIn(archived), archivedBefore);
        // An added workspace's document had replaced the arrangement on screen; it is put back.
        EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    };
    {
        SCOPED_TRACE("a new workspace");
        expectCannotCreate([&] { manager->CreateUserWorkspace(u"Big"); });
    }
    {
        SCOPED_TRACE("an added workspace");
        expectCannotCreate([&] { manager->AddWorkspace(u"Added", document, false); });
    }
    Restart();
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mine"});
}

TEST_F(ManagerStories, SettingsThatCannotBeWrittenAreReportedAndNeverUndoADeleteUnseen) {
    BuiltIns builtIns;
    Start(&builtIns);
    ASSERT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    std::string settingsBefore = FileUtils::ReadWholeFile(settings, 1 << 20);
    ASSERT_FALSE(settingsBefore.empty());
    auto raisesWriteError = [](std::function<void()> const& step) {
        return Raises(orvcore::config::errors::CannotWriteFile, step, 10);
    };
    // Deleting a built-in workspace is only remembered in the settings: when they cannot be written
    // the delete is refused, and the next start agrees with what is listed now.
    EXPECT_TRUE(raisesWriteError([&] { manager->DeleteUserWorkspace(u"Mixing"); }));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    EXPECT_EQ(FileUtils::ReadWholeFile(settings, 1 << 20), settingsBefore);
    EXPECT_TRUE(raisesWriteError([&] { manager->FlushManagerSettings(); }));
    EXPECT_EQ(FileUtils::ReadWholeFile(settings, 1 << 20), settingsBefore);
    Restart(&builtIns);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    // With room, the same delete holds across a restart.
    manager->DeleteUserWorkspace(u"Mixing");
    Restart(&builtIns);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Editing"});
    // A start whose cache cannot be written still starts, from the folders and the provider.
    FileUtils::RemoveFile(settings);
    manager.reset();
    EXPECT_TRUE(WithFileSizeLimit(10, [&] { Start(&builtIns); }));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
}

TEST_F(ManagerStories, AWorkspaceWhoseFileBecameUnreadableRaisesInvalidWorkspaceAndChangesNothing) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Broken");
    manager->CreateUserWorkspace(u"Gone");
    manager->CreateUserWorkspace(u"Mine");
    std::string shown = WorkspaceUtils::LayoutString(*main);
    auto raisesInvalid = [](std::function<void()> const& step) {
        return Raises(orvcore::config::errors::InvalidWorkspace, step);
    };
    std::u16string broken = manager->GetWorkspaceTable().at(u"Broken")->GetFilePath();
    FileUtils::RemoveFile(broken);
    std::ofstream(orvcore::utility::UTF16to8(broken)) << "<plist><dict><key>ORV_Wrkspce";
    FileUtils::RemoveFile(manager->GetWorkspaceTable().at(u"Gone")->GetFilePath());
    for (char16_t const* name : {u"Broken", u"Gone"}) {
        SCOPED_TRACE(orvcore::utility::UTF16to8(name));
        EXPECT_TRUE(raisesInvalid([&] { manager->SetCurrentWorkspace(name); }));
        EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
        EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
        EXPECT_FALSE(manager->CheckWorkspaceLoading());
    }
    // Resetting reads the archive copy: a broken one is reported the same way.
    std::u16string archive = manager->GetArchiveTable().at(u"Mine")->GetFilePath();
    std::ofstream(orvcore::utility::UTF16to8(archive)) << "not a document";
    EXPECT_TRUE(raisesInvalid([&] { manager->RevertWorkspace(u"Mine"); }));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
}

TEST_F(ManagerStories, ABuiltInWhoseUserCopyCannotBeWrittenIsNotSwitchedTo) {
    BuiltIns builtIns;
    Start(&builtIns);
    BuildTwoFrames("V(mixer,browser)"); // what the host shows before any workspace is current
    std::string shown = WorkspaceUtils::LayoutString(*main);
    std::vector<std::u16string> savedBefore = FilesIn(saved);
    EXPECT_TRUE(Raises(
        orvcore::config::errors::CannotCreateWorkspace, [&] { manager->SetCurrentWorkspace(u"Editing"); },
        200));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    EXPECT_EQ(FilesIn(saved), savedBefore);
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Editing"), nullptr); // still a placeholder
    // With room, the same switch lays it out and keeps the user's copy.
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    EXPECT_NE(manager->GetWorkspaceTable().at(u"Editing"), nullptr);
}

TEST_F(ManagerStories, AddingADocumentTheReaderRefusesLeavesNoFile) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    PropList document;
    manager->GetCurrentWorkspace(document); // editor | browser
    left->AddTab("mixer", true);
    std::string shown = WorkspaceUtils::LayoutString(*main);
    std::vector<std::u16string> savedBefore = FilesIn(saved);
    // A document of no known version is refused as it is read, and leaves no file.
    PropList foreign;
    foreign.SetValue("SomethingElse", true);
    EXPECT_TRUE(Raises(orvcore::config::errors::InvalidWorkspace,
                       [&] { manager->AddWorkspace(u"Foreign", foreign, false); }));
    EXPECT_EQ(FilesIn(saved), savedBefore);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mine"});
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
    // A good one is added and shown.
    ASSERT_TRUE(manager->AddWorkspace(u"Added", document, false));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    EXPECT_EQ(FilesIn(saved).size(), savedBefore.size() + 1);
}

TEST_F(ManagerStories, AWorkspaceWhoseFileCannotBeRemovedIsNotDeletedAndKeepsItsArchive) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Stuck");
    manager->CreateUserWorkspace(u"Mine");
    // Something that no removal of a file takes away stands under the workspace's name.
    std::string stuck = orvcore::utility::UTF16to8(manager->GetWorkspaceTable().at(u"Stuck")->GetFilePath());
    std::filesystem::remove(stuck);
    std::filesystem::create_directories(std::filesystem::path(stuck) / "inside");
    std::vector<std::u16string> archivedBefore = FilesIn(archived);
    EXPECT_TRUE(
        Raises(orvcore::config::errors::CannotWriteFile, [&] { manager->DeleteUserWorkspace(u"Stuck"); }));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Mine", u"Stuck"}));
    EXPECT_EQ(FilesIn(archived), archivedBefore);
    EXPECT_NE(manager->GetArchiveTable().count(u"Stuck"), 0u);
    std::filesystem::remove_all(stuck);
}

TEST_F(ManagerStories, ALoadThatFailsLeavesTheLoadingCounterAtRest) {
    BuiltIns builtIns;
    Start(&builtIns);
    std::filesystem::remove_all(prefs.Path() / "SavedWorkspaces"); // no user file can be made
    EXPECT_THROW(manager->SetCurrentWorkspace(u"Editing"), orvcore::config::Error);
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    EXPECT_FALSE(manager->HasCurrentWorkspace());
}

namespace {

class LocalizedBuiltIns : public BuiltIns {
public:
    LocalizedBuiltIns() { names = {u"Editing"}; }
    bool SupportsLocalizedWorkspaceNames() override { return true; }
    void GetWorkspaceStringKeys(std::list<std::string>& out) override {
        out.push_back("$$$/Test/Workspace/Editing=Editing");
    }
};

class CountingHelper : public MenuHelperBase {
public:
    void RebuildMenu() override { log.push_back(u"rebuild"); }
    void NewActiveWorkspace(std::u16string const& name) override { log.push_back(u"current " + name); }
    std::vector<std::u16string> log;
};

} // namespace

// Stories with "Colour", the live editor | browser arrangement, shipped as a system workspace.
class ShippedStories : public ManagerStories {
protected:
    void StartShipping(BuiltInWorkspaceProviderBase* builtIn = nullptr) {
        BuildTwoFrames();
        Ship(shipped, u"Colour");
        Start(builtIn, &system);
    }
    TempDir shipped;
    ShippedWorkspaces system{shipped.U16()};
};

TEST_F(ShippedStories, ASystemWorkspaceIsCopiedOnceAndResetsToItsShippedFile) {
    StartShipping();
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Colour"});
    EXPECT_TRUE(system.FindWorkspace(u"Colour"));
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Colour"), nullptr);

    workspace->RemoveTab(left, 0L, false, false);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Colour"));
    EXPECT_EQ(FrameTypes(), (std::vector<std::string>{"editor", "browser"}));
    std::u16string copy = prefs.U16("SavedWorkspaces/Colour.xml");
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Colour")->GetFilePath(), copy);
    main->GetFrame(0)->AddTab("mixer", true);
    manager->SaveWorkspace(u"Colour");
    std::string shippedBytes = FileUtils::ReadWholeFile(shipped.U16("Colour.xml"), 1 << 20);
    EXPECT_NE(FileUtils::ReadWholeFile(copy, 1 << 20),
              shippedBytes); // the user's copy changed, not the shipped file
    manager->RevertWorkspace(u"Colour");
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 1);
    // Chosen again after a restart, the user's copy is used as it is.
    Restart(nullptr, &system);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Colour"));
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 2);
}

TEST_F(ManagerStories, LocalizedNamesAreSavedUnderTheirKeyAndReadBackAsText) {
    LocalizedBuiltIns builtIns;
    Start(&builtIns);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Editing"});
    PropList doc;
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    std::vector<std::string> keys;
    doc.GetValue("BuiltInKeys", keys);
    EXPECT_EQ(keys, std::vector<std::string>{"$$$/Test/Workspace/Editing=Editing"});
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    PropList file;
    orvcore::proplist::utils::LoadPropList(manager->GetWorkspaceTable().at(u"Editing")->GetFilePath(), file,
                                           true);
    EXPECT_EQ(GetWorkspaceUserName(file), u"$$$/Test/Workspace/Editing=Editing");
    Restart(&builtIns);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Editing"});
    ASSERT_NE(manager->GetWorkspaceTable().at(u"Editing"), nullptr); // the file, found under its text
}

TEST_F(ManagerStories, HelpersHearOfNewListsAndNewCurrentWorkspaces) {
    BuiltIns builtIns;
    Start(&builtIns);
    CountingHelper helper;
    manager->AddMenuHelper(&helper);
    manager->SetCurrentWorkspace(u"Mixing");
    manager->CreateUserWorkspace(u"Mine");
    manager->DefaultingToProjectWorkspace();
    EXPECT_EQ(helper.log, (std::vector<std::u16string>{u"rebuild", u"current Mixing", u"rebuild",
                                                       u"current Mine", u"current "}));
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    manager->RemoveMenuHelper(&helper);
    manager->SetCurrentWorkspace(u"Mine");
    EXPECT_EQ(helper.log.size(), 5u);
}

// --- Menu helpers ---

namespace {

std::vector<std::u16string> MenuTexts(orvui::utility::OS_Menu const& menu) {
    std::vector<std::u16string> texts;
    for (auto const& item : menu.Items()) {
        texts.push_back(item.separator ? u"--" : item.text);
    }
    return texts;
}

} // namespace

TEST_F(ManagerStories, AMenuListsTheWorkspacesAboveTheHostsItemsAndChecksTheCurrentOne) {
    Start(nullptr);
    for (char16_t const* name : {u"b", u"a", u"C"}) {
        manager->CreateUserWorkspace(name);
    }
    orvui::utility::OS_Menu menu;
    for (char16_t const* item : {u"New", u"Delete", u"Reset"}) {
        menu.AppendItem(item, 1);
    }
    auto helper = PlatformMenuHelperBase::NewPlatformMenuHelper(&menu, *manager, {500, 10}, false);
    EXPECT_EQ(helper->GetInitialMenuItemCount(), 3u);
    manager->AddMenuHelper(helper.get());
    std::vector<std::u16string> expected{u"a", u"b", u"C", u"--", u"New", u"Delete", u"Reset"};
    EXPECT_EQ(MenuTexts(menu), expected);
    EXPECT_EQ(menu.GetItem(0).command, 500u);
    EXPECT_TRUE(menu.IsChecked(502)); // C, the last one created, is current
    EXPECT_FALSE(IsCommandCheckStyleRadio(500));
    helper->RebuildMenu();
    EXPECT_EQ(MenuTexts(menu), expected);

    // Picking a command switches; a command that is none of ours is left to the host.
    EXPECT_TRUE(helper->HandleCommand(500));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"a");
    EXPECT_TRUE(menu.IsChecked(500));
    EXPECT_FALSE(menu.IsChecked(502));
    EXPECT_FALSE(helper->HandleCommand(1));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"a");
    manager->DefaultingToProjectWorkspace();
    EXPECT_EQ(helper->GetCheckedCommand(), 0u);

    // Everything gone: only the host's items, no separator.
    for (char16_t const* name : {u"a", u"b", u"C"}) {
        manager->DeleteUserWorkspace(name);
    }
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::u16string>{u"New", u"Delete", u"Reset"}));
    manager->RemoveMenuHelper(helper.get());
}

TEST_F(ManagerStories, CommandIdsComeFromARangeOrAnAllocatorAskedOnlyForWhatIsMissing) {
    Start(nullptr);
    for (char16_t const* name : {u"a", u"b", u"c"}) {
        manager->CreateUserWorkspace(name);
    }
    auto ranged = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, {1000, 2}, false);
    ranged->RebuildMenu();
    // Two IDs for three names: the last two in ascending order get them, and nothing is checked.
    EXPECT_EQ(MenuTexts(*ranged->GetMenu()), (std::vector<std::u16string>{u"b", u"c", u"--"}));
    EXPECT_EQ(ranged->GetMenu()->GetItem(0).command, 1000u);
    EXPECT_EQ(ranged->GetCheckedCommand(), 0u);

    std::vector<unsigned long> asked;
    unsigned long next = 7000;
    PlatformMenuHelperBase::IdAllocator allocator =
        std::make_shared<std::function<unsigned long(unsigned long)>>([&](unsigned long count) {
            asked.push_back(count);
            unsigned long first = next;
            next += count;
            return first;
        });
    auto allocated = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, allocator, false);
    manager->AddMenuHelper(allocated.get());
    manager->CreateUserWorkspace(u"d");
    manager->DeleteUserWorkspace(u"a");
    EXPECT_EQ(asked, (std::vector<unsigned long>{3, 1}));
    manager->RemoveMenuHelper(allocated.get());

    // A pool starting at 0: the command with ID 0 is never checked nor reported.
    auto fromZero = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, {0, 5}, false);
    fromZero->RebuildMenu();
    unsigned long command = 99;
    EXPECT_FALSE(fromZero->WorkspaceCmdForName(u"b", command)); // b is first from the top: ID 0
    EXPECT_EQ(command, 0u);
    EXPECT_TRUE(fromZero->WorkspaceCmdForName(u"c", command));
    EXPECT_EQ(command, 1u);
}

TEST_F(ManagerStories, LongNamesAreShortenedInTheMenuButKeptWholeForTheCommand) {
    Start(nullptr);
    std::u16string longName(150, u'x');
    longName += u"end";
    manager->CreateUserWorkspace(longName);
    auto helper = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, {10, 4}, false);
    helper->RebuildMenu();
    EXPECT_LE(helper->GetMenu()->GetItem(0).text.size(), 100u);
    std::u16string whole;
    ASSERT_TRUE(helper->WorkspaceNameForCmd(10, whole));
    EXPECT_EQ(whole, longName);
}

TEST_F(ManagerStories, TheMainWindowGetsItsRememberedPlaceOrTheDefaultOne) {
    manager = std::make_unique<Manager>(*workspace, saved, archived, settings, nullptr, false);
    std::vector<std::u16string> names;
    EXPECT_THROW(manager->GetWorkspaces(names), orvcore::config::Error); // not initialised yet
    manager->Initialize();
    // Without settings: maximised on the first monitor.
    manager->ApplyDefaultMainWindowSize();
    EXPECT_EQ(Desktop::Get().GetPlacement(appWindow).showCmd, 3u);
    // Remembered by a flush, given back later.
    RectT placed(150, 120, 900, 600);
    orvui::ui::WindowPlacement normal = Desktop::Get().GetPlacement(appWindow);
    normal.showCmd = 1;
    normal.normal = placed;
    Desktop::Get().SetPlacement(appWindow, normal);
    ASSERT_EQ(Desktop::Get().GetWindowRect(appWindow), placed);
    PropList empty;
    orvcore::proplist::utils::SavePropList(settings, empty);
    manager->FlushManagerSettings();
    Desktop::Get().SetWindowRect(appWindow, RectT(10, 10, 500, 400));
    manager->ApplyDefaultMainWindowSize();
    EXPECT_EQ(Desktop::Get().GetWindowRect(appWindow), placed);
}

TEST_F(ManagerStories, AddingOverABuiltInPlaceholderLaysItOutFirstThenTakesTheDocument) {
    BuiltIns builtIns;
    Start(&builtIns);
    BuildTwoFrames();
    PropList document;
    SaveWorkspace(*workspace, document, u"");
    ASSERT_TRUE(manager->AddWorkspace(u"Mixing", document, true));
    EXPECT_EQ(builtIns.builds, 1);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mixing");
    EXPECT_EQ(FrameTypes(), (std::vector<std::string>{"editor", "browser"}));
    ASSERT_NE(manager->GetWorkspaceTable().at(u"Mixing"), nullptr);
    EXPECT_FALSE(manager->AddWorkspace(u"", document, true));
}

TEST_F(ManagerStories, AReplacementThatCannotBeTakenLeavesTheScreenAndTheFilesAsTheyWere) {
    BuiltIns builtIns;
    Start(&builtIns);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Other");
    PropList document; // editor | browser
    manager->GetCurrentWorkspace(document);
    manager->CreateUserWorkspace(u"Mine");
    left->AddTab("mixer", true);
    std::string mine = WorkspaceUtils::LayoutString(*main);
    PropList foreign;
    foreign.SetValue("SomethingElse", true);

    // Over a built-in never selected: its layout had to be laid out first; the refused document
    // must not leave it on screen as the current workspace's.
    EXPECT_TRUE(Raises(orvcore::config::errors::InvalidWorkspace,
                       [&] { manager->AddWorkspace(u"Mixing", foreign, true); }));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Mine");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), mine);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Other"));
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), mine) << "the built-in's layout was saved as Mine's";

    // Replacing a file-backed workspace whose file cannot be written: the caller hears it and the
    // screen and the file stay as they were.
    manager->DefaultingToProjectWorkspace(); // nothing outgoing to save first
    std::u16string other = manager->GetWorkspaceTable().at(u"Other")->GetFilePath();
    std::string otherBefore = FileUtils::ReadWholeFile(other, 1 << 20);
    EXPECT_TRUE(Raises(
        orvcore::config::errors::CannotWriteFile, [&] { manager->AddWorkspace(u"Other", document, true); },
        10));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), mine);
    EXPECT_EQ(FileUtils::ReadWholeFile(other, 1 << 20), otherBefore);
    // With room it is replaced and current.
    ASSERT_TRUE(manager->AddWorkspace(u"Other", document, true));
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Other");
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
}

TEST_F(ShippedStories, ABuiltInResetsToItsBuilderAndAResetManagerKeepsShippedWorkspaces) {
    BuiltIns builtIns;
    StartShipping(&builtIns);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mixing"));
    main->GetFrame(0)->AddTab("editor", true);
    manager->RevertWorkspace(u"Mixing");
    EXPECT_EQ(main->GetFrame(0)->GetTabCount(), 1); // laid out by its builder again
    EXPECT_EQ(builtIns.builds, 2);
    EXPECT_THROW(manager->RevertWorkspace(u"Nobody"), orvcore::config::Error);

    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Colour"));
    manager->CreateUserWorkspace(u"Mine");
    manager->ResetWorkspaceMgr();
    EXPECT_FALSE(manager->HasCurrentWorkspace());
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Colour", u"Editing", u"Mixing"}));
    EXPECT_TRUE(FilesIn(saved).empty());
    EXPECT_TRUE(FilesIn(archived).empty());
    EXPECT_TRUE(FileUtils::FileExists(shipped.U16("Colour.xml"))); // shipped files are never touched
}

TEST_F(ManagerStories, ADamagedSettingsDocumentCountsAsNoneUntilTheNextFlushReplacesIt) {
    BuiltIns builtIns;
    prefs.Write("WSMgrCfg", "<prop.list><key>Work");
    Start(&builtIns);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    EXPECT_EQ(FileUtils::ReadWholeFile(settings, 1 << 20), "<prop.list><key>Work"); // left as it was
    manager->CreateUserWorkspace(u"Mine");
    manager->FlushManagerSettings();
    PropList doc;
    ASSERT_TRUE(orvcore::proplist::utils::LoadPropList(settings, doc, false));
    std::vector<std::u16string> names;
    doc.GetValue("UserNames", names);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Mine", u"Mine"})); // the archive, then the user file
}

TEST_F(ManagerStories, AMenuTheHelperMadeOutlivesTheHelperWhileTheHostHoldsIt) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    std::shared_ptr<orvui::utility::OS_Menu> held;
    {
        auto helper = PlatformMenuHelperBase::NewPlatformMenuHelper(nullptr, *manager, {500, 10}, false);
        held = helper->ShareMenu();
        ASSERT_EQ(held.get(), helper->GetMenu());
        manager->AddMenuHelper(helper.get());
        manager->RemoveMenuHelper(helper.get());
    }
    // The host that shows the menu still has it, with the commands as last rebuilt.
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(MenuTexts(*held), (std::vector<std::u16string>{u"Mine", u"--"}));
}

TEST_F(ShippedStories, AShippedWorkspaceThatTurnedUnreadableLeavesNoUserCopy) {
    StartShipping();
    std::string good = orvtest::ReadFile(shipped.Path() / "Colour.xml");
    shipped.Write("Colour.xml", "<plist><dict><key>ORV_Wrkspce"); // damaged after the start
    std::vector<std::u16string> savedBefore = FilesIn(saved);
    EXPECT_TRUE(
        Raises(orvcore::config::errors::InvalidWorkspace, [&] { manager->SetCurrentWorkspace(u"Colour"); }));
    EXPECT_EQ(FilesIn(saved), savedBefore);
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Colour"), nullptr); // still the system's placeholder
    // A file already standing under the copy's name is used as it is; unreadable, it is reported
    // and left where it is (not this manager's to delete).
    std::ofstream(orvcore::utility::UTF16to8(saved) + "/Colour.xml") << "not yet a document";
    EXPECT_TRUE(
        Raises(orvcore::config::errors::InvalidWorkspace, [&] { manager->SetCurrentWorkspace(u"Colour"); }));
    EXPECT_TRUE(FileUtils::FileExists(prefs.U16("SavedWorkspaces/Colour.xml")));
    EXPECT_EQ(manager->GetWorkspaceTable().at(u"Colour"), nullptr);
    FileUtils::RemoveFile(prefs.U16("SavedWorkspaces/Colour.xml"));
    // Mended, it is copied and opened as on a first choice.
    shipped.Write("Colour.xml", good);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Colour"));
    EXPECT_NE(manager->GetWorkspaceTable().at(u"Colour"), nullptr);
    EXPECT_EQ(FilesIn(saved).size(), savedBefore.size() + 1);
}

TEST_F(ManagerStories, ABuiltInWhoseCopyCannotBeRemovedStaysListedAcrossARestart) {
    BuiltIns builtIns;
    Start(&builtIns);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mixing")); // a user copy of the built-in
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    std::string copy = orvcore::utility::UTF16to8(manager->GetWorkspaceTable().at(u"Mixing")->GetFilePath());
    std::filesystem::remove(copy);
    std::filesystem::create_directories(std::filesystem::path(copy) / "inside");
    std::string settingsBefore = FileUtils::ReadWholeFile(settings, 1 << 20);
    EXPECT_TRUE(
        Raises(orvcore::config::errors::CannotWriteFile, [&] { manager->DeleteUserWorkspace(u"Mixing"); }));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    // The settings still list the built-in: were its copy lost later, the built-in would come back.
    EXPECT_EQ(FileUtils::ReadWholeFile(settings, 1 << 20), settingsBefore);

    // Without a settings document, deleting a user workspace writes none, and deleting a built-in
    // writes the built-ins still to come, so that it stays deleted.
    std::filesystem::remove_all(copy);
    manager->SaveWorkspace(u"Mixing"); // a file to remove again
    FileUtils::RemoveFile(settings);
    manager->CreateUserWorkspace(u"Mine");
    manager->DeleteUserWorkspace(u"Mine");
    EXPECT_FALSE(FileUtils::FileExists(settings));
    manager->DeleteUserWorkspace(u"Mixing");
    Restart(&builtIns);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Editing"});
}

TEST_F(ManagerStories, WhatInterruptedWritesLeftIsRemovedAtStartAndNothingElse) {
    Start(nullptr);
    BuildTwoFrames();
    manager->CreateUserWorkspace(u"Mine");
    manager.reset();
    namespace fs = std::filesystem;
    fs::path savedDir = prefs.Path() / "SavedWorkspaces", archivedDir = prefs.Path() / "ArchivedWorkspaces";
    auto make = [](fs::path const& path, std::string const& bytes, bool old) {
        std::ofstream(path, std::ios::binary) << bytes;
        if (old) {
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(2));
        }
    };
    // Left by writes a kill cut short, two hours ago: removed.
    std::vector<fs::path> leftovers{savedDir / ".UserWorkspace1.xml.tmp-a1B2c3",
                                    archivedDir / ".UserWorkspace7.xml.tmp-XyZ123",
                                    prefs.Path() / ".WSMgrCfg.tmp-q9w8e7", savedDir / "UserWorkspace9.xml",
                                    archivedDir / "UserWorkspace9.xml"};
    for (fs::path const& path : leftovers) {
        make(path, "", true);
    }
    make(savedDir / ".UserWorkspace2.xml.tmp-a1B2c3", "<plist", true);
    leftovers.push_back(savedDir / ".UserWorkspace2.xml.tmp-a1B2c3");
    // Not ours, or too young to be sure: kept.
    std::vector<fs::path> kept{savedDir / ".UserWorkspace3.xml.tmp-young1", // another process writing
                               savedDir / "UserWorkspace10.xml",            // just made
                               savedDir / "notes.txt",
                               savedDir / ".hidden",
                               savedDir / ".x.tmp-12345",    // five characters
                               savedDir / "MyWorkspace.xml", // empty, but not a name we give
                               prefs.Path() / ".Other.tmp-q9w8e7"};
    make(kept[0], "", false);
    make(kept[1], "", false);
    for (std::size_t i = 2; i < kept.size(); ++i) {
        make(kept[i], "", true);
    }
    Start(nullptr);
    for (fs::path const& path : leftovers) {
        EXPECT_FALSE(fs::exists(path)) << path << " is still there";
    }
    for (fs::path const& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path << " was removed";
    }
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mine"});
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mine"));
}
