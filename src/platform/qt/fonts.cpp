#include "platform/qt/fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <array>

#include "platform/form_layout.h"
#include "platform/qt/cp932.h"

namespace kvel {

namespace {

struct FaceMapping {
    const char16_t* layout_face;  // as the layouts name it
    const char* family;           // installed here
    const char* fallback;         // when the first is missing
    bool fixed_pitch;
};

constexpr std::array<FaceMapping, 3> kFaces{{
    {u"ＭＳ Ｐゴシック", kProportionalFamily, kProportionalFallback, false},
    {u"ＭＳ ゴシック", kFixedFamily, kFixedFallback, true},
    {u"FixedSys", kGridFamily, kFixedFallback, true},
}};

const FaceMapping& face_for(std::string_view face_cp932) {
    const QString face = cp932_to_unicode(face_cp932);
    for (const FaceMapping& m : kFaces)
        if (face.compare(QString::fromUtf16(m.layout_face), Qt::CaseInsensitive) == 0) return m;
    return kFaces[0];  // every other face: the proportional Gothic
}

QFont font_of(const FaceMapping& m) {
    QFont font(QString::fromLatin1(m.family));
    font.setFamilies({QString::fromLatin1(m.family), QString::fromLatin1(m.fallback)});
    font.setStyleHint(m.fixed_pitch ? QFont::Monospace : QFont::SansSerif);
    font.setFixedPitch(m.fixed_pitch);
    return font;
}

}  // namespace

int points_to_pixels(int points) { return (points * 96 + 36) / 72; }

QFont control_font(std::string_view face_cp932, int points, std::uint32_t flags) {
    QFont font = font_of(face_for(face_cp932));
    if (points > 0) font.setPixelSize(points_to_pixels(points));
    font.setBold((flags & kBold) != 0);
    font.setItalic((flags & kItalic) != 0);
    return font;
}

QFont grid_font(int cell_width, int cell_height) {
    QFont font = font_of(kFaces[2]);
    // Solid glyphs: every inked pixel is exactly the text colour, so the
    // clock reads crisply in its two colours.
    font.setStyleStrategy(QFont::NoAntialias);
    for (int pixels = cell_height; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) <= cell_width) break;
    }
    return font;
}

}  // namespace kvel
