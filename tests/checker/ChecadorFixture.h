#pragma once

// A test installation with the price checker in its VerificadorDePrecios/ folder: the shipped
// configuracion.ini (with the lines a test changes), the working folder there while the test
// runs, and on the database server the installation settings that point the kiosk at the test's
// server database. The test's own rows go through the connection "datos".

#include "checker/Principal.h"
#include "support/Control.h"
#include "support/InstallationFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class ChecadorFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString CarpetaDelChecador();
    // The shipped file's lines.
    static QStringList LineasDeFabrica();
    // The shipped file with these lines changed; a line past its end makes it longer.
    void Configurar(const QMap<int, QString>& cambios = {});
    // configuracion.ini with exactly these lines.
    void EscribirConfiguracion(const QStringList& lineas);

    void EnDatos(const QString& sql, const QVariantMap& params = {});
    QVariant ValorDeDatos(const QString& sql, const QVariantMap& params = {});
    // A product row: Id and the given columns (the schema's defaults for the rest).
    void Producto(int id, const QVariantMap& columnas = {});

    // The kiosk started as the program starts it and shown; the test fails when start-up fails.
    checker::TFrmPrincipal& Arrancar();
    // As a barcode reader types: the code's characters, then Enter.
    void Escanear(const QString& codigo);

    template <typename T = QLabel> T* En(const char* nombre)
    {
        return Control<T>(ventana.get(), nombre);
    }
    QString Texto(const char* etiqueta) { return En<QLabel>(etiqueta)->text(); }
    QStringList Precios();

    std::unique_ptr<checker::TFrmPrincipal> ventana;

private:
    QString carpetaAnterior_;
};

} // namespace zant::test
