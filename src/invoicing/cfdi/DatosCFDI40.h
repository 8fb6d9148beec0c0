#pragma once

// Reads what the invoice of the listed sale notes is made of: the notes and their lines with
// their products (main database), the SAT units the lines name (annex database), the company's
// data and the branch's postal code, and the customer.

#include "invoicing/cfdi/ContenidoCFDI40.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QList>
#include <QString>

namespace zant::invoicing {

struct TSolicitudCFDI40
{
    QList<int> Notas; // in list order; a note Id that does not exist is left out
    int Cliente = 0;  // the loaded customer; none on a global invoice
    TOpcionesFactura Opciones;
    TDatosINE INE;
    QString Serie;
    QString Folio;
    QDateTime Ahora;
};

// The company's data with the branch's postal code, and a customer (empty when missing); the
// payment receipts read them too.
TEmisorCFDI LeerEmisor(const QSqlDatabase& cnn);
TReceptorCFDI LeerReceptor(const QSqlDatabase& cnn, int cliente);

// Throws db::DbError.
TEntradaCFDI40 EntradaCFDI40(const TSolicitudCFDI40& solicitud);

} // namespace zant::invoicing
