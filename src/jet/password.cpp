// The password verifier in zorv_meta: salt, PBKDF2-HMAC-SHA256 hash and iteration count.
#include "jet/password.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jet {

namespace {

using Bytes = std::vector<unsigned char>;

// About 4 ms per check on the machines we run on: cheap at open, costly for guessing.
// Stored with the verifier, so it can be raised later without locking out older files.
constexpr std::int64_t kIterations = 20000;
constexpr std::int64_t kMaxIterations = 10'000'000; // beyond this the row is damaged
constexpr int kSaltSize = 16;
constexpr int kHashSize = 32;

constexpr const char* kSaltKey = "password_salt";
constexpr const char* kHashKey = "password_hash";
constexpr const char* kIterationsKey = "password_iterations";

struct Verifier {
    Bytes salt;
    Bytes hash;
    std::int64_t iterations = 0;
    bool iterationsFound = false;
    bool any() const { return !salt.empty() || !hash.empty() || iterationsFound; }
    bool wellFormed() const {
        return salt.size() == kSaltSize && hash.size() == kHashSize && iterations > 0 &&
               iterations <= kMaxIterations;
    }
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    return Statement(statement);
}

// Steps a statement that returns no rows.
void run(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
}

bool metaTableExists(sqlite3* db) {
    Statement query =
        prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'zorv_meta'");
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) raiseSqlite(db, rc);
    return rc == SQLITE_ROW;
}

Bytes columnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
    return Bytes(data, data + sqlite3_column_bytes(statement, column));
}

Verifier readVerifier(sqlite3* db) {
    Verifier verifier;
    if (!metaTableExists(db)) return verifier;
    Statement query = prepare(db, "SELECT Key, Value FROM zorv_meta WHERE Key IN "
                                  "('password_salt', 'password_hash', 'password_iterations')");
    int rc;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(query.get(), 0);
        const std::string key = text ? reinterpret_cast<const char*>(text) : "";
        if (key == kSaltKey) verifier.salt = columnBytes(query.get(), 1);
        if (key == kHashKey) verifier.hash = columnBytes(query.get(), 1);
        if (key == kIterationsKey) {
            verifier.iterationsFound = true;
            if (sqlite3_column_type(query.get(), 1) == SQLITE_INTEGER)
                verifier.iterations = sqlite3_column_int64(query.get(), 1);
        }
    }
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    return verifier;
}

Bytes derive(const std::string& password, const Bytes& salt, std::int64_t iterations) {
    Bytes hash(kHashSize);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          kHashSize, hash.data()) != 1)
        raise(kErrReserved, "No se pudo calcular la verificación de la contraseña.");
    return hash;
}

Bytes randomSalt() {
    Bytes salt(kSaltSize);
    if (RAND_bytes(salt.data(), kSaltSize) != 1)
        raise(kErrReserved, "No se pudo obtener una sal aleatoria para la contraseña.");
    return salt;
}

void storeBlob(sqlite3* db, sqlite3_stmt* insert, const char* key, const Bytes& value) {
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    run(db, insert);
}

void writeVerifier(sqlite3* db, const std::string& password) {
    execRaw(db, "CREATE TABLE IF NOT EXISTS zorv_meta(Key TEXT PRIMARY KEY, Value BLOB)");
    if (password.empty()) {
        execRaw(db, "DELETE FROM zorv_meta WHERE Key IN "
                    "('password_salt', 'password_hash', 'password_iterations')");
        return;
    }
    const Bytes salt = randomSalt();
    Statement insert = prepare(db, "INSERT OR REPLACE INTO zorv_meta(Key, Value) VALUES (?, ?)");
    storeBlob(db, insert.get(), kSaltKey, salt);
    storeBlob(db, insert.get(), kHashKey, derive(password, salt, kIterations));
    sqlite3_reset(insert.get());
    sqlite3_bind_text(insert.get(), 1, kIterationsKey, -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert.get(), 2, kIterations);
    run(db, insert.get());
}

} // namespace

void setPassword(sqlite3* db, const std::string& password) {
    execRaw(db, "SAVEPOINT zorv_password");
    try {
        writeVerifier(db, password);
        execRaw(db, "RELEASE zorv_password"); // commits, when no transaction was open
    } catch (...) {
        // Undo the half-written verifier; the original error is the one to report.
        sqlite3_exec(db, "ROLLBACK TO zorv_password; RELEASE zorv_password", nullptr, nullptr,
                     nullptr);
        throw;
    }
}

bool checkPassword(sqlite3* db, const std::string& password) {
    const Verifier verifier = readVerifier(db);
    if (!verifier.any()) return password.empty();
    if (!verifier.wellFormed()) return false;
    const Bytes hash = derive(password, verifier.salt, verifier.iterations);
    return CRYPTO_memcmp(hash.data(), verifier.hash.data(), kHashSize) == 0;
}

bool hasPassword(sqlite3* db) {
    return readVerifier(db).any();
}

} // namespace jet
