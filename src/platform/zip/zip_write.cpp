// Writing a single-member archive: a temporary file beside the target, read back, then put
// in place in one step.
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_errors.h"

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace zorv::platform {

namespace {

using detail::throwSystemError;
using detail::throwZipError;

// The state libzip's callbacks share: the caller's progress and whether it asked to stop.
struct Watch {
    const ZipProgress* progress = nullptr;
    bool stop = false;
};

void onProgress(zip_t*, double fraction, void* state) {
    auto* watch = static_cast<Watch*>(state);
    if (*watch->progress && !(*watch->progress)(fraction)) watch->stop = true;
}

int onCancel(zip_t*, void* state) {
    return static_cast<Watch*>(state)->stop ? 1 : 0;
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Reserves a hidden, unique name beside `archivePath`.
std::string reserveTemporary(const std::string& archivePath) {
    const std::filesystem::path target(archivePath);
    std::string pattern = folderOf(archivePath) + "/." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throwSystemError("No se puede crear un archivo en", folderOf(archivePath));
    ::close(fd);
    return pattern;
}

// Adds the member and closes the archive, which is when libzip reads the source.
void compressInto(const std::string& temporary, const std::string& memberName,
                  const std::string& sourcePath, const ZipProgress& progress) {
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throwZipError("No se puede crear el archivo ZIP", code);
    Watch watch{&progress};
    zip_register_progress_callback_with_state(archive, 0.01, &onProgress, nullptr, &watch);
    zip_register_cancel_callback_with_state(archive, &onCancel, nullptr, &watch);
    zip_source_t* source = zip_source_file(archive, sourcePath.c_str(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(archive, memberName.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (source) zip_source_free(source);
        zip_error_t error;
        zip_error_init(&error);
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)),
                      zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        throwZipError("No se puede agregar " + sourcePath, &error);
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    if (zip_close(archive) != 0) {
        zip_error_t error;
        zip_error_init(&error);
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)),
                      zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        throwZipError("No se puede escribir el archivo ZIP", &error);
    }
    // A stop asked for at the last progress call comes after libzip's last cancel check.
    if (watch.stop) throw ZipError(ZipFailure::Cancelled, "Proceso interrumpido");
}

// Puts the finished temporary at the archive's path in one step.
void putInPlace(const std::string& temporary, const std::string& archivePath, bool replace) {
    if (replace) {
        if (::rename(temporary.c_str(), archivePath.c_str()) != 0)
            throwSystemError("No se puede reemplazar", archivePath);
        return;
    }
    // link(2) fails when the name is taken, so an archive made meanwhile is never lost.
    if (::link(temporary.c_str(), archivePath.c_str()) != 0)
        throwSystemError("No se puede crear", archivePath);
    ::unlink(temporary.c_str());
}

} // namespace

void writeArchive(const std::string& archivePath, const std::string& memberName,
                  const std::string& sourcePath, bool replace, const ZipProgress& progress) {
    if (!replace && std::filesystem::exists(archivePath))
        throw ZipError(ZipFailure::Exists, "Ya existe " + archivePath);
    const std::string temporary = reserveTemporary(archivePath);
    try {
        compressInto(temporary, memberName, sourcePath, progress);
        verifyArchive(temporary);
        detail::syncPath(temporary);
        putInPlace(temporary, archivePath, replace);
        detail::syncPath(folderOf(archivePath));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace zorv::platform
