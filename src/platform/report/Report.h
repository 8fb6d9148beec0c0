#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace zant::report {

// A report: a template, the variables and datasets the code hands to it by the names the system
// fixes for each document, and the pages prepared from them.
//
//     Report report;
//     report.loadFromFile(folder + "NotaMini.fr3");   // a missing file: an empty report
//     report.setDataset("frxDBDataset1", &ticket);
//     report.setVariable("Monedero", "120.00");
//     report.prepare();
//     printReport(report.prepared(), {printer, copies});
class Report
{
public:
    // Loads the template; the file name is matched without regard to case. A missing file leaves
    // the report empty and gives false. A file of another format, or a broken one, throws
    // ReportError and leaves the report empty.
    bool loadFromFile(const QString& path);
    void loadFromData(const QByteArray& xml);
    void setTemplate(ReportTemplate tpl);
    // Writes the template back to the file it came from (the designer's save). Throws.
    void saveToFile(const QString& path) const;
    void clear();

    const ReportTemplate& reportTemplate() const { return template_; }
    ReportTemplate& reportTemplate() { return template_; }
    // The file the template was loaded from; empty when none.
    QString fileName() const { return fileName_; }

    // Variables keep their values across loads: they may be set before or after the template.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    // The names the code has set, as it set them.
    QStringList variableNames() const;
    void clearVariables() { variables_.clear(), variableNames_.clear(); }

    // The dataset is not owned; null removes the name.
    void setDataset(const QString& name, ReportDataset* dataset);
    ReportDataset* dataset(const QString& name) const;
    // The names of the datasets handed in, as handed in.
    QStringList datasetNames() const;

    // Lays the template out into pages, discarding earlier ones. An empty template gives no pages.
    // Throws ReportError.
    void prepare();
    const PreparedReport& prepared() const { return prepared_; }

    // Where the report prints: a printer by name (empty: the default printer) and the copies.
    void setPrinterName(const QString& name) { printerName_ = name; }
    QString printerName() const { return printerName_; }
    void setCopies(int copies) { copies_ = copies; }
    int copies() const { return copies_; }

    // Names of the datasets the template reads, in the order it names them.
    QStringList usedDatasets() const;

private:
    ReportTemplate template_;
    QString fileName_;
    QHash<QString, QVariant> variables_;      // by lower-case name
    QHash<QString, ReportDataset*> datasets_; // by lower-case name
    QHash<QString, QString> variableNames_;   // lower-case name -> as set
    QHash<QString, QString> datasetNames_;
    PreparedReport prepared_;
    QString printerName_;
    int copies_ = 1;
};

} // namespace zant::report
