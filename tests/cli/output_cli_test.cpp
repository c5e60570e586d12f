// Report files are written whole or not at all: `zorv-cli report mayor --out` into a disk
// with 8 KiB free fails with exit 2 and a message in every format, leaving neither a cut
// file nor a temporary one, and an --out that is a pipe or a device is refused untouched.
#include "cli_run.h"
#include "jet/database.h"
#include "support/small_filesystem.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using zorv::test::CliRun;

// Enough entries that the ledger in every format is well past the free space.
void addEntries(jet::Database& db, int count) {
    db.beginTransaction();
    for (int n = 5; n < 5 + count; ++n) {
        const std::string date = "#03/" + std::to_string(1 + n % 28) + "/2024#";
        const jet::Params number = jet::Params().add(jet::Value::integer(n));
        db.execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (?, " + date +
                       ", 'FC', 'Venta de mostrador con detalle')",
                   number);
        for (const char* line : {"'1101', 'Cobro', 125.5, 0", "'4101', 'Venta', 0, 125.5"})
            db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                       "Haber) VALUES (?, " +
                           date + ", " + line + ")",
                       number);
    }
    db.commit();
}

class ReportOutput : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "Archivos");
        ASSERT_EQ(cli("template '" + dir.file("Archivos/Empresa.mdb") + "'").status, 0);
        auto db = jet::Database::open(dir.file("Archivos/Empresa.mdb"),
                                      {.password = zorv::test::defaultPassword()});
        for (const auto& s : zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/ledger/seed.sql"))
            db->execute(s.sql);
        addEntries(*db, 300);
        for (const auto& entry : fs::directory_iterator(ZORV_SOURCE_DIR "/templates"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    }

    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    CliRun ledger(const std::string& format, const std::string& out) {
        return cli("report mayor --exercise Empresa --home '" + dir.path().string() +
                   "' --desde 01/01/2024 --hasta 31/03/2024 --format " + format + " --out '" + out +
                   "'");
    }

    zorv::test::TempDir dir;
};

class ReportOutputFormats : public ReportOutput, public testing::WithParamInterface<const char*> {};

TEST_P(ReportOutputFormats, AFullDiskFailsWithExit2AndLeavesNoFile) {
    const std::string format = GetParam();
    // The same report fits where there is room: the failure below is the disk's.
    const CliRun fits = ledger(format, dir.file("mayor." + format));
    ASSERT_EQ(fits.status, 0) << fits.err;
    ASSERT_GT(fs::file_size(dir.file("mayor." + format)), 16u * 1024) << "too small to fail";

    zorv::test::SmallFilesystem disk(dir.file("disco"), 8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    const CliRun run = ledger(format, disk.file("mayor." + format));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("No hay espacio suficiente en el disco"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("mayor." + format), std::string::npos) << run.err;
    for (const auto& entry : fs::directory_iterator(disk.folder()))
        EXPECT_EQ(entry.path().filename(), ".relleno") << "left behind";
    EXPECT_EQ(disk.freeBytes(), 8u * 1024);
}

TEST_P(ReportOutputFormats, AFullDiskLeavesTheEarlierFileWhole) {
    const std::string format = GetParam();
    zorv::test::SmallFilesystem disk(dir.file("disco"), 8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    const std::string earlier = "el informe de ayer";
    { std::ofstream(disk.file("mayor." + format)) << earlier; }
    EXPECT_EQ(ledger(format, disk.file("mayor." + format)).status, 2);
    EXPECT_EQ(zorv::test::readFile(disk.file("mayor." + format)), earlier);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportOutputFormats,
                         testing::Values("txt", "pdf", "xls97", "doc"));

TEST_F(ReportOutput, APipeAsOutputIsRefusedAndStaysAPipe) {
    const std::string pipe = dir.file("tuberia");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const char* format : {"txt", "pdf", "xls97", "doc"}) {
        const CliRun run = ledger(format, pipe);
        EXPECT_EQ(run.status, 2) << format;
        EXPECT_NE(run.err.find("es una tubería"), std::string::npos) << format << run.err;
        EXPECT_TRUE(fs::is_fifo(pipe)) << format;
    }
}

TEST_F(ReportOutput, ADeviceAsOutputIsRefused) {
    // /dev/full would take the bytes and fail; a device is refused before anything is sent.
    const CliRun run = ledger("txt", "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("es un dispositivo"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

} // namespace
