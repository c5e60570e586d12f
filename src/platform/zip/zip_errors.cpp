// libzip and system errors turned into ZipError.
#include "platform/zip/zip_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorv::platform::detail {

namespace {

bool isSpaceError(int systemCode) {
    return systemCode == ENOSPC || systemCode == EDQUOT || systemCode == EFBIG;
}

} // namespace

ZipFailure failureOf(int zipCode, int systemCode) {
    if (isSpaceError(systemCode)) return ZipFailure::DiskFull;
    switch (zipCode) {
    case ZIP_ER_CANCELLED:
        return ZipFailure::Cancelled;
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_MULTIDISK:
        return ZipFailure::Damaged;
    case ZIP_ER_EXISTS:
        return ZipFailure::Exists;
    default:
        return ZipFailure::CannotOpen;
    }
}

void throwZipError(const std::string& what, zip_error_t* error) {
    const int zipCode = zip_error_code_zip(error);
    const int systemCode =
        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    const std::string text = zip_error_strerror(error);
    throw ZipError(failureOf(zipCode, systemCode), what + ": " + text);
}

void throwZipError(const std::string& what, int zipCode, int systemCode) {
    zip_error_t error;
    zip_error_init_with_code(&error, zipCode);
    if (systemCode != 0) {
        // zip_error_init_with_code sets no system part; build the text ourselves.
        zip_error_fini(&error);
        throw ZipError(failureOf(zipCode, systemCode), what + ": " + std::strerror(systemCode));
    }
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ZipError(failureOf(zipCode, 0), what + ": " + text);
}

void throwSystemError(const std::string& what, const std::string& path) {
    const int code = errno;
    const ZipFailure failure = isSpaceError(code) ? ZipFailure::DiskFull
                               : code == EEXIST   ? ZipFailure::Exists
                                                  : ZipFailure::CannotOpen;
    throw ZipError(failure, what + " " + path + ": " + std::strerror(code));
}

void syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwSystemError("No se puede abrir", path);
    const int synced = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (synced != 0) throwSystemError("No se puede asentar en el disco", path);
}

} // namespace zorv::platform::detail
