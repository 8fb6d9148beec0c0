#pragma once

// "Control de Cheques Prefechados": the post-dated cheques the shop issued, each with its
// account's balance, coloured while coming due by whether the account covers it. Read once when
// the screen opens; edited through TFrmMovCheques.

#include <QWidget>

namespace zant::backoffice {
class TRejillaFinanzas;
}

class TFrmChequesPre : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmChequesPre(QWidget* parent = nullptr);
    ~TFrmChequesPre() override;

    void Releer();
    qint64 IdActual() const;

private:
    zant::backoffice::TRejillaFinanzas* Grid;
};
