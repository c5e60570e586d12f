// Statements through the parser: the system's own queries, data changes and table
// definitions as trees, and malformed statements as Jet's syntax error numbers.
#include "jet/error.h"
#include "jet/parser.h"
#include "parser_dump.h"

#include <gtest/gtest.h>

namespace jet {
namespace {

struct StatementCase {
    const char* name;
    const char* sql;
    const char* tree;
};

void PrintTo(const StatementCase& c, std::ostream* os) {
    *os << c.sql;
}

std::string caseName(const testing::TestParamInfo<StatementCase>& info) {
    return info.param.name;
}

class ParserStatement : public testing::TestWithParam<StatementCase> {};

TEST_P(ParserStatement, BuildsTree) {
    EXPECT_EQ(test::dumpStatement(parseStatement(GetParam().sql)), GetParam().tree);
}

const StatementCase kQueries[] = {
    {"StoredQuerySaldoCuenta",
     "PARAMETERS [pCuentaD] Text, [pCuentaH] Text, [pFechaD] DateTime, [pFechaH] DateTime;"
     "SELECT Cuenta, Sum(Debe-Haber) AS Saldo FROM Asientos_Items "
     "WHERE Cuenta BETWEEN [pCuentaD] AND [pCuentaH] AND Fecha BETWEEN [pFechaD] AND [pFechaH] "
     "GROUP BY Cuenta;",
     "(parameters (pCuentaD Text 255) (pCuentaH Text 255) (pFechaD Date) (pFechaH Date)) "
     "(select (items Cuenta (as (call Sum (- Debe Haber)) Saldo)) (from Asientos_Items) "
     "(where (and (between Cuenta pCuentaD pCuentaH) (between Fecha pFechaD pFechaH))) "
     "(group Cuenta))"},
    {"StoredQueryTotals",
     "PARAMETERS [pAsientoD] Long, [pAsientoH] Long; SELECT Asiento, Sum(Debe) AS TotalDebe, "
     "Sum(Haber) AS TotalHaber, Sum(Debe-Haber) AS Diferencia FROM Asientos_Items "
     "WHERE Asiento BETWEEN [pAsientoD] AND [pAsientoH] GROUP BY Asiento;",
     "(parameters (pAsientoD Long) (pAsientoH Long)) (select (items Asiento (as (call Sum Debe) "
     "TotalDebe) (as (call Sum Haber) TotalHaber) (as (call Sum (- Debe Haber)) Diferencia)) "
     "(from Asientos_Items) (where (between Asiento pAsientoD pAsientoH)) (group Asiento))"},
    {"ParameterTypes",
     "PARAMETERS p1 Text(50), [p 2] Short, p3 Byte, p4 Single, p5 Currency, p6 Bit, p7 Memo, "
     "p8 Integer, p9 Int, p10 Float; SELECT 1",
     "(parameters (p1 Text 50) (p 2 Integer) (p3 Byte) (p4 Single) (p5 Currency) (p6 Boolean) "
     "(p7 Memo) (p8 Integer) (p9 Long) (p10 Double)) (select (items 1))"},
    {"CrossJoinWithAliases",
     "select distinct ai.cuenta as cuenta, sum(debe) as idebe, sum(haber) as ihaber from "
     "asientos_items ai, asientos a where ai.asiento=a.asiento and a.tcomp = 'XC' group by "
     "ai.cuenta",
     "(select distinct (items (as ai.cuenta cuenta) (as (call sum debe) idebe) (as (call sum "
     "haber) ihaber)) (from (asientos_items as ai) (asientos as a)) (where (and (= ai.asiento "
     "a.asiento) (= a.tcomp 'XC'))) (group ai.cuenta))"},
    {"DailyMovements",
     "Select ai.Fecha, ai.Cuenta, (iif(isnull(Sum(Debe)),0,sum(debe))-iif(isnull(sum(Haber)),0,"
     "sum(Haber))) As Saldo,        Sum(Unidad) As VUnidad From Asientos_Items ai, Asientos a "
     "Where ai.Fecha >= DateValue('01/01/2024') And   ai.Fecha <= DateValue('31/12/2024') and   "
     "(ai.asiento <> 9999998) and   ai.asiento = a.asiento  and (agrupado <> 'S' or "
     "isnull(agrupado)) Group by ai.Fecha, ai.Cuenta Order by ai.Cuenta",
     "(select (items ai.Fecha ai.Cuenta (as (- (call iif (call isnull (call Sum Debe)) 0 (call "
     "sum debe)) (call iif (call isnull (call sum Haber)) 0 (call sum Haber))) Saldo) (as (call "
     "Sum Unidad) VUnidad)) (from (Asientos_Items as ai) (Asientos as a)) (where (and (and (and "
     "(and (>= ai.Fecha (call DateValue '01/01/2024')) (<= ai.Fecha (call DateValue "
     "'31/12/2024'))) (<> ai.asiento 9999998)) (= ai.asiento a.asiento)) (or (<> agrupado 'S') "
     "(call isnull agrupado)))) (group ai.Fecha ai.Cuenta) (order ai.Cuenta))"},
    {"Lookup",
     "select CODIGO,NOMBRE from TIPOCOMP where agrupa <> 'S' or isnull(agrupa) order by CODIGO",
     "(select (items CODIGO NOMBRE) (from TIPOCOMP) (where (or (<> agrupa 'S') (call isnull "
     "agrupa))) (order CODIGO))"},
    {"Having",
     "SELECT Cuenta, Sum(Debe) AS D FROM Asientos_Items GROUP BY Cuenta HAVING Sum(Debe) > 0",
     "(select (items Cuenta (as (call Sum Debe) D)) (from Asientos_Items) (group Cuenta) "
     "(having (> (call Sum Debe) 0)))"},
    {"TopPercentAndOrder",
     "SELECT TOP 10 PERCENT Numero FROM PlanCuentas ORDER BY Numero DESC, Nombre ASC",
     "(select (top 10 percent) (items Numero) (from PlanCuentas) (order (desc Numero) Nombre))"},
    {"DistinctRowTop", "SELECT DISTINCTROW TOP 5 * FROM t",
     "(select distinctrow (top 5) (items *) (from t))"},
    {"AllQualifiedStar", "SELECT ALL t.*, [u].* FROM t, u", "(select (items t.* u.*) (from t u))"},
    {"NoFrom", "SELECT 1+1", "(select (items (+ 1 1)))"},
    {"SemicolonAndLineBreaks", "SELECT *\r\nFROM\tOpciones ;",
     "(select (items *) (from Opciones))"},
    {"Union",
     "SELECT Cuenta FROM Debe UNION ALL SELECT Cuenta FROM Haber UNION SELECT Numero FROM "
     "PlanCuentas ORDER BY 1",
     "(select (items Cuenta) (from Debe) (order 1) (union-all (select (items Cuenta) (from Haber) "
     "(union (select (items Numero) (from PlanCuentas))))))"},
    {"PositionalParameters",
     "SELECT Sum(Debe-Haber) AS Saldo FROM Asientos_Items WHERE Cuenta = ? AND Asiento IN "
     "(SELECT Asiento FROM Asientos WHERE Fecha <= ?)",
     "(select (items (as (call Sum (- Debe Haber)) Saldo)) (from Asientos_Items) (where (and (= "
     "Cuenta ?1) (in Asiento (select (items Asiento) (from Asientos) (where (<= Fecha ?2)))))))"
     " (positional 2)"},
    {"BracketsAndNonAscii",
     "SELECT [Año], [Nro. Asiento] AS [Número de Asiento] FROM [Diseño Asientos]",
     "(select (items Año (as Nro. Asiento Número de Asiento)) (from Diseño Asientos))"},
    {"PlainNonAsciiAndYearColumn", "select year as Año,marzo from Indices",
     "(select (items (as year Año) marzo) (from Indices))"},
    {"DoubleQuotedString", "SELECT * FROM DiseñoAsientos WHERE NumeroCuenta = \"1101\"",
     "(select (items *) (from DiseñoAsientos) (where (= NumeroCuenta '1101')))"},
    {"SelectIntoOtherFile",
     "Select Numero, Nombre Into Mayor_CuenTmp In '/home/zorv/Temporal.mdb' 'Access' "
     "From PlanCuentas Order by Numero",
     "(select (items Numero Nombre) (into Mayor_CuenTmp (in '/home/zorv/Temporal.mdb' "
     "'Access')) (from PlanCuentas) (order Numero))"},
    {"SelectIntoSortingCopy",
     "Select * Into Informe From Informe2 Order by TComp, LComp, Val(BComp), Val(NComp), "
     "CDate(Fecha)",
     "(select (items *) (into Informe) (from Informe2) (order TComp LComp (call Val BComp) (call "
     "Val NComp) (call CDate Fecha)))"},
    {"TableInOtherFile", "SELECT i.Cuenta FROM Informe IN '/tmp/Temporal.mdb' 'Access' AS i",
     "(select (items i.Cuenta) (from (Informe as i (in '/tmp/Temporal.mdb' 'Access'))))"},
    {"AliasBeforeIn", "SELECT * FROM Informe AS i IN \"/tmp/x.mdb\"",
     "(select (items *) (from (Informe as i (in '/tmp/x.mdb'))))"},
    {"BracketedConnect", "SELECT * FROM Clientes IN '' [dBASE IV;DATABASE=/datos]",
     "(select (items *) (from (Clientes (in '' 'dBASE IV;DATABASE=/datos'))))"},
    {"ParenthesisedJoins",
     "SELECT a.Asiento, ai.Cuenta, p.Nombre FROM (Asientos AS a INNER JOIN Asientos_Items AS ai "
     "ON a.Asiento = ai.Asiento) LEFT OUTER JOIN PlanCuentas p ON ai.Cuenta = p.Numero "
     "WHERE a.Fecha >= #01/01/2024#",
     "(select (items a.Asiento ai.Cuenta p.Nombre) (from (left-join (inner-join (Asientos as a) "
     "(Asientos_Items as ai) (= a.Asiento ai.Asiento)) (PlanCuentas as p) (= ai.Cuenta "
     "p.Numero))) (where (>= a.Fecha #01/01/2024#)))"},
    {"FourTables",
     "SELECT * FROM ((a INNER JOIN b ON a.x = b.x) RIGHT JOIN c ON (b.y = c.y AND b.z = c.z)) "
     "INNER JOIN d ON c.k = d.k",
     "(select (items *) (from (inner-join (right-join (inner-join a b (= a.x b.x)) c (and (= b.y "
     "c.y) (= b.z c.z))) d (= c.k d.k))))"},
    {"JoinWithNestedRight", "SELECT * FROM a LEFT JOIN (b INNER JOIN c ON b.k = c.k) ON a.k = b.k",
     "(select (items *) (from (left-join a (inner-join b c (= b.k c.k)) (= a.k b.k))))"},
    {"SubqueryInFrom",
     "SELECT x.Cuenta, x.Total FROM (SELECT Cuenta, Sum(Debe) AS Total FROM Asientos_Items "
     "GROUP BY Cuenta) AS x WHERE x.Total > 0",
     "(select (items x.Cuenta x.Total) (from (subquery (select (items Cuenta (as (call Sum Debe) "
     "Total)) (from Asientos_Items) (group Cuenta)) as x)) (where (> x.Total 0)))"},
    {"Transform",
     "TRANSFORM Sum(EstadoResultados.Saldo) AS SumaDeSaldo SELECT EstadoResultados.Concepto "
     "From EstadoResultados WHERE EstadoResultados.BaseDatos = 'Empresa2024.mdb' GROUP BY "
     "EstadoResultados.Concepto, EstadoResultados.Posicion ORDER BY EstadoResultados.Posicion "
     "PIVOT EstadoResultados.BaseDatos",
     "(transform (call Sum EstadoResultados.Saldo) as SumaDeSaldo (select (items "
     "EstadoResultados.Concepto) (from EstadoResultados) (where (= EstadoResultados.BaseDatos "
     "'Empresa2024.mdb')) (group EstadoResultados.Concepto EstadoResultados.Posicion) (order "
     "EstadoResultados.Posicion)) (pivot EstadoResultados.BaseDatos))"},
    {"TransformPivotIn",
     "TRANSFORM Count(*) SELECT Cuenta FROM Asientos_Items GROUP BY Cuenta "
     "PIVOT Format(Fecha, \"mm\") IN ('01', '02')",
     "(transform (call Count *) (select (items Cuenta) (from Asientos_Items) (group Cuenta)) "
     "(pivot (call Format Fecha 'mm')) (in '01' '02'))"},
};
INSTANTIATE_TEST_SUITE_P(Queries, ParserStatement, testing::ValuesIn(kQueries), caseName);

const StatementCase kChanges[] = {
    {"InsertValues",
     "INSERT INTO AsieTmp (Cuenta, DH, Debe, Haber) VALUES ('1101', 'D', CCur('100,50'), "
     "CCur('0') )",
     "(insert AsieTmp (cols Cuenta DH Debe Haber) (values '1101' 'D' (call CCur '100,50') (call "
     "CCur '0')))"},
    {"InsertNoColumns", "insert into Opciones values (\"1101\", -1, #1/2/2024#, Null)",
     "(insert Opciones (values '1101' (neg 1) #1/2/2024# null))"},
    {"InsertSelectOtherFile",
     "Insert Into Mayor_CuenTmp In '/home/zorv/Temporal.mdb' 'Access' (Cuenta, Nombre) "
     "Select Numero, Nombre From PlanCuentas Order By Numero",
     "(insert Mayor_CuenTmp (in '/home/zorv/Temporal.mdb' 'Access') (cols Cuenta Nombre) "
     "(select (items Numero Nombre) (from PlanCuentas) (order Numero)))"},
    {"InsertSelect", "INSERT INTO Informe SELECT * FROM Informe2 WHERE Saldo <> 0",
     "(insert Informe (select (items *) (from Informe2) (where (<> Saldo 0))))"},
    {"UpdateNotInSubquery",
     "UPDATE Asientos SET IdAgrupado = 0 WHERE IdAgrupado > 0 AND IdAgrupado NOT IN (SELECT "
     "Asiento FROM Asientos)",
     "(update (tables Asientos) (set (= IdAgrupado 0)) (where (and (> IdAgrupado 0) (not-in "
     "IdAgrupado (select (items Asiento) (from Asientos))))))"},
    {"UpdateLike",
     "update asientos set tcomp = 'XC' where (detalle like 'FC *' or detalle like 'NCC *' or "
     "detalle like 'NDC *') and (tcomp = '' or isnull(tcomp)) ",
     "(update (tables asientos) (set (= tcomp 'XC')) (where (and (or (or (like detalle 'FC *') "
     "(like detalle 'NCC *')) (like detalle 'NDC *')) (or (= tcomp '') (call isnull tcomp)))))"},
    {"UpdateColumnFromColumn", "update Asientos set MODIFICADO=CARGA",
     "(update (tables Asientos) (set (= MODIFICADO CARGA)))"},
    {"UpdateJoin",
     "UPDATE Asientos AS a INNER JOIN Asientos_Items ai ON a.Asiento = ai.Asiento "
     "SET ai.Fecha = a.Fecha, [Modificado] = Now()",
     "(update (tables (inner-join (Asientos as a) (Asientos_Items as ai) (= a.Asiento "
     "ai.Asiento))) (set (= ai.Fecha a.Fecha) (= Modificado (call Now))))"},
    {"DeleteStar", "delete * from Asientos where Asiento=15",
     "(delete (from Asientos) (where (= Asiento 15)))"},
    {"DeletePlain", "DELETE FROM Asientos_Items WHERE Asiento = 7",
     "(delete (from Asientos_Items) (where (= Asiento 7)))"},
    {"DeleteQualifiedStar", "DELETE Informe.* FROM Informe WHERE Saldo = 0;",
     "(delete Informe.* (from Informe) (where (= Saldo 0)))"},
    {"DeleteNotRange", "Delete * From Informe Where Not (Cuenta >= '1101' And   Cuenta <= '2101')",
     "(delete (from Informe) (where (not (and (>= Cuenta '1101') (<= Cuenta '2101')))))"},
    {"DeleteAll", "DELETE * FROM Asientos", "(delete (from Asientos))"},
};
INSTANTIATE_TEST_SUITE_P(Changes, ParserStatement, testing::ValuesIn(kChanges), caseName);

const StatementCase kDefinitions[] = {
    {"CreateWithNamedPrimaryKey",
     "CREATE TABLE EstadoResultados (CodConcepto LONG Constraint PrimaryKey PRIMARY KEY,   "
     "NombreConcepto TEXT(100),   TipoConcepto INTEGER,   Operacion TEXT(1),   Posicion LONG)",
     "(create-table EstadoResultados (CodConcepto Long name=PrimaryKey primary-key) "
     "(NombreConcepto Text 100) (TipoConcepto Integer) (Operacion Text 1) (Posicion Long))"},
    {"CreateNonAsciiName",
     "CREATE TABLE DiseñoAsientos (TipoAsiento TEXT(20), TipoCuenta TEXT(20), NumeroCuenta "
     "TEXT(10), DebeHaber TEXT(1))",
     "(create-table DiseñoAsientos (TipoAsiento Text 20) (TipoCuenta Text 20) (NumeroCuenta "
     "Text 10) (DebeHaber Text 1))"},
    {"CreatePaddedWorkTable",
     "Create Table Informe (Fecha   TEXT(10), Moneda1 CURRENCY,   Saldo      DOUBLE,   "
     "Col        INTEGER, Nota TEXT)",
     "(create-table Informe (Fecha Text 10) (Moneda1 Currency) (Saldo Double) (Col Integer) "
     "(Nota Text 255))"},
    {"CreateTypeSynonyms",
     "CREATE TABLE T (a VARCHAR(30), b LONGTEXT, c AUTOINCREMENT, d SMALLINT, e INT, f NUMBER, "
     "g MONEY, h DATE, i BIT, j OLEOBJECT, k BINARY(16), l BYTE, m REAL, n FLOAT, o YESNO)",
     "(create-table T (a Text 30) (b Memo) (c Long counter) (d Integer) (e Long) (f Double) "
     "(g Currency) (h Date) (i Boolean) (j LongBinary) (k Binary 16) (l Byte) (m Single) "
     "(n Double) (o Boolean))"},
    {"CreateWithConstraints",
     "CREATE TABLE Asientos_Items (Asiento LONG NOT NULL REFERENCES Asientos (Asiento) ON "
     "DELETE CASCADE, Cuenta TEXT(8) NULL, ID COUNTER(1, 1) CONSTRAINT pk PRIMARY KEY, Nota "
     "MEMO WITH COMPRESSION, Codigo CHAR(2) UNIQUE, CONSTRAINT fk FOREIGN KEY (Asiento) "
     "REFERENCES Asientos (Asiento) ON UPDATE CASCADE ON DELETE CASCADE, UNIQUE (Cuenta, "
     "Asiento), CONSTRAINT pk2 PRIMARY KEY (ID))",
     "(create-table Asientos_Items (Asiento Long not-null references=Asientos.Asiento "
     "cascade-delete) (Cuenta Text 8) (ID Long counter name=pk primary-key) (Nota Memo) (Codigo "
     "Text 2 unique) (foreign-key name=fk (cols Asiento) references=Asientos (cols Asiento) "
     "cascade-update cascade-delete) (unique (cols Cuenta Asiento)) (primary-key name=pk2 (cols "
     "ID)))"},
    {"CreateUniqueIndex", "CREATE UNIQUE INDEX PrimaryKey ON PlanCuentas (Numero) WITH PRIMARY",
     "(create-index unique PrimaryKey PlanCuentas (cols Numero) primary)"},
    {"CreateIndexDirections",
     "create index cuenta on Asientos_Items (Cuenta ASC, Fecha DESC) with disallow null",
     "(create-index cuenta Asientos_Items (cols Cuenta (desc Fecha)) disallow-null)"},
    {"CreateIndexIgnoreNull", "CREATE INDEX ix ON t ([a b]) WITH IGNORE NULL",
     "(create-index ix t (cols a b) ignore-null)"},
    {"AlterAddCounter", "ALTER TABLE Asientos_Items ADD COLUMN ID COUNTER",
     "(alter-table Asientos_Items add (ID Long counter))"},
    {"AlterAddDate", "alter table Asientos add column Modificado DATETIME",
     "(alter-table Asientos add (Modificado Date))"},
    {"AlterAddWithoutColumnWord", "ALTER TABLE Opciones ADD CtaCaja TEXT(8)",
     "(alter-table Opciones add (CtaCaja Text 8))"},
    {"AlterDropColumn", "ALTER TABLE Asientos_ITems DROP COLUMN CuenDesc",
     "(alter-table Asientos_ITems drop CuenDesc)"},
    {"AlterAddForeignKey",
     "ALTER TABLE Asientos_Items ADD CONSTRAINT fkAsiento FOREIGN KEY NO INDEX (Asiento) "
     "REFERENCES Asientos ON UPDATE CASCADE ON DELETE NO ACTION",
     "(alter-table Asientos_Items add (foreign-key name=fkAsiento (cols Asiento) "
     "references=Asientos cascade-update))"},
    {"AlterAddPrimaryKey", "ALTER TABLE t ADD PRIMARY KEY (a, b)",
     "(alter-table t add (primary-key (cols a b)))"},
    {"AlterDropConstraint", "ALTER TABLE Asientos_Items DROP CONSTRAINT fkAsiento",
     "(alter-table Asientos_Items drop-constraint fkAsiento)"},
    {"DropTable", "drop table ASIETMP", "(drop-table ASIETMP)"},
    {"DropIndex", "DROP INDEX Numero ON PlanCuentas;", "(drop-index Numero PlanCuentas)"},
};
INSTANTIATE_TEST_SUITE_P(Definitions, ParserStatement, testing::ValuesIn(kDefinitions), caseName);

struct BadCase {
    const char* name;
    std::string_view sql;
    int number;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.sql;
}

class ParserBadStatement : public testing::TestWithParam<BadCase> {};

TEST_P(ParserBadStatement, FailsWithJetNumber) {
    try {
        parseStatement(GetParam().sql);
        FAIL() << "parsed: " << GetParam().sql;
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), GetParam().number) << e.description();
    }
}

const BadCase kBad[] = {
    {"Empty", "", kErrSyntaxStatement},
    {"OnlySemicolon", ";", kErrSyntaxStatement},
    {"UnknownVerb", "SHOW TABLES", kErrSyntaxStatement},
    {"ParenthesisedSelect", "(SELECT 1)", kErrSyntaxStatement},
    {"ParametersWithoutStatement", "PARAMETERS p Long; EXEC x", kErrSyntaxStatement},
    {"UnclosedParenthesis", "SELECT a FROM t WHERE (a = 1", kErrSyntaxSelect},
    {"MissingOperand", "SELECT a + FROM t", kErrSyntaxSelect},
    {"AliasWithoutAs", "SELECT a b FROM t", kErrSyntaxSelect},
    {"DoubleSemicolon", "SELECT a FROM t;;", kErrSyntaxSelect},
    {"UnterminatedString", "SELECT 'abc FROM t", kErrSyntaxSelect},
    {"NulInsideString", std::string_view("SELECT 'a\0b' FROM t", 20), kErrSyntaxSelect},
    {"UnterminatedBracket", "SELECT [abc FROM t", kErrSyntaxSelect},
    {"UnterminatedDate", "SELECT a FROM t WHERE b = #2024-01-01", kErrSyntaxSelect},
    {"EmptyBrackets", "SELECT [] FROM t", kErrSyntaxSelect},
    {"NumberGluedToName", "SELECT 12abc FROM t", kErrSyntaxSelect},
    {"TopTooLarge", "SELECT TOP 99999999999999999999 a FROM t", kErrSyntaxSelect},
    {"TopNotInteger", "SELECT TOP 1.5 a FROM t", kErrSyntaxSelect},
    {"CounterParameter", "PARAMETERS p Counter; SELECT 1", kErrSyntaxSelect},
    {"EmptyParameters", "PARAMETERS ; SELECT 1", kErrSyntaxSelect},
    {"UnknownParameterType", "PARAMETERS p Widget; SELECT 1", kErrSyntaxSelect},
    {"TransformWithoutPivot", "TRANSFORM Sum(x) SELECT a FROM t GROUP BY a", kErrSyntaxSelect},
    {"UnionWithoutSelect", "SELECT a FROM t UNION b", kErrSyntaxSelect},
    {"DeleteWhereBad", "DELETE FROM t WHERE a =", kErrSyntaxSelect},
    {"JoinWithoutOn", "SELECT a FROM t INNER JOIN u", kErrSyntaxFrom},
    {"BareJoin", "SELECT a FROM t JOIN u ON t.a = u.a", kErrSyntaxFrom},
    {"TrailingWords", "SELECT a FROM t x y", kErrSyntaxFrom},
    {"WordsAfterGroup", "SELECT a FROM t GROUP BY a b", kErrSyntaxSelect},
    {"CommaBeforeWhere", "SELECT a FROM t, WHERE x = 1", kErrSyntaxFrom},
    {"NothingAfterFrom", "SELECT a FROM", kErrSyntaxFrom},
    {"UnclosedJoinParenthesis", "SELECT * FROM (a INNER JOIN b ON a.x = b.x", kErrSyntaxFrom},
    {"DeleteWithoutTable", "DELETE FROM", kErrSyntaxFrom},
    {"InsertColumnsUnclosed", "INSERT INTO t (a, b VALUES (1, 2)", kErrSyntaxInsert},
    {"InsertWithoutInto", "INSERT t VALUES (1)", kErrSyntaxInsert},
    {"InsertTrailingComma", "INSERT INTO t VALUES (1,)", kErrSyntaxInsert},
    {"InsertNoSource", "INSERT INTO t (a)", kErrSyntaxInsert},
    {"UpdateEmptySet", "UPDATE t SET WHERE a = 1", kErrSyntaxUpdate},
    {"UpdateMissingComma", "UPDATE t SET a = 1 b = 2", kErrSyntaxUpdate},
    {"UpdateWithoutSet", "UPDATE t WHERE a = 1", kErrSyntaxUpdate},
    {"TextSizeZero", "CREATE TABLE t (a TEXT(0))", kErrSyntaxDdl},
    {"TextSizeTooLarge", "CREATE TABLE t (a TEXT(256))", kErrSyntaxDdl},
    {"UnknownType", "CREATE TABLE t (a WIDGET)", kErrSyntaxDdl},
    {"SizeOnLong", "CREATE TABLE t (a LONG(4))", kErrSyntaxDdl},
    {"NoColumnList", "CREATE TABLE t a TEXT", kErrSyntaxDdl},
    {"EmptyColumnList", "CREATE TABLE t ()", kErrSyntaxDdl},
    {"DanglingConstraint", "CREATE TABLE t (a LONG CONSTRAINT pk)", kErrSyntaxDdl},
    {"SetNullAction", "ALTER TABLE t ADD FOREIGN KEY (a) REFERENCES u ON DELETE SET NULL",
     kErrSyntaxDdl},
    {"DropWithoutKind", "DROP t", kErrSyntaxDdl},
    {"DropIndexWithoutTable", "DROP INDEX ix", kErrSyntaxDdl},
    {"AlterRename", "ALTER TABLE t RENAME TO u", kErrSyntaxDdl},
    {"CreateView", "CREATE VIEW v AS SELECT 1", kErrSyntaxDdl},
};
INSTANTIATE_TEST_SUITE_P(Cases, ParserBadStatement, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jet
