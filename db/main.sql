-- Main database (ZANT_Caja.mdb; also the workstation settings database): tables, views, indexes
-- and the rows the programs expect to find. Text columns compare without regard to case, as the
-- original engine did.

-- Document counters: one row per kind of document, incremented inside the document's transaction.
CREATE TABLE Tbl_app_Consecutivos2 (
    Id INTEGER PRIMARY KEY,
    Consecutivo INTEGER
);

-- Numbered settings: the program only updates Valor of these rows, it never inserts any, so every
-- Id that a settings pass reads ships here (company-wide and workstation Ids are disjoint).
CREATE TABLE Tbl_App_Configuracion (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Valor TEXT COLLATE NOCASE
);

INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES
    (2, 'ConfNombreEmpresa', 'Mi Empresa'),
    (3, 'ConfDireccion1', ''),
    (4, 'ConfDireccion2', ''),
    (5, 'ConfContacto1', ''),
    (6, 'ConfContacto2', ''),
    (7, 'ConfContacto3', ''),
    (8, 'ConfContacto4', ''),
    (9, 'ConfContacto5', ''),
    (11, 'ImagenFondo', ''),
    (12, 'VersionBaseDeDatos', '8.0'),
    (13, 'ImagenFondoIzquierda', ''),
    (14, 'ImagenFondoTransparente', ''),
    (15, 'ConfRazonSocial', ''),
    (16, 'ConfRFC', ''),
    (17, 'ConfMensajeTicket', 'Gracias por su compra'),
    (18, 'ConfInventarios', '1'),
    (23, 'ConfImpresora', '1'),
    (24, 'ConfCategorias', '0'),
    (25, 'ConfTamCantidad', '80'),
    (26, 'ConfTamProducto', '300'),
    (27, 'ConfTamPrecio', '100'),
    (28, 'ConfTamTotal', '100'),
    (29, 'ConfTamCodigo', '120'),
    (30, 'ConfTamExistencias', '100'),
    (31, 'ConfAlturaRenglones', '24'),
    (32, 'ConfTamLetra', '10'),
    (34, 'ConfSucursal', ''),
    (35, 'ConfPuertoImpresora', ''),
    (36, 'ConfMensajeTicket2', ''),
    (37, 'ConfMensajeTicket3', ''),
    (38, 'ConfMensajeTicket4', ''),
    (40, 'ConfMensajeTicket5', ''),
    (41, 'ConfImpVenta', '1'),
    (42, 'ConfNImpVenta', ''),
    (43, 'ConfImpCotizacion', '1'),
    (44, 'ConfNImpCotizacion', ''),
    (45, 'ConfImpCredito', '1'),
    (46, 'ConfNImpCredito', ''),
    (47, 'ConfImpRetiro', '1'),
    (48, 'ConfNImpRetiro', ''),
    (49, 'ConfImpCorte', '1'),
    (50, 'ConfNImpCorte', ''),
    (51, 'ConfImpApartado', '1'),
    (52, 'ConfNImpApartado', ''),
    (53, 'ConfCImpVenta', '1'),
    (54, 'ConfHImpVenta', '1'),
    (55, 'ConfCImpCotizacion', '1'),
    (56, 'ConfHImpCotizacion', '1'),
    (57, 'ConfCImpCredito', '1'),
    (58, 'ConfHImpCredito', '1'),
    (59, 'ConfCImpRetiro', '1'),
    (60, 'ConfHImpRetiro', '1'),
    (61, 'ConfCImpCorte', '1'),
    (62, 'ConfHImpCorte', '1'),
    (63, 'ConfCImpApartado', '1'),
    (64, 'ConfHImpApartado', '1'),
    (65, 'ConfImpVentaCredito', '1'),
    (66, 'ConfNImpVentaCredito', ''),
    (67, 'ConfCImpVentaCredito', '1'),
    (68, 'ConfHImpVentaCredito', '1'),
    (69, 'ConfTipoFactura', '0'),
    (70, 'ConfIVA', '16'),
    (74, 'ConfCantidadPagada', '0'),
    (75, 'PLULong', '13'),
    (76, 'PLUIdLong', '2'),
    (77, 'PLUIdId', '20'),
    (78, 'PLUPLUPos', '3'),
    (79, 'PLUPLULong', '5'),
    (80, 'PLUPesoPos', '8'),
    (81, 'PLUPesoLong', '5'),
    (82, 'PLUPesoEnt', '2'),
    (83, 'PLUAct', '0'),
    (84, 'MonAct', '0'),
    (85, 'MonLonCod', '13'),
    (86, 'MonLonIde', '3'),
    (87, 'MonPosIde', '1'),
    (88, 'MonIde', ''),
    (89, 'MonFecha', ''),
    (90, 'FtpHost', ''),
    (91, 'FtpUsuario', ''),
    (92, 'FtpPassword', ''),
    (93, 'ConfVenGraAct', '0'),
    (94, 'ConfVenGraanchofamilias', '200'),
    (95, 'ConfVenGraAltoBotonFamilias', '60'),
    (96, 'ConfVenGraAnchoPanel', '600'),
    (97, 'ConfVenGraNombreProd', '1'),
    (98, 'ConfVenGraAnchoBoton', '100'),
    (99, 'ConfVenGraAltoBoton', '80'),
    (100, 'ConfBloVendedor', '0'),
    (101, 'ConfBloPrecios', '0'),
    (102, 'Conf2daopcion', '0'),
    (103, 'Conf2daopcionnombre', ''),
    (104, 'Conf2daopcioncredito', '0'),
    (105, 'Conf2daopcionnombrecredito', ''),
    (106, 'ConfBasAct', '0'),
    (107, 'ConfBasPue', 'COM1'),
    (108, 'ConfBasPar', 'Ninguna'),
    (109, 'ConfBasByt', '8'),
    (110, 'ConfBasSto', '1'),
    (111, 'ConfTipoCambio', '1'),
    (114, 'ConfVenGraSubProds', '0'),
    (115, 'ConfImpRemision', '1'),
    (116, 'ConfNImpRemision', ''),
    (117, 'ConfCImpRemision', '1'),
    (118, 'ConfHImpRemision', '1'),
    (119, 'ConfSiempreBancos', '0'),
    (120, 'ConfTeclado', '0'),
    (121, 'ConfMuestraDolares', '0'),
    (122, 'ConfCreditoAutomatico', '0'),
    (123, 'ConfOrdenAlfabetico', '0'),
    (124, 'ConfPosicion', '2'),
    (125, 'ConfLimiteEfectivo', '0'),
    (126, 'ConfDecimales', '2'),
    (127, 'ConfImpTraspaso', '1'),
    (128, 'ConfNImpTraspaso', ''),
    (129, 'ConfCImpTraspaso', '1'),
    (130, 'ConfHImpTraspaso', '1'),
    (131, 'ConfExistenciaApartados', '0'),
    (132, 'ConfForzarMerca', '0'),
    (133, 'ConfAjustesAuto', '0'),
    (134, 'ConfUtilizaCeros', '0'),
    (135, 'ConfPonderacion', '0'),
    (136, 'ConfIdManual', '0'),
    (137, 'ConfIdRem', '0'),
    (138, 'ConfConseAuto', '0'),
    (139, 'ConfPermRep', '0'),
    (140, 'ConfNumeroInt', ''),
    (141, 'ConfColonia', ''),
    (142, 'ConfLocalidad', ''),
    (143, 'ConfEstado', ''),
    (144, 'ConfCP', ''),
    (145, 'ConfMunicipio', ''),
    (146, 'ConfRegimen', ''),
    (151, 'ConfRemAut', '0'),
    (152, 'ConfCuenta', ''),
    (153, 'ConfCuentacopia', ''),
    (154, 'ConfSMTPServer', ''),
    (155, 'ConfSMPTUser', ''),
    (156, 'ConfSMTPPass', ''),
    (157, 'ConfSMTPPuerto', ''),
    (158, 'ConfCorreoAut', '0'),
    (159, 'ConfXMLAut', '0'),
    (160, 'ConfBarrasPrioritario', '0'),
    (161, 'ConfSiempreVendedor', '0'),
    (162, 'ConfMotOpc', '0'),
    (163, 'ConfBasBPS', '9600'),
    (164, 'ConfBasDS', 'P'),
    (165, 'ConfDiasCreditoV', '30'),
    (166, 'ConfComprasOverride', '0'),
    (167, 'ConfBasModelo', ''),
    (168, 'ConfNubeVentas', '0'),
    (170, 'ConfNubeProductos', '0'),
    (171, 'ConfNubeExistencias', '0'),
    (173, 'ConfVenApa', '0'),
    (174, 'ConfEAN13', '0'),
    (175, 'ConfMensajeCorreo', ''),
    (176, 'ConfValeCambio', '0'),
    (177, 'ConfMensajeSiempre', '0'),
    (178, 'ConfActPanel', '5'),
    (179, 'ConfIdClientesManual', '0'),
    (180, 'ConfImagenesCodBarras', '0'),
    (181, 'ConfCnn2015', '1'),
    (182, 'ConfRecargas', '0'),
    (183, 'Rec_ClienteIdServ1', ''),
    (184, 'Rec_ClienteIdServ2', ''),
    (185, 'Rec_TiendaIdServ1', ''),
    (186, 'Rec_TiendaIdServ2', ''),
    (187, 'Rec_PDVIdServ1', ''),
    (188, 'Rec_PDVIdServ2', ''),
    (189, 'Rec_CajeroCodigoServ1', ''),
    (190, 'Rec_CajeroCodigoServ2', ''),
    (191, 'Rec_UrlServ1', ''),
    (192, 'Rec_UrlServ2', ''),
    (193, 'Rec_TimeOutServ1', '30'),
    (194, 'Rec_TimeOutServ2', '30'),
    (195, 'Rec_WSDLServ1', ''),
    (196, 'Rec_WSDLServ2', ''),
    (197, 'ConfSumarProductos', '0'),
    (198, 'ConfSuc_Calle', ''),
    (199, 'ConfSuc_NoExt', ''),
    (200, 'ConfSuc_NoInt', ''),
    (201, 'ConfSuc_Colonia', ''),
    (202, 'ConfSuc_Localidad', ''),
    (204, 'ConfSuc_Municipio', ''),
    (205, 'ConfSuc_Estado', ''),
    (207, 'ConfSuc_CP', ''),
    (208, 'ConfCajonSImpresion', '0'),
    (209, 'ConfDescontarPendiente', '0'),
    (210, 'ConfDescontarOrden', '0'),
    (213, 'ConfUsarTLS', '1'),
    (214, 'ConfPrecioEspecialSIVA', '0'),
    (215, 'ConfRetirosAEgresos', '0'),
    (217, 'ConfPais', 'México'),
    (218, 'ConfImagenVentas', '0'),
    (219, 'ConfImagenBusqueda', '0'),
    (222, 'ConfGiro', ''),
    (223, 'ConfActEco', '');

-- Named settings, company-wide (main database) or per workstation (settings database).
CREATE TABLE tbl_app_ConfiguracionV3 (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Valor TEXT COLLATE NOCASE
);
CREATE INDEX IX_ConfiguracionV3_Nombre ON tbl_app_ConfiguracionV3 (Nombre);

INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES
    ('CantidadDefaultVentas', '1'),
    ('PagoTarjetasActivo', '0'),
    ('EVO', '0'),
    ('TimbradoZANT', '0');

-- General setting records: record 0 invoicing, 1 last start date, 2 decimals, 3 card payments.
CREATE TABLE tbl_app_ConfiguracionV2 (
    Id INTEGER PRIMARY KEY,
    Dato1 TEXT COLLATE NOCASE,
    Dato2 TEXT COLLATE NOCASE,
    Dato3 TEXT COLLATE NOCASE,
    Dato4 TEXT COLLATE NOCASE,
    Dato5 TEXT COLLATE NOCASE,
    Dato6 TEXT COLLATE NOCASE,
    Dato7 TEXT COLLATE NOCASE,
    Dato8 TEXT COLLATE NOCASE,
    Dato9 TEXT COLLATE NOCASE,
    Dato10 TEXT COLLATE NOCASE,
    Dato11 TEXT COLLATE NOCASE,
    Dato12 TEXT COLLATE NOCASE,
    Dato13 TEXT COLLATE NOCASE,
    Dato14 TEXT COLLATE NOCASE,
    Dato15 TEXT COLLATE NOCASE,
    Dato16 TEXT COLLATE NOCASE,
    Dato17 TEXT COLLATE NOCASE,
    Dato18 TEXT COLLATE NOCASE,
    Dato19 TEXT COLLATE NOCASE,
    Dato20 TEXT COLLATE NOCASE
);

INSERT INTO tbl_app_ConfiguracionV2 (Id, Dato1, Dato2) VALUES
    (0, '1', '0'),
    (2, '2', NULL);

-- Notice setting records: 1 general intervals, 2 stock notices, 3 transfers, 4 purchases.
CREATE TABLE tbl_app_ConfAvisos (
    Id INTEGER PRIMARY KEY,
    Dato1 TEXT COLLATE NOCASE,
    Dato2 TEXT COLLATE NOCASE,
    Dato3 TEXT COLLATE NOCASE,
    Dato4 TEXT COLLATE NOCASE,
    Dato5 TEXT COLLATE NOCASE,
    Dato6 TEXT COLLATE NOCASE,
    Dato7 TEXT COLLATE NOCASE,
    Dato8 TEXT COLLATE NOCASE,
    Dato9 TEXT COLLATE NOCASE,
    Dato10 TEXT COLLATE NOCASE,
    Dato11 TEXT COLLATE NOCASE,
    Dato12 TEXT COLLATE NOCASE,
    Dato13 TEXT COLLATE NOCASE,
    Dato14 TEXT COLLATE NOCASE,
    Dato15 TEXT COLLATE NOCASE,
    Dato16 TEXT COLLATE NOCASE,
    Dato17 TEXT COLLATE NOCASE,
    Dato18 TEXT COLLATE NOCASE,
    Dato19 TEXT COLLATE NOCASE,
    Dato20 TEXT COLLATE NOCASE
);

INSERT INTO tbl_app_ConfAvisos (Id, Dato1, Dato2, Dato3, Dato4) VALUES
    (1, '3', 'Minutos', '10', 'Minutos'),
    (2, '1', '1', '1', 'Por cada producto'),
    (3, NULL, NULL, NULL, NULL),
    (4, NULL, NULL, NULL, NULL);

CREATE TABLE tbl_app_ConfAvisosUsuarios (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Aviso INTEGER,
    Usuario INTEGER
);
CREATE INDEX IX_ConfAvisosUsuarios_Aviso ON tbl_app_ConfAvisosUsuarios (Aviso, Usuario);

INSERT INTO tbl_app_ConfAvisosUsuarios (Aviso, Usuario) VALUES (2, 1), (3, 1), (4, 1);

-- Users. Password holds the salted hash form; a plain value left by an earlier version is
-- replaced by its hash at the first login that matches it. User 1's password is set, hashed, at
-- the first start from the installation setting of the initial administrator password.
CREATE TABLE tbl_app_usuarios (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Usuario TEXT COLLATE NOCASE,
    Password TEXT,
    Activo INTEGER DEFAULT 1,
    FondoPantalla TEXT,
    Fecha TEXT,
    Estilo INTEGER DEFAULT 0,
    AnchoPAvisos INTEGER DEFAULT 0,
    AutoEAvisos INTEGER DEFAULT 0
);
CREATE INDEX IX_usuarios_Usuario ON tbl_app_usuarios (Usuario);

INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario, Password, Activo) VALUES
    (1, 'Administrador', 'admin', NULL, 1);

-- Per-user option records (Opcion 1 to 35).
CREATE TABLE tbl_app_personalizacion (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    usuario INTEGER,
    Opcion INTEGER,
    Valor1 TEXT COLLATE NOCASE,
    Valor2 TEXT COLLATE NOCASE,
    Valor3 TEXT COLLATE NOCASE,
    Valor4 TEXT COLLATE NOCASE,
    Valor5 TEXT COLLATE NOCASE,
    Valor6 TEXT COLLATE NOCASE,
    Valor7 TEXT COLLATE NOCASE,
    Valor8 TEXT COLLATE NOCASE,
    Valor9 TEXT COLLATE NOCASE,
    Valor10 TEXT COLLATE NOCASE
);
CREATE INDEX IX_personalizacion_usuario ON tbl_app_personalizacion (usuario, Opcion);

-- Per-user visual style and shortcut slots.
CREATE TABLE Tbl_App_ConfApariencia (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Tema TEXT COLLATE NOCASE,
    S1 TEXT COLLATE NOCASE,
    S2 TEXT COLLATE NOCASE,
    S3 TEXT COLLATE NOCASE,
    S4 TEXT COLLATE NOCASE,
    S5 TEXT COLLATE NOCASE,
    S6 TEXT COLLATE NOCASE,
    S7 TEXT COLLATE NOCASE,
    S8 TEXT COLLATE NOCASE,
    S9 TEXT COLLATE NOCASE,
    S10 TEXT COLLATE NOCASE,
    S11 TEXT COLLATE NOCASE,
    S12 TEXT COLLATE NOCASE,
    S13 TEXT COLLATE NOCASE,
    S14 TEXT COLLATE NOCASE,
    S15 TEXT COLLATE NOCASE,
    S16 TEXT COLLATE NOCASE,
    S17 TEXT COLLATE NOCASE,
    S18 TEXT COLLATE NOCASE,
    S19 TEXT COLLATE NOCASE,
    S20 TEXT COLLATE NOCASE,
    S21 TEXT COLLATE NOCASE,
    S22 TEXT COLLATE NOCASE,
    S23 TEXT COLLATE NOCASE,
    S24 TEXT COLLATE NOCASE
);
CREATE INDEX IX_ConfApariencia_Usuario ON Tbl_App_ConfApariencia (Usuario);

-- Companies of the installation; "Principal" is the main company.
CREATE TABLE Tbl_app_empresas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Empresa TEXT COLLATE NOCASE,
    BaseDeDatos TEXT COLLATE NOCASE,
    Sincronizar INTEGER DEFAULT 0,
    ConfiguracionSeparada INTEGER DEFAULT 0
);

INSERT INTO Tbl_app_empresas (Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada) VALUES
    (1, 'Principal', 'ZANT_Caja.mdb', 0, 0);

-- Grants: one row per user and module number.
CREATE TABLE tbl_app_permisos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    Modulo INTEGER
);
CREATE INDEX IX_permisos_Usuario ON tbl_app_permisos (Usuario, Modulo);

-- The catalogue of modules that the settings screen lists: top-level modules (Padre 0) and
-- their options. Every module number a screen or action tests has its row.
CREATE TABLE tbl_app_modulos (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Padre INTEGER DEFAULT 0
);

INSERT INTO tbl_app_modulos (Id, Nombre, Padre) VALUES
    (1, 'Pantalla de Ventas', 0),
    (11, 'Facturación', 0),
    (14, 'Control de Crédito', 0),
    (20, 'Catálogo de Clientes', 0),
    (24, 'Reportes de Ventas', 0),
    (115, 'Reportes de Inventarios', 0),
    (116, 'Reportes de Finanzas', 0),
    (117, 'Reportes de Producción', 0),
    (118, 'Reportes de Catálogos', 0),
    (41, 'Compras', 0),
    (45, 'Catálogo de Productos', 0),
    (51, 'Finanzas', 0),
    (64, 'Configuraciones', 0),
    (72, 'Estilos', 0),
    (75, 'Ayuda y Soporte', 0),
    (81, 'Intercambio de Catálogos', 0),
    (110, 'Producción', 0),
    (2, 'Reimpresión', 1),
    (3, 'Cancelaciones', 1),
    (4, 'Descuentos', 1),
    (5, 'Precio Especial', 1),
    (6, 'Corte de Caja', 1),
    (7, 'Desbloquear Corte de Caja', 1),
    (8, 'Vender a Crédito', 1),
    (9, 'Cotizaciones', 1),
    (10, 'Retiro de Efectivo', 1),
    (78, 'Apartados', 1),
    (79, 'Cambios de Mercancía', 1),
    (84, 'Traspasos', 1),
    (91, 'Cobrar', 1),
    (98, 'Cobro en Efectivo y Dólares', 1),
    (99, 'Cobro con Tarjeta', 1),
    (100, 'Cobro con Cheque y Transferencia', 1),
    (101, 'Vender Abajo del Precio 1', 1),
    (102, 'Vender Abajo del Costo', 1),
    (103, 'Cambiar Nivel de Precio', 1),
    (104, 'Vender de Otro Almacén', 1),
    (137, 'Cobrar Ventas en Cero', 1),
    (139, 'Devolver Productos', 1),
    (140, 'Corte de Caja de Todos los Usuarios', 1),
    (141, 'Remisiones', 1),
    (142, 'Seleccionar Cliente', 1),
    (143, 'Borrar Producto', 1),
    (150, 'Apartados: Abonar', 1),
    (151, 'Apartados: Pagar Totalmente', 1),
    (152, 'Apartados: Cancelar Apartado', 1),
    (153, 'Apartados: Cancelar Pago', 1),
    (154, 'Reimpresión: Ver Notas', 1),
    (155, 'Reimpresión: Forma de Pago', 1),
    (158, 'Venta sin Nota', 1),
    (159, 'Ver Existencias', 1),
    (161, 'Cambiar Impuestos', 1),
    (166, 'Restringir Almacén de Venta', 1),
    (187, 'Vender del Almacén Principal', 1),
    (191, 'Cancelaciones: Opción 191', 1),
    (192, 'Cancelaciones: Opción 192', 1),
    (193, 'Apartados: Eliminar Producto', 1),
    (195, 'Saldo de Monedero sin Costo', 1),
    (196, 'Buscar Productos', 1),
    (197, 'Cancelar Venta', 1),
    (198, 'Cerrar con Productos Capturados', 1),
    (199, 'Seleccionar Vendedor', 1),
    (319, 'Venta por Precio', 1),
    (334, 'Recargas y Servicios', 1),
    (339, 'Cancelaciones: Opción 339', 1),
    (349, 'Asignar Orden de Trabajo', 1),
    (350, 'Abrir Orden de Trabajo', 1),
    (358, 'Cambiar Cantidad', 1),
    (402, 'Producto Genérico', 1),
    (403, 'Cobro por Definir', 1),
    (405, 'Reimpresión: Remisiones', 1),
    (406, 'Reimpresión: Traspasos', 1),
    (407, 'Reimpresión: Retiros de Efectivo', 1),
    (408, 'Pago en Parcialidades', 1),
    (12, 'Generar y Reimprimir Facturas', 11),
    (13, 'Cancelar Facturas', 11),
    (15, 'Crédito: Opción 15', 14),
    (16, 'Historial de Pagos', 14),
    (17, 'Crédito: Opción 17', 14),
    (18, 'Crédito: Opción 18', 14),
    (19, 'Cancelación de Pagos', 14),
    (85, 'Catálogo de Plazos', 14),
    (355, 'Crédito: Opción 355', 14),
    (21, 'Alta de Clientes', 20),
    (22, 'Clientes: Opción 22', 20),
    (23, 'Clientes: Opción 23', 20),
    (194, 'Clientes: Opción 194', 20),
    (80, 'Catálogo de Vendedores/Repartidores', 20),
    (93, 'Seguimiento de Cotizaciones', 20),
    (94, 'Cotizaciones: Cambiar Estado', 20),
    (95, 'Cotizaciones: Modificar Comentarios', 20),
    (96, 'Cotizaciones: Borrar Comentario', 20),
    (97, 'Cotizaciones: Agregar Comentario', 20),
    (120, 'Seguimiento a Cotizaciones', 20),
    (313, 'Correo Masivo', 20),
    (335, 'Entrega de Mercancía', 20),
    (336, 'Entrega de Mercancía: Opción 336', 20),
    (337, 'Entrega de Mercancía: Opción 337', 20),
    (338, 'Reimprimir Entregas', 20),
    (340, 'Órdenes de Trabajo', 20),
    (341, 'Configuración Campos Órdenes de Trabajo', 20),
    (342, 'Órdenes de Trabajo: Opción 342', 20),
    (343, 'Órdenes de Trabajo: Opción 343', 20),
    (344, 'Órdenes de Trabajo: Opción 344', 20),
    (345, 'Órdenes de Trabajo: Opción 345', 20),
    (346, 'Órdenes de Trabajo: Opción 346', 20),
    (347, 'Órdenes de Trabajo: Opción 347', 20),
    (348, 'Órdenes de Trabajo: Opción 348', 20),
    (25, 'Ventas', 24),
    (26, 'Ganancias', 24),
    (27, 'Gráfica de Ventas', 24),
    (28, 'Ventas por Cliente', 24),
    (29, 'Gráfica de Ventas Vs Cobranza', 24),
    (30, 'Ventas por Vendedor', 24),
    (31, 'Movimientos por Producto (KARDEX)', 24),
    (32, 'Corte de Caja Simplificado', 24),
    (86, 'Pagos a Créditos', 24),
    (88, 'Detalle de Notas y Facturas', 24),
    (119, 'Comisiones por Vendedor', 24),
    (121, 'Ventas/Cotizaciones por Proveedor', 24),
    (189, 'Remisiones', 24),
    (190, 'Reporte Diario', 24),
    (201, 'Top Ventas', 24),
    (308, 'Ventas y Ganancias Respecto a Cobranza', 24),
    (315, 'Datos Extras', 24),
    (318, 'Seguimiento a Créditos', 24),
    (353, 'Exportar Ventas', 24),
    (354, 'Apartados', 24),
    (34, 'Existencias', 115),
    (35, 'Resurtido de Mercancía', 115),
    (36, 'Compras', 115),
    (89, 'Traspasos', 115),
    (92, 'Historial Traspasos', 115),
    (144, 'Cambios de Mercancía', 115),
    (164, 'Mermas', 115),
    (351, 'Ajustes por Fecha', 115),
    (352, 'Caducidades', 115),
    (37, 'Gráfica de Diagnóstico', 116),
    (38, 'Flujo de Efectivo', 116),
    (39, 'Saldos de Clientes', 116),
    (40, 'Balance General', 116),
    (33, 'Catálogo de Productos', 118),
    (87, 'Catálogo de Clientes', 118),
    (122, 'Productos para Exportación', 118),
    (42, 'Reimpresiones', 41),
    (43, 'Cancelaciones', 41),
    (44, 'Ajustes', 41),
    (90, 'Modificar Reportes y Comprobantes', 41),
    (107, 'Traspasos entre Almacenes', 41),
    (108, 'Órdenes de Compra', 41),
    (145, 'Devoluciones a Compras', 41),
    (163, 'Inventario Físico', 41),
    (165, 'Catálogo de Motivos Mermas', 41),
    (200, 'Traspaso entre Productos', 41),
    (309, 'Inventario Físico: Ver Existencia y Diferencia', 41),
    (310, 'Inventario Físico: Guardar Conteo', 41),
    (311, 'Inventario Físico: Guardar Captura', 41),
    (312, 'Inventario Físico: Abrir Captura', 41),
    (314, 'Inventario Físico: Historial', 41),
    (379, 'Traspasar desde el Almacén Principal', 41),
    (400, 'Traspasar al Almacén Principal', 41),
    (401, 'Cancelar Traspasos entre Almacenes', 41),
    (46, 'Productos: Agregar', 45),
    (47, 'Productos: Borrar', 45),
    (48, 'Productos: Modificar', 45),
    (49, 'Catálogo de Familias', 45),
    (50, 'Catálogo de Proveedores', 45),
    (68, 'Etiquetas de Código de Barras', 45),
    (109, 'Cambio Masivo de Precios', 45),
    (146, 'Ver Precio 2', 45),
    (147, 'Ver Precio 3', 45),
    (148, 'Ver Precio 4', 45),
    (149, 'Ver Precio 5', 45),
    (157, 'Modificar Existencia', 45),
    (160, 'Ofertas', 45),
    (52, 'Egresos y Otros Ingresos', 51),
    (53, 'Categorías', 51),
    (54, 'Catálogo de Cuentas', 51),
    (55, 'Movimientos en Cuentas', 51),
    (56, 'Catálogo de Activos', 51),
    (57, 'Pasivos', 51),
    (58, 'Control de Pasivos', 51),
    (59, 'Cuentas por Pagar', 51),
    (60, 'Cuentas por Pagar: Estado de Cuenta', 51),
    (61, 'Cuentas por Pagar: Abonar', 51),
    (62, 'Cuentas por Pagar: Pagar Totalmente', 51),
    (63, 'Cuentas por Pagar: Historial', 51),
    (105, 'Control de Cheques Prefechados', 51),
    (65, 'Configuración de Facturación', 64),
    (66, 'Configuración General', 64),
    (67, 'Herramientas', 64),
    (69, 'Configuración Sucursales', 64),
    (70, 'Restaurar Base de Datos ZANT', 64),
    (71, 'Importar Datos desde Excel', 64),
    (76, 'Configuración Almacenes', 64),
    (77, 'Configuración Multiempresa', 64),
    (106, 'Configuración Monedero Electrónico', 64),
    (138, 'Configuración Tipo de Cambio', 64),
    (156, 'Reinicializar Datos', 64),
    (162, 'Configuración Mercadotecnia', 64),
    (188, 'Configuración Datos Extras', 64),
    (321, 'Configuración Recargas y Servicios', 64),
    (322, 'Recargas: General', 64),
    (323, 'Recargas: Activar Servicio', 64),
    (324, 'Recargas: Guardar y Validar', 64),
    (325, 'Recargas: Cambiar Código de Cajero', 64),
    (326, 'Recargas: Cargar Proveedores y Productos', 64),
    (327, 'Recargas: Saldos y Pagos', 64),
    (328, 'Recargas: Obtener Saldos', 64),
    (329, 'Recargas: Enviar', 64),
    (330, 'Recargas: Historial', 64),
    (331, 'Recargas: Reintentar', 64),
    (332, 'Recargas: Consultas RPM', 64),
    (333, 'Recargas: Configuraciones Extras', 64),
    (356, 'Configuración Avisos', 64),
    (357, 'Configuración Pago Tarjetas', 64),
    (73, 'Apariencia', 72),
    (74, 'Seleccionar', 72),
    (82, 'Actualizar Catálogo', 81),
    (83, 'Exportar Catálogo', 81),
    (111, 'Órdenes de Producción', 110),
    (112, 'Asignación de Materiales', 110),
    (113, 'Catálogo de Materiales', 110),
    (114, 'Categorías Materiales', 110),
    (222, 'Precio 1 en Almacén Principal', 1),
    (244, 'Precio 2 en Almacén Principal', 1),
    (265, 'Precio 3 en Almacén Principal', 1),
    (286, 'Precio 4 en Almacén Principal', 1),
    (307, 'Precio 5 en Almacén Principal', 1);

-- Warehouse rights go by the warehouse's position (1 to 20) in the name-ordered list.
WITH RECURSIVE Posiciones (Posicion) AS (
    SELECT 1 UNION ALL SELECT Posicion + 1 FROM Posiciones WHERE Posicion < 20
)
INSERT INTO tbl_app_modulos (Id, Nombre, Padre)
SELECT 166 + Posicion, 'Vender del Almacén ' || Posicion, 1 FROM Posiciones
UNION ALL SELECT 358 + Posicion, 'Traspasar desde el Almacén ' || Posicion, 41 FROM Posiciones
UNION ALL SELECT 379 + Posicion, 'Traspasar al Almacén ' || Posicion, 41 FROM Posiciones;

-- Selling at a price level from a warehouse position; level k starts after its base module.
WITH RECURSIVE Posiciones (Posicion) AS (
    SELECT 1 UNION ALL SELECT Posicion + 1 FROM Posiciones WHERE Posicion < 20
),
Niveles (Nivel, Base) AS (
    SELECT 1, 201 UNION ALL SELECT 2, 223 UNION ALL SELECT 3, 244
    UNION ALL SELECT 4, 265 UNION ALL SELECT 5, 286
)
INSERT INTO tbl_app_modulos (Id, Nombre, Padre)
SELECT Base + Posicion, 'Precio ' || Nivel || ' en Almacén ' || Posicion, 1
FROM Niveles, Posiciones;

-- The administrator of a new installation holds every module.
INSERT INTO tbl_app_permisos (Usuario, Modulo) SELECT 1, Id FROM tbl_app_modulos ORDER BY Id;

-- The single row of document counters, one column per kind.
CREATE TABLE tbl_app_consecutivos (
    Id INTEGER PRIMARY KEY,
    Notas INTEGER DEFAULT 1,
    Productos INTEGER DEFAULT 1,
    Clientes INTEGER DEFAULT 1,
    Monederos INTEGER DEFAULT 1,
    FechaActual TEXT
);

INSERT INTO tbl_app_consecutivos (Id, Notas, Productos) VALUES (1, 1, 1);

-- The product record.
CREATE TABLE tbl_app_productos (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Descripcion TEXT,
    Costo REAL DEFAULT 0,
    Precio1 REAL DEFAULT 0,
    Precio2 REAL DEFAULT 0,
    Precio3 REAL DEFAULT 0,
    Precio4 REAL DEFAULT 0,
    Precio5 REAL DEFAULT 0,
    Precio6 REAL DEFAULT 0,
    Precio7 REAL DEFAULT 0,
    Precio8 REAL DEFAULT 0,
    Precio9 REAL DEFAULT 0,
    Precio10 REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Existencia REAL DEFAULT 0,
    CodigoDeBarras TEXT COLLATE NOCASE,
    Familia INTEGER DEFAULT 0,
    Minimo REAL DEFAULT 0,
    Maximo REAL DEFAULT 0,
    Fraccional INTEGER DEFAULT 0,
    Categoria INTEGER DEFAULT 0,
    TipoProducto INTEGER DEFAULT 1,
    Unidad INTEGER DEFAULT 1,
    TiempoResurtido INTEGER DEFAULT 0,
    Grabable INTEGER DEFAULT 1,
    CodigoProveedor TEXT COLLATE NOCASE,
    ComisionTipo INTEGER DEFAULT 0,
    ComisionCant REAL DEFAULT 0,
    Sellado INTEGER DEFAULT 0,
    Pesado INTEGER DEFAULT 0,
    Monedero REAL DEFAULT 0,
    MonederoTipo INTEGER DEFAULT 0,
    UnidadesPaquete REAL DEFAULT 0,
    Caducidad INTEGER DEFAULT 0,
    DatosExtras INTEGER DEFAULT 0,
    PorcentajeGananciaP1 REAL DEFAULT 0,
    PorcentajeGananciaP2 REAL DEFAULT 0,
    PorcentajeGananciaP3 REAL DEFAULT 0,
    PorcentajeGananciaP4 REAL DEFAULT 0,
    PorcentajeGananciaP5 REAL DEFAULT 0,
    PorcentajeGananciaP6 REAL DEFAULT 0,
    PorcentajeGananciaP7 REAL DEFAULT 0,
    PorcentajeGananciaP8 REAL DEFAULT 0,
    PorcentajeGananciaP9 REAL DEFAULT 0,
    PorcentajeGananciaP10 REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    TipoIEPS INTEGER DEFAULT 0,
    PrecioManual INTEGER DEFAULT 0,
    Inactivo INTEGER DEFAULT 0,
    ISH REAL DEFAULT 0,
    Marca TEXT COLLATE NOCASE,
    MayoreoP2 INTEGER DEFAULT 0,
    MayoreoP3 INTEGER DEFAULT 0,
    MayoreoP4 INTEGER DEFAULT 0,
    MayoreoP5 INTEGER DEFAULT 0,
    MayoreoP6 INTEGER DEFAULT 0,
    MayoreoP7 INTEGER DEFAULT 0,
    MayoreoP8 INTEGER DEFAULT 0,
    MayoreoP9 INTEGER DEFAULT 0,
    MayoreoP10 INTEGER DEFAULT 0,
    MayoreoP2Cantidad REAL DEFAULT 0,
    MayoreoP3Cantidad REAL DEFAULT 0,
    MayoreoP4Cantidad REAL DEFAULT 0,
    MayoreoP5Cantidad REAL DEFAULT 0,
    MayoreoP6Cantidad REAL DEFAULT 0,
    MayoreoP7Cantidad REAL DEFAULT 0,
    MayoreoP8Cantidad REAL DEFAULT 0,
    MayoreoP9Cantidad REAL DEFAULT 0,
    MayoreoP10Cantidad REAL DEFAULT 0,
    BasculaCompras INTEGER DEFAULT 0,
    Dolares INTEGER DEFAULT 0,
    TasaCero INTEGER DEFAULT 0,
    UnidadSAT TEXT COLLATE NOCASE,
    ClaveSAT TEXT COLLATE NOCASE,
    BloquearDescuentos INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    ExSincronizado INTEGER DEFAULT 0,
    -- Auto-parts data: the part's codes, measures, equivalence pattern, place in the store and the
    -- colour (a Windows BGR value) the parts finder paints its row with.
    CodigoParte TEXT COLLATE NOCASE,
    Medidas TEXT COLLATE NOCASE,
    Equivalencia TEXT COLLATE NOCASE,
    Bodega TEXT COLLATE NOCASE,
    Pasillo TEXT COLLATE NOCASE,
    Nivel TEXT COLLATE NOCASE,
    Color INTEGER DEFAULT 0,
    CodigoOriginal TEXT COLLATE NOCASE
);
CREATE INDEX IX_productos_CodigoDeBarras ON tbl_app_productos (CodigoDeBarras);
CREATE INDEX IX_productos_CodigoProveedor ON tbl_app_productos (CodigoProveedor);
CREATE INDEX IX_productos_Nombre ON tbl_app_productos (Nombre);

-- The finder's "contains" search on the name reads the trigrams of the names instead of scanning
-- the catalogue. The triggers keep it in step with every write of a product, whoever makes it.
CREATE VIRTUAL TABLE tbl_app_productos_nombres USING fts5(
    Nombre, content = 'tbl_app_productos', content_rowid = 'Id', tokenize = 'trigram');
CREATE TRIGGER TR_productos_nombres_alta AFTER INSERT ON tbl_app_productos BEGIN
    INSERT INTO tbl_app_productos_nombres (rowid, Nombre) VALUES (new.Id, new.Nombre);
END;
CREATE TRIGGER TR_productos_nombres_baja AFTER DELETE ON tbl_app_productos BEGIN
    INSERT INTO tbl_app_productos_nombres (tbl_app_productos_nombres, rowid, Nombre) VALUES ('delete', old.Id, old.Nombre);
END;
CREATE TRIGGER TR_productos_nombres_cambio AFTER UPDATE OF Id, Nombre ON tbl_app_productos BEGIN
    INSERT INTO tbl_app_productos_nombres (tbl_app_productos_nombres, rowid, Nombre) VALUES ('delete', old.Id, old.Nombre);
    INSERT INTO tbl_app_productos_nombres (rowid, Nombre) VALUES (new.Id, new.Nombre);
END;

-- The customer record.
CREATE TABLE tbl_app_clientes (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    RazonSocial TEXT COLLATE NOCASE,
    RFC TEXT COLLATE NOCASE,
    Direccion TEXT COLLATE NOCASE,
    Numeroext TEXT COLLATE NOCASE,
    Numeroint TEXT COLLATE NOCASE,
    CP TEXT COLLATE NOCASE,
    c_Pais TEXT COLLATE NOCASE,
    Pais TEXT COLLATE NOCASE,
    c_Estado TEXT COLLATE NOCASE,
    Estado TEXT COLLATE NOCASE,
    c_Municipio TEXT COLLATE NOCASE,
    Municipio TEXT COLLATE NOCASE,
    Localidad TEXT COLLATE NOCASE,
    Colonia TEXT COLLATE NOCASE,
    c_Localidad TEXT COLLATE NOCASE,
    c_Colonia TEXT COLLATE NOCASE,
    Ciudad TEXT COLLATE NOCASE,
    Telefono TEXT COLLATE NOCASE,
    Correo TEXT COLLATE NOCASE,
    Correo2 TEXT COLLATE NOCASE,
    Referencia TEXT,
    Categoria INTEGER DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    LimiteCredito REAL DEFAULT 0,
    DiasCredito INTEGER DEFAULT 0,
    TipoDePagoPlazos TEXT COLLATE NOCASE,
    Descuento INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Precio INTEGER DEFAULT 0,
    DescuentoCosto INTEGER DEFAULT 0,
    DescuentoCostoPorcentaje REAL DEFAULT 0,
    UsoCFDi TEXT COLLATE NOCASE,
    RegimenFiscal TEXT COLLATE NOCASE,
    CuentaPago TEXT COLLATE NOCASE,
    NoIdentificacion TEXT COLLATE NOCASE,
    CodigoContable TEXT COLLATE NOCASE,
    IdNomina TEXT COLLATE NOCASE,
    CodigoSegmentoNegocio TEXT COLLATE NOCASE,
    Giro TEXT COLLATE NOCASE,
    Monedero TEXT COLLATE NOCASE,
    Sincronizado INTEGER DEFAULT 0
);
-- The picker lists by name; the catalogue refuses to delete a customer whose card is in use.
CREATE INDEX IX_clientes_Nombre ON tbl_app_clientes (Nombre, Id);
CREATE INDEX IX_clientes_Monedero ON tbl_app_clientes (Monedero);

CREATE TABLE Tbl_App_CategoriasClientes (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE
);
CREATE INDEX IX_clientes_Categoria ON tbl_app_clientes (Categoria);

-- Any number of described values per customer; the picker searches Dato.
CREATE TABLE Tbl_App_ClientesDatosExtras (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER,
    Campo TEXT COLLATE NOCASE,
    Dato TEXT COLLATE NOCASE
);
CREATE INDEX IX_ClientesDatosExtras_Cliente ON Tbl_App_ClientesDatosExtras (Cliente);

-- Named general discounts, kept by the settings screen.
CREATE TABLE tbl_app_descuentos (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Descuento REAL DEFAULT 0
);

-- Salespeople and delivery people; Id from counter kind 5.
CREATE TABLE tbl_app_vendedores (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Direccion TEXT COLLATE NOCASE,
    TelCasa TEXT COLLATE NOCASE,
    TelCelular TEXT COLLATE NOCASE,
    TelAlterno1 TEXT COLLATE NOCASE,
    TelAlterno2 TEXT COLLATE NOCASE,
    Correo TEXT COLLATE NOCASE,
    CampoExtra1 TEXT COLLATE NOCASE,
    CampoExtra2 TEXT COLLATE NOCASE,
    CampoExtra3 TEXT COLLATE NOCASE,
    Sobrecomision REAL DEFAULT 0
);
CREATE INDEX IX_vendedores_Nombre ON tbl_app_vendedores (Nombre);

-- Electronic wallet: one balance row per card, one movement row per credit or payment.
CREATE TABLE Tbl_App_Monedero (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    CodigoMonedero TEXT COLLATE NOCASE,
    Cliente INTEGER DEFAULT 0,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_Monedero_CodigoMonedero ON Tbl_App_Monedero (CodigoMonedero);
CREATE INDEX IX_Monedero_Cliente ON Tbl_App_Monedero (Cliente);

CREATE TABLE tbl_app_KardexMonedero (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    CodigoMonedero TEXT COLLATE NOCASE,
    Nota INTEGER,
    Familia TEXT COLLATE NOCASE,
    CantidadProducto REAL DEFAULT 0,
    Producto TEXT COLLATE NOCASE,
    CantidadAbonada REAL DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    Saldo REAL DEFAULT 0,
    PrecioProducto REAL DEFAULT 0
);
CREATE INDEX IX_KardexMonedero_CodigoMonedero ON tbl_app_KardexMonedero (CodigoMonedero);
CREATE INDEX IX_KardexMonedero_Nota ON tbl_app_KardexMonedero (Nota);

-- Instalment plans offered for credit sales.
CREATE TABLE Tbl_App_Plazos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Meses INTEGER DEFAULT 0,
    Intereses REAL DEFAULT 0,
    Enganche REAL DEFAULT 0
);

-- How customers came to know the shop; a sale keeps the medium's name as text.
CREATE TABLE Tbl_App_Mercadotecnia (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE
);

-- Sale notes: one header row per note and one line row per article.
CREATE TABLE tbl_app_saldos (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Monedero REAL DEFAULT 0,
    SaldoAnterior REAL,
    SaldoActual REAL,
    Iva INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Mercadotecnia TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE DEFAULT '0',
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Apartado INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Sincronizado INTEGER DEFAULT 0,
    DatosEVO TEXT,
    BoucherEVO TEXT,
    SubTotal REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    SaldoMonedero REAL DEFAULT 0,
    FechaFactura TEXT,
    ClienteFactura INTEGER,
    TipoIva TEXT COLLATE NOCASE
);
CREATE INDEX IX_saldos_Cliente ON tbl_app_saldos (Cliente, Fecha);
CREATE INDEX IX_saldos_Fecha ON tbl_app_saldos (Fecha, Id);

CREATE TABLE tbl_app_kardex (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PendientesEntrega REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    PrecioEspecialSIVA REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL,
    Movimiento INTEGER,
    Monedero REAL,
    MonederoId INTEGER,
    Corte INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_kardex_Saldo ON tbl_app_kardex (Saldo);
CREATE INDEX IX_kardex_Codigo ON tbl_app_kardex (Codigo, Fecha);

-- One row per sale note with the cost of its goods: the sum of its lines' quantity times cost.
CREATE VIEW View_App_SaldosConCosto AS
SELECT S.Id, S.Fecha, S.Tipo, S.Cliente, S.Credito, S.Total, S.SubTotal, S.TotalIVA, S.TotalIEPS,
       COALESCE((SELECT SUM(K.Cantidad * K.Costo) FROM tbl_app_kardex K WHERE K.Saldo = S.Id), 0) AS CostoNota
FROM tbl_app_saldos S;

-- Extra sale data: the captions the shop asks for (one row) and the values of each sale, one row
-- per asking line with its product and quantity.
CREATE TABLE Tbl_App_SaldosDatosExtras_Descripciones (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    MostrarSiempre INTEGER DEFAULT 0,
    CantidadAMostrar INTEGER DEFAULT 1,
    Campo1 TEXT COLLATE NOCASE,
    Campo2 TEXT COLLATE NOCASE,
    Campo3 TEXT COLLATE NOCASE,
    Campo4 TEXT COLLATE NOCASE,
    Campo5 TEXT COLLATE NOCASE,
    Campo6 TEXT COLLATE NOCASE,
    Campo7 TEXT COLLATE NOCASE,
    Campo8 TEXT COLLATE NOCASE,
    Campo9 TEXT COLLATE NOCASE,
    Campo10 TEXT COLLATE NOCASE,
    Campo11 TEXT COLLATE NOCASE,
    Campo12 TEXT COLLATE NOCASE,
    Campo13 TEXT COLLATE NOCASE,
    Campo14 TEXT COLLATE NOCASE,
    Campo15 TEXT COLLATE NOCASE,
    Campo16 TEXT COLLATE NOCASE,
    Campo17 TEXT COLLATE NOCASE,
    Campo18 TEXT COLLATE NOCASE,
    Campo19 TEXT COLLATE NOCASE,
    Campo20 TEXT COLLATE NOCASE,
    Campo21 TEXT COLLATE NOCASE,
    Campo22 TEXT COLLATE NOCASE,
    Campo23 TEXT COLLATE NOCASE,
    Campo24 TEXT COLLATE NOCASE,
    Campo25 TEXT COLLATE NOCASE
);
INSERT INTO Tbl_App_SaldosDatosExtras_Descripciones (Id, MostrarSiempre, CantidadAMostrar, Campo1)
    VALUES (1, 0, 1, 'Dato 1');

CREATE TABLE Tbl_App_SaldosDatosExtras (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nota INTEGER,
    Campo1 TEXT COLLATE NOCASE,
    Campo2 TEXT COLLATE NOCASE,
    Campo3 TEXT COLLATE NOCASE,
    Campo4 TEXT COLLATE NOCASE,
    Campo5 TEXT COLLATE NOCASE,
    Campo6 TEXT COLLATE NOCASE,
    Campo7 TEXT COLLATE NOCASE,
    Campo8 TEXT COLLATE NOCASE,
    Campo9 TEXT COLLATE NOCASE,
    Campo10 TEXT COLLATE NOCASE,
    Campo11 TEXT COLLATE NOCASE,
    Campo12 TEXT COLLATE NOCASE,
    Campo13 TEXT COLLATE NOCASE,
    Campo14 TEXT COLLATE NOCASE,
    Campo15 TEXT COLLATE NOCASE,
    Campo16 TEXT COLLATE NOCASE,
    Campo17 TEXT COLLATE NOCASE,
    Campo18 TEXT COLLATE NOCASE,
    Campo19 TEXT COLLATE NOCASE,
    Campo20 TEXT COLLATE NOCASE,
    Campo21 TEXT COLLATE NOCASE,
    Campo22 TEXT COLLATE NOCASE,
    Campo23 TEXT COLLATE NOCASE,
    Campo24 TEXT COLLATE NOCASE,
    Campo25 TEXT COLLATE NOCASE,
    ProductoNom TEXT COLLATE NOCASE,
    ProductoCant REAL DEFAULT 0
);
CREATE INDEX IX_SaldosDatosExtras_Nota ON Tbl_App_SaldosDatosExtras (Nota);

-- The company data the documents print, from the numbered settings.
CREATE VIEW View_App_Datos AS SELECT
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 2) AS NombreEmpresa,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 3) AS Direccion1,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 4) AS Direccion2,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 5) AS Contacto1,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 6) AS Contacto2,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 7) AS Contacto3,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 8) AS Contacto4,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 9) AS Contacto5,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 15) AS RazonSocial,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 16) AS RFC,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 17) AS MensajeTicket,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 36) AS MensajeTicket2,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 37) AS MensajeTicket3,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 140) AS NumeroInt,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 141) AS Colonia,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 142) AS Localidad,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 143) AS Estado,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 144) AS CodigoPostal,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 145) AS Municipio,
    (SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 146) AS Regimen,
    -- The company's logo for the reports' headings; none is stored yet.
    CAST(NULL AS BLOB) AS Logotipo;

-- ---------------------------------------------------------------------------------------------
-- Products and stock: warehouses, stock, kits, extra barcodes, satellite catalogues, history,
-- the cloud change queue and the documents of accepted transfers and purchases.
-- ---------------------------------------------------------------------------------------------

-- Counters of the catalogues and of the documents written here. The Id is the counter kind.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES
    (1, 1), (2, 1), (4, 1), (5, 1), (6, 1), (7, 2), (8, 1), (9, 1), (10, 1), (12, 1), (13, 1), (15, 1),
    (19, 1), (24, 1), (26, 1), (31, 1), (32, 1), (33, 1), (34, 1), (35, 1), (36, 1), (37, 1)
    ON CONFLICT DO NOTHING;

-- Warehouses other than 0 ("Principal", whose stock is tbl_app_productos.Existencia).
CREATE TABLE tbl_app_almacenes (
    Id INTEGER PRIMARY KEY,
    Almacen TEXT COLLATE NOCASE,
    Sincronizado INTEGER DEFAULT 0
);

-- Stock of a product in a warehouse other than 0; no row means 0.
CREATE TABLE tbl_app_existencias (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER NOT NULL,
    Almacen INTEGER NOT NULL,
    Existencia REAL DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IX_existencias_Producto ON tbl_app_existencias (Producto, Almacen);

-- The reasons a physical count can give for a difference; counts keep the text, not the Id.
CREATE TABLE tbl_app_MotivosAjustes (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Motivo TEXT COLLATE NOCASE
);

-- Physical counts: a header numbered by counter kind 23 (Almacen is the warehouse's name, or
-- "Principal") and one line per counted product, with the stock and difference of when the line
-- was captured. A count that corrects the stock leaves its adjustment lines under its number.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (23, 1) ON CONFLICT DO NOTHING;
CREATE TABLE Tbl_App_SaldosInventarioFisico (
    Id INTEGER PRIMARY KEY,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0,
    Total REAL DEFAULT 0,
    Almacen TEXT COLLATE NOCASE
);
CREATE TABLE tbl_app_kardexinventariofisico (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    CBarras TEXT COLLATE NOCASE,
    CProveedor TEXT COLLATE NOCASE,
    Nombre TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Existencia REAL DEFAULT 0,
    Diferencia REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Motivo TEXT COLLATE NOCASE,
    Fecha TEXT
);
CREATE INDEX IX_kardexinventariofisico_Saldo ON tbl_app_kardexinventariofisico (Saldo);
-- Unfinished counts saved under a name, one row per product, to be reopened anywhere.
CREATE TABLE Tbl_App_InvFisGuardado (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Almacen INTEGER DEFAULT 0,
    Codigo INTEGER,
    Cantidad REAL DEFAULT 0,
    Motivo TEXT COLLATE NOCASE
);
CREATE INDEX IX_InvFisGuardado_Nombre ON Tbl_App_InvFisGuardado (Nombre, Codigo);

-- Transfers between the shop's warehouses: a header numbered by counter kind 27 (warehouse Ids,
-- 0 the principal one, and their names) and one line per product moved, the sides named. ExAct is
-- the product's total stock after the move, empty between two warehouses other than the principal.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (27, 1) ON CONFLICT DO NOTHING;
CREATE TABLE Tbl_App_SaldosTraspasosAlmacenes (
    Id INTEGER PRIMARY KEY,
    AlmacenOrigen INTEGER DEFAULT 0,
    AlmacenDestino INTEGER DEFAULT 0,
    AlmacenOrigenNom TEXT COLLATE NOCASE,
    AlmacenDestinoNom TEXT COLLATE NOCASE,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0
);
CREATE TABLE tbl_app_kardextraspasosalmacenes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    Producto TEXT,
    Cantidad REAL DEFAULT 0,
    AlmacenOrigen TEXT COLLATE NOCASE,
    AlmacenDestino TEXT COLLATE NOCASE,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0,
    ExAct REAL
);
CREATE INDEX IX_kardextraspasosalmacenes_Saldo ON tbl_app_kardextraspasosalmacenes (Saldo);
-- The transfers report reads a period's transfers into the checked warehouses.
CREATE INDEX IX_kardextraspasosalmacenes_Destino ON tbl_app_kardextraspasosalmacenes (AlmacenDestino, Fecha);

-- Parts of a kit: Cantidad units of Componente per unit of Producto.
CREATE TABLE tbl_app_componentes (
    Id INTEGER PRIMARY KEY,
    Producto INTEGER NOT NULL,
    Componente INTEGER NOT NULL,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_componentes_Producto ON tbl_app_componentes (Producto);

-- Sub-product rules of the touch sales panel: selling Producto asks for between CantidadMinima
-- and CantidadMaxima articles of the family FamiliaSubProductos.
CREATE TABLE Tbl_App_SubProductos (
    Id INTEGER PRIMARY KEY,
    Producto INTEGER NOT NULL,
    FamiliaSubProductos INTEGER,
    CantidadMinima INTEGER DEFAULT 0,
    CantidadMaxima INTEGER DEFAULT 0
);
CREATE INDEX IX_SubProductos_Producto ON Tbl_App_SubProductos (Producto);

-- Barcodes of a product besides its main one.
CREATE TABLE tbl_app_CodigosDeBarras (
    Id INTEGER PRIMARY KEY,
    Producto INTEGER NOT NULL,
    Codigo TEXT COLLATE NOCASE NOT NULL
);
CREATE INDEX IX_CodigosDeBarras_Codigo ON tbl_app_CodigosDeBarras (Codigo);
CREATE INDEX IX_CodigosDeBarras_Producto ON tbl_app_CodigosDeBarras (Producto);

CREATE TABLE tbl_app_familias (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    -- Default margin of price level 1, in percent.
    Porcentaje INTEGER DEFAULT 0,
    -- Percentage of a product's amount that a sale credits to the customer's wallet.
    PorcentajeMonedero REAL DEFAULT 0,
    MostrarVenGra INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_productos_Familia ON tbl_app_productos (Familia);

CREATE TABLE tbl_app_proveedores (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    RFC TEXT COLLATE NOCASE,
    Direccion TEXT COLLATE NOCASE,
    Telefono TEXT COLLATE NOCASE,
    Correo TEXT COLLATE NOCASE,
    Contacto TEXT COLLATE NOCASE,
    Ciudad TEXT COLLATE NOCASE,
    Estado TEXT COLLATE NOCASE,
    Contacto_Nombre TEXT COLLATE NOCASE,
    Contacto_Telefono TEXT COLLATE NOCASE,
    Contacto_Celular TEXT COLLATE NOCASE,
    Dias_Credito INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_proveedores_Nombre ON tbl_app_proveedores (Nombre);
CREATE INDEX IX_productos_Proveedor ON tbl_app_productos (Proveedor);

-- Units of measure of the catalogue (tbl_app_productos.Unidad).
CREATE TABLE tbl_app_unidades (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    ClaveSAT TEXT COLLATE NOCASE
);

INSERT INTO tbl_app_unidades (Id, Nombre, ClaveSAT) VALUES
    (1, 'Pieza', 'H87'), (2, 'Kilogramo', 'KGM'), (3, 'Litro', 'LTR'), (4, 'Metro', 'MTR'),
    (5, 'Servicio', 'E48')
    ON CONFLICT DO NOTHING;

-- The import's remembered column mapping: one row, one column per mapping list of its two tabs
-- (the sheet column chosen for that field, or empty).
CREATE TABLE Tbl_Hist_ImportacionExcel (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    IDInterno TEXT COLLATE NOCASE,
    NombreProducto TEXT COLLATE NOCASE,
    CodigoProveedor TEXT COLLATE NOCASE,
    Marca TEXT COLLATE NOCASE,
    TxtDolares TEXT COLLATE NOCASE,
    TxtGananciaP1 TEXT COLLATE NOCASE,
    Precio1 TEXT COLLATE NOCASE,
    TxtGananciaP2 TEXT COLLATE NOCASE,
    Precio2 TEXT COLLATE NOCASE,
    TxtMayoreoP2 TEXT COLLATE NOCASE,
    TxtGananciaP3 TEXT COLLATE NOCASE,
    Precio3 TEXT COLLATE NOCASE,
    TxtMayoreoP3 TEXT COLLATE NOCASE,
    TxtGananciaP4 TEXT COLLATE NOCASE,
    Precio4 TEXT COLLATE NOCASE,
    TxtMayoreoP4 TEXT COLLATE NOCASE,
    TxtGananciaP5 TEXT COLLATE NOCASE,
    Precio5 TEXT COLLATE NOCASE,
    TxtMayoreoP5 TEXT COLLATE NOCASE,
    Existencia TEXT COLLATE NOCASE,
    CodigoBarras TEXT COLLATE NOCASE,
    Gravable TEXT COLLATE NOCASE,
    TxtClaveSAT TEXT COLLATE NOCASE,
    UnidadMedida TEXT COLLATE NOCASE,
    Costo TEXT COLLATE NOCASE,
    Familia TEXT COLLATE NOCASE,
    IEPS TEXT COLLATE NOCASE,
    InformacionExtra TEXT COLLATE NOCASE,
    TipoProducto TEXT COLLATE NOCASE,
    Proveedor TEXT COLLATE NOCASE,
    ISH TEXT COLLATE NOCASE,
    Minimo TEXT COLLATE NOCASE,
    Maximo TEXT COLLATE NOCASE,
    TxtCId TEXT COLLATE NOCASE,
    TxtCCategoria TEXT COLLATE NOCASE,
    TxtCNombre TEXT COLLATE NOCASE,
    TxtCTelefono TEXT COLLATE NOCASE,
    TxtCCorreo TEXT COLLATE NOCASE,
    TxtCCorreo2 TEXT COLLATE NOCASE,
    TxtCRazonSocial TEXT COLLATE NOCASE,
    TxtCRFC TEXT COLLATE NOCASE,
    TxtCCalle TEXT COLLATE NOCASE,
    TxtCNumeroExt TEXT COLLATE NOCASE,
    TxtCNumeroInt TEXT COLLATE NOCASE,
    TxtCColonia TEXT COLLATE NOCASE,
    TxtCLocalidad TEXT COLLATE NOCASE,
    TxtCMunicipio TEXT COLLATE NOCASE,
    TxtCEstado TEXT COLLATE NOCASE,
    TxtCCP TEXT COLLATE NOCASE,
    TxtCReferencia TEXT COLLATE NOCASE,
    TxtCCredito TEXT COLLATE NOCASE,
    TxtCLimiteCredito TEXT COLLATE NOCASE,
    TxtCDiasCredito TEXT COLLATE NOCASE,
    TxtCTipoPagoPlazos TEXT COLLATE NOCASE,
    TxtCPrecio TEXT COLLATE NOCASE,
    TxtCDescuento TEXT COLLATE NOCASE,
    TxtCVendedor TEXT COLLATE NOCASE,
    Ganancia TEXT COLLATE NOCASE,
    UnidadesPaquete TEXT COLLATE NOCASE
);

-- One row per changed price or cost.
CREATE TABLE Tbl_Hist_PreciosyCostos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Valor REAL DEFAULT 0,
    Usuario INTEGER,
    Modulo TEXT COLLATE NOCASE
);
CREATE INDEX IX_Hist_PreciosyCostos_Producto ON Tbl_Hist_PreciosyCostos (Producto, Fecha);

-- One row per manual change of a product's stock outside documents.
CREATE TABLE tbl_app_kardexajustes (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Costo REAL,
    Subtotal REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL DEFAULT 0,
    Usuario INTEGER,
    Almacen INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Precio REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Iva REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE
);
CREATE INDEX IX_kardexajustes_Codigo ON tbl_app_kardexajustes (Codigo);
-- The document whose lines made the adjustment (a physical count's number).
ALTER TABLE tbl_app_kardexajustes ADD COLUMN Saldo INTEGER;

-- Movements of products to customers as the previous version kept them (kind, price, delivery
-- note); kept for the history an import brings.
CREATE TABLE Tbl_App_Movimientos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Tipo_Movimiento TEXT COLLATE NOCASE,
    Cliente INTEGER,
    Producto INTEGER,
    Precio REAL DEFAULT 0,
    Fecha TEXT,
    Remision INTEGER
);

-- Changes for the cloud synchronisation outside the system. Id only in the rows of new sale
-- notes (the note's number); every other row keeps its key in Registro.
CREATE TABLE Tbl_Web_Acciones (
    Clave INTEGER PRIMARY KEY AUTOINCREMENT,
    Id INTEGER,
    Tabla TEXT COLLATE NOCASE,
    Accion TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    Registro INTEGER
);

-- Transfers between branches accepted from the companion database.
CREATE TABLE tbl_app_saldosTraspasos (
    Id INTEGER PRIMARY KEY,
    total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Efectivo REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Factura INTEGER DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    SucursalOrigen TEXT COLLATE NOCASE,
    SucursalDestino TEXT COLLATE NOCASE,
    AlmacenOrigen INTEGER DEFAULT 0,
    AlmacenDestino INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    Iva REAL DEFAULT 0,
    TipoIva TEXT COLLATE NOCASE,
    Vendedor INTEGER DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0
);

CREATE TABLE tbl_app_kardexTraspasos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Usuario INTEGER,
    ExAct REAL DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    Iva REAL DEFAULT 0
);
CREATE INDEX IX_kardexTraspasos_Saldo ON tbl_app_kardexTraspasos (Saldo);

CREATE TABLE tbl_app_saldosCompras (
    Id INTEGER PRIMARY KEY,
    total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Proveedor INTEGER DEFAULT 0,
    Documento TEXT COLLATE NOCASE,
    Almacen INTEGER DEFAULT 0,
    Usuario INTEGER,
    TipoPago TEXT COLLATE NOCASE,
    Sincronizado INTEGER DEFAULT 0,
    Serie TEXT COLLATE NOCASE,
    UUID TEXT COLLATE NOCASE,
    Flete REAL DEFAULT 0,
    OtrosGastos REAL DEFAULT 0,
    -- The discount in percent; IVA the purchase's VAT rate in percent (0 when costs carry no taxes).
    Descuento REAL DEFAULT 0,
    IVA REAL DEFAULT 0,
    IVATot REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    IEPS REAL DEFAULT 0
);
CREATE INDEX IX_saldosCompras_Documento ON tbl_app_saldosCompras (Proveedor, Documento);
-- The reprint lists the purchases of a period.
CREATE INDEX IX_saldosCompras_Fecha ON tbl_app_saldosCompras (Fecha);

CREATE TABLE tbl_app_kardexCompras (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Usuario INTEGER,
    ExAct REAL DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    -- The unit cost as invoiced; Precio is the landed unit cost.
    CostoFactura REAL DEFAULT 0
);
CREATE INDEX IX_kardexCompras_Saldo ON tbl_app_kardexCompras (Saldo);

-- Purchase orders. The lines being captured are kept per workstation (Estacion names it) until
-- that workstation stores or cancels its order, and survive closing the screen; a stored order is
-- a header numbered by counter 16 and its lines (Saldo is the order). Existencia and Maximo of a
-- capture row loaded back from a stored order stay empty.
CREATE TABLE tbl_tmp_ordenesdecompra (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Estacion TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    CodigoInterno INTEGER DEFAULT 0,
    CodigoDeBarras TEXT COLLATE NOCASE,
    CodigoDeProveedor TEXT COLLATE NOCASE,
    Nombre TEXT COLLATE NOCASE,
    Costo REAL DEFAULT 0,
    Existencia REAL,
    Maximo REAL
);
CREATE INDEX IX_tmp_ordenesdecompra_Estacion ON tbl_tmp_ordenesdecompra (Estacion);

CREATE TABLE Tbl_App_Saldos_OrdenesDeCompra (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Fecha TEXT,
    Factura TEXT COLLATE NOCASE,
    Cliente INTEGER DEFAULT 0,
    Iva REAL DEFAULT 0,
    TipoIva TEXT COLLATE NOCASE,
    Vendedor INTEGER DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    Credito INTEGER DEFAULT 0,
    FechaPedido TEXT,
    FechaEntrega TEXT,
    TerminosEntrega TEXT COLLATE NOCASE,
    TerminosPago TEXT COLLATE NOCASE,
    LugarEntrega TEXT COLLATE NOCASE,
    CostosExtras REAL DEFAULT 0
);

CREATE TABLE Tbl_App_Kardex_OrdenesDeCompra (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cantidad REAL DEFAULT 0,
    CodigoInterno INTEGER DEFAULT 0,
    CodigoDeBarras TEXT COLLATE NOCASE,
    CodigoDeProveedor TEXT COLLATE NOCASE,
    Nombre TEXT COLLATE NOCASE,
    Costo REAL DEFAULT 0,
    Saldo INTEGER
);
CREATE INDEX IX_Kardex_OrdenesDeCompra_Saldo ON Tbl_App_Kardex_OrdenesDeCompra (Saldo);
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (16, 1) ON CONFLICT DO NOTHING;
-- Purchase captures parked under a name to be reopened on any workstation: the screen's boxes and
-- grid cells as they were shown. Never deleted by the program, only overwritten by name.
CREATE TABLE Tbl_App_ComprasGuardadas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Fecha TEXT,
    Flete TEXT COLLATE NOCASE,
    OtrosGastos TEXT COLLATE NOCASE,
    Descuento TEXT COLLATE NOCASE,
    -- The purchase's VAT rate when costs carry taxes, else "0".
    IVA TEXT COLLATE NOCASE,
    -- 0: no supplier chosen.
    Proveedor INTEGER DEFAULT 0,
    Documento TEXT COLLATE NOCASE,
    Credito INTEGER DEFAULT 0,
    FechaCompra TEXT,
    -- 0: the principal warehouse.
    Almacen INTEGER DEFAULT 0,
    CategoriaEgresos INTEGER,
    PreciosConImpuestos INTEGER DEFAULT 0,
    Utilizar4decimales INTEGER DEFAULT 0
);
CREATE INDEX IX_ComprasGuardadas_Nombre ON Tbl_App_ComprasGuardadas (Nombre);

-- The lines of a parked capture (Saldo), the grid's cells 1 to 12 as text.
CREATE TABLE Tbl_App_ComprasGuardadasDetalle (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo TEXT COLLATE NOCASE,
    Producto TEXT COLLATE NOCASE,
    Cantidad TEXT COLLATE NOCASE,
    CostoFactura TEXT COLLATE NOCASE,
    TotalFactura TEXT COLLATE NOCASE,
    CostoReal TEXT COLLATE NOCASE,
    Precio1 TEXT COLLATE NOCASE,
    Precio1Sugerido TEXT COLLATE NOCASE,
    Precio2 TEXT COLLATE NOCASE,
    Precio3 TEXT COLLATE NOCASE,
    Precio4 TEXT COLLATE NOCASE,
    Precio5 TEXT COLLATE NOCASE
);
CREATE INDEX IX_ComprasGuardadasDetalle_Saldo ON Tbl_App_ComprasGuardadasDetalle (Saldo);

-- Purchase cost of a product at each purchase (written by the purchase screen).
CREATE TABLE Tbl_App_HistorialCostos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER,
    Fecha TEXT,
    Costo REAL DEFAULT 0,
    Compra INTEGER,
    Proveedor INTEGER DEFAULT 0
);
CREATE INDEX IX_HistorialCostos_Producto ON Tbl_App_HistorialCostos (Producto, Fecha);

-- The lines of a cancelled purchase, copied as they stood (their own Id, Saldo the purchase).
CREATE TABLE Tbl_App_KardexComprasCanceladas (
    Id INTEGER PRIMARY KEY,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Usuario INTEGER,
    ExAct REAL DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    CostoFactura REAL DEFAULT 0
);
CREATE INDEX IX_KardexComprasCanceladas_Saldo ON Tbl_App_KardexComprasCanceladas (Saldo);

-- The stock that purchase cancellations and returns to the supplier took out, one row per line.
CREATE TABLE Tbl_App_KardexComprasCanceladasInv (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Usuario INTEGER,
    ExAct REAL,
    Saldo INTEGER,
    Corte INTEGER DEFAULT 0,
    Precio REAL,
    Subtotal REAL,
    Total REAL
);
CREATE INDEX IX_KardexComprasCanceladasInv_Saldo ON Tbl_App_KardexComprasCanceladasInv (Saldo);

-- Lots of a product with their expiry dates, captured when a purchase of it is saved.
CREATE TABLE Tbl_App_Caducidades (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER,
    Lote TEXT COLLATE NOCASE,
    Caducidad TEXT
);
CREATE INDEX IX_Caducidades_Producto ON Tbl_App_Caducidades (Producto);

-- Offers: a date range (both days stored at 00:00:00; the final day counts whole), a money
-- discount, the total quantity that triggers it (0: each product's own quantity) and the order in
-- which the sale tries them.
CREATE TABLE Tbl_App_SaldosOfertas (
    Id INTEGER PRIMARY KEY,
    FechaInicio TEXT,
    FechaFinal TEXT,
    TipoDescuento INTEGER,
    Descuento REAL DEFAULT 0,
    Cantidad REAL DEFAULT 0,
    Prioridad INTEGER DEFAULT 0
);
CREATE INDEX IX_SaldosOfertas_FechaFinal ON Tbl_App_SaldosOfertas (FechaFinal);

CREATE TABLE tbl_app_kardexofertas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Producto INTEGER,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_kardexofertas_Saldo ON tbl_app_kardexofertas (Saldo);

-- Vehicles for auto parts: brands, their models, the models' engines, and the vehicles a product
-- fits (AnoDesplegado: every year of the range, separated by commas).
CREATE TABLE TblCat_Marcas (
    Id INTEGER PRIMARY KEY,
    Marca TEXT COLLATE NOCASE
);

CREATE TABLE TblCat_Modelos (
    Id INTEGER PRIMARY KEY,
    Marca INTEGER,
    Modelo TEXT COLLATE NOCASE
);
CREATE INDEX IX_Modelos_Marca ON TblCat_Modelos (Marca);

CREATE TABLE TblCat_Motores (
    Id INTEGER PRIMARY KEY,
    Marca INTEGER,
    Modelo INTEGER,
    Motor TEXT COLLATE NOCASE
);
CREATE INDEX IX_Motores_Modelo ON TblCat_Motores (Modelo);

CREATE TABLE TblCat_Semejantes (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER,
    Marca INTEGER,
    Modelo INTEGER,
    Motor INTEGER,
    Ano TEXT COLLATE NOCASE,
    AnoDesplegado TEXT COLLATE NOCASE
);
CREATE INDEX IX_Semejantes_Producto ON TblCat_Semejantes (Producto);
CREATE INDEX IX_Semejantes_Modelo ON TblCat_Semejantes (Modelo, Motor);

-- The parts finder: one row per product and vehicle it fits (a product without vehicles once,
-- with empty vehicle columns). Datos is the text the general parts search looks into.
CREATE VIEW View_partes2 AS
SELECT A.Id AS id, A.CodigoParte, A.CodigoProveedor, A.CodigoOriginal, A.Nombre,
       A.Descripcion AS descripcion, M.Marca AS marcaauto, O.Modelo AS modelo, S.Ano AS ano,
       A.Precio1 AS precio1, A.Precio2 AS precio2, A.Precio3 AS precio3, A.Precio4 AS precio4,
       A.Precio5 AS precio5, A.Costo AS costo, A.Dolares, A.Existencia AS existencia,
       A.CodigoDeBarras, A.Bodega, A.Pasillo, A.Nivel, A.Marca AS marca, S.Modelo AS modeloid,
       S.Motor AS motorid, S.AnoDesplegado AS anodesplegado, A.Familia AS familia,
       F.Nombre AS famnom, A.Equivalencia, A.Color, R.Motor AS motor, A.Grabable,
       COALESCE(A.Nombre, '') || ' ' || COALESCE(A.Descripcion, '') || ' ' || COALESCE(A.Medidas, '')
           || ' ' || COALESCE(A.CodigoParte, '') || ' ' || COALESCE(A.CodigoProveedor, '') || ' '
           || COALESCE(A.CodigoOriginal, '') || ' ' || COALESCE(A.Marca, '') || ' '
           || COALESCE(M.Marca, '') || ' ' || COALESCE(O.Modelo, '') || ' ' || COALESCE(R.Motor, '')
           || ' ' || COALESCE(S.AnoDesplegado, '') || ' ' || COALESCE(F.Nombre, '') AS Datos
FROM tbl_app_productos AS A
LEFT JOIN TblCat_Semejantes AS S ON S.Producto = A.Id
LEFT JOIN TblCat_Marcas AS M ON M.Id = S.Marca
LEFT JOIN TblCat_Modelos AS O ON O.Id = S.Modelo
LEFT JOIN TblCat_Motores AS R ON R.Id = S.Motor
LEFT JOIN tbl_app_familias AS F ON F.Id = A.Familia;

-- ---------------------------------------------------------------------------------------------
-- Main window: the balances written at each closing and the daily stock value per family.
-- ---------------------------------------------------------------------------------------------

-- A purchase on credit owed to its supplier; its Id comes from counter 28.
CREATE TABLE IF NOT EXISTS TblCtrl_CuentasxPagar (
    Id INTEGER PRIMARY KEY,
    saldo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Compra INTEGER DEFAULT 0,
    Documento INTEGER DEFAULT 0,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    FechaVencimiento TEXT,
    Pagado INTEGER DEFAULT 0,
    Status TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_CuentasxPagar_Compra ON TblCtrl_CuentasxPagar (Compra);
CREATE INDEX IF NOT EXISTS IX_CuentasxPagar_Proveedor ON TblCtrl_CuentasxPagar (Proveedor, Pagado, FechaVencimiento);
CREATE INDEX IF NOT EXISTS IX_CuentasxPagar_Pagado ON TblCtrl_CuentasxPagar (Pagado, FechaVencimiento);
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (28, 1) ON CONFLICT DO NOTHING;
-- One payment of a payable document (Cuenta); cancelling the payment deletes its row. The cash
-- flow sums them by date.
CREATE TABLE IF NOT EXISTS TblCtrl_KardexCuentasxPagar (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta INTEGER DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    ProveedorNom TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT
);
CREATE INDEX IF NOT EXISTS IX_KardexCuentasxPagar_Cuenta ON TblCtrl_KardexCuentasxPagar (Cuenta);
CREATE INDEX IF NOT EXISTS IX_KardexCuentasxPagar_Fecha ON TblCtrl_KardexCuentasxPagar (Fecha);

-- One credit entry per credit sale or opening balance.
CREATE TABLE IF NOT EXISTS Tbl_App_Credito (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER DEFAULT 0,
    Documento INTEGER DEFAULT 0,
    Cantidad REAL DEFAULT 0,
    saldo REAL DEFAULT 0,
    Fecha TEXT,
    FechaVencimiento TEXT,
    FechaLiquidacion TEXT,
    Pagado INTEGER DEFAULT 0,
    Status TEXT COLLATE NOCASE
);
CREATE INDEX IX_Credito_Cliente ON Tbl_App_Credito (Cliente);

-- Payments received on customer credit.
CREATE TABLE IF NOT EXISTS Tbl_App_SaldosCredito (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cliente INTEGER DEFAULT 0,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    InfoExtra TEXT COLLATE NOCASE
);
CREATE INDEX IX_SaldosCredito_Cliente ON Tbl_App_SaldosCredito (Cliente);

-- One row per closing of the program.
CREATE TABLE Tbl_Hist_CuentasXPagarXCobrar (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    SaldoXPagar REAL DEFAULT 0,
    SaldoXCobrar REAL DEFAULT 0
);

-- The stock value per family (its Id, as text) at a moment: once per date
-- (tbl_app_consecutivos.FechaActual) and at every build of the balance sheet.
CREATE TABLE tbl_hist_mercancias (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    familia TEXT COLLATE NOCASE,
    total REAL DEFAULT 0,
    fecha TEXT
);
CREATE INDEX IX_hist_mercancias_fecha ON tbl_hist_mercancias (fecha);
CREATE INDEX IX_hist_mercancias_familia ON tbl_hist_mercancias (familia, fecha);

-- Stock at cost per family Id over every warehouse: warehouse 0 in the product row, the others in
-- tbl_app_existencias. Products without a family are grouped under family 0.
CREATE VIEW View_App_Mercancias AS
SELECT COALESCE(p.Familia, 0) AS familia,
       SUM((COALESCE(p.Existencia, 0) + COALESCE(e.Otras, 0)) * COALESCE(p.Costo, 0)) AS total
FROM tbl_app_productos AS p
LEFT JOIN (SELECT Producto, SUM(Existencia) AS Otras FROM tbl_app_existencias GROUP BY Producto) AS e
       ON e.Producto = p.Id
GROUP BY COALESCE(p.Familia, 0);

-- ---------------------------------------------------------------------------------------------
-- The sales screen: its tax choices and the layouts of weighed-article labels.
-- ---------------------------------------------------------------------------------------------

-- The taxes the sales screen offers; the one whose rate is ConfIVA is chosen when it opens.
CREATE TABLE tbl_app_impuestos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Porcentaje REAL DEFAULT 0
);
INSERT INTO tbl_app_impuestos (Id, Nombre, Porcentaje) VALUES
    (1, 'IVA 16%', 16), (2, 'IVA 8%', 8), (3, 'IVA 0%', 0)
    ON CONFLICT DO NOTHING;

-- Label layouts of weighed articles (used with ConfEAN13 = '1'), tried in Id order. Positions
-- are 1-based; the identifier is compared as text.
CREATE TABLE Tbl_App_EAN13 (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Longitud INTEGER DEFAULT 0,
    IdentificadorLong INTEGER DEFAULT 0,
    Identificador TEXT COLLATE NOCASE,
    PesoPosicion INTEGER DEFAULT 0,
    PesoEnteros INTEGER DEFAULT 0,
    PesoLongitud INTEGER DEFAULT 0,
    PLUPosicion INTEGER DEFAULT 0,
    PLULongitud INTEGER DEFAULT 0,
    Nombre TEXT COLLATE NOCASE,
    IncluirCeros INTEGER DEFAULT 0
);

-- ---------------------------------------------------------------------------------------------
-- The side tables of a sale: running cash per user, bank accounts and movements, extra data.
-- ---------------------------------------------------------------------------------------------

-- The credit entries of credit sales are numbered by counter kind 11; each entry keeps who made
-- it and whether a cash cut has closed it.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (11, 1) ON CONFLICT DO NOTHING;
ALTER TABLE Tbl_App_Credito ADD COLUMN Usuario INTEGER DEFAULT 0;
ALTER TABLE Tbl_App_Credito ADD COLUMN Corte INTEGER DEFAULT 0;
CREATE INDEX IX_Credito_Vencimiento ON Tbl_App_Credito (Cliente, Pagado, FechaVencimiento);

-- Cash taken by each user since the last cash cut, less withdrawals: one row per user.
CREATE TABLE tbl_tmp_efectivoacumulado (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario INTEGER,
    CantidadAcumulada REAL DEFAULT 0
);
CREATE UNIQUE INDEX IX_efectivoacumulado_Usuario ON tbl_tmp_efectivoacumulado (Usuario);

CREATE TABLE tbl_app_cuentasbancos (
    Id INTEGER PRIMARY KEY,
    Banco TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    RFC TEXT COLLATE NOCASE,
    Saldo REAL DEFAULT 0
);

-- Bank movements: Tipo 1 withdrawal, 2 deposit.
CREATE TABLE tbl_app_bancos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta INTEGER,
    Tipo INTEGER,
    Concepto TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Saldo REAL,
    Fecha TEXT
);
CREATE INDEX IX_bancos_Cuenta ON tbl_app_bancos (Cuenta, Fecha);

-- Every account's balance after each deposit.
CREATE TABLE tbl_hist_bancos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    cuenta INTEGER,
    saldo REAL DEFAULT 0,
    fecha TEXT
);

-- Card payments. One row per result the web card gateway reported, approved or not.
CREATE TABLE Tbl_App_MovimientosTarjetas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Referencia TEXT COLLATE NOCASE,
    Folio TEXT COLLATE NOCASE,
    Terminal TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    Descripcion TEXT COLLATE NOCASE,
    Corte TEXT COLLATE NOCASE,
    Tarjeta TEXT COLLATE NOCASE,
    Aprobacion TEXT COLLATE NOCASE,
    CausaDenegada TEXT COLLATE NOCASE,
    Parcializacion TEXT COLLATE NOCASE,
    TipoPlan TEXT COLLATE NOCASE,
    Diferimiento TEXT COLLATE NOCASE,
    StatusComentario TEXT COLLATE NOCASE,
    Importe TEXT COLLATE NOCASE,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0
);
CREATE INDEX IX_MovimientosTarjetas_Fecha ON Tbl_App_MovimientosTarjetas (Fecha);

-- The number of the last request sent per gateway terminal.
CREATE TABLE Tbl_App_MovimientosTarjetasConsecutivos (
    Terminal TEXT COLLATE NOCASE PRIMARY KEY,
    Consecutivo INTEGER DEFAULT 0
);

-- Card charges that may have reached the card without an outcome the till could record (a
-- terminal sale approved but never confirmed, a gateway result still pending after the last
-- poll), for the cashier and the manager to check with the bank.
CREATE TABLE Tbl_App_CobrosTarjetaPendientes (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0,
    Medio TEXT COLLATE NOCASE,
    Referencia TEXT COLLATE NOCASE,
    Solicitud TEXT COLLATE NOCASE,
    Importe REAL DEFAULT 0,
    Resuelto INTEGER DEFAULT 0
);

-- The terminal transactions of a sale note besides the one its header keeps in DatosEVO, so
-- that a cancellation reverses every card payment of the note.
CREATE TABLE Tbl_App_SaldosTransaccionesEVO (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    TrnId TEXT COLLATE NOCASE
);
CREATE INDEX IX_SaldosTransaccionesEVO_Saldo ON Tbl_App_SaldosTransaccionesEVO (Saldo);

-- ---------------------------------------------------------------------------------------------
-- Credit: the payments taken on credit entries, their lines per entry, and the receipt rows.
-- ---------------------------------------------------------------------------------------------

-- Payment folios are counter kind 21.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (21, 1) ON CONFLICT DO NOTHING;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN Usuario INTEGER DEFAULT 0;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN Corte INTEGER DEFAULT 0;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN FormaDePago TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN CuentaOrdenante TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN RFCEmisorCuentaOrdenante TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN NombreBancoOrdenante TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN NoOperacion TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN Referencia TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN CuentaBeneficiaria TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN RFCBancoCuentaBeneficiaria TEXT COLLATE NOCASE;
-- The payment receipt CFDI issued for the payment, when there is one.
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN Factura TEXT COLLATE NOCASE;
ALTER TABLE Tbl_App_SaldosCredito ADD COLUMN FechaFactura TEXT;
CREATE INDEX IX_SaldosCredito_Fecha ON Tbl_App_SaldosCredito (Cliente, Fecha);

-- The prompt-payment discount is given once per note.
ALTER TABLE Tbl_App_Credito ADD COLUMN DescuentoProntoPago INTEGER DEFAULT 0;
CREATE INDEX IX_Credito_Documento ON Tbl_App_Credito (Documento);

-- One line per credit entry that a payment reached; Saldo is the payment's folio.
CREATE TABLE tbl_app_kardexcredito (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Credito INTEGER,
    Documento INTEGER,
    Cliente INTEGER,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    Status TEXT COLLATE NOCASE,
    TipoPago TEXT COLLATE NOCASE,
    Efectivo REAL,
    Tarjeta REAL,
    Cheque REAL,
    Referencia TEXT COLLATE NOCASE,
    SaldoAnterior REAL DEFAULT 0,
    SaldoActual REAL DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IX_kardexcredito_Saldo ON tbl_app_kardexcredito (Saldo);
CREATE INDEX IX_kardexcredito_Documento ON tbl_app_kardexcredito (Documento);

-- The deposit a credit payment made, so that deleting the payment takes the deposit back.
ALTER TABLE tbl_app_bancos ADD COLUMN PagoCredito INTEGER DEFAULT 0;
CREATE INDEX IX_bancos_PagoCredito ON tbl_app_bancos (PagoCredito);

-- The rows of the document being printed (payment receipts, quotations), each workstation's
-- apart: Estacion names the workstation that filled them.
CREATE TABLE tbl_tmp_Ticket (
    Id INTEGER,
    Estacion TEXT COLLATE NOCASE,
    Codigo TEXT COLLATE NOCASE,
    Nombre TEXT COLLATE NOCASE,
    Precio REAL,
    Cantidad REAL,
    Subtotal REAL,
    Total REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo REAL,
    Costo REAL,
    PrecioEspecial REAL,
    Efectivo REAL,
    Cambio REAL,
    Iva REAL,
    PrecioSIVA REAL,
    TotalIVA REAL,
    Unidad TEXT COLLATE NOCASE,
    CodBarras TEXT COLLATE NOCASE,
    CodProveedor TEXT COLLATE NOCASE,
    IEPS REAL,
    TotalIEPS REAL,
    ISH REAL,
    TotalISH REAL,
    SubTotalIVA REAL,
    Descuento REAL,
    PrecioEspecialSIVA REAL,
    Vendedor TEXT COLLATE NOCASE
);
CREATE INDEX IX_tmp_Ticket_Estacion ON tbl_tmp_Ticket (Estacion);

-- ---------------------------------------------------------------------------------------------
-- Electronic invoicing: its settings, the invoice counter, the stamped invoices and payment
-- receipts, the notes and payments of cancelled ones, and the preview's scratch copies.
-- ---------------------------------------------------------------------------------------------

-- The provider account, the issuer's certificate and key, and the retention rates. The passwords
-- (73, 149, and the mail's 156) are stored protected under the installation key.
INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES
    (71, 'Rfcrac', ''),
    (72, 'Cuentarac', ''),
    (73, 'Passwordrac', ''),
    (147, 'Cerrac', ''),
    (148, 'Keyrac', ''),
    (149, 'KeyClave', ''),
    (150, 'ConfFacturacionReservada', ''),
    (211, 'RetenerIVArac', '0'),
    (212, 'RetenerISRrac', '0');

-- The addresses of the stamping services and the cloud's token come with the installation; the
-- token is kept protected like the passwords.
INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES
    ('UrlTimbradoCFDI33', ''),
    ('UrlTimbradoCFDI32', ''),
    ('UrlTimbradoZANT', ''),
    ('UrlCreditosZANT', ''),
    ('AutorizacionTimbradoZANT', ''),
    ('UrlConexionRemota', ''),
    ('NamespaceTimbrado', 'http://tempuri.org/'),
    ('NamespaceContratosTimbrado', 'http://schemas.datacontract.org'),
    ('UrlVerificacionCFDI', 'https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx'),
    ('PaginaWebFabricante', 'https://www.zant.com.mx');

-- The invoice series and the last invoice number used.
ALTER TABLE tbl_app_consecutivos ADD COLUMN FacturaSerie TEXT COLLATE NOCASE DEFAULT '';
ALTER TABLE tbl_app_consecutivos ADD COLUMN FacturaConsecutivo INTEGER DEFAULT 0;

-- One row per stamped document (invoice or payment receipt). Folio is the number as text (a
-- receipt's ends in "P").
CREATE TABLE Tbl_App_CFDIs (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio TEXT COLLATE NOCASE,
    Serie TEXT COLLATE NOCASE,
    Fecha TEXT COLLATE NOCASE,
    CFDI TEXT,
    VersionTimbrado TEXT COLLATE NOCASE,
    UUID TEXT COLLATE NOCASE,
    FechaTimbrado TEXT COLLATE NOCASE,
    SelloCFD TEXT,
    NumeroDeCertificadoSAT TEXT COLLATE NOCASE,
    SelloSAT TEXT,
    CadenaOriginalTimbre TEXT,
    CertificadoEmisor TEXT COLLATE NOCASE,
    LugarExpedicion TEXT COLLATE NOCASE,
    LeyendaImpresa TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Comentario TEXT,
    CondicionesDePago TEXT COLLATE NOCASE,
    UsoCFDI TEXT COLLATE NOCASE,
    GlobalPerodicidad TEXT COLLATE NOCASE,
    GlobalMeses TEXT COLLATE NOCASE,
    GlobalAno TEXT COLLATE NOCASE,
    TipoProceso TEXT COLLATE NOCASE,
    TipoComite TEXT COLLATE NOCASE,
    ClaveEntidad TEXT COLLATE NOCASE,
    Ambito TEXT COLLATE NOCASE,
    IdContabilidadNacional TEXT COLLATE NOCASE,
    IdContabilidadEstatal TEXT COLLATE NOCASE,
    RegimenReceptor TEXT COLLATE NOCASE,
    Resultado TEXT COLLATE NOCASE,
    MensajeError TEXT,
    CreditosRestantes TEXT COLLATE NOCASE,
    CuentaOrdenante TEXT COLLATE NOCASE,
    RFCEmisorCuentaOrdenante TEXT COLLATE NOCASE,
    NombreBancoOrdenante TEXT COLLATE NOCASE,
    NoOperacion TEXT COLLATE NOCASE,
    Referencia TEXT COLLATE NOCASE,
    CuentaBeneficiaria TEXT COLLATE NOCASE,
    RFCBancoCuentaBeneficiaria TEXT COLLATE NOCASE
);
CREATE INDEX IX_CFDIs_Folio ON Tbl_App_CFDIs (Folio);
CREATE INDEX IX_CFDIs_UUID ON Tbl_App_CFDIs (UUID);

-- Sale notes being invoiced: claimed with the invoice number before stamping, so that no other
-- workstation invoices them meanwhile; the claim goes when the invoice is stored or released.
CREATE TABLE Tbl_App_NotasEnFacturacion (
    Nota INTEGER PRIMARY KEY,
    Folio INTEGER,
    Equipo TEXT COLLATE NOCASE,
    Fecha TEXT COLLATE NOCASE
);
CREATE INDEX IX_NotasEnFacturacion_Folio ON Tbl_App_NotasEnFacturacion (Folio);

-- Invoice headers (one per invoiced note, one in all for a global invoice) and lines, by the
-- invoice number without its series.
CREATE TABLE Tbl_App_SaldosCFDI (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio INTEGER,
    Cliente INTEGER DEFAULT 0,
    RFCCliente TEXT COLLATE NOCASE,
    Subtotal REAL DEFAULT 0,
    IVA REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    TotalConLetra TEXT COLLATE NOCASE,
    ImpuestoNombre TEXT COLLATE NOCASE,
    DescuentoAplicado TEXT COLLATE NOCASE,
    IVARetenido REAL DEFAULT 0,
    TasaIVARetenido REAL DEFAULT 0,
    ISRRetenido REAL DEFAULT 0,
    TasaISRRetenido REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TasaISH REAL DEFAULT 0
);
CREATE INDEX IX_SaldosCFDI_Folio ON Tbl_App_SaldosCFDI (Folio);

CREATE TABLE Tbl_App_KardexCFDI (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio INTEGER,
    Cantidad REAL DEFAULT 0,
    Descripcion TEXT,
    PUnitario REAL DEFAULT 0,
    Importe REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    Codigo INTEGER DEFAULT 0,
    ClaveUnidad TEXT COLLATE NOCASE,
    ClaveSAT TEXT COLLATE NOCASE,
    NoIdentificacion TEXT COLLATE NOCASE,
    IEPS TEXT COLLATE NOCASE,
    IVA TEXT COLLATE NOCASE
);
CREATE INDEX IX_KardexCFDI_Folio ON Tbl_App_KardexCFDI (Folio);

-- Payment receipts: one row per receipt (its Id from counter kind 30) and one per invoice the
-- payment settles.
CREATE TABLE Tbl_App_SaldosCFDIPagos (
    Id INTEGER PRIMARY KEY,
    Folio TEXT COLLATE NOCASE,
    Cliente INTEGER DEFAULT 0,
    RFCCliente TEXT COLLATE NOCASE
);
CREATE INDEX IX_SaldosCFDIPagos_Folio ON Tbl_App_SaldosCFDIPagos (Folio);

CREATE TABLE Tbl_App_KardexCFDIPagos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    IdDocumento TEXT COLLATE NOCASE,
    Folio TEXT COLLATE NOCASE,
    MonedaDR TEXT COLLATE NOCASE,
    MetodoDePagoDR TEXT COLLATE NOCASE,
    NumParcialidad TEXT COLLATE NOCASE,
    ImpSaldoAnt TEXT COLLATE NOCASE,
    ImpPago TEXT COLLATE NOCASE,
    ImpSaldoInsoluto TEXT COLLATE NOCASE,
    FormaDePagoP TEXT COLLATE NOCASE,
    FechaPago TEXT COLLATE NOCASE,
    Cantidad REAL,
    Serie TEXT COLLATE NOCASE,
    Descripcion TEXT,
    PUnitario REAL,
    Importe REAL,
    TipoCambioDR TEXT COLLATE NOCASE,
    Unidad TEXT COLLATE NOCASE,
    Codigo INTEGER,
    ClaveUnidad TEXT COLLATE NOCASE,
    ClaveSAT TEXT COLLATE NOCASE,
    NoIdentificacion TEXT COLLATE NOCASE,
    IVA TEXT COLLATE NOCASE,
    IEPS TEXT COLLATE NOCASE,
    MonedaP TEXT COLLATE NOCASE,
    TipoCambioP TEXT COLLATE NOCASE,
    Monto TEXT COLLATE NOCASE,
    NumOperacion TEXT COLLATE NOCASE,
    RfcEmisorCtaOrd TEXT COLLATE NOCASE,
    NomBancoOrdExt TEXT COLLATE NOCASE,
    CtaOrdenante TEXT COLLATE NOCASE,
    RfcEmisorCtaBen TEXT COLLATE NOCASE,
    CtaBeneficiario TEXT COLLATE NOCASE,
    TipoCadPago TEXT COLLATE NOCASE,
    CertPago TEXT,
    CadPago TEXT,
    SelloPago TEXT
);
CREATE INDEX IX_KardexCFDIPagos_Saldo ON Tbl_App_KardexCFDIPagos (Saldo);

-- The sale-note headers of cancelled invoices as they stood when cancelled (Factura still holds
-- the invoice number), with the date and the user of the cancellation.
CREATE TABLE Tbl_App_SaldosFacturasCanceladas (
    Id INTEGER,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Monedero REAL DEFAULT 0,
    SaldoAnterior REAL,
    SaldoActual REAL,
    Iva INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Mercadotecnia TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE,
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Apartado INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Sincronizado INTEGER DEFAULT 0,
    DatosEVO TEXT,
    BoucherEVO TEXT,
    SubTotal REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    SaldoMonedero REAL DEFAULT 0,
    FechaFactura TEXT,
    ClienteFactura INTEGER,
    TipoIva TEXT COLLATE NOCASE,
    fechacancelacion TEXT,
    UsuarioCancelacion INTEGER DEFAULT 0
);
CREATE INDEX IX_SaldosFacturasCanceladas_Factura ON Tbl_App_SaldosFacturasCanceladas (Factura);

-- The payments of cancelled payment receipts, likewise.
CREATE TABLE tbl_app_saldosCreditofacturascanceladas (
    Id INTEGER,
    Fecha TEXT,
    Cantidad REAL DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    InfoExtra TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE,
    FechaFactura TEXT,
    FormaDePago TEXT COLLATE NOCASE,
    CuentaOrdenante TEXT COLLATE NOCASE,
    RFCEmisorCuentaOrdenante TEXT COLLATE NOCASE,
    NombreBancoOrdenante TEXT COLLATE NOCASE,
    NoOperacion TEXT COLLATE NOCASE,
    Referencia TEXT COLLATE NOCASE,
    CuentaBeneficiaria TEXT COLLATE NOCASE,
    RFCBancoCuentaBeneficiaria TEXT COLLATE NOCASE,
    fechacancelacion TEXT,
    UsuarioCancelacion INTEGER DEFAULT 0
);
CREATE INDEX IX_saldosCreditofacturascanceladas_Factura ON tbl_app_saldosCreditofacturascanceladas (Factura);

-- Every sale header that carries an invoice number, live or of a cancelled invoice; a live row
-- has empty cancellation texts. Readers keep to Factura <> '0'.
CREATE VIEW View_App_FacturasTodas AS
SELECT Id, Total, Descuento, Efectivo, EfectivoPagado, Dolares, TipoDeCambio, Cambio, Tarjeta, Cheque,
       Monedero, SaldoAnterior, SaldoActual, Iva, Tipo, InfoDescuento, InfoExtra, Cuenta, MetodoPago,
       Mercadotecnia, Factura, Credito, Corte, Apartado, Cliente, Vendedor, Usuario, Almacen, Fecha,
       Sincronizado, DatosEVO, BoucherEVO, SubTotal, TotalIVA, TotalIEPS, TotalISH, SaldoMonedero,
       FechaFactura, ClienteFactura, TipoIva, '' AS fechacancelacion, '' AS usuariocancelacion
FROM tbl_app_saldos
UNION ALL
SELECT Id, Total, Descuento, Efectivo, EfectivoPagado, Dolares, TipoDeCambio, Cambio, Tarjeta, Cheque,
       Monedero, SaldoAnterior, SaldoActual, Iva, Tipo, InfoDescuento, InfoExtra, Cuenta, MetodoPago,
       Mercadotecnia, Factura, Credito, Corte, Apartado, Cliente, Vendedor, Usuario, Almacen, Fecha,
       Sincronizado, DatosEVO, BoucherEVO, SubTotal, TotalIVA, TotalIEPS, TotalISH, SaldoMonedero,
       FechaFactura, ClienteFactura, TipoIva, COALESCE(fechacancelacion, '') AS fechacancelacion,
       CAST(UsuarioCancelacion AS TEXT) AS usuariocancelacion
FROM Tbl_App_SaldosFacturasCanceladas;

-- The preview's scratch copies of an invoice, with the columns of the issued tables.
CREATE TABLE Tbl_App_PRE_CFDIs (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio TEXT COLLATE NOCASE,
    Serie TEXT COLLATE NOCASE,
    Fecha TEXT COLLATE NOCASE,
    CFDI TEXT,
    VersionTimbrado TEXT COLLATE NOCASE,
    UUID TEXT COLLATE NOCASE,
    FechaTimbrado TEXT COLLATE NOCASE,
    SelloCFD TEXT,
    NumeroDeCertificadoSAT TEXT COLLATE NOCASE,
    SelloSAT TEXT,
    CadenaOriginalTimbre TEXT,
    CertificadoEmisor TEXT COLLATE NOCASE,
    LugarExpedicion TEXT COLLATE NOCASE,
    LeyendaImpresa TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Comentario TEXT,
    CondicionesDePago TEXT COLLATE NOCASE,
    UsoCFDI TEXT COLLATE NOCASE,
    GlobalPerodicidad TEXT COLLATE NOCASE,
    GlobalMeses TEXT COLLATE NOCASE,
    GlobalAno TEXT COLLATE NOCASE,
    TipoProceso TEXT COLLATE NOCASE,
    TipoComite TEXT COLLATE NOCASE,
    ClaveEntidad TEXT COLLATE NOCASE,
    Ambito TEXT COLLATE NOCASE,
    IdContabilidadNacional TEXT COLLATE NOCASE,
    IdContabilidadEstatal TEXT COLLATE NOCASE,
    RegimenReceptor TEXT COLLATE NOCASE,
    Resultado TEXT COLLATE NOCASE,
    MensajeError TEXT,
    CreditosRestantes TEXT COLLATE NOCASE,
    CuentaOrdenante TEXT COLLATE NOCASE,
    RFCEmisorCuentaOrdenante TEXT COLLATE NOCASE,
    NombreBancoOrdenante TEXT COLLATE NOCASE,
    NoOperacion TEXT COLLATE NOCASE,
    Referencia TEXT COLLATE NOCASE,
    CuentaBeneficiaria TEXT COLLATE NOCASE,
    RFCBancoCuentaBeneficiaria TEXT COLLATE NOCASE
);

CREATE TABLE tbl_app_PRE_saldosCFDI (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio INTEGER,
    Cliente INTEGER DEFAULT 0,
    RFCCliente TEXT COLLATE NOCASE,
    Subtotal REAL DEFAULT 0,
    IVA REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    TotalConLetra TEXT COLLATE NOCASE,
    ImpuestoNombre TEXT COLLATE NOCASE,
    DescuentoAplicado TEXT COLLATE NOCASE,
    IVARetenido REAL DEFAULT 0,
    TasaIVARetenido REAL DEFAULT 0,
    ISRRetenido REAL DEFAULT 0,
    TasaISRRetenido REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TasaISH REAL DEFAULT 0
);

CREATE TABLE tbl_app_PRE_kardexCFDI (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Folio INTEGER,
    Cantidad REAL DEFAULT 0,
    Descripcion TEXT,
    PUnitario REAL DEFAULT 0,
    Importe REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    Codigo INTEGER DEFAULT 0,
    ClaveUnidad TEXT COLLATE NOCASE,
    ClaveSAT TEXT COLLATE NOCASE,
    NoIdentificacion TEXT COLLATE NOCASE,
    IEPS TEXT COLLATE NOCASE,
    IVA TEXT COLLATE NOCASE
);

-- The key of the save that wrote each sale note: a sale whose commit answer was lost is looked
-- up by it before it is written again.
ALTER TABLE tbl_app_saldos ADD COLUMN ClaveDeGuardado TEXT;
CREATE INDEX IX_saldos_ClaveDeGuardado ON tbl_app_saldos (ClaveDeGuardado);

-- Permission profiles: a named set of module numbers copied between users (Id from counter
-- kind 34).
CREATE TABLE Tbl_App_PerfilesUsuarios (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE
);
CREATE TABLE tbl_app_PerfilesUsuariosDetalle (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Perfil INTEGER,
    Permiso INTEGER
);
CREATE INDEX IX_PerfilesUsuariosDetalle_Perfil ON tbl_app_PerfilesUsuariosDetalle (Perfil);


-- ---------------------------------------------------------------------------------------------
-- Delivery notes and branch transfers from the sales screen. Written to be run once even when
-- another change brought the same tables: every table and index here is created only when it is
-- missing.
-- ---------------------------------------------------------------------------------------------

-- Delivery notes ("remisiones"): goods handed over to be charged later. The header has the sale
-- note's layout plus Activa (until a sale charges it) and Nota (the sale that did).
CREATE TABLE IF NOT EXISTS tbl_app_saldosremisiones (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Monedero REAL DEFAULT 0,
    SaldoAnterior REAL,
    SaldoActual REAL,
    Iva INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Mercadotecnia TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE DEFAULT '0',
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Apartado INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Sincronizado INTEGER DEFAULT 0,
    DatosEVO TEXT,
    BoucherEVO TEXT,
    SubTotal REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    SaldoMonedero REAL DEFAULT 0,
    FechaFactura TEXT,
    ClienteFactura INTEGER,
    TipoIva TEXT COLLATE NOCASE,
    Activa INTEGER DEFAULT 1,
    Nota INTEGER DEFAULT 0,
    -- The save that wrote the note: one whose commit answer was lost is looked up by it.
    ClaveDeGuardado TEXT
);

CREATE TABLE IF NOT EXISTS tbl_app_kardexremisiones (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PendientesEntrega REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    PrecioEspecialSIVA REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL,
    Proveedor INTEGER,
    Vendedor INTEGER,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    Usuario INTEGER,
    Almacen INTEGER,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL,
    Movimiento INTEGER,
    Monedero REAL,
    MonederoId INTEGER,
    Corte INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_kardexremisiones_Saldo ON tbl_app_kardexremisiones (Saldo);

-- ---------------------------------------------------------------------------------------------
-- Finance: income and expense movements and their categories (also the reasons of a cash
-- withdrawal). Owned by the finance screens; created only when missing.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tbl_app_categoriasfinanzas (
    Id INTEGER PRIMARY KEY,
    Categoria TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS tbl_app_movimientosfinanzas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Titulo TEXT COLLATE NOCASE,
    Categoria INTEGER,
    Tipo INTEGER,
    SubTotal REAL DEFAULT 0,
    IVA REAL DEFAULT 0,
    Cantidad REAL DEFAULT 0,
    Descripcion TEXT COLLATE NOCASE,
    Fecha TEXT
);
CREATE INDEX IF NOT EXISTS IX_movimientosfinanzas_Fecha ON tbl_app_movimientosfinanzas (Fecha);

-- ---------------------------------------------------------------------------------------------
-- Cash desk: cancelled sale notes and delivery notes, returned lines, cash withdrawals and the
-- card reversals of cancellations. A copy table has every column of its source under the same
-- name, so that a row is copied column by column by name.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE tbl_app_saldoscanceladas (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Monedero REAL DEFAULT 0,
    SaldoAnterior REAL,
    SaldoActual REAL,
    Iva INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Mercadotecnia TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE DEFAULT '0',
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Apartado INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Sincronizado INTEGER DEFAULT 0,
    DatosEVO TEXT,
    BoucherEVO TEXT,
    SubTotal REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    SaldoMonedero REAL DEFAULT 0,
    FechaFactura TEXT,
    ClienteFactura INTEGER,
    TipoIva TEXT COLLATE NOCASE,
    ClaveDeGuardado TEXT,
    FechaCancelacion TEXT,
    UsuarioCancelacion INTEGER,
    Motivo TEXT COLLATE NOCASE
);
CREATE INDEX IX_saldoscanceladas_Fecha ON tbl_app_saldoscanceladas (FechaCancelacion);

CREATE TABLE Tbl_App_KardexCanceladas (
    Id INTEGER PRIMARY KEY,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PendientesEntrega REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    PrecioEspecialSIVA REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL,
    Movimiento INTEGER,
    Monedero REAL,
    MonederoId INTEGER,
    Corte INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_KardexCanceladas_Saldo ON Tbl_App_KardexCanceladas (Saldo);

-- The stock log of cancellations: one row per cancelled line with the stock after it went back.
CREATE TABLE Tbl_App_KardexCanceladasInv (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Precio REAL,
    Cantidad REAL,
    Subtotal REAL,
    Total REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Costo REAL,
    PrecioEspecial REAL,
    Vendedor INTEGER,
    Proveedor INTEGER,
    Iva REAL,
    PrecioSIVA REAL,
    TotalIVA REAL,
    Usuario INTEGER,
    Corte INTEGER DEFAULT 0,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    ExAct REAL,
    Almacen INTEGER,
    IEPS REAL,
    TotalIEPS REAL,
    Monedero REAL,
    MonederoId INTEGER,
    ISH REAL,
    TotalISH REAL,
    SubTotalIVA REAL
);
CREATE INDEX IX_KardexCanceladasInv_Codigo ON Tbl_App_KardexCanceladasInv (Codigo, Fecha);

-- Returned lines: the line's columns with the returned quantity and refund. Id is the returned
-- line's own, repeated when a line is returned in several steps.
CREATE TABLE tbl_app_kardexdevoluciones (
    Id INTEGER,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PendientesEntrega REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    PrecioEspecialSIVA REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL,
    Movimiento INTEGER,
    Monedero REAL,
    MonederoId INTEGER,
    Corte INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    FechaDevolucion TEXT
);
CREATE INDEX IX_kardexdevoluciones_Saldo ON tbl_app_kardexdevoluciones (Saldo);

-- The stock log of returns: one row per return with the stock after it.
CREATE TABLE Tbl_App_KardexDevolucionesInv (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Precio REAL,
    Cantidad REAL,
    Subtotal REAL,
    Total REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Costo REAL,
    PrecioEspecial REAL,
    Vendedor INTEGER,
    Proveedor INTEGER,
    Iva REAL,
    PrecioSIVA REAL,
    TotalIVA REAL,
    Usuario INTEGER,
    Corte INTEGER DEFAULT 0,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    FechaDevolucion TEXT,
    ExAct REAL
);
CREATE INDEX IX_KardexDevolucionesInv_Codigo ON Tbl_App_KardexDevolucionesInv (Codigo, Fecha);

CREATE TABLE Tbl_App_SaldosRemisionesCanceladas (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Monedero REAL DEFAULT 0,
    SaldoAnterior REAL,
    SaldoActual REAL,
    Iva INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    Mercadotecnia TEXT COLLATE NOCASE,
    Factura TEXT COLLATE NOCASE DEFAULT '0',
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Apartado INTEGER DEFAULT 0,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Fecha TEXT,
    Sincronizado INTEGER DEFAULT 0,
    DatosEVO TEXT,
    BoucherEVO TEXT,
    SubTotal REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    SaldoMonedero REAL DEFAULT 0,
    FechaFactura TEXT,
    ClienteFactura INTEGER,
    TipoIva TEXT COLLATE NOCASE,
    Activa INTEGER DEFAULT 1,
    Nota INTEGER DEFAULT 0,
    ClaveDeGuardado TEXT,
    FechaCancelacion TEXT,
    UsuarioCancelacion INTEGER
);

CREATE TABLE tbl_app_kardexRemisionesCanceladas (
    Id INTEGER PRIMARY KEY,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PendientesEntrega REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    PrecioEspecialSIVA REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL,
    Proveedor INTEGER,
    Vendedor INTEGER,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    Usuario INTEGER,
    Almacen INTEGER,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL,
    Movimiento INTEGER,
    Monedero REAL,
    MonederoId INTEGER,
    Corte INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_kardexRemisionesCanceladas_Saldo ON tbl_app_kardexRemisionesCanceladas (Saldo);

-- Cash withdrawals: Motivo is the reason's finance category; the cash cut sets Corte.
CREATE TABLE tbl_app_KardexRetiros (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    Cantidad REAL DEFAULT 0,
    Responsable TEXT COLLATE NOCASE,
    Motivo INTEGER,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IX_KardexRetiros_Fecha ON tbl_app_KardexRetiros (Fecha);

-- Cash that left or came back to a drawer for a row whose cut was already closed: a cancelled or
-- returned note, a cancelled layaway payment (negative: handed back) or a cancelled withdrawal
-- (positive: put back). It belongs to the shift of the user who handled the money, so that
-- user's next cut counts it once and closes it; the closed cut of the original row stays as it was.
CREATE TABLE IF NOT EXISTS tbl_app_movimientoscortecerrado (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Documento INTEGER DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_movimientoscortecerrado_Corte ON tbl_app_movimientoscortecerrado (Usuario, Corte);
CREATE INDEX IF NOT EXISTS IX_movimientoscortecerrado_UsuarioFecha ON tbl_app_movimientoscortecerrado (Usuario, Fecha);
CREATE INDEX IF NOT EXISTS IX_movimientoscortecerrado_Fecha ON tbl_app_movimientoscortecerrado (Fecha);

-- Each card payment a cancellation reversed on the terminal, stored the moment the terminal
-- approved it: a cancellation whose writes then failed completes later without sending it again,
-- and prints the stored voucher.
CREATE TABLE Tbl_App_CancelacionesEVO (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    TrnId TEXT COLLATE NOCASE,
    Voucher TEXT,
    Importe REAL DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Fecha TEXT
);
CREATE UNIQUE INDEX IX_CancelacionesEVO_Saldo ON Tbl_App_CancelacionesEVO (Saldo, TrnId);

-- The next delivery-note number when the numbers are not typed.
ALTER TABLE tbl_app_consecutivos ADD COLUMN Remisiones INTEGER DEFAULT 1;

-- The shop's branches, destinations of the transfers.
CREATE TABLE IF NOT EXISTS tbl_App_Sucursales (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Sucursal TEXT COLLATE NOCASE,
    NomCarpeta TEXT COLLATE NOCASE
);

-- What a transfer sent from the sales screen writes besides what an accepted one does: the
-- discount of the header and the priced columns of the lines that its ticket reads.
ALTER TABLE tbl_app_saldosTraspasos ADD COLUMN Descuento REAL DEFAULT 0;
ALTER TABLE tbl_app_saldosTraspasos ADD COLUMN InfoDescuento TEXT COLLATE NOCASE;
ALTER TABLE tbl_app_kardexTraspasos ADD COLUMN PrecioSIVA REAL DEFAULT 0;
ALTER TABLE tbl_app_kardexTraspasos ADD COLUMN TotalIVA REAL DEFAULT 0;
ALTER TABLE tbl_app_kardexTraspasos ADD COLUMN PrecioEspecial REAL DEFAULT 0;
CREATE INDEX IF NOT EXISTS IX_kardexTraspasos_Codigo ON tbl_app_kardexTraspasos (Codigo);

-- Layaways: goods held for a customer against payments made over time. Cambio is the balance
-- (Abonado - Total), negative while money is owed; Factura the sale note of the pay-off.
CREATE TABLE IF NOT EXISTS tbl_app_saldosapartados (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Total REAL DEFAULT 0,
    Abonado REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Descuento REAL,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    FechaVencimiento TEXT,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER,
    Usuario INTEGER DEFAULT 0,
    Almacen INTEGER DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Cancelado INTEGER DEFAULT 0,
    Factura INTEGER,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Iva REAL,
    TipoIva TEXT COLLATE NOCASE,
    EfectivoPagado REAL,
    ClienteFactura INTEGER,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE,
    ClaveDeGuardado TEXT
);
CREATE INDEX IF NOT EXISTS IX_saldosapartados_Cliente ON tbl_app_saldosapartados (Cliente);
CREATE INDEX IF NOT EXISTS IX_saldosapartados_Clave ON tbl_app_saldosapartados (ClaveDeGuardado);
-- The daily report's layaways of a period.
CREATE INDEX IF NOT EXISTS IX_saldosapartados_Fecha ON tbl_app_saldosapartados (Fecha);

CREATE TABLE IF NOT EXISTS tbl_app_kardexapartados (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    ExAct REAL,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_kardexapartados_Saldo ON tbl_app_kardexapartados (Saldo);

-- Lines of cancelled layaways, copied as they stood.
CREATE TABLE IF NOT EXISTS tbl_app_kardexApartadosCancelados (
    Id INTEGER,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    SubTotalIVA REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Iva REAL DEFAULT 0,
    IEPS REAL DEFAULT 0,
    ISH REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    TotalIEPS REAL DEFAULT 0,
    TotalISH REAL DEFAULT 0,
    PrecioEspecial REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER,
    Comision REAL DEFAULT 0,
    Unidad TEXT COLLATE NOCASE,
    ExAct REAL,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_kardexApartadosCancelados_Saldo ON tbl_app_kardexApartadosCancelados (Saldo);

-- Stock moved by the layaway window (returns, pay-offs), one row per product moved.
CREATE TABLE IF NOT EXISTS Tbl_App_KardexApartadosCanceladosInv (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Precio REAL,
    Cantidad REAL,
    Subtotal REAL,
    Total REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Costo REAL,
    PrecioEspecial REAL,
    Vendedor INTEGER,
    Proveedor INTEGER,
    Iva REAL,
    PrecioSIVA REAL,
    TotalIVA REAL,
    Usuario INTEGER,
    Corte INTEGER DEFAULT 0,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    ExAct REAL
);
CREATE INDEX IF NOT EXISTS IX_KardexApartadosCanceladosInv_Saldo ON Tbl_App_KardexApartadosCanceladosInv (Saldo);

-- Payments of layaways; the cash cut counts those not cancelled.
CREATE TABLE IF NOT EXISTS tbl_app_saldospagosapartados (
    Id INTEGER PRIMARY KEY,
    Apartado INTEGER,
    Cliente INTEGER DEFAULT 0,
    Fecha TEXT,
    Total REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    Transferencia REAL DEFAULT 0,
    Cambio REAL,
    Tipo TEXT COLLATE NOCASE,
    Nota INTEGER,
    Usuario INTEGER DEFAULT 0,
    Cancelado INTEGER DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    Iva REAL,
    TipoIva TEXT COLLATE NOCASE,
    Vendedor INTEGER,
    EfectivoPagado REAL,
    Abonado REAL,
    Descuento REAL
);
CREATE INDEX IF NOT EXISTS IX_saldospagosapartados_Apartado ON tbl_app_saldospagosapartados (Apartado);
CREATE INDEX IF NOT EXISTS IX_saldospagosapartados_Fecha ON tbl_app_saldospagosapartados (Fecha);

-- The short unit name layaway lines keep ("Pza" when empty).
ALTER TABLE tbl_app_unidades ADD COLUMN Abreviatura TEXT COLLATE NOCASE;

-- Counters of layaways (17) and of their payments (25).
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (17, 1), (25, 1) ON CONFLICT DO NOTHING;

-- The counter's documents of every state, for the reprint window: the live table and its
-- cancelled copy. A document that is not cancelled carries the marker '21/12/3000' as its
-- cancellation date. Plain UNION ALL of the two tables so that a condition on Id, Fecha or Saldo
-- reaches each table's index. The reprint window reads the notes with the Ids of their customer
-- and users and names them itself: with no joins the server reads both tables in the order asked
-- and merges them, instead of sorting the wide joined rows; view_app_notastodas adds the names.
-- Each column has the same type in both branches (the CAST), which SQLite needs to merge them too.
CREATE VIEW view_app_notastodassinnombres AS
SELECT
       S.Id, S.Total, S.Descuento, S.Efectivo, S.EfectivoPagado, S.Dolares, S.TipoDeCambio,
       S.Cambio, S.Tarjeta, S.Cheque, S.Monedero, S.SaldoAnterior, S.SaldoActual, S.Iva, S.Tipo,
       S.InfoDescuento, S.InfoExtra, S.Cuenta, S.MetodoPago, S.Mercadotecnia, S.Factura, S.Credito,
       S.Corte, S.Apartado, S.Cliente, S.Vendedor, S.Usuario, S.Almacen, S.Fecha, S.Sincronizado,
       S.DatosEVO, S.BoucherEVO, S.SubTotal, S.TotalIVA, S.TotalIEPS, S.TotalISH, S.SaldoMonedero,
       S.FechaFactura, S.ClienteFactura, S.TipoIva, S.ClaveDeGuardado,
       CAST(0 AS INTEGER) AS UsuarioCancelacion, '21/12/3000' AS fechacancelacion, '' AS Motivo
FROM tbl_app_saldos S
UNION ALL
SELECT
       S.Id, S.Total, S.Descuento, S.Efectivo, S.EfectivoPagado, S.Dolares, S.TipoDeCambio,
       S.Cambio, S.Tarjeta, S.Cheque, S.Monedero, S.SaldoAnterior, S.SaldoActual, S.Iva, S.Tipo,
       S.InfoDescuento, S.InfoExtra, S.Cuenta, S.MetodoPago, S.Mercadotecnia, S.Factura, S.Credito,
       S.Corte, S.Apartado, S.Cliente, S.Vendedor, S.Usuario, S.Almacen, S.Fecha, S.Sincronizado,
       S.DatosEVO, S.BoucherEVO, S.SubTotal, S.TotalIVA, S.TotalIEPS, S.TotalISH, S.SaldoMonedero,
       S.FechaFactura, S.ClienteFactura, S.TipoIva, S.ClaveDeGuardado,
       S.UsuarioCancelacion, COALESCE(S.FechaCancelacion, '') AS fechacancelacion, COALESCE(S.Motivo, '') AS Motivo
FROM tbl_app_saldoscanceladas S;

CREATE VIEW view_app_notastodas AS
SELECT
       N.Id, N.Total, N.Descuento, N.Efectivo, N.EfectivoPagado, N.Dolares, N.TipoDeCambio,
       N.Cambio, N.Tarjeta, N.Cheque, N.Monedero, N.SaldoAnterior, N.SaldoActual, N.Iva, N.Tipo,
       N.InfoDescuento, N.InfoExtra, N.Cuenta, N.MetodoPago, N.Mercadotecnia, N.Factura, N.Credito,
       N.Corte, N.Apartado, N.Cliente, N.Vendedor, N.Usuario, N.Almacen, N.Fecha, N.Sincronizado,
       N.DatosEVO, N.BoucherEVO, N.SubTotal, N.TotalIVA, N.TotalIEPS, N.TotalISH, N.SaldoMonedero,
       N.FechaFactura, N.ClienteFactura, N.TipoIva, N.ClaveDeGuardado,
       COALESCE(C.Nombre, '') AS NomCliente, COALESCE(U.Nombre, '') AS NomUsuario,
       N.fechacancelacion, COALESCE(X.Nombre, '') AS CancelacionUsuario, N.Motivo
FROM view_app_notastodassinnombres N
LEFT JOIN tbl_app_clientes C ON C.Id = N.Cliente
LEFT JOIN tbl_app_usuarios U ON U.Id = N.Usuario
LEFT JOIN tbl_app_usuarios X ON X.Id = N.UsuarioCancelacion AND N.UsuarioCancelacion <> 0;

CREATE VIEW view_app_kardextodas AS
SELECT
       Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, IEPS, ISH,
       TotalIVA, TotalIEPS, TotalISH, PrecioSIVA, Precio, Subtotal, Total, PrecioEspecial,
       PrecioEspecialSIVA, Descuento, Costo, Proveedor, Vendedor, Comision, Unidad, Usuario,
       Almacen, Fecha, Tipo, ExAct, Movimiento, Monedero, MonederoId, Corte, Sincronizado, 0 AS Cancelada
FROM tbl_app_kardex
UNION ALL
SELECT
       Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, IEPS, ISH,
       TotalIVA, TotalIEPS, TotalISH, PrecioSIVA, Precio, Subtotal, Total, PrecioEspecial,
       PrecioEspecialSIVA, Descuento, Costo, Proveedor, Vendedor, Comision, Unidad, Usuario,
       Almacen, Fecha, Tipo, ExAct, Movimiento, Monedero, MonederoId, Corte, Sincronizado, 1 AS Cancelada
FROM Tbl_App_KardexCanceladas;

CREATE VIEW View_App_RemisionesTodas AS
SELECT
       S.Id, S.Total, S.Descuento, S.Efectivo, S.EfectivoPagado, S.Dolares, S.TipoDeCambio,
       S.Cambio, S.Tarjeta, S.Cheque, S.Monedero, S.SaldoAnterior, S.SaldoActual, S.Iva, S.Tipo,
       S.InfoDescuento, S.InfoExtra, S.Cuenta, S.MetodoPago, S.Mercadotecnia, S.Factura, S.Credito,
       S.Corte, S.Apartado, S.Cliente, S.Vendedor, S.Usuario, S.Almacen, S.Fecha, S.Sincronizado,
       S.DatosEVO, S.BoucherEVO, S.SubTotal, S.TotalIVA, S.TotalIEPS, S.TotalISH, S.SaldoMonedero,
       S.FechaFactura, S.ClienteFactura, S.TipoIva, S.Activa, S.Nota,
       COALESCE(C.Nombre, '') AS NomCliente, COALESCE(U.Nombre, '') AS NomUsuario,
       '21/12/3000' AS fechacancelacion, '' AS CancelacionUsuario, '' AS Motivo
FROM tbl_app_saldosremisiones S
LEFT JOIN tbl_app_clientes C ON C.Id = S.Cliente
LEFT JOIN tbl_app_usuarios U ON U.Id = S.Usuario
UNION ALL
SELECT
       S.Id, S.Total, S.Descuento, S.Efectivo, S.EfectivoPagado, S.Dolares, S.TipoDeCambio,
       S.Cambio, S.Tarjeta, S.Cheque, S.Monedero, S.SaldoAnterior, S.SaldoActual, S.Iva, S.Tipo,
       S.InfoDescuento, S.InfoExtra, S.Cuenta, S.MetodoPago, S.Mercadotecnia, S.Factura, S.Credito,
       S.Corte, S.Apartado, S.Cliente, S.Vendedor, S.Usuario, S.Almacen, S.Fecha, S.Sincronizado,
       S.DatosEVO, S.BoucherEVO, S.SubTotal, S.TotalIVA, S.TotalIEPS, S.TotalISH, S.SaldoMonedero,
       S.FechaFactura, S.ClienteFactura, S.TipoIva, S.Activa, S.Nota,
       COALESCE(C.Nombre, '') AS NomCliente, COALESCE(U.Nombre, '') AS NomUsuario,
       COALESCE(S.FechaCancelacion, '') AS fechacancelacion, COALESCE(X.Nombre, '') AS CancelacionUsuario,
       '' AS Motivo
FROM Tbl_App_SaldosRemisionesCanceladas S
LEFT JOIN tbl_app_clientes C ON C.Id = S.Cliente
LEFT JOIN tbl_app_usuarios U ON U.Id = S.Usuario
LEFT JOIN tbl_app_usuarios X ON X.Id = S.UsuarioCancelacion;

CREATE VIEW View_App_KardexRemisionestodas AS
SELECT
       Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, IEPS, ISH,
       TotalIVA, TotalIEPS, TotalISH, PrecioSIVA, Precio, Subtotal, Total, PrecioEspecial,
       PrecioEspecialSIVA, Descuento, Costo, Proveedor, Vendedor, Comision, Unidad, Usuario,
       Almacen, Fecha, Tipo, ExAct, Movimiento, Monedero, MonederoId, Corte, Sincronizado, 0 AS Cancelada
FROM tbl_app_kardexremisiones
UNION ALL
SELECT
       Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, SubTotalIVA, Iva, IEPS, ISH,
       TotalIVA, TotalIEPS, TotalISH, PrecioSIVA, Precio, Subtotal, Total, PrecioEspecial,
       PrecioEspecialSIVA, Descuento, Costo, Proveedor, Vendedor, Comision, Unidad, Usuario,
       Almacen, Fecha, Tipo, ExAct, Movimiento, Monedero, MonederoId, Corte, Sincronizado, 1 AS Cancelada
FROM tbl_app_kardexRemisionesCanceladas;

-- The reprint window lists the cancelled notes by their sale date too.
CREATE INDEX IX_saldoscanceladas_FechaVenta ON tbl_app_saldoscanceladas (Fecha, Id);
CREATE INDEX IF NOT EXISTS IX_saldosremisiones_Fecha ON tbl_app_saldosremisiones (Fecha);

-- Exchanges of goods: the header (Total is the difference, above 0 the shop owes the customer)
-- and one line per product returned ("Entrada", positive quantity) or taken ("Salida", negative).
CREATE TABLE tbl_app_saldoscambios (
    Id INTEGER PRIMARY KEY,
    Total REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Descuento REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Factura TEXT COLLATE NOCASE,
    Iva INTEGER DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    TipoIva TEXT COLLATE NOCASE,
    Cliente INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0,
    FechaFactura TEXT,
    InfoDescuento TEXT COLLATE NOCASE,
    InfoExtra TEXT COLLATE NOCASE,
    ClienteFactura INTEGER,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Cuenta TEXT COLLATE NOCASE,
    MetodoPago TEXT COLLATE NOCASE
);
CREATE INDEX IX_saldoscambios_Fecha ON tbl_app_saldoscambios (Fecha);

CREATE TABLE Tbl_App_KardexCambios (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo INTEGER,
    Nombre TEXT,
    Precio REAL,
    Cantidad REAL,
    Subtotal REAL,
    Total REAL,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    Saldo INTEGER,
    Costo REAL,
    PrecioEspecial REAL,
    Vendedor INTEGER,
    Proveedor INTEGER,
    Iva REAL,
    PrecioSIVA REAL,
    TotalIVA REAL,
    Usuario INTEGER,
    Corte INTEGER DEFAULT 0,
    Comision REAL,
    Unidad TEXT COLLATE NOCASE,
    ExAct REAL
);
CREATE INDEX IX_KardexCambios_Saldo ON Tbl_App_KardexCambios (Saldo);

-- The exchanges' counter and the exchange vouchers' numbers.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (18, 1) ON CONFLICT DO NOTHING;
ALTER TABLE tbl_app_consecutivos ADD COLUMN Vales INTEGER DEFAULT 0;

-- ---------------------------------------------------------------------------------------------
-- Cash cut: the counted amounts of a day and user (-1 in the amounts marks a row holding only the
-- initial fund), the lookups of a shift (the user's open rows) and of a day in every table the cut
-- reads, and the lines the ISH breakdown groups.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE tbl_app_cortedecaja (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0,
    SaldoInicial REAL DEFAULT 0,
    Efectivo REAL DEFAULT 0,
    Tarjeta REAL DEFAULT 0,
    Cheques REAL DEFAULT 0,
    Dolares REAL DEFAULT 0,
    TipoDeCambio REAL DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IX_cortedecaja_Usuario ON tbl_app_cortedecaja (Usuario, Corte);
CREATE INDEX IX_cortedecaja_Fecha ON tbl_app_cortedecaja (Usuario, Fecha);
CREATE INDEX IX_saldos_Corte ON tbl_app_saldos (Usuario, Corte);
CREATE INDEX IX_kardex_Corte ON tbl_app_kardex (Usuario, Corte);
CREATE INDEX IX_kardex_Fecha ON tbl_app_kardex (Fecha);
CREATE INDEX IX_KardexRetiros_Corte ON tbl_app_KardexRetiros (Usuario, Corte);
CREATE INDEX IX_Credito_Corte ON Tbl_App_Credito (Usuario, Corte);
CREATE INDEX IX_Credito_Fecha ON Tbl_App_Credito (Fecha);
CREATE INDEX IX_kardexcredito_Corte ON tbl_app_kardexcredito (Usuario, Corte);
CREATE INDEX IX_kardexcredito_Fecha ON tbl_app_kardexcredito (Fecha);
CREATE INDEX IX_saldoscanceladas_Corte ON tbl_app_saldoscanceladas (Usuario, Corte);
CREATE INDEX IX_saldospagosapartados_Corte ON tbl_app_saldospagosapartados (Usuario, Corte);
-- A day of one user: the user's rows by date, never the user's whole history.
CREATE INDEX IX_saldos_UsuarioFecha ON tbl_app_saldos (Usuario, Fecha);
CREATE INDEX IX_kardex_UsuarioFecha ON tbl_app_kardex (Usuario, Fecha);
CREATE INDEX IX_KardexRetiros_UsuarioFecha ON tbl_app_KardexRetiros (Usuario, Fecha);
CREATE INDEX IX_Credito_UsuarioFecha ON Tbl_App_Credito (Usuario, Fecha);
CREATE INDEX IX_kardexcredito_UsuarioFecha ON tbl_app_kardexcredito (Usuario, Fecha);
CREATE INDEX IX_saldoscanceladas_UsuarioFecha ON tbl_app_saldoscanceladas (Usuario, FechaCancelacion);
CREATE INDEX IX_saldospagosapartados_UsuarioFecha ON tbl_app_saldospagosapartados (Usuario, Fecha);

CREATE VIEW View_App_KardexPCorte AS SELECT
    Id, Saldo, Codigo, Nombre, Cantidad, PrecioSIVA, Iva, IEPS, ISH, TotalIVA, TotalIEPS, TotalISH, Usuario,
    Corte, Fecha
FROM tbl_app_kardex;
-- Quotations: a sale rung up and kept under a name, to be charged later (the sale header's layout
-- plus Nombre; Tipo is the follow-up's status), its lines (the sale line's layout), and the
-- follow-up's dated comments. Counter 20 numbers them; a replaced quotation takes a new number.
CREATE TABLE tbl_app_saldoscotizaciones (
    Id INTEGER PRIMARY KEY,
    Fecha TEXT,
    Cliente INTEGER DEFAULT 0,
    Total REAL DEFAULT 0,
    Nombre TEXT COLLATE NOCASE,
    Vendedor INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    Efectivo REAL DEFAULT 0,
    Credito INTEGER DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Cambio REAL DEFAULT 0,
    Factura TEXT COLLATE NOCASE,
    Iva INTEGER DEFAULT 0,
    TipoIva TEXT COLLATE NOCASE,
    Tarjeta REAL DEFAULT 0,
    Cheque REAL DEFAULT 0,
    EfectivoPagado REAL DEFAULT 0
);
CREATE INDEX IX_saldoscotizaciones_Fecha ON tbl_app_saldoscotizaciones (Fecha);
CREATE INDEX IX_saldoscotizaciones_Nombre ON tbl_app_saldoscotizaciones (Nombre);
CREATE INDEX IX_saldoscotizaciones_Vendedor ON tbl_app_saldoscotizaciones (Vendedor);

CREATE TABLE tbl_app_kardexcotizaciones (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo INTEGER,
    Nombre TEXT,
    Cantidad REAL DEFAULT 0,
    Precio REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Tipo TEXT COLLATE NOCASE,
    PrecioEspecial REAL DEFAULT 0,
    Descuento REAL DEFAULT 0,
    Costo REAL DEFAULT 0,
    Proveedor INTEGER DEFAULT 0,
    Vendedor INTEGER DEFAULT 0,
    Iva REAL DEFAULT 0,
    PrecioSIVA REAL DEFAULT 0,
    TotalIVA REAL DEFAULT 0,
    Usuario INTEGER DEFAULT 0,
    Comision REAL DEFAULT 0,
    Fecha TEXT,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IX_kardexcotizaciones_Saldo ON tbl_app_kardexcotizaciones (Saldo);
CREATE INDEX IX_kardexcotizaciones_Fecha ON tbl_app_kardexcotizaciones (Fecha);

CREATE TABLE tbl_app_ComentariosCot (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cotizacion INTEGER,
    Comentario TEXT COLLATE NOCASE,
    Fecha TEXT,
    Usuario INTEGER
);
CREATE INDEX IX_ComentariosCot_Cotizacion ON tbl_app_ComentariosCot (Cotizacion, Fecha);

-- Deliveries of goods left pending by a sale: one header per delivery (counter 22) and one line
-- per delivered quantity of a sale line (KardexId = tbl_app_kardex.Id).
CREATE TABLE Tbl_App_SaldosEntregaMercancia (
    Id INTEGER PRIMARY KEY,
    Nota INTEGER,
    Fecha TEXT
);
CREATE INDEX IX_SaldosEntregaMercancia_Nota ON Tbl_App_SaldosEntregaMercancia (Nota);
CREATE INDEX IX_SaldosEntregaMercancia_Fecha ON Tbl_App_SaldosEntregaMercancia (Fecha);

CREATE TABLE Tbl_App_KardexEntregaMercancia (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    KardexId INTEGER,
    Cantidad REAL DEFAULT 0,
    Producto TEXT,
    Fecha TEXT,
    Usuario INTEGER,
    IdProd INTEGER,
    Cliente INTEGER
);
CREATE INDEX IX_KardexEntregaMercancia_Saldo ON Tbl_App_KardexEntregaMercancia (Saldo);
CREATE INDEX IX_KardexEntregaMercancia_KardexId ON Tbl_App_KardexEntregaMercancia (KardexId);
-- The same deliveries as the stock saw them (the quantity in stock when each was made).
CREATE TABLE Tbl_App_KardexEntregaMercanciaInv (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    KardexId INTEGER,
    Cantidad REAL DEFAULT 0,
    Producto TEXT,
    Fecha TEXT,
    Usuario INTEGER,
    IdProd INTEGER,
    ExAct REAL
);
CREATE INDEX IX_KardexEntregaMercanciaInv_Saldo ON Tbl_App_KardexEntregaMercanciaInv (Saldo);

-- The pending-notes list reads only the lines still pending, never every sale line.
CREATE INDEX IX_kardex_PendientesEntrega ON tbl_app_kardex (PendientesEntrega, Saldo);

INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (20, 1), (22, 1) ON CONFLICT DO NOTHING;
-- Work orders: the job, its concepts (lines the sales screen assigns), its comments, the captions
-- of its user fields, and the status catalogue ("Terminada" locks an order and lets the sales
-- screen charge it; the first row is a new order's status).
CREATE TABLE tbl_app_OrdenesDeTrabajo (
    Id INTEGER PRIMARY KEY,
    Fecha TEXT,
    FechaVencimiento TEXT,
    Cliente INTEGER,
    Status TEXT COLLATE NOCASE,
    Dato1 TEXT COLLATE NOCASE, Dato2 TEXT COLLATE NOCASE, Dato3 TEXT COLLATE NOCASE,
    Dato4 TEXT COLLATE NOCASE, Dato5 TEXT COLLATE NOCASE, Dato6 TEXT COLLATE NOCASE,
    Dato7 TEXT COLLATE NOCASE, Dato8 TEXT COLLATE NOCASE, Dato9 TEXT COLLATE NOCASE,
    Dato10 TEXT COLLATE NOCASE, Dato11 TEXT COLLATE NOCASE, Dato12 TEXT COLLATE NOCASE,
    Dato13 TEXT COLLATE NOCASE, Dato14 TEXT COLLATE NOCASE, Dato15 TEXT COLLATE NOCASE,
    Dato16 TEXT COLLATE NOCASE, Dato17 TEXT COLLATE NOCASE, Dato18 TEXT COLLATE NOCASE,
    Dato19 TEXT COLLATE NOCASE, Dato20 TEXT COLLATE NOCASE,
    Nota INTEGER,
    Usuario INTEGER
);
CREATE INDEX IX_OrdenesDeTrabajo_Fecha ON tbl_app_OrdenesDeTrabajo (Fecha);

CREATE TABLE tbl_app_OrdenesDeTrabajo_Status (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE
);
INSERT INTO tbl_app_OrdenesDeTrabajo_Status (Nombre) VALUES
    ('Abierta'), ('En Proceso'), ('En Espera de Refacciones'), ('Terminada');

CREATE TABLE tbl_app_OrdenesDeTrabajo_Conceptos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Codigo TEXT COLLATE NOCASE,
    Nombre TEXT,
    Cantidad REAL,
    Precio REAL,
    Subtotal REAL,
    PrecioSIVA REAL,
    Descuento REAL,
    Total REAL,
    Almacen INTEGER DEFAULT 0
);
CREATE INDEX IX_OrdenesDeTrabajo_Conceptos_Saldo ON tbl_app_OrdenesDeTrabajo_Conceptos (Saldo);

CREATE TABLE Tbl_App_OrdenesDeTrabajo_Comentarios (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER,
    Comentario TEXT,
    Fecha TEXT,
    Usuario INTEGER
);
CREATE INDEX IX_OrdenesDeTrabajo_Comentarios_Saldo ON Tbl_App_OrdenesDeTrabajo_Comentarios (Saldo);

CREATE TABLE Tbl_App_OrdenesDeTrabajo_Campos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Campo1 TEXT COLLATE NOCASE, Campo2 TEXT COLLATE NOCASE, Campo3 TEXT COLLATE NOCASE,
    Campo4 TEXT COLLATE NOCASE, Campo5 TEXT COLLATE NOCASE, Campo6 TEXT COLLATE NOCASE,
    Campo7 TEXT COLLATE NOCASE, Campo8 TEXT COLLATE NOCASE, Campo9 TEXT COLLATE NOCASE,
    Campo10 TEXT COLLATE NOCASE, Campo11 TEXT COLLATE NOCASE, Campo12 TEXT COLLATE NOCASE,
    Campo13 TEXT COLLATE NOCASE, Campo14 TEXT COLLATE NOCASE, Campo15 TEXT COLLATE NOCASE,
    Campo16 TEXT COLLATE NOCASE, Campo17 TEXT COLLATE NOCASE, Campo18 TEXT COLLATE NOCASE,
    Campo19 TEXT COLLATE NOCASE, Campo20 TEXT COLLATE NOCASE,
    CamposAMostrar INTEGER DEFAULT 5
);
INSERT INTO Tbl_App_OrdenesDeTrabajo_Campos (Campo1, Campo2, Campo3, Campo4, Campo5, Campo6, Campo7, Campo8,
    Campo9, Campo10, Campo11, Campo12, Campo13, Campo14, Campo15, Campo16, Campo17, Campo18, Campo19, Campo20,
    CamposAMostrar) VALUES
    ('Equipo', 'Marca', 'Modelo', 'No. de Serie', 'Falla Reportada', 'Campo 6', 'Campo 7', 'Campo 8', 'Campo 9',
     'Campo 10', 'Campo 11', 'Campo 12', 'Campo 13', 'Campo 14', 'Campo 15', 'Campo 16', 'Campo 17', 'Campo 18',
     'Campo 19', 'Campo 20', 5);

-- The work orders' counter.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (14, 1) ON CONFLICT DO NOTHING;

-- Sender accounts and test addresses of the mass e-mail; Pass is kept protected under the
-- installation key (a plain value of older data is still read).
CREATE TABLE Tbl_App_CorreosCorreoMasivo (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Correo TEXT COLLATE NOCASE,
    Relays INTEGER DEFAULT 0,
    Prueba INTEGER DEFAULT 0,
    Host TEXT COLLATE NOCASE,
    Usuario TEXT COLLATE NOCASE,
    Pass TEXT,
    Puerto TEXT COLLATE NOCASE
);
-- The labels screen's work list: one list for the whole company database, kept until cleared.
CREATE TABLE tbl_Tmp_etiquetas (
    Identificador INTEGER PRIMARY KEY AUTOINCREMENT,
    Id INTEGER,
    Nombre TEXT COLLATE NOCASE,
    Cantidad INTEGER DEFAULT 0,
    Familia TEXT COLLATE NOCASE,
    Proveedor TEXT COLLATE NOCASE,
    CodigoBarras TEXT COLLATE NOCASE,
    CodigoProveedor TEXT COLLATE NOCASE
);

-- The labels being printed, one row per label, each workstation's apart: Estacion names the
-- workstation that filled them (two printing at once never print each other's labels).
CREATE TABLE tbl_App_etiquetas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Estacion TEXT COLLATE NOCASE,
    Codigo TEXT COLLATE NOCASE,
    Nombre TEXT COLLATE NOCASE,
    Precio TEXT COLLATE NOCASE,
    CodigoB TEXT COLLATE NOCASE,
    Precio2 TEXT COLLATE NOCASE,
    Precio3 TEXT COLLATE NOCASE,
    Precio4 TEXT COLLATE NOCASE,
    Precio5 TEXT COLLATE NOCASE,
    CodigoProveedor TEXT COLLATE NOCASE
);
CREATE INDEX IX_App_etiquetas_Estacion ON tbl_App_etiquetas (Estacion);
-- Catalogue exchange, global search and the diagnosis window.
-- ---------------------------------------------------------------------------------------------

-- Who ran which data movement (the catalogue download), to the minute.
CREATE TABLE IF NOT EXISTS tbl_app_RastreoDeMovimientos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario TEXT COLLATE NOCASE,
    Fecha TEXT,
    Movimiento TEXT COLLATE NOCASE
);

-- Finance: fixed assets, liabilities, their movements and balance snapshots. Shared with the cash
-- desk and the finance screens; created only when missing.
CREATE TABLE IF NOT EXISTS tbl_app_activos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre TEXT COLLATE NOCASE,
    Precio REAL DEFAULT 0,
    PrecioReVenta REAL DEFAULT 0,
    TiempoVida INTEGER DEFAULT 0,
    Fecha TEXT
);

CREATE TABLE IF NOT EXISTS tbl_app_pasivos (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Saldo REAL DEFAULT 0,
    Fecha TEXT
);

CREATE TABLE IF NOT EXISTS Tbl_App_MovimientosPasivos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Pasivo INTEGER,
    Tipo TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    Saldo REAL
);

CREATE TABLE IF NOT EXISTS tbl_hist_pasivos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Pasivo INTEGER,
    Saldo REAL DEFAULT 0,
    Fecha TEXT
);
CREATE INDEX IF NOT EXISTS IX_hist_pasivos_Pasivo ON tbl_hist_pasivos (Pasivo, Fecha);
CREATE INDEX IF NOT EXISTS IX_hist_bancos_cuenta ON tbl_hist_bancos (cuenta, fecha);

-- Post-dated cheques the shop has issued, kept until they are cashed; Status is "Activo" for the
-- whole life of the row.
CREATE TABLE IF NOT EXISTS Tbl_App_Cheques (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NoCheque TEXT COLLATE NOCASE,
    Cuenta INTEGER,
    Cantidad REAL DEFAULT 0,
    Proveedor TEXT COLLATE NOCASE,
    FechaEmision TEXT,
    FechaVencimiento TEXT,
    Status TEXT COLLATE NOCASE
);

-- The global search's "contains" on customer names reads their trigrams, as the product finder
-- does; the triggers keep it in step with every write of a customer.
CREATE VIRTUAL TABLE tbl_app_clientes_nombres USING fts5(
    Nombre, content = 'tbl_app_clientes', content_rowid = 'Id', tokenize = 'trigram');
CREATE TRIGGER TR_clientes_nombres_alta AFTER INSERT ON tbl_app_clientes BEGIN
    INSERT INTO tbl_app_clientes_nombres (rowid, Nombre) VALUES (new.Id, new.Nombre);
END;
CREATE TRIGGER TR_clientes_nombres_baja AFTER DELETE ON tbl_app_clientes BEGIN
    INSERT INTO tbl_app_clientes_nombres (tbl_app_clientes_nombres, rowid, Nombre) VALUES ('delete', old.Id, old.Nombre);
END;
CREATE TRIGGER TR_clientes_nombres_cambio AFTER UPDATE OF Id, Nombre ON tbl_app_clientes BEGIN
    INSERT INTO tbl_app_clientes_nombres (tbl_app_clientes_nombres, rowid, Nombre) VALUES ('delete', old.Id, old.Nombre);
    INSERT INTO tbl_app_clientes_nombres (rowid, Nombre) VALUES (new.Id, new.Nombre);
END;

-- The program's functions for the global search: the Id selects the main window's action, tags
-- are further words that find it.
CREATE TABLE Tbl_App_Funciones (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Seccion TEXT COLLATE NOCASE,
    tags TEXT COLLATE NOCASE
);
INSERT INTO Tbl_App_Funciones (Id, Nombre, Seccion, tags) VALUES
    (1, 'Pantalla de Ventas', 'Ventas', 'cobrar caja vender ticket punto de venta'),
    (2, 'Entrega de Mercancía', 'Ventas', 'entregas remisiones'),
    (3, 'Órdenes de Trabajo', 'Ventas', 'servicio taller reparacion'),
    (4, 'Cambios de Mercancía', 'Ventas', 'cambio devolucion cliente'),
    (5, 'Corte de Caja', 'Ventas', 'cierre caja efectivo arqueo'),
    (6, 'Historial Traspasos', 'Ventas', 'sucursales envio'),
    (7, 'Facturación', 'Facturación', 'cfdi factura timbrar sat'),
    (8, 'Control de Crédito', 'Crédito', 'credito abonos fiado'),
    (9, 'Apartados', 'Crédito', 'apartado enganche'),
    (10, 'Catálogo de Plazos', 'Crédito', 'plazos pagos'),
    (11, 'Catálogo de Clientes', 'Crédito', 'clientes alta'),
    (12, 'Catálogo de Vendedores/Repartidores', 'Crédito', 'vendedores repartidores'),
    (13, 'Catálogo de Productos', 'Inventarios', 'articulos mercancia alta precios'),
    (14, 'Compras', 'Inventarios', 'compra proveedor entrada'),
    (15, 'Órdenes de Compra', 'Inventarios', 'pedido proveedor'),
    (16, 'Inventario Físico', 'Inventarios', 'conteo inventario'),
    (17, 'Traspasos entre Almacenes', 'Inventarios', 'almacen traspaso'),
    (18, 'Devoluciones a Compras', 'Inventarios', 'devolucion proveedor'),
    (19, 'Catálogo de Proveedores', 'Inventarios', 'proveedores alta'),
    (20, 'Egresos y Otros Ingresos', 'Finanzas', 'gastos ingresos egresos'),
    (21, 'Movimientos en Cuentas', 'Finanzas', 'banco deposito retiro'),
    (22, 'Control de Cheques Prefechados', 'Finanzas', 'cheques'),
    (23, 'Catálogo de Cuentas', 'Finanzas', 'bancos cuentas'),
    (24, 'Control de Pasivos', 'Finanzas', 'deudas pasivos'),
    (25, 'Cuentas por Pagar', 'Finanzas', 'pagos proveedores deudas'),
    (26, 'Órdenes de Producción', 'Producción', 'fabricar produccion'),
    (27, 'Asignación de Materiales', 'Producción', 'materiales asignar'),
    (28, 'Catálogo de Materiales', 'Producción', 'materias primas'),
    (29, 'Ventas', 'Reportes de Ventas', 'ventas del dia reporte'),
    (30, 'Ganancias', 'Reportes de Ventas', 'utilidad ganancia familias'),
    (31, 'Gráfica de Ventas', 'Reportes de Ventas', 'grafica ventas'),
    (32, 'Ventas por Cliente', 'Reportes de Ventas', 'ventas clientes reporte'),
    (33, 'Gráfica de Ventas Vs Cobranza', 'Reportes de Ventas', 'cobranza grafica'),
    (34, 'Ventas por Vendedor', 'Reportes de Ventas', 'vendedor reporte'),
    (35, 'Corte de Caja Simplificado', 'Reportes de Ventas', 'corte simplificado'),
    (36, 'Ventas/Cotizaciones por Proveedor', 'Reportes de Ventas', 'proveedor cotizaciones'),
    (37, 'Comisiones por Vendedor', 'Reportes', 'comisiones'),
    (38, 'Detalle de Notas y Facturas', 'Reportes', 'notas facturas detalle'),
    (39, 'Seguimiento a Cotizaciones', 'Reportes', 'cotizaciones seguimiento'),
    (40, 'Cambios de Mercancía', 'Reportes de Ventas', 'cambios reporte'),
    (41, 'Remisiones', 'Reportes de Ventas', 'remisiones reporte'),
    (42, 'Reporte Diario', 'Reportes de Ventas', 'diario reporte'),
    (43, 'Apartados', 'Reportes de Ventas', 'apartados reporte'),
    (44, 'Top Ventas', 'Reportes de Ventas', 'mas vendidos top'),
    (45, 'Ventas y Ganancias Respecto a Cobranza', 'Reportes de Ventas', 'ganancias cobranza'),
    (46, 'Datos Extras', 'Reportes de Ventas', 'datos extras reporte'),
    (47, 'Existencias', 'Reportes de Inventarios', 'existencias stock inventario'),
    (48, 'Movimientos por Producto (KARDEX)', 'Reportes de Inventarios', 'kardex movimientos'),
    (49, 'Etiquetas de Código de Barras', 'Reportes de Inventarios', 'etiquetas codigo barras imprimir'),
    (50, 'Resurtido de Mercancía', 'Reportes de Inventarios', 'resurtir minimos'),
    (51, 'Compras', 'Reportes de Inventarios', 'compras reporte'),
    (52, 'Traspasos', 'Reportes', 'traspasos reporte'),
    (53, 'Mermas', 'Reportes de Inventarios', 'mermas perdidas'),
    (54, 'Caducidades', 'Reportes de Inventarios', 'caducidad lotes'),
    (55, 'Flujo de Efectivo', 'Reportes de Finanzas', 'flujo efectivo'),
    (56, 'Balance General', 'Reportes de Finanzas', 'balance'),
    (57, 'Saldos de Clientes', 'Reportes de Finanzas', 'saldos clientes deudores'),
    (58, 'Pagos a Créditos', 'Reportes', 'pagos creditos'),
    (59, 'Seguimiento a Créditos', 'Reportes de Finanzas', 'creditos seguimiento'),
    (60, 'Catálogo de Productos', 'Reportes de Catálogos', 'lista productos'),
    (61, 'Catálogo de Clientes', 'Reportes de Catálogos', 'lista clientes'),
    (62, 'Productos para Exportación', 'Reportes de Catálogos', 'exportar productos'),
    (63, 'Correo Masivo', 'Herramientas', 'correo masivo email'),
    (64, 'Ofertas', 'Herramientas', 'ofertas promociones descuentos'),
    (65, 'Cambio Masivo de Precios', 'Herramientas', 'precios masivos aumento'),
    (66, 'Importar Datos desde Excel', 'Herramientas', 'excel importar'),
    (67, 'Restaurar Base de Datos ZANT', 'Herramientas', 'restaurar respaldo base'),
    (68, 'Reinicializar Datos', 'Herramientas', 'borrar datos reiniciar'),
    (69, 'Exportar Ventas', 'Reportes de Ventas', 'exportar ventas contabilidad'),
    (70, 'Configuración General', 'Configuración', 'configuracion general ajustes'),
    (71, 'Configuración de Facturación', 'Configuración', 'certificado sello facturacion'),
    (72, 'Configuración Recargas y Servicios', 'Configuración', 'recargas servicios tiempo aire'),
    (73, 'Configuración Sucursales', 'Configuración', 'sucursales'),
    (74, 'Configuración Multiempresa', 'Configuración', 'empresas multiempresa'),
    (75, 'Configuración Monedero Electrónico', 'Configuración', 'monedero puntos'),
    (76, 'Configuración Mercadotecnia', 'Configuración', 'mercadotecnia'),
    (77, 'Configuración Tipo de Cambio', 'Configuración', 'dolar tipo de cambio'),
    (78, 'Configuración Campos Órdenes de Trabajo', 'Configuración', 'campos ordenes'),
    (79, 'Configuración Datos Extras', 'Configuración', 'datos extras'),
    (80, 'Configuración Almacenes', 'Configuración', 'almacenes bodegas'),
    (81, 'Configuración Avisos', 'Configuración', 'avisos notificaciones'),
    (82, 'Configuración Pago Tarjetas', 'Configuración', 'tarjeta terminal pago'),
    (83, 'Ayuda y Soporte', 'Ayuda y Soporte', 'ayuda soporte manual'),
    (84, 'Micrositio Clientes ZANT México', 'Ayuda y Soporte', 'micrositio clientes'),
    (85, 'Catálogo de Familias', 'Inventarios', 'familias categorias');

-- Every stock movement of a product, for the product movements report: sale lines, purchase
-- lines, stock adjustments and transfers, each with the document it belongs to and the stock it
-- left. A new movement table joins it with one more UNION ALL.
CREATE VIEW view_app_Kardexproducto AS
SELECT K.Codigo AS CodProd, CAST(K.Nombre AS TEXT) AS NomProd, K.Fecha AS Fecha, CAST(K.Tipo AS TEXT) AS TipoMovimiento,
       K.Saldo AS NumMovimiento, K.Cantidad AS CantidadMov, K.ExAct AS SaldoExistencia,
       (SELECT CAST(U.Nombre AS TEXT) FROM tbl_app_usuarios AS U WHERE U.Id = K.Usuario) AS NomUsuario
FROM tbl_app_kardex AS K
UNION ALL
SELECT K.Codigo, CAST(K.Nombre AS TEXT), K.Fecha, CAST(K.Tipo AS TEXT), K.Saldo, K.Cantidad, K.ExAct,
       (SELECT CAST(U.Nombre AS TEXT) FROM tbl_app_usuarios AS U WHERE U.Id = K.Usuario)
FROM tbl_app_kardexCompras AS K
UNION ALL
SELECT K.Codigo, CAST(K.Nombre AS TEXT), K.Fecha, CAST(K.Tipo AS TEXT), K.Id, K.Cantidad, K.ExAct,
       (SELECT CAST(U.Nombre AS TEXT) FROM tbl_app_usuarios AS U WHERE U.Id = K.Usuario)
FROM tbl_app_kardexajustes AS K
UNION ALL
SELECT K.Codigo, CAST(K.Nombre AS TEXT), K.Fecha, CAST(K.Tipo AS TEXT), K.Saldo, K.Cantidad, K.ExAct,
       (SELECT CAST(U.Nombre AS TEXT) FROM tbl_app_usuarios AS U WHERE U.Id = K.Usuario)
FROM tbl_app_kardexTraspasos AS K;

-- Payment receipts: counter 29 is the last receipt folio taken (the next is one more, followed
-- by "P"), counter 30 the next receipt row.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES (29, 0), (30, 1) ON CONFLICT DO NOTHING;
-- Credit payments being given their receipt: claimed with the folio number before stamping, so
-- that no other workstation makes a second receipt meanwhile; the claim goes when the receipt is
-- stored or released.
CREATE TABLE Tbl_App_PagosEnFacturacion (
    Pago INTEGER PRIMARY KEY,
    Folio INTEGER,
    Equipo TEXT COLLATE NOCASE,
    Fecha TEXT COLLATE NOCASE
);
CREATE INDEX IX_SaldosCredito_Factura ON Tbl_App_SaldosCredito (Factura);
-- The SAT's invoice portal, where stamped invoices and receipts are cancelled.
INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES
    ('UrlPortalSAT', 'https://portalcfdi.facturaelectronica.sat.gob.mx/');

-- The remote-invoicing service's namespace (the provider's WSDL fixes it).
INSERT INTO tbl_app_ConfiguracionV3 (Nombre, Valor) VALUES
    ('NamespaceConexionRemota', 'http://www.fel.mx/WSConexionRemota/');

-- The invoice preview's scratch rows are kept per workstation (Equipo), so that two tills
-- previewing at once neither see nor delete each other's rows.
ALTER TABLE Tbl_App_PRE_CFDIs ADD COLUMN Equipo TEXT COLLATE NOCASE;
ALTER TABLE tbl_app_PRE_saldosCFDI ADD COLUMN Equipo TEXT COLLATE NOCASE;
ALTER TABLE tbl_app_PRE_kardexCFDI ADD COLUMN Equipo TEXT COLLATE NOCASE;
CREATE INDEX IX_PRE_CFDIs_Equipo ON Tbl_App_PRE_CFDIs (Equipo);
CREATE INDEX IX_PRE_saldosCFDI_Equipo ON tbl_app_PRE_saldosCFDI (Equipo);
CREATE INDEX IX_PRE_kardexCFDI_Equipo ON tbl_app_PRE_kardexCFDI (Equipo);

-- Card charges approved on this workstation, recorded the moment the terminal or the gateway
-- approves them (in the workstation's own file, which needs no server), until the sale that
-- carries them is stored or they are passed on as pending charges.
CREATE TABLE Tbl_App_DiarioCobrosTarjeta (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha TEXT,
    Usuario INTEGER DEFAULT 0,
    Medio TEXT COLLATE NOCASE,
    Referencia TEXT COLLATE NOCASE,
    Importe REAL DEFAULT 0,
    ClaveDeGuardado TEXT COLLATE NOCASE
);

-- Phone top-ups and bill payments: the movements captured at the counter, the platform's answer
-- to each, and the carriers and products of both platform accounts (Service 1 or 2).
CREATE TABLE Tbl_Rec_Movimientos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    IdProducto INTEGER DEFAULT 0,
    Servicio INTEGER DEFAULT 0,
    Monto REAL DEFAULT 0,
    Referencia1 TEXT COLLATE NOCASE,
    Referencia2 TEXT COLLATE NOCASE,
    Referencia3 TEXT COLLATE NOCASE,
    Nota INTEGER,
    Nombre TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    Usuario INTEGER DEFAULT 0,
    -- 1 once a transaction of the movement may have reached the platform (written and committed
    -- before it is posted): a later transmission asks the platform first, so nothing is charged twice.
    Enviado INTEGER DEFAULT 0
);
CREATE TABLE Tbl_Rec_Respuestas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Movimiento INTEGER,
    ResponseCode TEXT COLLATE NOCASE,
    ResponseMessage TEXT COLLATE NOCASE,
    TransactionId INTEGER DEFAULT 0,
    TransactionDate TEXT,
    ProviderAuthorization TEXT COLLATE NOCASE,
    LegalInformation TEXT,
    AditionalInfo1 TEXT,
    AditionalInfo2 TEXT,
    AditionalInfo3 TEXT,
    AditionalInfo4 TEXT,
    AditionalInfo5 TEXT,
    AditionalInfo6 TEXT
);
CREATE UNIQUE INDEX IX_Rec_Respuestas_Movimiento ON Tbl_Rec_Respuestas (Movimiento);
CREATE TABLE Tbl_Rec_Carriers (
    IdUnico INTEGER PRIMARY KEY AUTOINCREMENT,
    Id INTEGER DEFAULT 0,
    Nombre TEXT COLLATE NOCASE,
    Actualizado INTEGER DEFAULT 0,
    Service INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IX_Rec_Carriers_Id ON Tbl_Rec_Carriers (Id, Service);
CREATE TABLE Tbl_Rec_Productos (
    IdUnico INTEGER PRIMARY KEY AUTOINCREMENT,
    Id INTEGER DEFAULT 0,
    Nombre TEXT COLLATE NOCASE,
    Referencia1 TEXT COLLATE NOCASE,
    Referencia2 TEXT COLLATE NOCASE,
    Referencia3 TEXT COLLATE NOCASE,
    TamRef1 INTEGER DEFAULT 0,
    TamRef2 INTEGER DEFAULT 0,
    TamRef3 INTEGER DEFAULT 0,
    OrderDePrioridad INTEGER DEFAULT 0,
    CargosExtrasClientes REAL DEFAULT 0,
    Monto REAL DEFAULT 0,
    Comision REAL DEFAULT 0,
    Categoria INTEGER DEFAULT 0,
    Legal TEXT,
    CarrierId INTEGER DEFAULT 0,
    CarrierNombre TEXT COLLATE NOCASE,
    Actualizado INTEGER DEFAULT 0,
    Service INTEGER DEFAULT 0,
    Info1 TEXT,
    Info2 TEXT,
    Info3 TEXT
);
CREATE UNIQUE INDEX IX_Rec_Productos_Id ON Tbl_Rec_Productos (Id, CarrierId, Service);
CREATE TABLE Tbl_Rec_HistorialPagos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Monto REAL DEFAULT 0,
    Banco TEXT COLLATE NOCASE,
    Folio TEXT COLLATE NOCASE,
    Fecha TEXT,
    MetodoPago TEXT COLLATE NOCASE,
    Cuenta TEXT COLLATE NOCASE,
    Proveedor TEXT COLLATE NOCASE,
    ProveedorDesc TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE,
    "Mensaje Status" TEXT COLLATE NOCASE
);
-- Production: materials with their categories, the bills of materials, and the production orders
-- (header per order, a row per product), numbered from tbl_app_consecutivos.OrdenesProduccion.
CREATE TABLE Tbl_App_Materiales (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Categoria INTEGER DEFAULT 0,
    Costo REAL DEFAULT 0,
    CodigoDeBarras TEXT COLLATE NOCASE,
    CodigoInterno TEXT COLLATE NOCASE,
    CampoExtra1 TEXT COLLATE NOCASE,
    CampoExtra2 TEXT COLLATE NOCASE,
    CampoExtra3 TEXT COLLATE NOCASE
);
CREATE INDEX IX_Materiales_Nombre ON Tbl_App_Materiales (Nombre);
CREATE INDEX IX_Materiales_Categoria ON Tbl_App_Materiales (Categoria);
CREATE TABLE Tbl_App_CategoriasMateriales (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Categoria TEXT COLLATE NOCASE
);
CREATE TABLE Tbl_App_MaterialesProductos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER DEFAULT 0,
    Material INTEGER DEFAULT 0,
    NomMaterial TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_MaterialesProductos_Producto ON Tbl_App_MaterialesProductos (Producto);
CREATE INDEX IX_MaterialesProductos_Material ON Tbl_App_MaterialesProductos (Material);
CREATE TABLE Tbl_App_SaldosOrdenesDeProduccion (
    Id INTEGER PRIMARY KEY,
    FechaInicio TEXT,
    FechaFinal TEXT,
    FechaRecibido TEXT,
    Lote TEXT COLLATE NOCASE,
    QuienFabrico TEXT COLLATE NOCASE,
    NoCajaFabrico TEXT COLLATE NOCASE,
    QuienLibero TEXT COLLATE NOCASE,
    NoCajaLibero TEXT COLLATE NOCASE,
    QuienRecibio TEXT COLLATE NOCASE,
    EspecificacionesResguardo TEXT COLLATE NOCASE,
    DatosExtras TEXT,
    Liberado INTEGER DEFAULT 0
);
CREATE TABLE tbl_app_kardexordenesdeproduccion (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Saldo INTEGER DEFAULT 0,
    Producto INTEGER DEFAULT 0,
    NomProducto TEXT COLLATE NOCASE,
    Cantidad REAL DEFAULT 0,
    Conforme REAL DEFAULT 0,
    Inconforme REAL DEFAULT 0,
    Entregados REAL DEFAULT 0
);
CREATE INDEX IX_KardexOrdenesProduccion_Saldo ON tbl_app_kardexordenesdeproduccion (Saldo);
ALTER TABLE tbl_app_consecutivos ADD COLUMN OrdenesProduccion INTEGER DEFAULT 1;

