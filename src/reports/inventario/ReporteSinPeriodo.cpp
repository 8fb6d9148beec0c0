/*
 * Provides the base form for reports without a period, and the helpers that build, fill and test
 * their check lists and template choices. ListaConTodos only creates the widgets; the entries come
 * later from a filling function, and HayMarcados then reads their check states.
 */
#include "reports/inventario/ReporteSinPeriodo.h"

#include "platform/ui/Controls.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

TFrmReporteSinPeriodo::TFrmReporteSinPeriodo(const QString& pantalla, QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(pantalla), parent)
{
    // The period controls are hidden, not deleted, so the inherited pointers to them stay valid.
    for (QWidget* w : std::initializer_list<QWidget*>{LblDe, LblA, Fecha1, Fecha2}) w->hide();
}

QList<int> LlenarListaSinMarcar(QListWidget* lista, const QString& sql)
{
    // The shared filler leaves its entries checked, so they are cleared afterwards; the Ids keep
    // the order of the rows.
    const QList<int> ids = LlenarListaMarcada(lista, sql);
    for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Unchecked);
    return ids;
}

bool HayMarcados(const QListWidget* lista)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) return true;
    return false;
}

TFrmReporteConf* ConfiguracionDeDosPlantillas(TFrmReporte* padre, const QStringList& textos, const QStringList& nombres)
{
    auto* dialogo = new TFrmReporteConf(padre, textos);
    // The dialog's buttons are numbered from 1: nombres[0] replaces the name RbPlantilla1 and
    // nombres[1] replaces RbPlantilla2. A name without a matching button is skipped, and the old
    // names can no longer be used to find the renamed buttons.
    for (qsizetype i = 0; i < nombres.size(); ++i)
        if (auto* b = dialogo->findChild<QRadioButton*>(QStringLiteral("RbPlantilla%1").arg(i + 1))) b->setObjectName(nombres[i]);
    return dialogo;
}

TListaMarcable ListaConTodos(QWidget* padre, QBoxLayout* capa, const QString& titulo, const QString& nombreLista,
                             const QString& nombreTodos, const QString& textoTodos)
{
    if (!titulo.isEmpty()) capa->addWidget(new QLabel(titulo, padre));
    auto* lista = new QListWidget(padre);
    lista->setObjectName(nombreLista);
    capa->addWidget(lista, 1);
    auto* todos = new QCheckBox(textoTodos, padre);
    todos->setObjectName(nombreTodos);
    capa->addWidget(todos);
    return {lista, todos};
}

QRadioButton* OpcionDeGrupo(QWidget* padre, QButtonGroup* grupo, const QString& nombre, const QString& texto)
{
    QRadioButton* boton = zant::ui::radioButton(padre, nombre, texto);
    grupo->addButton(boton);
    return boton;
}
