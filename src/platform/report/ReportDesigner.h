#pragma once

// The template designer: a band editor over a template, opened modally by one call from every
// screen that lets users redesign a template.
//
//     designReport(report, folder + "EstadoDeCuenta.fr3", this);
//
// The file is loaded into the report (a missing file opens an empty template) and "Guardar"
// writes the design back to that same file, whole or not at all. The report's datasets and
// variables are offered in the field list and fill the designer's preview.

#include <QString>

class QWidget;

namespace zant::report {

class Report;

// Returns true when the design was saved at least once.
bool designReport(Report& report, const QString& path, QWidget* parent = nullptr);

// The window's object name, for whoever drives it.
inline constexpr const char* DesignerObjectName = "FrmDisenador";

} // namespace zant::report
