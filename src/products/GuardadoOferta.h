#pragma once

// An offer's save, its deletion and the rule of which offers are in force. An offer lasts to the
// end of its final day: FechaFinal is stored at 00:00:00 of that day (imported offers too), so
// every comparison with the current moment compares the date of FechaFinal with today's.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace zant::products {

struct TLineaDeOferta
{
    int Producto = 0;
    double Cantidad = 0;
};

struct TOferta
{
    QDate FechaInicio;
    QDate FechaFinal;
    double Descuento = 0; // money
    double Cantidad = 0;  // total quantity of the listed products; 0: each product's own
    int Prioridad = 0;    // the sale tries the lowest first
    QList<TLineaDeOferta> Lineas;
};

class GuardadoOferta
{
public:
    explicit GuardadoOferta(QSqlDatabase cnn);

    // Writes the header with the number of counter 24 and its lines in one transaction and
    // returns the offer's Id; throws core::EDocumentoNoGuardado and writes nothing on failure.
    int Guardar(const TOferta& oferta);
    // The offer and its lines, in one transaction.
    void Borrar(int oferta);

private:
    QSqlDatabase cnn_;
};

// The condition on FechaFinal of the offers not over at `ahora` (parameter :hoy), and the one of
// the offers in force, also started by then (:hoy and :ahora), with their parameters.
QString CondicionOfertaNoVencida(const QString& alias = {});
QVariantMap ParametrosOfertaNoVencida(const QDateTime& ahora);
QString CondicionOfertaVigente(const QString& alias = {});
QVariantMap ParametrosOfertaVigente(const QDateTime& ahora);

// The offers in force at `ahora` (started, final day not over), by priority, lowest first.
QList<int> OfertasVigentes(const QSqlDatabase& cnn, const QDateTime& ahora);

} // namespace zant::products
