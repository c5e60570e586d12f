// Pictures and tooltips of the standard buttons, and the lookups' search button.
#include "ui/widgets/standard_buttons.h"

#include "ui/shell/icons.h"

#include <QAbstractButton>
#include <QPushButton>

namespace zorv::ui {

// The table is indexed by the enum's value, so its rows must stay in the order Accept, Exit, Save,
// Delete. A new StandardButton kind needs a row at the same position, or the index runs past the
// table.
void setStandardButton(QAbstractButton* button, StandardButton kind) {
    struct Look {
        const char16_t* icon;
        const char16_t* tooltip;
    };
    static const Look looks[] = {
        {u"accept", u"Aceptar"},
        {u"leave", u"Salir"},
        {u"save", u"Guardar los cambios"},
        {u"remove", u"Eliminarlo"},
    };
    const Look& look = looks[int(kind)];
    button->setIcon(icon(QString::fromUtf16(look.icon)));
    button->setToolTip(QString::fromUtf16(look.tooltip));
}

// With auto-default off, the button does not become the dialog's default even while it has the
// focus.
QPushButton* makeSearchButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Buscar >>"), parent);
    button->setObjectName(QStringLiteral("cmdBuscar"));
    button->setIcon(icon(QStringLiteral("search")));
    button->setAutoDefault(false);
    return button;
}

} // namespace zorv::ui
