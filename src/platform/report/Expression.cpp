/*
 * Turns the text of a report template into trees of nodes and computes them against an
 * ExpressionContext, which supplies fields, variables, special values and aggregates.
 * parseTextExpression cuts a text at its brackets and hands the inside to parseExpression, whose
 * recursive-descent Parser fixes the operation of operators and calls, so that evaluation switches
 * on an enum. evaluate walks the tree, with isNumeric and isTrue deciding how loosely typed values
 * count. evaluateText joins the results, and evaluateShownText also keeps the number behind a text
 * that is one expression. Syntax errors surface while parsing, but an unknown function throws when
 * its call is evaluated.
 */
#include "platform/report/Expression.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

#include <cmath>

namespace zant::report {

namespace {

using Kind = ExpressionNode::Kind;
using Operation = ExpressionNode::Operation;

// Upper case, as parseCall passes its names. A call listed here becomes an Aggregate node, which
// the context computes; others become Call nodes for evaluateCall.
const QStringList aggregateNames = {QStringLiteral("SUM"), QStringLiteral("AVG"),
                                    QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                    QStringLiteral("MAX")};

// The types whose values are numbers as they stand.
bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// The operation of an operator (as the parser spells it) or of a function (upper case).
Operation operationNamed(Kind kind, const QString& name)
{
    // The words are keyed in lower case because the parser passes its own spelling and not the
    // template's, so OR is found too.
    static const QHash<QString, Operation> binary = {
        {QStringLiteral("and"), Operation::And},       {QStringLiteral("or"), Operation::Or},
        {QStringLiteral("+"), Operation::Add},         {QStringLiteral("-"), Operation::Subtract},
        {QStringLiteral("*"), Operation::Multiply},    {QStringLiteral("/"), Operation::Divide},
        {QStringLiteral("="), Operation::Equal},       {QStringLiteral("<>"), Operation::NotEqual},
        {QStringLiteral("<"), Operation::Less},        {QStringLiteral(">"), Operation::Greater},
        {QStringLiteral("<="), Operation::LessOrEqual}, {QStringLiteral(">="), Operation::GreaterOrEqual}};
    static const QHash<QString, Operation> functions = {
        {QStringLiteral("IIF"), Operation::Iif},
        {QStringLiteral("FORMATFLOAT"), Operation::FormatFloat},
        {QStringLiteral("FORMATDATETIME"), Operation::FormatDateTime},
        {QStringLiteral("FORMAT"), Operation::Format},
        {QStringLiteral("TRIM"), Operation::Trim},
        {QStringLiteral("UPPERCASE"), Operation::UpperCase},
        {QStringLiteral("LOWERCASE"), Operation::LowerCase},
        {QStringLiteral("LENGTH"), Operation::Length}};
    switch (kind) {
    case Kind::Unary:
        return name == u"not" ? Operation::Not : Operation::Negate;
    case Kind::Binary:
        return binary.value(name, Operation::None);
    case Kind::Call:
        // An unknown function becomes None without an error; evaluateCall throws once the call
        // runs, so one in a branch that IIF does not take goes unnoticed.
        return functions.value(name, Operation::None);
    default:
        return Operation::None;
    }
}

ExpressionPtr makeNode(Kind kind, QString name = {}, std::vector<ExpressionPtr> args = {})
{
    auto node = std::make_shared<ExpressionNode>();
    node->kind = kind;
    // Looked up before the next line moves name away.
    node->operation = operationNamed(kind, name);
    node->name = std::move(name);
    node->args = std::move(args);
    return node;
}

// Far beyond any template's expression; the parser, the evaluation and the tree's release each go
// one level of the stack deeper per level, so a deeper text is refused rather than run.
constexpr int MaximumExpressionNesting = 256;

// One method per precedence level, from the loosest: or, and, not, comparison, sum, product, sign,
// primary. Operands are read by the next tighter level, so a or b and c groups as a or (b and c).
// A parser reads its text once, from pos_ 0 to the end.
class Parser
{
public:
    explicit Parser(const QString& text) : text_(text) {}

    ExpressionPtr parse()
    {
        auto node = parseOr();
        skipBlanks();
        // Anything left after a complete expression is an error. 1 < 2 < 3 stops here at the
        // second <, since comparisons do not chain.
        if (pos_ < text_.size()) fail(QStringLiteral("texto sobrante"));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(
            QStringLiteral("La expresión [%1] del reporte no es válida (%2).").arg(text_, why));
    }

    [[noreturn]] void tooDeep() const
    {
        fail(QStringLiteral("está anidada en más de %1 niveles").arg(MaximumExpressionNesting));
    }

    // One level deeper into the text (a bracket, a sign, a "not", an argument) while it lives.
    class Level
    {
    public:
        explicit Level(Parser& parser) : parser_(parser)
        {
            // Checked before the parser recurses, so the stack is bounded even while no node
            // exists yet, as in a run of opening brackets. Throwing here skips the destructor, but
            // the parse ends with it and the count is not read again.
            if (++parser_.depth_ > MaximumExpressionNesting) parser_.tooDeep();
        }
        ~Level() { --parser_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& parser_;
    };

    // A node just made, whose tree may go no deeper than the bound (a long chain of operations
    // nests as deep as brackets do).
    ExpressionPtr measured(ExpressionPtr made)
    {
        // Leaves are not recorded and count as height 1. In a + b + c the first sum has height 2
        // and the second 3, so a chain of 255 additions reaches 256 and passes, and one more is
        // refused although depth_ stays 0.
        int height = 0;
        for (const ExpressionPtr& arg : made->args) height = std::max(height, heights_.value(arg.get(), 1));
        if (height + 1 > MaximumExpressionNesting) tooDeep();
        heights_.insert(made.get(), height + 1);
        return made;
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    // Moves past blanks even when the token is not there, so a failed accept may still advance
    // pos_. At the end of the text the view is empty and no token matches.
    bool peek(QStringView token)
    {
        skipBlanks();
        return QStringView(text_).mid(pos_).startsWith(token, Qt::CaseInsensitive);
    }

    // Does not look at what follows the token, so a caller must try <= before <, and words go
    // through acceptWord.
    bool accept(QStringView token)
    {
        if (!peek(token)) return false;
        pos_ += token.size();
        return true;
    }

    // A word operator only when it stands alone ("and" but not "andres").
    bool acceptWord(QStringView word)
    {
        if (!peek(word)) return false;
        const qsizetype end = pos_ + word.size();
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_'))
            return false;
        pos_ = end;
        return true;
    }

    void expect(QChar c)
    {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c) fail(QStringLiteral("falta '%1'").arg(c));
        ++pos_;
    }

    ExpressionPtr binary(const QString& op, ExpressionPtr left, ExpressionPtr right)
    {
        return measured(makeNode(Kind::Binary, op, {std::move(left), std::move(right)}));
    }

    ExpressionPtr parseOr()
    {
        auto left = parseAnd();
        while (acceptWord(u"or")) left = binary(QStringLiteral("or"), left, parseAnd());
        return left;
    }

    ExpressionPtr parseAnd()
    {
        auto left = parseNot();
        while (acceptWord(u"and")) left = binary(QStringLiteral("and"), left, parseNot());
        return left;
    }

    // Looser than the comparisons, so not a = b means not (a = b). The recursion lets not not a
    // nest.
    ExpressionPtr parseNot()
    {
        if (acceptWord(u"not")) {
            const Level level(*this);
            return measured(makeNode(Kind::Unary, QStringLiteral("not"), {parseNot()}));
        }
        return parseComparison();
    }

    ExpressionPtr parseComparison()
    {
        auto left = parseSum();
        // Two-character operators come first: with < ahead of <=, a <= b would leave "= b" to be
        // read as an operand and fail.
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString token = QLatin1String(op);
            if (accept(token)) return binary(token, left, parseSum());
        }
        return left;
    }

    ExpressionPtr parseSum()
    {
        // Folding into left groups the chain from the left: 10 - 4 - 3 is (10 - 4) - 3, that is 3,
        // where grouping from the right would give 9.
        auto left = parseProduct();
        for (;;) {
            if (accept(u"+")) left = binary(QStringLiteral("+"), left, parseProduct());
            else if (accept(u"-")) left = binary(QStringLiteral("-"), left, parseProduct());
            else return left;
        }
    }

    ExpressionPtr parseProduct()
    {
        auto left = parseUnary();
        for (;;) {
            if (accept(u"*")) left = binary(QStringLiteral("*"), left, parseUnary());
            else if (accept(u"/")) left = binary(QStringLiteral("/"), left, parseUnary());
            else return left;
        }
    }

    ExpressionPtr parseUnary()
    {
        // The sign binds tighter than * and /, and may follow an operator, as in 2 * -3. There is
        // no plus sign of this kind: +5 fails in parsePrimary.
        if (accept(u"-")) {
            const Level level(*this);
            return measured(makeNode(Kind::Unary, QStringLiteral("-"), {parseUnary()}));
        }
        return parsePrimary();
    }

    // Starts after the opening quote, which the caller has consumed, and ends past the closing
    // one. A doubled quote stands for one: 'd''or' gives d'or.
    QString quoted(QChar quote)
    {
        QString value;
        for (;;) {
            if (pos_ >= text_.size()) fail(QStringLiteral("falta %1 de cierre").arg(quote));
            const QChar c = text_[pos_++];
            if (c == quote) {
                if (pos_ < text_.size() && text_[pos_] == quote) {
                    value += quote;
                    ++pos_;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    // Returns an empty text, with pos_ unmoved, when no name starts here; it does not fail by
    // itself. # is taken like a letter so that Page# comes out whole.
    QString identifier()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() &&
               (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_' || text_[pos_] == u'#'))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    ExpressionPtr parsePrimary()
    {
        skipBlanks();
        if (pos_ >= text_.size()) fail(QStringLiteral("falta un valor"));
        const QChar c = text_[pos_];
        if (c == u'(') {
            ++pos_;
            // Brackets leave no node of their own, so measured cannot count them; this is what
            // bounds ((((x)))).
            const Level level(*this);
            auto inner = parseOr();
            expect(u')');
            return inner;
        }
        if (c == u'\'') {
            ++pos_;
            auto node = makeNode(Kind::Literal);
            // makeNode returns a pointer to const, but the object was created non-const and is not
            // shared yet, so casting to fill in its value is legal.
            std::const_pointer_cast<ExpressionNode>(node)->value = quoted(u'\'');
            return node;
        }
        if (c.isDigit()) {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.')) ++pos_;
            bool ok = false;
            // Digits and points are gathered first and judged together, so 1.2.3 is reported as
            // badly written. An exponent is not gathered: 1e5 reads as 1 and leaves e5 over, which
            // parse refuses.
            const double number = text_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok) fail(QStringLiteral("número mal escrito"));
            auto node = std::make_shared<ExpressionNode>();
            node->value = number;
            return node;
        }
        // A < where a value is expected opens a variable name. One after an operand has already
        // been taken by parseComparison, so a < <b> compares a with the variable b.
        if (c == u'<') {
            ++pos_;
            const QString name = identifier();
            expect(u'>');
            return makeNode(Kind::Variable, name);
        }
        const QString name = identifier();
        if (name.isEmpty()) fail(QStringLiteral("carácter '%1' inesperado").arg(c));
        if (name.endsWith(u'#')) return makeNode(Kind::Special, name);
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            auto node = std::make_shared<ExpressionNode>();
            node->kind = Kind::Field;
            node->name = name;
            // Blanks are not skipped after the point. The quoted form admits names with spaces or
            // symbols, the bare one just what identifier takes.
            if (pos_ < text_.size() && text_[pos_] == u'"') {
                ++pos_;
                node->field = quoted(u'"');
            } else {
                node->field = identifier();
            }
            if (node->field.isEmpty()) fail(QStringLiteral("falta el nombre del campo"));
            return node;
        }
        // Upper case makes function names match in any spelling; variable names reach the context
        // as the template writes them.
        if (accept(u"(")) return parseCall(name.toUpper());
        return makeNode(Kind::Variable, name);
    }

    ExpressionPtr parseCall(const QString& name)
    {
        const Level level(*this);
        auto node = std::make_shared<ExpressionNode>();
        node->kind = aggregateNames.contains(name) ? Kind::Aggregate : Kind::Call;
        node->operation = operationNamed(node->kind, name);
        node->name = name;
        if (!accept(u")")) {
            do {
                // After its first argument an aggregate takes a bare band name, not an expression:
                // SUM(DS."Total", MasterData1) puts MasterData1 in field and args stays at one.
                if (node->kind == Kind::Aggregate && node->args.size() == 1) {
                    skipBlanks();
                    node->field = identifier();
                    if (node->field.isEmpty()) fail(QStringLiteral("falta el nombre de la banda"));
                } else {
                    node->args.push_back(parseOr());
                }
            } while (accept(u","));
            expect(u')');
        }
        // COUNT() may go without an argument; SUM() and the others may not.
        if (node->kind == Kind::Aggregate && node->args.size() != 1 && name != u"COUNT")
            fail(QStringLiteral("%1 lleva un argumento").arg(name));
        return measured(node);
    }

    // A reference, so the text must outlive the parser; parseExpression builds and runs it in a
    // single expression.
    const QString& text_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    // Keyed by address, which stays unique while parsing because recorded nodes live on as
    // operands of the tree being built.
    QHash<const ExpressionNode*, int> heights_;
};

// Texts are the values that may not be numbers: the other one is asked first, and a text that
// could not be one is not read as a number at all.
int compareValues(const QVariant& a, const QVariant& b)
{
    double x = 0, y = 0;
    // Two numeric readings compare as numbers, so '10' comes after '9'. Otherwise both compare as
    // texts without regard to case, and '10' comes before '9a'.
    const bool numbers = a.typeId() == QMetaType::QString ? isNumeric(b, &y) && isNumeric(a, &x)
                                                          : isNumeric(a, &x) && isNumeric(b, &y);
    if (numbers) return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

double numberOf(const QVariant& value)
{
    double number = 0;
    // number stays 0 when the value does not read as a number, so arithmetic goes on: 'abc' - 1
    // gives -1.
    isNumeric(value, &number);
    return number;
}

bool isEmptyText(const ExpressionNode& node)
{
    return node.kind == Kind::Literal && node.value.typeId() == QMetaType::QString && node.value.toString().isEmpty();
}

// Whether Trim(value) is empty. Templates ask it of every cell they show (Trim(x) = ''), and the
// text of a number, never empty, need not be written for that.
bool trimsToNothing(const QVariant& value)
{
    return !isNumberType(value.typeId()) && value.toString().trimmed().isEmpty();
}

// Trim(x) = '' and '' = Trim(x) (also <>): the empty text is no number, so the comparison is of
// texts, and it holds when the trimmed text is empty.
std::optional<bool> comparedWithNothing(const ExpressionNode& node, ExpressionContext& context)
{
    if (node.operation != Operation::Equal && node.operation != Operation::NotEqual) return std::nullopt;
    const auto trimmed = [](const ExpressionNode& side) {
        return side.kind == Kind::Call && side.operation == Operation::Trim && side.args.size() == 1;
    };
    const ExpressionNode* trim = nullptr;
    if (trimmed(*node.args[0]) && isEmptyText(*node.args[1])) trim = node.args[0].get();
    else if (isEmptyText(*node.args[0]) && trimmed(*node.args[1])) trim = node.args[1].get();
    // Nothing has been evaluated up to here, so evaluateBinary can carry on without running an
    // operand twice.
    if (!trim) return std::nullopt;
    const bool empty = trimsToNothing(evaluate(*trim->args[0], context));
    return node.operation == Operation::Equal ? empty : !empty;
}

QVariant evaluateBinary(const ExpressionNode& node, ExpressionContext& context)
{
    if (const auto blank = comparedWithNothing(node, context)) return *blank;
    const Operation op = node.operation;
    const QVariant left = evaluate(*node.args[0], context);
    // The right side runs only when the left has not settled the result, so a condition can guard
    // what follows it. The result is a bool, not one of the operands.
    if (op == Operation::And) return isTrue(left) && isTrue(evaluate(*node.args[1], context));
    if (op == Operation::Or) return isTrue(left) || isTrue(evaluate(*node.args[1], context));
    const QVariant right = evaluate(*node.args[1], context);
    switch (op) {
    case Operation::Add: {
        // Texts join even when they hold digits, as Pascal's + does with strings.
        const bool texts = left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString;
        double x = 0, y = 0;
        if (!texts && isNumeric(left, &x) && isNumeric(right, &y)) return x + y;
        return left.toString() + right.toString();
    }
    case Operation::Subtract:
        return numberOf(left) - numberOf(right);
    case Operation::Multiply:
        return numberOf(left) * numberOf(right);
    case Operation::Divide: {
        // A divisor that does not read as a number counts as 0 and takes the same way out.
        const double divisor = numberOf(right);
        if (divisor == 0) return 0.0; // a report shows 0 rather than stop on an empty period
        return numberOf(left) / divisor;
    }
    default:
        break;
    }
    // For parsed trees only the comparisons get this far, so the default case below stands for >=.
    const int order = compareValues(left, right);
    switch (op) {
    case Operation::Equal:
        return order == 0;
    case Operation::NotEqual:
        return order != 0;
    case Operation::Less:
        return order < 0;
    case Operation::Greater:
        return order > 0;
    case Operation::LessOrEqual:
        return order <= 0;
    default:
        return order >= 0;
    }
}

QVariant evaluateCall(const ExpressionNode& node, ExpressionContext& context)
{
    // Arguments are evaluated on demand: a missing one throws when asked for, and extra ones are
    // ignored. IIF asks for its condition and one branch, so the other branch is not run.
    const auto arg = [&](std::size_t i) {
        if (i >= node.args.size())
            throw ReportError(QStringLiteral("Faltan argumentos en la función %1 del reporte.")
                                  .arg(node.name));
        return evaluate(*node.args[i], context);
    };
    switch (node.operation) {
    case Operation::Iif:
        return isTrue(arg(0)) ? arg(1) : arg(2);
    case Operation::FormatFloat:
        return text::FormatFloat(arg(0).toString(), numberOf(arg(1)));
    case Operation::FormatDateTime:
        return formatDateTime(arg(0).toString(), arg(1));
    case Operation::Format:
        return formatPercent(arg(0).toString(), arg(1));
    case Operation::Trim:
        return arg(0).toString().trimmed();
    case Operation::UpperCase:
        return arg(0).toString().toUpper();
    case Operation::LowerCase:
        return arg(0).toString().toLower();
    case Operation::Length:
        return arg(0).toString().size();
    default:
        throw ReportError(QStringLiteral("La función %1 no existe en los reportes.").arg(node.name));
    }
}

} // namespace

ExpressionPtr parseExpression(const QString& text) { return Parser(text).parse(); }

bool isNumeric(const QVariant& value, double* number)
{
    double result = 0;
    bool ok = false;
    // Folds the number types into the Double case. A type without a case, such as a date or an
    // invalid value, is not numeric.
    switch (isNumberType(value.typeId()) ? QMetaType::Double : value.typeId()) {
    case QMetaType::Double:
        result = value.toDouble(&ok);
        break;
    case QMetaType::Bool:
        // Lets conditions take part in arithmetic: (2 > 1) + 1 is 2.
        result = value.toBool() ? 1 : 0;
        ok = true;
        break;
    case QMetaType::QString: {
        // A number starts with a digit, a sign or the point; the conversion, which costs more
        // than everything else a cell asks, is spared the names and the empty texts.
        const QString text = value.toString();
        const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
        if (first == text.cend()) break;
        const char16_t c = first->unicode();
        if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && c != u'.') break;
        result = text.trimmed().toDouble(&ok);
        break;
    }
    default:
        break;
    }
    // Left untouched when the conversion fails, so callers preset it; numberOf relies on that for
    // its 0.
    if (ok && number) *number = result;
    return ok && std::isfinite(result);
}

bool isTrue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    double number = 0;
    // Numeric texts are judged by their number, so '0' and '0.0' are false. Other texts are true
    // unless empty or the word false; 'no' is true.
    if (isNumeric(value, &number)) return number != 0;
    const QString text = value.toString();
    return !text.isEmpty() && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QVariant evaluate(const ExpressionNode& node, ExpressionContext& context)
{
    switch (node.kind) {
    case Kind::Literal:
        return node.value;
    case Kind::Field:
        return context.fieldValue(node.name, node.field);
    case Kind::Variable:
        return context.variableValue(node.name);
    case Kind::Special:
        return context.specialValue(node.name);
    case Kind::Unary: {
        const QVariant operand = evaluate(*node.args[0], context);
        if (node.operation == Operation::Not) return !isTrue(operand);
        return -numberOf(operand);
    }
    case Kind::Binary:
        return evaluateBinary(node, context);
    case Kind::Call:
        return evaluateCall(node, context);
    case Kind::Aggregate:
        // The node goes over whole, its argument not evaluated, so the context decides when and
        // how often to run it.
        return context.aggregateValue(node);
    }
    return {};
}

void forEachNode(const ExpressionNode& node, const std::function<void(const ExpressionNode&)>& f)
{
    f(node);
    // The recursion goes as deep as the tree is high, which the parser keeps within
    // MaximumExpressionNesting.
    for (const auto& arg : node.args) forEachNode(*arg, f);
}

bool TextExpression::isConstant() const
{
    // Also true for a text without parts. Evaluating a constant text asks nothing of the context.
    return std::none_of(parts.begin(), parts.end(), [](const Part& p) { return p.expression; });
}

TextExpression parseTextExpression(const QString& text)
{
    TextExpression result;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // Outside brackets, quotes and ] are plain text; an opening bracket has no escape.
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // The expression ends at the bracket that closes it, outside quotes.
        qsizetype depth = 0, j = i;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                // A doubled quote closes here and reopens at the next character, so a ] further on
                // still counts as quoted.
                if (c == quote) quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                break;
            }
        }
        if (j >= text.size())
            throw ReportError(
                QStringLiteral("Falta ']' en el texto \"%1\" del reporte.").arg(text));
        if (!literal.isEmpty()) result.parts.push_back({literal, nullptr});
        literal.clear();
        // In "Total: [Sum]!" i is 7 and j is 11: mid(8, 3) takes Sum, and the scan goes on at 12
        // with the "!".
        result.parts.push_back({{}, parseExpression(text.mid(i + 1, j - i - 1))});
        i = j + 1;
    }
    if (!literal.isEmpty()) result.parts.push_back({literal, nullptr});
    return result;
}

QString evaluateText(const TextExpression& text, ExpressionContext& context, const QString& format,
                     bool hideZeros)
{
    QString out;
    // Most texts are one expression: its text is the whole, with nothing to join.
    if (text.parts.size() == 1 && text.parts.front().expression) {
        const QVariant value = evaluate(*text.parts.front().expression, context);
        double number = 0;
        // Tested on the value before format applies, so 0.004 is not hidden even if the format
        // prints two decimals. The text '0' and false count as zero too.
        if (hideZeros && isNumeric(value, &number) && number == 0) return out;
        return formatValue(value, format);
    }
    for (const auto& part : text.parts) {
        if (!part.expression) {
            out += part.literal;
            continue;
        }
        const QVariant value = evaluate(*part.expression, context);
        double number = 0;
        // Drops this part alone; the literals around it stay, so a label is shown without its
        // number.
        if (hideZeros && isNumeric(value, &number) && number == 0) continue;
        out += formatValue(value, format);
    }
    return out;
}

namespace {

// value is what evaluate would give; number and pattern are set when that value is the text of a
// formatted number, which the text alone would lose.
struct ShownValue
{
    QVariant value;
    std::optional<double> number;
    QString pattern;
};

// The value of a text's one expression, and the number it shows when it formats one.
ShownValue shownValue(const ExpressionNode& node, ExpressionContext& context)
{
    // Follows the chosen branch alone, as evaluateCall does, and nested IIFs through the
    // recursion. With another count of arguments the call goes to evaluate below.
    if (node.kind == ExpressionNode::Kind::Call && node.args.size() == 3 && node.operation == Operation::Iif)
        return shownValue(isTrue(evaluate(*node.args[0], context)) ? *node.args[1] : *node.args[2], context);
    if (node.kind == ExpressionNode::Kind::Call && node.args.size() == 2 &&
        (node.operation == Operation::FormatFloat || node.operation == Operation::Format)) {
        const QString pattern = evaluate(*node.args[0], context).toString();
        const QVariant value = evaluate(*node.args[1], context);
        const double number = numberOf(value);
        if (node.operation == Operation::FormatFloat) return {text::FormatFloat(pattern, number), number, pattern};
        const auto cellPattern = percentNumberPattern(pattern);
        // Without a number pattern for this Format text, the text is shown and no number is
        // offered.
        if (!cellPattern) return {formatPercent(pattern, value), std::nullopt, {}};
        return {formatPercent(pattern, value), number, *cellPattern};
    }
    const QVariant value = evaluate(node, context);
    return {value, std::nullopt, {}};
}

} // namespace

ShownText evaluateShownText(const TextExpression& text, ExpressionContext& context, const QString& format,
                            bool hideZeros)
{
    // Literals or several expressions leave no single number behind the text, so evaluateText does
    // the whole job.
    if (text.parts.size() != 1 || !text.parts.front().expression)
        return {evaluateText(text, context, format, hideZeros), std::nullopt, {}};
    const ShownValue shown = shownValue(*text.parts.front().expression, context);
    double number = 0;
    if (hideZeros && isNumeric(shown.value, &number) && number == 0) return {};
    ShownText out{formatValue(shown.value, format), std::nullopt, {}};
    if (shown.number) {
        // A formatted number under an object's own format of dates or numbers is shown otherwise.
        if (format.isEmpty()) out.number = shown.number, out.pattern = shown.pattern;
    } else if (const auto pattern = numberPatternOf(shown.value, format); pattern && isNumeric(shown.value, &number)) {
        // The value was not formatted by the expression, so the number is offered together with
        // the pattern found for it under format.
        out.number = number;
        out.pattern = *pattern;
    }
    // An empty text shows no number, so none is passed on.
    if (out.text.isEmpty()) out.number.reset();
    return out;
}

} // namespace zant::report
