#pragma once

// The style chooser: the user's look, stored per user and applied at the next start.

#include <QDialog>

class TFrmEstilo : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEstilo(QWidget* parent = nullptr);
    ~TFrmEstilo() override;
};

extern TFrmEstilo* FrmEstilo;
