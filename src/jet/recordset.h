// Recordsets as the services use them: a snapshot or dynaset over a query, or a table
// read in the order of one of its indexes with Seek; navigation with BOF/EOF, finds on
// Jet criteria, and edits checked against the changes of other users.
#pragma once

#include "jet/database.h"
#include "jet/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

// DAO's RecordsetTypeEnum numbers. Default: Table for the name of a table of the
// database, Dynaset for anything else (DAO's rule).
enum class RecordsetType { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4 };

// DAO's EditModeEnum.
enum class EditMode { None = 0, Edit = 1, AddNew = 2 };

// A place in a recordset to come back to (DAO's Bookmark), valid until requery.
struct Bookmark {
    std::int64_t value = INT64_MIN;
    bool valid() const { return value != INT64_MIN; }
    bool operator==(const Bookmark&) const = default;
};

// Rows are read as navigation needs them and kept in memory: moving forward costs one
// step of the query, movePrevious and finds read what was kept.
//
// Updatable are table-type recordsets and dynasets that read one table (no join,
// grouping, DISTINCT or UNION); a snapshot or any other dynaset refuses edits with
// Error 3027. The database must outlive the recordset.
class Recordset {
public:
    // DAO's OpenRecordset. `source` is a table name, a stored query name (run with its
    // PARAMETERS declaration) or a SELECT / TRANSFORM; `params` fills its parameters.
    // Throws Error: 3078 no such table or query, 3219 a stored query or action query where
    // a table or rows are wanted, 3061 too few parameters, the syntax errors of the parser.
    static Recordset open(Database& db, std::string_view source,
                          RecordsetType type = RecordsetType::Default, const Params& params = {});
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    RecordsetType type() const;
    bool updatable() const;

    // Navigation, as DAO: an empty recordset is at BOF and EOF; moving past either end
    // sets it; moving on from it, or moveFirst/moveLast when empty, is Error 3021. A move
    // cancels a pending edit. Deleted rows are passed over.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(std::int64_t rows); // relative to the current row
    bool bof() const;
    bool eof() const;
    // Dynaset and snapshot: rows read so far (exact after moveLast); table: all its rows.
    std::int64_t recordCount() const;
    // 0-based place of the current row; -1 when there is none.
    std::int64_t absolutePosition() const;
    // Runs the query (or reads the table) again and goes to the first row.
    void requery();

    Bookmark bookmark() const; // Error 3021 without a current row
    void moveToBookmark(Bookmark b);
    // The row added or changed last by update() (DAO's LastModified); invalid when none.
    Bookmark lastModified() const;
    void moveToLastModified();

    // Fields of the current row (during addNew/edit: the values being edited). Names
    // compare without case; unknown names are Error 3265; no current row Error 3021; a
    // deleted row Error 3167.
    int fieldCount() const;
    const std::string& fieldName(int i) const;
    Type fieldType(int i) const;
    int fieldSize(int i) const;
    int fieldIndex(std::string_view name) const; // -1 when missing
    Value field(std::string_view name) const;
    Value field(int i) const;

    // Finds on a Jet criteria expression ("Trim(Cuenta) = '1101'"), translated as any
    // expression of the dialect. findFirst/findLast search from the first/last row,
    // findNext/findPrevious from the current one. Without a match noMatch() is true and
    // the current row stays. Returns !noMatch(). Errors: 3077 syntax, 3070 unknown name;
    // a table-type recordset has no finds (Error 3251, as DAO).
    bool findFirst(std::string_view criteria);
    bool findLast(std::string_view criteria);
    bool findNext(std::string_view criteria);
    bool findPrevious(std::string_view criteria);
    bool noMatch() const;

    // Table-type only (Error 3251 otherwise). setIndex orders the rows by a Jet index of
    // the table ("PrimaryKey", "cuenta"; without case; unknown Error 3015; "" for none)
    // and goes to the first row. seek positions on the first row, in index order, whose
    // leading index columns compare to `key` by `op` ("=", ">=", ">"), or on the last one
    // for "<=" and "<"; key values are converted to the column types. Without a match
    // noMatch() is true and there is no current row. Error 3019 without an index.
    void setIndex(std::string_view index);
    const std::string& index() const;
    bool seek(std::string_view op, const std::vector<Value>& key);

    // Editing (updatable recordsets; Error 3027 otherwise). addNew starts a new row with
    // every field Null; edit starts changing the current one. update() writes:
    //  - a new row through an INSERT of the fields set, so conversions, counters, text
    //    lengths (3163) and keys (3022) behave as in any statement; a dynaset appends it
    //    to its rows; the current row stays the one before addNew;
    //  - a changed row only when no field read has changed since (Error 3197 otherwise,
    //    also when the row is gone), then reads it back.
    // setField/update/cancelUpdate outside addNew/edit are Error 3020; setField on a
    // computed field is Error 3164. deleteRow deletes the current row (3197 when it is
    // already gone) and stays on it, deleted, until a move.
    void addNew();
    void edit();
    void setField(std::string_view name, Value v);
    void setField(int i, Value v);
    void update();
    void cancelUpdate();
    void deleteRow();
    EditMode editMode() const;

    // The layer's own construction; Impl is private to it (recordset_impl.h).
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace jet
