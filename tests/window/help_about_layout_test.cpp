/*
 * Checks the help window's list text and the about window's captions as the form layouts give them
 * for each edition. The help check requires sixteen lines with the third and fifteenth empty, and
 * requires each bracketed line to start its description at the same column, measured by
 * description_column in bytes. Four lines are also compared byte for byte. The about check looks
 * captions up by control name in chosen editions, then compares the about window's own caption in
 * two editions, where it differs.
 */
#include <gtest/gtest.h>

#include "window/form_layouts.h"
#include "window_rig.h"

namespace kvel {
namespace {

using test::edition_name;

const char kIdeographicBlank[] = "\x81\x40";  // U+3000

// Column at which a bracketed line's description begins: in the list's
// fixed-pitch font a code page 932 byte is one half-width column.
std::size_t description_column(const std::string& line) {
    // Scanning starts just past the first ']'; with no ']' at all, npos + 1 wraps to 0 and the
    // scan starts at the line's first byte.
    std::size_t i = line.find(']') + 1;
    while (i < line.size()) {
        if (line[i] == ' ') {
            i += 1;
        } else if (line.compare(i, 2, kIdeographicBlank) == 0) {
            // An ideographic blank is two bytes and so two columns, which is why the bracketed
            // lines can mix it with ordinary blanks and still line up.
            i += 2;
        } else {
            break;
        }
    }
    // Worked example: "[Stop] " has ']' at index 5, so i starts at 6, the blank moves it to 7, and
    // five two-byte blanks move it to 17, the column the test demands.
    return i;
}

TEST(HelpLayout, SixteenLinesAlignedInEveryEdition) {
    for (EditionId id : kAllEditions) {
        SCOPED_TRACE(edition_name(id));
        const ControlLayout* list = form_layout(id, FormId::Form5).find("LIST1");
        ASSERT_NE(list, nullptr);
        const std::vector<std::string>& lines = list->lines;
        ASSERT_EQ(lines.size(), 16u);
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[14], "");
        // n counts lines from 1, so indices 3 to 13 are checked: the eleven bracketed lines
        // between the two empty lines at indices 2 and 14.
        for (int n = 4; n <= 14; ++n) {
            EXPECT_EQ(lines[n - 1][0], '[') << "line " << n;
            EXPECT_EQ(description_column(lines[n - 1]), 17u) << "line " << n;
        }
        // 計測は、ボタン操作、キー入力、シリアル通信に対応。
        EXPECT_EQ(lines[0],
                  "\x8c\x76\x91\xaa\x82\xcd\x81\x41\x83\x7b\x83\x5e\x83\x93\x91\x80\x8d\xec\x81\x41\x83\x4c"
                  "\x81\x5b\x93\xfc\x97\xcd\x81\x41\x83\x56\x83\x8a\x83\x41\x83\x8b\x92\xca\x90\x4d\x82\xc9"
                  "\x91\xce\x89\x9e\x81\x42");
        // [Stop] then one ordinary and five ideographic blanks: 最終ラップの計測
        EXPECT_EQ(lines[8],
                  "[Stop] \x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x8d\xc5\x8f\x49\x83\x89\x83\x62\x83\x76"
                  "\x82\xcc\x8c\x76\x91\xaa");
        // 計測結果の保存(既存ﾌｧｲﾙ指定は追記), ﾌｧｲﾙ in half-width katakana.
        EXPECT_EQ(lines[10],
                  "[Save] \x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x8c\x76\x91\xaa\x8c\x8b\x89\xca\x82\xcc"
                  "\x95\xdb\x91\xb6(\x8a\xf9\x91\xb6\xcc\xa7\xb2\xd9\x8e\x77\x92\xe8\x82\xcd\x92\xc7\x8b\x4c)");
        // ID Checkは、Setup画面表示中の検出で確認できます。
        EXPECT_EQ(lines[15],
                  "ID Check\x82\xcd\x81\x41Setup\x89\xe6\x96\xca\x95\x5c\x8e\xa6\x92\x86\x82\xcc\x8c\x9f\x8f\x6f"
                  "\x82\xc5\x8a\x6d\x94\x46\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81\x42");
    }
}

TEST(AboutLayout, TextsPerVersion) {
    struct Row { EditionId edition; const char* name; const char* caption; };
    const Row rows[] = {
        {EditionId::E131_24c, "TEXT1", "Korvik Vimo for Windows"},
        {EditionId::E131_24c, "TEXT2", "Version1.31b"},
        {EditionId::E131_12, "TEXT3", "Windows 98,2000,Xp,Vista"},
        {EditionId::E121_10, "TEXT2", "Korvik Vimo for Windows98,2000"},
        {EditionId::E121_10, "TEXT3", "Version1.21b"},
        {EditionId::E121_10, "TEXT7", "2008/05/11"},
    };
    for (const Row& r : rows) {
        // Each row needs its control to exist in that edition's about window; ASSERT_NE stops the
        // test at the first missing one.
        const ControlLayout* c = form_layout(r.edition, FormId::Form2).find(r.name);
        ASSERT_NE(c, nullptr) << edition_name(r.edition) << " " << r.name;
        EXPECT_EQ(c->caption, r.caption) << edition_name(r.edition) << " " << r.name;
    }
    // The about window's own caption is a form-level field, not a control, so it is read from the
    // layout directly.
    EXPECT_EQ(form_layout(EditionId::E131_24, FormId::Form2).caption, "Korvik Vimo");
    EXPECT_EQ(form_layout(EditionId::E121_8, FormId::Form2).caption, "Quilmo");
}

}  // namespace
}  // namespace kvel
