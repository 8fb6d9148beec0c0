#pragma once

// The about box with the open company's database version.

#include <QDialog>

class QLineEdit;

class TFrmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAcercaDe(QWidget* parent = nullptr);
    ~TFrmAcercaDe() override;

private:
    QLineEdit* TxtVersion;

protected:
    // Each show reads the version again: another company may be open by now.
    void showEvent(QShowEvent* evento) override;
};

extern TFrmAcercaDe* FrmAcercaDe;
