// tamsel_render_manual TEMPLATE OUTPUT: the manual page of tamsel-render, its list of options
// written in from the program's table of options where the template marks it. Run by the build.
#include "app/tamsel_render/option_table.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tamsel_render_manual TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream page;
    std::string line;
    bool marked = false;
    while (std::getline(in, line)) {
        if (line.starts_with(".\\\" OPTIONS:")) {
            page << tamsel::render_manual_options();
            marked = true;
        } else {
            page << line << '\n';
        }
    }
    if (!in.eof() || !marked) {
        std::cerr << "tamsel_render_manual: " << argv[1] << " has no line .\\\" OPTIONS:\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    out.close();
    return out ? 0 : 1;
}
