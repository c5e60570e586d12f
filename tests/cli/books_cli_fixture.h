// The books' small exercise (tests/data/books) in a program folder of its own, with the
// templates of the source tree, for the end-to-end tests of `zorv-cli report`.
#pragma once

#include "cli_run.h"
#include "jet/database.h"
#include "jet/defaults.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace zorv::test {

// Sets up a private program folder for each report test. SetUp makes Archivos/Libros.mdb from the
// template, runs the seed script on it, sets the 2024 exercise and copies every file from the
// source tree's templates into the folder root. report() runs the CLI with that folder as --home
// and the exercise Libros, and writes into the folder. pdfText turns a written PDF into layout
// text with pdftotext, and expectAll checks pieces of that text. openExercise lets a test add rows
// that the CLI would refuse to write.
class BooksCli : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir.path() / "Archivos");
        ASSERT_EQ(cli("template '" + dir.file("Archivos/Libros.mdb") + "'").status, 0);
        auto db = openExercise();
        // readScript splits seed.sql into statements, which run one by one on the open exercise.
        for (const auto& s : zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/books/seed.sql"))
            db->execute(s.sql);
        db->execute("UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#");
        for (const auto& entry : fs::directory_iterator(ZORV_SOURCE_DIR "/templates"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    }

    // The exercise, open, for what a test adds with raw SQL.
    std::unique_ptr<jet::Database> openExercise() {
        return jet::Database::open(dir.file("Archivos/Libros.mdb"),
                                   {.password = jet::kDefaultDatabasePassword});
    }
    CliRun cli(const std::string& args) { return zorv::test::runCli(dir, args); }
    CliRun report(const std::string& verb, const std::string& format, const std::string& file,
                  const std::string& options) {
        // --out always points inside the temporary folder, and options goes last so a case can add
        // any flags.
        return cli("report " + verb + " --exercise Libros --home '" + dir.path().string() +
                   "' --format " + format + " --out '" + dir.file(file) + "' " + options);
    }
    std::string pdfText(const std::string& file) {
        const std::string txt = dir.file(file + ".txt");
        const std::string command = "pdftotext -layout '" + dir.file(file) + "' '" + txt + "'";
        // A failed pdftotext gives empty text, so every later expectAll check fails instead of the
        // test crashing.
        if (std::system(command.c_str()) != 0) return {};
        return zorv::test::readFile(txt);
    }
    // Each missing piece fails on its own, with the whole text printed beside it.
    void expectAll(const std::string& text, std::initializer_list<const char*> wanted) {
        for (const char* w : wanted)
            EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    }

    zorv::test::TempDir dir;
};

} // namespace zorv::test
