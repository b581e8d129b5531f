// The entry points of the fuzzers, shared with the test that replays every kept input: each takes
// one input and checks what must hold for any input, however damaged. A violation is reported on
// the standard error stream and ends the process (std::abort), which both libFuzzer and the replay
// test see as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvfuzz {

// The property-list reader: any text is read or refused with the library's error; what is read
// writes a text that reads back and writes the same text again.
void PropListReader(std::uint8_t const* data, std::size_t size);

// Restoring a workspace document into a workspace holding a few panels: a refused document leaves
// the workspace as it was; a restored one has a sound split tree in every window, loses and makes
// no panel beyond what it names, and saving, restoring and saving again gives the same document.
void WorkspaceRestore(std::uint8_t const* data, std::size_t size);

// The manager's start over a preferences folder filled from the input: parts separated by a line
// "--8<--" become the settings document, then user workspace files and archive copies in turn.
// The manager starts, lists, switches to every listed workspace (refusals are fine), flushes, and a
// second start lists the same names.
void ManagerStart(std::uint8_t const* data, std::size_t size);

// Writes a seed corpus for each target into folder/proplist, folder/restore and folder/manager:
// documents the library itself saves from a few arrangements (tabs, splits, a floating window, a
// bar, a maximised frame, closed tabs and windows), a settings document, and property lists of
// every kind of value.
void WriteSeeds(std::string const& folder);

// Names the input being replayed, for the report of a finding ("" for none).
void SetInputName(std::string const& name);

// The part separator of ManagerStart's input.
inline constexpr char const* PartSeparator = "\n--8<--\n";

} // namespace orvfuzz
