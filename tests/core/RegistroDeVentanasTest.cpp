#include "core/AccionesDePantalla.h"
#include "core/Inicio.h"
#include "core/RegistroDeVentanas.h"
#include "core/SplashScreen.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace zant;

namespace {

// The registrations of the process are set aside while a test lays out its own.
class VentanasPrecreadas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guardadas_ = core::VentanasPrecreadas();
        for (const auto& ventana : guardadas_)
            core::QuitarVentanaPrecreada(ventana.Clase);
    }
    void TearDown() override
    {
        for (const auto& ventana : core::VentanasPrecreadas())
            core::QuitarVentanaPrecreada(ventana.Clase);
        for (const auto& ventana : guardadas_)
            core::RegistrarVentanaPrecreada(ventana);
    }

    // A window that notes, as it is created, its class and the splash line it finds.
    void registrar(int orden, const char* clase, bool hija = false)
    {
        core::RegistrarVentanaPrecreada({orden, QString::fromLatin1(clase),
                                         [this, clase](QWidget*) {
                                             creadas.push_back({clase, splash.TextoActual()});
                                             auto* ventana = new QWidget;
                                             ventanas.push_back(ventana);
                                             return ventana;
                                         },
                                         [this, clase] { olvidadas.push_back(clase); }, hija});
    }

    struct Creada
    {
        QString clase;
        QString lineaDelSplash;
        bool operator==(const Creada&) const = default;
    };
    friend void PrintTo(const Creada& c, std::ostream* os)
    {
        *os << c.clase.toStdString() << " / " << c.lineaDelSplash.toStdString();
    }
    TFrmSplashScreen splash;
    std::vector<Creada> creadas;
    std::vector<QString> olvidadas;
    std::vector<QPointer<QWidget>> ventanas;

private:
    std::vector<core::TVentanaPrecreada> guardadas_;
};

TEST_F(VentanasPrecreadas, SeCreanEnElOrdenDelSistemaYSeLiberanAlReves)
{
    FrmSplashScreen = &splash;
    splash.Avance(QStringLiteral("antes"));
    registrar(72, "TFrmC");
    registrar(1, "TFrmA");
    registrar(13, "TFrmB", true);
    registrar(12, "TFrmA2");
    registrar(1, "TFrmA"); // registered again: it keeps one place
    {
        FormulariosDelSistema formularios;
        formularios.Crear();
        const QString aviso = QStringLiteral("Creando formularios del sistema...");
        const std::vector<Creada> esperadas = {
            {"TFrmA", "antes"}, {"TFrmA2", "antes"}, {"TFrmB", aviso}, {"TFrmC", aviso}};
        EXPECT_EQ(creadas, esperadas);
        EXPECT_EQ(formularios.Ventana(QStringLiteral("TFrmC")), ventanas.at(3).data());
        EXPECT_EQ(formularios.Ventana(QStringLiteral("TFrmZ")), nullptr);
    }
    FrmSplashScreen = nullptr;
    // The windows of their own go, the last created first; the main window's child stays.
    EXPECT_EQ(olvidadas, (std::vector<QString>{"TFrmC", "TFrmA2", "TFrmA"}));
    EXPECT_TRUE(ventanas.at(0).isNull());
    EXPECT_TRUE(ventanas.at(1).isNull());
    ASSERT_FALSE(ventanas.at(2).isNull());
    EXPECT_TRUE(ventanas.at(3).isNull());
    delete ventanas.at(2).data();
}

// What a lower screen publishes of its open document, as an upper folder sees it.
class IDocumentoAbierto
{
public:
    virtual ~IDocumentoAbierto() = default;
    virtual int Cliente() const = 0;
};

class TFrmDocumento : public QWidget, public IDocumentoAbierto
{
public:
    TFrmDocumento() { setObjectName(QStringLiteral("TFrmDocumento")); }
    int Cliente() const override { return 7; }
};

// A screen's extension point reaches the upper folder's handler with the screen's interface; a
// screen of another class, or one without the interface, runs nothing.
TEST(AccionesDePantalla, UnaCarpetaSuperiorRecibeLaInterfazDeLaPantalla)
{
    const QString clase = QStringLiteral("QWidget");
    std::vector<int> recibidos;
    core::RegistrarAccionDePantalla<IDocumentoAbierto>(
        clase, QStringLiteral("AcDescuentos"), [&](IDocumentoAbierto& documento) { recibidos.push_back(documento.Cliente()); });
    EXPECT_TRUE(core::HayAccionDePantalla(clase, QStringLiteral("AcDescuentos")));
    EXPECT_FALSE(core::HayAccionDePantalla(clase, QStringLiteral("AcOtra")));

    TFrmDocumento documento; // its class name is QWidget's: it declares no Q_OBJECT of its own
    QWidget sinInterfaz;
    EXPECT_TRUE(core::EjecutarAccionDePantalla(documento, QStringLiteral("AcDescuentos")));
    EXPECT_TRUE(core::EjecutarAccionDePantalla(sinInterfaz, QStringLiteral("AcDescuentos")));
    EXPECT_FALSE(core::EjecutarAccionDePantalla(documento, QStringLiteral("AcOtra")));
    EXPECT_EQ(recibidos, std::vector<int>{7});

    core::RegistrarAccionDePantalla<IDocumentoAbierto>(clase, QStringLiteral("AcDescuentos"), {});
    EXPECT_FALSE(core::HayAccionDePantalla(clase, QStringLiteral("AcDescuentos")));
    EXPECT_FALSE(core::EjecutarAccionDePantalla(documento, QStringLiteral("AcDescuentos")));
}

} // namespace
