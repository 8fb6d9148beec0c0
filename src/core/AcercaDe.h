#pragma once

// The about box with the open company's database version.

#include <QDialog>

class TFrmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAcercaDe(QWidget* parent = nullptr);
    ~TFrmAcercaDe() override;
};

extern TFrmAcercaDe* FrmAcercaDe;
