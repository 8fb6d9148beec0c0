#pragma once

// The style chooser: the user's look, stored per user and applied at the next start.

#include <QDialog>
#include <QString>

#include <array>

class QPushButton;
class QScrollArea;

struct EstiloDisponible
{
    const char* Etiqueta; // UTF-8, as the user sees it
    const char* Nombre;   // the stored and applied style name
};

// In the order of Button1..Button18.
const std::array<EstiloDisponible, 18>& EstilosDisponibles();

class TFrmEstilo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEstilo(QWidget* parent = nullptr);
    ~TFrmEstilo() override;

    // The "Utilizar" button of style 1 to 18, else null.
    QPushButton* Boton(int numero) const;

private:
    QScrollArea* ScrollBox1;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Button1Click(int indice);

    std::array<QPushButton*, 18> botones_{};
};

extern TFrmEstilo* FrmEstilo;

// Shown after a style is stored.
extern const QString MensajeEstiloGuardado;
