-- A small exercise for the books (2024, AsiAper 0, that is entry 1):
--   1 ACTIVO > 11 Caja y Bancos > 1101 Caja, 1102 Banco; 1 > 12 Creditos (grouping, with
--   lines of its own); 1201 Deudores whose parent 13 comes after it in code order;
--   2 PASIVO > 2101 Proveedores; 3 PATRIMONIO > 3101 Capital; 4 RESULTADOS > 4101 Ventas,
--   4102 Sin movimientos; 9101 Transitoria (IMPUTABLE Null, no parent).
-- Entries: 1 opening (01/01), 2 (15/02), 3 (05/03), 4 (10/03), 5 grouping (20/03),
-- 6 (25/03, halves), 7 (28/03, on the grouping account 12), 9999998 R.E.I. (31/03),
-- 8 (02/04, after March). May holds the journal book's cases: 10 (05/05) with a line on
-- both sides, a line without account and a line of zeros; 11 (06/05) without lines; 12
-- (10/05), 9 and 13 (both 12/05), numbers out of date order.
UPDATE Opciones SET AsiAper = 0
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'ACTIVO', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('11', 'Caja y Bancos', 1, '1')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1101', 'Caja', 0, '11')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1102', 'Banco <Nacion> & Cia', 0, '11')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('12', 'Creditos', 1, '1')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1201', 'Deudores', 0, '13')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('13', 'Otros creditos', 1, '1')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2', 'PASIVO', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('2101', 'Proveedores', 0, '2')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('3', 'PATRIMONIO', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('3101', 'Capital', 0, '3')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4', 'RESULTADOS', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('4101', 'Ventas', 0, '4')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('4102', 'Sin movimientos', 0, '4')
;
INSERT INTO PlanCuentas (Numero, Nombre) VALUES ('9101', 'Transitoria')
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (1, #01/01/2024#, 'AP', 'Apertura')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (1, #01/01/2024#, '1101', 'Caja inicial', 1000, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (1, #01/01/2024#, '3101', 'Capital', 0, 1000)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (2, #02/15/2024#, 'FV', 'Venta de febrero')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (2, #02/15/2024#, '1101', 'Cobro', 300, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (2, #02/15/2024#, '4101', 'Venta', 0, 300)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (3, #03/05/2024#, 'FV', 'Venta con deposito')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (3, #03/05/2024#, '1102', 'Deposito', 250.5, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (3, #03/05/2024#, '4101', 'Venta', 0, 250.5)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (4, #03/10/2024#, 'OP', 'Pago a proveedor')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (4, #03/10/2024#, '2101', 'Proveedor', 100, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (4, #03/10/2024#, '9101', 'A rendir', 70, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (4, #03/10/2024#, '1101', 'Salida de caja', 0, 170)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Agrupado) VALUES (5, #03/20/2024#, 'AG', 'Agrupador de ventas', 'S')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (5, #03/20/2024#, '1101', 'Ventas del mes', 999, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (5, #03/20/2024#, '4101', 'Ventas del mes', 0, 999)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (6, #03/25/2024#, 'FV', 'Ventas con centavos')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (6, #03/25/2024#, '1201', 'Deudor A', 10.125, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (6, #03/25/2024#, '1101', 'Rendicion', 70, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (6, #03/25/2024#, '9101', 'Rendido', 0, 70)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (6, #03/25/2024#, '4101', 'Venta', 0, 10.125)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (7, #03/28/2024#, 'AS', 'Credito directo')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (7, #03/28/2024#, '12', 'Credito', 40, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (7, #03/28/2024#, '1101', 'Caja', 0, 40)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (9999998, #03/31/2024#, 'RE', 'R.E.I.')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (9999998, #03/31/2024#, '4101', 'REI', 5, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (9999998, #03/31/2024#, '1101', 'REI', 0, 5)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (8, #04/02/2024#, 'FV', 'Venta de abril')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (8, #04/02/2024#, '1101', 'Cobro', 1, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (8, #04/02/2024#, '4101', 'Venta', 0, 1)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (10, #05/05/2024#, 'AS', 'Asiento con casos')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (10, #05/05/2024#, '1101', 'Ambos lados', 30, 10)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (10, #05/05/2024#, '4101', 'Contrapartida', 0, 20)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (10, #05/05/2024#, NULL, 'Sin cuenta', 0, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (10, #05/05/2024#, '4102', 'Cero', 0, 0)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (11, #05/06/2024#, 'AS', 'Sin lineas')
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (12, #05/10/2024#, 'AS', 'Doce')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (12, #05/10/2024#, '1101', 'Cobro', 2, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (12, #05/10/2024#, '4101', 'Venta', 0, 2)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (9, #05/12/2024#, 'AS', 'Nueve')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (9, #05/12/2024#, '1101', 'Cobro', 3, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (9, #05/12/2024#, '4101', 'Venta', 0, 3)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (13, #05/12/2024#, 'AS', 'Trece')
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (13, #05/12/2024#, '1101', 'Cobro', 4, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (13, #05/12/2024#, '4101', 'Venta', 0, 4)
;
