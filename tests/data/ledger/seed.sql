-- A small exercise for the ledger: accounts 1 ACTIVO and 2 PASIVO (grouping), 1101 Caja,
-- 1102 Banco Nacion, 2101 Proveedores, 4101 Ventas. Caja has 1.000,00 before 2024 and
-- moves +200,00 (10/01/2024), -50,00 (31/01/2024) and -100,00 (01/02/2024).
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'ACTIVO', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco Nacion', 0)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2', 'PASIVO', 1)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', 0)
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) VALUES (1, #12/15/2023#, 'AP', 'Apertura', 1)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (1, #12/15/2023#, '1101', 'Caja', 1000, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (1, #12/15/2023#, '4101', 'Ventas', 0, 1000)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) VALUES (2, #01/10/2024#, 'FC', 'Venta contado', 123)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (2, #01/10/2024#, '1101', 'Cobro venta', 200, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (2, #01/10/2024#, '4101', 'Venta', 0, 200)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) VALUES (3, #01/31/2024#, 'OP', 'Pago a proveedor', 7)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (3, #01/31/2024#, '2101', 'Proveedor', 50, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (3, #01/31/2024#, '1101', 'Pago', 0, 50)
;
INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, NCOMP) VALUES (4, #02/01/2024#, 'DP', 'Deposito en banco', 8)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (4, #02/01/2024#, '1102', 'Deposito', 100, 0)
;
INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) VALUES (4, #02/01/2024#, '1101', 'Deposito', 0, 100)
;
