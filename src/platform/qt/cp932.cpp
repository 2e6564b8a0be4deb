#include "platform/qt/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace kvel {

namespace {

// One open glibc converter, reused for every call (CP932 is stateless, so a
// reset between calls is all it needs). glibc rather than ICU: ICU's CP932
// refuses characters an operator types, such as the wave dash.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts what it can; on a bad input sequence calls `bad(in, left)`,
    // which appends a replacement and returns how many input bytes to skip.
    template <typename OnBad>
    std::string run(std::string_view input, OnBad bad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(input.size() * 2 + 8);
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char buffer[256];
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            std::size_t r = iconv(cd_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ (invalid) or EINVAL (cut off at the end).
            std::size_t skip = bad(out, std::string_view(in, in_left));
            if (skip > in_left) skip = in_left;
            in += skip;
            in_left -= skip;
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

QString cp932_to_unicode(std::string_view bytes) {
    static Converter decoder("UTF-8", "CP932");
    std::string utf8 = decoder.run(bytes, [](std::string& out, std::string_view) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        return std::size_t{1};
    });
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string unicode_to_cp932(const QString& text, bool* outside) {
    static Converter encoder("CP932", "UTF-8");
    QByteArray utf8 = text.toUtf8();
    bool any = false;
    std::string bytes = encoder.run(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                    [&any](std::string& out, std::string_view rest) {
                                        any = true;
                                        out += '?';
                                        return utf8_length(static_cast<unsigned char>(rest.front()));
                                    });
    if (outside) *outside = any;
    return bytes;
}

}  // namespace kvel
