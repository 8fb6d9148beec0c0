#pragma once

// The "Clientes" tab's import: a sheet's rows into tbl_app_clientes in one of three modes, with
// the categories, named discounts and salespeople it names. The whole sheet is read and converted
// first; then the run is one document: it lands whole or nothing of it does.

#include "platform/files/Workbook.h"
#include "settings/importacion/CamposDeImportacion.h"
#include "settings/importacion/ImportacionProductos.h"

#include <QSqlDatabase>

namespace zant::settings {

inline constexpr char MensajeClientesTerminado[] = "Proceso de importación de clientes Terminado Exitósamente!";
inline constexpr char MensajeSinIdDeCliente[] =
    "Para la actualización de clientes, es indispensable el Id del cliente, por favor verífica los datos "
    "seleccionados, gracias!";
inline constexpr char NombreDescuentoImportado[] = "Agregado automático al importar clientes";

bool ClientesObligatoriosMapeados(const TMapeo& mapeo);
bool IdDeClienteMapeado(const TMapeo& mapeo);

class TImportacionClientes
{
public:
    TImportacionClientes(TModoImportacion modo, TMapeo mapeo);
    ~TImportacionClientes();
    TImportacionClientes(const TImportacionClientes&) = delete;
    TImportacionClientes& operator=(const TImportacionClientes&) = delete;

    // Converts every row; a cell that cannot be converted raises text::Refusal with
    // MensajeInterrumpido and its sheet line.
    void Leer(const files::WorkbookSheet& hoja, const TAvanceDeLectura& avance = {});
    bool HayRegistros() const;
    // Writes the run as one document on `cnn`. A failure leaves nothing written and raises
    // core::EDocumentoNoGuardado whose message names the sheet line.
    void Guardar(const QSqlDatabase& cnn) const;

private:
    struct TRenglon;
    TModoImportacion modo_;
    TMapeo mapeo_;
    QList<TRenglon> renglones_;
};

} // namespace zant::settings
