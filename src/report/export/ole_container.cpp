// The compound-file container through libgsf's MS-OLE writer.
#include "report/export/ole_container.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <memory>

namespace zorv::report {

namespace {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

QString takeMessage(GError* gerror, const QString& fallback) {
    if (!gerror) return fallback;
    const QString text = QString::fromUtf8(gerror->message);
    g_error_free(gerror);
    return text;
}

QString outputError(GsfOutput* output, const QString& fallback) {
    const GError* gerror = gsf_output_error(output);
    return gerror ? QString::fromUtf8(gerror->message) : fallback;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

} // namespace

bool writeCompoundFile(const QString& path, const char* streamName, const QByteArray& data,
                       QString* error) {
    GError* gerror = nullptr;
    GPtr<GsfOutput> file(gsf_output_stdio_new(QFile::encodeName(path).constData(), &gerror));
    if (!file) {
        setError(error, takeMessage(gerror, QStringLiteral("no se pudo abrir")));
        return false;
    }
    GPtr<GsfOutfile> ole(gsf_outfile_msole_new(file.get()));
    GPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), streamName, FALSE));
    bool ok = stream && gsf_output_write(stream.get(), gsize(data.size()),
                                         reinterpret_cast<const guint8*>(data.constData()));
    QString reason = stream ? outputError(stream.get(), QStringLiteral("error de escritura"))
                            : QStringLiteral("no se pudo crear el flujo");
    if (stream) ok = gsf_output_close(stream.get()) && ok;
    ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
    if (!ok && gsf_output_error(GSF_OUTPUT(ole.get())))
        reason = outputError(GSF_OUTPUT(ole.get()), reason);
    // The compound-file writer closes its sink itself once it is done.
    if (!gsf_output_is_closed(file.get())) ok = gsf_output_close(file.get()) && ok;
    if (!ok) setError(error, outputError(file.get(), reason));
    return ok;
}

} // namespace zorv::report
