// The fonts the windows are drawn in: while the first screen is built only
// the faces the layouts map to, drawn as the system's own font
// configuration draws them, and the desktop's face for Qt's own dialogs and
// menus once the first screen is up.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/layout_faces.h"
#include "support/temp_folder.h"

namespace kvel::qt_test {
namespace {

struct FcConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using SystemConfig = std::unique_ptr<FcConfig, FcConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, FcPatternDeleter>;

SystemConfig system_configuration() { return SystemConfig(FcInitLoadConfigAndFonts()); }

// What a configuration draws for a request: the face it picks and every
// property that decides its pixels.
std::string drawn_as(FcConfig* config, const char* family, double pixels, int weight, int slant) {
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddDouble(request.get(), FC_PIXEL_SIZE, pixels);
    FcPatternAddInteger(request.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(request.get(), FC_SLANT, slant);
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, request.get(), &result));
    if (!match) return "no match";
    FcObjectSet* properties =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA,
                         FC_LCD_FILTER, FC_EMBOLDEN, FC_MATRIX, FC_EMBEDDED_BITMAP, nullptr);
    Pattern filtered(FcPatternFilter(match.get(), properties));
    FcObjectSetDestroy(properties);
    FcChar8* text = FcNameUnparse(filtered.get());
    const std::string drawn = reinterpret_cast<const char*>(text);
    FcStrFree(text);
    return drawn;
}

// The face the system's configuration draws each character of `text` in,
// given `family`.
std::vector<std::string> system_faces(FcConfig* system, const QString& family, const QString& text) {
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcConfigSubstitute(system, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(system, request.get(), FcFalse, nullptr, &result);
    std::vector<std::string> faces;
    for (const char32_t c : text.toUcs4()) {
        std::string face = "none";
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcCharSet* chars = nullptr;
            FcChar8* name = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
                FcCharSetHasChar(chars, c) && FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
                face = reinterpret_cast<const char*>(name);
                break;
            }
        }
        faces.push_back(face);
    }
    if (sorted) FcFontSetDestroy(sorted);
    return faces;
}

// The face Qt draws each character of `text` in.
std::vector<std::string> faces_drawing(const QString& text, const QFont& font) {
    std::vector<std::string> faces;
    for (int i = 0; i < text.size(); ++i) {
        QTextLayout layout(text.mid(i, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        faces.push_back(runs.size() == 1 ? runs.front().rawFont().familyName().toStdString() : "?");
    }
    return faces;
}

// The test program prepared fontconfig as the programs do, before its
// QApplication was made.
TEST(LayoutFaces, OnlyTheLayoutsFacesDrawnAsTheSystemDrawsThemThenTheDesktopFace) {
    // The faces' packages, and Qt's own names of the generic families.
    const QStringList faces = {QStringLiteral("Konatu"),     QStringLiteral("Konatu Tohaba"),
                               QStringLiteral("VL Gothic"),  QStringLiteral("VL PGothic"),
                               QStringLiteral("IPAGothic"),  QStringLiteral("IPAPGothic"),
                               QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                               QStringLiteral("Monospace")};
    // And those of the desktop, where a test before this one in the same
    // program has had the first screen up.
    const QStringList desktop = QApplication::font().families();
    const QStringList known = QFontDatabase::families();
    for (const QString& family : known)
        EXPECT_TRUE(faces.contains(family) || desktop.contains(family)) << family.toStdString();
    for (const char* family : {"Konatu", "Konatu Tohaba", "VL Gothic"})
        EXPECT_TRUE(known.contains(QString::fromLatin1(family))) << family;

    const SystemConfig system = system_configuration();
    for (const char* family : {"Konatu", "Konatu Tohaba", "VL Gothic", "IPAPGothic", "IPAGothic"})
        for (double pixels : {12.0, 13.0, 16.0, 20.0})
            for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD})
                for (int slant : {FC_SLANT_ROMAN, FC_SLANT_ITALIC})
                    EXPECT_EQ(drawn_as(nullptr, family, pixels, weight, slant),
                              drawn_as(system.get(), family, pixels, weight, slant))
                        << family << " at " << pixels << " px, weight " << weight << ", slant " << slant;

    // Each character of a text in the application font, in the face the
    // system's configuration draws it in: the first of the faces it sorts
    // for the font that has the character.
    const QString text = QString::fromUtf8("Aあ漢ｱ");
    const QString desktop_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const std::vector<std::string> expected = system_faces(system.get(), desktop_font, text);
    add_desktop_face();
    EXPECT_EQ(faces_drawing(text, QApplication::font()), expected);
}

TEST(LayoutFaces, ConfigurationNeedsEveryLayoutFaceAndTakesTheFallbackWhereItIs) {
    const std::string konatu = "usr/share/fonts/truetype/konatu", vl = "usr/share/fonts/truetype/vlgothic",
                      ipa = "usr/share/fonts/opentype/ipafont-gothic";
    const std::vector<std::string> all = {konatu + "/Konatu.ttf", konatu + "/KonatuTohaba.ttf",
                                          vl + "/VL-Gothic-Regular.ttf", ipa + "/ipagp.ttf", ipa + "/ipag.ttf"};
    struct Case {
        const char* what;
        std::vector<std::string> missing;
        std::vector<std::string> folders;  // none: no configuration
    };
    const Case cases[] = {
        {"every face", {}, {konatu, vl, ipa}},
        {"without the fallback", {ipa + "/ipagp.ttf", ipa + "/ipag.ttf"}, {konatu, vl}},
        {"the fallback half there", {ipa + "/ipag.ttf"}, {konatu, vl}},
        {"without Konatu Tohaba", {konatu + "/KonatuTohaba.ttf"}, {}},
        {"without VL Gothic", {vl + "/VL-Gothic-Regular.ttf"}, {}},
    };
    for (const Case& c : cases) {
        test::TempFolder root;
        for (const std::string& file : all) {
            if (std::find(c.missing.begin(), c.missing.end(), file) != c.missing.end()) continue;
            std::filesystem::create_directories((root.path() / file).parent_path());
            root.write(file, "font");
        }
        const std::string text = layout_faces_configuration(root.path());
        std::string listed;
        for (std::size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>", at + 1))
            listed += text.substr(at + 5, text.find("</dir>", at) - at - 5) + ";";
        std::string expected;
        for (const std::string& folder : c.folders) expected += (root.path() / folder).string() + ";";
        EXPECT_EQ(listed, expected) << c.what;
        EXPECT_EQ(text.empty(), c.folders.empty()) << c.what;
    }
}

}  // namespace
}  // namespace kvel::qt_test
