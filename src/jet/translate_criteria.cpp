// Criteria of recordset finds ("Trim(Cuenta) = '1101'") through the same expression
// translator as statements, over the fields of the recordset.
#include "jet/error.h"
#include "jet/translate_context.h"

namespace jet {

CriteriaTranslation translateCriteria(const ast::Expr& criteria,
                                      const std::vector<ResultColumn>& columns,
                                      const std::string& alias, Catalog& main,
                                      const ExternalResolver& external) {
    detail::Context cx(main, external);
    detail::Scope scope;
    detail::Source fields;
    fields.name = alias;
    fields.sqlRef = quoteIdentifier(alias);
    fields.derived = columns;
    scope.sources.push_back(std::move(fields));
    detail::SqlExpr e = detail::translateExpr(cx, scope, criteria);
    // Names that resolve to no field became parameters; a criteria has none to fill them.
    if (!cx.params().empty()) {
        const ParamSlot& unknown = cx.params().front();
        throw Error(3070, "No se reconoce '" +
                              (unknown.name.empty() ? std::string("?") : unknown.name) +
                              "' como un nombre de campo o una expresión válidos.");
    }
    return {detail::asCondition(e)};
}

} // namespace jet
