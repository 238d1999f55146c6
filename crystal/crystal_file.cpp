/*
 * Turns a CIF file or its text into a Crystal or a CrystalError that carries an English and a
 * Japanese sentence. read_crystal_file opens the path, checks the open descriptor, reads it in
 * pieces and hands the bytes to read_crystal_text. read_crystal_text checks in this order: size,
 * binary bytes, the count of data_ headings, the parser's verdict, the block, then the cell. It
 * then resolves the symmetry from the block's items, falling back to the cell's metric with a
 * notice. A process-wide hook, set by set_file_open_hook, runs just before each open. Both readers
 * catch every exception and return it as a fault.
 */
#include "crystal/crystal_file.h"

#include "crystal/gemmi_bridge.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamsel::crystal {

namespace {

// line stays 0 unless the parser named one, which only the Malformed case passes.
CrystalError error(CrystalFault fault, const std::string& en, const std::string& ja, int line = 0) {
    return {fault, line, {en, ja}};
}

// Shared by both readers: the file reader uses it on the stat size, and read_crystal_text on the
// bytes actually read.
CrystalError too_large(const std::string& name) {
    return error(CrystalFault::TooLarge,
                 name + " is larger than 16 MiB, the largest crystal file read.",
                 name + " は 16 MiB を超えています（読める結晶ファイルは 16 MiB まで）。");
}

/// The file's name as messages give it: its last component.
std::string shown_name(const std::string& file) {
    // A path ending in a separator has an empty filename, so the whole string is shown instead;
    // for example "dir/" gives "dir/".
    const std::string name = std::filesystem::path(file).filename().string();
    return name.empty() ? file : name;
}

/// Binary: a NUL or a control byte other than tab, line feed, vertical tab, form feed and
/// carriage return.
bool looks_binary(std::string_view text) {
    // Bytes of 0x80 and above pass, so UTF-8 text is not binary, and DEL (0x7f) is not counted
    // here. The caller strips the BOM and trailing Ctrl+Z bytes first.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r';
    });
}

/// The data block headings ("data_" at the start of a line, after blanks), counted up to one
/// more than `most`.
std::size_t count_data_blocks(std::string_view text, std::size_t most) {
    // The loop stops as soon as blocks exceeds most, so a file with huge numbers of headings is
    // not scanned to its end. The caller only needs to tell "more than most" apart.
    std::size_t blocks = 0;
    std::size_t at = 0;
    while (at < text.size() && blocks <= most) {
        std::size_t start = at;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        // The test is a textual prefix match of five bytes, folded to lower case, so "DATA_x"
        // counts; it is not a parse.
        if (text.size() - start >= 5) {
            std::string head(text.substr(start, 5));
            for (char& c : head)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (head == "data_")
                ++blocks;
        }
        // With CRLF ends the scan stops at '\r', and the following '\n' then starts an empty line
        // that cannot match and is passed over at once.
        const std::size_t end = text.find_first_of("\n\r", start);
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return blocks;
}

// Compares block names byte for byte with ASCII case folding, so "Cu" matches "CU".
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// The reason the CIF parser gives for a malformed file, in Japanese: its own words for the faults
/// of the syntax it names, a general reason for any other.
std::string malformed_reason_ja(const std::string& reason) {
    // Entries are tried in table order and the first prefix of the parser's English reason wins;
    // any reason that matches none gets the general sentence at the end.
    struct Reason {
        std::string_view starts;
        std::string_view ja;
    };
    static constexpr Reason kReasons[] = {
        {"unterminated 'string'", "「'」で始まる文字列が同じ行で閉じていません"},
        {"unterminated \"string\"", "「\"」で始まる文字列が同じ行で閉じていません"},
        {"unterminated text field", "行頭の「;」で始まるテキスト欄が「;」で閉じていません"},
        {"unnamed save_ frame", "名前のない save_ フレームがあります"},
        {"expected block header", "データブロックの見出し（data_）がありません"},
        {"Wrong number of values in the loop", "loop_ の値の数が項目の数の倍数ではありません"},
        {"tag without value", "値のない項目名があります"},
        {"duplicate tag", "同じ項目名が二度あります"},
        {"duplicate save_", "同じ名前の save_ フレームが二度あります"},
    };
    for (const Reason& r : kReasons)
        if (reason.starts_with(r.starts))
            return std::string(r.ja);
    return "CIF の構文に合わないところがあります";
}

/// One line of at most 100 characters (whole UTF-8 sequences), blanks collapsed, no control
/// characters.
std::string one_line(const std::string& text) {
    // Any byte up to 0x20, and DEL, counts as a blank. A run of them becomes one space only when a
    // printable byte follows and output already exists, so leading and trailing blanks vanish.
    std::string out;
    bool blank = false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    // Only bytes that are not UTF-8 continuation bytes start a character. At the 101st such byte,
    // cut is set to its offset, so a 101-character ASCII string is cut to 100; at 100 characters
    // or fewer cut stays 0 and nothing is erased.
    std::size_t characters = 0, cut = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80 && ++characters > 100) {
            cut = i;
            break;
        }
    if (cut != 0)
        out.erase(cut);
    return out;
}

// Quotes the first 40 bytes of the one-line form, for echoing file values in messages.
std::string quoted_short(const std::string& text) {
    std::string quoted = "'";
    quoted += one_line(text).substr(0, 40);
    quoted += '\'';
    return quoted;
}

// symmetry holds the first accepted candidate. problem_en and problem_ja collect one clause for
// each item that was tried and rejected, in the order they were tried.
struct Found {
    std::optional<Symmetry> symmetry;
    std::string problem_en, problem_ja;
};

/// A candidate from one item: used when gemmi knows it and its lattice fits.
void consider(Found& found, std::optional<Symmetry> candidate, const std::string& item,
              const std::string& value, const Cell& cell) {
    // Once a symmetry is accepted, later items are neither used nor reported.
    if (found.symmetry)
        return;
    if (candidate) {
        // fitted_to_cell yields nothing when the group's lattice does not fit the cell; control
        // then falls through, and the item is reported as not fitting.
        found.symmetry = fitted_to_cell(*candidate, cell);
        if (found.symmetry)
            return;
    }
    const std::string why_en = candidate ? " does not fit the cell" : " is not known";
    const std::string why_ja = candidate ? " は格子定数に合いません" : " は見つかりません";
    // Clauses are joined by "; " in English and "、" in Japanese.
    found.problem_en += (found.problem_en.empty() ? "" : "; ") + item + " " + value + why_en;
    found.problem_ja += (found.problem_ja.empty() ? "" : "、") + item + " " + value + why_ja;
}

} // namespace

CrystalReading read_crystal_text(std::string_view text, const std::string& file,
                                 std::string_view wanted_block) {
    const std::string name = shown_name(file);
    try {
        // Checked first on the whole text. For file input this catches a file that grew past the
        // bound after its stat.
        if (text.size() > kLargestCrystalFile)
            return too_large(name);
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        // An old end-of-file mark (Ctrl+Z) is no content.
        while (!text.empty() && text.back() == '\x1A')
            text.remove_suffix(1);
        // Runs after stripping, so a trailing Ctrl+Z, itself a control byte, does not mark the
        // text as binary.
        if (looks_binary(text))
            return error(CrystalFault::Binary, name + " is a binary file, not a CIF file.",
                         name + " はバイナリファイルで、CIF ファイルではありません。");
        // The headings are counted before parsing, so a text over the block bound, or with no
        // heading at all, never reaches the parser.
        const std::size_t blocks = count_data_blocks(text, kMostDataBlocks);
        if (blocks > kMostDataBlocks)
            return error(CrystalFault::TooManyBlocks,
                         name + " holds more than " + std::to_string(kMostDataBlocks) +
                             " data blocks, the most a crystal file may hold.",
                         name + " のデータブロックが " + std::to_string(kMostDataBlocks) +
                             " を超えています（結晶ファイルに読めるのは " +
                             std::to_string(kMostDataBlocks) + " ブロックまで）。");
        if (blocks == 0)
            return error(
                CrystalFault::NotCif, name + " is not a CIF file: it has no data block (data_).",
                name +
                    " は CIF ファイルではありません（data_ で始まるデータブロックがありません）。");
        const bridge::CifDocument doc = bridge::parse_cif(text);
        if (!doc.parsed) {
            // A line of 0 means the parser named none, and the message then leaves out "at line".
            const std::string at_en = doc.line > 0 ? " at line " + std::to_string(doc.line) : "";
            const std::string at_ja = doc.line > 0 ? std::to_string(doc.line) + " 行目" : "";
            return error(CrystalFault::Malformed,
                         name + ": the CIF file is malformed" + at_en + ": " + one_line(doc.error) +
                             ".",
                         name + ": CIF ファイルの書式が正しくありません" +
                             (at_ja.empty() ? "" : "（" + at_ja + "）") + ": " +
                             malformed_reason_ja(doc.error),
                         doc.line);
        }
        // With no name asked for, the first block giving all three lengths is taken; the angles
        // are not required. A named block is taken by case-insensitive name even if it has no
        // cell, and the NoCell check below then refuses it.
        const bridge::CifBlock* block = nullptr;
        for (const bridge::CifBlock& b : doc.blocks) {
            const bool has_cell = !b.cell[0].empty() && !b.cell[1].empty() && !b.cell[2].empty();
            if (wanted_block.empty() ? has_cell : same_name(b.name, wanted_block)) {
                block = &b;
                break;
            }
        }
        // Tells a missing named block apart from a missing cell.
        if (block == nullptr && !wanted_block.empty())
            return error(CrystalFault::NoBlock,
                         name + " has no data block named " +
                             quoted_short(std::string(wanted_block)) + ".",
                         name + " にはデータブロック " + quoted_short(std::string(wanted_block)) +
                             " がありません。");
        if (block == nullptr || block->cell[0].empty() || block->cell[1].empty() ||
            block->cell[2].empty())
            return error(CrystalFault::NoCell,
                         name + " gives no unit cell (_cell_length_a, _b, _c).",
                         name + " には単位格子の長さ (_cell_length_a, _b, _c) がありません。");

        // The angles default to 90° (as the CIF dictionary says) when not given.
        std::array<double, 6> values{};
        // Indices 0–2 are the lengths, already known to be non-empty; indices 3–5 are the angles.
        for (int i = 0; i < 6; ++i) {
            if (i >= 3 && block->cell[i].empty()) {
                values[i] = 90;
                continue;
            }
            // A length or angle that cif_number cannot read is reported, quoted, as BadCell.
            const auto number = bridge::cif_number(block->cell[i]);
            if (!number)
                return error(CrystalFault::BadCell,
                             name + ": the cell's value " + quoted_short(block->cell[i]) +
                                 " is not a number.",
                             name + ": 格子定数の値 " + quoted_short(block->cell[i]) +
                                 " は数ではありません。");
            values[i] = *number;
        }
        const Cell cell{values[0], values[1], values[2], values[3], values[4], values[5]};
        if (const auto problem = cell_problem(cell))
            return error(CrystalFault::BadCell, name + ": the cell is no cell. " + problem->en,
                         name + ": 格子定数が格子を成しません。" + problem->ja);

        Crystal crystal;
        crystal.cell = cell;
        crystal.file = file;
        crystal.block = block->name;
        crystal.blocks = doc.blocks.size();
        crystal.atoms = block->atoms;
        // A value that one_line reduces to nothing moves on to the next candidate; for example, a
        // mineral name of "  " yields the common name.
        for (const std::string* n : {&block->mineral, &block->common, &block->formula})
            if (crystal.name.empty())
                crystal.name = one_line(*n);
        if (crystal.name.empty())
            crystal.name = one_line(block->name);

        // HM, then Hall, then number, then operations. Each tried item sets source, so a later
        // successful item overwrites it, and a total failure ends with Metric below.
        Found found;
        if (!block->hm.empty()) {
            consider(found, symmetry_from_hm(block->hm, cell.alpha, cell.gamma),
                     "Hermann–Mauguin symbol", quoted_short(block->hm), cell);
            crystal.source = SymmetrySource::HermannMauguin;
        }
        if (!found.symmetry && !block->hall.empty()) {
            consider(found, symmetry_from_hall(block->hall), "Hall symbol",
                     quoted_short(block->hall), cell);
            crystal.source = SymmetrySource::Hall;
        }
        if (!found.symmetry && !block->number.empty()) {
            const auto number = bridge::cif_number(block->number);
            std::optional<Symmetry> candidate;
            // Only an integer from 1 to 230 yields a candidate. "12.5" or "0" gives none, and it
            // is reported as "is not known".
            if (number && *number >= 1 && *number <= 230 && *number == std::floor(*number))
                candidate = symmetry_from_number(static_cast<int>(*number), cell.alpha, cell.gamma);
            consider(found, std::move(candidate), "number", quoted_short(block->number), cell);
            crystal.source = SymmetrySource::Number;
        }
        if (!found.symmetry && !block->operations.empty()) {
            consider(found, symmetry_from_operations(block->operations), "operations",
                     "(" + std::to_string(block->operations.size()) + ")", cell);
            crystal.source = SymmetrySource::Operations;
        }
        if (found.symmetry) {
            crystal.symmetry = std::move(*found.symmetry);
        } else {
            // The notice lists the rejected items when there were any; otherwise it says that the
            // file gives no space group.
            crystal.symmetry = metric_symmetry(cell);
            crystal.source = SymmetrySource::Metric;
            const Message used = crystal.symmetry.description();
            crystal.notice =
                found.problem_en.empty()
                    ? Message{name +
                                  " gives no space group; the symmetry is that of the cell's "
                                  "metric: " +
                                  used.en + ".",
                              name + " には空間群がありません。格子定数から対称性を求めました: " +
                                  used.ja}
                    : Message{name + ": no usable space group (" + found.problem_en +
                                  "); the symmetry is that of the cell's metric: " + used.en + ".",
                              name + ": 使える空間群がありません（" + found.problem_ja +
                                  "）。格子定数から対称性を求めました: " + used.ja};
        }
        return crystal;
    } catch (...) {
        // Memory running out while reading a large file is the one thing left to throw.
        return error(CrystalFault::Unreadable, name + " could not be read: out of memory.",
                     name + " を読めませんでした（メモリ不足）。");
    }
}

namespace {

// Process-wide: each later read_crystal_file calls whatever hook was set last.
FileOpenHook file_open_hook = nullptr;

/// The reason a file could not be opened for reading, in both languages.
CrystalError unreadable(const std::string& name, int error_number) {
    // Maps the open or fstat errno to a reason; any code not listed gets the general "read error".
    switch (error_number) {
    case ENOENT:
        return error(CrystalFault::Unreadable, name + " could not be read: no such file.",
                     name + " を読めません（ファイルがありません）。");
    case EACCES:
    case EPERM:
        return error(CrystalFault::Unreadable, name + " could not be read: permission denied.",
                     name + " を読めません（読み取りの権限がありません）。");
    case ELOOP:
        return error(CrystalFault::Unreadable,
                     name + " could not be read: its symbolic links lead round in a loop.",
                     name + " を読めません（シンボリックリンクが輪になっています）。");
    case ENOTDIR:
        return error(CrystalFault::Unreadable,
                     name + " could not be read: a part of its path is a file, not a folder.",
                     name + " を読めません（パスの途中にフォルダーではなくファイルがあります）。");
    case ENAMETOOLONG:
        return error(CrystalFault::Unreadable, name + " could not be read: the name is too long.",
                     name + " を読めません（ファイル名が長すぎます）。");
    default:
        return error(CrystalFault::Unreadable, name + " could not be read: a read error.",
                     name + " を読めません（読み取りエラー）。");
    }
}

/// Closes the descriptor it holds.
struct Descriptor {
    // Starts at -1, and a failed open also stores -1, so the destructor closes only a real
    // descriptor, on every return path.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

void set_file_open_hook(FileOpenHook hook) {
    file_open_hook = hook;
}

CrystalReading read_crystal_file(const std::string& path, std::string_view block) {
    const std::string name = shown_name(path);
    try {
        if (file_open_hook != nullptr)
            file_open_hook(path);
        // Opened first, then looked at: what is read is what was checked, whatever takes the
        // name's place meanwhile. O_NONBLOCK: a named pipe or a device opens without waiting
        // for a writer, and is then refused.
        Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        // errno is read at once, before anything else can change it.
        if (file.fd < 0)
            return unreadable(name, errno);
        struct stat st {};
        // Checks run on the opened descriptor, not the path, so a rename after the open cannot
        // swap the file being checked.
        if (::fstat(file.fd, &st) != 0)
            return unreadable(name, errno);
        // Pipes, devices and directories are refused here; a directory can be opened read-only,
        // and this test rejects it.
        if (!S_ISREG(st.st_mode))
            return error(CrystalFault::Unreadable,
                         name + " could not be read: it is not a regular file.",
                         name + " を読めません（通常のファイルではありません）。");
        // The stat size is only a first bound; the read loop and read_crystal_text enforce it
        // again on the bytes actually read.
        if (static_cast<std::uintmax_t>(st.st_size) > kLargestCrystalFile)
            return too_large(name);
        ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
        // In pieces, up to one byte over the bound (a file may grow while it is read).
        std::string text;
        // Reads in pieces of 64 KiB.
        std::vector<char> piece(1 << 16);
        // The condition is tested before each read, so text can pass the bound by up to one piece;
        // any excess is refused as TooLarge by read_crystal_text.
        while (text.size() <= kLargestCrystalFile) {
            const ssize_t n = ::read(file.fd, piece.data(), piece.size());
            // A read interrupted by a signal is retried, not treated as an error.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return error(CrystalFault::Unreadable, name + " could not be read: a read error.",
                             name + " を読めません（読み取りエラー）。");
            if (n == 0)
                break;
            text.append(piece.data(), static_cast<std::size_t>(n));
        }
        // The full path is passed so that crystal.file keeps it, while messages use its last
        // component.
        return read_crystal_text(text, path, block);
    } catch (...) {
        return error(CrystalFault::Unreadable, name + " could not be read.",
                     name + " を読めませんでした。");
    }
}

} // namespace tamsel::crystal
