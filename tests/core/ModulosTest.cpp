// Every right the code tests is named in core/Modulos.h: the sources of src/ are read, and each
// test of a right that is given a bare number or a name the header does not hold is listed, as
// is a module constant defined anywhere else.

#include "support/QtPrinting.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, which yields neither names nor faults; the
// caller has to notice it.
QString Leer(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(archivo.readAll());
}

// The constants and the functions of a warehouse position that the header names.
QSet<QString> NombresDeModulos(const QString& cabecera)
{
    QSet<QString> nombres;
    // Takes the name from "constexpr int ModX =" and from "constexpr int ModX(", so both constants
    // and functions count. The capital after Mod is required, which leaves out a name like
    // ModoTimbrado.
    static const QRegularExpression declaracion(QStringLiteral(R"(constexpr\s+int\s+(Mod[A-Z]\w*)\s*[=(])"));
    for (auto it = declaracion.globalMatch(cabecera); it.hasNext();)
        nombres.insert(it.next().captured(1));
    return nombres;
}

int LineaDe(const QString& texto, qsizetype posicion)
{
    return int(texto.left(posicion).count(QLatin1Char('\n'))) + 1;
}

// The argument list after the opening parenthesis at `abre`, up to its closing one.
QString Argumento(const QString& texto, qsizetype abre)
{
    // Counts nested parentheses: for "(core::ModVenderDelAlmacen(p))" the depth goes 1, 2, 1, 0,
    // and the inner pair stays in the result. `abre` must be the index of the opening one. Without
    // a closing match, the rest of the text is returned.
    int profundidad = 0;
    for (qsizetype i = abre; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('('))
            ++profundidad;
        else if (texto[i] == QLatin1Char(')') && --profundidad == 0)
            return texto.mid(abre + 1, i - abre - 1);
    }
    return texto.mid(abre + 1);
}

// Shared by all the files of one run: Revisar adds to both members and does not reset them.
struct TRevision
{
    int Llamadas = 0;   // tests of a right read
    QStringList Faltas; // "file:line: what is wrong"
};

// Goes over the text twice: first the calls to Activado and the arguments they are given, then the
// module constants defined in it. The header itself must not be passed in, since its own
// definitions would be listed.
void Revisar(const QString& archivo, const QString& texto, const QSet<QString>& nombres, TRevision& revision)
{
    static const QRegularExpression llamada(QStringLiteral(R"(\bActivado\s*\()"));
    // Matches "bool " and any qualifiers right before the name, as in "bool zant::core::", which
    // marks a declaration and not a call.
    static const QRegularExpression declarada(QStringLiteral(R"(\bbool\s+(\w+::)*$)"));
    // A digit that follows a letter, an underscore or a dot does not count, so a variable such as
    // p1 is no bare number.
    static const QRegularExpression numero(QStringLiteral(R"((?<![\w.])\d+)"));
    // Names of modules, as the header spells them and as the old local ones did (ModuloX).
    static const QRegularExpression nombre(QStringLiteral(R"(\bMod(?:ulos?)?[A-Z]\w*)"));
    // Wants a digit or a brace after the equals sign, so it finds "ModCorte = 6" and
    // "ModulosDePrecios[] = {146". The word boundary in front keeps out LugarModActivos.
    static const QRegularExpression definicion(QStringLiteral(R"(\b(Mod(?:ulos?)?[A-Z]\w*)\s*(\[\s*\])?\s*=\s*[\d{])"));
    const auto falta = [&](qsizetype posicion, const QString& que) {
        revision.Faltas << QStringLiteral("%1:%2: %3").arg(archivo).arg(LineaDe(texto, posicion)).arg(que);
    };
    for (auto it = llamada.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Up to 40 characters before the call, fewer near the start of the text: for a call at
        // position 5 this is mid(0, 5). The text ends exactly at the call, as the $ of `declarada`
        // needs.
        const QString antes = texto.mid(std::max<qsizetype>(0, m.capturedStart() - 40), std::min<qsizetype>(40, m.capturedStart()));
        if (declarada.match(antes).hasMatch())
            continue;
        ++revision.Llamadas;
        // The match ends with the parenthesis, so capturedEnd() - 1 is its index. simplified()
        // joins an argument split over lines, and "(\n 90)" is reported as Activado(90).
        const QString argumento = Argumento(texto, m.capturedEnd() - 1).simplified();
        if (numero.match(argumento).hasMatch())
            falta(m.capturedStart(), QStringLiteral("un derecho con número suelto: Activado(%1)").arg(argumento));
        // An argument can name several modules, and each unknown one is a fault. A plain variable
        // such as `modulo` does not match and passes.
        for (auto n = nombre.globalMatch(argumento); n.hasNext();) {
            const QString usado = n.next().captured();
            if (!nombres.contains(usado))
                falta(m.capturedStart(), QStringLiteral("%1 no está en core/Modulos.h").arg(usado));
        }
    }
    for (auto it = definicion.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        falta(m.capturedStart(), QStringLiteral("%1 se define fuera de core/Modulos.h").arg(m.captured(1)));
    }
}

const QString Fuentes = QStringLiteral(ZANT_SOURCE_DIR "/src");
const QString Cabecera = QStringLiteral("core/Modulos.h");

} // namespace

TEST(Modulos, CadaDerechoQueSePideTieneSuNombre)
{
    const QSet<QString> nombres = NombresDeModulos(Leer(Fuentes + QLatin1Char('/') + Cabecera));
    // Stops the test if the header could not be read or its form no longer matches the pattern,
    // instead of listing every name as unknown.
    ASSERT_TRUE(nombres.contains(QStringLiteral("ModCobrar")));
    TRevision revision;
    QDirIterator it(Fuentes, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // The extra 1 drops the slash after src, which leaves a path that can be compared with
        // Cabecera.
        const QString relativa = ruta.mid(Fuentes.size() + 1);
        if (relativa != Cabecera)
            Revisar(relativa, Leer(ruta), nombres, revision);
    }
    // With no calls found, an empty list of faults would prove nothing.
    EXPECT_GT(revision.Llamadas, 0) << "no test of a right was found under " << Fuentes.toStdString();
    EXPECT_TRUE(revision.Faltas.isEmpty()) << revision.Faltas.join(QLatin1Char('\n')).toStdString();
}

// Sources planted with each fault once, and the forms that are right.
TEST(Modulos, LaRevisionMuestraCadaFalta)
{
    const QSet<QString> nombres = {QStringLiteral("ModCobrar"), QStringLiteral("ModVenderDelAlmacen")};
    // Each case pairs a source with the exact faults expected, in the order they are reported; an
    // empty list marks a form that must pass.
    const struct
    {
        const char* fuente;
        QStringList faltas;
    } casos[] = {
        {"    Button1->setEnabled(core::Activado(12));",
         {"a.cpp:1: un derecho con número suelto: Activado(12)"}},
        {"\n    if (!zant::core::Activado(\n            90))\n        return;",
         {"a.cpp:2: un derecho con número suelto: Activado(90)"}},
        {"    Btn->setEnabled(core::Activado(core::ModInventado));", {"a.cpp:1: ModInventado no está en core/Modulos.h"}},
        {"constexpr int ModCorte = 6;", {"a.cpp:1: ModCorte se define fuera de core/Modulos.h"}},
        {"enum Modulo : int {\n    ModCobrar = 91,\n};", {"a.cpp:2: ModCobrar se define fuera de core/Modulos.h"}},
        {"constexpr int ModulosDePrecios[] = {146, 147};", {"a.cpp:1: ModulosDePrecios se define fuera de core/Modulos.h"}},
        {"    return core::Activado(core::ModCobrar) && core::Activado(core::ModVenderDelAlmacen(p));", {}},
        {"    for (const auto& [b, modulo] : porModulo)\n        b->setEnabled(core::Activado(modulo));", {}},
        {"bool Activado(int Modulo);\nbool zant::core::Activado(int Modulo)\n{", {}},
        {"constexpr int ModoTimbrado = 5;\nconstexpr int LugarModActivos = 25;", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fuente);
        // A fresh one for each case, so that faults do not carry over to the next.
        TRevision revision;
        Revisar(QStringLiteral("a.cpp"), QString::fromUtf8(caso.fuente), nombres, revision);
        EXPECT_EQ(revision.Faltas, caso.faltas);
    }
}
