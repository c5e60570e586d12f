// zorv-make-template: writes the empty exercise database Template.mdb, which new
// exercises are copied from. The build runs it; the file is installed with the program.
#include "core/common/user_settings.h"
#include "core/db/exercise_schema.h"
#include "jet/error.h"

#include <QString>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

const char* const kUsage = "Uso: zorv-make-template ARCHIVO [CLAVE]\n"
                           "Escribe la base de datos vacía de un ejercicio en ARCHIVO (la\n"
                           "reemplaza si existe), protegida con CLAVE (si falta, la\n"
                           "contraseña inicial de la configuración del programa).\n";

// Builds beside the target and moves it into place, so that an interrupted build never
// leaves a half-made template where the program looks for it.
void writeTemplate(const std::filesystem::path& target, const QString& password) {
    const std::filesystem::path part = target.string() + ".part";
    std::filesystem::remove(part);
    zorv::createExerciseDatabase(QString::fromStdString(part.string()), password).reset();
    std::filesystem::rename(part, target);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << kUsage;
        return 2;
    }
    const QString password =
        argc == 3 ? QString::fromUtf8(argv[2]) : zorv::UserSettings::defaultDatabasePassword();
    try {
        writeTemplate(argv[1], password);
    } catch (const jet::Error& e) {
        std::cerr << "Error " << e.number() << ": " << e.description() << "\n";
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
