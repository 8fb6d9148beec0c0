/*
 * Lists quotations together with their comments, filtered by state and by salesperson. The states
 * are written into the SQL text by LineaDeEstadosCot, while the salespeople travel as bound
 * parameters; Sentencia combines both, and PrepararConsultas runs the result. VerificarParametros
 * asks for at least one state, which the state condition depends on.
 */
#include "reports/inventario/RepSeguimientoCot.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Returns a condition to append to an existing WHERE. With activas and aceptadas set, it gives "
// and (A.tipo = 'Activa' or A.tipo = 'Aceptada' )". At least one flag must be true, or the
// parentheses hold nothing.
QString LineaDeEstadosCot(bool activas, bool postergadas, bool aceptadas, bool canceladas)
{
    QString linea = QStringLiteral(" and (");
    const auto agregar = [&linea](bool marcado, const char* tipo) {
        if (!marcado) return;
        // A text still ending in the opening parenthesis has no state yet, so the first one goes
        // in without "or".
        if (!linea.endsWith(u'(')) linea += QStringLiteral("or ");
        linea += QStringLiteral("A.tipo = '%1' ").arg(QLatin1String(tipo));
    };
    agregar(activas, "Activa");
    agregar(postergadas, "Postergada");
    agregar(aceptadas, "Aceptada");
    agregar(canceladas, "Cancelada");
    return linea + QLatin1Char(')');
}

TFrmRepSeguimientoCot::TFrmRepSeguimientoCot(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepSeguimientoCot"), parent),
      QRepSeguimientoCot(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    auto* estados = new QGridLayout;
    // The box is returned through the reference parameter, so each member is set by its own call
    // below.
    const auto estado = [&](QCheckBox*& caja, const char* nombre, const QString& texto, int fila, int columna) {
        caja = new QCheckBox(texto, PanelParametros);
        caja->setObjectName(QString::fromLatin1(nombre));
        estados->addWidget(caja, fila, columna);
    };
    estado(ChkActivas, "ChkActivas", QStringLiteral("Activas"), 0, 0);
    estado(ChkPostergadas, "ChkPostergadas", QStringLiteral("Postergadas"), 0, 1);
    estado(ChkAceptadas, "ChkAceptadas", QStringLiteral("Aceptadas"), 1, 0);
    estado(ChkCanceladas, "ChkCanceladas", QStringLiteral("Canceladas"), 1, 1);
    Opciones->addLayout(estados);
    const TListaMarcable vendedores = ListaConTodos(PanelParametros, Opciones, QStringLiteral("Vendedores"), QStringLiteral("LstVendedores"),
                                                    QStringLiteral("ChkTodos"), QStringLiteral("Seleccionar Todos"));
    LstVendedores = vendedores.Lista;
    ChkTodos = vendedores.Todos;

    Reporte().setDataset(QStringLiteral("DSRepSeguimiento"), &QRepSeguimientoCot);
    Abrir();
    EnlazarSeleccionarTodos(ChkTodos, LstVendedores);
    QVariantMap sinUso;
    QRepSeguimientoCot.declareFieldsOf(Sentencia(sinUso));
}

void TFrmRepSeguimientoCot::LlenarListas()
{
    // IndiceVendedores goes with the rows of this list, and Sentencia needs the two in step to
    // turn ticks into Ids.
    IndiceVendedores = LlenarListaMarcada(LstVendedores, QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre"));
    // Starting ticked leaves the salesperson condition out of the statement until the user clears
    // the box.
    ChkTodos->setChecked(true);
}

QString TFrmRepSeguimientoCot::VerificarParametros()
{
    if (ChkActivas->isChecked() || ChkPostergadas->isChecked() || ChkAceptadas->isChecked() || ChkCanceladas->isChecked())
        return {};
    return QStringLiteral("Por favor selecciona una opción");
}

// Adds values to parametros only when ChkTodos is cleared; otherwise the statement has no
// placeholders for salespeople.
QString TFrmRepSeguimientoCot::Sentencia(QVariantMap& parametros) const
{
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal),
                                        {QStringLiteral("tbl_app_saldoscotizaciones"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_ComentariosCot"), QStringLiteral("B")});
    // There is one row per comment: a quotation with three comments takes three rows, and one
    // without comments takes a single row with B's columns NULL. The condition 1 = 1 lets whatever
    // is appended later begin with AND.
    QString sql = QStringLiteral("SELECT %1, (SELECT Z.Nombre FROM tbl_app_vendedores AS Z WHERE Z.Id = A.Vendedor) AS NomVendedor, "
                                 "(SELECT Y.Nombre FROM tbl_app_clientes AS Y WHERE Y.Id = A.Cliente) AS NomCliente, "
                                 "(SELECT X.Nombre FROM tbl_app_usuarios AS X WHERE X.Id = B.Usuario) AS NomUsuario "
                                 "FROM tbl_app_saldoscotizaciones AS A LEFT JOIN tbl_app_ComentariosCot AS B ON B.Cotizacion = A.Id WHERE 1 = 1")
                      .arg(columnas.Lista());
    // "Seleccionar Todos" ticked lists every salesperson's, whatever the list shows. Cleared with
    // nobody ticked, nothing matches: the empty list would make the server refuse the statement.
    if (!ChkTodos->isChecked()) {
        const QString marcados = MarcadosComoParametros(LstVendedores, IndiceVendedores, QStringLiteral("v"), parametros);
        sql += QStringLiteral(" AND A.Vendedor IN (%1)").arg(marcados.isEmpty() ? QStringLiteral("NULL") : marcados);
    }
    sql += LineaDeEstadosCot(ChkActivas->isChecked(), ChkPostergadas->isChecked(), ChkAceptadas->isChecked(), ChkCanceladas->isChecked());
    // The quotation and the comment's Id keep each quotation's comments together, in order.
    return sql + QStringLiteral(" ORDER BY A.Vendedor, A.Cliente, A.Tipo, A.Id, B.Id");
}

// The period is not used, so quotations of any date are listed. The statement is rebuilt on each
// run because it depends on the boxes ticked at that moment.
void TFrmRepSeguimientoCot::PrepararConsultas(const QVariantMap&)
{
    QVariantMap parametros;
    const QString sql = Sentencia(parametros);
    QRepSeguimientoCot.close();
    QRepSeguimientoCot.setStatement(sql, parametros);
    QRepSeguimientoCot.open();
}
