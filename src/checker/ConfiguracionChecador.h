#pragma once

// The kiosk's settings file, configuracion.ini: numbered lines (from 0), one value per line written
// as a label, a colon and the value. Lines 1 and 3 are paths taken whole; lines 5 to 318 lay the
// screen out (ElementosChecador.h); lines 320 to 329 steer every lookup and stay text until then.

#include <QString>
#include <QStringList>

namespace zant::checker {

// The file's name, read from the program's working folder.
inline constexpr char ArchivoDeConfiguracion[] = "configuracion.ini";

// Line numbers of the lookup's options.
inline constexpr int LineaBaseDeDatos = 1;
inline constexpr int LineaFondo = 3;
inline constexpr int LineaPrimerPrecioConImpuestos = 320; // price 1; prices 2 to 5 follow
inline constexpr int LineaBarrasPrimero = 326;
inline constexpr int LineaImagenesPorBarras = 327;
inline constexpr int LineaCarpetaDeImagenes = 328;
inline constexpr int LineaTasaIva = 329;

// A switch is on for exactly "Si": letter case counts.
bool EsSi(const QString& valor);

class TConfiguracionChecador
{
public:
    TConfiguracionChecador() = default;
    explicit TConfiguracionChecador(QStringList lineas);

    // The file as numbered lines. Throws files::FileError naming it when it cannot be read.
    static TConfiguracionChecador Leer(const QString& archivo);

    // Line n exactly as it stands; a line past the end of the file is empty.
    QString Linea(int n) const;
    // The value of line n: the text after its first colon (further colons belong to it, so a path
    // keeps its drive), blanks and control characters removed at both ends; a line without a
    // colon gives its whole text, trimmed.
    QString Valor(int n) const;
    bool Interruptor(int n) const { return EsSi(Valor(n)); }

    QString BaseDeDatos() const { return Linea(LineaBaseDeDatos); }
    QString Fondo() const { return Linea(LineaFondo); }
    // Price n (1 to 5) shown with its taxes.
    bool PrecioConImpuestos(int n) const
    {
        return Interruptor(LineaPrimerPrecioConImpuestos + n - 1);
    }
    bool BarrasPrimero() const { return Interruptor(LineaBarrasPrimero); }
    bool ImagenesPorBarras() const { return Interruptor(LineaImagenesPorBarras); }
    QString CarpetaDeImagenes() const { return Valor(LineaCarpetaDeImagenes); }
    // The IVA rate as the file writes it; read as a number only by a price that needs it.
    QString TasaIva() const { return Valor(LineaTasaIva); }

private:
    QStringList lineas_;
};

} // namespace zant::checker
