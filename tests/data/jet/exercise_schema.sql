-- The exercise database as Template.mdb holds it: every table with the columns of the
-- current structure, the indexes and the relation the program opens, and the provinces.
-- Entries are separated by lines holding only ";", as zorv-cli --script reads them.
-- Widths the program never fixes (voucher classification columns) are our choice.
--
-- Journal entry headers.
CREATE TABLE Asientos (
    Asiento LONG NOT NULL,
    Fecha DATETIME,
    TComp TEXT(2),
    Detalle TEXT(100),
    Carga DATETIME,
    Modificado DATETIME,
    Agrupado TEXT(1),
    IdAgrupado LONG,
    LCOMP TEXT(1),
    BCOMP INTEGER,
    NCOMP LONG,
    FCOMP DATETIME,
    FVENC DATETIME,
    Monto CURRENCY,
    Pagado CURRENCY,
    Origen INTEGER,
    Cuenta TEXT(8),
    JProd TEXT(10),
    JCom TEXT(10),
    Prod TEXT(10),
    CodCampo TEXT(10)
)
;
CREATE UNIQUE INDEX PrimaryKey ON Asientos (Asiento) WITH PRIMARY
;
-- Ledger and balancing control open the headers on this name.
CREATE INDEX Asiento ON Asientos (Asiento)
;
-- Journal entry lines; deleting or renumbering a header carries over to its lines.
CREATE TABLE Asientos_Items (
    Asiento LONG,
    Fecha DATETIME,
    Cuenta TEXT(8),
    CuenDesc TEXT(50),
    Debe CURRENCY,
    Haber CURRENCY,
    ID COUNTER,
    FCOMP DATETIME,
    FVENC DATETIME,
    Unidad DOUBLE,
    PreUni DOUBLE,
    CAMP TEXT(10),
    IVA TEXT(10),
    IB TEXT(10),
    CONSTRAINT AsientosAsientos_Items FOREIGN KEY (Asiento) REFERENCES Asientos (Asiento)
        ON UPDATE CASCADE ON DELETE CASCADE
)
;
CREATE INDEX Asiento ON Asientos_Items (Asiento)
;
-- The chart of accounts tests with it whether an account has movements.
CREATE INDEX cuenta ON Asientos_Items (Cuenta, Fecha, Asiento, Debe, Haber)
;
-- Chart of accounts.
CREATE TABLE PlanCuentas (
    Numero TEXT(8) NOT NULL,
    Nombre TEXT(40),
    IMPUTABLE INTEGER,
    Sumariza TEXT(8),
    Tipo INTEGER,
    TipoAjuste TEXT(1),
    TipoCuenta TEXT(10),
    Reflejo TEXT(8),
    CENCOS TEXT(6),
    CUENTAFIN TEXT(3),
    Unidad TEXT(10),
    UNIDAD2 TEXT(10),
    IE TEXT(1),
    Promedia TEXT(1)
)
;
CREATE UNIQUE INDEX PrimaryKey ON PlanCuentas (Numero) WITH PRIMARY
;
CREATE INDEX Numero ON PlanCuentas (Numero)
;
-- Entry types.
CREATE TABLE TipoComp (
    Codigo TEXT(2) NOT NULL,
    Nombre TEXT(20),
    Agrupa TEXT(1),
    TipoAgrupa TEXT(1),
    AsientoAgrupa TEXT(2),
    Subdiario TEXT(2),
    AfectaIB TEXT(1),
    Signo TEXT(1),
    DH TEXT(1),
    IVA TEXT(1),
    CtaCte TEXT(1)
)
;
CREATE UNIQUE INDEX PrimaryKey ON TipoComp (Codigo) WITH PRIMARY
;
-- Entry templates: DH 0 debit side, 1 credit side.
CREATE TABLE Modelos (
    Codigo TEXT(2),
    Cuenta TEXT(8),
    DH INTEGER
)
;
-- Counters; only Asiento is used.
CREATE TABLE Numeros (
    Asiento LONG,
    TRANS_CC LONG,
    PAGO_CC LONG,
    COBRO_CC LONG,
    PAGO_CON LONG,
    COBRO_CON LONG,
    RETENCION LONG
)
;
-- The one row of options of the exercise.
CREATE TABLE Opciones (
    EjerFecha1 DATETIME,
    EjerFecha2 DATETIME,
    AsiAper LONG,
    CuentaAper TEXT(8),
    REI TEXT(8),
    ADC TEXT(8),
    CUIT TEXT(13),
    Domicilio TEXT(100),
    Localidad TEXT(100),
    Provincia TEXT(2),
    CodPostal TEXT(10),
    ZorvPath TEXT(255),
    Empresa LONG,
    Sucursal LONG,
    CtaCaja TEXT(8),
    CtaBancos TEXT(8),
    CtaValoresDep TEXT(8),
    CtaDeudoresVen TEXT(8),
    CtaVentas TEXT(8),
    CtaDebitoFis TEXT(8),
    CtaCupones TEXT(8),
    CtaTickets TEXT(8),
    CtaMercaderias TEXT(8),
    CtaCMV TEXT(8),
    CtaMonedaExt TEXT(8),
    RazonSocial TEXT(100)
)
;
-- Names of the five currencies (one row).
CREATE TABLE Monedas (
    Moneda1 TEXT(13),
    Moneda2 TEXT(13),
    Moneda3 TEXT(13),
    Moneda4 TEXT(13),
    Moneda5 TEXT(13)
)
;
-- Exchange rates, one row per date.
CREATE TABLE Cotizaciones (
    Fecha DATETIME NOT NULL,
    Moneda1 DOUBLE,
    Moneda2 DOUBLE,
    Moneda3 DOUBLE,
    Moneda4 DOUBLE,
    Moneda5 DOUBLE
)
;
CREATE UNIQUE INDEX PrimaryKey ON Cotizaciones (Fecha) WITH PRIMARY
;
-- Inflation indices, one row per year; the month columns are spelled as the program
-- has always written them.
CREATE TABLE Indices (
    [Year] INTEGER NOT NULL,
    Enero DOUBLE,
    febrero DOUBLE,
    marzo DOUBLE,
    abril DOUBLE,
    mayo DOUBLE,
    junio DOUBLE,
    julio DOUBLE,
    agosto DOUBLE,
    septiembre DOUBLE,
    octubre DOUBLE,
    noviembre DOUBLE,
    diciembre DOUBLE
)
;
CREATE UNIQUE INDEX PrimaryKey ON Indices ([Year]) WITH PRIMARY
;
-- Income statement design: concepts and their accounts (or lower concepts).
CREATE TABLE EstadoResultados (
    CodConcepto LONG CONSTRAINT PrimaryKey PRIMARY KEY,
    NombreConcepto TEXT(100),
    TipoConcepto INTEGER,
    Operacion TEXT(1),
    Posicion LONG,
    Nivel INTEGER
)
;
CREATE TABLE EstadoResultados_Items (
    CodConcepto LONG,
    Subcuenta TEXT(8)
)
;
CREATE TABLE LogGeneracionAsientos (
    HoraProceso DATETIME,
    FechaDesde DATETIME,
    FechaHasta DATETIME,
    Observaciones TEXT(255)
)
;
CREATE TABLE DiseñoAsientos (
    TipoAsiento TEXT(20),
    TipoCuenta TEXT(20),
    NumeroCuenta TEXT(10),
    DebeHaber TEXT(1)
)
;
-- Provinces and the autonomous city, read only.
CREATE TABLE Provincias (
    Codigo TEXT(2) NOT NULL,
    Nombre TEXT(60)
)
;
CREATE UNIQUE INDEX PrimaryKey ON Provincias (Codigo) WITH PRIMARY
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('BA', 'Buenos Aires')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CF', 'Ciudad Autónoma de Buenos Aires')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CA', 'Catamarca')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CH', 'Chaco')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CT', 'Chubut')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CB', 'Córdoba')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('CR', 'Corrientes')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('ER', 'Entre Ríos')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('FO', 'Formosa')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('JU', 'Jujuy')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('LP', 'La Pampa')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('LR', 'La Rioja')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('MZ', 'Mendoza')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('MI', 'Misiones')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('NQ', 'Neuquén')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('RN', 'Río Negro')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SA', 'Salta')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SJ', 'San Juan')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SL', 'San Luis')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SC', 'Santa Cruz')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SF', 'Santa Fe')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('SE', 'Santiago del Estero')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('TF', 'Tierra del Fuego, Antártida e Islas del Atlántico Sur')
;
INSERT INTO Provincias (Codigo, Nombre) VALUES ('TU', 'Tucumán')
