// The OLE2 compound file around a workbook stream, written with libgsf.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace zorv::report {

// A compound file holding one stream, written in pieces: libgsf's MS-OLE writer sends a
// large stream's blocks straight to the file, so the stream never sits in memory whole.
class CompoundFileWriter {
public:
    CompoundFileWriter();
    ~CompoundFileWriter();
    CompoundFileWriter(const CompoundFileWriter&) = delete;
    CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

    // Starts the file at `path` (libgsf writes beside it and renames on close) and its
    // stream `streamName`. False with the reason in `error` (when given).
    bool open(const QString& path, const char* streamName, QString* error);
    // Appends to the stream; false once anything failed (close() tells why).
    bool write(const QByteArray& bytes);
    // Appends `source` from its start to its end, a chunk at a time.
    bool copyFrom(QIODevice& source);
    // Ends the stream and the file. False with the reason in `error` (when given); the
    // file at `path` is then left as it was.
    bool close(QString* error);
    // The system's error number behind a failed close() (ENOSPC ...), 0 when not known.
    int systemError() const { return m_errno; }

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    bool m_ok = false;
    QString m_reason;
    int m_errno = 0;
};

// Writes a compound file at `path` holding one stream `streamName` with `data`,
// replacing any file there. Returns false with the reason in `error` (when given).
bool writeCompoundFile(const QString& path, const char* streamName, const QByteArray& data,
                       QString* error);

} // namespace zorv::report
