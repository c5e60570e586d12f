// Plumbing shared by the SQLite functions of functions.h: arguments read from their
// storage form, results written back in it, and Jet errors reported through SQLite.
#pragma once

#include "jet/error.h"
#include "jet/value.h"

#include <new>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace jet::fn {

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

// The Value an argument in storage form stands for, told its DAO type (Empty: decided
// by SQLite's own type of the value). Currency is integer units, dates storage text.
Value readArg(sqlite3_value* arg, Type type = Type::Empty);
// A `type` argument as the translator emits it.
Type typeArg(sqlite3_value* arg);
std::string_view textArg(sqlite3_value* arg);
// A whole-number argument (a count, a position): rounded half to even, Error(6) when
// outside 32 bits.
std::int64_t intArg(sqlite3_value* arg);

void setText(sqlite3_context* ctx, const std::string& text);
// "jet:<number>:<description>", which errorFromSqlite() turns back into the Error.
void setError(sqlite3_context* ctx, const Error& error);

// Runs `body`, reporting a thrown Error (or exhausted memory) as the function's error.
template <typename Body> void guarded(sqlite3_context* ctx, Body&& body) {
    try {
        body();
    } catch (const Error& e) {
        setError(ctx, e);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// A scalar that returns NULL when any argument is NULL and otherwise runs `Fn` guarded.
template <void (*Fn)(sqlite3_context*, int, sqlite3_value**)>
void nullPropagating(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    guarded(ctx, [&] { Fn(ctx, argc, argv); });
}

struct Definition {
    const char* name;
    int argCount; // -1: any
    Scalar function;
    bool deterministic = true;
};

void define(sqlite3* db, const Definition& d);

void registerTextFunctions(sqlite3* db);
void registerConversionFunctions(sqlite3* db);
void registerMathFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db);

} // namespace jet::fn
