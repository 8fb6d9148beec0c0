// Lists the widget members that a header of a source tree leaves public, so that a screen's
// controls stay its own: tests find them by object name, other classes call what the screen
// offers. A widget is a Qt widget class or a class of the tree derived from one (at any depth).
//
//     ZANT_WidgetsPrivados <checkout>      (reads <checkout>/src/**/*.h)
//
// Prints "<file>:<line>: <Class>::<member> (<type>)" for each, then the count; exits 1 when any.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Qt's widget classes a screen may hold (QtWidgets, and the charts' view).
const std::set<std::string> kWidgetsDeQt = {
    "QWidget", "QAbstractButton", "QAbstractItemView", "QAbstractScrollArea", "QAbstractSlider",
    "QAbstractSpinBox", "QCalendarWidget", "QChartView", "QCheckBox", "QColumnView", "QComboBox",
    "QCommandLinkButton", "QDateEdit", "QDateTimeEdit", "QDial", "QDialog", "QDialogButtonBox",
    "QDockWidget", "QDoubleSpinBox", "QFocusFrame", "QFontComboBox", "QFrame", "QGraphicsView",
    "QGroupBox", "QHeaderView", "QKeySequenceEdit", "QLabel", "QLCDNumber", "QLineEdit",
    "QListView", "QListWidget", "QMainWindow", "QMdiArea", "QMdiSubWindow", "QMenu", "QMenuBar",
    "QPlainTextEdit", "QPrintPreviewWidget", "QProgressBar", "QProgressDialog", "QPushButton",
    "QRadioButton", "QRubberBand", "QScrollArea", "QScrollBar", "QSizeGrip", "QSlider",
    "QSpinBox", "QSplashScreen", "QSplitter", "QStackedWidget", "QStatusBar", "QSvgWidget",
    "QTabBar", "QTableView", "QTableWidget", "QTabWidget", "QTextBrowser", "QTextEdit",
    "QTimeEdit", "QToolBar", "QToolBox", "QToolButton", "QTreeView", "QTreeWidget", "QWizard",
    "QWizardPage", "QMessageBox", "QInputDialog", "QFileDialog", "QColorDialog", "QFontDialog",
    "QErrorMessage", "QOpenGLWidget", "QVideoWidget", "QUndoView", "QListWidgetItem"};

// A piece of source text with its line, counted from 1, which ends up in the report.
struct TToken
{
    std::string texto;
    int renglon;
};

// The file as tokens, without comments, literals and preprocessor lines.
std::vector<TToken> Tokens(const std::string& s)
{
    std::vector<TToken> tokens;
    int renglon = 1;
    // True while only blanks have been seen on the current line; only then does a `#` open a
    // preprocessor directive.
    bool inicioDeRenglon = true;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') {
            ++renglon;
            inicioDeRenglon = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && inicioDeRenglon) {
            // A backslash at the end of a line carries the directive on to the next, so a macro of
            // several lines is skipped whole. The final newline is left for the main loop, which
            // counts it.
            while (i < s.size() && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
                    ++renglon;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        inicioDeRenglon = false;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n')
                    ++renglon;
                ++i;
            }
            // With an unclosed comment this goes past the end of the text, which simply ends the
            // loop.
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            ++i;
            while (i < s.size() && s[i] != c) {
                if (s[i] == '\\')
                    ++i;
                else if (s[i] == '\n')
                    ++renglon;
                ++i;
            }
            ++i;
            // A placeholder for the literal: its place in the statement is kept, but braces,
            // semicolons or class names inside the quotes cannot mislead the reader.
            tokens.push_back({"\"\"", renglon});
            continue;
        }
        // Takes identifiers, keywords and numbers alike; EsIdentificador() later tells numbers
        // apart by their first character.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            size_t fin = i;
            while (fin < s.size() && (std::isalnum(static_cast<unsigned char>(s[fin])) || s[fin] == '_'))
                ++fin;
            tokens.push_back({s.substr(i, fin - i), renglon});
            i = fin;
            continue;
        }
        // Kept as one token so that a lone `:` can only be the colon of a base list, an access
        // label or the like, never half of a scope operator.
        if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            tokens.push_back({"::", renglon});
            i += 2;
            continue;
        }
        // One character per token, so the `>>` that closes two templates arrives as two `>` and
        // the angle counters of TLector come out even.
        tokens.push_back({std::string(1, c), renglon});
        ++i;
    }
    return tokens;
}

// Keywords pass as well; numbers, punctuation and the empty text that T() gives past the end do
// not.
bool EsIdentificador(const std::string& t)
{
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// Q_OBJECT, Q_PROPERTY(...), Q_DISABLE_COPY(...): macros that end no statement.
bool EsMacro(const std::string& t)
{
    // The underscore is what separates a macro from a short upper-case type name: Q_OBJECT passes,
    // QWIDGET does not.
    if (t.size() < 3 || t.find('_') == std::string::npos)
        return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))
            || c == '_';
    });
}

// A public data member of any type, not yet known to be a widget. main() decides that once all
// headers are read, since the class of the member may be declared in a later one.
struct TMiembro
{
    std::string archivo;
    int renglon;
    std::string clase;
    std::string nombre;
    std::vector<std::string> tipos; // identifiers of the declaration before the name
};

// A class with a body and its direct bases, all by their last name without namespace or template
// arguments: `ns::Y<Z>` is kept as Y. Classes with the same name in different namespaces therefore
// count as one.
struct TClase
{
    std::string nombre;
    std::vector<std::string> bases;
};

// Reads the tokens of one header without being a full C++ parser. Leer() looks for class headers,
// Cuerpo() splits each body into statements and calls itself for nested classes, and Sentencia()
// takes the data members out of a statement.
class TLector
{
public:
    TLector(std::string archivo, std::vector<TToken> tokens)
        : archivo_(std::move(archivo)), t_(std::move(tokens))
    {
    }

    // Appends to both lists, so one pair gathers the whole tree. Their addresses are kept for the
    // other methods, which may run only after this has set them.
    void Leer(std::vector<TClase>& clases, std::vector<TMiembro>& publicos)
    {
        clases_ = &clases;
        publicos_ = &publicos;
        // Braces of namespaces get no special treatment here: they are stepped over like other
        // tokens, and so the classes inside are found.
        for (size_t i = 0; i < t_.size();) {
            size_t cuerpo = 0;
            std::string nombre;
            if (EncabezadoDeClase(i, cuerpo, nombre)) {
                // A struct or union starts out public, a class private. EsRegistro() looks at the
                // last class added, so it has to be evaluated before Cuerpo() adds nested ones, as
                // an argument is.
                i = Cuerpo(cuerpo, nombre, t_[i].texto != "class", !EsRegistro(i));
                continue;
            }
            ++i;
        }
    }

private:
    // Gives an empty text past the end, so looking ahead needs no bounds check; it matches no
    // keyword or sign.
    const std::string& T(size_t i) const
    {
        static const std::string vacio;
        return i < t_.size() ? t_[i].texto : vacio;
    }

    // `class X final : public Y<Z>, Q {`: the class's name, bases and the index of its `{`.
    bool EncabezadoDeClase(size_t i, size_t& cuerpo, std::string& nombre)
    {
        const std::string& clave = T(i);
        if (clave != "class" && clave != "struct" && clave != "union")
            return false;
        // Leaves out `enum class`, `friend class` and template parameters such as `<class A, class
        // B>`. The class after `template <class A>` still counts, because the token before it is
        // `>`.
        if (i > 0 && (T(i - 1) == "enum" || T(i - 1) == "<" || T(i - 1) == ","
                      || T(i - 1) == "friend"))
            return false;
        size_t j = i + 1;
        // Each identifier replaces the one before, so an export macro or an outer scope is
        // dropped: `class API_X A::B` leaves B. The caller's name may be changed even when the
        // result is false, so it is to be used only on true.
        while (j < t_.size() && EsIdentificador(T(j)) && T(j) != "final") {
            nombre = T(j);
            ++j;
            if (T(j) == "::")
                ++j;
        }
        if (T(j) == "final")
            ++j;
        TClase clase{nombre, {}};
        if (T(j) == ":") {
            int angulo = 0;
            std::string ultimo;
            // Commas and names inside angle brackets belong to template arguments. For `public
            // ns::Y<Z, W>, Q {` the bases are Y and Q.
            for (++j; j < t_.size() && !(angulo == 0 && (T(j) == "{" || T(j) == ";")); ++j) {
                const std::string& x = T(j);
                if (x == "<")
                    ++angulo;
                else if (x == ">")
                    --angulo;
                else if (angulo == 0 && x == ",") {
                    clase.bases.push_back(ultimo);
                    ultimo.clear();
                } else if (angulo == 0 && EsIdentificador(x) && x != "public" && x != "protected"
                           && x != "private" && x != "virtual")
                    ultimo = x;
            }
            if (!ultimo.empty())
                clase.bases.push_back(ultimo);
        }
        // Turns away forward declarations, variables such as `struct X x;` and unnamed structs;
        // nothing has been added to the list by then.
        if (T(j) != "{" || nombre.empty())
            return false;
        cuerpo = j;
        // Added before the body is read, which is what lets EsRegistro() find this class at the
        // back of the list.
        clases_->push_back(clase);
        return true;
    }

    // `struct X {`: a record, no class of the tree's screens.
    bool EsRegistro(size_t i) const { return T(i) == "struct" && clases_->back().bases.empty(); }

    // Index just past the `}` that closes the `{` at `i` (or the `(`/`[`).
    size_t Cierre(size_t i) const
    {
        // One counter serves the three kinds of bracket, since in valid code they nest properly.
        // If nothing closes, the result is the token count, and the callers' loops stop there.
        int nivel = 0;
        for (; i < t_.size(); ++i) {
            const std::string& x = T(i);
            if (x == "{" || x == "(" || x == "[")
                ++nivel;
            else if ((x == "}" || x == ")" || x == "]") && --nivel == 0)
                return i + 1;
        }
        return t_.size();
    }

    // Reads a class body from its `{`; returns the index past its `}`.
    size_t Cuerpo(size_t abre, const std::string& clase, bool publicoPorOmision, bool visible)
    {
        // Follows the access labels of this body, while visible stays fixed: it says whether the
        // class itself may be reported, given where it is nested.
        bool publico = publicoPorOmision;
        // Holds token indexes rather than texts, so that Sentencia() can still reach the line of
        // each name.
        std::vector<size_t> sentencia;
        size_t i = abre + 1;
        // Ends a statement. It is emptied even when not reported, because labels and macros are
        // recognised only while it is empty.
        auto terminar = [&] {
            if (publico && visible)
                Sentencia(sentencia, clase);
            sentencia.clear();
        };
        while (i < t_.size() && T(i) != "}") {
            const std::string& x = T(i);
            if (sentencia.empty() && (x == "public" || x == "protected" || x == "private"
                                      || x == "signals" || x == "Q_SIGNALS")) {
                size_t j = i + 1;
                if (T(j) == "slots" || T(j) == "Q_SLOTS")
                    ++j;
                // Without the colon the word is no label and is handled below like any other
                // token.
                if (T(j) == ":") {
                    publico = x == "public" || x == "signals" || x == "Q_SIGNALS";
                    i = j + 1;
                    continue;
                }
            }
            // Left in the statement, Q_OBJECT would keep it from being empty, and a `public:`
            // right after would not be taken as a label. The parenthesised arguments of a macro
            // are skipped with it.
            if (sentencia.empty() && EsMacro(x)) {
                i = T(i + 1) == "(" ? Cierre(i + 1) : i + 1;
                continue;
            }
            size_t cuerpo = 0;
            std::string anidada;
            if (EncabezadoDeClase(i, cuerpo, anidada)) {
                // Members of a nested class are reported only if it stands in a public section of
                // a class that is itself visible. A struct without bases is read but not reported,
                // and neither is anything nested in it.
                i = Cuerpo(cuerpo, anidada, x != "class", publico && visible && !EsRegistro(i));
                sentencia.clear();
                // `struct {...} nombre;` declares no member we look at: up to its `;`.
                while (i < t_.size() && T(i) != ";" && T(i) != "}")
                    ++i;
                if (T(i) == ";")
                    ++i;
                continue;
            }
            // Copies the whole group at once, so that a comma, semicolon or brace inside it does
            // not act on the statement.
            if (x == "(" || x == "[") {
                const size_t fin = Cierre(i);
                for (size_t k = i; k < fin; ++k)
                    sentencia.push_back(k);
                i = fin;
                continue;
            }
            if (x == "{") {
                // In `int N() const { return 1; }` the parenthesis marks a function body, which
                // ends the statement without a semicolon. In `int a{1}, b;` there is none, so the
                // statement goes on: only the closing brace is kept, Sentencia() passes over it,
                // and b is still found.
                const bool funcion = std::any_of(sentencia.begin(), sentencia.end(),
                                                 [&](size_t k) { return T(k) == "("; });
                const bool inicial = std::any_of(sentencia.begin(), sentencia.end(),
                                                 [&](size_t k) { return T(k) == "="; });
                i = Cierre(i);
                if (funcion && !inicial) {
                    terminar();
                    if (T(i) == ";")
                        ++i;
                } else
                    sentencia.push_back(i - 1); // a brace initialiser: the statement goes on
                continue;
            }
            if (x == ";") {
                terminar();
                ++i;
                continue;
            }
            sentencia.push_back(i);
            ++i;
        }
        // For a body that never closes this lies past the last token; callers compare it with the
        // token count before going on.
        return i + 1;
    }

    // A public statement of a class body: its data members, each with the names of its type.
    void Sentencia(const std::vector<size_t>& sentencia, const std::string& clase)
    {
        if (sentencia.empty())
            return;
        // Words that mark a statement as declaring no data member; one of them before the
        // initialiser discards the whole statement.
        static const std::set<std::string> noMiembros = {
            "using", "typedef", "friend", "static_assert", "template", "enum", "operator"};
        std::vector<size_t> declaracion;
        // Parentheses inside angle brackets do not make a function: `std::function<void(int)> f;`
        // is a member, while `int f();` is dropped at its parenthesis. For `QLabel* a = nullptr;`
        // the part kept is `QLabel* a`.
        int angulo = 0;
        for (size_t k : sentencia) {
            const std::string& x = T(k);
            if (noMiembros.count(x))
                return;
            if (x == "<")
                ++angulo;
            else if (x == ">")
                --angulo;
            else if (angulo == 0 && (x == "=" || x == "{"))
                break;
            else if (angulo == 0 && x == "(")
                return; // a function
            declaracion.push_back(k);
        }
        // `QLabel *a, *b;`: one member per top-level comma; the name is the last identifier
        // before the comma (or an array's `[`).
        std::vector<std::string> tipos;
        angulo = 0;
        size_t nombre = 0;
        bool hayNombre = false;
        // Records the declarator just finished, if it had a name. It runs at each top-level comma
        // and once more at the end, since the last declarator has no comma after it.
        auto cerrar = [&] {
            if (!hayNombre)
                return;
            // A copy, because the list goes on growing for the next declarator: in `QLabel *a,
            // *b;` a gets QLabel, and b gets QLabel and a, so both keep the shared type.
            std::vector<std::string> delTipo = tipos;
            delTipo.erase(std::remove(delTipo.begin(), delTipo.end(), T(nombre)), delTipo.end());
            publicos_->push_back({archivo_, t_[nombre].renglon, clase, T(nombre), delTipo});
            hayNombre = false;
        };
        // Keeps the constant in `QLabel* a[N]` from being taken for the name.
        bool enArreglo = false;
        for (size_t k : declaracion) {
            const std::string& x = T(k);
            if (x == "[")
                enArreglo = true;
            else if (x == "]")
                enArreglo = false;
            else if (x == "<")
                ++angulo;
            else if (x == ">")
                --angulo;
            else if (angulo == 0 && x == ",") {
                cerrar();
                continue;
            }
            if (enArreglo || !EsIdentificador(x))
                continue;
            // Names inside angle brackets are noted as types too, so a `QVector<QLabel*>` is found
            // through QLabel, but only a name outside them can be that of the member.
            tipos.push_back(x);
            if (angulo == 0) {
                nombre = k;
                hayNombre = true;
            }
        }
        cerrar();
    }

    std::string archivo_;
    std::vector<TToken> t_;
    // Lists owned by the caller of Leer(); null until it is called.
    std::vector<TClase>* clases_ = nullptr;
    std::vector<TMiembro>* publicos_ = nullptr;
};

} // namespace

// Works in three stages: reads all headers, finds which classes are widgets, then filters the
// members. They cannot be merged, because a base may be declared in a header read after the class
// that uses it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: ZANT_WidgetsPrivados <checkout>\n";
        return 2;
    }
    const fs::path raiz(argv[1]);
    std::vector<fs::path> headers;
    for (const auto& entrada : fs::recursive_directory_iterator(raiz / "src"))
        if (entrada.is_regular_file() && entrada.path().extension() == ".h")
            headers.push_back(entrada.path());
    // Directory iteration has no fixed order; sorting gives the report the same order on each run.
    std::sort(headers.begin(), headers.end());

    std::vector<TClase> clases;
    std::vector<TMiembro> publicos;
    for (const auto& h : headers) {
        std::ifstream in(h, std::ios::binary);
        std::stringstream texto;
        texto << in.rdbuf();
        // The path is written relative to the checkout and with forward slashes on every platform.
        TLector(fs::relative(h, raiz).generic_string(), Tokens(texto.str())).Leer(clases, publicos);
    }

    // The tree's own widgets: classes that stand on a widget, at any depth.
    std::set<std::string> widgets = kWidgetsDeQt;
    // Repeats until a pass adds nothing. If B derives from A, A from QDialog, and B comes first in
    // the list, the first pass adds A, the second B, and the third ends the loop. It always ends,
    // as each further pass needs a new name from a finite list.
    for (bool crecio = true; crecio;) {
        crecio = false;
        for (const auto& c : clases)
            if (!widgets.count(c.nombre)
                && std::any_of(c.bases.begin(), c.bases.end(),
                               [&](const std::string& b) { return widgets.count(b) > 0; })) {
                widgets.insert(c.nombre);
                crecio = true;
            }
    }

    int cuenta = 0;
    for (const auto& m : publicos) {
        // A callback (std::function<void(QWidget*)>) holds no widget.
        if (std::find(m.tipos.begin(), m.tipos.end(), "function") != m.tipos.end())
            continue;
        // Only the first widget type of the declaration is named in the report, so a member counts
        // once however many it mentions.
        const auto widget = std::find_if(m.tipos.begin(), m.tipos.end(),
                                         [&](const std::string& t) { return widgets.count(t) > 0; });
        if (widget == m.tipos.end())
            continue;
        std::cout << m.archivo << ":" << m.renglon << ": " << m.clase << "::" << m.nombre << " ("
                  << *widget << ")\n";
        ++cuenta;
    }
    std::cout << cuenta << " public widget member(s)"
              << (cuenta ? ": make them private; tests reach controls by object name\n" : "\n");
    // Any finding makes the run fail, so the exit code alone is enough for a build or script; 2 is
    // kept for wrong usage.
    return cuenta ? 1 : 0;
}
