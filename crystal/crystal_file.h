// A crystal read from a CIF file: its name, cell and symmetry.
#pragma once

#include "crystal/cell.h"
#include "crystal/message.h"
#include "crystal/symmetry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tamsel::crystal {

/// The largest file read: 16 MiB (a CIF of a large structure is a few megabytes).
inline constexpr std::size_t kLargestCrystalFile = 16u << 20;

/// Where the symmetry came from: the first item of the file, in this order, that names a group
/// gemmi knows and whose lattice fits the cell; else the cell's metric.
enum class SymmetrySource { HermannMauguin, Hall, Number, Operations, Metric };

struct Crystal {
    /// _chemical_name_mineral, else _chemical_name_common, else _chemical_formula_sum, else the
    /// block's name; on one line, at most 100 characters.
    std::string name;
    Cell cell;
    Symmetry symmetry;
    SymmetrySource source = SymmetrySource::Metric;
    std::string file;       ///< as given
    std::string block;      ///< the data block read: the one asked for, or the first with a cell
    std::size_t blocks = 1; ///< data blocks in the file
    /// Set when the file's space group could not be used and the metric's holohedry stands in
    /// for it: what was wrong and what was used.
    std::optional<Message> notice;
};

enum class CrystalFault {
    Unreadable, ///< missing, not a regular file, or a read error
    TooLarge,   ///< over kLargestCrystalFile
    Binary,     ///< NUL or other control bytes
    NotCif,     ///< text without a data block
    Malformed,  ///< gemmi's parser refused it (line given where the parser names one)
    NoBlock,    ///< the data block asked for is not in the file
    NoCell,     ///< no block gives the cell's lengths
    BadCell,    ///< the six numbers are no cell
};

struct CrystalError {
    CrystalFault fault = CrystalFault::Unreadable;
    int line = 0; ///< the line the parser names, 0 when none
    /// One sentence naming the file and the problem (with the line, and the bound of the size).
    Message message;
};

using CrystalReading = std::variant<Crystal, CrystalError>;

/// Reads a CIF file: the block named `block`, or (empty) the first block with a cell. Never
/// throws.
CrystalReading read_crystal_file(const std::string& path, std::string_view block = {});
/// The same on the file's text; `file` names it in messages and in the crystal.
CrystalReading read_crystal_text(std::string_view text, const std::string& file,
                                 std::string_view block = {});

} // namespace tamsel::crystal
