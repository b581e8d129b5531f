// A manager story run again and again, each time with one more of its writes failing, as on a disk
// that fills up or fails at any moment: whatever write fails, the error reaches the caller, the
// screen and the listed workspaces stay as they were, no file under a final name is lost or
// half-written, and the next start lists what is on disk.
#include "manager/FaultyDisk.h"
#include "manager/ManagerStories.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "workspace/WorkspaceUtils.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace orvtest;
namespace fs = std::filesystem;

namespace {

struct Step {
    char const* what;
    std::function<void()> run;
    // A step whose failed write is not the caller's business: the manager's start-up keeps going
    // without its settings cache.
    bool quiet = false;
};

class WriteFaults : public ManagerStories {
protected:
    void SetUp() override {
        ManagerStories::SetUp();
        BuildTwoFrames();
        Ship(shipped, u"Colour");
        SaveWorkspace(*workspace, start, u"");
        SaveWorkspace(*workspace, handedOver, u"");
        PropList* frame = handedOver.GetSubList("TopLevelFrame-0")
                              ->GetSubList("Splitter")
                              ->GetSubList("Sub1")
                              ->GetSubList("Splitter")
                              ->GetSubList("Sub2")
                              ->GetSubList("Frame");
        frame->SetValue("TabIDs", std::vector<std::string>{"mixer"});
    }
    void TearDown() override {
        faultydisk::FailWrite(0);
        ManagerStories::TearDown();
    }

    // A first start on an empty preferences folder, with the arrangement the story starts from.
    void Fresh() {
        manager.reset();
        fs::remove_all(prefs.Path());
        fs::create_directories(prefs.Path());
        orvworkspace::workspaceutils::GetWorkspaceDirs(nullptr, saved, archived, settings);
        RestoreWorkspace(*workspace, start, true, true, false);
    }

    // The calls that answer false when they did nothing report a failure that way.
    struct Refused {};
    static void Reported(bool done) {
        if (!done) {
            throw Refused{};
        }
    }

    std::vector<Step> Story() {
        return {
            {"start", [&] { Start(&builtIns, &system); }, true},
            {"select a built-in", [&] { Reported(manager->SetCurrentWorkspace(u"Editing")); }},
            {"the user adds a tab", [&] { main->GetFrame(0)->AddTab("mixer", true); }},
            {"create", [&] { manager->CreateUserWorkspace(u"Mine"); }},
            {"select a system workspace", [&] { Reported(manager->SetCurrentWorkspace(u"Colour")); }},
            {"the user adds another", [&] { main->GetFrame(0)->AddTab("browser", true); }},
            {"save", [&] { manager->SaveWorkspace(u"Colour"); }},
            {"add", [&] { Reported(manager->AddWorkspace(u"Added", handedOver, false)); }},
            {"replace", [&] { Reported(manager->AddWorkspace(u"Mine", handedOver, true)); }},
            {"switch", [&] { Reported(manager->SetCurrentWorkspace(u"Editing")); }},
            {"reset", [&] { manager->RevertWorkspace(u"Mine"); }},
            {"delete a built-in", [&] { manager->DeleteUserWorkspace(u"Mixing"); }},
            {"delete", [&] { manager->DeleteUserWorkspace(u"Added"); }},
            {"project", [&] { manager->DefaultingToProjectWorkspace(); }},
            {"flush", [&] { manager->FlushManagerSettings(); }},
        };
    }

    // Every file under the preferences folder with its bytes, hidden ones included.
    std::map<std::string, std::string> Disk() const {
        std::map<std::string, std::string> files;
        for (auto const& entry : fs::recursive_directory_iterator(prefs.Path())) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), prefs.Path()).string()] =
                    FileUtils::ReadWholeFile(TempDir::PathU16(entry.path()), 1 << 22);
            }
        }
        return files;
    }

    struct Screen {
        std::u16string current;
        std::string layout;
        std::vector<std::u16string> names;
        bool operator==(Screen const& o) const {
            return current == o.current && layout == o.layout && names == o.names;
        }
    };
    Screen Look() const {
        return {manager ? manager->GetCurrentWorkspace() : u"", WorkspaceUtils::LayoutString(*main),
                manager ? Names() : std::vector<std::u16string>{}};
    }

    std::size_t Campaign(faultydisk::Flush kind);

    BuiltIns builtIns;
    TempDir shipped;
    ShippedWorkspaces system{shipped.U16()};
    PropList start, handedOver;
};

std::string Describe(std::vector<std::u16string> const& names) {
    std::string text;
    for (auto const& name : names) {
        text += orvcore::utility::UTF16to8(name) + " ";
    }
    return text;
}

} // namespace

// Runs the story once for each flush of the kind, that flush failing; returns how many there are.
// A failed file flush must be reported; a failed folder flush may not be (a file that replaced an
// older one counts as written), but when it is, it must have changed nothing either.
std::size_t WriteFaults::Campaign(faultydisk::Flush kind) {
    std::size_t writes = 0;
    for (std::size_t failing = 1;; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        Fresh();
        faultydisk::FailWrite(failing, kind);
        std::string failedIn;
        for (Step const& step : Story()) {
            bool hadFailed = faultydisk::Failed();
            Screen before = Look();
            std::map<std::string, std::string> diskBefore = Disk();
            bool raised = false;
            try {
                step.run();
            } catch (orvcore::config::Error const&) {
                raised = true;
            } catch (Refused const&) {
                raised = true;
            }
            if (hadFailed || !faultydisk::Failed()) {
                // Steps after the failure go on as usual: the story keeps working.
                continue;
            }
            failedIn = step.what;
            SCOPED_TRACE(step.what);
            if (step.quiet) {
                continue;
            }
            if (kind == faultydisk::Flush::File) {
                EXPECT_TRUE(raised) << "the failed write was not reported";
            }
            if (!raised) {
                continue;
            }
            Screen after = Look();
            EXPECT_EQ(after.current, before.current);
            EXPECT_EQ(after.layout, before.layout);
            EXPECT_EQ(after.names, before.names)
                << Describe(after.names) << "| was " << Describe(before.names);
            // No file is lost and none appears; a changed file was written whole (checked below).
            std::map<std::string, std::string> diskAfter = Disk();
            for (auto const& [file, bytes] : diskBefore) {
                EXPECT_TRUE(diskAfter.count(file)) << file << " was lost";
            }
            for (auto const& [file, bytes] : diskAfter) {
                EXPECT_TRUE(diskBefore.count(file)) << file << " was left behind";
            }
        }
        if (!faultydisk::Failed()) {
            writes = faultydisk::WritesSeen();
            break;
        }
        SCOPED_TRACE(std::string("failed in: ") + failedIn);
        faultydisk::FailWrite(0);
        // Every file under a final name is a whole document.
        for (auto const& [file, bytes] : Disk()) {
            PropList document;
            EXPECT_TRUE(orvcore::proplist::utils::LoadPropList(prefs.U16(file), document, false))
                << file << " is not a whole document";
            EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file << " was left behind";
        }
        // The next start lists what this one listed.
        std::vector<std::u16string> listed = Names();
        Restart(&builtIns, &system);
        EXPECT_EQ(Names(), listed) << Describe(Names()) << "| was " << Describe(listed);
        if (HasFailure()) {
            break;
        }
    }
    return writes;
}

TEST_F(WriteFaults, AnySingleFailedWriteIsReportedAndLosesNothing) {
    std::size_t writes = Campaign(faultydisk::Flush::File);
    // The story writes often enough for the campaign to mean something.
    EXPECT_GE(writes, 15u);
    RecordProperty("writes", static_cast<int>(writes));
}

TEST_F(WriteFaults, AFolderThatCannotBeFlushedLosesNothingAndLeavesNothingBehind) {
    std::size_t flushes = Campaign(faultydisk::Flush::Folder);
    EXPECT_GE(flushes, 15u);
    RecordProperty("folder flushes", static_cast<int>(flushes));
}
