#pragma once

// The real dialogs: Qt boxes and dialogs with the Spanish captions. The builders are apart from
// the handler so that what a user would see can be checked without running the dialogs.

#include "platform/ui/Dialogs.h"

#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;

namespace zant::ui {

std::unique_ptr<QMessageBox> createMessageBox(const DialogRequest& request);
// The answer of a box that has been run: the button clicked, else its Esc button.
DialogResult messageBoxResult(const QMessageBox& box, const DialogRequest& request);

std::unique_ptr<QInputDialog> createInputDialog(const DialogRequest& request);
// For the kinds OpenFile, SaveFile, Folder and Picture.
std::unique_ptr<QFileDialog> createFileDialog(const DialogRequest& request);

class QtDialogHandler : public DialogHandler
{
public:
    DialogAnswer handle(const DialogRequest& request) override;
};

} // namespace zant::ui
