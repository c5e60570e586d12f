// BIFF8 record encoding: bodies, the record stream and the shared string table.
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

void appendU16(QByteArray& bytes, std::uint16_t v) {
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
}

// The text's characters, one byte each when they all fit Latin-1, else UTF-16LE.
QByteArray encodeCharacters(const QString& text, bool wide) {
    QByteArray out;
    out.reserve(text.size() * (wide ? 2 : 1));
    for (QChar c : text) {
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

Body& Body::f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(std::uint32_t(bits & 0xFFFFFFFFu));
    return u32(std::uint32_t(bits >> 32));
}

Body& Body::shortString(const QString& text) {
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

std::uint32_t SharedStrings::add(const QString& text) {
    ++m_uses;
    const QString cut = text.left(kMaxCellText);
    const auto found = m_index.constFind(cut);
    if (found != m_index.cend()) return *found;
    const auto index = std::uint32_t(m_strings.size());
    m_strings.push_back(cut);
    m_index.insert(cut, index);
    return index;
}

void SharedStrings::write(RecordStream& stream) const {
    // EXTSST may hold at most (8224 - 2) / 8 buckets; readers want at least 8 strings each.
    const int perBucket = std::max<int>(8, int(m_strings.size() / 1000) + 1);
    const std::vector<Bucket> buckets = writeTable(stream, perBucket);
    Body ext;
    ext.u16(std::uint16_t(perBucket));
    for (const Bucket& b : buckets)
        ext.u32(b.streamPosition).u16(b.recordOffset).u16(0);
    stream.record(kExtSst, ext);
}

// Writes SST and its CONTINUE records. A string's 3-byte header never splits; its
// characters may, and the CONTINUE that carries the rest starts with the
// one-byte/two-byte flag again.
std::vector<SharedStrings::Bucket> SharedStrings::writeTable(RecordStream& stream,
                                                             int perBucket) const {
    std::vector<Bucket> buckets;
    QByteArray body;
    Body counts;
    counts.u32(m_uses).u32(std::uint32_t(m_strings.size()));
    body = counts.bytes();
    std::uint16_t recordType = kSst;
    auto flush = [&] {
        stream.record(recordType, body);
        body.clear();
        recordType = kContinue;
    };
    for (std::size_t i = 0; i < m_strings.size(); ++i) {
        const QString& text = m_strings[i];
        const bool wide = !fitsLatin1(text);
        const int charSize = wide ? 2 : 1;
        if (body.size() + 3 + (text.isEmpty() ? 0 : charSize) > kMaxRecordBody) flush();
        if (i % perBucket == 0)
            buckets.push_back(
                {std::uint32_t(stream.size() + 4 + body.size()), std::uint16_t(4 + body.size())});
        appendU16(body, std::uint16_t(text.size()));
        body.append(char(wide ? 1 : 0));
        QByteArray chars = encodeCharacters(text, wide);
        while (!chars.isEmpty()) {
            const int room = (kMaxRecordBody - int(body.size())) / charSize * charSize;
            if (room == 0) {
                flush();
                body.append(char(wide ? 1 : 0));
                continue;
            }
            body.append(chars.left(room));
            chars.remove(0, std::min<qsizetype>(room, chars.size()));
        }
    }
    flush();
    return buckets;
}

} // namespace zorv::report::biff8
