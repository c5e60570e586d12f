// Arbitrary bytes through the Jet SQL parser, as a statement and as a criteria
// expression: a failure must be a jet::Error with a syntax error number, never a
// crash, a sanitizer report or another exception.
#include "fuzz_check.h"

#include "jet/error.h"
#include "jet/parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The numbers parseStatement documents for the clause a syntax error is in.
bool isStatementSyntaxError(int number) {
    switch (number) {
    case jet::kErrSyntaxSelect:
    case jet::kErrSyntaxFrom:
    case jet::kErrSyntaxInsert:
    case jet::kErrSyntaxUpdate:
    case jet::kErrSyntaxDdl:
    case jet::kErrSyntaxStatement:
    case jet::kErrMissingOperator:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        jet::parseStatement(text);
    } catch (const jet::Error& e) {
        FUZZ_CHECK(isStatementSyntaxError(e.number()), "statement error %d: %s", e.number(),
                   e.what());
        FUZZ_CHECK(!e.description().empty(), "statement error %d without a description",
                   e.number());
    }
    try {
        jet::parseExpression(text);
    } catch (const jet::Error& e) {
        FUZZ_CHECK(e.number() == jet::kErrMissingOperator, "expression error %d: %s", e.number(),
                   e.what());
    }
    return 0;
}
