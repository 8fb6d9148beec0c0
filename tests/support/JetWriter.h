#pragma once

// Writes small Access (Jet 4, Access 2000-2003) database files for the tests, so that the import
// can be tried on sources made here instead of files of unknown origin. It writes what a reader
// needs and nothing else: the header page (version, database password, creation date), the
// catalogue MSysObjects, one table definition per table, data pages and page usage maps; no
// indexes, no relations, no properties.
//
//     JetWriter w;
//     w.password("secreto");
//     w.tabla("tbl_app_clientes", {{"Id", JetTipo::Entero}, {"Nombre", JetTipo::Texto, 50},
//                                  {"LimiteCredito", JetTipo::Moneda}, {"Credito", JetTipo::SiNo}});
//     w.fila({5, "Ana Núñez", "1500.2500", true});               // positional, to the last table
//     w.fila("tbl_app_clientes", {{"Id", 9}, {"Nombre", "Luis"}}); // by name; the rest is null
//     w.guardar("/tmp/ZANT_Caja.mdb");
//
// Values: a null QVariant (or a column left out) is null; texts and memos are QStrings; numbers
// any numeric QVariant; currency a number or, exactly, a decimal text ("12.3456"); dates a
// QDateTime (or QDate) read as a wall-clock time; Yes/No a bool or a number (an Access Yes/No has
// no null: null is written as No). An AutoNumber column left null takes the next number.
// A memo longer than 512 characters goes to a long-value page of its own, so a memo holds at most
// about 2,000 characters. A value the column cannot hold (a text longer than its length, a row
// larger than a page) is a std::invalid_argument: the tests say what they write.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <utility>

namespace zant::test {

enum class JetTipo {
    Texto,        // text(n), n characters
    Memo,         // long text
    Entero,       // long integer
    Autonumerico, // long integer numbered by the engine
    Entero16,     // integer (16 bits)
    Doble,
    Moneda,       // currency, 4 decimals
    Fecha,        // date/time
    SiNo,         // Yes/No
};

struct JetColumna {
    QString nombre;
    JetTipo tipo = JetTipo::Texto;
    int longitud = 50; // characters, texts only
};

class JetWriter
{
public:
    JetWriter();

    // The database password written into the header ("" for none, at most 20 characters).
    void password(const QString& password);
    // The creation date of the header; it masks the password. Default 2016-03-07 10:15:00.
    void creacion(const QDateTime& fecha);

    // Declares a table; the following positional rows go to it. A table name used twice is an
    // error.
    void tabla(const QString& nombre, const QVector<JetColumna>& columnas);
    // A row of the last declared table, one value per column in order.
    void fila(const QVariantList& valores);
    // A row of the named table (without regard to case), values by column name.
    void fila(const QString& tabla, const QVariantMap& valores);
    void fila(const QString& tabla, std::initializer_list<std::pair<QString, QVariant>> valores);

    bool tieneTabla(const QString& nombre) const;
    QStringList tablas() const;
    const QVector<JetColumna>& columnas(const QString& tabla) const;

    QByteArray bytes() const;
    // Writes the file whole; throws std::runtime_error when it cannot be written.
    void guardar(const QString& ruta) const;

private:
    struct Tabla {
        QString nombre;
        QVector<JetColumna> columnas;
        QVector<QVariantList> filas;
        qint64 siguienteAuto = 1;
    };
    static void agregar(Tabla& tabla, QVariantList valores);
    Tabla& buscar(const QString& nombre);
    const Tabla& buscar(const QString& nombre) const;

    QString password_;
    QDateTime creacion_;
    QVector<Tabla> tablas_;
};

// The sources of the import, each a writer with every table the import reads declared (no rows):
// the caller adds rows by table and column name, sets the password and saves.
//
//     JetWriter v6 = fuenteVersion6("6.5");   // Tbl_App_Configuracion row 12 holds the version
//     v6.fila("tbl_app_clientes", {{"Id", 5}, {"Nombre", "Ana"}});
//     v6.password(passwordV6);
//     v6.guardar(carpeta + "/ZANT_Caja.mdb");
//
// fuenteVersion6: Tbl_App_Configuracion, the seven settings catalogues, tbl_app_Usuarios,
// Tbl_App_Permisos, Tbl_App_ClientesDatosExtras, tbl_app_Descuentos, tbl_app_Vendedores,
// Tbl_App_CategoriasClientes, tbl_app_clientes; the products step's tables (tbl_app_familias,
// tbl_app_proveedores, tbl_app_productos, Tbl_App_Componentes, Tbl_App_SubProductos,
// Tbl_App_CodigosDeBarras, Tbl_App_HistorialCostos, Tbl_Hist_PreciosyCostos, Tbl_App_Almacenes,
// Tbl_App_Existencias); the 18 tables of purchases, transfers, saved purchases, counts, orders and
// adjustments, the 10 of finance and the 4 of its history; the 48 sales history tables
// (Tbl_App_Saldos … Tbl_Rec_Respuestas) with the counter tables Tbl_app_Consecutivos and
// Tbl_app_Consecutivos2 (no rows: a test that copies invoices gives them theirs), and the five
// production tables (Tbl_App_CategoriasMateriales … Tbl_App_KardexOrdenesDeProduccion). An empty
// `version` writes no row 12.
JetWriter fuenteVersion6(const QString& version = QStringLiteral("6.5"));
// fuenteMotora: Tbl_App_Configuracion, TblCat_Usuarios, tbl_app_Vendedores, TblCat_Clientes; the
// products step's TblCat_Familias, TblCat_Proveedores, TblCat_Productos (its `Id` the product's
// code, no `IdUnico`), TblCat_MarcasProductos, TblCat_Marcas, TblCat_Modelos, TblCat_Motores and
// TblCat_Semejantes (its `Producto` a code); TblCtrl_SaldosCompras, TblCtrl_KardexCompras,
// TblCtrl_SaldosTraspasos, TblCtrl_KardexTraspasos, the purchase orders and their lines, the 10
// finance tables and the 4 of its history; the sales history (TblCtrl_SaldosVentas,
// TblCtrl_KardexVentas, their cancellations, quotations and credit, Tbl_App_CFDIs,
// Tbl_App_SaldosCFDI, Tbl_App_KardexCFDI) and the source's counters Tbl_app_Consecutivos and
// Tbl_app_Consecutivos2.
JetWriter fuenteMotora();

} // namespace zant::test
