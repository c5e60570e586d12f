// The password verifier: the right password opens, anything else does not, and nothing in
// the file gives the password away.
#include "jet/password.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return Connection(db);
}

std::vector<unsigned char> metaValue(sqlite3* db, const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Value FROM zorv_meta WHERE Key = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<unsigned char> value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
        value.assign(data, data + sqlite3_column_bytes(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PasswordTest : public ::testing::Test {
protected:
    zorv::test::TempDir m_dir;
    std::string m_path = m_dir.file("Cuentas.mdb");
    Connection m_db = openDatabase(m_path);
};

struct Attempt {
    const char* stored; // "" = never set
    const char* typed;
    bool opens;
};

TEST_F(PasswordTest, OnlyTheStoredPasswordOpens) {
    const Attempt attempts[] = {
        {"", "", true},
        {"", "cualquiera", false},
        {"Velmarin2024", "Velmarin2024", true},
        {"Velmarin2024", "velmarin2024", false}, // case counts
        {"Velmarin2024", "Velmarin2024 ", false},
        {"Velmarin2024", "Velmarin202", false},
        {"Velmarin2024", "", false},
        {"contraseña", "contraseña", true},
        {"contraseña", "contrasena", false},
    };
    for (const auto& attempt : attempts) {
        zorv::test::TempDir dir;
        Connection db = openDatabase(dir.file("Cuentas.mdb"));
        if (*attempt.stored) jet::setPassword(db.get(), attempt.stored);
        EXPECT_EQ(jet::hasPassword(db.get()), *attempt.stored != 0) << attempt.stored;
        EXPECT_EQ(jet::checkPassword(db.get(), attempt.typed), attempt.opens)
            << "stored '" << attempt.stored << "', typed '" << attempt.typed << "'";
    }
}

TEST_F(PasswordTest, SurvivesReopeningAndCanBeChangedOrRemoved) {
    jet::setPassword(m_db.get(), "primera");
    m_db = openDatabase(m_path);
    EXPECT_TRUE(jet::checkPassword(m_db.get(), "primera"));

    jet::setPassword(m_db.get(), "segunda");
    EXPECT_FALSE(jet::checkPassword(m_db.get(), "primera"));
    EXPECT_TRUE(jet::checkPassword(m_db.get(), "segunda"));

    jet::setPassword(m_db.get(), "");
    EXPECT_FALSE(jet::hasPassword(m_db.get()));
    EXPECT_TRUE(jet::checkPassword(m_db.get(), ""));
    EXPECT_FALSE(jet::checkPassword(m_db.get(), "segunda"));
}

TEST_F(PasswordTest, EqualPasswordsGetDifferentSaltsAndHashes) {
    zorv::test::TempDir otherDir;
    Connection other = openDatabase(otherDir.file("Otra.mdb"));
    jet::setPassword(m_db.get(), "igual");
    jet::setPassword(other.get(), "igual");
    const auto salt = metaValue(m_db.get(), "password_salt");
    EXPECT_EQ(salt.size(), 16u);
    EXPECT_NE(salt, metaValue(other.get(), "password_salt"));
    EXPECT_EQ(metaValue(m_db.get(), "password_hash").size(), 32u);
    EXPECT_NE(metaValue(m_db.get(), "password_hash"), metaValue(other.get(), "password_hash"));
}

TEST_F(PasswordTest, ThePasswordNeverReachesTheFile) {
    const std::string password = "ClaveMuyReconocible2024";
    jet::setPassword(m_db.get(), "ClaveAnteriorReconocible");
    jet::setPassword(m_db.get(), password);
    m_db.reset();
    const std::string bytes = fileBytes(m_path);
    ASSERT_NE(bytes.find("password_hash"), std::string::npos) << "the verifier is in the file";
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find("ClaveAnteriorReconocible"), std::string::npos);
}

TEST_F(PasswordTest, DamagedVerifierOpensWithNothing) {
    const char* damage[] = {
        "DELETE FROM zorv_meta WHERE Key = 'password_hash'",
        "DELETE FROM zorv_meta WHERE Key = 'password_salt'",
        "UPDATE zorv_meta SET Value = 'mucho' WHERE Key = 'password_iterations'",
        "UPDATE zorv_meta SET Value = 0 WHERE Key = 'password_iterations'",
        "UPDATE zorv_meta SET Value = x'00' WHERE Key = 'password_hash'",
    };
    for (const char* sql : damage) {
        zorv::test::TempDir dir;
        Connection db = openDatabase(dir.file("Cuentas.mdb"));
        jet::setPassword(db.get(), "secreta");
        ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        EXPECT_TRUE(jet::hasPassword(db.get())) << sql;
        EXPECT_FALSE(jet::checkPassword(db.get(), "secreta")) << sql;
        EXPECT_FALSE(jet::checkPassword(db.get(), "")) << sql;
    }
}

TEST_F(PasswordTest, IsCheckedOnAReadOnlyConnection) {
    jet::setPassword(m_db.get(), "lectura");
    m_db.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    Connection readOnly(raw);
    EXPECT_TRUE(jet::checkPassword(readOnly.get(), "lectura"));
    EXPECT_FALSE(jet::checkPassword(readOnly.get(), "otra"));
}

TEST_F(PasswordTest, SettingItInsideATransactionFollowsThatTransaction) {
    ASSERT_EQ(sqlite3_exec(m_db.get(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    jet::setPassword(m_db.get(), "efimera");
    EXPECT_TRUE(jet::checkPassword(m_db.get(), "efimera"));
    ASSERT_EQ(sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(jet::hasPassword(m_db.get()));
    EXPECT_TRUE(jet::checkPassword(m_db.get(), ""));
}

} // namespace
