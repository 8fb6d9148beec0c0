#pragma once

// Copies of the network configurator (and raw discovery peers) as child processes on loopback,
// for the tests that need several of them talking: each child tells its steps as lines.
//
//   CopiaDeConfigRed  <root> <role button> <Edit1 text or -> <index> <ports>
//       the configurator of the installation <root> in that role; tells "ID: <identifier>",
//       "LISTO", then "RECIBIDO: <value>" for every announcement it hears and "DIALOGO: ..." for
//       any box.
//   Anunciante  <index> <ports> <text>...
//       a copy of the group that, once paired, sends each text once as the announcement.
//   OtroGrupo  <index> <ports>
//       a copy of another group; tells "EMPAREJADO" if it ever pairs.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zant::test {

class TCopia
{
public:
    TCopia(const char* modo, const QStringList& argumentos);
    ~TCopia();
    TCopia(const TCopia&) = delete;
    TCopia& operator=(const TCopia&) = delete;

    // The lines told so far (read as the event loop brings them).
    const QStringList& Lineas();
    // Waits, running the event loop, until a line begins with `inicio`.
    bool EsperarLinea(const QString& inicio, int limiteMs = 15000);
    int Cuenta(const QString& inicio);
    QString Identificador();

    // kill -9, and waits until it is gone.
    void Matar();
    bool Vivo() const;
    qint64 Pid() const;

private:
    std::unique_ptr<QProcess> proceso_;
    QStringList lineas_;
};

// The role buttons of the configurator.
inline constexpr char BotonIndependiente[] = "RadioButton3";
inline constexpr char BotonEsclavo[] = "RadioButton1";
inline constexpr char BotonServidor[] = "RadioButton2";

} // namespace zant::test
