// The options of the open exercise (the one row of Opciones): loading them as the Options
// window shows them, the checks of saving, saving with optimistic locking under the retry
// rule, and the account and province look-ups of its fields. Saving does not touch the
// exercise context: the window that saves passes the new period on to it.
#pragma once

#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/retry.h"
#include "core/options/options_record.h"
#include "jet/database.h"

#include <optional>

namespace zorv {

class OptionsService {
public:
    // `db` and `ui` must outlive the service. `clock` drives the retry rule (tests).
    OptionsService(jet::Database& db, Interaction& ui,
                   RetryRule::Clock clock = std::chrono::steady_clock::now);

    // Reads the first row of Opciones into `record`, with the busy pointer and under the
    // retry rule. With no row, `record` keeps what it holds. Returns false when the user
    // cancelled at the retry question (`record` is then as it was).
    //  - dates "dd/mm/yyyy", or the blank date when Null;
    //  - REI, ADC and CuentaAper their value, or 8 blanks when Null;
    //  - Domicilio, Localidad, Provincia, CodPostal their value, or "" when Null;
    //  - CUIT the stored value, or the blank CUIT when Null or "";
    //  - AsiAper with 8 digits ("00000001"), or "" when Null;
    //  - ZorvPath and the eleven automatic accounts through the safe-text rule.
    bool load(OptionsRecord& record);

    // The checks of saving, in order: the first date, the last date ("La fecha es
    // incorrecta"), the last later than the first, and a CUIT that is either blank (not set:
    // a new exercise's) or whole with its check digit right (cuitProblem).
    static std::optional<OptionsProblem> validate(const OptionsRecord& record);

    enum class SaveResult { Saved, Refused, Cancelled };
    // Checks (a refusal is returned in `problem`, nothing is written) and then stores the
    // record in the first row of Opciones (adding it when there is none), with the busy
    // pointer and under the retry rule; Cancelled when the user gave up at the retry
    // question (the row is then unchanged). The row is read again and written at once
    // (optimistic locking): it is locked only while it is written, and a change another
    // user slips in between is Jet error 3197, which the retry rule handles.
    //  - AsiAper: 1 when the field's numeric value is 0 (blank included), else that value;
    //  - ZorvPath: only when <companion path>/SS.mdb exists; otherwise the stored value stays;
    //  - everything else as the fields show it (accounts may hold blanks).
    SaveResult save(const OptionsRecord& record, std::optional<OptionsProblem>* problem = nullptr);

    // Puts `value` into the field of `column` (a column of Opciones, without case) as the
    // window's field takes a typed value confirmed with Enter: a date is rewritten
    // "dd/mm/yyyy" ("La fecha es incorrecta"), the province upper-cased and looked up ("La
    // Provincia no existe"), a non-blank special account (CuentaAper, REI, ADC) looked up
    // ("El código no existe en el plan de cuentas"), the opening entry written with 8
    // digits, the CUIT blank (cleared) or given as 11 digits or "99-99999999-9" with its
    // check digit right (cuitProblem), and a text longer than its field (the razón social
    // takes 100) refused. On a refusal the record is
    // unchanged. A `column` that is no option is refused with "Opción desconocida: " + column.
    std::optional<OptionsProblem> setOption(OptionsRecord& record, const QString& column,
                                            const QString& value);

    // Whether `code` is an account of the chart (Numero = code). True also when the user
    // abandoned the look-up at the retry question: the field then keeps its code.
    bool accountExists(const QString& code);
    // The name (safe text) of province `code`, upper-cased first; nothing when there is no
    // such province or the look-up was abandoned.
    std::optional<QString> provinceName(const QString& code);
    // The provinces for the generic lookup: Codigo and Nombre in code order, keyed on Codigo.
    // Empty when the read was abandoned.
    LookupRows provinceRows();
    // The chart for the generic lookup (Numero, Nombre in code order, keyed on Numero), for
    // front ends without the account tree. Empty when the read was abandoned.
    LookupRows accountRows();

private:
    void readRow(OptionsRecord& record);
    void writeRow(const OptionsRecord& record);
    LookupRows lookupRows(const char* sql, const QString& key);

    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule::Clock m_clock;
};

// The message shown after saving.
inline const QString kRestartMessage =
    QStringLiteral("Debe reiniciar Zorv Contable para que los cambios surtan efecto.");

} // namespace zorv
