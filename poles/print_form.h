// The print form of numbers written on the picture and the page: "-" or one space before,
// one space after, no 0 before the decimal point for values strictly between −1 and 1
// ( 1 ,  0 , -1 ,  .09 , -.54 ).
#pragma once

#include <string>

namespace tamsel {

std::string print_form(double value);

/// The print form of a whole index with a negative one written as crystallographers write it:
/// the digits with a bar over each (U+0305 COMBINING OVERLINE after it) instead of the minus
/// sign, a space before as for a positive one ( 1 ,  1̄ ,  1̄2̄ ).
std::string overbar_form(long long value);

} // namespace tamsel
