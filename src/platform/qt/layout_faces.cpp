#include "platform/qt/layout_faces.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <system_error>

namespace kvel {

namespace {

// The faces' packages as Debian installs them.
struct FaceFolder {
    const char* folder;
    std::array<const char*, 2> files;  // those the faces need; nullptr for none
    bool needed;                       // false for the fallback
};

constexpr std::array<FaceFolder, 3> kFaceFolders{{
    {"/usr/share/fonts/truetype/konatu", {"Konatu.ttf", "KonatuTohaba.ttf"}, true},
    {"/usr/share/fonts/truetype/vlgothic", {"VL-Gothic-Regular.ttf", nullptr}, true},
    {"/usr/share/fonts/opentype/ipafont-gothic", {"ipagp.ttf", "ipag.ttf"}, false},
}};

// Where the system keeps its font caches; the application font ("Sans
// Serif"), which a control lays its texts out in while it is made, until
// the desktop's face is added, in the proportional face that the controls
// load anyway; and how the system draws fonts by default: antialiased,
// slightly hinted, the default LCD filter, and an oblique or bold made up
// for a face without one.
constexpr const char* kRendering = R"(
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <alias binding="same"><family>Sans Serif</family><prefer><family>Konatu</family></prefer></alias>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
)";

bool has_files(const std::filesystem::path& folder, const FaceFolder& f) {
    for (const char* file : f.files) {
        std::error_code error;
        if (file && !std::filesystem::is_regular_file(folder / file, error)) return false;
    }
    return true;
}

bool layout_faces_only = false;
bool desktop_face_added = false;

QString text_of(FcPattern* font, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, property, 0, &value) != FcResultMatch) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Japanese, which the program's texts and the operator's file names are
// written in: kana and kanji.
bool writes_japanese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (const FcChar32 c : {0x3042u, 0x30A2u, 0x6F22u, 0xFF71u})
        if (!FcCharSetHasChar(chars, c)) return false;
    return true;
}

// The faces of the system's order for the application font that Qt is to
// try in turn: the desktop's face itself, and the first face of that order
// that writes Japanese, where the system finds the characters the first
// face lacks. Those Qt does not know yet are added from their files.
QStringList desktop_families(FcFontSet* sorted) {
    QStringList families;
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        if (i > 0 && !writes_japanese(font)) continue;
        const QString family = text_of(font, FC_FAMILY);
        if (!QFontDatabase::families().contains(family))
            QFontDatabase::addApplicationFont(text_of(font, FC_FILE));
        if (!families.contains(family)) families << family;
        if (writes_japanese(font)) break;
    }
    return families;
}

}  // namespace

std::string layout_faces_configuration(const std::filesystem::path& root) {
    std::string folders;
    for (const FaceFolder& f : kFaceFolders) {
        const std::filesystem::path folder = root / std::filesystem::path(f.folder).relative_path();
        if (has_files(folder, f))
            folders += "  <dir>" + folder.string() + "</dir>\n";
        else if (f.needed)
            return {};
    }
    return "<?xml version=\"1.0\"?>\n<fontconfig>\n" + folders + kRendering + "</fontconfig>\n";
}

bool use_layout_faces_only() {
    const std::string text = layout_faces_configuration("/");
    if (text.empty()) return false;
    FcConfig* config = FcConfigCreate();
    const bool made = config &&
                      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue) &&
                      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    if (config) FcConfigDestroy(config);  // the current configuration holds its own reference
    layout_faces_only = made;
    return made;
}

void add_desktop_face() {
    if (!layout_faces_only || desktop_face_added) return;
    desktop_face_added = true;
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system) return;
    QFont font = QApplication::font();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().toUtf8().constData()));
    FcConfigSubstitute(system, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(system, pattern, FcFalse, nullptr, &result);
    const QStringList families = desktop_families(sorted);
    if (!families.isEmpty()) {
        font.setFamilies(families);
        QApplication::setFont(font);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(system);
}

}  // namespace kvel
