// Navigation and fields of a recordset over the rows it has read: positions, BOF/EOF,
// counts and bookmarks as DAO gives them.
#include "jet/recordset_impl.h"

#include "jet/error.h"
#include "jet/text.h"

namespace jet {

namespace detail {

void raiseRecordset(int number, const std::string& detail) {
    switch (number) {
    case kErrNotAnIndex:
        throw Error(number, "'" + detail + "' no es un índice de esta tabla.");
    case kErrNoCurrentIndex:
        throw Error(number, "Operación no válida sin un índice activo.");
    case kErrUpdateWithoutEdit:
        throw Error(number, "Update o CancelUpdate sin AddNew o Edit.");
    case kErrFieldNotUpdatable:
        throw Error(number, "No se puede actualizar el campo" +
                                (detail.empty() ? "" : " '" + detail + "'") + ".");
    case kErrRecordDeleted:
        throw Error(number, "El registro se ha eliminado.");
    case kErrInvalidOperation:
        throw Error(number, "Operación no válida.");
    case kErrNotForThisType:
        throw Error(number, "La operación no es válida para este tipo de objeto.");
    default:
        raise(number, detail);
    }
}

} // namespace detail

std::vector<Type> Recordset::Impl::storedTypes() const {
    std::vector<Type> types;
    if (first == 1) types.push_back(Type::Long);
    for (const auto& c : columns)
        types.push_back(c.type);
    return types;
}

bool Recordset::Impl::has(std::int64_t p) {
    Side& side = p >= 0 ? forward : backward;
    std::size_t need = indexOf(p) + 1;
    bool found = true;
    while (found && side.rows.size() < need) {
        if (side.pending) openSide(side);
        found = side.reader.readInto(side.rows);
    }
    if (releaseReads && side.reader.positioned()) {
        while (side.rows.size() < need + kReadAhead && side.reader.readInto(side.rows)) {
        }
        suspendSide(side);
    }
    return found;
}

void Recordset::Impl::placeAt(std::int64_t p) {
    pos = p;
    atBof = atEof = false;
}

void Recordset::Impl::stepFrom(std::int64_t from, int step) {
    for (std::int64_t p = from + step;; p += step) {
        if (!has(p)) {
            pos = p;
            (step > 0 ? atEof : atBof) = true;
            return;
        }
        if (!deletedAt(p)) {
            placeAt(p);
            return;
        }
    }
}

void Recordset::Impl::goFirst() {
    atBof = atEof = false;
    stepFrom(-1, 1);
    if (atEof) atBof = true; // nothing to read: both ends at once
}

void Recordset::Impl::requireRow() {
    if (!onRow()) raise(kErrNoCurrentRecord);
    if (deletedAt(pos)) detail::raiseRecordset(detail::kErrRecordDeleted);
}

void Recordset::Impl::suspendReads() {
    if (!isTable()) {
        while (forward.reader.readInto(forward.rows)) {
        }
        return;
    }
    suspendSide(forward);
    suspendSide(backward);
}

void Recordset::Impl::suspendSide(Side& side) {
    sqlite3_stmt* at = side.reader.positioned();
    if (!at) return;
    side.from = detail::KeyValues::capture(at, keyStored());
    side.rel = side.up ? detail::KeyRelation::After : detail::KeyRelation::Before;
    side.reader.close();
    side.pending = true;
}

Recordset::Recordset(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

RecordsetType Recordset::type() const {
    return m_impl->type;
}
bool Recordset::updatable() const {
    return !m_impl->baseTable.empty();
}

void Recordset::moveFirst() {
    Impl& r = *m_impl;
    r.editMode = EditMode::None;
    if (r.isTable()) r.readFromStart();
    r.goFirst();
    if (r.atEof) raise(kErrNoCurrentRecord);
}

void Recordset::moveLast() {
    Impl& r = *m_impl;
    r.editMode = EditMode::None;
    std::int64_t end = 0;
    if (r.isTable()) {
        r.readFromEnd();
    } else {
        while (r.forward.reader.readInto(r.forward.rows)) {
        }
        end = std::int64_t(r.forward.rows.size());
    }
    r.atBof = r.atEof = false;
    r.stepFrom(end, -1);
    if (r.atBof) {
        r.atEof = true;
        raise(kErrNoCurrentRecord);
    }
}

void Recordset::moveNext() {
    Impl& r = *m_impl;
    if (r.atEof) raise(kErrNoCurrentRecord);
    r.editMode = EditMode::None;
    r.stepFrom(r.pos, 1);
}

void Recordset::movePrevious() {
    Impl& r = *m_impl;
    if (r.atBof) raise(kErrNoCurrentRecord);
    r.editMode = EditMode::None;
    r.stepFrom(r.pos, -1);
}

void Recordset::move(std::int64_t rows) {
    Impl& r = *m_impl;
    if (!r.onRow()) raise(kErrNoCurrentRecord);
    r.editMode = EditMode::None;
    int step = rows < 0 ? -1 : 1;
    for (std::int64_t n = rows < 0 ? -rows : rows; n > 0 && r.onRow(); --n)
        r.stepFrom(r.pos, step);
}

bool Recordset::bof() const {
    return m_impl->atBof;
}
bool Recordset::eof() const {
    return m_impl->atEof;
}

std::int64_t Recordset::recordCount() const {
    const Impl& r = *m_impl;
    if (r.isTable()) return r.tableCount;
    return std::int64_t(r.forward.rows.size()) - r.deletedCount;
}

std::int64_t Recordset::absolutePosition() const {
    Impl& r = *m_impl;
    if (!r.onRow() || r.deletedAt(r.pos)) return -1;
    if (r.isTable()) return r.tablePosition();
    std::int64_t place = r.pos;
    if (r.deletedCount > 0)
        for (std::int64_t p = 0; p < r.pos; ++p)
            place -= r.deletedAt(p) ? 1 : 0;
    return place;
}

void Recordset::requery() {
    Impl& r = *m_impl;
    r.editMode = EditMode::None;
    r.lastModified = Bookmark{};
    if (r.isTable()) {
        r.tableCount = r.countTable("", nullptr);
        r.readFromStart();
    } else {
        r.startQuery();
    }
    r.goFirst();
}

Bookmark Recordset::bookmark() const {
    Impl& r = *m_impl;
    if (!r.onRow()) raise(kErrNoCurrentRecord);
    return Bookmark{r.isTable() ? r.rowidAt(r.pos) : r.pos};
}

void Recordset::moveToBookmark(Bookmark b) {
    Impl& r = *m_impl;
    if (!b.valid()) raise(kErrInvalidArgument, "Bookmark");
    r.editMode = EditMode::None;
    if (r.isTable()) {
        r.positionOnRowid(b.value);
        return;
    }
    if (b.value < 0 || !r.has(b.value)) raise(kErrInvalidArgument, "Bookmark");
    if (r.deletedAt(b.value)) detail::raiseRecordset(detail::kErrRecordDeleted);
    r.placeAt(b.value);
}

Bookmark Recordset::lastModified() const {
    return m_impl->lastModified;
}

void Recordset::moveToLastModified() {
    if (!m_impl->lastModified.valid()) raise(kErrNoCurrentRecord);
    moveToBookmark(m_impl->lastModified);
}

int Recordset::fieldCount() const {
    return int(m_impl->columns.size());
}

const std::string& Recordset::fieldName(int i) const {
    if (i < 0 || i >= fieldCount()) raise(kErrNoSuchField, std::to_string(i));
    return m_impl->columns[std::size_t(i)].name;
}

Type Recordset::fieldType(int i) const {
    fieldName(i);
    return m_impl->columns[std::size_t(i)].type;
}

int Recordset::fieldSize(int i) const {
    fieldName(i);
    const ResultColumn& c = m_impl->columns[std::size_t(i)];
    if (c.type == Type::Text || c.type == Type::Memo) return c.size;
    return fixedSizeOf(c.type);
}

int Recordset::fieldIndex(std::string_view name) const {
    const auto& cols = m_impl->columns;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (equalsIgnoreCase(cols[i].name, name)) return int(i);
    return -1;
}

Value Recordset::field(std::string_view name) const {
    int i = fieldIndex(name);
    if (i < 0) raise(kErrNoSuchField, std::string(name));
    return field(i);
}

Value Recordset::field(int i) const {
    Impl& r = *m_impl;
    fieldName(i);
    if (r.editMode != EditMode::None) return r.buffer[std::size_t(i)];
    r.requireRow();
    return r.storeOf(r.pos).value(r.indexOf(r.pos), r.first + i);
}

bool Recordset::noMatch() const {
    return m_impl->noMatch;
}
EditMode Recordset::editMode() const {
    return m_impl->editMode;
}

} // namespace jet
