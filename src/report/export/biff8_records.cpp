// BIFF8 record encoding: bodies, record streams and the shared string table.
#include "report/export/biff8_records.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zorv::report::biff8 {

namespace {

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
// Longest cell text a BIFF8 reader accepts.
constexpr int kMaxCellText = 32767;
// Buffered bytes of a RecordWriter before they go to the device.
constexpr qsizetype kWriteChunk = 1 << 20;
// What the string table remembers before it forgets and starts over: about 20 MiB at most.
constexpr qsizetype kRememberedTexts = 100000;
constexpr qsizetype kRememberedCharacters = 4000000;
// EXTSST holds at most (8224 - 2) / 8 buckets; readers want at least 8 entries in each.
constexpr std::uint32_t kMaxBuckets = (kMaxRecordBody - 2) / 8;

void appendU16(QByteArray& bytes, std::uint16_t v) {
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
}

// The text's characters, one byte each when they all fit Latin-1, else UTF-16LE.
QByteArray encodeCharacters(const QString& text, bool wide) {
    QByteArray out;
    out.reserve(text.size() * (wide ? 2 : 1));
    for (QChar c : text) {
        // Iteration is over UTF-16 units, so a character outside the BMP becomes two units and
        // counts as two in every length field. The narrow branch keeps only the low byte, which is
        // exact because callers pass wide=false only when fitsLatin1 holds.
        if (wide)
            appendU16(out, c.unicode());
        else
            out.append(char(c.unicode()));
    }
    return out;
}

} // namespace

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

Body& Body::u8(std::uint8_t v) {
    m_bytes.append(char(v));
    return *this;
}

Body& Body::u16(std::uint16_t v) {
    appendU16(m_bytes, v);
    return *this;
}

Body& Body::u32(std::uint32_t v) {
    u16(std::uint16_t(v & 0xFFFF));
    return u16(std::uint16_t(v >> 16));
}

// The double's IEEE bits go out low word first, which gives the eight little-endian bytes of the
// value.
Body& Body::f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(std::uint32_t(bits & 0xFFFFFFFFu));
    return u32(std::uint32_t(bits >> 32));
}

Body& Body::shortString(const QString& text) {
    // The text is cut to 255 UTF-16 units so its length fits the one-byte field; longString does
    // the same for 32767 and its 16-bit field.
    const QString cut = text.left(255);
    u8(std::uint8_t(cut.size()));
    return characters(cut);
}

Body& Body::longString(const QString& text) {
    const QString cut = text.left(kMaxCellText);
    u16(std::uint16_t(cut.size()));
    return characters(cut);
}

Body& Body::characters(const QString& text) {
    const bool wide = !fitsLatin1(text);
    // The flag byte before the characters is 0 for one byte per character and 1 for UTF-16LE.
    u8(wide ? 1 : 0);
    m_bytes.append(encodeCharacters(text, wide));
    return *this;
}

void RecordStream::record(std::uint16_t type, const Body& body) {
    record(type, body.bytes());
}

void RecordStream::record(std::uint16_t type, const QByteArray& body) {
    Q_ASSERT(body.size() <= kMaxRecordBody);
    appendU16(m_bytes, type);
    appendU16(m_bytes, std::uint16_t(body.size()));
    m_bytes.append(body);
}

void RecordStream::patchU32(std::int64_t position, std::uint32_t value) {
    qToLittleEndian(value, m_bytes.data() + position);
}

void RecordWriter::record(std::uint16_t type, const QByteArray& body) {
    m_buffer.record(type, body);
    // Writing out at every chunk keeps memory near one chunk plus one record, however many rows
    // arrive.
    if (m_buffer.size() >= kWriteChunk) flush();
}

bool RecordWriter::flush() {
    if (!m_failed && m_buffer.size() > 0) {
        const QByteArray& bytes = m_buffer.bytes();
        m_failed = m_out.write(bytes) != bytes.size();
        m_written += bytes.size();
    }
    m_buffer = RecordStream();
    return !m_failed;
}

bool RecordWriter::patchU32(std::int64_t position, std::uint32_t value) {
    // A position still in the buffer is patched in memory, counted from the buffer's start.
    if (position >= m_written) {
        m_buffer.patchU32(position - m_written, value);
        return !m_failed;
    }
    if (!flush()) return false;
    char bytes[4];
    qToLittleEndian(value, bytes);
    const qint64 end = m_out.pos();
    // The seek counts back from the device's current position instead of going to `position`, so
    // the records may start anywhere in the device. With 100 bytes written and position 4, it
    // seeks 96 bytes back, writes, then returns to the end.
    m_failed = !m_out.seek(m_out.pos() - (m_written - position)) || m_out.write(bytes, 4) != 4 ||
               !m_out.seek(end);
    return !m_failed;
}

// Entries per EXTSST bucket are max(8, expectedTexts / 1000 + 1): 3 000 texts give 8 and 20 000
// give 21. The body opens with two zero u32 counts, which finish() patches.
SharedStringWriter::SharedStringWriter(QIODevice& out, std::int64_t streamPosition,
                                       std::uint32_t expectedTexts)
    : m_out(out)
    , m_streamPosition(streamPosition)
    , m_perBucket(std::max<int>(8, int(expectedTexts / 1000) + 1))
    , m_body(Body().u32(0).u32(0).bytes())
    , m_recordType(kSst) {}

std::uint32_t SharedStringWriter::add(const QString& text) {
    // Every call counts, repeats included, so m_uses totals the cell references while m_entries
    // counts the stored entries.
    ++m_uses;
    const QString cut = text.left(kMaxCellText);
    const auto found = m_remembered.constFind(cut);
    if (found != m_remembered.cend()) return *found;
    // Past either bound the whole memory is dropped at once, not just the oldest texts. Any
    // earlier text that comes again then gets a new entry.
    if (m_remembered.size() >= kRememberedTexts ||
        m_rememberedCharacters + cut.size() > kRememberedCharacters) {
        m_remembered.clear();
        m_rememberedCharacters = 0;
    }
    const std::uint32_t index = store(cut);
    m_remembered.insert(cut, index);
    m_rememberedCharacters += cut.size();
    return index;
}

void SharedStringWriter::flushRecord() {
    m_out.record(m_recordType, m_body);
    m_body.clear();
    // Only the first record is SST; each record after it is written as CONTINUE.
    m_recordType = kContinue;
}

// Appends one entry. Its 3-byte header never splits; its characters may, and the
// CONTINUE that carries the rest starts with the one-byte/two-byte flag again.
std::uint32_t SharedStringWriter::store(const QString& text) {
    const bool wide = !fitsLatin1(text);
    const int charSize = wide ? 2 : 1;
    // The 3-byte length and flag plus at least one character must fit, or the entry starts a new
    // record. A body at 8221 bytes cannot take a narrow non-empty text (8221 + 4 > 8224), but it
    // can take an empty one.
    if (m_body.size() + 3 + (text.isEmpty() ? 0 : charSize) > kMaxRecordBody) flushRecord();
    // A bucket starts at every m_perBucket-th entry, up to kMaxBuckets. Its offset counts from the
    // current record's 4-byte header, and its stream position adds the SST's start to what this
    // writer has already produced.
    if (m_entries % std::uint32_t(m_perBucket) == 0 && m_buckets.size() < kMaxBuckets) {
        const auto offset = 4 + m_body.size();
        m_buckets.push_back(
            {std::uint32_t(m_streamPosition + m_out.position() + offset), std::uint16_t(offset)});
    }
    appendU16(m_body, std::uint16_t(text.size()));
    m_body.append(char(wide ? 1 : 0));
    QByteArray chars = encodeCharacters(text, wide);
    qsizetype done = 0;
    while (done < chars.size()) {
        // Room is rounded down to whole characters so no UTF-16 unit is split. A wide text with
        // the body at 8223 bytes has room 0 and goes on in a new CONTINUE.
        const qsizetype room = (kMaxRecordBody - m_body.size()) / charSize * charSize;
        if (room == 0) {
            flushRecord();
            m_body.append(char(wide ? 1 : 0));
            continue;
        }
        const qsizetype part = std::min(room, chars.size() - done);
        m_body.append(chars.constData() + done, part);
        done += part;
    }
    return m_entries++;
}

bool SharedStringWriter::finish(RecordStream& book) {
    flushRecord();
    // The counts lead the SST body, right after its 4-byte header.
    bool ok = m_out.patchU32(4, m_uses) && m_out.patchU32(8, m_entries) && m_out.flush();
    Body ext;
    ext.u16(std::uint16_t(m_perBucket));
    for (const Bucket& b : m_buckets)
        ext.u32(b.streamPosition).u16(b.recordOffset).u16(0);
    // EXTSST goes into `book` rather than onto the strings device, so it follows the SST once the
    // caller joins the streams.
    book.record(kExtSst, ext);
    return ok;
}

} // namespace zorv::report::biff8
