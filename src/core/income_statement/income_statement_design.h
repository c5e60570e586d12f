// The design of the income statement ("Estado de Resultados"): numbered concepts, each with
// its position in the report, the sign with which it enters a concept above it, its level
// and its items (account codes for level 1, concept numbers of the level below otherwise).
#pragma once

#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zorv {

struct Concept {
    qint64 code = 0;                    // CodConcepto; 0 for a concept not saved yet
    QString name;                       // NombreConcepto, up to 100 characters
    QChar operation = QLatin1Char('+'); // "+" SUMA, "-" RESTA
    qint64 position = 0;                // Posicion
    int level = 1;                      // Nivel
    QStringList items;                  // Subcuenta of each item, in order
};

struct ConceptResult {
    enum class Status { Saved, Refused, Cancelled };
    Status status = Status::Cancelled;
    QString message;
    Icon icon = Icon::None;
    qint64 code = 0; // Saved: the concept's number
    bool saved() const { return status == Status::Saved; }
};

// Whether an item may stand in a concept: a level-1 item is an account of the chart (a
// grouping account too: the statement sums its postable descendants); an item of a higher
// level is the number of a concept of a lower level, the only ones evaluated before it.
enum class ItemCheck { Fits, Invalid, NoAccount, NotANumber, NoConceptBelow };

// The refusal for `item`, naming it; empty for ItemCheck::Fits.
QString itemFaultText(ItemCheck check, const QString& item);

// Reads and writes EstadoResultados and EstadoResultados_Items. Every step follows the retry
// rule through `ui`; the reads throw RetryCancelled on Cancel, the writes say Cancelled.
class IncomeStatementDesign {
public:
    IncomeStatementDesign(jet::Database& exercise, Interaction& ui);

    // Every concept with its items, ordered by position (then number).
    std::vector<Concept> concepts();
    std::optional<Concept> find(qint64 code);
    // Highest number + 1, or 1 for the first.
    qint64 nextCode();
    // The lookup over the concepts (number and description, in position order); with
    // `belowLevel` over 1, only the concepts of a lower level, which an item of a concept
    // of that level may name.
    LookupRows conceptRows(int belowLevel = 0);

    // Checks one item of a concept of `level` against the chart and `design` (the concepts
    // as read), as saving does. Reads throw RetryCancelled on Cancel.
    ItemCheck checkItem(const QString& item, int level, const std::vector<Concept>& design);
    // What an item names: the account's name for level 1, the concept's above; "" when it
    // names nothing.
    QString itemName(const QString& item, int level, const std::vector<Concept>& design);

    // Saves `c` (a new one when its code is 0) with its items, in one transaction. The level
    // is kept as given, so an imported level-2 concept stays one; 0 or less is stored as 1.
    // Refused without items ("Debe ingresar por lo menos un renglón."), with a description
    // over 100 characters, or with an item that checkItem refuses.
    ConceptResult save(const Concept& c);
    // Deletes a concept and its items in one transaction. Refused while a concept of a higher
    // level counts it among its items.
    ConceptResult remove(qint64 code);

    // Replaces the whole design by the one of the exercise at `path` (opened only to read,
    // with `password`): all or nothing. "El diseño se importó satisfactoriamente" or
    // "Importar Estado de Resultados: <description>".
    ConceptResult importFrom(const QString& path, const std::string& password);

private:
    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
};

// The design read from any database holding the two tables. Throws jet::Error.
std::vector<Concept> readDesign(jet::Database& db);

} // namespace zorv
