// The console: named commands a host registers (CommandRegistry), and the process-wide console that
// runs command lines and batch files and keeps what they print (Console). A command line is the
// command's name, then its argument text. An unknown name, or a command that throws, prints a clear
// message and changes nothing else; a batch file runs line by line ('#' starts a comment), an error
// names the file and the line, and the batch goes on. Built in: "help [prefix]", "echo TEXT",
// "clear", "exec FILE", "debug SECTION KEY [VALUE]" (sets or, without a value, removes a debug
// setting) and "trace CHANNEL VOLUME". Everything here may be used from any thread; listeners hear
// what is written on the writing thread.
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvcore::console {

class Command {
public:
    virtual ~Command() = default;
    // Runs with the text after the command's name; a bad argument is reported by throwing.
    virtual void Execute(std::u16string const& arguments) = 0;
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;

class CommandRegistry {
public:
    // Registering a name again replaces its description and factory, keeping its place.
    static void RegisterCommand(std::string const& name, std::u16string const& description,
                                CommandFactory factory);
    // The same with a UTF-8 description (as hosts write them in narrow literals).
    static void RegisterCommand(std::string const& name, std::string const& description,
                                CommandFactory factory);
    static void RegisterCommand(std::string const& name, char const* description, CommandFactory factory) {
        RegisterCommand(name, std::string(description ? description : ""), std::move(factory));
    }
    static void UnregisterCommand(std::string const& name);
    static bool HasCommand(std::string const& name);
    // Names and descriptions in registration order; with a prefix, the names that start with it.
    static std::vector<std::pair<std::string, std::u16string>> ListCommands(std::string const& prefix = {});
    // A new command of that name, or null when there is none.
    static std::unique_ptr<Command> CreateCommand(std::string const& name);

private:
    struct Entry {
        std::string name;
        std::u16string description;
        CommandFactory factory;
    };
    static std::mutex& Mutex();
    static std::vector<Entry>& Entries();
};

class Console {
public:
    using Listener = std::function<void(std::u16string const& written)>;

    // The process's console; its built-in commands are registered on first use.
    static Console& Get();

    // Runs one command line; false when the command is unknown or failed (the reason is printed).
    bool ProcessCommand(std::u16string const& line);
    // Runs a batch file; false when it could not be read or any line failed.
    bool ExecuteBatchFile(std::u16string const& path);
    // Prints a line.
    void Echo(std::u16string const& text);
    // Posts UTF-8 text as it is (a trace, a job's report): it shows in the console among the
    // commands, and in the output, which holds posted text alone.
    void PostBuffer(std::string const& utf8);
    void Write(std::u16string const& text);
    // A stream for posted text, one per thread so that threads never mix their pieces: what is
    // written goes out at each line's end and at a flush. Wide characters are Unicode code points.
    std::wostream& Out();
    // Everything printed and posted (the console's transcript), and the posted text alone. Each
    // keeps about its last MaxOutput characters, dropping whole lines from the front.
    std::u16string GetOutput() const;
    std::u16string GetPostedOutput() const;
    void ClearOutput();
    static constexpr std::size_t MaxOutput = std::size_t(1) << 20;
    // Copies everything written from now on into a UTF-8 file until CloseLog; false when the file
    // cannot be opened.
    bool OpenLog(std::u16string const& path);
    void CloseLog();

    // Views hear what is written and when the output is cleared (an empty text).
    std::size_t AddListener(Listener listener);
    void RemoveListener(std::size_t id);

    // Batch files may run others; this deep, the next one is refused rather than looping forever.
    static constexpr int MaxBatchDepth = 16;

private:
    Console();
    bool RunLine(std::u16string const& line, std::u16string const& where);
    void Notify(std::u16string const& text);
    void Append(std::u16string const& text, bool posted);

    mutable std::mutex mutex_;
    std::u16string output_;
    std::u16string posted_;
    std::ofstream log_;
    std::map<std::size_t, Listener> listeners_;
    std::size_t nextListener_ = 1;
};

} // namespace orvcore::console
