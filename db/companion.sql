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
