// Errors of the SQL layer: every failure carries the Jet error number callers test
// (3022 duplicate key, 3197 changed by another user ...) and a Spanish description.
#pragma once

#include <stdexcept>
#include <string>

namespace jet {

// The Jet error numbers the rest of the system relies on.
enum ErrorCode : int {
    kErrSyntaxSelect = 3075,     // syntax error in a query expression
    kErrSyntaxInsert = 3134,     // syntax error in INSERT INTO
    kErrSyntaxUpdate = 3144,     // syntax error in UPDATE
    kErrSyntaxFrom = 3131,       // syntax error in FROM clause
    kErrSyntaxDdl = 3290,        // syntax error in CREATE/ALTER/DROP
    kErrSyntaxStatement = 3129,  // not a valid SQL statement / SELECT given to Execute
    kErrTooFewParameters = 3061,
    kErrDuplicateKey = 3022,
    kErrTableExists = 3010,
    kErrNoSuchTable = 3078,
    kErrNoSuchField = 3265,      // item not found in this collection
    kErrFieldExists = 3380,
    kErrFieldTooSmall = 3163,
    kErrRelatedRecordRequired = 3201,
    kErrRecordHasRelated = 3200,
    kErrDataTypeMismatch = 3464,
    kErrOverflow = 6,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrInvalidUseOfNull = 94,
    kErrWriteConflict = 3197,    // row changed by another user since it was read
    kErrTableLocked = 3260,      // could not update; currently locked
    kErrCouldNotLock = 3218,
    kErrWrongPassword = 3031,
    kErrCannotOpen = 3024,       // file not found
    kErrFileInUse = 3045,        // file already in use
    kErrNotDatabase = 3343,      // unrecognized database format
    kErrNoCurrentRecord = 3021,
    kErrNotUpdatable = 3027,
    kErrNotInTransaction = 3034,
    kErrIndexInUse = 3280,       // cannot delete a field that is part of an index
    kErrReserved = 3000,         // generic engine error
    kErrDiskIo = 3043,           // disk or network error
    kErrInvalidArgument = 3001,
    kErrCannotExecuteSelect = 3065, // a SELECT given to Execute
    kErrDatabaseExists = 3204,
    kErrIndexExists = 3375,
    kErrNoSuchIndex = 3371,
    kErrMissingOperator = 3077,  // syntax error (missing operator) in an expression
    kErrFieldRequired = 3314,    // Null in a field that requires a value
    kErrDiskFull = 3026,
    kErrInvalidCall = 5,         // invalid procedure call or argument
};

class Error : public std::runtime_error {
public:
    Error(int number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    int number() const { return m_number; }
    std::string description() const { return what(); }

private:
    int m_number;
};

// The Spanish description of a Jet error number; `detail` fills the number's
// placeholder (a table, field or parameter count), when it has one.
std::string describeError(int number, const std::string& detail = {});

[[noreturn]] void raise(int number, const std::string& detail = {});

} // namespace jet
