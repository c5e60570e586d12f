-- A chart of 50 accounts as a small Argentine company keeps it: five headings (ACTIVO,
-- PASIVO, PATRIMONIO NETO, RESULTADOS POSITIVOS, RESULTADOS NEGATIVOS) over up to three
-- levels of grouping accounts (IMPUTABLE 1) and their postable accounts (IMPUTABLE 0).
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1', 'ACTIVO', 1, '', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('11', 'ACTIVO CORRIENTE', 1, '1', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1101', 'Caja y Bancos', 1, '11', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110101', 'Caja', 0, '1101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110102', 'Fondo fijo', 0, '1101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110103', 'Banco Nación cta. cte.', 0, '1101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110104', 'Banco Galicia cta. cte.', 0, '1101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1102', 'Inversiones', 1, '11', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110201', 'Plazos fijos', 0, '1102', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1103', 'Créditos por ventas', 1, '11', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110301', 'Deudores por ventas', 0, '1103', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110302', 'Documentos a cobrar', 0, '1103', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110303', 'Previsión para incobrables', 0, '1103', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1104', 'Otros créditos', 1, '11', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110401', 'IVA crédito fiscal', 0, '1104', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110402', 'Anticipos de Ganancias', 0, '1104', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1105', 'Bienes de cambio', 1, '11', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('110501', 'Mercaderías de reventa', 0, '1105', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('12', 'ACTIVO NO CORRIENTE', 1, '1', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('1201', 'Bienes de uso', 1, '12', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('120101', 'Rodados', 0, '1201', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('120102', 'Muebles y útiles', 0, '1201', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('120103', 'Amortización acumulada', 0, '1201', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('2', 'PASIVO', 1, '', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('21', 'PASIVO CORRIENTE', 1, '2', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('2101', 'Deudas comerciales', 1, '21', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210101', 'Proveedores', 0, '2101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210102', 'Documentos a pagar', 0, '2101', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('2102', 'Deudas fiscales', 1, '21', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210201', 'IVA débito fiscal', 0, '2102', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210202', 'Ingresos Brutos a pagar', 0, '2102', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210203', 'Ganancias a pagar', 0, '2102', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('2103', 'Deudas sociales', 1, '21', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210301', 'Sueldos a pagar', 0, '2103', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('210302', 'Cargas sociales a pagar', 0, '2103', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('3', 'PATRIMONIO NETO', 1, '', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('31', 'Capital social', 0, '3', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('32', 'Resultados no asignados', 0, '3', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('4', 'RESULTADOS POSITIVOS', 1, '', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('41', 'Ventas de mercaderías', 0, '4', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('42', 'Intereses ganados', 0, '4', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5', 'RESULTADOS NEGATIVOS', 1, '', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('51', 'Costo de mercaderías vendidas', 0, '5', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('52', 'Gastos de administración', 1, '5', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5201', 'Sueldos y jornales', 0, '52', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5202', 'Cargas sociales', 0, '52', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5203', 'Alquileres', 0, '52', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5204', 'Honorarios profesionales', 0, '52', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('53', 'Gastos de comercialización', 1, '5', 0, '0')
;
INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste) VALUES ('5301', 'Fletes y acarreos', 0, '53', 0, '0')
;
