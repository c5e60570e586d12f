// The opening entry of a new exercise: the closing entry 9999999 of the exercise before,
// read from its file without changing it, copied with its sides swapped. Lines on result
// accounts (Tipo other than "Otras") are not carried: one line on the accumulated-results
// account of the options (CuentaAper) absorbs their net amount.
#pragma once

#include "core/journal/entry_writer.h"
#include "core/yearend/yearend_outcome.h"
#include "jet/database.h"

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace zorv {

struct SourceClosing; // the closing entry as read from the source

// The exercise the closing entry is taken from.
struct OpeningSource {
    QString name; // as the list of exercises shows it
    QString path; // its database file
};

class OpeningEntry {
public:
    // `scratch` receives the work table Informe (Numero) of the account check; `today`
    // dates the entry when the exercise has no first date, and fills Carga.
    OpeningEntry(jet::Database& exercise, jet::Database& scratch, Interaction& ui,
                 EntryWriter::Today today = {});

    // Generates the opening entry of the open exercise from `source`'s closing entry, after
    // asking "¿Desea comenzar con el asiento de apertura?". The source is opened only to read,
    // with `password`, and never written. In order, each refusal writing nothing:
    //  1. the source is the open exercise itself;
    //  2. the source cannot be opened, or has no closing entry;
    //  3. an account of the closing entry is missing from this chart or is a grouping
    //     account: the codes go to Informe for the "Cuentas inexistentes" report and come
    //     back in `blocking`;
    //  4. CuentaAper is not set, missing or a grouping account; AsiAper is a reserved or
    //     out-of-range number (0 or Null means 1);
    //  5. an entry with the opening number exists ("Ya existe un asiento de apertura ...").
    // The entry is written in one transaction through the entry store.
    YearEndOutcome generate(const OpeningSource& source, const std::string& password);

    // What is wrong with the options the opening needs (CuentaAper, AsiAper), as generate()
    // would refuse; nothing when they are right. Throws RetryCancelled.
    std::optional<QString> optionsProblem();

private:
    YearEndOutcome generateFrom(jet::Database& source);
    YearEndOutcome writeChecked(const SourceClosing& closing);
    bool listMissingAccounts(const SourceClosing& closing, YearEndOutcome& out);

    jet::Database& m_db;
    jet::Database& m_scratch;
    Interaction& m_ui;
    EntryWriter::Today m_today;
};

// Tipo of every account of `db`'s chart, by code trimmed and upper-cased; Null reads 0 (an
// "Otras" account, carried by the opening). Throws jet::Error.
std::map<QString, qint64> kindsOf(jet::Database& db);

} // namespace zorv
