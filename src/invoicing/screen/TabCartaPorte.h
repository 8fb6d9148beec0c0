#pragma once

// The invoicing screen's "Carta Porte" tab: the sale notes of the last month to add to "Notas a
// Facturar", the destination inputs, the transfer sub-tab and the invoice list (shown, with no
// behaviour of their own), and "Generar Carta Porte". Its check list keeps the Ids of its own
// entries, so that an entry added always carries the note it names.

#include <QList>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace zant::invoicing {

// A note of the tab's list.
struct TNotaCartaPorte
{
    int Id = 0;
    bool Credito = false;
    int Cliente = 0;
    double Total = 0;
};

// "Nota: 12 - Contado Cliente No. 3 Importe: $1,234.50"; " Público en General" without customer.
QString TextoNotaCartaPorte(const TNotaCartaPorte& nota);

// Every note of the last month, invoiced or not, newest first.
QList<TNotaCartaPorte> NotasDelUltimoMes();

} // namespace zant::invoicing

class TTabCartaPorte : public QWidget
{
    Q_OBJECT

public:
    explicit TTabCartaPorte(QWidget* parent = nullptr);

    // LlenaNotasCartaPorte: the list rebuilt, unchecked, with the progress bar shown meanwhile.
    void LlenaNotasCartaPorte(const QList<zant::invoicing::TNotaCartaPorte>& notas);
    // The checked entries (their texts and Ids), which are then unchecked.
    QList<std::pair<QString, int>> TomarMarcadas();

signals:
    void AgregarANotasAFacturar();
    void LimpiarNotasAFacturar();
    void BuscarCliente();
    void GenerarCartaPorte();

private:
    QListWidget* ChkNotasPorte;
    QProgressBar* Pbporte1;
    QList<int> IndiceNotasPorte;
    bool llenando_ = false;
};
