// Number texts: every conversion between numbers and the texts the program
// shows, writes, reads and sends. Texts are code page 932 byte strings.
//
// Numeric model: stored values are float; arithmetic runs at the 64-bit
// significand of long double and is rounded only when stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <initializer_list>
#include <utility>

namespace kvel {

using Text = std::string;  // code page 932 bytes; lengths count bytes

// A stored value: sign position, at most 6 significant digits, exponent E.
Text number_text(float stored);
// A computed value: rounded to double first; sign position, at most 15
// significant digits, exponent D with three digits.
Text computed_number_text(long double computed);

// The number that the text begins with, or 0 (also "&H1F" and "&O17").
// Whole numbers in the 32-bit range are exact; others are rounded to float
// (at most 7 digits, or an E exponent) or to double (more digits, or a D
// exponent). A float-rounded number beyond the float range keeps its double
// value, for the caller to refuse or clamp with to_stored. Beyond the double
// range the result is the largest finite double with the sign of the text,
// so nothing overflows to infinity.
long double text_to_number(std::string_view text);

// A computed value about to be stored as float: values beyond the float
// range become the largest finite float with their sign.
float to_stored(long double computed);

Text mid_text(std::string_view text, int start, int count);
Text right_text(std::string_view text, int count);
int text_length(std::string_view text);
Text trim_text(std::string_view text);  // blanks 0x20 and 0x81 0x40
int compare_text(std::string_view a, std::string_view b);  // <0, 0, >0

std::int32_t nearest_whole(long double x);       // halves away from zero
std::int32_t nearest_whole_even(long double x);  // halves to even
long double truncate_number(long double x);      // toward zero
long double floor_number(long double x);         // downward

// Formatted fields. A mask of "#" digit positions with one "." (such as
// "######.##", the results file's lap-clock cell) lays out one stored value;
// a mask of "@" fields (such as "@:@:@'@", the race clock) takes one text
// per "@", unchanged. Neither adds a line end.
Text format_using(std::string_view mask, float stored);
Text format_using(std::string_view mask, std::initializer_list<std::string_view> texts);

// The text-file writer: items appended in order, each with its separator.
class ItemWriter {
public:
    ItemWriter& text(std::string_view t);          // bytes unchanged
    ItemWriter& number(float stored);              // number_text + one blank
    ItemWriter& computed(long double computed);    // computed_number_text + one blank
    ItemWriter& field(std::string_view formatted); // format_using result, no blank
    ItemWriter& end_line();                        // CR LF
    void reserve(std::size_t bytes) { out_.reserve(bytes); }  // room for what is coming
    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }  // the bytes, the writer left empty

private:
    std::string out_;
};

}  // namespace kvel
