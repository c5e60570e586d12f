// How libzip's and the system's error codes become a ZipError, shared by the reading and
// the writing side of the ZIP layer.
#pragma once

#include "platform/zip/zip_archive.h"

#include <zip.h>

#include <string>

namespace zorv::platform::detail {

// The failure a libzip error stands for: ENOSPC/EDQUOT behind a write is DiskFull, a file
// that cannot be opened or made is CannotOpen, bad content is Damaged.
ZipFailure failureOf(int zipCode, int systemCode);

// Throws the ZipError of libzip's error `error`, its text prefixed by `what`.
[[noreturn]] void throwZipError(const std::string& what, zip_error_t* error);
[[noreturn]] void throwZipError(const std::string& what, int zipCode, int systemCode = 0);
// Throws the ZipError of errno after the system call `what` failed.
[[noreturn]] void throwSystemError(const std::string& what, const std::string& path);

// fsync of a file or a folder by path; throws like throwSystemError.
void syncPath(const std::string& path);

} // namespace zorv::platform::detail
