// The XML form of property lists: exact bytes, faithful round trips, and refusal of bad documents
// without touching the caller's list.
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/PropListUtils.h"
#include "host/core/PropListXml.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using orvcore::config::Error;
using orvcore::proplist::PropList;
using namespace orvcore::proplist::utils;
using orvtest::TempDir;
namespace fs = std::filesystem;

namespace {

// Writes the list as a bare prop.list fragment, with no document head or prop.map wrapper, and
// reads it into a fresh list. Callers compare the result with the input, so any kind, key or byte
// the writer and reader do not agree on shows up as inequality. ReadPropList throws Error on text
// it refuses, which fails the calling test.
PropList RoundTrip(PropList const& list) {
    std::string xml;
    list.OutputAsXMLFragment(xml);
    PropList back;
    ReadPropList(xml, back);
    return back;
}

// Every value kind, extremes included, nested two levels.
PropList EveryKind() {
    // Callers compare this list with its own read-back for equality, so every value here must
    // survive being printed with six significant digits.
    PropList list;
    list.SetValue("utf8", "Gr\xC3\xBC\xC3\x9F"
                          "e \xF0\x9F\x8E\xAC");
    list.SetValue("utf16", u"\u65E5\u672C");
    list.SetValue("empty", "");
    // The length is passed explicitly, and the bytes are not valid UTF-8, so this checks that a
    // byte string keeps its kind and its exact bytes.
    list.SetByteString("bytes", std::string("\x01\x7F\xFE\xFF", 4));
    list.SetValue("intMin", std::int32_t(INT32_MIN));
    list.SetValue("intMax", std::int32_t(INT32_MAX));
    list.SetValue("uintMax", std::uint32_t(UINT32_MAX));
    list.SetValue("float", 4.5f);
    list.SetValue("double", -0.015625);
    // 1.79769e308 already has six significant digits, so it reads back unchanged. DBL_MAX itself
    // would read back as 1.79769e308 (the RealNumbers test shows this) and break equality. Where
    // doubles cannot exceed 1e308, 0.0 is used instead.
    list.SetValue("huge", DBL_MAX > 1e308 ? 1.79769e308 : 0.0);
    list.SetValue("yes", true);
    list.SetValue("no", false);
    list.SetValue("ints", std::vector<std::int32_t>{0, -1, INT32_MAX});
    // An empty int list and the empty sub-list below check that empty containers come back with
    // their kind, not as missing keys.
    list.SetValue("noInts", std::vector<std::int32_t>{});
    list.SetValue("names8", std::vector<std::string>{"a", "", "<&>"});
    list.SetValue("names16", std::vector<std::u16string>{u"\u00E9", u" "});
    PropList* sub = list.NewSubList("sub");
    sub->SetValue("depth", 1);
    sub->NewSubList("deeper")->SetValue("depth", 2);
    list.NewSubList("emptySub");
    return list;
}

// Runs f and returns the Error it throws. Other exception types propagate and fail the test
// through gtest. If nothing is thrown, a failure is recorded and an Error built from zeros and
// empty text is returned, so the caller's own checks on it also fail instead of crashing.
Error CatchError(std::function<void()> const& f) {
    try {
        f();
    } catch (Error const& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return Error(0, "", 0, 0, false, u"");
}

} // namespace

// Pins the writer's output byte for byte. CRLF follows every tag, and pairs come in byte order, so
// "B" precedes "a" and "b". In text only &, < and > are escaped, while quotes stay literal. Reals
// print without a trailing ".0", and ints carry signedness and size attributes. An empty sub-list
// is written as an open and close pair.
TEST(PropListDocument, ExactBytesOfASmallDocument) {
    PropList list;
    list.SetValue("b", 1);
    list.SetValue("B", "x<&>'\"");
    list.SetValue("a", true);
    list.SetValue("f", 4.5f);
    list.SetValue("d", 19.0);
    list.SetValue("u", std::uint32_t(3));
    list.NewSubList("n");
    std::string expected =
        "<?xml version='1.0'?>\r\n"
        "<prop.map version='4'>\r\n"
        "<prop.list>\r\n"
        "<prop.pair>\r\n<key>B</key>\r\n<ustring>x&lt;&amp;&gt;'\"</ustring>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>a</key>\r\n<true/>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>b</key>\r\n<int type='signed' size='32'>1</int>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>d</key>\r\n<double>19</double>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>f</key>\r\n<float>4.5</float>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>n</key>\r\n<prop.list>\r\n</prop.list>\r\n</prop.pair>\r\n"
        "<prop.pair>\r\n<key>u</key>\r\n<int type='unsigned' size='32'>3</int>\r\n</prop.pair>\r\n"
        "</prop.list>\r\n"
        "</prop.map>\r\n";
    EXPECT_EQ(DocumentText(list), expected);

    TempDir tmp;
    SavePropList(tmp.U16("doc.xml"), list);
    // The saved file must hold exactly DocumentText, with nothing added around it.
    EXPECT_EQ(orvtest::ReadFile(tmp.Path() / "doc.xml"), expected);
}

// Each list kind gets an array element whose type attribute names the element kind. An empty
// UTF-16 list still writes its typed array, so the reader can restore the kind even with no
// children.
TEST(PropListDocument, ListKindsHaveTheirOwnElements) {
    PropList list;
    list.SetValue("i", std::vector<std::int32_t>{1, -2});
    list.SetValue("s", std::vector<std::string>{"x"});
    list.SetValue("w", std::vector<std::u16string>{});
    std::string xml;
    list.OutputAsXMLFragment(xml);
    EXPECT_EQ(xml,
              "<prop.list>\r\n"
              "<prop.pair>\r\n<key>i</key>\r\n<array type='int32'>\r\n"
              "<int type='signed' size='32'>1</int>\r\n<int type='signed' size='32'>-2</int>\r\n"
              "</array>\r\n</prop.pair>\r\n"
              "<prop.pair>\r\n<key>s</key>\r\n<array type='utf8'>\r\n<ustring>x</ustring>\r\n</array>\r\n"
              "</prop.pair>\r\n"
              "<prop.pair>\r\n<key>w</key>\r\n<array type='utf16'>\r\n</array>\r\n</prop.pair>\r\n"
              "</prop.list>\r\n");
}

TEST(PropListDocument, RealNumbersUseSixSignificantDigits) {
    PropList list;
    list.SetValue("a", 4.5);
    list.SetValue("b", 19.0f);
    list.SetValue("c", DBL_MAX);
    list.SetValue("d", 1.0 / 3.0);
    list.SetValue("e", 1234567.0);
    list.SetValue("f", 0.1f);
    list.SetValue("g", -0.0);
    std::string xml;
    list.OutputAsXMLFragment(xml);
    // Printing follows six-significant-digit rules. For example, 1.0/3.0 gives 0.333333, 1234567
    // gives 1.23457e+06, and DBL_MAX gives 1.79769e+308. Negative zero keeps its sign, and 19.0f
    // prints as 19.
    for (char const* text : {"<double>4.5</double>", "<float>19</float>", "<double>1.79769e+308</double>",
                             "<double>0.333333</double>", "<double>1.23457e+06</double>",
                             "<float>0.1</float>", "<double>-0</double>"}) {
        EXPECT_NE(xml.find(text), std::string::npos) << text << " not in\n" << xml;
    }
    // Reading back yields the printed value, not the stored one: "d" now equals 0.333333 exactly,
    // and "c" is no longer DBL_MAX.
    PropList back = RoundTrip(list);
    double d = 0;
    EXPECT_TRUE(back.GetValue("d", d));
    EXPECT_EQ(d, 0.333333);
    EXPECT_TRUE(back.GetValue("c", d));
    EXPECT_EQ(d, 1.79769e308);
}

// Infinities and subnormal values must print as text the reader accepts. The checks only require
// that the values keep their sign, their infinity or their rough size, not exact bits. "ninf" is
// stored as a float and read back as one.
TEST(PropListDocument, ExtremeRealsReadBackInsteadOfBreakingTheDocument) {
    PropList list;
    list.SetValue("inf", HUGE_VAL);
    list.SetValue("ninf", -HUGE_VALF);
    list.SetValue("tinyDouble", 4.9406564584124654e-324);
    list.SetValue("tinyFloat", 1e-40f);
    PropList back = RoundTrip(list);
    double d = 0;
    float f = 1;
    EXPECT_TRUE(back.GetValue("inf", d));
    EXPECT_EQ(d, HUGE_VAL);
    EXPECT_TRUE(back.GetValue("ninf", f));
    EXPECT_EQ(f, -HUGE_VALF);
    EXPECT_TRUE(back.GetValue("tinyDouble", d));
    EXPECT_GT(d, 0.0);
    EXPECT_LT(d, 1e-300);
    EXPECT_TRUE(back.GetValue("tinyFloat", f));
    // 1e-40f is below the smallest normal float, so a small tolerance is allowed for its printed
    // form.
    EXPECT_NEAR(f, 1e-40f, 1e-44f);
}

TEST(PropListDocument, EveryKindSurvivesFragmentAndFile) {
    PropList list = EveryKind();
    EXPECT_EQ(RoundTrip(list), list);

    TempDir tmp;
    SavePropList(tmp.U16("all.xml"), list);
    PropList loaded;
    // LoadPropList replaces what the target held, so this stale pair must be gone after loading.
    loaded.SetValue("stale", 1);
    ASSERT_TRUE(LoadPropList(tmp.U16("all.xml"), loaded, true));
    EXPECT_EQ(loaded, list);
    // UTF-16 text is stored as String, so it reads back as String. The UTF-16 list and the byte
    // string, however, keep kinds of their own through the file.
    EXPECT_EQ(loaded.KindOf("utf16"), PropList::Kind::String);
    EXPECT_EQ(loaded.KindOf("names16"), PropList::Kind::String16List);
    EXPECT_EQ(loaded.KindOf("bytes"), PropList::Kind::ByteString);
}

// Covers line endings, whitespace-only text, a NUL byte, control bytes, "]]>", text that is itself
// a whole document, and invalid UTF-8. Every one must read back byte for byte, both as a value and
// as a key.
TEST(PropListDocument, AwkwardTextReadsBackExactly) {
    std::vector<std::string> texts = {
        "line one\r\nline two\nline three\rend",
        "   ",
        "\t",
        "\r\n",
        " leading and trailing ",
        "quotes ' \" and <tags> & ampersands &amp; &#38;",
        std::string("nul \0 inside", 12),
        "\x01\x02\x1F control",
        "]]> end of CDATA",
        "<?xml version='1.0'?><prop.map version='4'></prop.map>",
        "\xE2\x80\xA8 \xEF\xBB\xBF \xF0\x9F\x98\x80",
        "invalid utf-8 \xFF\xC0 kept as bytes",
    };
    PropList list;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        list.SetValue("t" + std::to_string(i), texts[i]);
        list.SetValue(texts[i], std::int32_t(i)); // the same texts as keys
    }
    PropList back = RoundTrip(list);
    // ASSERT stops the test here, so the per-text loop below only reports which text differs once
    // the lists already match.
    ASSERT_EQ(back, list);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string out;
        EXPECT_TRUE(back.GetValue("t" + std::to_string(i), out));
        EXPECT_EQ(out, texts[i]) << "text " << i;
    }
}

TEST(PropListDocument, EveryByteIsEscapedAsItsOwnRuleSaysAtAnyPlaceInALongText) {
    // Each byte value, at each place amid plain text, tabs and bytes above 127, and every byte of a
    // text long enough to be escaped in several pieces, must come out as the rule for that byte
    // alone says.
    auto reference = [](std::string const& text) {
        // The escaping rule, one byte at a time. &, < and > become named references, and bytes
        // below 0x20 other than tab become decimal references. For example, CR becomes "&#13;" and
        // 0x1F becomes "&#31;". Every other byte, including bytes at or above 0x7F, is copied
        // unchanged.
        std::string out;
        for (unsigned char c : text) {
            if (c == '&') {
                out += "&amp;";
            } else if (c == '<') {
                out += "&lt;";
            } else if (c == '>') {
                out += "&gt;";
            } else if (c < 0x20 && c != '\t') {
                out += "&#" + std::to_string(c) + ";";
            } else {
                out += char(c);
            }
        }
        return out;
    };
    // Each filler has at least 20 bytes, so every position 0 to 19 is overwritten in turn. The
    // third filler places multi-byte sequences, 0x7F, 0x80, 0xFF and brackets next to the changed
    // byte.
    std::string const fillers[] = {"abcdefghijklmnopqrstuvwx", "a\tbcdefgh\tijklmnop\tqrstuvwx",
                                   "\xC3\xA9\xE2\x80\xA8=;?\x7F\x80\xFF ][abcdefghijklmn"};
    for (std::string const& filler : fillers) {
        for (int byte = 0; byte < 256; ++byte) {
            for (std::size_t at = 0; at < 20; ++at) {
                std::string text = filler;
                text[at] = char(byte);
                // The "kept" prefix checks that AppendEscaped appends to its output rather than
                // replacing it.
                std::string escaped = "kept";
                orvcore::proplist::detail::AppendEscaped(text, escaped);
                ASSERT_EQ(escaped, "kept" + reference(text)) << "byte " << byte << " at " << at;
            }
        }
    }
    std::string text;
    // Every third byte cycles through all 256 values amid letters, spreading escapes across a
    // 5000-byte text that is processed in several pieces.
    for (int i = 0; i < 5000; ++i) {
        text += char(i % 3 == 0 ? i % 256 : 'a' + i % 26);
    }
    std::string escaped = "kept";
    orvcore::proplist::detail::AppendEscaped(text, escaped);
    EXPECT_EQ(escaped, "kept" + reference(text));
    // Text that is all references, each as long as a reference gets, after whatever the writer
    // already gathered (nothing, a little, up to the last byte of its room).
    for (char dense : {'&', '\x1f'}) {
        // 3000 copies of & or 0x1F each escape to 5 bytes ("&amp;" or "&#31;"), so the output is
        // 15000 bytes made only of references.
        std::string const all(3000, dense);
        // Bytes already in the buffer before the escaped text: none, one, and the 4000 and 4095
        // that bring the buffer near the end of its room, so references fall across the point
        // where it must flush.
        for (std::size_t held : {0u, 1u, 4000u, 4095u}) {
            std::string out;
            {
                // TextBuffer gathers into out. Flush is called before the block ends the buffer's
                // life, and only then is out compared.
                orvcore::proplist::detail::TextBuffer buffer(out);
                std::string const before(held, 'h');
                buffer.append(before.data(), before.size());
                orvcore::proplist::detail::AppendEscaped(all, buffer);
                buffer.Flush();
            }
            EXPECT_EQ(out, std::string(held, 'h') + reference(all)) << held;
        }
    }
}

TEST(PropListDocument, FragmentsNestInsideTextValues) {
    // A panel's state is stored as the fragment text of its own list inside the workspace
    // document, which is itself stored inside the closed-window memory.
    PropList state = EveryKind();
    std::string stateText;
    state.OutputAsXMLFragment(stateText);
    PropList window;
    // The fragment is stored as ordinary text, so its markup is escaped once here and again one
    // level up. Reading must undo each level in order.
    window.SetValue("VisTabState-0", stateText);
    std::string windowText;
    window.OutputAsXMLFragment(windowText);
    PropList doc;
    doc.SetValue("windowXml", windowText);

    TempDir tmp;
    SavePropList(tmp.U16("nested.xml"), doc);
    PropList loaded;
    ASSERT_TRUE(LoadPropList(tmp.U16("nested.xml"), loaded, true));
    std::string text;
    ASSERT_TRUE(loaded.GetValue("windowXml", text));
    EXPECT_EQ(text, windowText);
    PropList windowBack, stateBack;
    // The text read back from the file is itself a fragment, which ReadPropList parses a second
    // time, and then a third time one level down.
    ReadPropList(text, windowBack);
    ASSERT_TRUE(windowBack.GetValue("VisTabState-0", text));
    ReadPropList(text, stateBack);
    EXPECT_EQ(stateBack, state);
}

TEST(PropListDocument, AnEmptyListReadsBackEmptyAndNearMissesAreStillRead) {
    // What the writer makes of an empty list (the state of a panel that keeps nothing) reads back
    // as an empty list, replacing what the target held.
    std::string empty;
    PropList().OutputAsXMLFragment(empty);
    PropList back = EveryKind();
    // Reading into a full list replaces everything, so the EveryKind pairs must be gone.
    ReadPropList(empty, back);
    EXPECT_EQ(back, PropList());
    // Other spellings of an empty list read the same; texts that only start or end like it are
    // read in full, or refused when they are not lists at all.
    for (std::string const& same : {std::string("<prop.list/>"), std::string("<prop.list>\n</prop.list>"),
                                    std::string(" <prop.list>\r\n</prop.list>\r\n")}) {
        // Each spelling is read into a list already full of pairs, which must end up empty.
        PropList other = EveryKind();
        ReadPropList(same, other);
        EXPECT_EQ(other, PropList()) << same;
    }
    PropList one;
    // A hand-written pair with no CRLF between tags and an int with no type or size attributes is
    // still read as one pair.
    ReadPropList("<prop.list>\r\n<prop.pair><key>k</key><int>7</int></prop.pair>\r\n</prop.list>\r\n", one);
    EXPECT_EQ(one.Size(), 1u);
    // Refused texts: an extra opening after a whole list, closing tags that differ by one extra or
    // one changed character, an opening tag misspelled the same way, and an opening with no close.
    for (std::string const& broken :
         {empty + "<prop.list>", std::string("<prop.list>\r\n</prop.lists>\r\n"),
          std::string("<prop.list>\r\n</prop.lisq>\r\n"), std::string("<prop.lisq>\r\n</prop.list>\r\n"),
          std::string("<prop.list>\r\n")}) {
        PropList untouched = EveryKind();
        EXPECT_THROW(ReadPropList(broken, untouched), Error) << broken;
        // A refused read must leave the target exactly as it was, so parsing cannot write into it
        // as it goes.
        EXPECT_EQ(untouched, EveryKind()) << "a refused text leaves the list as it was";
    }
}

TEST(PropListDocument, ReadPropListAcceptsAWholeDocument) {
    PropList list = EveryKind();
    PropList back;
    // ReadPropList also accepts the full document, head and prop.map wrapper included, not just a
    // bare fragment.
    ReadPropList(DocumentText(list), back);
    EXPECT_EQ(back, list);
}

TEST(PropListDocument, HandWrittenDocumentsReadAsExpected) {
    PropList list;
    // True as the third argument makes a failed load throw; the malformed and missing-file tests
    // show false returns false instead.
    ASSERT_TRUE(LoadPropList(TempDir::PathU16(fs::path(ORV_TEST_DATA_DIR) / "proplist" / "handwritten.xml"),
                             list, true));
    std::string name;
    EXPECT_TRUE(list.GetValue("Name", name));
    EXPECT_EQ(name, "Edit <1> & \"Colour\"");
    std::int32_t count = 0;
    EXPECT_TRUE(list.GetValue("Count", count));
    EXPECT_EQ(count, -12);
    std::uint32_t flags = 0;
    EXPECT_TRUE(list.GetValue("Flags", flags));
    // 4000000000 exceeds INT32_MAX, so it can only be read as an unsigned 32-bit value.
    EXPECT_EQ(flags, 4000000000u);
    std::vector<std::int32_t> rect;
    EXPECT_TRUE(list.GetValue("SzPos", rect));
    EXPECT_EQ(rect, (std::vector<std::int32_t>{0, 0, 1280, 800}));
    ASSERT_NE(list.GetSubList("Sub"), nullptr);
    bool vis = false;
    EXPECT_TRUE(list.GetSubList("Sub")->GetValue("Vis", vis));
    EXPECT_TRUE(vis);
}

TEST(PropListDocument, EveryMalformedDocumentIsRefusedAndNamed) {
    // Every file in this folder must be refused with facility 110 and code 20. The message must
    // include the file's path, and the list must be left untouched. With throwing off, the same
    // load returns false and still changes nothing.
    fs::path folder = fs::path(ORV_TEST_DATA_DIR) / "proplist" / "malformed";
    int seen = 0;
    for (auto const& entry : fs::directory_iterator(folder)) {
        ++seen;
        PropList list;
        list.SetValue("keep", "me");
        PropList before = list;
        std::u16string path = TempDir::PathU16(entry.path());
        Error e = CatchError([&] { LoadPropList(path, list, true); });
        EXPECT_EQ(e.Facility(), 110) << entry.path();
        EXPECT_EQ(e.Code(), 20) << entry.path() << ": " << e.what();
        EXPECT_NE(e.Message().find(path), std::u16string::npos) << e.what();
        EXPECT_EQ(list, before) << entry.path();
        EXPECT_FALSE(LoadPropList(path, list, false));
        EXPECT_EQ(list, before);
    }
    // Requiring at least 15 files means a folder holding too few cases fails the test instead of
    // passing trivially.
    EXPECT_GE(seen, 15);
}

// Every prefix that stops before the closing map tag must be refused, and the target list must
// stay empty. The last argument is the name ParseDocument uses when reporting the error.
TEST(PropListDocument, TruncationAtAnyByteIsRefused) {
    std::string doc = DocumentText(EveryKind());
    std::size_t end = doc.rfind("</prop.map>");
    for (std::size_t cut = 0; cut < end; ++cut) {
        PropList list;
        EXPECT_THROW(ParseDocument(doc.substr(0, cut), list, u"cut"), Error) << "cut at " << cut;
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(PropListDocument, NestingIsLimited) {
    // nested(depth) wraps depth-1 lists, each holding one pair keyed "k", around an innermost
    // empty list, so the text holds exactly depth lists.
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 1; i < depth; ++i) {
            xml += "<prop.list><prop.pair><key>k</key>";
        }
        xml += "<prop.list></prop.list>";
        for (int i = 1; i < depth; ++i) {
            xml += "</prop.pair></prop.list>";
        }
        return xml;
    };
    PropList list;
    // Exactly MaxNestingDepth lists are accepted, while one more is refused with a message
    // containing "deeper" and leaves the target empty.
    ReadPropList(nested(MaxNestingDepth), list);
    EXPECT_FALSE(list.IsEmpty());
    PropList deep;
    Error e = CatchError([&] { ReadPropList(nested(MaxNestingDepth + 1), deep); });
    EXPECT_NE(std::string(e.what()).find("deeper"), std::string::npos) << e.what();
    EXPECT_TRUE(deep.IsEmpty());
    // Far beyond the limit: refused the same way, and the stack is never at risk.
    EXPECT_THROW(ReadPropList(nested(100000), deep), Error);
}

TEST(PropListDocument, HugeAndMissingFilesAreRefusedWithoutReading) {
    TempDir tmp;
    fs::path huge = tmp.Path() / "huge.xml";
    { std::ofstream(huge) << "<prop.map><prop.list><prop.pair><key>k</key><ustring>"; }
    // 2 << 30 is 2147483648 bytes.
    fs::resize_file(huge, std::uintmax_t(2) << 30); // a sparse 2 GB file: one endless line
    PropList list;
    Error e = CatchError([&] { LoadPropList(TempDir::PathU16(huge), list, true); });
    // Code 21 covers both an oversized file and a missing one. For the oversized file, the message
    // must mention the limit.
    EXPECT_EQ(e.Code(), 21);
    EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    e = CatchError([&] { LoadPropList(tmp.U16("absent.xml"), list, true); });
    EXPECT_EQ(e.Code(), 21);
    EXPECT_FALSE(LoadPropList(tmp.U16("absent.xml"), list, false));
    EXPECT_TRUE(list.IsEmpty());
}

// A fragment must be exactly one prop.list, so empty text, a bare value and two lists in a row are
// all refused. ParseDocument additionally requires the prop.map wrapper.
TEST(PropListDocument, FragmentsMustBeLists) {
    PropList list;
    EXPECT_THROW(ReadPropList("", list), Error);
    EXPECT_THROW(ReadPropList("<ustring>x</ustring>", list), Error);
    EXPECT_THROW(ReadPropList("<prop.list></prop.list><prop.list></prop.list>", list), Error);
    EXPECT_THROW(ParseDocument("<prop.list></prop.list>", list, u"doc"), Error); // a document needs its map
    ReadPropList("<prop.list>\r\n</prop.list>\r\n", list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(PropListDocument, KeysOutOfOrderAreSortedAndRepeatsRefused) {
    // Written by another tool: keys in descending order, many of them.
    std::string xml = "<prop.list>";
    // 20000 keys in descending order: the reader must sort them rather than require the writer's
    // order.
    for (int i = 20000; i > 0; --i) {
        xml += "<prop.pair><key>k" + std::to_string(i) + "</key><int>" + std::to_string(i) +
               "</int></prop.pair>";
    }
    xml += "</prop.list>";
    PropList list;
    ReadPropList(xml, list);
    ASSERT_EQ(list.Size(), 20000u);
    std::vector<std::string> keys = list.Keys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::int32_t v = 0;
    EXPECT_TRUE(list.GetValue("k777", v));
    EXPECT_EQ(v, 777);
    // The repeated key "b" is not adjacent to its first occurrence ("a" lies between), so the
    // repeat can't be caught by comparing neighbours only.
    std::string repeated = "<prop.list><prop.pair><key>b</key><true/></prop.pair>"
                           "<prop.pair><key>a</key><true/></prop.pair>"
                           "<prop.pair><key>b</key><false/></prop.pair></prop.list>";
    Error e = CatchError([&] { ReadPropList(repeated, list); });
    EXPECT_NE(std::string(e.what()).find("'b' occurs twice"), std::string::npos) << e.what();
    // The refused text leaves the 20000 pairs read earlier in place.
    EXPECT_EQ(list.Size(), 20000u);
}

TEST(PropListDocument, FailedSaveKeepsThePreviousDocument) {
    TempDir tmp;
    PropList small;
    small.SetValue("v", 1);
    SavePropList(tmp.U16("doc.xml"), small);
    PropList big;
    big.SetValue("text", std::string(100000, 'x'));
    bool raised = false;
    // The save runs under a 4096-byte file size limit, so writing the 100000-byte text fails and
    // must throw Error.
    ASSERT_TRUE(orvtest::WithFileSizeLimit(4096, [&] {
        try {
            SavePropList(tmp.U16("doc.xml"), big);
        } catch (Error const&) {
            raised = true;
        }
    }));
    EXPECT_TRUE(raised);
    PropList back;
    // The earlier document must still load and match the small list, so a failed save cannot have
    // damaged the existing file.
    ASSERT_TRUE(LoadPropList(tmp.U16("doc.xml"), back, true));
    EXPECT_EQ(back, small);
}

TEST(PropListDocument, TheSizeEstimateReservesAboutWhatIsWritten) {
    // A writer reserves the estimate once; far below the text it copies again, far above it wastes.
    PropList workspace;
    // A workspace-like list: three windows of forty frames, each frame holding text, float, int
    // and bool values.
    for (int w = 0; w < 3; ++w) {
        PropList* window = workspace.NewSubList("Window" + std::to_string(w));
        window->SetValue("SzPos", std::vector<std::int32_t>{10, 20, 1200, 800});
        for (int f = 0; f < 40; ++f) {
            PropList* frame = window->NewSubList("Frame" + std::to_string(f));
            frame->SetValue("TabType", "com.example.panel.type" + std::to_string(f));
            frame->SetValue("Placement", 0.25f * float(f % 4));
            frame->SetValue("Front", f % 3);
            frame->SetValue("Hidden", f % 2 == 0);
        }
    }
    PropList everyKind = EveryKind();
    for (PropList const* list : {&workspace, &everyKind}) {
        std::string xml;
        list->OutputAsXMLFragment(xml);
        std::size_t estimate = list->EstimatedXMLSize();
        // Integer arithmetic: the estimate must be at least nine tenths of the written size and at
        // most twice it.
        EXPECT_GE(estimate, xml.size() * 9 / 10);
        EXPECT_LE(estimate, xml.size() * 2);
    }
}

TEST(PropListDocument, TextsWrittenInARowAreWholeAndKeepNoMoreRoomThanTheyNeed) {
    // A text is reserved at the size of the last one written from a list with as many pairs: one
    // that grows past it, or one much smaller, must come out whole and not hold the other's room.
    auto document = [](int frames, std::size_t stateBytes) {
        PropList list;
        list.SetValue("Version", 3);
        PropList* window = list.NewSubList("Window0");
        for (int f = 0; f < frames; ++f) {
            window->NewSubList("Frame" + std::to_string(f))->SetValue("State", std::string(stateBytes, 'x'));
        }
        return list;
    };
    // Checks that DocumentText is exactly head plus fragment plus tail, and that the text's
    // capacity stays within twice its size plus 4096. It also checks that the text reads back to
    // the same list.
    auto expectWhole = [](PropList const& list, std::string const& text) {
        std::string fragment;
        list.OutputAsXMLFragment(fragment);
        EXPECT_EQ(text, std::string(orvcore::proplist::detail::DocumentHead) + fragment +
                            orvcore::proplist::detail::DocumentTail);
        EXPECT_LE(text.capacity(), 2 * text.size() + 4096);
        PropList back;
        ReadPropList(text, back);
        EXPECT_EQ(back, list);
    };
    // Another kind of document written in between has its own size.
    for (auto [frames, stateBytes] : {std::pair(200, 100), std::pair(200, 100), std::pair(200, 400),
                                      std::pair(201, 400), std::pair(3, 10), std::pair(200, 100)}) {
        PropList list = document(frames, stateBytes);
        expectWhole(list, DocumentText(list));
        expectWhole(EveryKind(), DocumentText(EveryKind()));
    }
}

TEST(PropListDocument, PiecesAroundTheWritersBufferSizeComeOutWholeAndInOrder) {
    // The writer gathers pieces a few kilobytes at a time: texts just under, at and over that size,
    // with references falling across its edges, must come out as the plain escaper writes them,
    // after whatever the string already held.
    for (std::size_t length : {4000u, 4095u, 4096u, 4097u, 9000u}) {
        std::string value;
        for (std::size_t i = 0; value.size() < length; ++i) {
            // Every 7th index is '&' and, failing that, every 11th is '\n'; otherwise a letter.
            // For example, i=11 gives '\n' and i=77 gives '&'. The loop stops once length bytes
            // are built.
            value += i % 7 == 0 ? '&' : i % 11 == 0 ? '\n' : char('a' + i % 26);
        }
        PropList list;
        list.SetValue("a", 7);
        // A run of 'q' needs no escaping, so it must appear verbatim in the output.
        list.SetValue("plain", std::string(length, 'q')); // one piece, with others before it
        list.SetValue("text", value);
        list.SetValue("z", value.substr(0, 100));
        std::string text = "kept";
        list.OutputAsXMLFragment(text);
        std::string escaped;
        orvcore::proplist::detail::AppendEscaped(value, escaped);
        // rfind with position 0 is true only when the text still starts with "kept".
        EXPECT_EQ(text.rfind("kept", 0), 0u) << length;
        EXPECT_NE(
            text.find(
                "<key>a</key>\r\n<int type='signed' size='32'>7</int>\r\n</prop.pair>\r\n<prop.pair>\r\n"
                "<key>plain</key>\r\n<ustring>" +
                std::string(length, 'q') + "</ustring>\r\n"),
            std::string::npos)
            << length;
        EXPECT_NE(text.find("<key>text</key>\r\n<ustring>" + escaped +
                            "</ustring>\r\n</prop.pair>\r\n<prop.pair>"
                            "\r\n<key>z</key>"),
                  std::string::npos)
            << length;
        PropList back;
        // substr(4) drops the "kept" prefix before reading the fragment back.
        ReadPropList(text.substr(4), back);
        EXPECT_EQ(back, list) << length;
    }
}

TEST(PropListDocument, WhatTheWriterWritesIsReadInOnePass) {
    // The one pass is what makes reading a saved workspace fast; a writer change it does not
    // follow would quietly send every document through the element tree.
    PropList escaped;
    // Keys and values containing every byte the escaper changes, so the one-pass reader must undo
    // escapes in keys too.
    escaped.SetValue("key <&> \t\r\n", "text <&> \t\r\n\x01\x1F\x7F \xC3\xA9");
    escaped.SetValue("state", "<prop.list>\r\n<prop.pair>\r\n</prop.pair>\r\n</prop.list>\r\n");
    PropList deep;
    PropList* at = &deep;
    // Creates MaxNestingDepth-1 sub-lists, so with the root the list is exactly as deep as the
    // limit allows.
    for (int depth = 1; depth < MaxNestingDepth; ++depth) {
        at = at->NewSubList("k");
    }
    at->SetValue("leaf", true);
    for (PropList const& list : {EveryKind(), escaped, deep, PropList()}) {
        std::string fragment;
        list.OutputAsXMLFragment(fragment);
        for (auto [text, document] : {std::pair(DocumentText(list), true), std::pair(fragment, false)}) {
            // Each read starts from a non-empty list, so success must replace its contents rather
            // than merge into them.
            PropList back = escaped;
            // The boolean tells ReadAsWritten whether the text is a whole document or a bare
            // fragment.
            ASSERT_TRUE(orvcore::proplist::detail::ReadAsWritten(text, back, document)) << text;
            EXPECT_EQ(back, list);
        }
    }
    // One list deeper than the limit is the element tree's to refuse.
    PropList tooDeep;
    // Swap moves deep's contents under the new key, so tooDeep is one list deeper than the limit,
    // and deep is left as it was before.
    tooDeep.NewSubList("k")->Swap(deep);
    PropList untouched = escaped;
    // The one pass declines with false and leaves the list alone; the element tree behind
    // ReadPropList is what throws.
    EXPECT_FALSE(orvcore::proplist::detail::ReadAsWritten(DocumentText(tooDeep), untouched, true));
    EXPECT_EQ(untouched, escaped);
    EXPECT_THROW(ReadPropList(DocumentText(tooDeep), untouched), Error);
}

TEST(PropListDocument, AnyTextTheOnePassAcceptsTheElementTreeReadsTheSame) {
    // Every single-byte change of a document of every kind: where the one pass still reads the
    // text, the element tree must read it too, to the same list. Out-of-order keys, other
    // spellings of tags and escapes in numbers must be left to the element tree.
    using orvcore::proplist::detail::ReadAsWritten;
    using orvcore::proplist::detail::ReadWithElementTree;
    std::string doc = DocumentText(EveryKind());
    char const changes[] = {'<', '>', '&', '/', ' ', '\r', '\n', '\t', '\0', 'a', '\'', '#', '1', '.'};
    std::size_t accepted = 0;
    // If ReadAsWritten declines, the list must be untouched. If it accepts, ReadWithElementTree
    // must accept the same text and produce an equal list.
    auto check = [&](std::string const& text) {
        PropList fast;
        if (!ReadAsWritten(text, fast, true)) {
            EXPECT_TRUE(fast.IsEmpty()) << "a text given up leaves the list alone";
            return;
        }
        ++accepted;
        PropList full;
        try {
            ReadWithElementTree(text, full, u"changed", true);
        } catch (Error const& e) {
            ADD_FAILURE() << "accepted in one pass, refused by the element tree (" << e.what() << "):\n"
                          << text;
            return;
        }
        EXPECT_EQ(fast, full) << text;
    };
    // For each byte, tries deleting it and then, for each of the 14 change characters, both
    // replacing it and inserting before it.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        check(doc.substr(0, i) + doc.substr(i + 1));
        for (char c : changes) {
            std::string replaced = doc;
            replaced[i] = c;
            check(replaced);
            check(doc.substr(0, i) + c + doc.substr(i));
        }
    }
    // Layout whitespace, digits and text bytes can change without leaving the writer's layout.
    EXPECT_GT(accepted, doc.size() / 4);
}
