#pragma once

// The multimedia-manuals window that the catalogues open on a tutorial page.

#include <QDialog>

class TFrmManualesMultimedia : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmManualesMultimedia(QWidget* parent = nullptr);
    ~TFrmManualesMultimedia() override;
};

extern TFrmManualesMultimedia* FrmManualesMultimedia;
