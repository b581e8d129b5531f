// The streaming XML parser: what a handler hears, in order and with lines, and malformed or hostile
// documents refused with their line before the handler hears anything.
#include "host/core/XmlParser.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"

#include <gtest/gtest.h>

using namespace orvcore::xml;

namespace {

// Turns each event into one string so a whole parse can be compared as a list.
class Recording : public Handler {
public:
    void StartElement(std::string const& name, Attributes const& attributes, int line) override {
        // A start reads as "<name@line", followed by " key=value" for each attribute in the order
        // the Attributes give them.
        std::string event = "<" + name + "@" + std::to_string(line);
        for (auto const& [key, value] : attributes) {
            event += " " + key + "=" + value;
        }
        events.push_back(event);
    }
    void Text(std::string const& text, int line) override {
        events.push_back("'" + text + "'@" + std::to_string(line));
    }
    // An end carries no line, so the string has none.
    void EndElement(std::string const& name) override { events.push_back("/" + name); }
    std::vector<std::string> events;
};

} // namespace

TEST(XmlParser, AHandlerHearsElementsAttributesAndTextInOrderWithTheirLines) {
    Recording heard;
    // The declaration and the comment give no events, and whitespace between elements gives no
    // Text; the self-closing Key gives a start and an end, and &amp; reaches the handler as &.
    GetParser().Parse("<?xml version=\"1.0\"?>\n"
                      "<Theme version=\"1\" brightness=\"0.5\">\n"
                      "  <!-- a comment -->\n"
                      "  <Color index=\"284\">\n"
                      "    <Key at=\"0\" h=\"210\"/>\n"
                      "  </Color>\n"
                      "  <Name>Dark &amp; cool</Name>\n"
                      "</Theme>\n",
                      heard, u"theme.xml");
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"<Theme@2 version=1 brightness=0.5", "<Color@4 index=284",
                                        "<Key@5 at=0 h=210", "/Key", "/Color", "<Name@7", "'Dark & cool'@7",
                                        "/Name", "/Theme"}));
}

TEST(XmlParser, MalformedAndHostileDocumentsAreRefusedWithTheirLineAndNothingHeard) {
    // Returns the refusal's message after checking it is the MalformedXML error and that the
    // handler heard nothing at all.
    auto refused = [](std::string const& text) {
        Recording heard;
        try {
            GetParser().Parse(text, heard, u"bad.xml");
        } catch (orvcore::config::Error const& e) {
            EXPECT_EQ(e.Facility(), orvcore::config::errors::MalformedXML.facility);
            EXPECT_EQ(e.Code(), orvcore::config::errors::MalformedXML.code);
            EXPECT_TRUE(heard.events.empty()) << "the handler heard part of a bad document";
            return e.Message();
        }
        // An accepted document returns an empty message, so every check on the message after it
        // fails too.
        ADD_FAILURE() << "accepted: " << text.substr(0, 60);
        return std::u16string();
    };
    EXPECT_EQ(refused("<Theme>\n  <Color>\n</Theme>\n"),
              u"The XML document 'bad.xml' is malformed at line 3: Start-end tags mismatch.");
    EXPECT_NE(refused("").find(u"at line 1"), std::u16string::npos);
    EXPECT_NE(refused("just text").find(u"at line 1"), std::u16string::npos);
    // 300 nested elements, one per line, closed in order, so only the depth is wrong.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<a>\n";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</a>";
    }
    EXPECT_NE(refused(deep).find(u"nested too deeply"), std::u16string::npos);
}
