// A CIF file of about 1 MB for the benchmarks that read one.
#pragma once

#include <string>

namespace {

// A CIF file of about 1 MB: a cell, a space group and its operations, and a long loop of atoms.
std::string large_cif() {
    std::string text = "data_large\n_chemical_name_mineral 'Large test crystal'\n"
                       "_cell_length_a 25.1(2)\n_cell_length_b 25.1(2)\n_cell_length_c 40.7(3)\n"
                       "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
                       "_symmetry_space_group_name_H-M 'P 63/m m c'\n"
                       "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-y,x-y,z\n-x+y,-x,z\n"
                       "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                       "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n";
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "Si" + std::to_string(i) + " Si 0." + std::to_string(10000 + i % 89999) + " 0." +
                std::to_string(20000 + i % 79999) + " 0." + std::to_string(30000 + i % 69999) +
                " 1.0\n";
    return text;
}

} // namespace
