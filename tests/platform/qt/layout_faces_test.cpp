// The fonts the windows are drawn in: while the first screen is built only
// the faces the layouts map to, drawn as the system's own font
// configuration draws them, and the desktop's face for Qt's own dialogs and
// menus once the first screen is up.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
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

// The test program prepared fontconfig as the programs do, before its
// QApplication was made.
TEST(LayoutFaces, OnlyTheLayoutsFacesDrawnAsTheSystemDrawsThemThenTheDesktopFace) {
    // The faces' packages, and Qt's own names of the generic families.
    const QStringList faces = {QStringLiteral("Konatu"),     QStringLiteral("Konatu Tohaba"),
                               QStringLiteral("VL Gothic"),  QStringLiteral("VL PGothic"),
                               QStringLiteral("IPAGothic"),  QStringLiteral("IPAPGothic"),
                               QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                               QStringLiteral("Monospace")};
    const QStringList known = QFontDatabase::families();
    for (const QString& family : known) EXPECT_TRUE(faces.contains(family)) << family.toStdString();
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

    const QString desktop_family = QApplication::font().family();
    add_desktop_face();
    FcResult result = FcResultNoMatch;
    Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>(desktop_family.toUtf8().constData())));
    FcConfigSubstitute(system.get(), request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    Pattern match(FcFontMatch(system.get(), request.get(), &result));
    FcChar8* expected = nullptr;
    ASSERT_EQ(FcPatternGetString(match.get(), FC_FAMILY, 0, &expected), FcResultMatch);
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), reinterpret_cast<const char*>(expected))
        << "the desktop's face of " << desktop_family.toStdString();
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
