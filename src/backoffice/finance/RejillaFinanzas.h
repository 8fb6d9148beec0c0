#pragma once

// The list of a finance screen: "Agregar" above a read-only grid of a statement's rows, and the
// side panel with "Modificar" and "Borrar" that shows after a key or mouse release on the grid
// while the current row has an Id above 0; a double click runs "Modificar". Rows may be drawn in a
// colour of their own; a click on a column title asks the screen for an ordering.

#include "backoffice/finance/FiltrosFinanzas.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zant::ui {
class SlidingPanel;
}

namespace zant::backoffice {

enum class TFormato { Texto, Dinero, Fecha, FechaHora };

struct TColumnaFinanzas
{
    const char* Campo; // the field of the statement, as named there
    const char* Titulo;
    TFormato Formato = TFormato::Texto;
};

class TRejillaFinanzas : public QWidget
{
    Q_OBJECT

public:
    TRejillaFinanzas(const QString& nombre, const QList<TColumnaFinanzas>& columnas, QWidget* parent = nullptr);

    // The rows of the statement on the main connection; the current row kept by its Id.
    void Llenar(const TConsulta& consulta, const QString& orden = QString::fromLatin1(OrdenPorFecha));
    void Releer();
    const TConsulta& Consulta() const { return consulta_; }
    // The statement as the grid shows it, with its ordering (what a print of the list reads).
    TConsulta ConsultaMostrada() const { return {consulta_.Sql + orden_, consulta_.Parametros}; }

    // The current row's field (by the statement's name, any case); empty without a row.
    QVariant Valor(const QString& campo) const;
    qint64 IdActual() const;
    int Renglones() const;

    void OcultarPanel();

    std::function<void()> AlAgregar;
    std::function<void()> AlModificar;
    std::function<void()> AlBorrar;
    std::function<std::optional<QColor>(const QVariantMap&)> ColorDeRenglon;
    // The ordering for a click on the column of that field; empty: the column does not sort.
    std::function<QString(const QString& campo)> OrdenDeColumna;
    // Delete or Backspace runs "Borrar", Enter "Modificar".
    bool TeclasDeEdicion = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPushButton* BtnAgregar;
    QTableWidget* Grid;
    ui::SlidingPanel* Panel;
    void Mostrar();
    void PanelSegunRenglon();

    QList<TColumnaFinanzas> columnas_;
    TConsulta consulta_;
    QString orden_;
    QList<QVariantMap> renglones_;
    QAction* AcModificar;
    QAction* AcBorrar;
};

// A box that takes digits only (an Id, a whole amount of months).
void SoloDigitos(QLineEdit* caja);

// The text of a value in a finance grid.
QString TextoDeFinanzas(const QVariant& valor, TFormato formato);

} // namespace zant::backoffice
