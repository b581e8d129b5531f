// The keyframe theme's tools (its editor, KeyframeThemeEditor, is the theme itself): the reader of
// theme files (a handler for the core's streaming XML parser), and their writer. A theme file is
//
//   <Theme version="1" brightness="0.5">
//     <Font kind="0" name="DejaVu Sans"/>
//     <Color index="284"><Key at="0" h="210" s="0.4" b="0.2" a="1" color="1"/> ...</Color>
//   </Theme>
//
// with font kinds numbered as FontKind and keys at brightness positions 0..1. Nothing changes until
// the whole document has been read: a malformed or out-of-range file (or anything after the theme
// element) raises MalformedXML with its line and leaves the theme as it was, so a parser may be
// handed straight to GetParser().ParseFile. Numbers are written and read with a point, whatever
// the locale. What the writer
// writes, the reader reads back to the same tracks.
#pragma once

#include "host/core/XmlParser.h"
#include "host/ui/Theme.h"

#include <map>
#include <string>

namespace orvui::ui {

class KeyframeThemeParser : public orvcore::xml::Handler {
public:
    explicit KeyframeThemeParser(Theme& theme, std::u16string sourceName = u"theme")
        : theme_(theme)
        , sourceName_(std::move(sourceName)) {}

    void StartElement(std::string const& name, orvcore::xml::Attributes const& attributes, int line) override;
    void EndElement(std::string const& name) override;
    // The end of a document that raised nothing applies what was read (see Apply).
    void EndDocument() override { Apply(); }
    // Puts what a whole theme element held into the theme (its brightness, fonts and every track,
    // replacing the old ones) and updates it; once only, and nothing before the element's end.
    void Apply();

private:
    [[noreturn]] void Fail(int line, std::string const& problem) const;
    float Number(orvcore::xml::Attributes const& attributes, char const* key, float low, float high,
                 int line) const;

    Theme& theme_;
    std::u16string sourceName_;
    bool inTheme_ = false;
    bool complete_ = false;
    bool applied_ = false;
    float brightness_ = 0.5f;
    std::map<FontKind, std::string> fonts_;
    std::map<int, ColorTrack> tracks_;
    int color_ = -1;
};

// Reads a theme file into the theme (through the core's XML parser) and updates it; raises
// CannotReadFile or MalformedXML, changing nothing.
void ReadThemeFile(Theme& theme, std::u16string const& path);
// The theme as a theme file's text, and written to a file (raises CannotWriteFile).
std::string ThemeFileText(Theme const& theme);
void WriteThemeFile(Theme const& theme, std::u16string const& path);

} // namespace orvui::ui
