-- Work tables of the scratch database (Temporal.mdb), as the windows and reports create
-- them. Informe has one set of columns per report (each report drops and creates it
-- again, see corpus.sql); the ledger's is the one kept here.
--
-- Lines of the entry being edited, and of a grouping entry being generated.
CREATE TABLE AsieTmp (
    Cuenta TEXT(8),
    DH TEXT(1),
    Nombre TEXT(40),
    CuenDesc TEXT(50),
    Debe TEXT(18),
    Haber TEXT(18)
)
;
-- Debit and credit lists of the entry templates window.
CREATE TABLE Debe (Cuenta TEXT(8), Nombre TEXT(40))
;
CREATE TABLE Haber (Cuenta TEXT(8), Nombre TEXT(40))
;
-- Descriptions already used in the entry being edited.
CREATE TABLE DETALLES (DETALLE TEXT(50))
;
-- Account selection of the ledger.
CREATE TABLE Mayor_CuenTmp (Marca TEXT(1), Numero TEXT(8), Nombre TEXT(40))
;
-- Ledger rows.
CREATE TABLE Informe (
    Cuenta TEXT(8),
    Nombre TEXT(40),
    Acumulado TEXT(30),
    AcuUnidad DOUBLE,
    AcuPreUni DOUBLE,
    AcuDebe DOUBLE,
    AcuHaber DOUBLE,
    AcuSaldo DOUBLE,
    NomUnid TEXT(10),
    Cheque TEXT(20),
    Unidad DOUBLE,
    PreUni DOUBLE,
    TotPreUni DOUBLE,
    TotPreUni2 DOUBLE,
    NomUnid2 TEXT(10),
    Promedia INTEGER,
    Fecha TEXT(10),
    Asiento TEXT(9),
    Comentario TEXT(50),
    TipoComp TEXT(2),
    Comprob TEXT(5),
    Debe DOUBLE,
    Haber DOUBLE,
    Saldo DOUBLE,
    Mes TEXT(5),
    Trans TEXT(1),
    SaldoMes DOUBLE
)
;
-- Verdicts of the entry balancing control, before the sorted copy into Informe.
CREATE TABLE Informe2 (
    Fecha TEXT(10),
    Asiento TEXT(8),
    TComp TEXT(2),
    LComp TEXT(1),
    BComp TEXT(4),
    NComp TEXT(8),
    Detalle TEXT(30),
    Balancea TEXT(50)
)
;
-- Amounts of the income statement's concepts, one row per concept and database.
CREATE TABLE EstadoResultados (
    BaseDatos TEXT(255),
    CodConcepto LONG,
    Concepto TEXT(255),
    Saldo CURRENCY,
    Nivel INTEGER,
    Posicion INTEGER,
    Operacion TEXT(1)
)
