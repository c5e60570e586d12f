// The standard buttons: a window's accept, exit, save and delete buttons get the same
// pictures and the tooltips "Aceptar", "Salir", "Guardar los cambios" and "Eliminarlo";
// and the search button the lookups share.
#pragma once

class QAbstractButton;
class QPushButton;
class QWidget;

namespace zorv::ui {

enum class StandardButton { Accept, Exit, Save, Delete };

// Gives `button` the picture and tooltip of `kind`; its text is left as it is.
void setStandardButton(QAbstractButton* button, StandardButton kind);

// The "Buscar >>" button of the lookups (cmdBuscar), with the search picture. It is never
// the default button: Enter in a lookup chooses, it does not search.
QPushButton* makeSearchButton(QWidget* parent);

} // namespace zorv::ui
