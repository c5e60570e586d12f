-- An exercise database of the structure before the upgrades: shorter descriptions, no
-- line ID, no grouping columns, no income statement design, no companion options.
-- The start-up's preparation and schema upgrade bring it to exercise_schema.sql.
CREATE TABLE Asientos (
    Asiento LONG NOT NULL,
    Fecha DATETIME,
    TComp TEXT(2),
    Detalle TEXT(30),
    Carga DATETIME,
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
CREATE INDEX Asiento ON Asientos (Asiento)
;
CREATE TABLE Asientos_Items (
    Asiento LONG,
    Fecha DATETIME,
    Cuenta TEXT(8),
    CuenDesc TEXT(30),
    Debe CURRENCY,
    Haber CURRENCY,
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
CREATE INDEX cuenta ON Asientos_Items (Cuenta, Fecha, Asiento, Debe, Haber)
;
CREATE TABLE PlanCuentas (
    Numero TEXT(8) NOT NULL,
    Nombre TEXT(40),
    IMPUTABLE INTEGER,
    Sumariza TEXT(8),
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
CREATE TABLE TipoComp (
    Codigo TEXT(2) NOT NULL,
    Nombre TEXT(20),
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
CREATE TABLE Modelos (
    Codigo TEXT(2),
    Cuenta TEXT(8),
    DH INTEGER
)
;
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
    CodPostal TEXT(10)
)
;
CREATE TABLE Monedas (
    Moneda1 TEXT(13),
    Moneda2 TEXT(13),
    Moneda3 TEXT(13),
    Moneda4 TEXT(13),
    Moneda5 TEXT(13)
)
;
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
CREATE TABLE Provincias (
    Codigo TEXT(2) NOT NULL,
    Nombre TEXT(60)
)
;
CREATE UNIQUE INDEX PrimaryKey ON Provincias (Codigo) WITH PRIMARY
