#include "shared/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace kvel {
namespace {

std::vector<Text> all_texts(std::string bytes) {
    ItemReader reader(std::move(bytes));
    std::vector<Text> items;
    while (auto t = reader.read_text()) items.push_back(*t);
    return items;
}

using Texts = std::vector<Text>;

TEST(ItemReader, TextItemsAndSeparators) {
    struct Case { const char* name; std::string bytes; Texts items; };
    const Case cases[] = {
        {"comma, colon and CR LF", "a,b:c\r\nd", {"a", "b", "c", "d"}},
        {"blanks before skipped, after removed", "  Ann Lee  ,\x00 x \r\n"s, {"Ann Lee", "x"}},
        {"empty items", ",\r\n,", {"", "", "", ""}},
        {"lone LF is ordinary", "a\nb,c", {"a\nb", "c"}},
        {"CR without LF", "a\rb", {"a", "b"}},
        {"final 0x1A is the end", "a,b\r\n\x1A", {"a", "b"}},
        {"0x1A right after the last item", "abc\x1A", {"abc"}},
        {"inner 0x1A is ordinary", "a\x1A" "b", {"a\x1A" "b"}},
        {"double-byte names pass", "\x83\x4a\x83\x8b,x", {"\x83\x4a\x83\x8b" /* カル */, "x"}},
        {"quote inside an unquoted item", "say \"hi\",x", {"say \"hi\"", "x"}},
        {"quoted item keeps separators and blanks", "\"a, b: c \" ,x", {"a, b: c ", "x"}},
        {"quoted item ended by CR LF", "\"q\"\r\nx", {"q", "x"}},
        {"unclosed quote runs to the CR", "\"abc, def  \r\nnext", {"abc, def", "next"}},
        {"nothing at all", "", {}},
        {"only the end mark", "\x1A", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(all_texts(c.bytes), c.items) << c.name;
}

TEST(ItemReader, NumberItems) {
    ItemReader reader(" 600 , 5 \r\n-3 ,&H1F:.5 \r\n 1 2,7\r\n");
    for (float expected : {600.0f, 5.0f, -3.0f, 31.0f, 0.5f}) EXPECT_EQ(reader.read_number(), expected);
    // A blank ends a number; what follows it before the separator is the next item.
    EXPECT_EQ(reader.read_number(), 1.0f);
    EXPECT_EQ(reader.read_number(), 2.0f);
    EXPECT_EQ(reader.read_number(), 7.0f);
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.read_number(), std::nullopt);
}

TEST(ItemReader, UnreadableNumberItemsSayWhy) {
    struct Case { std::string bytes; const char* why; };
    const Case cases[] = {
        {",7", "an empty item where a number belongs"},
        {"\r\n7", "an empty item where a number belongs"},
        {"abc,7", "the text \"abc\" where a number belongs"},
        {"--,7", "the text \"--\" where a number belongs"},
        {"\"5\",7", "the text \"5\" in double quotes where a number belongs"},
        {"1E40,7", "a number too large (\"1E40\")"},
        {"-1D400,7", "a number too large (\"-1D400\")"},
        {"\x1B\x07,7", "the text \"<1B><07>\" where a number belongs"},
    };
    for (const Case& c : cases) {
        ItemReader reader(c.bytes);
        std::string why;
        EXPECT_EQ(reader.read_number(&why), std::nullopt) << c.bytes;
        EXPECT_EQ(why, c.why) << c.bytes;
        EXPECT_EQ(reader.read_number(), 7.0f) << "the reader moves past the bad item: " << c.bytes;
    }

    ItemReader empty("");
    std::string why;
    EXPECT_EQ(empty.read_number(&why), std::nullopt);
    EXPECT_EQ(why, "the end of the file where a number belongs");
}

TEST(ItemReader, ItemAfterAFinalComma) {
    // Line 27 with an empty spare text: the text after the "," is empty.
    ItemReader reader(" 1 ,");
    EXPECT_EQ(reader.read_number(), 1.0f);
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.read_text(), Text());
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.read_text(), std::nullopt);
}

TEST(ItemReader, LineNumberOfTheItemLastRead) {
    ItemReader reader("a, 1 \r\nb,x \r\n");
    EXPECT_EQ(reader.line_number(), 1);
    reader.read_text();
    reader.read_number();
    reader.read_text();
    EXPECT_EQ(reader.line_number(), 2);
    EXPECT_EQ(reader.read_number(), std::nullopt);
    EXPECT_EQ(reader.line_number(), 2);  // the failing item's line, not the next
}

// A reader that takes its stream in pieces of `size` bytes.
ItemReader in_pieces(const std::string& bytes, std::size_t size) {
    return ItemReader([bytes, size, at = std::size_t{0}](std::string& data) mutable {
        if (at >= bytes.size()) return false;
        data += bytes.substr(at, size);
        at += size;
        return true;
    });
}

// What a reader gives for a fixed round of reads: every item, reason,
// position, line and item as written, until the end.
std::string transcript(ItemReader& reader) {
    std::string out;
    for (int n = 0; n < 40 && !reader.at_end(); ++n) {
        const std::size_t start = reader.position();
        if (n % 3 == 0) {
            out += "text[" + reader.read_text().value_or("none") + "]";
        } else {
            std::string why;
            const auto number = reader.read_number(&why);
            out += number ? "number[" + std::to_string(*number) + "]" : "failed[" + why + "]";
        }
        out += " at " + std::to_string(reader.position()) + " line " + std::to_string(reader.line_number()) +
               " as written [" + reader.item_as_written(start) + "]\n";
    }
    return out + (reader.read_text() ? "more" : "end");
}

// Taken in pieces, down to one byte at a time, a stream reads exactly as
// when it is whole: a CR LF, a quote or a final 0x1A split between pieces
// changes nothing.
TEST(ItemReader, AStreamInPiecesReadsAsTheWholeBytes) {
    const std::string streams[] = {
        "Tom, 12 \r\n, 0 \r\nAnn Lee,-3 \r\n 600 , 5 \r\n 0 ,abc\r\n\x1A",
        " 1 ,\x1A",
        "a\x1A" "b,\x1A\x1A",
        "\"a, b: c \" ,x\r\n\"q\"\r\n 7 ",
        "\"abc, def  \r\nnext, 1 \r\n\"never closed, 2 ",
        "x, 1 2,abc def :\"5\" , \x1B\x07 \r\n,\r\n, 1E40 \r\n\x1A",
        "  \0\0 ,  "s,
        "",
        "\x1A",
    };
    for (const std::string& bytes : streams) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        ItemReader whole(bytes);
        const std::string expected = transcript(whole);
        for (std::size_t size : {1, 2, 5}) {
            ItemReader pieces = in_pieces(bytes, size);
            EXPECT_EQ(transcript(pieces), expected) << size << "-byte pieces";
        }
    }
}

// Whatever follows the items read is not taken from the stream: a stream
// that goes on for ever costs at most the piece the last item ends in.
TEST(ItemReader, TakesNoMoreOfAStreamThanItsItemsNeed) {
    const std::string items = "Tom, 12 \r\n 0 ,spare\r\n";
    constexpr std::size_t kPiece = 16;
    std::size_t taken = 0;
    ItemReader reader([&](std::string& data) {
        const std::string piece =
            taken < items.size() ? items.substr(taken, kPiece) : std::string(kPiece, 'x');
        data += piece;
        taken += piece.size();
        if (taken > 1000) ADD_FAILURE() << "the reader goes on into the tail";
        return taken <= 1000;
    });
    EXPECT_EQ(reader.read_text(), "Tom");
    EXPECT_EQ(reader.read_number(), 12.0f);
    EXPECT_EQ(reader.read_number(), 0.0f);
    EXPECT_EQ(reader.read_text(), "spare");
    EXPECT_LE(taken, items.size() + kPiece);
}

TEST(ItemWriter, ItemForms) {
    ItemWriter w;
    w.text("Tom").text(",").number(12).end_line();
    w.text("").text(",").number(0).end_line();
    w.text("Ann Lee").text(",").number(-3).end_line();
    w.number(604800).text(",").number(2.5f).end_line();
    w.computed(0.0L + 1).field(format_using("######.##", 61.07f)).end_line();
    w.text("").end_line();
    EXPECT_EQ(w.bytes(),
              "Tom, 12 \r\n"
              ", 0 \r\n"
              "Ann Lee,-3 \r\n"
              " 604800 , 2.5 \r\n"
              " 1     61.07\r\n"
              "\r\n");
}

TEST(ItemWriter, WrittenItemsReadBack) {
    const float numbers[] = {0, 600, -3, 2.5f, 0.28f, 604800, 1e-6f, -0.5f, 3.4e38f, 123456};
    ItemWriter w;
    for (float n : numbers) w.text("name").text(",").number(n).end_line();
    ItemReader reader(w.bytes() + "\x1A");
    for (float n : numbers) {
        EXPECT_EQ(reader.read_text(), "name");
        EXPECT_EQ(reader.read_number(), n) << n;
    }
    EXPECT_TRUE(reader.at_end());
}

TEST(ItemWriter, ReadBackKeepsSixDigits) {
    ItemWriter w;
    w.number(1.0f / 3).end_line();
    ItemReader reader(w.bytes());
    EXPECT_EQ(reader.read_number(), 0.333333f);
}

TEST(ItemWriter, TextWithACommaReadsBackAsTwoItems) {
    ItemWriter w;
    w.text("Smith, J").text(",").number(4).end_line();
    ItemReader reader(w.bytes());
    EXPECT_EQ(reader.read_text(), "Smith");
    std::string why;
    EXPECT_EQ(reader.read_number(&why), std::nullopt);  // "J" where the ID belongs
    EXPECT_EQ(why, "the text \"J\" where a number belongs");
}

// Reads `bytes` as a text item between an item before it (ended by
// `before`) and one after it (after `after`), as a file holds them.
std::optional<Text> item_between(const std::string& bytes, const char* before, const char* after) {
    ItemReader reader("first" + std::string(before) + bytes + after + "next");
    if (reader.read_text() != "first") return std::nullopt;
    std::optional<Text> item = reader.read_text();
    if (reader.read_text() != "next" || !reader.at_end()) return std::nullopt;
    return item;
}

// The writer's form of a text item: the text unchanged, which reads back
// without the blanks at its ends, else in double quotes, which read back
// byte for byte.
TEST(ItemWriter, TextItemsReadBackAsWritten) {
    struct Case { std::string text; std::optional<std::string> bytes; std::string read_back; };
    const Case cases[] = {
        {"Ann Lee", "Ann Lee", "Ann Lee"},
        {"", "", ""},
        {" Tom  ", " Tom  ", "Tom"},
        {"   ", "   ", ""},
        {" To\"m", " To\"m", "To\"m"},
        {"say \"hi\" ", "say \"hi\" ", "say \"hi\""},
        {"a\tb\nc\x1A" "d", "a\tb\nc\x1A" "d", "a\tb\nc\x1A" "d"},
        {"\nlf first", "\nlf first", "\nlf first"},
        {"nul last\0"s, "nul last\0"s, "nul last\0"s},
        {"\x83\x40\x81\x40", "\x83\x40\x81\x40", "\x83\x40\x81\x40"},  // a full-width blank stays
        {"a,b", "\"a,b\"", "a,b"},
        {" a:b ", "\" a:b \"", " a:b "},
        {"a\r\nb", "\"a\r\nb\"", "a\r\nb"},
        {"\0nul"s, "\"\0nul\""s, "\0nul"s},
        {" \0nul"s, "\" \0nul\""s, " \0nul"s},
        {"\"q", std::nullopt, ""},
        {"  \"q", std::nullopt, ""},
        {"a,\"b", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const std::optional<TextItem> item = text_item(c.text);
        ASSERT_EQ(item.has_value(), c.bytes.has_value());
        if (!item) continue;
        EXPECT_EQ(item->bytes, *c.bytes);
        EXPECT_EQ(item->read_back, c.read_back);
        for (const char* before : {",", "\r\n"})
            for (const char* after : {",", ":", "\r\n"})
                EXPECT_EQ(item_between(item->bytes, before, after), c.read_back) << before << " " << after;
    }
}

// Over every short text of the bytes the reader treats apart, the writer
// follows the reader: unquoted wherever the reader gives the text back so
// with only its end blanks dropped, quoted where it would not and the
// quotes can keep it, and refused only where neither can.
TEST(ItemWriter, TextItemsFollowTheReader) {
    const std::string alphabet("a \0\",:\r\n", 8);
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; texts.size() < 1 + 8 + 64 + 512 + 4096; ++from)
        for (char c : alphabet) texts.push_back(texts[from] + c);
    auto without_end_blanks = [](std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t.substr(std::min(t.find_first_not_of(' '), t.size()));
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(::testing::PrintToString(t));
        const std::optional<TextItem> item = text_item(t);
        if (item_between(t, ",", ",") == without_end_blanks(t) && item_between(t, "\r\n", "\r\n") == without_end_blanks(t)) {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->bytes, t);
        } else if (t.find('"') == std::string::npos) {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->bytes, "\"" + t + "\"");
        } else {
            EXPECT_FALSE(item);
            continue;
        }
        EXPECT_EQ(item_between(item->bytes, ",", "\r\n"), item->read_back);
        EXPECT_EQ(item->read_back, item->bytes == t ? without_end_blanks(t) : t);
    }
}

}  // namespace
}  // namespace kvel
