// Files written whole or not at all: a finished file replaces its target with the target's
// mode, a failure (full disk, a writer that gives up) leaves the target as it was and no
// temporary file, and a target that is not a regular file is refused untouched.
#include "jet/atomic_file.h"
#include "jet/error.h"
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
using zorv::test::TempDir;

void writePlain(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in `folder` other than the given ones: temporary files left behind.
std::vector<std::string> leftovers(const fs::path& folder, std::vector<std::string> expected) {
    std::vector<std::string> extra;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode;
}

TEST(AtomicFile, ReplacesTheTargetKeepingItsModeAndLeavesNothingBeside) {
    TempDir dir;
    const std::string target = dir.file("informe.txt");
    writePlain(target, "viejo");
    ::chmod(target.c_str(), 0640);
    jet::writeFileAtomically(target, "nuevo contenido");
    EXPECT_EQ(zorv::test::readFile(target), "nuevo contenido");
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_TRUE(leftovers(dir.path(), {"informe.txt"}).empty());
}

TEST(AtomicFile, AFileNotCommittedIsRemovedAndTheTargetKept) {
    TempDir dir;
    const std::string target = dir.file("informe.txt");
    writePlain(target, "viejo");
    {
        jet::AtomicFile file(target);
        file.write("a medio escribir");
        EXPECT_TRUE(fs::exists(file.path()));
    }
    EXPECT_EQ(zorv::test::readFile(target), "viejo");
    EXPECT_TRUE(leftovers(dir.path(), {"informe.txt"}).empty());
}

TEST(AtomicFile, ALinkKeepsPointingAtTheNewContents) {
    TempDir dir;
    writePlain(dir.file("real.txt"), "viejo");
    fs::create_symlink(dir.file("real.txt"), dir.file("enlace.txt"));
    jet::writeFileAtomically(dir.file("enlace.txt"), "nuevo");
    EXPECT_TRUE(fs::is_symlink(dir.file("enlace.txt")));
    EXPECT_EQ(zorv::test::readFile(dir.file("real.txt")), "nuevo");
}

TEST(AtomicFile, AShortFileIsNotPutInPlace) {
    TempDir dir;
    const std::string target = dir.file("informe.txt");
    writePlain(target, "viejo");
    jet::AtomicFile file(target);
    file.write("1234");
    try {
        file.commit(10); // the writer said it gave ten bytes
        FAIL() << "a short file was accepted";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrDiskIo);
        EXPECT_NE(e.description().find("incompleto"), std::string::npos) << e.what();
    }
    EXPECT_EQ(zorv::test::readFile(target), "viejo");
}

struct SpecialTarget {
    const char* name;
    const char* kind; // in the message
    void (*make)(const std::string& path);
};

class AtomicFileRefuses : public testing::TestWithParam<SpecialTarget> {};

TEST_P(AtomicFileRefuses, ATargetThatIsNotARegularFile) {
    TempDir dir;
    const std::string target = dir.file("destino");
    GetParam().make(target);
    const auto before = fs::symlink_status(target).type();
    try {
        jet::writeFileAtomically(target, "datos");
        FAIL() << "written over " << GetParam().name;
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrInvalidArgument);
        EXPECT_NE(e.description().find(GetParam().kind), std::string::npos) << e.what();
        EXPECT_NE(e.description().find(target), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    EXPECT_TRUE(leftovers(dir.path(), {"destino"}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AtomicFileRefuses,
    testing::Values(
        SpecialTarget{"Pipe", "tubería", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        SpecialTarget{"Folder", "carpeta", [](const std::string& p) { fs::create_directory(p); }},
        SpecialTarget{"Device", "dispositivo",
                      [](const std::string& p) { fs::create_symlink("/dev/null", p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, AFullDiskIsErrorDiskFullWithTheTargetAsItWas) {
    TempDir dir;
    zorv::test::SmallFilesystem disk(dir.file("disco"), 8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    const std::string target = disk.file("informe.txt");
    writePlain(target, "viejo");
    try {
        jet::writeFileAtomically(target, std::string(64 * 1024, 'x'));
        FAIL() << "64 KiB written into 8 KiB";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrDiskFull);
        EXPECT_NE(e.description().find("informe.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(zorv::test::readFile(target), "viejo");
    EXPECT_TRUE(leftovers(disk.folder(), {"informe.txt", ".relleno"}).empty());
}

} // namespace
