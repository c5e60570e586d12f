// Report files through the layer's AtomicFile; its errors become the texts the user sees.
#include "report/export/atomic_output.h"

#include "core/common/atomic_file.h"
#include "core/common/values.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace zorv::report {

namespace {

constexpr qsizetype kBufferSize = 1 << 16;

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString messageOf(const jet::Error& e) {
    return QString::fromStdString(e.description());
}

} // namespace

// Writes to the temporary file's descriptor through a buffer of its own; the first system
// error is kept, and every later write fails too.
class AtomicOutput::Device : public QIODevice {
public:
    explicit Device(int fd)
        : m_fd(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Sends the buffer to the file; false once any write has failed.
    bool drain() {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0 && m_errno == 0) {
            const ssize_t n = ::write(m_fd, data, std::size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                m_errno = n < 0 ? errno : ENOSPC;
            else {
                data += n;
                left -= n;
                m_sent += n;
            }
        }
        m_buffer.clear();
        return m_errno == 0;
    }
    int systemError() const { return m_errno; }
    qint64 sent() const { return m_sent; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_errno != 0) return -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= kBufferSize && !drain()) return -1;
        return size;
    }

private:
    int m_fd;
    QByteArray m_buffer;
    int m_errno = 0;
    qint64 m_sent = 0;
};

AtomicOutput::AtomicOutput() = default;

AtomicOutput::~AtomicOutput() = default;

bool AtomicOutput::open(const QString& path, QString* error) {
    try {
        m_file = std::make_unique<jet::AtomicFile>(QFile::encodeName(path).toStdString());
    } catch (const jet::Error& e) {
        setError(error, messageOf(e));
        return false;
    }
    m_device = std::make_unique<Device>(m_file->descriptor());
    return true;
}

QIODevice& AtomicOutput::device() {
    return *m_device;
}

QString AtomicOutput::describeSystemError(int errnum) const {
    try {
        jet::raiseFileError(errnum, m_file ? m_file->target() : std::string());
    } catch (const jet::Error& e) {
        return messageOf(e);
    }
}

QString AtomicOutput::temporaryPath() const {
    return m_file ? QFile::decodeName(m_file->path().c_str()) : QString();
}

bool AtomicOutput::commit(QString* error) {
    if (!m_file) return false;
    try {
        if (!m_device->drain()) jet::raiseFileError(m_device->systemError(), m_file->target());
        // Bytes a library wrote by the file's name are not counted here; theirs is checked
        // by the library itself.
        const qint64 sent = m_device->sent();
        m_file->commit(sent > 0 ? std::optional<std::size_t>(std::size_t(sent)) : std::nullopt);
        return true;
    } catch (const jet::Error& e) {
        setError(error, messageOf(e));
        m_device.reset();
        m_file.reset();
        return false;
    }
}

} // namespace zorv::report
