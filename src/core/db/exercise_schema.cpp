// The exercise database as Template.mdb holds it. The names are the ones every statement
// of the program uses; the widths the program never fixes (the voucher classification
// columns) are our own choice and stay as they are, since files already carry them.
#include "core/db/exercise_schema.h"

#include "jet/definitions.h"
#include "jet/error.h"

#include <filesystem>
#include <system_error>

namespace zorv {

namespace {

// Tables first, each followed by its indexes. Asientos comes before Asientos_Items, whose
// relation (deleting or renumbering a header carries over to its lines) refers to it.
const std::vector<std::string_view> kSchema = {
    R"(CREATE TABLE Asientos (Asiento LONG NOT NULL, Fecha DATETIME, TComp TEXT(2),
        Detalle TEXT(100), Carga DATETIME, Modificado DATETIME, Agrupado TEXT(1),
        IdAgrupado LONG, LCOMP TEXT(1), BCOMP INTEGER, NCOMP LONG, FCOMP DATETIME,
        FVENC DATETIME, Monto CURRENCY, Pagado CURRENCY, Origen INTEGER, Cuenta TEXT(8),
        JProd TEXT(10), JCom TEXT(10), Prod TEXT(10), CodCampo TEXT(10)))",
    "CREATE UNIQUE INDEX PrimaryKey ON Asientos (Asiento) WITH PRIMARY",
    // The ledger and the balancing control open the headers on this name.
    "CREATE INDEX Asiento ON Asientos (Asiento)",

    R"(CREATE TABLE Asientos_Items (Asiento LONG, Fecha DATETIME, Cuenta TEXT(8),
        CuenDesc TEXT(50), Debe CURRENCY, Haber CURRENCY, ID COUNTER, FCOMP DATETIME,
        FVENC DATETIME, Unidad DOUBLE, PreUni DOUBLE, CAMP TEXT(10), IVA TEXT(10), IB TEXT(10),
        CONSTRAINT AsientosAsientos_Items FOREIGN KEY (Asiento) REFERENCES Asientos (Asiento)
        ON UPDATE CASCADE ON DELETE CASCADE))",
    "CREATE INDEX Asiento ON Asientos_Items (Asiento)",
    // The chart of accounts tests with it whether an account has movements.
    "CREATE INDEX cuenta ON Asientos_Items (Cuenta, Fecha, Asiento, Debe, Haber)",

    R"(CREATE TABLE PlanCuentas (Numero TEXT(8) NOT NULL, Nombre TEXT(40), IMPUTABLE INTEGER,
        Sumariza TEXT(8), Tipo INTEGER, TipoAjuste TEXT(1), TipoCuenta TEXT(10),
        Reflejo TEXT(8), CENCOS TEXT(6), CUENTAFIN TEXT(3), Unidad TEXT(10), UNIDAD2 TEXT(10),
        IE TEXT(1), Promedia TEXT(1)))",
    "CREATE UNIQUE INDEX PrimaryKey ON PlanCuentas (Numero) WITH PRIMARY",
    "CREATE INDEX Numero ON PlanCuentas (Numero)",

    R"(CREATE TABLE TipoComp (Codigo TEXT(2) NOT NULL, Nombre TEXT(20), Agrupa TEXT(1),
        TipoAgrupa TEXT(1), AsientoAgrupa TEXT(2), Subdiario TEXT(2), AfectaIB TEXT(1),
        Signo TEXT(1), DH TEXT(1), IVA TEXT(1), CtaCte TEXT(1)))",
    "CREATE UNIQUE INDEX PrimaryKey ON TipoComp (Codigo) WITH PRIMARY",

    // Entry templates: DH 0 is the debit side, 1 the credit side.
    "CREATE TABLE Modelos (Codigo TEXT(2), Cuenta TEXT(8), DH INTEGER)",

    R"(CREATE TABLE Numeros (Asiento LONG, TRANS_CC LONG, PAGO_CC LONG, COBRO_CC LONG,
        PAGO_CON LONG, COBRO_CON LONG, RETENCION LONG))",

    R"(CREATE TABLE Opciones (EjerFecha1 DATETIME, EjerFecha2 DATETIME, AsiAper LONG,
        CuentaAper TEXT(8), REI TEXT(8), ADC TEXT(8), CUIT TEXT(13), Domicilio TEXT(100),
        Localidad TEXT(100), Provincia TEXT(2), CodPostal TEXT(10), ZorvPath TEXT(255),
        Empresa LONG, Sucursal LONG, CtaCaja TEXT(8), CtaBancos TEXT(8),
        CtaValoresDep TEXT(8), CtaDeudoresVen TEXT(8), CtaVentas TEXT(8),
        CtaDebitoFis TEXT(8), CtaCupones TEXT(8), CtaTickets TEXT(8),
        CtaMercaderias TEXT(8), CtaCMV TEXT(8), CtaMonedaExt TEXT(8), RazonSocial TEXT(100)))",

    R"(CREATE TABLE Monedas (Moneda1 TEXT(13), Moneda2 TEXT(13), Moneda3 TEXT(13),
        Moneda4 TEXT(13), Moneda5 TEXT(13)))",

    R"(CREATE TABLE Cotizaciones (Fecha DATETIME NOT NULL, Moneda1 DOUBLE, Moneda2 DOUBLE,
        Moneda3 DOUBLE, Moneda4 DOUBLE, Moneda5 DOUBLE))",
    "CREATE UNIQUE INDEX PrimaryKey ON Cotizaciones (Fecha) WITH PRIMARY",

    // The month columns are spelled as the program has always written them.
    R"(CREATE TABLE Indices ([Year] INTEGER NOT NULL, Enero DOUBLE, febrero DOUBLE,
        marzo DOUBLE, abril DOUBLE, mayo DOUBLE, junio DOUBLE, julio DOUBLE, agosto DOUBLE,
        septiembre DOUBLE, octubre DOUBLE, noviembre DOUBLE, diciembre DOUBLE))",
    "CREATE UNIQUE INDEX PrimaryKey ON Indices ([Year]) WITH PRIMARY",

    // Income statement design: concepts, and the accounts of each.
    R"(CREATE TABLE EstadoResultados (CodConcepto LONG CONSTRAINT PrimaryKey PRIMARY KEY,
        NombreConcepto TEXT(100), TipoConcepto INTEGER, Operacion TEXT(1), Posicion LONG,
        Nivel INTEGER))",
    "CREATE TABLE EstadoResultados_Items (CodConcepto LONG, Subcuenta TEXT(8))",

    R"(CREATE TABLE LogGeneracionAsientos (HoraProceso DATETIME, FechaDesde DATETIME,
        FechaHasta DATETIME, Observaciones TEXT(255)))",

    R"(CREATE TABLE DiseñoAsientos (TipoAsiento TEXT(20), TipoCuenta TEXT(20),
        NumeroCuenta TEXT(10), DebeHaber TEXT(1)))",

    // Provinces and the autonomous city, read only.
    "CREATE TABLE Provincias (Codigo TEXT(2) NOT NULL, Nombre TEXT(60))",
    "CREATE UNIQUE INDEX PrimaryKey ON Provincias (Codigo) WITH PRIMARY",
};

// The first rows of a fresh exercise:
// 1. Opciones: the options window fills the period, accounts and company data; the columns
//    that the upgrade adds to older files get the values the upgrade gives them, so a new
//    file and an upgraded one read alike.
// 2. Monedas: the current currency is the peso; the other four slots are free ("").
// 3. Numeros: no entry has been numbered yet, so the last entry number is 0, as deleting
//    every entry of an exercise also leaves it; the other counters start at 0 too.
const std::vector<std::string_view> kRows = {
    R"(INSERT INTO Opciones (ZorvPath, Empresa, Sucursal, CtaCaja, CtaBancos, CtaValoresDep,
        CtaDeudoresVen, CtaVentas, CtaDebitoFis, CtaCupones, CtaTickets, CtaMercaderias,
        CtaCMV, CtaMonedaExt) VALUES ('', 0, 0, '', '', '', '', '', '', '', '', '', '', ''))",
    "INSERT INTO Monedas (Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
    "VALUES ('Pesos', '', '', '', '')",
    R"(INSERT INTO Numeros (Asiento, TRANS_CC, PAGO_CC, COBRO_CC, PAGO_CON, COBRO_CON,
        RETENCION) VALUES (0, 0, 0, 0, 0, 0, 0))",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('BA', 'Buenos Aires')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CF', 'Ciudad Autónoma de Buenos Aires')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CA', 'Catamarca')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CH', 'Chaco')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CT', 'Chubut')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CB', 'Córdoba')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('CR', 'Corrientes')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('ER', 'Entre Ríos')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('FO', 'Formosa')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('JU', 'Jujuy')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('LP', 'La Pampa')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('LR', 'La Rioja')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('MZ', 'Mendoza')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('MI', 'Misiones')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('NQ', 'Neuquén')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('RN', 'Río Negro')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SA', 'Salta')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SJ', 'San Juan')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SL', 'San Luis')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SC', 'Santa Cruz')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SF', 'Santa Fe')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('SE', 'Santiago del Estero')",
    "INSERT INTO Provincias (Codigo, Nombre) "
    "VALUES ('TF', 'Tierra del Fuego, Antártida e Islas del Atlántico Sur')",
    "INSERT INTO Provincias (Codigo, Nombre) VALUES ('TU', 'Tucumán')",
};

// The texts are joined exactly as the program has always written them: no blank after
// the first PARAMETERS declaration's ";", one after the second's.
const std::vector<StoredQuery> kQueries = {
    {"qrySaldoCuenta",
     "PARAMETERS [pCuentaD] Text, [pCuentaH] Text, [pFechaD] DateTime, [pFechaH] DateTime;"
     "SELECT Cuenta, Sum(Debe-Haber) AS Saldo "
     "FROM Asientos_Items "
     "WHERE Cuenta BETWEEN [pCuentaD] AND [pCuentaH] "
     "AND Fecha BETWEEN [pFechaD] AND [pFechaH] "
     "GROUP BY Cuenta;"},
    {"qryTotalDebeHaberByAsiento",
     "PARAMETERS [pAsientoD] Long, [pAsientoH] Long; "
     "SELECT Asiento, Sum(Debe) AS TotalDebe, Sum(Haber) AS TotalHaber, "
     "Sum(Debe-Haber) AS Diferencia "
     "FROM Asientos_Items "
     "WHERE Asiento BETWEEN [pAsientoD] AND [pAsientoH] "
     "GROUP BY Asiento;"},
};

void fill(jet::Database& db) {
    for (std::string_view sql : kSchema)
        db.execute(sql);
    for (const StoredQuery& q : kQueries)
        jet::saveQueryDef(db, std::string(q.name), std::string(q.sql));
    for (std::string_view sql : kRows)
        db.execute(sql);
}

// Removes what a failed build left: the file and SQLite's companions.
void removeDatabaseFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ignored);
}

} // namespace

const std::vector<StoredQuery>& exerciseStoredQueries() {
    return kQueries;
}

const std::vector<std::string_view>& exerciseSchemaStatements() {
    return kSchema;
}

const std::vector<std::string_view>& exerciseReferenceRows() {
    return kRows;
}

std::unique_ptr<jet::Database> createExerciseDatabase(const QString& path,
                                                      const QString& password) {
    const std::string file = path.toStdString();
    auto db = jet::Database::open(file, {.password = password.toStdString(), .create = true});
    try {
        db->beginTransaction();
        fill(*db);
        db->commit();
    } catch (...) {
        db.reset();
        removeDatabaseFiles(file);
        throw;
    }
    return db;
}

} // namespace zorv
