// The single-member ZIP layer against real files: what it writes is a standard archive
// (`unzip -t`), it reads back the same bytes, and every failure or cancel leaves the
// previous archive as it was and nothing half written beside it.
#include "platform/zip/zip_archive.h"
#include "support/small_filesystem.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using zorv::platform::ZipError;
using zorv::platform::ZipFailure;
namespace fs = std::filesystem;

// `size` bytes that deflate cannot shrink much (so a full disk is reached).
void writeNoise(const std::string& path, std::size_t size, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = char(random() & 0xff);
    std::ofstream(path, std::ios::binary) << data;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ZipFailure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ZipError& e) {
        return e.failure();
    }
    ADD_FAILURE() << "no ZipError";
    return ZipFailure::CannotOpen;
}

bool unzipTests(const std::string& archive) {
    const std::string command = "unzip -tq '" + archive + "' >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

TEST(ZipArchive, WritesOneMemberUnderItsBareNameAndReadsTheSameBytesBack) {
    zorv::test::TempDir dir;
    fs::create_directory(dir.file("src"));
    const std::string source = dir.file("src/Empresa.mdb");
    writeNoise(source, 300 * 1024);
    std::vector<double> seen;
    zorv::platform::writeArchive(dir.file("Empresa.zip"), "Empresa.mdb", source, false,
                                 [&](double f) {
                                     seen.push_back(f);
                                     return true;
                                 });
    EXPECT_TRUE(unzipTests(dir.file("Empresa.zip")));
    EXPECT_EQ(zorv::platform::archiveMembers(dir.file("Empresa.zip")),
              std::vector<std::string>{"Empresa.mdb"});
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);

    zorv::platform::extractMember(dir.file("Empresa.zip"), "EMPRESA.MDB", dir.file("out.mdb"), {});
    EXPECT_EQ(zorv::test::readFile(dir.file("out.mdb")), zorv::test::readFile(source));
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{"Empresa.zip", "out.mdb", "src"}));
}

TEST(ZipArchive, AnExistingArchiveIsReplacedOnlyWhenAskedAndOnlyByAWholeOne) {
    zorv::test::TempDir dir;
    const std::string archive = dir.file("E.zip");
    writeNoise(dir.file("old"), 1000, 1);
    writeNoise(dir.file("new"), 200 * 1024, 2);
    zorv::platform::writeArchive(archive, "E.mdb", dir.file("old"), false, {});
    const std::string before = zorv::test::readFile(archive);

    EXPECT_EQ(failureOf([&] {
                  zorv::platform::writeArchive(archive, "E.mdb", dir.file("new"), false, {});
              }),
              ZipFailure::Exists);
    EXPECT_EQ(failureOf([&] {
                  zorv::platform::writeArchive(archive, "E.mdb", dir.file("new"), true,
                                               [](double f) { return f < 0.5; });
              }),
              ZipFailure::Cancelled);
    EXPECT_EQ(zorv::test::readFile(archive), before);
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"E.zip", "new", "old"}));

    zorv::platform::writeArchive(archive, "E.mdb", dir.file("new"), true, {});
    zorv::platform::extractMember(archive, "E.mdb", dir.file("back"), {});
    EXPECT_EQ(zorv::test::readFile(dir.file("back")), zorv::test::readFile(dir.file("new")));
}

// What reading refuses, each with the file it gets and the failure it must report; the
// destination of an extraction is never left behind.
TEST(ZipArchive, ReadingRefusesWhatIsNotAWholeArchive) {
    zorv::test::TempDir dir;
    writeNoise(dir.file("data"), 64 * 1024);
    zorv::platform::writeArchive(dir.file("good.zip"), "E.mdb", dir.file("data"), false, {});
    const std::string good = zorv::test::readFile(dir.file("good.zip"));
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    put("flipped.zip", flipped);
    put("truncated.zip", good.substr(0, good.size() - 30));
    put("text.zip", "esto no es un archivo ZIP\n");

    struct Case {
        const char* archive;
        const char* member;
        ZipFailure failure;
    };
    const Case cases[] = {
        {"flipped.zip", "E.mdb", ZipFailure::Damaged},
        {"truncated.zip", "E.mdb", ZipFailure::Damaged},
        {"text.zip", "E.mdb", ZipFailure::Damaged},
        {"missing.zip", "E.mdb", ZipFailure::CannotOpen},
        {"good.zip", "Otro.mdb", ZipFailure::MissingMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        EXPECT_EQ(failureOf([&] {
                      zorv::platform::extractMember(dir.file(c.archive), c.member, dir.file("out"),
                                                    {});
                  }),
                  c.failure);
        EXPECT_FALSE(fs::exists(dir.file("out")));
    }
    EXPECT_EQ(failureOf([&] { zorv::platform::verifyArchive(dir.file("flipped.zip")); }),
              ZipFailure::Damaged);
    EXPECT_NO_THROW(zorv::platform::verifyArchive(dir.file("good.zip")));
}

TEST(ZipArchive, AFullDiskOrAMissingFolderLeavesNothingBehind) {
    zorv::test::TempDir dir;
    writeNoise(dir.file("big"), 2 * 1024 * 1024);
    EXPECT_EQ(failureOf([&] {
                  zorv::platform::writeArchive(dir.file("nada/E.zip"), "E.mdb", dir.file("big"),
                                               false, {});
              }),
              ZipFailure::CannotOpen);

    zorv::test::SmallFilesystem small(dir.file("small"), 256 * 1024);
    if (!small.available()) GTEST_SKIP() << small.reason();
    writeNoise(small.file("E.zip"), 1000, 3); // an older backup, which must survive
    const std::string before = zorv::test::readFile(small.file("E.zip"));
    EXPECT_EQ(failureOf([&] {
                  zorv::platform::writeArchive(small.file("E.zip"), "E.mdb", dir.file("big"), true,
                                               {});
              }),
              ZipFailure::DiskFull);
    EXPECT_EQ(zorv::test::readFile(small.file("E.zip")), before);
    std::vector<std::string> left = folderEntries(small.folder());
    left.erase(std::remove_if(left.begin(), left.end(),
                              [](const std::string& n) { return n == ".relleno"; }),
               left.end());
    EXPECT_EQ(left, std::vector<std::string>{"E.zip"});
}

} // namespace
