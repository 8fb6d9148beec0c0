#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace zant::report {

// Rows a report reads by dataset name. The engine opens a dataset only when a band or an
// expression of the template uses it. Field names are compared without regard to case and may
// contain dots ("A.Nombre").
class ReportDataset
{
public:
    virtual ~ReportDataset() = default;

    // Throws ReportError when the rows cannot be read.
    virtual void open() = 0;
    virtual bool isOpen() const = 0;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    int fieldIndex(const QString& name) const;

    // The columns the screen that hands the dataset over says it has, for the designer's field
    // list before the screen has run (a statement set only at the run reads nothing before).
    void declareFields(QStringList names) { declaredFields_ = std::move(names); }
    const QStringList& declaredFields() const { return declaredFields_; }

private:
    QStringList declaredFields_;
};

// Rows handed in by the code.
class MemoryDataset : public ReportDataset
{
public:
    explicit MemoryDataset(QStringList fields = {}, QList<QVariantList> rows = {});

    void addRow(const QVariantList& row) { rows_.append(row); }

    void open() override { open_ = true; }
    bool isOpen() const override { return open_; }
    int rowCount() const override { return int(rows_.size()); }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(int row, int field) const override;

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    bool open_ = false;
};

// A named query: the statement and its parameters, run through platform/db on a named connection
// when the report first reads it. Every value reaches the statement as a bound parameter.
class SqlDataset : public ReportDataset
{
public:
    SqlDataset(QString connectionName, QString statement, QVariantMap parameters = {});

    void setStatement(const QString& statement, const QVariantMap& parameters = {});
    // Declares the columns `statement` selects, read from its text (a star asks the connection for
    // the table's columns), so the list the designer shows is the one the run gives.
    void declareFieldsOf(const QString& statement);
    const QString& statement() const { return statement_; }
    const QVariantMap& parameters() const { return parameters_; }
    void close();

    void open() override;
    bool isOpen() const override { return open_; }
    int rowCount() const override { return rows_; }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(int row, int field) const override;

private:
    QString connectionName_;
    QString statement_;
    QVariantMap parameters_;
    QStringList fields_;
    // Rows in blocks of a fixed number, cell after cell: a large result costs no allocation per
    // row, and no block is moved as the result grows.
    std::vector<std::vector<QVariant>> blocks_;
    int columns_ = 0;
    int rows_ = 0;
    bool open_ = false;
};

} // namespace zant::report
