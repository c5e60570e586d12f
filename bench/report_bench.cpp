// report_bench: renders a work table of 100 000 and of 1 000 000 rows to PDF and to the
// Excel 97 workbook with the sample ledger template, to show that the time grows with the
// rows and that the memory does not (the table is read with a cursor, pages are painted as
// they are laid out). Each render runs in a child process of its own, so that its peak
// memory is its own.
#include "core/common/user_settings.h"
#include "jet/database.h"
#include "report/headless_gui.h"
#include "report/report_engine.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kPassword = zorv::UserSettings::defaultDatabasePassword().toStdString();

// Peak resident memory of the process so far, in MiB.
double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A ledger-shaped work table of `rows` rows over one account per 500 rows.
void fillTable(const std::string& path, int rows) {
    std::filesystem::remove(path);
    auto db = jet::Database::open(path, {.password = kPassword, .create = true});
    db->execute("Create Table Informe (Cuenta TEXT(8), Nombre TEXT(40), Fecha TEXT(10), "
                "Asiento TEXT(9), Comentario TEXT(50), Debe DOUBLE, Haber DOUBLE, Saldo DOUBLE)");
    jet::Prepared insert = db->prepare("INSERT INTO Informe VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    db->beginTransaction();
    double saldo = 0;
    for (int i = 0; i < rows; ++i) {
        const int account = i / 500;
        const double debe = i % 2 == 0 ? 1000 + (i % 977) * 1.25 : 0;
        const double haber = i % 2 == 0 ? 0 : 500 + (i % 613) * 2.5;
        saldo = (i % 500 == 0 ? 0 : saldo) + debe - haber;
        char fecha[16];
        std::snprintf(fecha, sizeof fecha, "%02d/%02d/24", i % 28 + 1, i / 1000 % 12 + 1);
        insert.execute({jet::Value::text(std::to_string(110100 + account)),
                        jet::Value::text("Cuenta número " + std::to_string(account + 1)),
                        jet::Value::text(fecha), jet::Value::text(std::to_string(i + 1)),
                        jet::Value::text("Movimiento de prueba " + std::to_string(i + 1)),
                        jet::Value::dbl(debe), jet::Value::dbl(haber), jet::Value::dbl(saldo)});
    }
    db->commit();
}

struct Figures {
    const char* format;
    int rows;
    double seconds;
    double fileMiB;
    double peakMiB;
};

Figures renderOnce(const std::string& work, const std::string& templatePath, int rows,
                   bool workbook) {
    const std::string db = work + "/Temporal_" + std::to_string(rows) + ".mdb";
    const std::string out =
        work + "/Muestra_" + std::to_string(rows) + (workbook ? ".xls" : ".pdf");
    zorv::report::ReportRequest request;
    request.templatePath = QString::fromStdString(templatePath);
    request.databasePath = QString::fromStdString(db);
    request.password = kPassword;
    request.formulas = {QStringLiteral("Empresa = 'Estudio de prueba SA'"),
                        QStringLiteral("Subtitulo = 'Todas las cuentas'")};
    const auto start = std::chrono::steady_clock::now();
    zorv::report::Report report(request);
    QString error;
    const QString path = QString::fromStdString(out);
    const bool written =
        report.open(&error) &&
        (workbook ? report.exportTo(zorv::report::ExportFormat::Excel97, path, &error)
                  : report.writePdf(path, &error));
    if (!written) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        std::exit(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double fileMiB = double(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
    return {workbook ? "xls97" : "pdf", rows, elapsed.count(), fileMiB, peakRssMiB()};
}

// Renders in a child process and hands the figures back through a pipe.
Figures renderInChild(const std::string& work, const std::string& templatePath, int rows,
                      bool workbook) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        static char name[] = "report_bench";
        const auto app = zorv::report::makeHeadlessGuiApplication(name);
        const Figures f = renderOnce(work, templatePath, rows, workbook);
        if (write(fds[1], &f, sizeof f) != sizeof f) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f{};
    const bool got = read(fds[0], &f, sizeof f) == sizeof f;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    std::string work = "/tmp/zorv-report-bench";
    std::string templatePath = ZORV_SOURCE_DIR "/templates/Muestra.Rpt";
    std::vector<int> sizes = {100000, 1000000};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--template") == 0)
            templatePath = argv[i + 1];
        else if (std::strcmp(argv[i], "--small") == 0)
            sizes = {std::atoi(argv[i + 1]), 10 * std::atoi(argv[i + 1])};
    }
    std::filesystem::create_directories(work);
    for (int rows : sizes) {
        const std::string db = work + "/Temporal_" + std::to_string(rows) + ".mdb";
        if (!std::filesystem::exists(db)) fillTable(db, rows);
    }
    std::printf("%8s %10s %10s %12s %10s %12s\n", "format", "rows", "seconds", "rows/s", "file MiB",
                "peak RSS MiB");
    for (bool workbook : {false, true}) {
        std::vector<Figures> all;
        for (int rows : sizes) {
            const Figures f = renderInChild(work, templatePath, rows, workbook);
            all.push_back(f);
            std::printf("%8s %10d %10.2f %12.0f %10.1f %12.1f\n", f.format, f.rows, f.seconds,
                        f.rows / f.seconds, f.fileMiB, f.peakMiB);
        }
        if (all.size() == 2)
            std::printf("%8s time ratio %.2f for %.0fx the rows (linear: %.0f)\n", all[0].format,
                        all[1].seconds / all[0].seconds, double(all[1].rows) / all[0].rows,
                        double(all[1].rows) / all[0].rows);
    }
    return 0;
}
