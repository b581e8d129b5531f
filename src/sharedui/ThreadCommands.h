// Five console commands that put simulated work on the main thread, the processor-bound pool and
// a sub-executor, so that a developer can watch the thread panel show it. They are registered
// while a thread panel exists. Simulated work of s seconds waits at a closed gate for between s and
// 1.25 s seconds; a host or a test may put another function in its place (a test observes the work
// without waiting it out).
#pragma once

#include "host/core/Console.h"

#include <functional>
#include <string>

namespace orvworkspace::sharedui::commands {

using SimulatedWorkFunction = std::function<void(double seconds)>;
// Replaces the simulated work (an empty function puts the gate wait back).
void SetSimulatedWorkFunction(SimulatedWorkFunction work);
void SimulateWork(double seconds);
// How long the gate wait lasts for s seconds: s plus up to a quarter of s, at random, in ms.
long SimulatedMilliseconds(double seconds, int randomValue);

// A command's argument as a count: empty, not a number or 0 count as 1; a negative count runs
// nothing.
long CountArgument(std::u16string const& arguments);

class MainThreadNotifyExample : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override;
};
class CPUBoundMainThreadExample : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override;
};
class ExecuteCPUBoundExample : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override;
};
class ExecuteCPUBoundAsyncExample : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override;
};
class SubExecutorExample : public orvcore::console::Command {
public:
    void Execute(std::u16string const& arguments) override;
};

// The five, in the order they are registered.
char const* const ExampleCommandNames[] = {"thread.mainthreadnotify", "thread.mainthreadcpu",
                                           "thread.executecpubound", "thread.executecpuboundasync",
                                           "thread.subexecutor"};

// Registered by the first thread panel made, unregistered when the last one goes, so that closing
// one of two panels leaves the commands to the other.
void RegisterExampleCommands();
void UnregisterExampleCommands();

} // namespace orvworkspace::sharedui::commands
