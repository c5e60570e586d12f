// The standard buttons: a window's accept, exit, save and delete buttons get the same
// pictures and the tooltips "Aceptar", "Salir", "Guardar los cambios" and "Eliminarlo".
#pragma once

class QAbstractButton;

namespace zorv::ui {

enum class StandardButton { Accept, Exit, Save, Delete };

// Gives `button` the picture and tooltip of `kind`; its text is left as it is.
void setStandardButton(QAbstractButton* button, StandardButton kind);

} // namespace zorv::ui
