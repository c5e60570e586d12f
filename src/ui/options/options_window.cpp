// The Options window: its pages, its field checks, loading and saving through the
// options service.
#include "ui/options/options_window.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/common/field_rules.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/standard_buttons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Creates an unparented line edit with the given object name and character limit.
QLineEdit* textField(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    return field;
}

// Labels are right-aligned beside their fields, and the fields widen with the frame.
QFormLayout* formIn(QGroupBox* frame) {
    auto* form = new QFormLayout(frame);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return form;
}

// The frames are stacked on a new page, and a trailing stretch keeps them at the top.
QWidget* pageOf(std::initializer_list<QWidget*> frames) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* frame : frames)
        layout->addWidget(frame);
    layout->addStretch();
    return page;
}

} // namespace

// m_service comes from the open exercise through services.ui. The fields are not filled here but
// on the first show, in showEvent.
OptionsWindow::OptionsWindow(OptionsWindowServices services, QWidget* parent)
    : QDialog(parent)
    , m_service(services.exercise.onExercise<OptionsService>(services.ui))
    , m_exercise(services.exercise)
    , m_ui(services.ui)
    , m_databasePath(services.databasePath)
    , m_pickAccount(std::move(services.pickAccount))
    , m_texts(services.pickerTexts)
    , m_saved(std::move(services.saved))
    , m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("frmActuParametros"));
    setWindowTitle(QStringLiteral("Opciones"));
    m_tabs->setObjectName(QStringLiteral("tabOpciones"));
    m_tabs->addTab(buildGeneralPage(), QStringLiteral("General"));
    m_tabs->addTab(buildCompanionPage(), QStringLiteral("Zorv Gestión Comercial"));
    m_tabs->addTab(buildMorePage(), QStringLiteral("Mas datos"));
    m_tabs->addTab(buildAutomaticPage(), QStringLiteral("Asientos automáticos"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buildButtons());

    // Pages are hidden by their captions, so this must run after every tab is added. setTabOrder
    // needs all the fields the build functions created.
    hideInvisiblePages();
    setTabOrder();
    selectOnEntryAll(this);
    enterMovesOnAll(this);
    // The height is taken after the hidden pages stop claiming room, so it fits the visible pages.
    resize(620, sizeHint().height());
}

QWidget* OptionsWindow::buildGeneralPage() {
    auto* period = new QGroupBox(QStringLiteral("Datos del Ejercicio Contable"));
    m_firstDate = new DateField(m_ui, period);
    m_firstDate->setObjectName(QStringLiteral("txtFechaDesde"));
    m_lastDate = new DateField(m_ui, period);
    m_lastDate->setObjectName(QStringLiteral("txtFechaHasta"));
    for (DateField* date : {m_firstDate, m_lastDate})
        date->setPickerTexts(m_texts);
    auto* dates = new QHBoxLayout(period);
    // Each caption is made the buddy of its field, so the & mnemonic moves focus to that field.
    for (auto [label, field] : {std::pair{QStringLiteral("&Desde:"), m_firstDate},
                                std::pair{QStringLiteral("&Hasta:"), m_lastDate}}) {
        auto* caption = new QLabel(label, period);
        caption->setBuddy(field);
        dates->addWidget(caption);
        dates->addWidget(field);
        dates->addSpacing(16);
    }
    dates->addStretch();

    auto* company = new QGroupBox(QStringLiteral("Datos de la Empresa"));
    m_companyName = textField(company, QStringLiteral("txtRazonSocial"), 100);
    m_cuit = textField(company, QStringLiteral("mskCUIT"), 13);
    // The mask takes digits in groups of 2, 8 and 1 joined by dashes.
    m_cuit->setInputMask(QStringLiteral("00-00000000-0"));
    fitWidthTo(m_cuit, QStringLiteral("00-00000000-00"));
    m_address = textField(company, QStringLiteral("txtDomicilio"), 100);
    m_locality = textField(company, QStringLiteral("txtLocalidad"), 100);
    m_province = new CodeField(company, 2);
    m_province->setObjectName(QStringLiteral("txtProvincia"));
    // The lookup lists the service's province rows. Leaving the field runs checkProvince.
    m_province->setLookup(
        [this] { return runLookup(m_service.provinceRows(), m_ui, this, m_texts); });
    m_province->setLeaveCheck([this] { checkProvince(); });
    m_postalCode = textField(company, QStringLiteral("txtCodPostal"), 10);
    m_postalCode->setFixedWidth(110);
    QFormLayout* form = formIn(company);
    addFieldRow(form, QStringLiteral("Ra&zón social:"), m_companyName);
    addFieldRow(form, QStringLiteral("&C.U.I.T:"), m_cuit);
    addFieldRow(form, QStringLiteral("D&omicilio:"), m_address);
    addFieldRow(form, QStringLiteral("&Localidad:"), m_locality);
    addFieldRow(form, QStringLiteral("&Provincia:"), m_province);
    addFieldRow(form, QStringLiteral("Cód. Postal:"), m_postalCode);
    return pageOf({period, company});
}

QWidget* OptionsWindow::buildCompanionPage() {
    auto* frame = new QGroupBox(QStringLiteral("Ruta de Acceso"));
    m_companionPath = textField(frame, QStringLiteral("txtZorvPath"), 255);
    (new QVBoxLayout(frame))->addWidget(m_companionPath);
    return pageOf({frame});
}

// The field is created without a parent and gets one when addFieldRow puts it in the form. The
// lookup does not trigger a check, while Enter runs checkAccount on this field.
CodeField* OptionsWindow::accountField(const QString& name) {
    auto* field = new CodeField(nullptr, 8);
    field->setObjectName(name);
    field->setNameVisible(false);
    field->setCheckAfterLookup(false); // a chosen code is taken as it comes
    field->setLookup([this] { return lookupAccount(); });
    field->setEnterCheck([this, field] { return checkAccount(field); });
    return field;
}

QWidget* OptionsWindow::buildMorePage() {
    auto* frame = new QGroupBox;
    m_openingEntry = textField(frame, QStringLiteral("txtAsiAper"), 8);
    fitWidthTo(m_openingEntry, QStringLiteral("000000000"));
    // The window filters this field's events so that its text is zero-padded when it loses focus.
    m_openingEntry->installEventFilter(this);
    m_retainedEarnings = accountField(QStringLiteral("txtCuentaAper"));
    m_rei = accountField(QStringLiteral("txtREI"));
    m_adc = accountField(QStringLiteral("txtADC"));
    // The field is read-only and takes focus only by click, so Tab passes over it while the path
    // can still be selected.
    m_databaseField = textField(frame, QStringLiteral("txtBaseDatos"), 32767);
    m_databaseField->setReadOnly(true);
    m_databaseField->setFocusPolicy(Qt::ClickFocus);
    QFormLayout* form = formIn(frame);
    addFieldRow(form, QStringLiteral("A&siento de Apertura:"), m_openingEntry);
    addFieldRow(form, QStringLiteral("C&uenta de Resultados Acumulados:"), m_retainedEarnings);
    addFieldRow(form, QStringLiteral("Cuenta &R.E.I.:"), m_rei);
    addFieldRow(form, QStringLiteral("Cuenta &A.D.C (Ajuste por diferencia de cambio)"), m_adc);
    addFieldRow(form, QStringLiteral("Base de datos"), m_databaseField);
    return pageOf({frame});
}

QWidget* OptionsWindow::buildAutomaticPage() {
    auto* frame = new QGroupBox(QStringLiteral("Definición Códigos de Cuenta"));
    QFormLayout* form = formIn(frame);
    // One field per entry of kAutomaticAccounts, named after its column. Index i pairs with
    // automaticAccounts[i] in both showRecord and record.
    for (std::size_t i = 0; i < kAutomaticAccounts.size(); ++i) {
        m_automatic[i] = textField(frame, QString::fromLatin1(kAutomaticAccounts[i].column), 8);
        m_automatic[i]->setFixedWidth(100);
        addFieldRow(form, QString::fromUtf16(kAutomaticAccounts[i].label), m_automatic[i]);
    }
    return pageOf({frame});
}

QWidget* OptionsWindow::buildButtons() {
    auto* bar = new QWidget(this);
    m_accept = new QPushButton(QStringLiteral("Aceptar"), bar);
    m_accept->setObjectName(QStringLiteral("cmdAceptar"));
    setStandardButton(m_accept, StandardButton::Accept);
    m_exit = new QPushButton(QStringLiteral("Salir"), bar);
    m_exit->setObjectName(QStringLiteral("cmdSalir"));
    setStandardButton(m_exit, StandardButton::Exit);
    for (QPushButton* button : {m_accept, m_exit}) {
        button->setIconSize(QSize(22, 22));
        button->setMinimumSize(110, 34);
    }
    connect(m_accept, &QPushButton::clicked, this, &OptionsWindow::save);
    connect(m_exit, &QPushButton::clicked, this, &OptionsWindow::reject);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_accept);
    row->addWidget(m_exit);
    return bar;
}

// Tabs captioned with any of the three names are hidden. Their fields stay in the window, so they
// are still loaded and saved.
void OptionsWindow::hideInvisiblePages() {
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QString caption = m_tabs->tabText(i);
        if (caption != u"{Invisible}" && caption != u"Zorv Gestión Comercial" &&
            caption != u"Asientos automáticos")
            continue;
        m_tabs->setTabVisible(i, false);
        // A hidden page takes no room: the window is sized for the pages the user sees.
        m_tabs->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
}

void OptionsWindow::setTabOrder() {
    QList<QWidget*> order{m_firstDate,     m_lastDate,     m_companyName,      m_cuit,
                          m_address,       m_locality,     m_province,         m_postalCode,
                          m_companionPath, m_openingEntry, m_retainedEarnings, m_rei,
                          m_adc,           m_databaseField};
    for (QLineEdit* field : m_automatic)
        order << field;
    order << m_accept << m_exit;
    // Consecutive pairs are chained, so Tab follows the list order, from the first date to Salir.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The record starts from the current fields. If the service load fails, the fields stay as they
// were. After loading, only REI and ADC are checked, and only when not blank. An unknown code
// there is reported and blanked.
void OptionsWindow::load() {
    OptionsRecord record = this->record();
    if (!m_service.load(record)) return;
    showRecord(record);
    for (CodeField* account : {m_rei, m_adc})
        if (!account->text().trimmed().isEmpty()) checkAccount(account);
    m_databaseField->setText(m_databasePath);
    m_databaseField->setCursorPosition(0); // a long path shows its beginning
    m_databaseField->setToolTip(m_databasePath);
}

void OptionsWindow::showRecord(const OptionsRecord& record) {
    m_firstDate->setText(record.firstDate);
    m_lastDate->setText(record.lastDate);
    m_companyName->setText(record.companyName);
    m_cuit->setText(record.cuit);
    m_address->setText(record.address);
    m_locality->setText(record.locality);
    m_province->setText(record.province);
    m_postalCode->setText(record.postalCode);
    m_companionPath->setText(record.companionPath);
    m_openingEntry->setText(record.openingEntry);
    m_retainedEarnings->setText(record.retainedEarningsAccount);
    m_rei->setText(record.reiAccount);
    m_adc->setText(record.adcAccount);
    for (std::size_t i = 0; i < m_automatic.size(); ++i)
        m_automatic[i]->setText(record.automaticAccounts[i]);
}

// The CUIT is read with displayText, which keeps the mask's dashes and shows blanks for digits not
// typed.
OptionsRecord OptionsWindow::record() const {
    OptionsRecord record;
    record.firstDate = m_firstDate->text();
    record.lastDate = m_lastDate->text();
    record.companyName = m_companyName->text();
    record.cuit = m_cuit->displayText();
    record.address = m_address->text();
    record.locality = m_locality->text();
    record.province = m_province->text();
    record.postalCode = m_postalCode->text();
    record.companionPath = m_companionPath->text();
    record.openingEntry = m_openingEntry->text();
    record.retainedEarningsAccount = m_retainedEarnings->text();
    record.reiAccount = m_rei->text();
    record.adcAccount = m_adc->text();
    for (std::size_t i = 0; i < m_automatic.size(); ++i)
        record.automaticAccounts[i] = m_automatic[i]->text();
    return record;
}

void OptionsWindow::save() {
    std::optional<OptionsProblem> problem;
    // When the save is refused, the problem's message is shown, then its field's page is brought
    // up and the field focused. A cancelled save leaves the window as it is.
    switch (m_service.save(record(), &problem)) {
    case OptionsService::SaveResult::Refused:
        m_ui.message(problem->message, Icon::Warning);
        if (QWidget* field = fieldOf(problem->field)) {
            showPageOf(field);
            field->setFocus(Qt::OtherFocusReason);
        }
        return;
    case OptionsService::SaveResult::Cancelled:
        return;
    case OptionsService::SaveResult::Saved:
        // The optional callback receives the fields read again after the save. The restart message
        // follows, then the window closes.
        if (m_saved) m_saved(record());
        m_ui.message(kRestartMessage, Icon::Information);
        accept();
        return;
    }
}

// Maps a problem's field to its widget. The automatic-account fields and the database field have
// no entry, so for them only the message is shown.
QWidget* OptionsWindow::fieldOf(OptionsField field) const {
    switch (field) {
    case OptionsField::FirstDate:
        return m_firstDate;
    case OptionsField::LastDate:
        return m_lastDate;
    case OptionsField::Cuit:
        return m_cuit;
    case OptionsField::CompanyName:
        return m_companyName;
    case OptionsField::Address:
        return m_address;
    case OptionsField::Locality:
        return m_locality;
    case OptionsField::Province:
        return m_province;
    case OptionsField::PostalCode:
        return m_postalCode;
    case OptionsField::OpeningEntry:
        return m_openingEntry;
    case OptionsField::RetainedEarningsAccount:
        return m_retainedEarnings;
    case OptionsField::ReiAccount:
        return m_rei;
    case OptionsField::AdcAccount:
        return m_adc;
    case OptionsField::CompanionPath:
        return m_companionPath;
    }
    return nullptr;
}

// A blank code is accepted. For an unknown code the user gets a message, the field is set to
// kBlankAccountText, focus returns to it, and the result is false.
bool OptionsWindow::checkAccount(CodeField* field) {
    const QString code = field->text();
    if (code.trimmed().isEmpty() || m_service.accountExists(code)) return true;
    m_ui.message(QStringLiteral("El código no existe en el plan de cuentas"), Icon::Warning);
    field->setText(kBlankAccountText);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

// A blank code clears the shown name. Otherwise the code is shown uppercased, but the service is
// asked with the trimmed code as typed. An unknown code is reported, both texts are cleared, and
// focus returns to the field.
void OptionsWindow::checkProvince() {
    const QString code = m_province->text().trimmed();
    if (code.isEmpty()) {
        m_province->setName({});
        return;
    }
    m_province->setText(code.toUpper());
    if (const std::optional<QString> name = m_service.provinceName(code)) {
        m_province->setName(*name);
        return;
    }
    m_ui.message(QStringLiteral("La Provincia no existe"), Icon::Warning);
    m_province->setText({});
    m_province->setName({});
    m_province->setFocus(Qt::OtherFocusReason);
}

// Any earlier picker result is cleared first so it cannot be taken for this one. When
// m_pickAccount is given it replaces the chart lookup. Otherwise the chart is opened from the
// exercise on every call.
QString OptionsWindow::lookupAccount() {
    if (m_texts) m_texts->dialogResult.clear();
    if (m_pickAccount) return m_pickAccount(this);
    ChartOfAccounts chart = m_exercise.onExercise<ChartOfAccounts>(m_ui);
    return runAccountLookup(chart, this, m_texts);
}

// This runs only on the first show: it loads, checks the province, then shows the first tab with
// focus on the first date. m_loaded also keeps event() from checking the province before the
// fields are loaded.
void OptionsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    load();
    checkProvince();
    m_tabs->setCurrentIndex(0);
    m_firstDate->setFocus(Qt::OtherFocusReason);
}

bool OptionsWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // After every activation (back from a lookup, a message or another program) the
    // province is checked again, as on leaving its field.
    if (event->type() == QEvent::WindowActivate && m_loaded && !m_province->lookupOpen())
        checkProvince();
    // The base class's result is returned unchanged, whether or not the province was checked.
    return handled;
}

void OptionsWindow::keyPressEvent(QKeyEvent* event) {
    // Only a plain Esc is caught. It reloads the saved values instead of reaching QDialog, so Esc
    // never closes the window; Salir does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        load(); // Esc discards the edits
        checkProvince();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The text is zero-padded to 8 characters on focus loss, except when focus leaves because the
// window is deactivated or a popup opens. The event is then passed on to the base filter.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_openingEntry && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_openingEntry->setText(zeroPadded(m_openingEntry->text(), 8));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorv::ui
