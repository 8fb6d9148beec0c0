-- Companion database (ZANT_Com_Caja.mdb): tables, views, indexes and the rows the programs expect
-- to find. Text columns compare without regard to case, as the original engine did.

-- Notices, one row per notice and recipient. Tipo: 1 cloud service, 2 stock, 3 incoming transfer,
-- 4 incoming purchase, 800 welcome.
CREATE TABLE tbl_app_avisos (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Tipo INTEGER,
    Titulo TEXT COLLATE NOCASE,
    Remitente TEXT COLLATE NOCASE,
    Fecha TEXT,
    Resumen TEXT COLLATE NOCASE,
    Mensaje TEXT,
    Status TEXT COLLATE NOCASE,
    Tag1 TEXT COLLATE NOCASE,
    Tag2 TEXT COLLATE NOCASE,
    Tag3 TEXT COLLATE NOCASE,
    Tag4 TEXT COLLATE NOCASE,
    Tag5 TEXT COLLATE NOCASE,
    Usuario INTEGER,
    IdNube INTEGER,
    IdGeneral INTEGER,
    Importante INTEGER DEFAULT 0,
    Sincronizado INTEGER DEFAULT 0,
    StatusSincronizado INTEGER DEFAULT 0
);
CREATE INDEX IX_avisos_Usuario ON tbl_app_avisos (Usuario, Id);
CREATE INDEX IX_avisos_Tipo ON tbl_app_avisos (Tipo, IdGeneral);

INSERT INTO tbl_app_avisos (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, Status, Usuario, IdNube,
                            IdGeneral, Importante, Sincronizado, StatusSincronizado) VALUES
    (800, 'Bienvenido a ZANT Caja 8', 'ZANT México', '2026-01-01 00:00:00',
     'Gracias por elegir ZANT Caja 8.',
     '<html><body><h2>Bienvenido a ZANT Caja 8</h2><p>Gracias por elegir ZANT Caja 8.</p></body></html>',
     'Sin Leer', 1, 0, 0, 0, 1, 1);

-- ---------------------------------------------------------------------------------------------
-- Products and stock: pending stock warnings and the incoming transfers and purchases that a
-- synchronisation outside the system writes.
-- ---------------------------------------------------------------------------------------------

-- One row per stock warning; Enviado once a notice included it, Resurtido once stock rose again.
CREATE TABLE tbl_app_AvisosInventarios (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Producto INTEGER,
    Fecha TEXT,
    Enviado INTEGER DEFAULT 0,
    StatusProducto TEXT COLLATE NOCASE,
    Resurtido INTEGER DEFAULT 0,
    Existencia REAL DEFAULT 0,
    Nombre TEXT COLLATE NOCASE,
    CodigoDeBarras TEXT COLLATE NOCASE,
    CodigoProveedor TEXT COLLATE NOCASE
);
CREATE INDEX IX_AvisosInventarios_Enviado ON tbl_app_AvisosInventarios (Enviado);
CREATE INDEX IX_AvisosInventarios_Producto ON tbl_app_AvisosInventarios (Producto, Resurtido);

-- Tipo "S": the other branch asks this shop to send the goods; otherwise it sends them here.
CREATE TABLE Tbl_App_Traspasos (
    Id INTEGER PRIMARY KEY,
    Aviso INTEGER DEFAULT 0,
    Aceptado INTEGER DEFAULT 0,
    SucOrigen TEXT COLLATE NOCASE,
    SucDestino TEXT COLLATE NOCASE,
    AlmOrigen INTEGER DEFAULT 0,
    AlmDestino INTEGER DEFAULT 0,
    Tipo TEXT COLLATE NOCASE
);
CREATE INDEX IX_Traspasos_Aviso ON Tbl_App_Traspasos (Aviso);

CREATE TABLE Tbl_App_TraspasosDetalle (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Traspaso INTEGER,
    Producto INTEGER,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_TraspasosDetalle_Traspaso ON Tbl_App_TraspasosDetalle (Traspaso);

CREATE TABLE Tbl_App_Compras (
    Id INTEGER PRIMARY KEY,
    Aviso INTEGER DEFAULT 0,
    Aceptado INTEGER DEFAULT 0,
    SucDestino TEXT COLLATE NOCASE,
    AlmDestino INTEGER DEFAULT 0
);
CREATE INDEX IX_Compras_Aviso ON Tbl_App_Compras (Aviso);

CREATE TABLE Tbl_App_ComprasDetalle (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Compra INTEGER,
    Producto INTEGER,
    Cantidad REAL DEFAULT 0
);
CREATE INDEX IX_ComprasDetalle_Compra ON Tbl_App_ComprasDetalle (Compra);
