-- Every statement the program runs, as its code builds them, with the spliced values
-- filled in. Entries are separated by lines holding only ";" (the zorv-cli script
-- format); the comment lines before each entry name the feature that runs it.
-- Markers in the comment line:
--   "-- on: scratch"       runs on the scratch database (Temporal.mdb)
--   "-- on: old-exercise"  runs, in file order, on an exercise database of the older
--                          structure that the start-up brings up to date
--   (none)                 runs on the exercise database
--   "-- expect-error: N"   fails with Jet error N by design
-- {SCRATCH} stands for the path of the scratch database.
--
-- start-up: read option, first day of the exercise
SELECT EjerFecha1 FROM Opciones
;
-- start-up: read option, last day of the exercise
SELECT EjerFecha2 FROM Opciones
;
-- start-up: read option, folder of the companion program
SELECT ZorvPath FROM Opciones
;
-- write option: the options row is missing
INSERT INTO Opciones (ZorvPath) VALUES ('/srv/zorv/gestion')
;
-- write option: change one option
UPDATE Opciones SET ZorvPath = '/srv/zorv/gestion'
;
-- exercise preparation: late column for the last save -- on: old-exercise
alter table Asientos add column Modificado DATETIME
;
-- exercise preparation: last save taken from the first -- on: old-exercise
update Asientos set MODIFICADO=CARGA
;
-- stored query qrySaldoCuenta: balance per account over an account and date range
PARAMETERS [pCuentaD] Text, [pCuentaH] Text, [pFechaD] DateTime, [pFechaH] DateTime;SELECT Cuenta, Sum(Debe-Haber) AS Saldo FROM Asientos_Items WHERE Cuenta BETWEEN [pCuentaD] AND [pCuentaH] AND Fecha BETWEEN [pFechaD] AND [pFechaH] GROUP BY Cuenta;
;
-- stored query qryTotalDebeHaberByAsiento: debit, credit and difference per entry
PARAMETERS [pAsientoD] Long, [pAsientoH] Long; SELECT Asiento, Sum(Debe) AS TotalDebe, Sum(Haber) AS TotalHaber, Sum(Debe-Haber) AS Diferencia FROM Asientos_Items WHERE Asiento BETWEEN [pAsientoD] AND [pAsientoH] GROUP BY Asiento;
;
-- exercise preparation: design table of the automatic entries -- on: old-exercise
CREATE TABLE DiseñoAsientos (TipoAsiento TEXT(20), TipoCuenta TEXT(20), NumeroCuenta TEXT(10), DebeHaber TEXT(1))
;
-- schema upgrade: widen line descriptions, temporary column -- on: old-exercise
ALTER TABLE Asientos_Items ADD COLUMN CuenDescX TEXT(50)
;
-- schema upgrade: widen line descriptions, keep the texts -- on: old-exercise
UPDATE Asientos_Items SET CuenDescX = CuenDesc
;
-- schema upgrade: widen line descriptions, drop the narrow column -- on: old-exercise
ALTER TABLE Asientos_ITems DROP COLUMN CuenDesc
;
-- schema upgrade: widen line descriptions, the wide column -- on: old-exercise
ALTER TABLE Asientos_Items ADD COLUMN CuenDesc TEXT(50)
;
-- schema upgrade: widen line descriptions, texts back -- on: old-exercise
UPDATE Asientos_Items SET CuenDesc = CuenDescX
;
-- schema upgrade: widen line descriptions, drop the temporary column -- on: old-exercise
ALTER TABLE Asientos_Items DROP COLUMN CuenDescX
;
-- schema upgrade: kind of account -- on: old-exercise
ALTER TABLE PlanCuentas ADD COLUMN Tipo INTEGER
;
-- schema upgrade: existing accounts are "Otras" -- on: old-exercise
UPDATE PlanCuentas SET Tipo=0
;
-- schema upgrade: widen entry descriptions, temporary column -- on: old-exercise
ALTER TABLE Asientos ADD COLUMN Detalle2 TEXT(100)
;
-- schema upgrade: widen entry descriptions, keep the texts -- on: old-exercise
UPDATE Asientos SET Detalle2 = Detalle
;
-- schema upgrade: widen entry descriptions, drop the narrow column -- on: old-exercise
ALTER TABLE Asientos DROP COLUMN Detalle
;
-- schema upgrade: widen entry descriptions, the wide column -- on: old-exercise
ALTER TABLE Asientos ADD COLUMN Detalle TEXT(100)
;
-- schema upgrade: widen entry descriptions, texts back -- on: old-exercise
UPDATE Asientos SET Detalle = Detalle2
;
-- schema upgrade: widen entry descriptions, drop the temporary column -- on: old-exercise
ALTER TABLE Asientos DROP COLUMN Detalle2
;
-- schema upgrade: line order of the entry lines -- on: old-exercise
ALTER TABLE Asientos_Items ADD COLUMN ID COUNTER
;
-- schema upgrade: folder of the companion program -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN ZorvPath TEXT(255)
;
-- schema upgrade: folder of the companion program, empty -- on: old-exercise
UPDATE Opciones SET ZorvPath = ''
;
-- schema upgrade: company of the companion program -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN Empresa LONG
;
-- schema upgrade: company of the companion program, none -- on: old-exercise
UPDATE Opciones SET Empresa = 0
;
-- schema upgrade: branch of the companion program -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN Sucursal LONG
;
-- schema upgrade: branch of the companion program, none -- on: old-exercise
UPDATE Opciones SET Sucursal = 0
;
-- schema upgrade: income statement concepts -- on: old-exercise
CREATE TABLE EstadoResultados (CodConcepto LONG Constraint PrimaryKey PRIMARY KEY,   NombreConcepto TEXT(100),   TipoConcepto INTEGER,   Operacion TEXT(1),   Posicion LONG)
;
-- schema upgrade: accounts of the income statement concepts -- on: old-exercise
CREATE TABLE EstadoResultados_Items (CodConcepto LONG,   Subcuenta TEXT(8))
;
-- schema upgrade: cash account of the automatic entries -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaCaja TEXT(8)
;
-- schema upgrade: cash account of the automatic entries, empty -- on: old-exercise
UPDATE Opciones SET CtaCaja = ''
;
-- schema upgrade: bank account of the automatic entries -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaBancos TEXT(8)
;
-- schema upgrade: bank account of the automatic entries, empty -- on: old-exercise
UPDATE Opciones SET CtaBancos = ''
;
-- schema upgrade: securities to deposit account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaValoresDep TEXT(8)
;
-- schema upgrade: securities to deposit account, empty -- on: old-exercise
UPDATE Opciones SET CtaValoresDep = ''
;
-- schema upgrade: sales debtors account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaDeudoresVen TEXT(8)
;
-- schema upgrade: sales debtors account, empty -- on: old-exercise
UPDATE Opciones SET CtaDeudoresVen = ''
;
-- schema upgrade: sales account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaVentas TEXT(8)
;
-- schema upgrade: sales account, empty -- on: old-exercise
UPDATE Opciones SET CtaVentas = ''
;
-- schema upgrade: output tax account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaDebitoFis TEXT(8)
;
-- schema upgrade: output tax account, empty -- on: old-exercise
UPDATE Opciones SET CtaDebitoFis = ''
;
-- schema upgrade: card vouchers account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaCupones TEXT(8)
;
-- schema upgrade: card vouchers account, empty -- on: old-exercise
UPDATE Opciones SET CtaCupones = ''
;
-- schema upgrade: tickets account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaTickets TEXT(8)
;
-- schema upgrade: tickets account, empty -- on: old-exercise
UPDATE Opciones SET CtaTickets = ''
;
-- schema upgrade: goods account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaMercaderias TEXT(8)
;
-- schema upgrade: goods account, empty -- on: old-exercise
UPDATE Opciones SET CtaMercaderias = ''
;
-- schema upgrade: cost of goods sold account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaCMV TEXT(8)
;
-- schema upgrade: cost of goods sold account, empty -- on: old-exercise
UPDATE Opciones SET CtaCMV = ''
;
-- schema upgrade: foreign currency account -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN CtaMonedaExt TEXT(8)
;
-- schema upgrade: foreign currency account, empty -- on: old-exercise
UPDATE Opciones SET CtaMonedaExt = ''
;
-- schema upgrade: level of the income statement concepts -- on: old-exercise
ALTER TABLE EstadoResultados ADD COLUMN Nivel INTEGER
;
-- schema upgrade: level of the income statement concepts, none -- on: old-exercise
UPDATE EstadoResultados SET Nivel = 0
;
-- schema upgrade: position for concept tables that lack it; the table made just above has it -- on: old-exercise -- expect-error: 3380
ALTER TABLE EstadoResultados ADD COLUMN Posicion INTEGER
;
-- schema upgrade: position of the concepts, first -- on: old-exercise
UPDATE EstadoResultados SET Posicion = 0
;
-- schema upgrade: log of the automatic entries -- on: old-exercise
CREATE TABLE LogGeneracionAsientos (HoraProceso DATETIME, FechaDesde DATETIME, FechaHasta DATETIME, Observaciones TEXT(255))
;
-- schema upgrade: grouping mark of the entries -- on: old-exercise
ALTER TABLE Asientos ADD COLUMN Agrupado TEXT(1)
;
-- schema upgrade: grouping entry that summarises an entry -- on: old-exercise
ALTER TABLE Asientos ADD COLUMN IdAgrupado LONG
;
-- schema upgrade: grouping entry types -- on: old-exercise
ALTER TABLE TipoComp ADD COLUMN Agrupa TEXT(1)
;
-- schema upgrade: kind of grouping of an entry type -- on: old-exercise
ALTER TABLE TipoComp ADD COLUMN TipoAgrupa TEXT(1)
;
-- schema upgrade: source type of a grouping entry type -- on: old-exercise
ALTER TABLE TipoComp ADD COLUMN AsientoAgrupa TEXT(2)
;
-- schema upgrade: the company's legal name for the heading of the books -- on: old-exercise
ALTER TABLE Opciones ADD COLUMN RazonSocial TEXT(100)
;
-- exercise manager, inheriting a chart: remove the entries of the new exercise
DELETE * FROM Asientos
;
-- exercise manager, inheriting a chart: remove the entry lines
DELETE * FROM Asientos_Items
;
-- exercise manager, inheriting a chart: restart the entry counter
UPDATE Numeros SET Asiento = 0
;
-- options window: the row edited
SELECT * FROM Opciones
;
-- options window: accounts to validate the special account codes
SELECT Numero, Nombre FROM PlanCuentas
;
-- options window: provinces to validate the province
SELECT * FROM Provincias
;
-- options window and generic lookup: province lookup
SELECT Codigo, Nombre FROM Provincias ORDER BY Codigo
;
-- next number helper: last concept code of the income statement design
SELECT * FROM EstadoResultados ORDER BY VAL(CodConcepto) ASC
;
-- SQL console: forced deletion of one entry
delete * from Asientos where Asiento=15
;
-- chart of accounts and chart listing: accounts in code order
Select * From PlanCuentas Order by Numero
;
-- account lookup tree: grouping accounts
Select Numero, Nombre, Imputable From PlanCuentas Where (Imputable = 1) Order by Numero
;
-- account lookup tree: postable accounts under their parents
Select Numero, Nombre, Imputable, Sumariza From PlanCuentas Where (Imputable = 0) Order by Numero
;
-- account renumbering: first and last account of the chart
SELECT Numero FROM PlanCuentas ORDER BY Numero
;
-- account renumbering: accounts of the range
Select Numero, Nombre, Sumariza,        Imputable From PlanCuentas Where Numero >= '1101' And   Numero <= '1199' Order by Numero
;
-- account renumbering: automatic entry designs onto the destination
UPDATE DiseñoAsientos SET NumeroCuenta = '1100' WHERE NumeroCuenta = '1101'
;
-- account renumbering: income statement design onto the destination
UPDATE EstadoResultados_Items SET Subcuenta = '1100' WHERE Subcuenta = '1101'
;
-- account renumbering: entry templates onto the destination
UPDATE Modelos SET Cuenta = '1100' WHERE Cuenta = '1101'
;
-- account renumbering: journal lines onto the destination
UPDATE Asientos_Items SET Cuenta = '1100' WHERE Cuenta = '1101'
;
-- entry types: lookup of the type code
select CODIGO,NOMBRE,AGRUPA from TIPOCOMP order by CODIGO
;
-- entry types: lookup of the source type, ordinary types only
select CODIGO,NOMBRE from TIPOCOMP where agrupa <> 'S' or isnull(agrupa) order by CODIGO
;
-- entry types: all types
Select * From TipoComp Order by Codigo
;
-- entry types and entry templates: all template lines
Select * From Modelos Order by Codigo
;
-- entry types, template of a grouping type: built-in purchases type
INSERT INTO TipoComp (Codigo,Nombre, Agrupa) VALUES ('XC','ASIENTOS DE COMPRAS','N')
;
-- entry types, template of a grouping type: built-in sales type
INSERT INTO TipoComp (Codigo,Nombre, Agrupa) VALUES ('XV','ASIENTOS DE VENTAS','N')
;
-- entry types, template of a grouping type: built-in cash and banks type; its 25-character name does not fit TipoComp.Nombre TEXT(20) -- expect-error: 3163
INSERT INTO TipoComp (Codigo,Nombre, Agrupa) VALUES ('XB','ASIENTOS DE CAJA Y BANCOS','N')
;
-- entry types, template of a grouping type: untyped purchase entries
update asientos set tcomp = 'XC' where (detalle like 'FC *' or detalle like 'NCC *' or detalle like 'NDC *') and (tcomp = '' or isnull(tcomp)) 
;
-- entry types, template of a grouping type: untyped sales entries
update asientos set tcomp = 'XV' where (detalle like 'FV *' or detalle like 'NCV *' or detalle like 'NDV *') and (tcomp = '' or isnull(tcomp)) 
;
-- entry types, template of a grouping type: the other untyped entries
update asientos set tcomp = 'XB' where (tcomp = '' or isnull(tcomp))
;
-- entry types, template of a grouping type: sums per account of the source entries
select distinct ai.cuenta as cuenta, sum(debe) as idebe, sum(haber) as ihaber from asientos_items ai, asientos a where ai.asiento=a.asiento and a.tcomp = 'XC' group by ai.cuenta
;
-- entry types, template of a grouping type: drop the old template
delete from modelos where codigo = 'AC'
;
-- entry types, template of a grouping type: a debit line
INSERT INTO modelos (Codigo,Cuenta,DH) VALUES ('AC','5101',0)
;
-- entry types, template of a grouping type: a credit line
INSERT INTO modelos (Codigo,Cuenta,DH) VALUES ('AC','2101',1)
;
-- entry types and grouping entries: all grouping types
SELECT codigo,nombre,asientoagrupa from Tipocomp where Agrupa = 'S' order by Codigo
;
-- entry store: next number proposed
Select Max(Asiento) AS VASiento From Asientos
;
-- entry store, save: the entry counter
Select Asiento From Numeros
;
-- entry store, save: the work lines -- on: scratch
Select * From AsieTmp
;
-- entry store, save: headers without the closing entry
SELECT * FROM Asientos WHERE Asiento <> 9999999 ORDER BY ASIENTO
;
-- entry store, save, and balance report's account check: all lines
Select * From Asientos_Items Order by Asiento
;
-- entry store, save over an existing entry: its old lines
DELETE * FROM Asientos_Items WHERE ASIENTO = 15
;
-- entry store, delete: the header and, through the relation, its lines
DELETE FROM Asientos WHERE ASIENTO = 15
;
-- entry store, delete: release the members of a grouping entry
UPDATE Asientos SET IdAgrupado = 0 WHERE IdAgrupado = 20
;
-- entry store, delete: entries pointing to a missing grouping entry
SELECT Asiento FROM Asientos WHERE IdAgrupado > 0 AND IdAgrupado NOT IN (SELECT Asiento FROM Asientos)
;
-- entry store, delete: release them
UPDATE Asientos SET IdAgrupado = 0 WHERE IdAgrupado > 0 AND IdAgrupado NOT IN (SELECT Asiento FROM Asientos)
;
-- entry store: counter refresh
Select Asiento From Asientos Order by Asiento
;
-- entry editor: drop the work table of the lines -- on: scratch
drop table ASIETMP
;
-- entry editor and grouping entries: work table of the lines -- on: scratch
Create Table AsieTmp (Cuenta     TEXT(8) , DH         TEXT(1),Nombre     TEXT(40), CuenDesc   TEXT(50), Debe       TEXT(18), Haber      TEXT(18))
;
-- entry editor: start a new entry -- on: scratch
delete * from ASIETMP
;
-- entry editor: header of the entry loaded
select * from Asientos where ASIENTO = 15
;
-- entry editor: lines of the entry loaded
select * from Asientos_Items where ASIENTO = 15 ORDER BY ID
;
-- entry editor and entry templates: lookup of the entry type
select CODIGO,NOMBRE from TIPOCOMP order by CODIGO
;
-- entry editor and entry templates: template of an entry type
Select * From Modelos Where Trim(Codigo) = 'VT'
;
-- entry editor, delete of a grouping entry: release its members
UPDATE Asientos SET idagrupado = 0 WHERE idagrupado = 20
;
-- entry templates: drop the debit list -- on: scratch
Drop Table Debe
;
-- entry templates: debit list -- on: scratch
Create Table Debe (Cuenta TEXT(8) ,Nombre TEXT(40))
;
-- entry templates: drop the credit list -- on: scratch
Drop Table Haber
;
-- entry templates: credit list -- on: scratch
Create Table Haber(Cuenta TEXT(8) ,Nombre TEXT(40))
;
-- entry templates: entry types
Select Codigo, Nombre From TipoComp Order by Codigo
;
-- entry templates: accounts
Select Numero, Nombre, Imputable From PlanCuentas Order by Numero
;
-- entry templates: debit lines of a template
Select * From Modelos Where Codigo = 'VT' And   DH = 0
;
-- entry templates: credit lines of a template
Select * From Modelos Where Codigo = 'VT' And   DH = 1
;
-- entry templates: delete a template
Delete * From Modelos Where Codigo = 'VT'
;
-- grouping entries: missing debits become 0
UPDATE Asientos_items SET debe = 0 WHERE isnull(debe)
;
-- grouping entries: missing credits become 0
UPDATE Asientos_items SET haber = 0 WHERE isnull(haber)
;
-- grouping entries: one grouping type
SELECT codigo,nombre,asientoagrupa from Tipocomp where Agrupa = 'S' and codigo = 'AC'  order by Codigo
;
-- grouping entries: template of the grouping type, debit lines first
SELECT Cuenta, DH FROM Modelos WHERE Codigo = 'AC' ORDER BY DH
;
-- grouping entries: free source entries of the period on a debit account
SELECT DISTINCT ai.Asiento, SUM(ai.debe) AS IDebe, SUM(ai.haber) AS ihaber FROM Asientos_Items ai,Asientos a WHERE ai.cuenta = '5101' AND ai.Haber = 0  AND a.tcomp = 'XC'  AND ai.Asiento = a.asiento  AND a.Asiento <> 9999999  AND (a.agrupado <> 'S' or isnull(a.agrupado)) and a.Fecha >= DateValue('01/03/2024') AND a.Fecha <= DateValue('31/03/2024')  AND (IsNull(a.idagrupado) OR a.idagrupado=0 ) GROUP BY ai.asiento
;
-- grouping entries: free source entries of the period on a credit account
SELECT DISTINCT ai.Asiento, SUM(ai.debe) AS IDebe, SUM(ai.haber) AS ihaber FROM Asientos_Items ai,Asientos a WHERE ai.cuenta = '2101' AND ai.Debe = 0  AND a.tcomp = 'XC'  AND ai.Asiento = a.asiento  AND a.Asiento <> 9999999  AND (a.agrupado <> 'S' or isnull(a.agrupado)) and a.Fecha >= DateValue('01/03/2024') AND a.Fecha <= DateValue('31/03/2024')  AND (IsNull(a.idagrupado) OR a.idagrupado=0 ) GROUP BY ai.asiento
;
-- grouping entries: mark an entry being collected
UPDATE Asientos SET Agrupado = 'X' WHERE Asiento = 16
;
-- grouping entries: a line of the grouping entry -- on: scratch
INSERT INTO AsieTmp (Cuenta, DH, Debe, Haber) VALUES ('5101', 'D', CCur('1500,5'), CCur('0') )
;
-- grouping entries: link the collected entries
Update Asientos set idAgrupado = 20 where Agrupado = 'X'
;
-- grouping entries: unmark them
Update Asientos set Agrupado = 'N' where Agrupado = 'X'
;
-- grouping entries: empty the work table -- on: scratch
DELETE FROM AsieTmp
;
-- grouping entries: lookup of a grouping type
select CODIGO,NOMBRE from TIPOCOMP where Agrupa = 'S' order by CODIGO
;
-- grouping entries, deletion: all grouping types
SELECT Codigo, Nombre, AsientoAgrupa FROM  TipoComp where Agrupa = 'S' ORDER BY Codigo
;
-- grouping entries, deletion: one grouping type
SELECT Codigo, Nombre, AsientoAgrupa FROM  TipoComp where Agrupa = 'S' AND Codigo = 'AC'  ORDER BY Codigo
;
-- grouping entries, deletion: members of the period
SELECT * FROM Asientos WHERE Fecha BETWEEN DateValue('01/03/2024') AND DateValue('31/03/2024')  AND (Agrupado <> 'S' or IsNull(Agrupado))  AND IdAgrupado > 0
;
-- grouping entries, deletion: type of a member's grouping entry
SELECT TComp FROM Asientos WHERE Agrupado = 'S' AND Asiento = 20
;
-- grouping entries, deletion: entries left marked
SELECT * FROM Asientos WHERE Fecha BETWEEN DateValue('01/03/2024') AND DateValue('31/03/2024')  AND Agrupado = 'X'
;
-- bulk deletion: entries of a date range
Select Asiento From   Asientos Where  Fecha >= DateValue('01/03/2024') And    Fecha <= DateValue('31/03/2024') ORDER BY Asiento
;
-- bulk deletion: entries of a date and number range
Select Asiento From   Asientos Where  Fecha >= DateValue('01/03/2024') And    Fecha <= DateValue('31/03/2024') And    Asiento >= 15 And    Asiento <= 16 ORDER BY Asiento
;
-- bulk deletion: lines of one entry
DELETE FROM Asientos_Items WHERE Asiento = 15
;
-- bulk deletion: header of one entry
DELETE FROM Asientos WHERE Asiento = 15
;
-- entry search: ordinary entries
Select Asiento, Detalle, TComp, LComp, BComp, NComp From Asientos Where (Agrupado <> 'S' or ISNULL(Agrupado))Order by Asiento
;
-- entry search: grouping entries
Select Asiento, Detalle, TComp, LComp, BComp, NComp From Asientos Where  Agrupado = 'S' Order by Asiento
;
-- line description lookup: drop the work table -- on: scratch
drop table DETALLES
;
-- line description lookup: work table -- on: scratch
CREATE TABLE DETALLES (DETALLE TEXT(50))
;
-- line description lookup: each text once -- on: scratch
select DETALLE from DETALLES where trim(DETALLE) <> '' group by DETALLE
;
-- report viewer: rows of the work table -- on: scratch
SELECT * FROM Informe
;
-- ledger: drop the account selection -- on: scratch
Drop Table Mayor_CuenTmp
;
-- ledger: account selection -- on: scratch
Create Table Mayor_CuenTmp (Marca  TEXT(1), Numero TEXT(8), Nombre TEXT(40))
;
-- ledger: fill the account selection from the chart
Insert Into Mayor_CuenTmp In '{SCRATCH}' 'Access' (Numero, Nombre) Select Numero, Nombre From PlanCuentas Order by Numero
;
-- ledger: grid of the account selection -- on: scratch
Select * From Mayor_CuenTmp
;
-- ledger: reset the account selection -- on: scratch
UPDATE Mayor_CuenTmp SET MARCA=''
;
-- ledger: empty the previous work table -- on: scratch
delete * from Informe
;
-- ledger: drop the previous work table -- on: scratch
Drop Table Informe
;
-- ledger: empty an old work table that no longer exists -- on: scratch -- expect-error: 3078
delete * from Mayor_CuenTmp2
;
-- ledger: drop an old work table that no longer exists -- on: scratch -- expect-error: 3078
Drop Table Mayor_CuenTmp2
;
-- ledger: empty an old work table that no longer exists -- on: scratch -- expect-error: 3078
delete * from AsienTmp
;
-- ledger: drop an old work table that no longer exists -- on: scratch -- expect-error: 3078
Drop Table AsienTmp
;
-- ledger: work table -- on: scratch
Create Table Informe (Cuenta TEXT(8), Nombre TEXT(40), Acumulado TEXT(30), AcuUnidad DOUBLE, AcuPreUni DOUBLE, AcuDebe DOUBLE, AcuHaber DOUBLE, AcuSaldo DOUBLE, NomUnid TEXT(10), Cheque TEXT(20), Unidad DOUBLE, PreUni DOUBLE, TotPreUni DOUBLE, TotPreUni2 DOUBLE, NomUnid2 TEXT(10), Promedia INTEGER, Fecha TEXT(10), Asiento TEXT(9), Comentario TEXT(50), TipoComp TEXT(2), Comprob TEXT(5), Debe DOUBLE, Haber DOUBLE, Saldo DOUBLE, Mes TEXT(5), Trans TEXT(1), SaldoMes DOUBLE)
;
-- ledger: rows written -- on: scratch
Select * From Informe order by Cuenta,cdate(Fecha)
;
-- ledger: previous balances per account
SELECT ai.Cuenta, Sum(ai.Unidad) As VUnidad, Sum(ai.PreUni) As VPreUni,        Sum(ai.Debe) As VDebe, Sum(ai.Haber) As VHaber FROM Asientos_Items ai, Asientos a WHERE ai.Asiento = a.Asiento AND ai.Fecha < DateValue('01/03/2024')  and (a.agrupado <> 'S' or isnull(a.agrupado)) GROUP BY ai.Cuenta
;
-- ledger of grouping entries: previous balances per account
SELECT ai.Cuenta, Sum(ai.Unidad) As VUnidad, Sum(ai.PreUni) As VPreUni,        Sum(ai.Debe) As VDebe, Sum(ai.Haber) As VHaber FROM Asientos_Items ai, Asientos a WHERE ai.Asiento = a.Asiento AND ai.Fecha < DateValue('01/03/2024')  and a.agrupado= 'S' GROUP BY ai.Cuenta
;
-- ledger, marked accounts: the accounts
Select Numero, Nombre, IMPUTABLE From PlanCuentas Where Numero In (Select Numero From Mayor_CuenTmp in '{SCRATCH}' 'access' where marca='*') Order by Numero
;
-- ledger, marked accounts: their lines in the date range
Select ai.Fecha, ai.Asiento, ai.Cuenta, ai.Debe, ai.Haber, ai.PreUni, ai.Unidad, ai.CuenDesc From Asientos_Items ai, Asientos a Where ai.Asiento = a.Asiento And ai.Cuenta In (Select Numero From Mayor_CuenTmp in '{SCRATCH}' 'access' where marca='*')  and (a.agrupado <> 'S' or isnull(a.agrupado)) And ai.Fecha >= DateValue('01/03/2024') And ai.Fecha <= DateValue('31/12/2024') order by ai.fecha, ai.asiento, ai.id
;
-- ledger, account range: the accounts
Select Numero, Nombre, IMPUTABLE From PlanCuentas Where Numero >= '1101' And Numero <= '2101' Order by Numero
;
-- ledger, account range: their lines in the date range
Select ai.Fecha, ai.Asiento, ai.Cuenta, ai.Debe, ai.Haber, ai.PreUni, ai.Unidad, ai.CuenDesc From Asientos_Items ai, Asientos a Where ai.Asiento = a.Asiento And ai.Cuenta >= '1101' And ai.Cuenta <= '2101'  and (a.agrupado <> 'S' or isnull(a.agrupado)) And ai.Fecha >= DateValue('01/03/2024') And ai.Fecha <= DateValue('31/12/2024') Order by ai.Fecha, ai.Asiento, ai.id
;
-- journal book: drop the previous work table -- on: scratch
drop table INFORME
;
-- journal book: work table -- on: scratch
Create Table Informe (Asiento LONG, Fecha TEXT(10), Detalle TEXT(100), Cuenta TEXT(8), Nombre TEXT(40), CuenDesc TEXT(50), Debe CURRENCY, Haber CURRENCY)
;
-- journal book: debit lines of an entry
SELECT Fecha, Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items WHERE (Haber = 0 or IsNull(Haber)) AND Asiento = 15 ORDER BY ID
;
-- journal book: credit lines of an entry
SELECT fecha, cuenta, cuendesc, debe, haber FROM Asientos_Items WHERE (Debe = 0 or isnull(Debe)) AND Asiento = 15 ORDER BY ID
;
-- journal book: entries of a date and number range
Select Asiento From   Asientos Where   (agrupado <> 'S' or isnull(agrupado))  and Fecha >= DateValue('01/01/2024') And    Fecha <= DateValue('31/12/2024') And    Asiento >= 1 And    Asiento <= 9999999 ORDER BY Asiento
;
-- journal book: entries of a date range, sorted on amounts the headers do not have -- expect-error: 3061
Select Asiento From   Asientos Where   (agrupado <> 'S' or isnull(agrupado))  and Fecha >= DateValue('01/01/2024') And    Fecha <= DateValue('31/12/2024')  ORDER BY Asiento, DEBE, HABER
;
-- journal book, renumbered copy: the opening entry
select asiento, fecha from   Asientos where  fecha >= datevalue('01/01/2024') and    fecha <= datevalue('31/12/2024') and    asiento=1 order by FECHA, ASIENTO
;
-- journal book, renumbered copy: the other grouping entries in date order
Select Asiento, Fecha From   Asientos Where  agrupado= 'S'  and Fecha >= DateValue('01/01/2024') And    Fecha <= DateValue('31/12/2024') And    Asiento >= 1 And    Asiento <= 9999999 and    asiento <> 1 Order by FECHA, ASIENTO
;
-- sums and balances: drop the previous work table -- on: scratch
drop table INFORME
;
-- sums and balances: work table -- on: scratch
Create Table Informe (Linea TEXT(120), Nombre TEXT(40), Cuenta TEXT(8), Imputable TEXT(1), Sumariza TEXT(8), Col INTEGER, SaldoIni CURRENCY, Debe CURRENCY, Haber CURRENCY, Saldo CURRENCY, TotSaldoIni CURRENCY, TotDebe CURRENCY, TotHaber CURRENCY, TotSaldo CURRENCY)
;
-- sums and balances, balance and adjusted balance: rows written -- on: scratch
Select * From Informe
;
-- sums and balances: accounts of the range
Select Numero, Nombre, Sumariza, Imputable From PlanCuentas Where Numero >= '1' And Numero <= '5999' Order by Numero
;
-- sums and balances: debits and credits of the range, opening entry apart
Select ai.Cuenta, Sum(Debe) As VDebe, Sum(Haber) As VHaber From Asientos_Items ai, Asientos a Where ai.Asiento = a.Asiento And ai.Fecha >= DateValue('01/01/2024') And ai.Fecha <= DateValue('31/12/2024') and    ai.asiento <> 9999998 and (a.agrupado <> 'S' or isnull(a.agrupado))  AND a.Asiento <> 1 Group by ai.Cuenta Order by ai.Cuenta
;
-- sums and balances: balance of an account before the range
Select Sum(ai.Debe) As VDebe, Sum(ai.Haber) As VHaber From Asientos_Items ai, Asientos a Where ai.Asiento = a.Asiento And ai.Cuenta = '1101'  and (a.agrupado <> 'S' or isnull(a.agrupado)) And   ai.Fecha < DateValue('01/03/2024')
;
-- sums and balances: an account in the opening entry
Select Sum(Debe) As VDebe, Sum(Haber) As VHaber From Asientos_Items Where Asiento = 1 AND Cuenta = '1101'
;
-- sums and balances: leave out accounts with a zero balance -- on: scratch
DELETE FROM Informe WHERE Saldo = 0
;
-- balance: drop the previous work table -- on: scratch
drop table INFORME
;
-- balance, adjusted and converted balances: work table -- on: scratch
Create Table Informe (Linea      TEXT(100), Linea2     TEXT(100), Cuenta     TEXT(8),   Imputable  TEXT(1),   Sumariza   TEXT(8),   Reflejo    TEXT(8),   Col        INTEGER,   Saldo      DOUBLE,    Unidad     DOUBLE)
;
-- balance: balance of each account in the range
Select ai.Cuenta, iif(isnull(Sum(Debe)),0,Sum(Debe)) - iif(isnull(Sum(Haber)),0,Sum(Haber)) As Saldo, Sum(Unidad) As VUnidad From Asientos_Items ai, Asientos a Where ai.Asiento = a.Asiento And ai.Fecha >= DateValue('01/01/2024') And ai.Fecha <= DateValue('31/12/2024') And ai.Asiento <> 9999998  and (agrupado <> 'S' or isnull(agrupado))  Group by ai.Cuenta Order by ai.Cuenta
;
-- balance and adjusted balance: grouping rows, deepest first -- on: scratch
Select * From Informe Where Imputable = 'N' Order by Col Desc
;
-- balance: sum of the children of a grouping row -- on: scratch
Select Sum(Saldo) As VSaldo From Informe Where Trim(Sumariza) = '11'
;
-- balance and adjusted balance: cut to the account range -- on: scratch
Delete * From Informe Where Not (Cuenta >= '1'            And   Cuenta <= '5999')
;
-- balance and adjusted balance: remove empty rows, keep spacers -- on: scratch
Delete * From Informe Where (Trim(Linea) = '' Or IsNull(Linea)) And    Imputable <> 'X'
;
-- chart listing: drop the previous work table -- on: scratch
drop table INFORME
;
-- chart listing: work table -- on: scratch
Create Table Informe (Linea TEXT(100), NewPage INTEGER, Imputable TEXT(1), Cuenta TEXT(8), Sumariza TEXT(8), Col INTEGER, Unidad TEXT(10), Unidad2 TEXT(10), Reflejo TEXT(8))
;
-- chart listing: accounts of a range
Select * From PlanCuentas Where Trim(Numero) >= '1' And Trim(Numero) <= '5999' Order by Numero
;
-- balancing control: drop the previous report -- on: scratch
Drop Table Informe
;
-- balancing control: drop the previous verdicts -- on: scratch
Drop Table Informe2
;
-- balancing control: verdicts -- on: scratch
Create Table Informe2 (Fecha TEXT(10), Asiento TEXT(8), TComp TEXT(2), LComp TEXT(1), BComp TEXT(4), NComp TEXT(8), Detalle TEXT(30), Balancea TEXT(50))
;
-- balancing control: all entries
Select Asiento, Fecha, Detalle, TComp, LComp, BComp, NComp From Asientos Order by Asiento
;
-- balancing control: sums of all entries
Select Asiento, Sum(Debe) As VDebe, Sum(Haber) As VHaber From Asientos_Items Group by Asiento Order by Asiento
;
-- balancing control: entries of a number range
Select Asiento, Fecha, Detalle, TComp, LComp, BComp, NComp From Asientos Where Asiento >= 1 And   Asiento <= 500 Order by Asiento
;
-- balancing control: sums of a number range, missing amounts as 0
Select Asiento, Sum(iif(isnull(Debe),0,debe)) As VDebe, Sum(iif(isnull(Haber),0,haber)) As VHaber From Asientos_Items Where Asiento >= 1 And   Asiento <= 500 Group by Asiento Order by Asiento
;
-- balancing control: a range with only its first number -- expect-error: 3075
Select Asiento, Fecha, Detalle, TComp, LComp, BComp, NComp From Asientos Where Asiento >= 1 And   Asiento <=  Order by Asiento
;
-- balancing control: only the entries with problems -- on: scratch
Delete * From Informe2 Where Left(Balancea, 2) = 'OK'
;
-- balancing control: sorted copy by date -- on: scratch
Select * Into Informe From Informe2 Order by CDate(Fecha), Val(Asiento)
;
-- balancing control: next run drops the sorted copy -- on: scratch
Drop Table Informe
;
-- balancing control: sorted copy by voucher -- on: scratch
Select * Into Informe From Informe2 Order by TComp, LComp, Val(BComp), Val(NComp), CDate(Fecha)
;
-- balancing control: next run drops the sorted copy -- on: scratch
Drop Table Informe
;
-- balancing control: sorted copy by entry number -- on: scratch
Select * Into Informe From Informe2 Order by Val(Asiento)
;
-- exchange rates window: rates in date order
Select * From Cotizaciones Order by Fecha
;
-- currencies window, converted balance and rate listing: currency names
Select * From Monedas
;
-- inflation indices window: years in order
Select * From Indices Order by Year
;
-- adjusted balance: lookup of the closing index of a month
select year as Año,Marzo from Indices
;
-- adjusted balance: read option, the R.E.I. account
SELECT REI FROM Opciones
;
-- adjusted balance: drop the previous work table -- on: scratch
drop table INFORME
;
-- adjusted balance: work table -- on: scratch
Create Table Informe (Linea      TEXT(100), Linea2     TEXT(100), Cuenta     TEXT(8),   Imputable  TEXT(1),   Sumariza   TEXT(8),   Reflejo    TEXT(8),   Col        INTEGER,   Saldo      DOUBLE,    Unidad     DOUBLE)
;
-- adjusted balance: daily movements of every account
Select ai.Fecha, ai.Cuenta, (iif(isnull(Sum(Debe)),0,sum(debe))-iif(isnull(sum(Haber)),0,sum(Haber))) As Saldo,        Sum(Unidad) As VUnidad From Asientos_Items ai, Asientos a Where ai.Fecha >= DateValue('01/01/2024') And   ai.Fecha <= DateValue('31/12/2024') and   (ai.asiento <> 9999998) and   ai.asiento = a.asiento  and (agrupado <> 'S' or isnull(agrupado)) Group by ai.Fecha, ai.Cuenta Order by ai.Cuenta
;
-- adjusted balance: recorded balance of the R.E.I. account
Select Sum(Debe-Haber) As Saldo From Asientos_Items Where Fecha >= DateValue('01/01/2024') And   Fecha <= DateValue('31/12/2024') and   Cuenta = '5301'
;
-- adjusted balance: sums of the children of a grouping row -- on: scratch
Select Sum(Saldo) As VSaldo,        Sum(Unidad) As VUnidad From Informe Where Trim(Sumariza) = '11'
;
-- adjusted balance, R.E.I. entry: adjustable accounts
select Numero,Nombre from PlanCuentas where TipoAjuste='1' order by Numero
;
-- adjusted balance, R.E.I. entry: adjusted balances -- on: scratch
select Cuenta,Saldo from Informe where Imputable='S' order by Cuenta
;
-- converted balance: any movement in the period
Select Cuenta,Debe,Haber,        Unidad,Fecha From Asientos_Items Where Fecha >= DateValue('01/01/2024') And   Fecha <= DateValue('31/12/2024') and   asiento <> 9999998 order by cuenta,fecha
;
-- converted balance: lines of one account in the period
 SELECT Fecha, Debe, Haber  From Asientos_Items  WHERE Cuenta='1101'  AND Fecha BETWEEN DateValue('01/01/2024') AND DateValue('31/12/2024')
;
-- rate listing: drop the previous work table -- on: scratch
drop table INFORME
;
-- rate listing: work table -- on: scratch
Create Table Informe (Fecha   TEXT(10), Moneda1 CURRENCY,   Moneda2 CURRENCY,   Moneda3 CURRENCY,   Moneda4 CURRENCY,   Moneda5 CURRENCY)
;
-- rate listing: all rates
Select Fecha, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 From   Cotizaciones Order by Fecha
;
-- rate listing: rates of a range of years
Select Fecha, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 From   Cotizaciones WHERE Year(Fecha) BETWEEN 2024 AND 2024 Order by Fecha
;
-- income statement design: concepts in report order
SELECT * FROM EstadoResultados ORDER BY Posicion
;
-- income statement design: accounts of a concept
SELECT * FROM EstadoResultados_Items WHERE CodConcepto = 1
;
-- income statement design: lookup of a concept
SELECT CodConcepto, NombreConcepto FROM EstadoResultados ORDER BY Posicion
;
-- income statement design: rewrite or delete the accounts of a concept
DELETE * FROM EstadoResultados_Items WHERE CodConcepto = 1
;
-- income statement design: delete a concept
DELETE * FROM EstadoResultados WHERE CodConcepto = 1
;
-- income statement design, import from another exercise: empty the concepts
DELETE * FROM EstadoResultados
;
-- income statement design, import from another exercise: empty their accounts
DELETE * FROM EstadoResultados_Items
;
-- income statement: drop the previous work table -- on: scratch
DROP TABLE EstadoResultados
;
-- income statement: work table -- on: scratch
CREATE TABLE EstadoResultados (BaseDatos TEXT(255), CodConcepto LONG, Concepto TEXT(255), Saldo CURRENCY, Nivel INTEGER, Posicion INTEGER, Operacion TEXT(1))
;
-- income statement: empty the work table -- on: scratch
DELETE * FROM EstadoResultados
;
-- income statement: concepts of one level
SELECT * FROM EstadoResultados WHERE Nivel = 1
;
-- income statement: balance of one account of a first-level concept
SELECT SUM(ai.Debe - ai.Haber) AS Saldo FROM Asientos_Items ai, Asientos a  WHERE ai.Cuenta = '4101' and ai.asiento = a.asiento  and (agrupado <> 'S' or isnull(agrupado))  AND ai.Fecha BETWEEN DATEVALUE('01/01/2024')               AND DATEVALUE('31/12/2024')
;
-- income statement: amount of a lower concept -- on: scratch
SELECT * FROM EstadoResultados WHERE CodConcepto = 1
;
-- income statement: amount of a concept -- on: scratch
INSERT INTO EstadoResultados (BaseDatos, CodConcepto, Concepto, Saldo, Nivel, Posicion, Operacion) VALUES ('Empresa2024.mdb', 1, 'Ventas netas', CCur('-15230,5'), 1, 10, '+')
;
-- income statement: heading of the database column -- on: scratch
SELECT BaseDatos FROM EstadoResultados WHERE BaseDatos = 'Empresa2024.mdb' GROUP BY BaseDatos
;
-- income statement: rows of the page -- on: scratch
TRANSFORM Sum(EstadoResultados.Saldo) AS SumaDeSaldo SELECT EstadoResultados.Concepto From EstadoResultados WHERE EstadoResultados.BaseDatos = 'Empresa2024.mdb' GROUP BY EstadoResultados.Concepto, EstadoResultados.Posicion ORDER BY EstadoResultados.Posicion PIVOT EstadoResultados.BaseDatos
;
-- closing entry: lookup of the entry type
SELECT CODIGO,NOMBRE FROM TIPOCOMP ORDER BY CODIGO
;
-- closing entry: remove the previous header
DELETE * FROM Asientos WHERE ASIENTO = 9999999
;
-- closing entry: remove the previous lines
DELETE * FROM Asientos_Items WHERE ASIENTO = 9999999
;
-- closing entry: headers
SELECT * FROM Asientos ORDER BY ASIENTO
;
-- closing entry: lines with an amount
SELECT * FROM Asientos_Items WHERE (DEBE <> 0 OR HABER <> 0) ORDER BY ASIENTO
;
-- closing entry: lines of one account
SELECT ai.* FROM Asientos_Items ai, Asientos a WHERE ai.cuenta = '1101' and ai.asiento=a.asiento  and (agrupado <> 'S' or isnull(agrupado))  
;
-- closing entry from grouping entries: lines of one account
SELECT ai.* FROM Asientos_Items ai, Asientos a WHERE ai.cuenta = '1101' and ai.asiento=a.asiento  and agrupado= 'S'  
;
-- closing entry that does not balance: remove its lines
Delete From Asientos_Items Where Asiento = 9999999
;
-- closing entry that does not balance: remove its header
Delete From Asientos Where Asiento = 9999999
;
-- opening entry: drop the previous work table -- on: scratch
drop table INFORME
;
-- opening entry: accounts missing in the new chart -- on: scratch
Create Table Informe (Numero TEXT(8))
;
-- opening entry: header of the previous year's closing entry
Select * From Asientos Where Asiento = 9999999
;
-- opening entry: lines of the previous year's closing entry
Select * From Asientos_Items Where Asiento = 9999999
;
-- opening entry: accumulated results account
Select CuentaAper From Opciones
;
-- opening entry: number and date of the opening entry
Select AsiAper,EjerFecha1 From Opciones
;
-- opening entry that does not balance: remove its header
Delete * From Asientos Where Asiento = 1
;
-- opening entry that does not balance: remove its lines
Delete * From Asientos_Items Where Asiento = 1
