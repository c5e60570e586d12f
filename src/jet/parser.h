// Parser of the Jet SQL dialect: statement text to the syntax tree of ast.h.
#pragma once

#include "jet/ast.h"

#include <string_view>

namespace jet {

// Parses one statement; a trailing ';' and white space are allowed. Throws Error with
// Jet's number for the statement kind: 3075 in a SELECT expression, 3131 in a FROM
// clause, 3134 INSERT, 3144 UPDATE, 3290 CREATE/ALTER/DROP, 3129 when the text starts
// with no statement keyword. The description quotes the offending text.
ast::Statement parseStatement(std::string_view sql);

// Parses a lone expression, as a recordset criteria ("Trim(Cuenta) = '1101'").
// Throws Error 3077 (syntax error in expression).
ast::ExprPtr parseExpression(std::string_view text);

} // namespace jet
