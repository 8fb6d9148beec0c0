#pragma once

// The notice settings: the menu's timer intervals, stock notices and the subscribers of each kind.

#include <QDialog>

class TFrmConfAvisos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmConfAvisos(QWidget* parent = nullptr);
    ~TFrmConfAvisos() override;
};

extern TFrmConfAvisos* FrmConfAvisos;

class TSistema;

// The interval of a notice timer in ms: the number times 1000, times 60 for "Minutos" (any other
// unit counts as seconds). An empty number, or one that is not a whole number, gives the default
// number in minutes.
int IntervaloDeAvisos(const QString& numero, const QString& unidad, int numeroPorOmision);

struct IntervalosAvisos
{
    int BuscarMs; // unread-notice count
    int CargarMs; // loading new notices
};

// The two intervals from the general notice settings (record 1: Dat1/Dat2, Dat3/Dat4).
IntervalosAvisos IntervalosDeAvisos(TSistema& sistema);
