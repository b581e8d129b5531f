// Editing, reading and writing the keyframe theme.
#include "host/ui/KeyframeTheme.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/FileUtils.h"
#include "host/core/PropListXml.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace orvui::ui {

// --- The reader ---

namespace {

// A linear scan that returns a pointer into the attribute list, or null when the key is absent; if
// a key repeats, the first one wins.
std::string const* Find(orvcore::xml::Attributes const& attributes, char const* key) {
    for (auto const& [name, value] : attributes) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

// Declared noreturn, so the checks in Number and StartElement go on with code that assumes the
// check passed.
void KeyframeThemeParser::Fail(int line, std::string const& problem) const {
    orvcore::config::ThrowError(orvcore::config::errors::MalformedXML, sourceName_, std::to_string(line),
                                problem);
}

// Reads with the classic locale, so "0.5" parses the same under any user locale. Requiring eof
// after the number rejects trailing text: "0.5x" or "0.5 " fails. Infinities and NaN are refused,
// and both bounds are inclusive, so at="1" passes and at="1.01" fails.
float KeyframeThemeParser::Number(orvcore::xml::Attributes const& attributes, char const* key, float low,
                                  float high, int line) const {
    std::string const* text = Find(attributes, key);
    if (!text) {
        Fail(line, std::string("no ") + key);
    }
    std::istringstream in(*text);
    in.imbue(std::locale::classic());
    float value = 0;
    if (!(in >> value) || !in.eof() || !std::isfinite(value) || value < low || value > high) {
        Fail(line, std::string(key) + " \"" + *text + "\" is out of range");
    }
    return value;
}

// Outside the theme element only <Theme version="1"> is accepted, and only once, since complete_
// rejects a second root after the first closes. Font and Color are taken only between colours
// (color_ < 0), and Key only inside a Color.
void KeyframeThemeParser::StartElement(std::string const& name, orvcore::xml::Attributes const& attributes,
                                       int line) {
    if (!inTheme_) {
        std::string const* version = Find(attributes, "version");
        if (name != "Theme" || complete_ || !version || *version != "1") {
            Fail(line, "not a theme file of version 1");
        }
        inTheme_ = true;
        brightness_ = Number(attributes, "brightness", 0, 1, line);
    } else if (name == "Font" && color_ < 0) {
        // The range 0..3 matches the four kinds ThemeFileText writes; "2.5" passes the range but
        // fails the whole-number check.
        float kindNumber = Number(attributes, "kind", 0, 3, line);
        if (kindNumber != std::floor(kindNumber)) {
            Fail(line, "kind is not a whole number");
        }
        int kind = int(kindNumber);
        std::string const* fontName = Find(attributes, "name");
        if (!fontName || fontName->empty()) {
            Fail(line, "a font without a name");
        }
        fonts_[static_cast<FontKind>(kind)] = *fontName;
    } else if (name == "Color" && color_ < 0) {
        // For example, index="284" sets color_ to 284, and it stays so until </Color> resets it to
        // -1.
        float index = Number(attributes, "index", 0, float(KeyframeThemeEditor::MaxIndex), line);
        if (index != std::floor(index)) {
            Fail(line, "index is not a whole number");
        }
        color_ = int(index);
        tracks_[color_]; // a colour without keys clears its track
    } else if (name == "Key" && color_ >= 0) {
        ThemeKeyValue key;
        // Keys are mapped by their position, so a second key with the same at replaces the first.
        float at = Number(attributes, "at", 0, 1, line);
        key.hue = Number(attributes, "h", 0, 360, line);
        key.saturation = Number(attributes, "s", 0, 1, line);
        key.brightness = Number(attributes, "b", 0, 1, line);
        key.alpha = Number(attributes, "a", 0, 1, line);
        std::string const* colour = Find(attributes, "color");
        // Only "1" or "true" give a colour key; any other text, or no attribute, gives false.
        key.color = colour && (*colour == "1" || *colour == "true");
        tracks_[color_][at] = key;
    } else {
        Fail(line, "unexpected <" + name + ">");
    }
}

// Leaving a Color makes any further Key an error until the next Color. Closing the Theme sets
// complete_, which Apply needs and which makes any later element fail in StartElement.
void KeyframeThemeParser::EndElement(std::string const& name) {
    if (name == "Color") {
        color_ = -1;
    } else if (name == "Theme") {
        inTheme_ = false;
        complete_ = true;
    }
}

// Nothing reaches theme_ before this point, so an error raised anywhere during parsing leaves the
// theme as it was. applied_ also guards against reusing the tracks, which are moved out below.
void KeyframeThemeParser::Apply() {
    if (!complete_ || applied_) {
        return;
    }
    applied_ = true;
    float brightness = brightness_;
    for (auto const& [kind, fontName] : fonts_) {
        theme_.SetFontName(kind, fontName);
    }
    // The file replaces the whole set: if the theme has tracks 10 and 284 and the file names only
    // 284, track 10 gets an empty entry here and is cleared below.
    for (auto const& [index, track] : theme_.GetColorTracks()) {
        if (tracks_.count(index) == 0) {
            tracks_[index]; // tracks the file does not name go
        }
    }
    for (auto& [index, track] : tracks_) {
        theme_.SetColorTrack(index, std::move(track));
    }
    // Set last, so the update of every colour runs after the new fonts and tracks are in place.
    theme_.SetBrightness(brightness, false); // updates every colour
}

void ReadThemeFile(Theme& theme, std::u16string const& path) {
    KeyframeThemeParser parser(theme, path);
    orvcore::xml::GetParser().ParseFile(path, parser);
}

// --- The writer ---

namespace {

// Nine significant digits are enough for any float to read back to the same value; the classic
// locale keeps the decimal point.
std::string Real(float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(9) << double(v); // enough digits to read back exactly
    return out.str();
}

// Text in an attribute: the document escapes, and the quote that closes the attribute.
std::string Escaped(std::string const& text) {
    std::string escaped;
    orvcore::proplist::detail::AppendEscaped(text, escaped);
    std::string out;
    // Runs after AppendEscaped, so the ampersand in each "&quot;" added here is not escaped a
    // second time.
    for (char c : escaped) {
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return out;
}

} // namespace

std::string ThemeFileText(Theme const& theme) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme version=\"1\" brightness=\"" +
                      Real(theme.GetBrightness()) + "\">\n";
    // All four kinds are written in this fixed order, which is the 0..3 range the reader accepts.
    for (FontKind kind : {FontKind::Normal, FontKind::Small, FontKind::Bold, FontKind::Title}) {
        out += "  <Font kind=\"" + std::to_string(int(kind)) + "\" name=\"" +
               Escaped(theme.GetFontName(kind)) + "\"/>\n";
    }
    // A track with no keys still writes an empty Color element, which the reader turns back into a
    // cleared track.
    for (auto const& [index, track] : theme.GetColorTracks()) {
        out += "  <Color index=\"" + std::to_string(index) + "\">\n";
        for (auto const& [at, key] : track) {
            out += "    <Key at=\"" + Real(at) + "\" h=\"" + Real(key.hue) + "\" s=\"" +
                   Real(key.saturation) + "\" b=\"" + Real(key.brightness) + "\" a=\"" + Real(key.alpha) +
                   "\" color=\"" + (key.color ? "1" : "0") + "\"/>\n";
        }
        out += "  </Color>\n";
    }
    return out + "</Theme>\n";
}

void WriteThemeFile(Theme const& theme, std::u16string const& path) {
    // The whole text is built before the file is touched.
    orvcore::utility::FileUtils::WriteFileAtomically(path, ThemeFileText(theme));
}

} // namespace orvui::ui
