// Private to the translator: Jet's built-in functions and aggregates.
#pragma once

#include "jet/translate_context.h"

namespace jet::detail {

// Translates a function or aggregate call. Throws Error 3085 for an unknown function.
SqlExpr translateCall(Context& cx, const Scope& scope, const ast::Expr& call);

} // namespace jet::detail
