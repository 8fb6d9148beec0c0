#pragma once

// A small shop's sales for the sales reports: a session on a fresh installation with the shipped
// templates, and helpers that write products, notes and lines, run a screen and read its pages.

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/report/ReportOutput.h"
#include "reports/Reporte.h"
#include "reports/ReportePers.h"
#include "support/Control.h"
#include "support/InstallationFixture.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QDateEdit>

#include <memory>

namespace zant::test {

class ReportesVentasFixture : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain(QString::fromLatin1(core::CnnPrincipal));
        instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
        sesion.ConfUsuario = 1;
        sesion.ConfIVA = 16;
        sesion.RutaSistema = installation().root();
        sesion.RutaServerArchivos = installation().sharedDir();
        sesion.UsuarioActual = std::make_unique<TUsuario>();
        sesion.UsuarioActual->SelUsuarioPorId(1);
        CopiarPlantillas(sesion.RutaSistema);
    }
    void TearDown() override
    {
        instalada_.reset();
        InstallationFixture::TearDown();
    }

    void exec(const QString& sql, const QVariantMap& p = {}) { installation().exec("cnn", sql, p); }

    void producto(int id, const QString& nombre, double precio1, double costo, int familia = 0, int proveedor = 0)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Costo, Familia, Proveedor, CodigoDeBarras) "
                            "VALUES (:id, :n, :p, :c, :f, :pr, :b)"),
             {{"id", id}, {"n", nombre}, {"p", precio1}, {"c", costo}, {"f", familia}, {"pr", proveedor}, {"b", QStringLiteral("B%1").arg(id)}});
    }
    // A sale line of note `nota`: quantity, subtotal, cost per unit.
    void linea(int nota, int codigo, double cantidad, double subtotal, double costo, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Subtotal, Total, Costo, Fecha, Tipo) "
                            "VALUES (:s, :c, '', :q, :st, :st, :co, :f, 'Venta')"),
             {{"s", nota}, {"c", codigo}, {"q", cantidad}, {"st", subtotal}, {"co", costo}, {"f", fecha}});
    }

    // Runs the screen over the period and gives its pages as plain text.
    static QString correr(TFrmReporte& pantalla, const QDate& de, const QDate& a)
    {
        Control<QDateEdit>(pantalla, "Fecha1")->setDate(de);
        Control<QDateEdit>(pantalla, "Fecha2")->setDate(a);
        pantalla.AcActualizar->trigger();
        return QString::fromLatin1(report::textExport(pantalla.Reporte().prepared()));
    }

    // One column of a dataset after the run, as texts.
    static QStringList columna(TFrmReporte& pantalla, const QString& dataset, const QString& campo)
    {
        QStringList valores;
        report::ReportDataset* d = pantalla.Reporte().dataset(dataset);
        if (!d->isOpen()) d->open();
        const int i = d->fieldIndex(campo);
        for (int r = 0; r < d->rowCount(); ++r) valores << d->value(r, i).toString();
        return valores;
    }

    TSesion sesion;
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
