#pragma once

// The writes of a work order, each one document of the save frame: a new order with its number
// (counter 14), the edited order, a comment, the removal of a concept with the stock it gives
// back, and the captions of the user fields. No dialog is shown.

#include "customers/DatosOrdenDeTrabajo.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::customers {

// What the order window saves of the order it shows.
struct TOrdenEditada
{
    int Id = 0;
    QString Status;
    QDateTime FechaVencimiento;
    int Cliente = 0;   // 0: none
    QStringList Datos; // Dato1 .. Dato13
};

// Moves a concept's goods inside the document open on `cnn` (`cantidad` signed: + back into
// stock), as a sale line moves them: the product by its Id, movement kind ZTVenta. Codes that
// are no product number (the generic lines) move nothing.
void MoverExistenciaDeConcepto(const QString& codigo, int almacen, double cantidad, int documento);

class GuardadoOrdenDeTrabajo
{
public:
    explicit GuardadoOrdenDeTrabajo(int usuario);

    // A new order with the first status, due now; its number.
    int Nueva() const;
    // Refuses (text::Refusal) an order stored as "Terminada" or charged, as the removal of a
    // concept does.
    void Guardar(const TOrdenEditada& orden) const;
    // False, and nothing stored, for a comment of blanks.
    bool AgregarComentario(int orden, const QString& texto) const;
    // With `devolverExistencia` (ConfDescontarOrden "1": the stock left when the line was
    // assigned) the quantity goes back to the concept's warehouse in the same commit.
    void BorrarConcepto(int concepto, bool devolverExistencia) const;
    // The caption row (made when the table has none).
    void GuardarCampos(const TCamposDeOrden& campos) const;

private:
    int usuario_;
};

} // namespace zant::customers
