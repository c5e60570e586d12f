// Compact one-line rendering of syntax trees for the parser tests, e.g.
// "(select (items Cuenta (as (call Sum (- Debe Haber)) Saldo)) (from Asientos_Items))".
#pragma once

#include "jet/ast.h"

#include <string>

namespace jet::test {

std::string dumpExpr(const ast::Expr& e);
std::string dumpSelect(const ast::Select& s);
std::string dumpStatement(const ast::Statement& st);

} // namespace jet::test
