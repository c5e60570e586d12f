// Pictures and tooltips of the standard buttons.
#include "ui/widgets/standard_buttons.h"

#include "ui/shell/icons.h"

#include <QAbstractButton>

namespace zorv::ui {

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

} // namespace zorv::ui
