// A text the user reads, in the two languages the program speaks.
#pragma once

#include <string>

namespace tamsel::crystal {

/// One sentence or two for the user: English (tamsel-render) and Japanese (the window).
struct Message {
    std::string en;
    std::string ja;
    bool operator==(const Message&) const = default;
};

} // namespace tamsel::crystal
