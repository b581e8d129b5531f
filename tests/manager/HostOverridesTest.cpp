// A host written the way a host author writes one: every provider, storage and menu-helper function
// a host may override, declared with `override` exactly as the manager's documentation gives them
// (names, parameters, no const but on FindWorkspace). If a signature in the library drifts, this
// file stops compiling or a slot goes uncalled; the story checks that each one is reached.
#include "manager/ManagerStories.h"

#include "manager/PlatformMenuHelperBase.h"

#include <set>

using namespace orvtest;

namespace {

using Calls = std::multiset<std::string>;

// Holds one file path and records every GetFilePath call in the shared multiset. HostStorage hands
// these entries out for system, user and archived workspaces, so each load, save and delete
// through an entry reaches this slot. The multiset is held by reference and must outlive the
// entry.
class HostEntry : public WorkspaceEntryImplData {
public:
    HostEntry(std::u16string path, Calls& calls)
        : path_(std::move(path))
        , calls_(calls) {}
    std::u16string GetFilePath() override {
        calls_.insert("GetFilePath");
        return path_;
    }

private:
    std::u16string path_;
    Calls& calls_;
};

// Offers exactly one built-in workspace, "Editing", and claims localized names, so the manager
// also asks for the string keys.
class HostBuiltIns : public BuiltInWorkspaceProviderBase {
public:
    explicit HostBuiltIns(Calls& calls)
        : calls_(calls) {}
    void GetWorkspaces(std::vector<std::u16string>& out) override {
        calls_.insert("BuiltIn::GetWorkspaces");
        out.push_back(u"Editing");
    }
    bool SupportsLocalizedWorkspaceNames() override {
        calls_.insert("SupportsLocalizedWorkspaceNames");
        return true;
    }
    void GetWorkspaceStringKeys(std::list<std::string>& keys) override {
        calls_.insert("GetWorkspaceStringKeys");
        keys.push_back("$$$/host/workspaces/Editing=Editing");
    }
    // Returns null for any name but "Editing", so only that one can be built from this provider.
    // Its layout is a single editor frame at the given rectangle.
    std::unique_ptr<WorkspaceBuilder> CreateWorkspaceBuilder(std::u16string const& name,
                                                             Workspace& ws) override {
        calls_.insert("CreateWorkspaceBuilder");
        if (name != u"Editing") {
            return nullptr;
        }
        auto builder = std::make_unique<WorkspaceBuilder>(ws, true, false);
        builder->AddWindow(std::make_unique<FrameBuilder>("editor"), RectT(100, 80, 1000, 700), "");
        return builder;
    }

private:
    Calls& calls_;
};

// Forwards both provider queries to the base after recording them. The base answers from the name
// list that Adopt installs, so both queries know only the names PopulateSystemWorkspaces found in
// the folder.
class HostSystem : public SystemWorkspaceProviderBase {
public:
    HostSystem(std::u16string folder, Calls& calls)
        : folder_(std::move(folder))
        , calls_(calls) {}
    void GetWorkspaces(std::vector<std::u16string>& out) override {
        calls_.insert("System::GetWorkspaces");
        SystemWorkspaceProviderBase::GetWorkspaces(out);
    }
    void GetSystemWorkspaceFolder(std::u16string& folder) override {
        calls_.insert("GetSystemWorkspaceFolder");
        folder = folder_;
    }
    // The function is const yet still records the call: calls_ is a reference member, and const
    // does not reach through it.
    bool FindWorkspace(std::u16string const& name) const override {
        calls_.insert("FindWorkspace");
        return SystemWorkspaceProviderBase::FindWorkspace(name);
    }
    // What a host's own storage calls when it has read the folder (the name list is the provider's).
    void Adopt(std::vector<std::u16string> names) { InitWorkspaceNameList(std::move(names)); }

private:
    std::u16string folder_;
    Calls& calls_;
};

// Storage of a host's own: documents as files in one folder, the settings in another file, the
// system workspaces read from the provider's folder. Every slot records that it was called.
class HostStorage : public ManagerBase {
public:
    // Both the TempDir and the multiset are held by reference, so they must outlive this object.
    // In the story both are declared before the block that holds the host.
    HostStorage(Workspace& ws, HostBuiltIns* builtIn, HostSystem* system, TempDir const& folder, Calls& calls)
        : ManagerBase(ws, builtIn, system, false)
        , system_(system)
        , folder_(folder)
        , calls_(calls) {}
    ~HostStorage() override = default;

    void FlushManagerSettings() override {
        calls_.insert("FlushManagerSettings");
        ManagerBase::FlushManagerSettings();
    }

protected:
    // Derives each name from the file path: "/tmp/x/Shipped.xml" is cut after its last '/' to
    // "Shipped.xml", then before its first '.' to "Shipped". A path with no '/' keeps its whole
    // text, because npos + 1 is 0. The workspaces table gets a null placeholder, and emplace
    // leaves an existing key untouched.
    void PopulateSystemWorkspaces(Table& workspaces, Table& systems) override {
        calls_.insert("PopulateSystemWorkspaces");
        std::u16string folder;
        SystemProvider()->GetSystemWorkspaceFolder(folder);
        std::vector<std::u16string> files, names;
        FileUtils::ContainedFiles(folder, files);
        for (std::u16string const& file : files) {
            std::u16string name = file.substr(file.find_last_of(u'/') + 1);
            name = name.substr(0, name.find(u'.'));
            systems[name] = std::make_unique<HostEntry>(file, calls_);
            workspaces.emplace(name, nullptr);
            names.push_back(name);
        }
        system_->Adopt(names);
    }
    // Loads nothing, so each run of this storage starts with no user workspaces.
    void PopulateUserWorkspaces(Table&, Table&) override { calls_.insert("PopulateUserWorkspaces"); }
    std::unique_ptr<WorkspaceEntryImplData> DoCreateUserWorkspace(std::u16string const&) override {
        calls_.insert("DoCreateUserWorkspace");
        // Files are numbered user1.xml, user2.xml and so on, in creation order. The workspace name
        // never appears in the file name.
        return std::make_unique<HostEntry>(folder_.U16("user" + std::to_string(++made_) + ".xml"), calls_);
    }
    void DoSaveWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry) override {
        calls_.insert("DoSaveWorkspace");
        PropList document;
        orvworkspace::workspace::SaveWorkspace(GetWorkspace(), document, name);
        // Serializes the live workspace under the given name and writes it to the entry's own
        // path.
        orvcore::proplist::utils::SavePropList(entry->GetFilePath(), document);
    }
    bool DoDeleteWorkspace(std::u16string const&, WorkspaceEntryImplData* entry) override {
        calls_.insert("DoDeleteWorkspace");
        // The manager receives the result of the file removal as the result of the delete.
        return FileUtils::RemoveFile(entry->GetFilePath());
    }
    void DoLoadWorkspace(std::u16string const&, WorkspaceEntryImplData* entry, PropList& out) override {
        calls_.insert("DoLoadWorkspace");
        orvcore::proplist::utils::LoadPropList(entry->GetFilePath(), out, true);
    }
    bool LoadManagerSettings(PropList& list) override {
        calls_.insert("LoadManagerSettings");
        // The settings live only in memory. Before any save, or after ClearManagerSettings, there
        // is nothing to load, and the call reports false.
        if (settingsWritten_.IsEmpty()) {
            return false;
        }
        list = settingsWritten_;
        return true;
    }
    void SaveManagerSettings(PropList& list) override {
        calls_.insert("SaveManagerSettings");
        settingsWritten_ = list;
    }
    void ClearManagerSettings() override {
        calls_.insert("ClearManagerSettings");
        settingsWritten_.Clear();
    }
    std::u16string GetUserWorkspaceFolder() override {
        calls_.insert("GetUserWorkspaceFolder");
        return folder_.U16();
    }
    std::unique_ptr<WorkspaceEntryImplData> DoArchiveWorkspace(std::u16string const& fileName) override {
        calls_.insert("DoArchiveWorkspace");
        return std::make_unique<HostEntry>(folder_.U16("archive-" + orvcore::utility::UTF16to8(fileName)),
                                           calls_);
    }

public:
    // This member is public so a story can look at what the manager last saved.
    PropList settingsWritten_;

private:
    HostSystem* system_;
    TempDir const& folder_;
    Calls& calls_;
    int made_ = 0;
};

// A menu of the host's own: a list of item texts.
class HostMenu : public PlatformMenuHelperBase {
public:
    // Init runs in the derived constructor body, after calls_ is bound, so any virtual calls it
    // makes reach this class's overrides. The id range passed to the base is 5000 to 5100.
    HostMenu(ManagerBase& manager, Calls& calls)
        : PlatformMenuHelperBase(nullptr, manager, std::make_pair(5000UL, 5100UL), false)
        , calls_(calls) {
        Init();
    }
    unsigned long GetNumberMenuItems() override {
        calls_.insert("GetNumberMenuItems");
        return static_cast<unsigned long>(items.size());
    }
    // Each new item goes to the front, so the list reads in reverse order of insertion.
    // DeleteFirstItem removes from that same front. The id is ignored.
    void InsertMenuW(std::u16string const& text, unsigned long) override {
        calls_.insert("InsertMenuW");
        items.insert(items.begin(), text);
    }
    void InsertSeparator() override {
        calls_.insert("InsertSeparator");
        items.insert(items.begin(), u"-");
    }
    void DeleteFirstItem() override {
        calls_.insert("DeleteFirstItem");
        items.erase(items.begin());
    }
    // Check marks are only recorded, not stored, so items holds text alone.
    void SetMenuCheck(unsigned long, bool) override { calls_.insert("SetMenuCheck"); }

    std::vector<std::u16string> items;

private:
    Calls& calls_;
};

class HostOverrides : public ManagerStories {};

} // namespace

TEST_F(HostOverrides, TheManagerCallsEverySlotAHostOverrides) {
    Calls calls;
    TempDir storage, shipped;
    // The main window starts with one editor frame, and one system workspace file named "Shipped"
    // is placed in the shipped folder.
    BuildLayout(*main, "editor");
    Ship(shipped, u"Shipped");
    HostBuiltIns builtIns(calls);
    HostSystem system(shipped.U16(), calls);
    {
        HostStorage host(*workspace, &builtIns, &system, storage, calls);
        // Initialize fills the tables through the Populate slots and reads the settings, so the
        // system provider's name list exists from here on.
        host.Initialize();
        // The system provider's own two queries are the host's to make; through the base they reach
        // the host's overrides and answer with the names the manager found in the folder.
        SystemWorkspaceProviderBase& asProvider = system;
        // The provider is called through its base reference, so the calls reach the overrides as
        // the manager's own calls would.
        std::vector<std::u16string> shippedNames;
        asProvider.GetWorkspaces(shippedNames);
        EXPECT_EQ(shippedNames, std::vector<std::u16string>{u"Shipped"});
        EXPECT_TRUE(asProvider.FindWorkspace(u"Shipped"));
        HostMenu menu(host, calls);
        host.AddMenuHelper(&menu);
        // "Editing" is known only from the built-in provider, so switching to it goes through
        // CreateWorkspaceBuilder.
        ASSERT_TRUE(host.SetCurrentWorkspace(u"Editing"));
        host.CreateUserWorkspace(u"Mine"); // made, saved, archived
        ASSERT_TRUE(host.SetCurrentWorkspace(u"Shipped"));
        host.RevertWorkspace(u"Shipped");
        ASSERT_TRUE(host.SetCurrentWorkspace(u"Mine"));
        // The workspace deleted here is the current one, which takes the delete through
        // DoDeleteWorkspace and the entry's file path.
        host.DeleteUserWorkspace(u"Mine");
        ManagerBase& asManager = host; // the flush a host's own code calls, through the base
        asManager.FlushManagerSettings();
        host.ResetWorkspaceMgr();
        // The menu was declared after the host and is destroyed first. Removing the helper here
        // means the host is not left pointing at a destroyed menu.
        host.RemoveMenuHelper(&menu);
        EXPECT_FALSE(menu.items.empty()) << "the host's menu was never filled";
    }
    // The check runs after the block ends, so calls made while the host is destroyed count as
    // well.
    for (char const* slot : {"GetFilePath",
                             "BuiltIn::GetWorkspaces",
                             "SupportsLocalizedWorkspaceNames",
                             "GetWorkspaceStringKeys",
                             "CreateWorkspaceBuilder",
                             "System::GetWorkspaces",
                             "GetSystemWorkspaceFolder",
                             "FindWorkspace",
                             "FlushManagerSettings",
                             "PopulateSystemWorkspaces",
                             "PopulateUserWorkspaces",
                             "DoCreateUserWorkspace",
                             "DoSaveWorkspace",
                             "DoDeleteWorkspace",
                             "DoLoadWorkspace",
                             "LoadManagerSettings",
                             "SaveManagerSettings",
                             "ClearManagerSettings",
                             "GetUserWorkspaceFolder",
                             "DoArchiveWorkspace",
                             "GetNumberMenuItems",
                             "InsertMenuW",
                             "InsertSeparator",
                             "DeleteFirstItem",
                             "SetMenuCheck"}) {
        // Only presence is checked, not how many times a slot was called.
        EXPECT_NE(calls.count(slot), 0u) << slot << " was never called";
    }
}
