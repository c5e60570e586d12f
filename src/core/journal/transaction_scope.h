// One unit of writes on a database: begun when made (BEGIN IMMEDIATE, or a savepoint
// inside the caller's transaction) and rolled back when left without commit(), so that a
// failure anywhere leaves nothing half-written.
#pragma once

#include "jet/database.h"

namespace zorv {

class TransactionScope {
public:
    // Throws the engine's error when the transaction cannot start (a locked file).
    explicit TransactionScope(jet::Database& db)
        : m_db(db)
        , m_nested(db.inTransaction()) {
        m_db.beginTransaction();
    }
    ~TransactionScope() {
        if (!m_open) return;
        try {
            m_db.rollback();
        } catch (...) {
            // The engine gave the transaction up by itself; nothing is left to undo.
        }
    }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // A failed commit of an outermost transaction that is still open is rolled back on
    // leaving; a failed savepoint release is left to the caller's own transaction.
    void commit() {
        try {
            m_db.commit();
            m_open = false;
        } catch (...) {
            m_open = !m_nested && m_db.inTransaction();
            throw;
        }
    }

private:
    jet::Database& m_db;
    bool m_nested;
    bool m_open = true;
};

} // namespace zorv
