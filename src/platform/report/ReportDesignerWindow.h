#pragma once

// The designer's window (see ReportDesigner.h): the tree of page, bands and objects and the
// field list at the left, the page with its bands in the middle, the properties at the right.

#include "platform/report/TemplateDocument.h"

#include <QDialog>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QToolBar;
class QTreeWidget;

namespace zant::report {

class Report;
class DesignCanvas;

// Where an object sits: its band (index in pageBands of the current page) and its index there.
struct ObjectRef
{
    int band = -1;
    int object = -1;
    bool operator==(const ObjectRef&) const = default;
};

class ReportDesignerWindow : public QDialog
{
    Q_OBJECT

public:
    ReportDesignerWindow(Report& report, QString path, QWidget* parent = nullptr);
    ~ReportDesignerWindow() override;

    TemplateDocument& document() { return *document_; }
    bool saved() const { return saved_; }

private:
    QToolBar* Herramientas;

public:
    QAction* AcGuardar;
    QAction* AcDeshacer;
    QAction* AcRehacer;
    QAction* AcVistaPrevia;
    QAction* AcCopiar;
    QAction* AcPegar;
    QAction* AcEliminar;
    QAction* AcEliminarBanda;
    QAction* AcSubirBanda;
    QAction* AcBajarBanda;
    QAction* AcNuevaPagina;
    QAction* AcEliminarPagina;
    QAction* AcEditarExpresion;
    std::vector<std::pair<ObjectKind, QAction*>> AccionesInsertar;
    std::vector<std::pair<BandKind, QAction*>> AccionesBanda;
    std::vector<QAction*> AccionesAlinear; // left, right, top, bottom, same width, same height
private:
    QComboBox* CmbPagina;
    QTreeWidget* ArbolReporte;
    QTreeWidget* ListaCampos;
    QTableWidget* Propiedades;
    DesignCanvas* Lienzo;
    QScrollArea* AreaLienzo;

public:
    // The current page and selection.
    int currentPage() const { return page_; }
    void setCurrentPage(int page);
    int currentBand() const { return band_; }
    const std::vector<ObjectRef>& selection() const { return selection_; }
    void select(std::vector<ObjectRef> objects, int band = -1);
    ReportPage& page();
    std::vector<BandEntry> bands();
    ReportObject* object(const ObjectRef& ref);

    void insertObject(ObjectKind kind);
    void addBand(BandKind kind);
    void deleteBand();
    void moveBand(int step);
    void copySelection();
    void paste();
    void deleteSelection();
    // 0 left, 1 right, 2 top, 3 bottom, 4 same width, 5 same height: to the first selected.
    void align(int how);
    // Drops the field or variable text ("[DS."Campo"]") as a text object at mm in the band.
    void dropText(int band, const QPointF& mm, const QString& text);
    void save();
    void showPreview();
    // Opens the expression editor on the selected text object.
    void editExpression();

    // A property of the panel by its shown name, set as the user would type it.
    bool setProperty(const QString& name, const QString& value);

protected:
    void reject() override;

private:
    void refresh();
    void fillTree();
    void fillFields();
    void fillProperties();
    // A chart's type, rows, legend, marks and series, one series after another.
    void addChartProperties(const std::function<ReportObject&()>& object);
    void propertyEdited(int row);
    void pushSelectionToViews();

    Report& report_;
    QString path_;
    std::unique_ptr<TemplateDocument> document_;
    int page_ = 0;
    int band_ = -1;
    std::vector<ObjectRef> selection_;
    bool filling_ = false;
    bool saved_ = false;

    struct Property;
    std::vector<Property> properties_;
};

// The expression editor: a text with [expressions], or a bare expression, parsed as the engine
// parses it; the error shows while it does not parse and "Aceptar" is off.
class ExpressionEditor : public QDialog
{
    Q_OBJECT

public:
    ExpressionEditor(const QString& text, bool bare, const QStringList& fields, QWidget* parent = nullptr);

private:
    QPlainTextEdit* TxtExpresion;
    QLabel* LblError;
    QPushButton* BtnAceptar;

public:
    QString text() const;

    // The engine's message, empty when the text parses.
    static QString check(const QString& text, bool bare);

private:
    void validate();
    bool bare_;
};

} // namespace zant::report
