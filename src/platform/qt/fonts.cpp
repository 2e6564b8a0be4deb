#include "platform/qt/fonts.h"

#include <array>

#include "platform/form_layout.h"
#include "platform/qt/cp932.h"

namespace kvel {

namespace {

struct FaceMapping {
    const char16_t* layout_face;  // as the layouts name it
    const char* family;           // installed here
    bool fixed_pitch;
};

constexpr std::array<FaceMapping, 3> kFaces{{
    {u"ＭＳ Ｐゴシック", kProportionalFamily, false},
    {u"ＭＳ ゴシック", kFixedFamily, true},
    {u"FixedSys", kFixedFamily, true},
}};

const FaceMapping& face_for(std::string_view face_cp932) {
    const QString face = cp932_to_unicode(face_cp932);
    for (const FaceMapping& m : kFaces)
        if (face.compare(QString::fromUtf16(m.layout_face), Qt::CaseInsensitive) == 0) return m;
    return kFaces[0];  // every other face: the proportional Gothic
}

}  // namespace

QFont control_font(std::string_view face_cp932, int points, std::uint32_t flags) {
    const FaceMapping& m = face_for(face_cp932);
    QFont font(QString::fromLatin1(m.family));
    font.setStyleHint(m.fixed_pitch ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(m.fixed_pitch);
    if (points > 0) font.setPointSize(points);
    font.setBold((flags & kBold) != 0);
    font.setItalic((flags & kItalic) != 0);
    return font;
}

QFont grid_font(int pixels) {
    QFont font(QString::fromLatin1(kFixedFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    // Solid glyphs: every inked pixel is exactly the text colour, so the
    // clock reads crisply in its two colours.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace kvel
