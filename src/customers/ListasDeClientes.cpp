#include "customers/ListasDeClientes.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>

namespace zant::customers {

namespace {

const struct
{
    const char* texto;
    int dias; // 0: no limit
} Periodos[] = {{"Último Día", 1},        {"Último Mes", 31},       {"Últimos 2 Meses", 62},
                {"Últimos 4 Meses", 124}, {"Últimos 6 Meses", 186}, {"Últimos 12 Meses", 365},
                {"Últimos 2 años", 730},  {"Últimos 4 Años", 1460}, {"Todo", 0}};

} // namespace

QComboBox* ListaDePeriodos(QWidget* padre, const QString& nombre, bool conUltimoDia)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    for (const auto& periodo : Periodos)
        if (conUltimoDia || periodo.dias != 1)
            c->addItem(QString::fromUtf8(periodo.texto), periodo.dias);
    return c;
}

std::optional<int> DiasDelPeriodo(const QComboBox* lista)
{
    const int dias = lista->currentData().toInt();
    if (dias <= 0)
        return std::nullopt;
    return dias;
}

QTableWidget* RejillaDeLista(QWidget* padre, const QString& nombre, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), padre);
    g->setObjectName(nombre);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void LlenarVendedores(QComboBox* lista, QList<int>& indice)
{
    const QSignalBlocker quieto(lista);
    lista->clear();
    indice.clear();
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre, Id"));
    while (q.next()) {
        lista->addItem(q.value(1).toString());
        indice.append(q.value(0).toInt());
    }
    lista->setCurrentIndex(-1);
}

} // namespace zant::customers
