/*
 * Works as an adding machine with a running Total and a list of the entries made. AbrirDesde ties
 * it to an amount box and takes that box's number as the first entry. The plus and minus keys go
 * through aplicar, which updates Total and the list together, and BtnAceptarClick writes the
 * result back to the box. Keys pressed in TxtNumeros pass through eventFilter first, which acts on
 * them, lets them in or swallows them.
 */
#include "sales/Calculadora.h"

#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

TFrmCalculadora* FrmCalculadora = nullptr;

TFrmCalculadora::TFrmCalculadora(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* raiz = new QVBoxLayout(this);
    LstHistorial = new QListWidget(this);
    LstHistorial->setObjectName(QStringLiteral("LstHistorial"));
    LstHistorial->setFocusPolicy(Qt::NoFocus);
    QFont grande = font();
    grande.setPointSize(grande.pointSize() + 4);
    LstHistorial->setFont(grande);
    LstHistorial->setMinimumSize(280, 220);
    raiz->addWidget(LstHistorial, 1);
    TxtNumeros = new QLineEdit(this);
    TxtNumeros->setObjectName(QStringLiteral("TxtNumeros"));
    TxtNumeros->setAlignment(Qt::AlignRight);
    TxtNumeros->setFont(grande);
    raiz->addWidget(TxtNumeros);
    auto* botones = new QHBoxLayout;
    BtnLimpiar = new QPushButton(QStringLiteral("Limpiar"), this);
    BtnLimpiar->setObjectName(QStringLiteral("BtnLimpiar"));
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Without focus on the buttons, a click leaves the cursor in TxtNumeros; without autoDefault,
    // Enter does not press one of them.
    for (QPushButton* b : {BtnLimpiar, BtnAceptar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnLimpiar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCalculadora::BtnLimpiarClick));
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCalculadora::BtnAceptarClick));
    TxtNumeros->installEventFilter(this);
}

void TFrmCalculadora::AbrirDesde(QLineEdit* cajaDeMonto, int ventana)
{
    CajaDeMonto = cajaDeMonto;
    Ventana = ventana;
    Total = 0;
    LstHistorial->clear();
    TxtNumeros->clear();
    double monto = 0;
    // Tested first because aplicar converts the same text with a call that raises on failure. An
    // amount of 150 opens with Total at 150.
    if (cajaDeMonto && text::TryStrToFloat(cajaDeMonto->text(), monto)) {
        TxtNumeros->setText(cajaDeMonto->text());
        aplicar(u'+');
    }
    // Emptied whether or not its text was a number; BtnAceptarClick fills it again.
    if (cajaDeMonto)
        cajaDeMonto->clear();
    // The window is not modal and may already be visible, so it is also raised and activated.
    show();
    raise();
    activateWindow();
}

void TFrmCalculadora::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The parent's centre minus half of this window gives the top left corner: centre (500, 400)
    // and a size of 300 by 340 move it to (351, 231).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    TxtNumeros->setFocus();
}

void TFrmCalculadora::aplicar(QChar signo)
{
    const QString entrada = TxtNumeros->text();
    // Converted before anything changes, so a text that fails leaves Total, the list and the box
    // as they were.
    const double valor = text::StrToFloat(entrada);
    LstHistorial->addItem(signo + entrada);
    // The sign applies to the number typed before it: 100 and plus, then 30 and minus, leave 70.
    Total += signo == u'-' ? -valor : valor;
    LstHistorial->addItem(QStringLiteral("=") + text::FormatMoney(Total));
    TxtNumeros->clear();
}

void TFrmCalculadora::BtnLimpiarClick()
{
    Total = 0;
    LstHistorial->clear();
    TxtNumeros->clear();
}

void TFrmCalculadora::BtnAceptarClick()
{
    // With any other Ventana value nothing is written and the calculator stays open.
    if (Ventana != 1)
        return;
    QLineEdit* caja = CajaDeMonto;
    if (caja)
        caja->setText(text::FloatToStr(Total));
    close();
    // Focus is given after closing, once the calculator no longer holds the keyboard.
    if (caja)
        caja->setFocus();
}

// Serves Delete and Escape both when they arrive directly and when eventFilter forwards them from
// TxtNumeros.
void TFrmCalculadora::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Delete) {
        ui::guard(this, [this] { BtnLimpiarClick(); });
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmCalculadora::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != TxtNumeros || evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A number still in the box is added before accepting: Total 70 with 5 typed writes 75. If
        // it does not convert, the accept step is not reached.
        ui::guard(this, [this] {
            if (!TxtNumeros->text().isEmpty())
                aplicar(u'+');
            BtnAceptarClick();
        });
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // With an empty box the key does nothing, so a sign cannot be typed ahead of its number.
        ui::guard(this, [this, tecla] {
            if (!TxtNumeros->text().isEmpty())
                aplicar(tecla->key() == Qt::Key_Plus ? u'+' : u'-');
        });
        break;
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        keyPressEvent(tecla);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    default: {
        const QString texto = tecla->text();
        // Lets in single digits and the first decimal separator of the workstation's format. Other
        // keys are swallowed, including the paste shortcut, whose text is neither.
        const QChar separador = text::workstationLocale().decimalSeparator;
        const bool digito = texto.size() == 1 && texto.at(0).isDigit();
        const bool separadorNuevo = texto == QString(separador) && !TxtNumeros->text().contains(separador);
        if (digito || separadorNuevo)
            return false;
        break;
    }
    }
    // Reached by the keys handled or refused above, since those let through have already returned.
    // Selecting the last row keeps the newest total in view.
    if (LstHistorial->count() > 0)
        LstHistorial->setCurrentRow(LstHistorial->count() - 1);
    return true;
}
