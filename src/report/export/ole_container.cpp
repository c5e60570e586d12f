// The compound-file container through libgsf's MS-OLE writer.
#include "report/export/ole_container.h"

#include <QFile>

#include <cerrno>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

namespace zorv::report {

namespace {

// Bytes copied from a source device per write into the stream.
constexpr qint64 kCopyChunk = 1 << 20;

// Drops the GObject reference held by a GPtr when it is reset or destroyed; an empty handle is
// skipped, so none needs a check first.
struct GObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// Takes ownership of `gerror`: its message is copied and the error is freed, so the caller must
// not touch it afterwards. Null gives `fallback`.
QString takeMessage(GError* gerror, const QString& fallback) {
    if (!gerror) return fallback;
    const QString text = QString::fromUtf8(gerror->message);
    g_error_free(gerror);
    return text;
}

// Unlike takeMessage, the error stays owned by `output` and is only read, never freed.
QString outputError(GsfOutput* output, const QString& fallback) {
    const GError* gerror = gsf_output_error(output);
    return gerror ? QString::fromUtf8(gerror->message) : fallback;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

} // namespace

// Members are destroyed in reverse order (stream, then compound file, then sink), so each child is
// released before its parent, as close() also does.
struct CompoundFileWriter::Handles {
    GPtr<GsfOutput> file;
    GPtr<GsfOutfile> ole;
    GPtr<GsfOutput> stream;
};

CompoundFileWriter::CompoundFileWriter()
    : m_handles(std::make_unique<Handles>()) {}

// Closes only while a sink is open; close() empties `file`, so an explicit close followed by
// destruction closes once. Errors here are dropped.
CompoundFileWriter::~CompoundFileWriter() {
    if (m_handles->file) close(nullptr);
}

bool CompoundFileWriter::open(const QString& path, const char* streamName, QString* error) {
    GError* gerror = nullptr;
    // If the sink cannot be opened, nothing else is created and open() fails at once.
    m_handles->file.reset(gsf_output_stdio_new(QFile::encodeName(path).constData(), &gerror));
    if (!m_handles->file) {
        setError(error, takeMessage(gerror, QStringLiteral("no se pudo abrir")));
        return false;
    }
    m_handles->ole.reset(gsf_outfile_msole_new(m_handles->file.get()));
    m_handles->stream.reset(gsf_outfile_new_child(m_handles->ole.get(), streamName, FALSE));
    // A stream that cannot be created still returns true: the failure surfaces through write() and
    // close(), which report `m_reason`.
    m_ok = m_handles->stream != nullptr;
    m_reason = m_ok ? QString() : QStringLiteral("no se pudo crear el flujo");
    return true;
}

bool CompoundFileWriter::write(const QByteArray& bytes) {
    // After the first failure every write does nothing and returns false; empty input writes
    // nothing and just reports the current state.
    if (!m_ok || bytes.isEmpty()) return m_ok;
    m_ok = gsf_output_write(m_handles->stream.get(), gsize(bytes.size()),
                            reinterpret_cast<const guint8*>(bytes.constData()));
    if (!m_ok)
        m_reason = outputError(m_handles->stream.get(), QStringLiteral("error de escritura"));
    return m_ok;
}

bool CompoundFileWriter::copyFrom(QIODevice& source) {
    if (!source.seek(0)) {
        m_ok = false;
        m_reason = source.errorString();
    }
    // Reads 1 MiB at a time, so a 2.5 MiB source goes in three writes (1, 1, 0.5 MiB). An empty
    // read before the end marks failure; the write of that empty chunk then returns false and ends
    // the loop.
    while (m_ok && !source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        if (chunk.isEmpty()) {
            m_ok = false;
            m_reason = source.errorString();
        }
        write(chunk);
    }
    return m_ok;
}

bool CompoundFileWriter::close(QString* error) {
    Handles& h = *m_handles;
    // Cleared so that a nonzero errno after the closes comes from them.
    errno = 0; // libgsf keeps the failing call's errno (g_strerror preserves it)
    bool ok = m_ok;
    // Each close is called before `&& ok`, so every level is still closed after an earlier
    // failure.
    if (h.stream) ok = gsf_output_close(h.stream.get()) && ok;
    if (h.ole) {
        ok = gsf_output_close(GSF_OUTPUT(h.ole.get())) && ok;
        if (!ok && gsf_output_error(GSF_OUTPUT(h.ole.get())))
            m_reason = outputError(GSF_OUTPUT(h.ole.get()), m_reason);
    }
    // The compound-file writer closes its sink itself once it is done.
    if (h.file && !gsf_output_is_closed(h.file.get())) ok = gsf_output_close(h.file.get()) && ok;
    // Kept only for a failed close; success always leaves 0.
    m_errno = ok ? 0 : errno;
    // The sink's own error wins, then the recorded reason, then a generic message.
    if (!ok && h.file)
        setError(error,
                 outputError(h.file.get(),
                             m_reason.isEmpty() ? QStringLiteral("error de escritura") : m_reason));
    h.stream.reset();
    h.ole.reset();
    h.file.reset();
    // Every handle is released, so any later write() fails until open() is called again.
    m_ok = false;
    return ok;
}

bool writeCompoundFile(const QString& path, const char* streamName, const QByteArray& data,
                       QString* error) {
    CompoundFileWriter writer;
    if (!writer.open(path, streamName, error)) return false;
    // The result is not checked here because a failed write leaves the writer failed, and close()
    // then returns false with the reason.
    writer.write(data);
    return writer.close(error);
}

} // namespace zorv::report
