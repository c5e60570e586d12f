// A report file written whole or not at all, for the Qt writers of the report engine: the
// layer's AtomicFile behind a QIODevice, with its failures as the messages the user sees.
#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

namespace jet {
class AtomicFile;
}

namespace zorv::report {

// Usage: open(), write to device() (or let a library write to temporaryPath()), commit().
// Without commit(), or when it fails, the temporary file is removed and the target is left
// as it was. A target that is a pipe, a device or a folder is refused by open().
//
// The device remembers the first failed write for good: QFile forgets a write error at the
// next write, and QTextStream and QPdfWriter drop the results of theirs, so a disk that
// filled up in the middle would otherwise pass for a finished file.
class AtomicOutput {
public:
    AtomicOutput();
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // False with the reason in `error` (when given).
    bool open(const QString& path, QString* error);
    QIODevice& device();
    QString temporaryPath() const;
    // Writes what device() still holds, checks that every byte reached the file, syncs it
    // and renames it over the target. False with the reason in `error` (when given).
    bool commit(QString* error);
    // The user's message for the system error `errnum` met writing the file (ENOSPC ...).
    QString describeSystemError(int errnum) const;

private:
    class Device;
    std::unique_ptr<jet::AtomicFile> m_file;
    std::unique_ptr<Device> m_device;
};

} // namespace zorv::report
