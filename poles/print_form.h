// The print form of numbers written on the picture and the page: "-" or one space before,
// one space after, no 0 before the decimal point for values strictly between −1 and 1
// ( 1 ,  0 , -1 ,  .09 , -.54 ).
#pragma once

#include <string>

namespace tamsel {

std::string print_form(double value);

} // namespace tamsel
