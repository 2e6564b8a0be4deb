// The text-file writer's item forms.
#include "shared/number_text.h"

namespace kvel {

ItemWriter& ItemWriter::text(std::string_view t) {
    out_.append(t);
    return *this;
}

ItemWriter& ItemWriter::number(float stored) {
    out_.append(number_text(stored)).push_back(' ');
    return *this;
}

ItemWriter& ItemWriter::computed(long double computed) {
    out_.append(computed_number_text(computed)).push_back(' ');
    return *this;
}

ItemWriter& ItemWriter::field(std::string_view formatted) {
    out_.append(formatted);
    return *this;
}

ItemWriter& ItemWriter::end_line() {
    out_.append("\r\n");
    return *this;
}

}  // namespace kvel
