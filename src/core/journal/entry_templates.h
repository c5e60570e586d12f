// Entry templates: for each entry type, the accounts an entry of that type usually uses
// and on which side (table Modelos). The editor fills a new entry's lines from them; the
// templates window edits them in two lists kept in the scratch database (Debe, Haber).
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/journal/work_lines.h"
#include "jet/database.h"

#include <QString>

#include <vector>

namespace zorv {

enum class TemplateSide { Debit = 0, Credit = 1 }; // Modelos.DH

struct TemplateLine {
    QString account;
    TemplateSide side = TemplateSide::Debit;
};

// A line of the window's Debe or Haber list; the name is for display only.
struct TemplateListLine {
    QString account;
    QString name;
};

// The answer to a code typed in the window: the name to show beside it, or the warning
// that refuses it (the window shows it and empties the code).
struct TemplateCodeCheck {
    QString name;
    QString refusal; // empty: accepted
    bool accepted() const { return refusal.isEmpty(); }
};

// Every operation follows the retry rule through `ui`. Reads throw RetryCancelled when the
// user cancels; writes return false then and leave nothing half-done.
class EntryTemplates {
public:
    EntryTemplates(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // The template of a type, read as the editor reads it (the stored code trimmed), in the
    // order the lines were stored (debit lines first when saved here).
    std::vector<TemplateLine> templateOf(const QString& type);
    // Whether the type has template lines (the window's ALTA / MODIFICACION choice).
    bool hasTemplate(const QString& type);

    // The editor's step when a type is entered in a new entry: when the type has a
    // template, the work lines are replaced by its accounts (DH "D" or "H", the account's
    // name, no amounts) and true comes back; without one an empty work table receives one
    // blank line. Throws RetryCancelled.
    bool applyTo(const QString& type, WorkLines& lines);

    // The window's lists: created empty (each first dropped), reset to one blank line each,
    // filled from a type's template (a list left empty gets one blank line), read, written.
    void createLists();
    void resetLists();
    void loadLists(const QString& type);
    std::vector<TemplateListLine> list(TemplateSide side);
    void setList(TemplateSide side, const std::vector<TemplateListLine>& lines);

    // The type entered in the window's key: its name, or string 3198 "Tipo de comprobante
    // inexistente". An account entered in a list: its name, or string 3180 (not in the
    // chart) or 3192 (a grouping account). Both throw RetryCancelled.
    TemplateCodeCheck checkType(const QString& type);
    TemplateCodeCheck checkAccount(const QString& account);

    // Stores the lists as the type's template in one transaction: in modify mode the old
    // lines go first; then the debit lines whose trimmed account is not blank (DH 0), then
    // the credit lines (DH 1). Accounts are not checked again. False when cancelled.
    bool save(const QString& type, bool modify);
    // Deletes the type's template. False when cancelled.
    bool remove(const QString& type);

private:
    void fillList(TemplateSide side, const std::vector<TemplateListLine>& lines);

    jet::Database& m_db;
    jet::Database& m_scratch;
    RetryRule m_rule;
};

} // namespace zorv
