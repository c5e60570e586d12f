// The BIFF8 record layer of the workbook writer: little-endian record bodies, record
// streams in memory or on a device, and the shared string table that spreads over
// CONTINUE records.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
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

// Records written to a device through a small buffer, so a worksheet of a million rows
// never sits in memory whole.
class RecordWriter {
public:
    explicit RecordWriter(QIODevice& out)
        : m_out(out) {}
    void record(std::uint16_t type, const Body& body) { record(type, body.bytes()); }
    void record(std::uint16_t type, const QByteArray& body);
    // Position where the next record's header will start, counted from the first record.
    std::int64_t position() const { return m_written + m_buffer.size(); }
    // Writes out the buffer; false (and every later call false) once the device failed.
    bool flush();
    // Overwrites four bytes at `position`, already flushed or still buffered.
    bool patchU32(std::int64_t position, std::uint32_t value);

private:
    QIODevice& m_out;
    RecordStream m_buffer;
    std::int64_t m_written = 0;
    bool m_failed = false;
};

// The shared string table (SST), written as the cells arrive. A text is stored once
// while the table still remembers it; the memory is bounded, so past the bound the
// table forgets and a text seen again is stored again, which readers accept (every
// cell names its own entry).
class SharedStringWriter {
public:
    // `streamPosition` is where the SST record starts in the workbook stream (EXTSST holds
    // absolute positions); `expectedTexts`, an upper bound of the texts to come, sets how
    // many entries share one EXTSST bucket.
    SharedStringWriter(QIODevice& out, std::int64_t streamPosition, std::uint32_t expectedTexts);
    // Index of the entry for `text` (cut to the longest text a cell holds).
    std::uint32_t add(const QString& text);
    // Ends the table and fills its counts; `book` receives the EXTSST record. False when
    // the device failed.
    bool finish(RecordStream& book);

private:
    struct Bucket {
        std::uint32_t streamPosition;
        std::uint16_t recordOffset;
    };
    std::uint32_t store(const QString& text);
    void flushRecord();

    RecordWriter m_out;
    std::int64_t m_streamPosition;
    int m_perBucket;
    QByteArray m_body;
    std::uint16_t m_recordType;
    std::vector<Bucket> m_buckets;
    QHash<QString, std::uint32_t> m_remembered;
    qsizetype m_rememberedCharacters = 0;
    std::uint32_t m_entries = 0;
    std::uint32_t m_uses = 0;
};

} // namespace zorv::report::biff8
