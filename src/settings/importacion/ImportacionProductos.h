#pragma once

// The "Productos" tab's import: a sheet's rows into tbl_app_productos in one of three modes, with
// the families and suppliers it names. The whole sheet is read and converted first; then the run
// is one document: it lands whole (rows, families, suppliers, counters) or nothing of it does.

#include "platform/files/Workbook.h"
#include "settings/importacion/CamposDeImportacion.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace zant::settings {

enum class TModoImportacion {
    Actualizar,  // update what the sheet identifies, add the rest
    BorrarTodo,  // empty the catalogue and load the sheet
    AgregarTodos // every row a new record
};

// Rows read so far of all of them, while a sheet is read.
using TAvanceDeLectura = std::function<void(int leidos, int total)>;

// Whether the lists every mode needs are mapped (name and "Precio 1"), and the barcode the update
// mode needs.
bool ProductosObligatoriosMapeados(const TMapeo& mapeo);
bool CodigoDeBarrasMapeado(const TMapeo& mapeo);

class TImportacionProductos
{
public:
    TImportacionProductos(TModoImportacion modo, TMapeo mapeo);
    ~TImportacionProductos();
    TImportacionProductos(const TImportacionProductos&) = delete;
    TImportacionProductos& operator=(const TImportacionProductos&) = delete;

    // Converts every row of the sheet; SAT units are looked up in `cnnAne`. A cell that cannot be
    // converted raises text::Refusal with MensajeInterrumpido and its sheet line.
    void Leer(const files::WorkbookSheet& hoja, const QSqlDatabase& cnnAne, const TAvanceDeLectura& avance = {});
    // Whether a row read has a name, so that the run would write a product.
    bool HayRegistros() const;
    // Writes the run as one document on `cnn`; the products added. A failure leaves nothing
    // written and raises core::EDocumentoNoGuardado whose message names the sheet line.
    int Guardar(const QSqlDatabase& cnn) const;

private:
    struct TRenglon;
    TModoImportacion modo_;
    TMapeo mapeo_;
    QList<TRenglon> renglones_;
};

} // namespace zant::settings
