#pragma once

// Expressions of templates: `[DS."Field"]`, `[Variable]` or `[<Variable>]`, `[Page#]`,
// `[TotalPages#]`, `[Line#]`, `[Date]`, `[Time]`, numbers, 'texts', + - * /, comparisons
// (= <> < > <= >=), and/or/not, parentheses, the aggregates SUM, AVG, COUNT, MIN, MAX
// (`SUM(DS."Total")`, `SUM(DS."Total", MasterData1)`), and the functions IIF, FormatFloat,
// FormatDateTime, Format ('%2.2m'), Trim, UpperCase, LowerCase, Length. Nothing else runs.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zant::report {

struct ExpressionNode
{
    enum class Kind { Literal, Field, Variable, Special, Unary, Binary, Call, Aggregate };
    // What an operator or a known function does, told once by the parser rather than by its
    // name for every row; None for other nodes and for functions that do not exist.
    enum class Operation : unsigned char {
        None, Not, Negate, And, Or, Add, Subtract, Multiply, Divide, Equal, NotEqual, Less, Greater,
        LessOrEqual, GreaterOrEqual, Iif, FormatFloat, FormatDateTime, Format, Trim, UpperCase,
        LowerCase, Length
    };
    Kind kind = Kind::Literal;
    Operation operation = Operation::None; // Unary, Binary, Call
    QVariant value;   // Literal
    QString name;     // Field: dataset; Variable, Special, Call, Aggregate: the name (upper case
                      // for calls and aggregates); Unary, Binary: the operator
    QString field;    // Field: the field; Aggregate: the band named as second argument
    std::vector<std::shared_ptr<const ExpressionNode>> args;
};

using ExpressionPtr = std::shared_ptr<const ExpressionNode>;

// What an expression reads while it is evaluated.
class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant fieldValue(const QString& dataset, const QString& field) = 0;
    virtual QVariant variableValue(const QString& name) = 0;
    virtual QVariant specialValue(const QString& name) = 0;
    virtual QVariant aggregateValue(const ExpressionNode& aggregate) = 0;
};

// Throws ReportError naming the expression.
ExpressionPtr parseExpression(const QString& text);

QVariant evaluate(const ExpressionNode& node, ExpressionContext& context);
bool isTrue(const QVariant& value);
// Numbers of any type, and texts that read as numbers.
bool isNumeric(const QVariant& value, double* number = nullptr);

// Every node of the tree, parents first.
void forEachNode(const ExpressionNode& node, const std::function<void(const ExpressionNode&)>& f);

// A text with [expressions] between literal parts.
struct TextExpression
{
    struct Part
    {
        QString literal;
        ExpressionPtr expression; // null for a literal part
    };
    std::vector<Part> parts;

    bool isConstant() const;
};

TextExpression parseTextExpression(const QString& text);

// The parts joined; format shapes each expression's value (see ValueFormat.h).
QString evaluateText(const TextExpression& text, ExpressionContext& context,
                     const QString& format = {}, bool hideZeros = false);

// evaluateText, and for a text that is one expression shown as a number (a number value, or
// FormatFloat/Format of one, also as a branch of IIF), that number and the FormatFloat pattern
// that prints it.
struct ShownText
{
    QString text;
    std::optional<double> number;
    QString pattern;
};
ShownText evaluateShownText(const TextExpression& text, ExpressionContext& context, const QString& format,
                            bool hideZeros);

} // namespace zant::report
