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
    Activo INTEGER DEFAULT 1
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

-- The catalogue of modules that the settings screen lists, each under its Padre.
CREATE TABLE tbl_app_modulos (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Padre INTEGER DEFAULT 0
);

-- The single row of document counters, one column per kind.
CREATE TABLE tbl_app_consecutivos (
    Id INTEGER PRIMARY KEY,
    Notas INTEGER DEFAULT 1,
    Productos INTEGER DEFAULT 1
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
    ExSincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_productos_CodigoDeBarras ON tbl_app_productos (CodigoDeBarras);
CREATE INDEX IX_productos_CodigoProveedor ON tbl_app_productos (CodigoProveedor);
CREATE INDEX IX_productos_Nombre ON tbl_app_productos (Nombre);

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
CREATE INDEX IX_clientes_Nombre ON tbl_app_clientes (Nombre);

-- ---------------------------------------------------------------------------------------------
-- Products and stock: warehouses, stock, kits, extra barcodes, satellite catalogues, history,
-- the cloud change queue and the documents of accepted transfers and purchases.
-- ---------------------------------------------------------------------------------------------

-- Counters of the catalogues and of the documents written here. The Id is the counter kind.
INSERT INTO Tbl_app_Consecutivos2 (Id, Consecutivo) VALUES
    (1, 1), (2, 1), (4, 1), (5, 1), (6, 1), (7, 2), (8, 1), (9, 1), (12, 1), (13, 1), (15, 1),
    (19, 1), (24, 1), (26, 1), (31, 1), (35, 1), (36, 1), (37, 1)
    ON CONFLICT DO NOTHING;

-- Warehouses other than 0 ("Principal", whose stock is tbl_app_productos.Existencia).
CREATE TABLE tbl_app_almacenes (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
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

-- Parts of a kit: Cantidad units of Componente per unit of Producto.
CREATE TABLE tbl_app_componentes (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER NOT NULL,
    Componente INTEGER NOT NULL,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_componentes_Producto ON tbl_app_componentes (Producto);

CREATE TABLE Tbl_App_SubProductos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER NOT NULL,
    SubProducto INTEGER NOT NULL,
    Cantidad REAL DEFAULT 0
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
    Sincronizado INTEGER DEFAULT 0
);

CREATE TABLE tbl_app_proveedores (
    Id INTEGER PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    RFC TEXT COLLATE NOCASE,
    Direccion TEXT COLLATE NOCASE,
    Telefono TEXT COLLATE NOCASE,
    Correo TEXT COLLATE NOCASE,
    Contacto TEXT COLLATE NOCASE,
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_proveedores_Nombre ON tbl_app_proveedores (Nombre);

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
    Cantidad REAL DEFAULT 0,
    Fecha TEXT,
    Tipo TEXT COLLATE NOCASE,
    ExAct REAL DEFAULT 0,
    Usuario INTEGER,
    Almacen INTEGER DEFAULT 0,
    Corte INTEGER DEFAULT 0
);
CREATE INDEX IX_kardexajustes_Codigo ON tbl_app_kardexajustes (Codigo);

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
    Sincronizado INTEGER DEFAULT 0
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
    Sincronizado INTEGER DEFAULT 0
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
    Sincronizado INTEGER DEFAULT 0
);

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
    Sincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_kardexCompras_Saldo ON tbl_app_kardexCompras (Saldo);
