// Crystals read from CIF files: hand-written fixtures for each fault a file can have, the
// fallbacks of the space group, and every CIF of Debian's libavogadro-data.
#include "crystal/crystal_file.h"

#include "panels/lattice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>

namespace tamsel::crystal {
namespace {

namespace fs = std::filesystem;

std::string fixture(const char* name) {
    return std::string(TAMSEL_CRYSTAL_FIXTURES) + "/" + name;
}

/// A scratch folder of the test's own, removed afterwards.
class Scratch {
  public:
    Scratch() : dir_(fs::temp_directory_path() / ("tamsel-crystal-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

  private:
    fs::path dir_;
};

CrystalError error_of(const CrystalReading& r) {
    const auto* e = std::get_if<CrystalError>(&r);
    EXPECT_NE(e, nullptr) << "read a crystal";
    return e != nullptr ? *e : CrystalError{};
}

Crystal crystal_of(const CrystalReading& r) {
    const auto* c = std::get_if<Crystal>(&r);
    EXPECT_NE(c, nullptr) << (c == nullptr ? std::get<CrystalError>(r).message.en : "");
    return c != nullptr ? *c : Crystal{};
}

TEST(CrystalFile, EachFaultGetsItsAnswer) {
    const struct {
        const char* file;
        CrystalFault fault;
        int line;
        const char* en;
        const char* ja;
    } cases[] = {
        {"not_a_cif.cif", CrystalFault::NotCif, 0,
         "not_a_cif.cif is not a CIF file: it has no data block (data_).",
         "not_a_cif.cif は CIF ファイルではありません（data_ "
         "で始まるデータブロックがありません）。"},
        {"malformed_quote.cif", CrystalFault::Malformed, 2,
         "malformed_quote.cif: the CIF file is malformed at line 2: unterminated 'string'.",
         "malformed_quote.cif: CIF ファイルの書式が正しくありません（2 行目）: "
         "「'」で始まる文字列が同じ行で閉じていません"},
        // The parser names the line where the loop begins.
        {"loop_count.cif", CrystalFault::Malformed, 5,
         "loop_count.cif: the CIF file is malformed at line 5: Wrong number of values in the "
         "loop.",
         "loop_count.cif: CIF ファイルの書式が正しくありません（5 行目）: "
         "loop_ の値の数が項目の数の倍数ではありません"},
        {"no_cell.cif", CrystalFault::NoCell, 0,
         "no_cell.cif gives no unit cell (_cell_length_a, _b, _c).",
         "no_cell.cif には単位格子の長さ (_cell_length_a, _b, _c) がありません。"},
        {"bad_angles.cif", CrystalFault::BadCell, 0,
         "bad_angles.cif: the cell is no cell. A cell angle is not strictly between 0° and 180°.",
         "bad_angles.cif: 格子定数が格子を成しません。格子の角が 0° と 180° の間にありません。"},
        {"zero_length.cif", CrystalFault::BadCell, 0,
         "zero_length.cif: the cell is no cell. A cell length is not a number between 1e-100 and "
         "1e100.",
         "zero_length.cif: 格子定数が格子を成しません。格子の長さが 1e-100 から 1e100 "
         "までの数ではありません。"},
        {"word_length.cif", CrystalFault::BadCell, 0,
         "word_length.cif: the cell's value 'three' is not a number.",
         "word_length.cif: 格子定数の値 'three' は数ではありません。"},
        {"missing.cif", CrystalFault::Unreadable, 0, "missing.cif could not be read: no such file.",
         "missing.cif を読めません（ファイルがありません）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CrystalError e = error_of(read_crystal_file(fixture(c.file)));
        EXPECT_EQ(e.fault, c.fault);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.message.en, c.en);
        EXPECT_EQ(e.message.ja, c.ja);
    }
}

TEST(CrystalFile, BinaryHugeAndOddFilesAreRefused) {
    Scratch scratch;
    {
        // A CIF's first lines, then the bytes of an image.
        std::ofstream out(scratch.path("picture.cif"), std::ios::binary);
        out << "data_x\n_cell_length_a 3\n" << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }
    EXPECT_EQ(error_of(read_crystal_file(scratch.path("picture.cif"))).fault, CrystalFault::Binary);
    // 16 MiB and one byte (a sparse file): refused before it is read.
    fs::resize_file((std::ofstream(scratch.path("huge.cif")), scratch.path("huge.cif")),
                    kLargestCrystalFile + 1);
    const CrystalError huge = error_of(read_crystal_file(scratch.path("huge.cif")));
    EXPECT_EQ(huge.fault, CrystalFault::TooLarge);
    EXPECT_EQ(huge.message.en, "huge.cif is larger than 16 MiB, the largest crystal file read.");
    EXPECT_EQ(huge.message.ja,
              "huge.cif は 16 MiB を超えています（読める結晶ファイルは 16 MiB まで）。");
    fs::create_directory(scratch.path("folder.cif"));
    EXPECT_EQ(error_of(read_crystal_file(scratch.path("folder.cif"))).message.en,
              "folder.cif could not be read: it is not a regular file.");
    // An empty file, and one of blanks and comments only.
    std::ofstream(scratch.path("empty.cif")).close();
    EXPECT_EQ(error_of(read_crystal_file(scratch.path("empty.cif"))).fault, CrystalFault::NotCif);
    EXPECT_EQ(error_of(read_crystal_text("# only a comment\n\n", "c.cif")).fault,
              CrystalFault::NotCif);
    // A byte-order mark and an old end-of-file mark are no faults.
    const Crystal marked = crystal_of(
        read_crystal_text("\xEF\xBB\xBF"
                          "data_m\n_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\n\x1A",
                          "marked.cif"));
    EXPECT_EQ(marked.cell, (Cell{3, 3, 3, 90, 90, 90}));
}

// What is read is the file that was opened: a named pipe that takes the file's place just before
// it is opened (here by the hook, at the worst moment) is refused at once, not waited on.
TEST(CrystalFile, APipeSwappedInIsRefusedWithoutWaiting) {
    static Scratch scratch;
    static const std::string path = scratch.path("swapped.cif");
    std::ofstream(path) << "data_x\n_cell_length_a 3\n_cell_length_b 3\n_cell_length_c 3\n";
    set_file_open_hook([](const std::string& opened) {
        const std::string fifo = scratch.path("fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ASSERT_EQ(std::rename(fifo.c_str(), opened.c_str()), 0);
    });
    auto reading = std::async(std::launch::async, [] { return read_crystal_file(path); });
    const bool done = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    set_file_open_hook(nullptr);
    if (!done) {
        // Let the reader go (a writer opens the pipe) before failing.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        ADD_FAILURE() << "the reader waits on the pipe";
        reading.wait();
        ::close(writer);
        return;
    }
    const CrystalError e = error_of(reading.get());
    EXPECT_EQ(e.message.en, "swapped.cif could not be read: it is not a regular file.");
}

// A file's symbolic links that lead round in a loop are named as such; a file of more data blocks
// than may be read is refused with the bound.
TEST(CrystalFile, LinkLoopAndTooManyBlocks) {
    Scratch scratch;
    fs::create_symlink("loop-b.cif", scratch.path("loop-a.cif"));
    fs::create_symlink("loop-a.cif", scratch.path("loop-b.cif"));
    const CrystalError loop = error_of(read_crystal_file(scratch.path("loop-a.cif")));
    EXPECT_EQ(loop.message.en, "loop-a.cif could not be read: its symbolic links lead round in a "
                               "loop.");
    EXPECT_EQ(loop.message.ja, "loop-a.cif を読めません（シンボリックリンクが輪になっています）。");

    std::string text;
    for (std::size_t i = 0; i < kMostDataBlocks; ++i)
        text += "data_" + std::to_string(i) +
                "\n_cell_length_a 1\n_cell_length_b 2\n"
                "_cell_length_c 3\n";
    EXPECT_EQ(crystal_of(read_crystal_text(text, "most.cif")).blocks, kMostDataBlocks);
    text += "DATA_one_more\n";
    const CrystalError many = error_of(read_crystal_text(text, "many.cif"));
    EXPECT_EQ(many.fault, CrystalFault::TooManyBlocks);
    EXPECT_EQ(many.message.en,
              "many.cif holds more than 10000 data blocks, the most a crystal file may hold.");
    // A repeated block name is still found, as gemmi finds it.
    EXPECT_EQ(error_of(read_crystal_text("data_a\n_cell_length_a 1\ndata_A\n_cell_length_a 1\n",
                                         "twice.cif"))
                  .fault,
              CrystalFault::Malformed);
}

TEST(CrystalFile, SpaceGroupFallsBackItemByItem) {
    const std::string file = fixture("fallbacks.cif");
    // The first block with a cell; the unknown symbol gives way to the Hall symbol.
    const Crystal copper = crystal_of(read_crystal_file(file));
    EXPECT_EQ(copper.block, "copper");
    EXPECT_EQ(copper.blocks, 4u);
    EXPECT_EQ(copper.name, "Copper, common name");
    EXPECT_EQ(copper.cell, (Cell{3.6149, 3.6149, 3.6149, 90, 90, 90}));
    EXPECT_EQ(copper.symmetry.number(), 225);
    EXPECT_EQ(copper.source, SymmetrySource::Hall);
    EXPECT_FALSE(copper.notice);
    EXPECT_EQ(copper.file, file);

    const Crystal by_number = crystal_of(read_crystal_file(file, "COPPER_BY_NUMBER"));
    EXPECT_EQ(by_number.block, "copper_by_number");
    EXPECT_EQ(by_number.name, "Cu");
    EXPECT_EQ(by_number.symmetry.number(), 225);
    EXPECT_EQ(by_number.source, SymmetrySource::Number);

    const Crystal by_ops = crystal_of(read_crystal_file(file, "by_operations"));
    EXPECT_EQ(by_ops.name, "By operations");
    EXPECT_EQ(by_ops.symmetry.hm(), "P 1 21/c 1");
    EXPECT_EQ(by_ops.source, SymmetrySource::Operations);

    const CrystalError none = error_of(read_crystal_file(file, "no_such_block"));
    EXPECT_EQ(none.fault, CrystalFault::NoBlock);
    EXPECT_EQ(none.message.en, "fallbacks.cif has no data block named 'no_such_block'.");
    EXPECT_EQ(error_of(read_crystal_file(file, "first_without_cell")).fault, CrystalFault::NoCell);
}

TEST(CrystalFile, NoUsableGroupMeansTheMetricWithANotice) {
    const Crystal unknown = crystal_of(read_crystal_file(fixture("unknown_group.cif")));
    EXPECT_EQ(unknown.name, "Zn O");
    EXPECT_EQ(unknown.source, SymmetrySource::Metric);
    EXPECT_EQ(unknown.symmetry.point_group(), "6/mmm");
    ASSERT_TRUE(unknown.notice);
    EXPECT_EQ(unknown.notice->en,
              "unknown_group.cif: no usable space group (Hermann–Mauguin symbol 'Q 7 x' is not "
              "known); the symmetry is that of the cell's metric: 6/mmm (hexagonal, from the "
              "cell's metric).");
    EXPECT_EQ(
        unknown.notice->ja,
        "unknown_group.cif: 使える空間群がありません（Hermann–Mauguin symbol 'Q 7 x' "
        "は見つかりません）。格子定数から対称性を求めました: 6/mmm（六方晶系、格子定数から）");

    const Crystal misfit = crystal_of(read_crystal_file(fixture("misfit_group.cif")));
    EXPECT_EQ(misfit.symmetry.point_group(), "m-3m");
    ASSERT_TRUE(misfit.notice);
    EXPECT_NE(misfit.notice->en.find("'P 63/m m c' does not fit the cell"), std::string::npos);
}

/// The files of libavogadro-data that gemmi's parser refuses: three with a loop whose number of
/// values is no multiple of its tags, one with a stray tag after a loop.
const std::set<std::string> kRefused = {
    "elements/Er-Erbium.cif",
    "elements/Eu-Europium.cif",
    "elements/Se-Selenium.cif",
    "sulfides/Bi2S3-Bismuthinite.cif",
};

/// The files whose symmetry comes from the cell's metric, with a notice.
const std::set<std::string> kFromMetric = {
    "halides/AlCl3.cif",      // no symmetry item at all
    "elements/In-Indium.cif", // lengths and angles swapped: I 4/m m m on a cell of 4.6° angles
    "oxides/WO2.cif",         // P 42/m n m on a cell with γ = 120°
    "carbides/W2C.cif",       // P -3 on a cell with γ = 90°
};

TEST(CrystalFile, EveryAvogadroCrystal) {
    const fs::path root = TAMSEL_AVOGADRO_CRYSTALS;
    ASSERT_TRUE(fs::is_directory(root)) << root
                                        << " is missing: install libavogadro-data "
                                           "(test.sh does)";
    std::size_t read = 0;
    std::set<std::string> refused, from_metric;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".cif")
            continue;
        const std::string name = fs::relative(entry.path(), root).string();
        SCOPED_TRACE(name);
        const CrystalReading r = read_crystal_file(entry.path().string());
        if (const auto* e = std::get_if<CrystalError>(&r)) {
            refused.insert(name);
            EXPECT_FALSE(e->message.en.empty());
            continue;
        }
        const Crystal& c = std::get<Crystal>(r);
        ++read;
        EXPECT_FALSE(c.name.empty());
        // The program's own test of a cell: the lattice panel takes it.
        EXPECT_FALSE(lattice_problem(
            crystal::Cell{c.cell.a, c.cell.b, c.cell.c, c.cell.alpha, c.cell.beta, c.cell.gamma}));
        EXPECT_TRUE(lattice_fits(c.symmetry, c.cell)) << c.symmetry.description().en;
        if (c.source == SymmetrySource::Metric) {
            from_metric.insert(name);
            EXPECT_TRUE(c.notice);
        } else {
            EXPECT_FALSE(c.notice);
        }
    }
    EXPECT_EQ(refused, kRefused);
    EXPECT_EQ(from_metric, kFromMetric);
    EXPECT_GT(read, 500u);
}

TEST(CrystalFile, KnownGroupsOfRealCrystals) {
    const fs::path root = TAMSEL_AVOGADRO_CRYSTALS;
    const struct {
        const char* file;
        int number;
        const char* hm;
    } cases[] = {
        {"elements/Cu-Copper.cif", 225, "F m -3 m"},
        {"elements/Mg-Magnesium.cif", 194, "P 63/m m c"},
        {"elements/C-Diamond.cif", 227, "F d -3 m:1"},
        {"carbonates/CaCO3-Calcite.cif", 167, "R -3 c:H"},
        {"oxides/Al2O3-Corundum.cif", 167, "R -3 c:R"},
        {"elements/Ti-Titanium-alpha.cif", 194, "P 63/m m c"},
        // 'R 3 c {rhombohedral axes}' on a hexagonal cell: the cell's axes decide.
        {"other/LiNbO3-LithiumNiobate.cif", 161, "R 3 c:H"},
        {"clays/AlSi2O6H-Pyrophyllite.cif", 2, "C -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Crystal crystal = crystal_of(read_crystal_file((root / c.file).string()));
        EXPECT_EQ(crystal.symmetry.number(), c.number);
        if (c.hm != nullptr) {
            EXPECT_EQ(crystal.symmetry.hm(), c.hm);
        }
        // R groups on the axes the file's cell has.
        const bool rhombohedral_axes = crystal.cell.gamma < 1.125 * crystal.cell.alpha;
        if (c.number == 167) {
            EXPECT_EQ(crystal.symmetry.hm(), rhombohedral_axes ? "R -3 c:R" : "R -3 c:H");
        }
    }
}

} // namespace
} // namespace tamsel::crystal
