// The BIFF8 record layer of the workbook writer: little-endian record bodies, the record
// stream, and the shared string table that spreads over CONTINUE records.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace zorv::report::biff8 {

// Longest body a BIFF8 record may carry; longer data goes on in CONTINUE records.
inline constexpr int kMaxRecordBody = 8224;

// A record body built field by field, little-endian.
class Body {
public:
    Body& u8(std::uint8_t v);
    Body& u16(std::uint16_t v);
    Body& u32(std::uint32_t v);
    Body& f64(double v);
    // A string with an 8-bit length (sheet and font names).
    Body& shortString(const QString& text);
    // A string with a 16-bit length (number formats).
    Body& longString(const QString& text);
    const QByteArray& bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    Body& characters(const QString& text);
    QByteArray m_bytes;
};

// The records of one stream, in order. Offsets are positions in this stream.
class RecordStream {
public:
    void record(std::uint16_t type, const Body& body);
    void record(std::uint16_t type, const QByteArray& body);
    // Position where the next record's header will start.
    std::int64_t size() const { return m_bytes.size(); }
    // Overwrites four bytes at `position` (a placeholder written earlier).
    void patchU32(std::int64_t position, std::uint32_t value);
    void append(const RecordStream& other) { m_bytes.append(other.m_bytes); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// True when every character of `text` fits one byte (Latin-1), so BIFF8 may store it
// "compressed", one byte per character.
bool fitsLatin1(const QString& text);

// Each distinct cell text once; cells refer to it by index.
class SharedStrings {
public:
    // Index of `text`, adding it when new; counts every use.
    std::uint32_t add(const QString& text);
    // The SST record with its CONTINUE records, then EXTSST. `stream` must be the
    // workbook stream itself, since EXTSST holds absolute positions.
    void write(RecordStream& stream) const;

private:
    struct Bucket {
        std::uint32_t streamPosition;
        std::uint16_t recordOffset;
    };
    std::vector<Bucket> writeTable(RecordStream& stream, int perBucket) const;

    std::vector<QString> m_strings;
    QHash<QString, std::uint32_t> m_index;
    std::uint32_t m_uses = 0;
};

} // namespace zorv::report::biff8
