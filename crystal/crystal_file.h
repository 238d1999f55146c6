// A crystal read from a CIF file: its name, cell and symmetry.
#pragma once

#include "crystal/atom_site.h"
#include "crystal/cell.h"
#include "crystal/message.h"
#include "crystal/symmetry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel::crystal {

/// The largest file read: 16 MiB (a CIF of a large structure is a few megabytes).
inline constexpr std::size_t kLargestCrystalFile = 16u << 20;
/// The most data blocks a file read may hold (a file of many structures holds hundreds); a
/// file of 16 MiB within it is read in well under a second.
inline constexpr std::size_t kMostDataBlocks = 10000;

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
    /// The atoms of the block's _atom_site loop (the asymmetric unit), as the file gives them;
    /// none when it has no such loop.
    std::vector<AtomSite> atoms;
    /// Set when the file's space group could not be used and the metric's holohedry stands in
    /// for it: what was wrong and what was used.
    std::optional<Message> notice;
};

enum class CrystalFault {
    Unreadable,    ///< missing, not a regular file, or a read error
    TooLarge,      ///< over kLargestCrystalFile
    Binary,        ///< NUL or other control bytes
    NotCif,        ///< text without a data block
    TooManyBlocks, ///< more than kMostDataBlocks data blocks
    Malformed,     ///< gemmi's parser refused it (line given where the parser names one)
    NoBlock,       ///< the data block asked for is not in the file
    NoCell,        ///< no block gives the cell's lengths
    BadCell,       ///< the six numbers are no cell
};

struct CrystalError {
    CrystalFault fault = CrystalFault::Unreadable;
    int line = 0; ///< the line the parser names, 0 when none
    /// One sentence naming the file and the problem (with the line, and the bound of the size).
    Message message;
};

using CrystalReading = std::variant<Crystal, CrystalError>;

/// Reads a CIF file: the block named `block`, or (empty) the first block with a cell. Never
/// throws, never waits: a named pipe or a device is refused without being waited on, even one
/// that takes the name's place while the file is read.
CrystalReading read_crystal_file(const std::string& path, std::string_view block = {});

/// Called by read_crystal_file with the path just before the file is opened (null: nothing),
/// so that a test can change what the name leads to at that moment.
using FileOpenHook = void (*)(const std::string& path);
void set_file_open_hook(FileOpenHook hook);
/// The same on the file's text; `file` names it in messages and in the crystal.
CrystalReading read_crystal_text(std::string_view text, const std::string& file,
                                 std::string_view block = {});

} // namespace tamsel::crystal
