// The console window: statement, result grid and the four buttons.
#include "ui/console/console_window.h"

#include "ui/widgets/input_box_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The code typed in the input box with the password character "*"; Esc answers "".
bool accessCodeTyped(const QString& accessCode, QWidget* parent) {
    if (accessCode.isEmpty()) return false; // Esc answers "", which must not open it
    // Only an exact, case-sensitive QString match returns true; the typed text is not trimmed.
    return inputBox(QStringLiteral("Ingresar contraseña:"), QStringLiteral("Contraseña"), {},
                    QStringLiteral("*"), 0, parent) == accessCode;
}

} // namespace

// Unlike accessCodeTyped, this variant tells the user about a wrong code. Because an empty code is
// refused first, it also reports "incorrecta" when no code is configured at all.
bool askAccessCode(const QString& accessCode, Interaction& ui, QWidget* parent) {
    if (accessCodeTyped(accessCode, parent)) return true;
    ui.message(QStringLiteral("La contraseña es incorrecta"), Icon::Warning);
    return false;
}

// The session is built on the exercise path and password given here. "&Examinar" can later point
// it at another file.
ConsoleWindow::ConsoleWindow(const QString& exercisePath, const QString& password,
                             QString accessCode, Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_session(exercisePath, password, ui)
    , m_accessCode(std::move(accessCode))
    , m_ui(ui)
    , m_statement(new QPlainTextEdit(this))
    , m_grid(new QTableWidget(this)) {
    setObjectName(QStringLiteral("frmMiniAccess"));
    setWindowTitle(QStringLiteral("Mini Access"));
    m_statement->setObjectName(QStringLiteral("txtSQL"));
    m_grid->setObjectName(QStringLiteral("grdResultado"));
    // The grid is read-only: the results it shows are never written back through it.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPushButton* browseButton = button(QStringLiteral("cmdExaminar"), QStringLiteral("&Examinar"));
    QPushButton* deleteButton =
        button(QStringLiteral("cmdEliminarAsiento"), QStringLiteral("Eliminar Asiento"));
    QPushButton* runButton = button(QStringLiteral("cmdEjecutar"), QStringLiteral("E&je&cutar"));
    QPushButton* leaveButton = button(QStringLiteral("cmdSalir"), QStringLiteral("&Salir"));

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(browseButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(deleteButton);
    bottom->addStretch();
    bottom->addWidget(runButton);
    bottom->addWidget(leaveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_statement, 1);
    layout->addWidget(m_grid, 2);
    layout->addLayout(bottom);
    resize(640, 480);

    connect(browseButton, &QPushButton::clicked, this, &ConsoleWindow::browse);
    connect(deleteButton, &QPushButton::clicked, this, &ConsoleWindow::deleteEntry);
    connect(runButton, &QPushButton::clicked, this, &ConsoleWindow::execute);
    // "&Salir" rejects the dialog, so the window closes without anything else being done.
    connect(leaveButton, &QPushButton::clicked, this, &ConsoleWindow::reject);
    m_statement->setFocus();
}

QPushButton* ConsoleWindow::button(const QString& name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, this);
    pushButton->setObjectName(name);
    // With autoDefault off, none of the four buttons becomes the dialog's default. Enter therefore
    // never runs, deletes or leaves on its own.
    pushButton->setAutoDefault(false);
    return pushButton;
}

void ConsoleWindow::execute() {
    ConsoleGrid grid;
    const ConsoleOutcome outcome = m_session.execute(m_statement->toPlainText(), grid);
    // The grid is redrawn only when the statement finished and returned columns. Otherwise the
    // previous result stays on screen.
    if (outcome == ConsoleOutcome::Done && !grid.columns.isEmpty()) showGrid(grid);
    m_statement->setFocus();
}

void ConsoleWindow::showGrid(const ConsoleGrid& grid) {
    // clear() drops the old items and header labels before the new sizes are set.
    m_grid->clear();
    m_grid->setColumnCount(int(grid.columns.size()));
    m_grid->setHorizontalHeaderLabels(grid.columns);
    m_grid->setRowCount(int(grid.rows.size()));
    // A row with fewer values than there are columns leaves its trailing cells empty.
    for (int r = 0; r < int(grid.rows.size()); ++r)
        for (int c = 0; c < int(grid.rows[std::size_t(r)].size()); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(grid.rows[std::size_t(r)][c]));
    // The rows were cut to kConsoleGridRows, and the user is told how many are shown.
    if (grid.truncated)
        m_ui.message(QStringLiteral("Se muestran los primeros %1 registros.").arg(kConsoleGridRows),
                     Icon::Information);
}

// An open dialog (not a save dialog): a path that does not exist cannot be chosen, so a
// typo never makes a new, empty file.
void ConsoleWindow::browse() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Localice la ruta de la base con la cual quiere trabajar"), {},
        QStringLiteral("Archivos Microsoft Access (*.mdb *.Mdb *.MDB);;Todos los archivos (*)"));
    // A cancelled dialog returns an empty path, which leaves the current target unchanged.
    if (!path.isEmpty()) chooseTarget(path);
}

void ConsoleWindow::chooseTarget(const QString& path) {
    m_session.chooseTarget(path);
}

void ConsoleWindow::deleteEntry() {
    // The code is checked only when the session calls this callback. A wrong code here produces no
    // "incorrecta" message, unlike askAccessCode.
    m_session.deleteEntry([this] { return accessCodeTyped(m_accessCode, this); });
}

} // namespace zorv::ui
