-- The annex database (ZANT_Ane_Caja.mdb, connection CnnAne): SAT's catalogues, delivered with the
-- installation and never written by the programs. The rows come from db/sat/ at build time.
-- Keys are text: SAT keys keep their leading zeros.

-- Product and service keys. The picker filters by key prefix (division, group, class), which the
-- primary key index serves through LIKE 'nn%' (NOCASE column, so SQLite may use the index).
CREATE TABLE Tbl_SAT_ClavesProductosYServicios (
    ClaveProdServ TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    -- Non-zero: products of this key may take an IVA rate other than 16 % (border-zone stimulus).
    Estimulo INTEGER NOT NULL DEFAULT 0
);

-- Class level of the product keys. SAT publishes no names for divisions and groups: there the
-- name columns hold the code, so the picker lists the code.
CREATE TABLE Tbl_SAT_Clasif_ClavesProductosYServicios (
    Tipo TEXT COLLATE NOCASE NOT NULL,
    cve_division TEXT COLLATE NOCASE NOT NULL,
    Division TEXT COLLATE NOCASE,
    cve_grupo TEXT COLLATE NOCASE NOT NULL,
    Grupo TEXT COLLATE NOCASE,
    cve_clase TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Clase TEXT COLLATE NOCASE
);
CREATE INDEX IX_SAT_Clasif_Tipo ON Tbl_SAT_Clasif_ClavesProductosYServicios (Tipo, Division);
CREATE INDEX IX_SAT_Clasif_Division ON Tbl_SAT_Clasif_ClavesProductosYServicios (Division, Grupo);
CREATE INDEX IX_SAT_Clasif_Grupo ON Tbl_SAT_Clasif_ClavesProductosYServicios (Grupo, Clase);
CREATE INDEX IX_SAT_Clasif_Clase ON Tbl_SAT_Clasif_ClavesProductosYServicios (Clase);

CREATE TABLE Tbl_SAT_Unidades (
    ClaveUnidad TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Nombre TEXT COLLATE NOCASE,
    Simbolo TEXT COLLATE NOCASE,
    Descripcion TEXT
);
CREATE INDEX IX_SAT_Unidades_Nombre ON Tbl_SAT_Unidades (Nombre);

-- Address catalogues of the customer and company address pickers.
CREATE TABLE tbl_App_Paises (
    Codigo TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Pais TEXT COLLATE NOCASE
);
CREATE INDEX IX_App_Paises_Pais ON tbl_App_Paises (Pais);

CREATE TABLE tbl_Sat_Estados (
    c_Estado TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    c_Pais TEXT COLLATE NOCASE NOT NULL,
    NombreEstado TEXT COLLATE NOCASE
);
CREATE INDEX IX_Sat_Estados_Pais ON tbl_Sat_Estados (c_Pais);
CREATE INDEX IX_Sat_Estados_Nombre ON tbl_Sat_Estados (NombreEstado);

-- Municipality and locality codes repeat from one state to the next. ClaveUnica is state + code.
CREATE TABLE tbl_sat_municipios (
    c_Municipio TEXT COLLATE NOCASE NOT NULL,
    c_Estado TEXT COLLATE NOCASE NOT NULL,
    Descripcion TEXT COLLATE NOCASE,
    ClaveUnica TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);
CREATE INDEX IX_Sat_Municipios_Estado ON tbl_sat_municipios (c_Estado, c_Municipio);
CREATE INDEX IX_Sat_Municipios_Descripcion ON tbl_sat_municipios (Descripcion);

CREATE TABLE tbl_sat_localidades (
    c_Localidad TEXT COLLATE NOCASE NOT NULL,
    c_Estado TEXT COLLATE NOCASE NOT NULL,
    c_Descripcion TEXT COLLATE NOCASE,
    claveunica TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);
CREATE INDEX IX_Sat_Localidades_Estado ON tbl_sat_localidades (c_Estado, c_Localidad);

-- Colonia codes repeat from one postal code to the next. claveunica is postal code + code.
CREATE TABLE Tbl_Sat_Colonias (
    c_Colonia TEXT COLLATE NOCASE NOT NULL,
    c_CodigoPostal TEXT COLLATE NOCASE NOT NULL,
    Nombre TEXT COLLATE NOCASE,
    claveunica TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);
CREATE INDEX IX_Sat_Colonias_CodigoPostal ON Tbl_Sat_Colonias (c_CodigoPostal);

CREATE TABLE Tbl_SAT_CodigosPostales (
    c_CodigoPostal TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    c_Estado TEXT COLLATE NOCASE NOT NULL,
    c_Municipio TEXT COLLATE NOCASE,
    c_Localidad TEXT COLLATE NOCASE,
    -- 0 none, 1 northern border zone, 2 southern border zone.
    EstimuloFranjaFronteriza INTEGER NOT NULL DEFAULT 0,
    HusoHorario TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);
CREATE INDEX IX_SAT_CodigosPostales_Estado ON Tbl_SAT_CodigosPostales (c_Estado, c_Municipio);

-- The small CFDI 4.0 catalogues, for the invoicing screens. VigenciaHasta empty: still valid.
CREATE TABLE Tbl_SAT_FormasDePago (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    Bancarizado INTEGER NOT NULL DEFAULT 0,
    RequiereNumeroOperacion INTEGER NOT NULL DEFAULT 0,
    PermiteRFCBancoOrdenante INTEGER NOT NULL DEFAULT 0,
    PermiteCuentaOrdenante INTEGER NOT NULL DEFAULT 0,
    PatronCuentaOrdenante TEXT,
    PermiteRFCBancoBeneficiario INTEGER NOT NULL DEFAULT 0,
    PermiteCuentaBeneficiario INTEGER NOT NULL DEFAULT 0,
    PatronCuentaBeneficiario TEXT,
    PermiteTipoCadenaPago INTEGER NOT NULL DEFAULT 0,
    RequiereNombreBancoOrdenanteExtranjero INTEGER NOT NULL DEFAULT 0,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_MetodosDePago (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_UsosCFDI (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    AplicaPersonaFisica INTEGER NOT NULL DEFAULT 0,
    AplicaPersonaMoral INTEGER NOT NULL DEFAULT 0,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT,
    -- The receiver's tax regimes that may use it, as SAT lists them ("601, 603, ...").
    RegimenesFiscalesReceptor TEXT
);

CREATE TABLE Tbl_SAT_RegimenesFiscales (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    AplicaPersonaFisica INTEGER NOT NULL DEFAULT 0,
    AplicaPersonaMoral INTEGER NOT NULL DEFAULT 0,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_Impuestos (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    Retencion INTEGER NOT NULL DEFAULT 0,
    Traslado INTEGER NOT NULL DEFAULT 0,
    Ambito TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_TiposFactor (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

-- Tipo "Fijo": Valor is the rate or amount. "Rango": any value from Minimo to Valor.
CREATE TABLE Tbl_SAT_TasasOCuotas (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Tipo TEXT COLLATE NOCASE NOT NULL,
    Minimo REAL,
    Valor REAL NOT NULL,
    Impuesto TEXT COLLATE NOCASE NOT NULL,
    Factor TEXT COLLATE NOCASE NOT NULL,
    Traslado INTEGER NOT NULL DEFAULT 0,
    Retencion INTEGER NOT NULL DEFAULT 0,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);
CREATE INDEX IX_SAT_TasasOCuotas_Impuesto ON Tbl_SAT_TasasOCuotas (Impuesto, Factor);

CREATE TABLE Tbl_SAT_ObjetosDeImpuesto (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_Exportaciones (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_Periodicidades (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_Meses (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_TiposDeComprobante (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    ValorMaximo REAL,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_TiposDeRelacion (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);

CREATE TABLE Tbl_SAT_Monedas (
    Clave TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE NOCASE,
    Decimales INTEGER,
    PorcentajeVariacion REAL,
    VigenciaDesde TEXT,
    VigenciaHasta TEXT
);
